#pragma once
// The scope under the main monitor page: axis positions and the feed rate of the last 60 seconds
// over time, and the path the first two axes drove in their plane (at one scale, with the path
// preview's axes, ticks and units), from the samples the page's poll
// hands it (no exchange of its own). "暂停波形" freezes the plots; "导出CSV" writes the samples. Each
// plot breaks where samples are missing (MarkGap, a pause): no line is drawn across a gap.
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>
#include <string>
#include <vector>

#include "pages/monitor/scope_history.h"
#include "pages/preview/preview_geometry.h"

class QChart;
class QChartView;
class QLineSeries;
class QValueAxis;

namespace zel {

class CMyButton;
class MessageBox;

// The plane track: the stretches of the path drawn at one scale across and up, fitted to the widget.
class PlaneTrack : public QWidget {
 public:
  PlaneTrack(const QString& across_label, const QString& up_label, QWidget* parent);
  void Show(std::vector<QList<QPointF>> stretches, const PlaneBounds& bounds);
  int Points() const;
  // The frame inside the axes' labels, and the mapping of units to its pixels.
  QRectF Frame() const;
  const PlotView& View() const { return view_; }
  static QColor PathColour();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Fit();

  QString across_label_, up_label_;
  std::vector<QList<QPointF>> stretches_;
  PlaneBounds bounds_;
  PlotView view_;
};

class MonitorScope : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kRedrawMs = 200;

  // `plane_labels` name the plane track's axes with their units ("X轴 mm"). A failed export is
  // reported through `messages`.
  MonitorScope(const std::vector<std::string>& axis_names, const std::array<std::string, 2>& plane_labels,
               MessageBox& messages, QWidget* parent);

  void Add(double seconds, const std::vector<double>& positions, double feed_rate);
  // Samples are missing from here on (a failed poll, the page hidden).
  void MarkGap() { history_.MarkGap(); }
  const ScopeHistory& History() const { return history_; }
  CMyButton* PauseButton() const { return pause_; }
  CMyButton* ExportButton() const { return export_; }
  // Writes the samples as CSV; false when the file could not be written.
  bool ExportTo(const QString& path) const;
  // Draws the samples now (the redraw timer does it while shown).
  void Redraw();
  // Points of the time plot of an axis, and of the plane plot.
  int PointsOf(int axis) const;
  int PlanePoints() const;
  // Lines drawn for an axis: one per stretch of samples between gaps.
  int LinesOf(int axis) const;
  PlaneTrack* Plane() const { return plane_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // The lines of one plotted value: a series for each stretch between gaps, all drawn with the pen
  // of the first, which alone is named in the legend.
  struct Lines {
    QChart* chart = nullptr;
    QValueAxis* x = nullptr;
    QValueAxis* y = nullptr;
    std::vector<QLineSeries*> series;
    void Show(const std::vector<QList<QPointF>>& stretches);
    int Points() const;
  };
  static Lines MakeLines(QChart* chart, QValueAxis* x, QValueAxis* y, const QString& name);

  void TogglePause();
  void Export();

  std::vector<std::string> names_;
  MessageBox& messages_;
  ScopeHistory history_;
  bool drawn_ = true;
  QChart* time_chart_;
  std::vector<Lines> axis_lines_;
  Lines feed_lines_;
  QValueAxis* time_axis_;
  QValueAxis* position_axis_;
  QValueAxis* feed_axis_;
  PlaneTrack* plane_;
  CMyButton* pause_;
  CMyButton* export_;
  QTimer redraw_;
};

}  // namespace zel
