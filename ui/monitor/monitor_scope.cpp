#include "ui/monitor/monitor_scope.h"

#include <QChart>
#include <QChartView>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "pages/preview/preview_geometry.h"
#include "platform/file.h"
#include "ui/page_context.h"
#include "ui/monitor/monitor_common.h"
#include "ui/styled_controls.h"

namespace zel {
namespace {

constexpr const char* kPauseScope = "暂停波形";
constexpr const char* kResumeScope = "继续波形";
constexpr const char* kExportCsv = "导出CSV";
constexpr const char* kPlaneTitle = "平面轨迹";
constexpr const char* kExportFailed = "导出失败！";
constexpr size_t kDrawnPoints = 300;

// A range around [low, high] that is never empty.
void FitAxis(QValueAxis* axis, double low, double high) {
  if (!(high > low)) {
    low -= 1;
    high += 1;
  }
  const double margin = (high - low) * 0.05;
  axis->setRange(low - margin, high + margin);
}

// Ticks at round steps, anchored at 0, as the path preview draws them.
void TickAxis(QValueAxis* axis, double pixels) {
  const double range = axis->max() - axis->min();
  if (!(range > 0) || pixels <= 0) return;
  const Ticks ticks = TicksFor(axis->min(), axis->max(), pixels / range, 50);
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(0);
  axis->setTickInterval(ticks.step);
  axis->setLabelFormat(ticks.step >= 1 ? "%.0f" : ticks.step >= 0.1 ? "%.1f" : "%.2f");
}

QChartView* MakeView(QChart* chart, QWidget* parent) {
  chart->setMargins(QMargins(4, 4, 4, 4));
  chart->legend()->setAlignment(Qt::AlignTop);
  auto* view = new QChartView(chart, parent);
  // Plain lines: antialiased ones cost the window thread several times as long to draw.
  view->setRenderHint(QPainter::Antialiasing, false);
  view->setMinimumHeight(220);
  return view;
}

}  // namespace

MonitorScope::MonitorScope(const std::vector<std::string>& axis_names, MessageBox& messages, QWidget* parent)
    : QWidget(parent), names_(axis_names), messages_(messages) {
  time_chart_ = new QChart();
  time_axis_ = new QValueAxis();
  time_axis_->setTitleText("s");
  time_axis_->setLabelFormat("%.0f");
  position_axis_ = new QValueAxis();
  feed_axis_ = new QValueAxis();
  feed_axis_->setLabelFormat("%.2f");
  time_chart_->addAxis(time_axis_, Qt::AlignBottom);
  time_chart_->addAxis(position_axis_, Qt::AlignLeft);
  time_chart_->addAxis(feed_axis_, Qt::AlignRight);
  for (const std::string& name : names_)
    axis_lines_.push_back(MakeLines(time_chart_, time_axis_, position_axis_, QString::fromStdString(name)));
  feed_lines_ = MakeLines(time_chart_, time_axis_, feed_axis_, MonTr("进给倍率"));
  feed_lines_.series[0]->setPen(QPen(Qt::darkGray, 1.5, Qt::DashLine));

  plane_chart_ = new QChart();
  plane_chart_->setTitle(MonTr(kPlaneTitle));
  plane_x_ = new QValueAxis();
  plane_y_ = new QValueAxis();
  plane_chart_->addAxis(plane_x_, Qt::AlignBottom);
  plane_chart_->addAxis(plane_y_, Qt::AlignLeft);
  plane_lines_ = MakeLines(plane_chart_, plane_x_, plane_y_,
                           QString::fromStdString(names_.size() >= 2 ? names_[0] + " / " + names_[1] : std::string()));
  plane_chart_->legend()->hide();
  // The plot area changes with the window and the labels' widths: the equal scale follows it.
  connect(plane_chart_, &QChart::plotAreaChanged, this, [this] {
    if (!history_.Samples().empty()) FitPlane(plane_bounds_[0], plane_bounds_[1], plane_bounds_[2], plane_bounds_[3]);
  });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* buttons = new QHBoxLayout();
  pause_ = new CMyButton(MonTr(kPauseScope), this);
  export_ = new CMyButton(MonTr(kExportCsv), this);
  for (CMyButton* b : {pause_, export_}) {
    b->setFixedSize(110, 30);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  layout->addLayout(buttons);
  auto* charts = new QHBoxLayout();
  charts->addWidget(MakeView(time_chart_, this), 3);
  charts->addWidget(MakeView(plane_chart_, this), 1);
  layout->addLayout(charts, 1);

  connect(pause_, &QPushButton::clicked, this, &MonitorScope::TogglePause);
  connect(export_, &QPushButton::clicked, this, &MonitorScope::Export);
  redraw_.setInterval(kRedrawMs);
  connect(&redraw_, &QTimer::timeout, this, [this] {
    if (!drawn_) Redraw();
  });
}

void MonitorScope::Add(double seconds, const std::vector<double>& positions, double feed_rate) {
  const size_t before = history_.Samples().size();
  const double last = before ? history_.Samples().back().seconds : -1;
  history_.Add(seconds, positions, feed_rate);
  if (history_.Samples().size() != before || (before && history_.Samples().back().seconds != last)) drawn_ = false;
}

MonitorScope::Lines MonitorScope::MakeLines(QChart* chart, QValueAxis* x, QValueAxis* y, const QString& name) {
  Lines lines{chart, x, y, {new QLineSeries()}};
  lines.series[0]->setName(name);
  chart->addSeries(lines.series[0]);
  lines.series[0]->attachAxis(x);
  lines.series[0]->attachAxis(y);
  return lines;
}

void MonitorScope::Lines::Show(const std::vector<QList<QPointF>>& stretches) {
  while (series.size() < stretches.size()) {
    auto* more = new QLineSeries();
    chart->addSeries(more);
    more->attachAxis(x);
    more->attachAxis(y);
    more->setPen(series[0]->pen());
    for (QLegendMarker* marker : chart->legend()->markers(more)) marker->setVisible(false);
    series.push_back(more);
  }
  for (size_t k = 0; k < series.size(); ++k) {
    if (k < stretches.size()) {
      series[k]->replace(stretches[k]);
    } else if (series[k]->count() > 0) {
      series[k]->clear();
    }
  }
}

int MonitorScope::Lines::Points() const {
  int points = 0;
  for (const QLineSeries* s : series) points += int(s->count());
  return points;
}

void MonitorScope::Redraw() {
  drawn_ = true;
  const auto& samples = history_.Samples();
  if (samples.empty()) return;
  double low = samples.front().positions.empty() ? 0 : samples.front().positions[0], high = low;
  double feed_high = 1;
  double xl = 0, xh = 0, yl = 0, yh = 0;
  bool plane_started = false;
  const std::vector<ScopeStretch> stretches = history_.Stretches();
  std::vector<std::vector<QList<QPointF>>> axis_points(axis_lines_.size(),
                                                      std::vector<QList<QPointF>>(stretches.size()));
  std::vector<QList<QPointF>> feed_points(stretches.size()), plane_points(stretches.size());
  // At most kDrawnPoints points a plot: more cost the window thread time and show nothing more at
  // the width of the plot. The ends of every stretch are always drawn.
  const size_t stride = std::max<size_t>(1, (samples.size() + kDrawnPoints - 1) / kDrawnPoints);
  for (size_t k = 0; k < stretches.size(); ++k) {
    for (size_t i = stretches[k].begin; i < stretches[k].end; ++i) {
      if (i % stride != 0 && i != stretches[k].begin && i + 1 != stretches[k].end) continue;
      const ScopeSample& s = samples[i];
      for (size_t axis = 0; axis < axis_lines_.size() && axis < s.positions.size(); ++axis) {
        axis_points[axis][k].append(QPointF(s.seconds, s.positions[axis]));
        low = std::min(low, s.positions[axis]);
        high = std::max(high, s.positions[axis]);
      }
      if (s.feed_rate >= 0) {
        feed_points[k].append(QPointF(s.seconds, s.feed_rate));
        feed_high = std::max(feed_high, s.feed_rate);
      }
      if (s.positions.size() >= 2) {
        const double x = s.positions[0], y = s.positions[1];
        plane_points[k].append(QPointF(x, y));
        if (!plane_started) xl = xh = x, yl = yh = y, plane_started = true;
        xl = std::min(xl, x), xh = std::max(xh, x), yl = std::min(yl, y), yh = std::max(yh, y);
      }
    }
  }
  for (size_t axis = 0; axis < axis_lines_.size(); ++axis) axis_lines_[axis].Show(axis_points[axis]);
  feed_lines_.Show(feed_points);
  plane_lines_.Show(plane_points);
  const double end = samples.back().seconds;
  time_axis_->setRange(std::max(0.0, end - ScopeHistory::kWindowSeconds), std::max(end, ScopeHistory::kWindowSeconds));
  FitAxis(position_axis_, low, high);
  feed_axis_->setRange(0, std::ceil(feed_high * 1.1 * 10) / 10);
  FitPlane(xl, xh, yl, yh);
}

// One scale across and up, so a circle stays round: the narrower direction widens to the plot's shape.
void MonitorScope::FitPlane(double xl, double xh, double yl, double yh) {
  if (fitting_plane_) return;
  fitting_plane_ = true;
  FitAxis(plane_x_, xl, xh);
  FitAxis(plane_y_, yl, yh);
  const QRectF plot = plane_chart_->plotArea();
  double low_x = plane_x_->min(), high_x = plane_x_->max(), low_y = plane_y_->min(), high_y = plane_y_->max();
  EqualScaleRanges(low_x, high_x, low_y, high_y, plot.width(), plot.height());
  plane_x_->setRange(low_x, high_x);
  plane_y_->setRange(low_y, high_y);
  TickAxis(plane_x_, plot.width());
  TickAxis(plane_y_, plot.height());
  plane_bounds_ = {xl, xh, yl, yh};
  fitting_plane_ = false;
}

QSizeF MonitorScope::PlaneArea() const { return plane_chart_->plotArea().size(); }

int MonitorScope::PointsOf(int axis) const { return axis_lines_[size_t(axis)].Points(); }
int MonitorScope::PlanePoints() const { return plane_lines_.Points(); }
int MonitorScope::LinesOf(int axis) const {
  int lines = 0;
  for (const QLineSeries* s : axis_lines_[size_t(axis)].series) lines += s->count() > 0 ? 1 : 0;
  return lines;
}

void MonitorScope::TogglePause() {
  history_.SetPaused(!history_.Paused());
  pause_->setText(MonTr(history_.Paused() ? kResumeScope : kPauseScope));
}

bool MonitorScope::ExportTo(const QString& path) const {
  return WriteFileAtomic(path.toStdString(), history_.Csv(names_));
}

void MonitorScope::Export() {
  const QString path = QFileDialog::getSaveFileName(this, MonTr(kExportCsv), QString(), "CSV (*.csv)");
  if (path.isEmpty() || ExportTo(path)) return;
  messages_.Show(this, MonTr(kExportFailed), MessageTitle::Error);
}

void MonitorScope::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  redraw_.start();
}

void MonitorScope::hideEvent(QHideEvent* event) {
  redraw_.stop();
  QWidget::hideEvent(event);
}

}  // namespace zel
