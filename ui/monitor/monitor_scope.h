#pragma once
// The scope under the main monitor page: axis positions and the feed rate of the last 60 seconds
// over time, and the path the first two axes drove in their plane, from the samples the page's poll
// hands it (no exchange of its own). "暂停波形" freezes the plots; "导出CSV" writes the samples.
#include <QSizeF>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>
#include <string>
#include <vector>

#include "pages/monitor/scope_history.h"

class QChart;
class QChartView;
class QLineSeries;
class QValueAxis;

namespace zel {

class CMyButton;
class MessageBox;

class MonitorScope : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kRedrawMs = 200;

  // A failed export is reported through `messages`.
  MonitorScope(const std::vector<std::string>& axis_names, MessageBox& messages, QWidget* parent);

  void Add(double seconds, const std::vector<double>& positions, double feed_rate);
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
  // The plane plot's ranges and its plot area's size in pixels.
  QValueAxis* PlaneAxis(bool vertical) const { return vertical ? plane_y_ : plane_x_; }
  QSizeF PlaneArea() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void TogglePause();
  void Export();
  void FitPlane(double xl, double xh, double yl, double yh);

  std::vector<std::string> names_;
  MessageBox& messages_;
  ScopeHistory history_;
  bool drawn_ = true;
  QChart* time_chart_;
  QChart* plane_chart_;
  std::vector<QLineSeries*> axis_series_;
  QLineSeries* feed_series_;
  QLineSeries* plane_series_;
  QValueAxis* time_axis_;
  QValueAxis* position_axis_;
  QValueAxis* feed_axis_;
  QValueAxis* plane_x_;
  QValueAxis* plane_y_;
  CMyButton* pause_;
  CMyButton* export_;
  QTimer redraw_;
  std::array<double, 4> plane_bounds_{};  // the samples' x and y ranges, to fit again on a resize
  bool fitting_plane_ = false;
};

}  // namespace zel
