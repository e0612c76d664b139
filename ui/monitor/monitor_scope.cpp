/*
 * Collects each poll's samples into the history and draws them on a timer instead of on each
 * sample. Add only marks the plots stale. While the widget is shown, a 200 ms timer calls Redraw
 * when something is stale. Redraw splits the history into stretches between gaps, thins them to
 * about kDrawnPoints points, and hands each plotted value's stretches to its Lines. The same
 * stretches go to the plane track, which fits them to its frame at one scale. Pausing and CSV
 * export go straight to the shared history.
 */
#include "ui/monitor/monitor_scope.h"

#include <QChart>
#include <QChartView>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "pages/preview/preview_geometry.h"
#include "platform/file.h"
#include "ui/page_context.h"
#include "ui/monitor/monitor_common.h"
#include "ui/palette.h"
#include "ui/preview/plot_axes.h"
#include "ui/styled_controls.h"

namespace zel {
namespace {

constexpr const char* kPauseScope = "暂停波形";
constexpr const char* kResumeScope = "继续波形";
constexpr const char* kExportCsv = "导出CSV";
constexpr const char* kPlaneTitle = "平面轨迹";
constexpr const char* kExportFailed = "导出失败！";
constexpr size_t kDrawnPoints = 300;
// The plane track's title above its frame, and its margins.
constexpr double kTitleHeight = 24, kTrackPad = 8;

// A range around [low, high] that is never empty.
void FitAxis(QValueAxis* axis, double low, double high) {
  // This also holds when either bound is NaN. For example, low = high = 5 widens to [4, 6], and
  // the 5% margin makes the range [3.9, 6.1].
  if (!(high > low)) {
    low -= 1;
    high += 1;
  }
  const double margin = (high - low) * 0.05;
  axis->setRange(low - margin, high + margin);
}

QChartView* MakeView(QChart* chart, QWidget* parent) {
  chart->setMargins(QMargins(4, 4, 4, 4));
  chart->legend()->setAlignment(Qt::AlignTop);
  auto* view = new QChartView(chart, parent);
  // Plain lines: antialiased ones cost the window thread several times as long to draw.
  view->setRenderHint(QPainter::Antialiasing, false);
  // Keeps the time plot readable beside the plane track, which asks for the same height.
  view->setMinimumHeight(220);
  return view;
}

}  // namespace

// ---- the plane track

PlaneTrack::PlaneTrack(const QString& across_label, const QString& up_label, QWidget* parent)
    : QWidget(parent), across_label_(across_label), up_label_(up_label) {
  setAccessibleName(MonTr(kPlaneTitle));
  setMinimumHeight(220);
}

QColor PlaneTrack::PathColour() { return QColor(20, 100, 215); }

// The title's strip at the top and a pad at the right are kept free before PlotFrame leaves room
// for the axis labels.
QRectF PlaneTrack::Frame() const { return PlotFrame(QRectF(rect()).adjusted(0, kTitleHeight, -kTrackPad, 0)); }

int PlaneTrack::Points() const {
  int points = 0;
  // Sums over all stretches, so gaps add no points.
  for (const QList<QPointF>& stretch : stretches_) points += int(stretch.size());
  return points;
}

void PlaneTrack::Show(std::vector<QList<QPointF>> stretches, const PlaneBounds& bounds) {
  stretches_ = std::move(stretches);
  bounds_ = bounds;
  Fit();
}

// The samples' bounds as large as they fit at one scale, a margin inside the frame.
void PlaneTrack::Fit() {
  // The samples are fitted inside a kTrackPad inset, so the path never touches the frame's edges.
  const QRectF area = Frame().adjusted(kTrackPad, kTrackPad, -kTrackPad, -kTrackPad);
  view_.Fit(bounds_, area.left(), area.top(), area.width(), area.height());
  update();
}

void PlaneTrack::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The frame depends on the widget's size, so the scale is refitted on each resize.
  Fit();
}

void PlaneTrack::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setPen(PlotInk());
  painter.setFont(SongFont(14, QFont::Bold));
  painter.drawText(QRectF(0, 0, width(), kTitleHeight), Qt::AlignCenter, MonTr(kPlaneTitle));
  // Without samples the axes stand about the origin, so the plot reads as a plot from the start.
  const QRectF frame = Frame();
  PaintPlotAxes(painter, view_, frame, across_label_, up_label_);
  // The clip keeps the path off the title and the axis labels.
  painter.setClipRect(frame);
  painter.setPen(QPen(PathColour(), 2));
  // Each stretch is drawn as its own polyline, so no segment joins the end of one stretch to the
  // start of the next.
  for (const QList<QPointF>& stretch : stretches_) {
    QPolygonF line;
    line.reserve(stretch.size());
    for (const QPointF& p : stretch) line.append(QPointF(view_.PixelX(p.x()), view_.PixelY(p.y())));
    painter.drawPolyline(line);
  }
}

// ---- the scope

MonitorScope::MonitorScope(const std::vector<std::string>& axis_names, const std::array<std::string, 2>& plane_labels,
                           MessageBox& messages, QWidget* parent)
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
  // One Lines per axis name, in the names' order. All of them share the left position axis, so
  // axis k of each sample feeds axis_lines_[k].
  for (const std::string& name : names_)
    axis_lines_.push_back(MakeLines(time_chart_, time_axis_, position_axis_, QString::fromStdString(name)));
  feed_lines_ = MakeLines(time_chart_, time_axis_, feed_axis_, MonTr("进给倍率"));
  // A dashed pen sets the feed rate, read on the right axis, apart from the positions. Later
  // series of the feed line copy this pen.
  feed_lines_.series[0]->setPen(QPen(Qt::darkGray, 1.5, Qt::DashLine));

  plane_ = new PlaneTrack(QString::fromStdString(plane_labels[0]), QString::fromStdString(plane_labels[1]), this);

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
  // The time plot takes three parts of the width and the plane track one.
  charts->addWidget(MakeView(time_chart_, this), 3);
  charts->addWidget(plane_, 1);
  layout->addLayout(charts, 1);

  connect(pause_, &QPushButton::clicked, this, &MonitorScope::TogglePause);
  connect(export_, &QPushButton::clicked, this, &MonitorScope::Export);
  redraw_.setInterval(kRedrawMs);
  // The timer redraws only when Add has brought something new since the last draw, so an idle
  // scope costs nothing per tick.
  connect(&redraw_, &QTimer::timeout, this, [this] {
    if (!drawn_) Redraw();
  });
}

void MonitorScope::Add(double seconds, const std::vector<double>& positions, double feed_rate) {
  // A count that is unchanged after Add, but has a different last time, still marks the plots
  // stale. Only an Add that changes neither leaves the last drawing in place.
  const size_t before = history_.Samples().size();
  const double last = before ? history_.Samples().back().seconds : -1;
  history_.Add(seconds, positions, feed_rate);
  if (history_.Samples().size() != before || (before && history_.Samples().back().seconds != last)) drawn_ = false;
}

MonitorScope::Lines MonitorScope::MakeLines(QChart* chart, QValueAxis* x, QValueAxis* y, const QString& name) {
  // Only this first series is named and keeps its legend marker. The series for later stretches
  // are added unnamed by Show.
  Lines lines{chart, x, y, {new QLineSeries()}};
  lines.series[0]->setName(name);
  chart->addSeries(lines.series[0]);
  lines.series[0]->attachAxis(x);
  lines.series[0]->attachAxis(y);
  return lines;
}

void MonitorScope::Lines::Show(const std::vector<QList<QPointF>>& stretches) {
  // Series are only ever added, never removed. After a run with more gaps, the extra series stay
  // on the chart empty.
  while (series.size() < stretches.size()) {
    auto* more = new QLineSeries();
    chart->addSeries(more);
    more->attachAxis(x);
    more->attachAxis(y);
    // Copying the first series' pen makes every stretch of one value look like one line.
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
  // Marked drawn before the early return, so an empty history does not make every tick try again.
  drawn_ = true;
  const auto& samples = history_.Samples();
  if (samples.empty()) return;
  // The position range starts from the first sample's first axis, or 0 without positions, and is
  // widened by every drawn point.
  double low = samples.front().positions.empty() ? 0 : samples.front().positions[0], high = low;
  // Starting at 1 keeps the feed axis at least [0, 1.1] even when every feed rate is lower or
  // absent.
  double feed_high = 1;
  PlaneBounds plane_bounds;
  const std::vector<ScopeStretch> stretches = history_.Stretches();
  std::vector<std::vector<QList<QPointF>>> axis_points(axis_lines_.size(),
                                                      std::vector<QList<QPointF>>(stretches.size()));
  std::vector<QList<QPointF>> feed_points(stretches.size()), plane_points(stretches.size());
  // At most kDrawnPoints points a plot: more cost the window thread time and show nothing more at
  // the width of the plot. The ends of every stretch are always drawn.
  const size_t stride = std::max<size_t>(1, (samples.size() + kDrawnPoints - 1) / kDrawnPoints);
  // Stride example: 1000 samples give (1000 + 299) / 300 = 4, so every fourth sample is drawn,
  // plus each stretch's first and last. The test uses the sample's index in the whole history, not
  // its place in the stretch.
  for (size_t k = 0; k < stretches.size(); ++k) {
    for (size_t i = stretches[k].begin; i < stretches[k].end; ++i) {
      if (i % stride != 0 && i != stretches[k].begin && i + 1 != stretches[k].end) continue;
      const ScopeSample& s = samples[i];
      // A sample with fewer positions than plotted axes adds points only to the axes it has.
      for (size_t axis = 0; axis < axis_lines_.size() && axis < s.positions.size(); ++axis) {
        axis_points[axis][k].append(QPointF(s.seconds, s.positions[axis]));
        low = std::min(low, s.positions[axis]);
        high = std::max(high, s.positions[axis]);
      }
      // Negative feed rates are left out of both the feed line and its range.
      if (s.feed_rate >= 0) {
        feed_points[k].append(QPointF(s.seconds, s.feed_rate));
        feed_high = std::max(feed_high, s.feed_rate);
      }
      // The plane track needs the first two positions; samples with fewer are left out of it and
      // of its bounds.
      if (s.positions.size() >= 2) {
        const double x = s.positions[0], y = s.positions[1];
        plane_points[k].append(QPointF(x, y));
        plane_bounds.Take({x, y});
      }
    }
  }
  for (size_t axis = 0; axis < axis_lines_.size(); ++axis) axis_lines_[axis].Show(axis_points[axis]);
  feed_lines_.Show(feed_points);
  plane_->Show(std::move(plane_points), plane_bounds);
  const double end = samples.back().seconds;
  // The time axis spans the last kWindowSeconds. With a 60-second window, an end time of 25 s
  // shows [0, 60] and an end time of 100 s shows [40, 100].
  time_axis_->setRange(std::max(0.0, end - ScopeHistory::kWindowSeconds), std::max(end, ScopeHistory::kWindowSeconds));
  FitAxis(position_axis_, low, high);
  // The feed range is rounded up to a tenth. For example, a feed_high of 1.5 gives 1.65, which
  // becomes 1.7.
  feed_axis_->setRange(0, std::ceil(feed_high * 1.1 * 10) / 10);
}

int MonitorScope::PointsOf(int axis) const { return axis_lines_[size_t(axis)].Points(); }
int MonitorScope::PlanePoints() const { return plane_->Points(); }
int MonitorScope::LinesOf(int axis) const {
  int lines = 0;
  // Counts only non-empty series, which is one per stretch that had points at the last Redraw.
  for (const QLineSeries* s : axis_lines_[size_t(axis)].series) lines += s->count() > 0 ? 1 : 0;
  return lines;
}

void MonitorScope::TogglePause() {
  // The button text always follows the history's paused state after the toggle.
  history_.SetPaused(!history_.Paused());
  pause_->setText(MonTr(history_.Paused() ? kResumeScope : kPauseScope));
}

bool MonitorScope::ExportTo(const QString& path) const {
  // The CSV columns follow the axis names given at construction.
  return WriteFileAtomic(path.toStdString(), history_.Csv(names_));
}

void MonitorScope::Export() {
  const QString path = QFileDialog::getSaveFileName(this, MonTr(kExportCsv), QString(), "CSV (*.csv)");
  // An empty path means the dialog was cancelled, so no message is shown.
  if (path.isEmpty() || ExportTo(path)) return;
  messages_.Show(this, MonTr(kExportFailed), MessageTitle::Error);
}

void MonitorScope::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The redraw timer runs only while the scope is visible. While hidden, samples still collect
  // without drawing.
  redraw_.start();
}

void MonitorScope::hideEvent(QHideEvent* event) {
  // The timer is stopped before the base handler, so no redraw fires during the hide.
  redraw_.stop();
  QWidget::hideEvent(event);
}

}  // namespace zel
