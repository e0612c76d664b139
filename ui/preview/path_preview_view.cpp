/*
 * Shows a program's tool path in a chosen plane, with playback, a clicked-line lookup and an
 * optional live tool position. PathPreviewView owns a PreviewPane: RefreshNow has a worker run the
 * program and build painter paths per plane and thread group, and Finished keeps the result only
 * if no newer refresh started. PlotChanged renders the current plane into an image, inline for
 * small paths or on a worker, dropping images of outdated views by generation. Paint places that
 * image, rescaled, under the highlights, start dot and markers. PreviewCanvas forwards painting,
 * panning, clicks and zooming to the view, and timers drive playback, debounced refreshes and live
 * polling.
 */
#include "ui/preview/path_preview_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "link/commands.h"
#include "link/run_status.h"
#include "ui/link_client.h"
#include "ui/palette.h"
#include "ui/preview/plot_axes.h"

namespace zel {

namespace texts = preview_pane_texts;

namespace {

// Every visible text of the pane is translated under the one context zel::preview.
QString Tr(const std::string& text) { return QCoreApplication::translate("zel::preview", text.c_str()); }

// ProgramTouched restarts a single-shot timer of this length, so a burst of edits gives one
// refresh 300 ms after the last.
constexpr int kDebounceMs = 300;
// Click divides this by the plot scale: at 2 pixels per unit, a path within 3 units of the click
// counts.
constexpr double kClickPixels = 6;
// A press that moves less than this (manhattan) stays a click; from this distance on it pans.
constexpr double kDragPixels = 4;
constexpr int kPlayTickMs = 30;
constexpr int kLivePollMs = 200;
// A margin around the path inside the axes' frame.
constexpr double kPad = 14;
// A path of up to this many points is drawn at once on the window thread (a few milliseconds);
// a larger one is drawn into an image on a worker while the last image stands in. Many short
// overlapping moves cost far more to stroke than their count says: 15,000 points took 230 ms.
constexpr size_t kInlinePoints = 2000;

// A plane's segments as painter paths: one of feed moves and one of rapid moves per thread group.
void AddSegment(QPainterPath& path, const PreparedPath& prepared, size_t s) {
  // Each segment becomes one open subpath: a move to its first point, then lines through the rest;
  // an empty segment adds nothing, not even a move.
  const PlanePoint* p = prepared.First(s);
  const size_t count = prepared.Count(s);
  if (count == 0) return;
  path.moveTo(p[0].u, p[0].v);
  for (size_t i = 1; i < count; ++i) path.lineTo(p[i].u, p[i].v);
}

// Threads 0 and 1 keep their own group; every higher thread shares group 2, so thread 5 is drawn
// like thread 2.
int GroupOf(int thread) { return std::min(thread, 2); }

}  // namespace

// ---- the canvas

PreviewCanvas::PreviewCanvas(PathPreviewView& view) : QWidget(&view), view_(view) {
  setObjectName(QStringLiteral("PathPreviewCanvas"));
  setAccessibleName(Tr(texts::kTitle));
  // Moves arrive only while a button is held, which is all mouseMoveEvent acts on.
  setMouseTracking(false);
  setFocusPolicy(Qt::ClickFocus);
}

void PreviewCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  view_.Paint(painter);
}

void PreviewCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  pressed_ = true;
  dragging_ = false;
  // pressed_at_ measures the drag threshold; last_drag_ is where each pan step starts.
  pressed_at_ = last_drag_ = event->position();
}

void PreviewCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (!pressed_) return;
  const QPointF at = event->position();
  // Before the drag starts, a move of (2, 1) has length 3 and is ignored; once dragging, every
  // move pans, even back near the press point.
  if (!dragging_ && (at - pressed_at_).manhattanLength() < kDragPixels) return;
  dragging_ = true;
  // Pans by the step since the last move, not since the press, so the steps add up to the whole
  // drag.
  view_.plot_.Pan(at.x() - last_drag_.x(), at.y() - last_drag_.y());
  // Cleared so a resize or a new path no longer refits over the user's view.
  view_.fitted_ = false;
  last_drag_ = at;
  view_.PlotChanged();
}

void PreviewCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) return;
  pressed_ = false;
  // A release without a drag is a click at the canvas position.
  if (!dragging_) view_.Click(event->position());
  dragging_ = false;
}

void PreviewCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) view_.FitPath();
}

void PreviewCanvas::wheelEvent(QWheelEvent* event) {
  // A wheel notch is 120: one notch forward zooms by 1.25, two by 1.5625, one back by 0.8; a
  // purely horizontal wheel gives 0 and is ignored.
  const double steps = event->angleDelta().y() / 120.0;
  if (steps == 0) return;
  // ZoomAbout takes view coordinates and maps them back into the canvas.
  view_.ZoomAbout(mapTo(&view_, event->position()), std::pow(1.25, steps));
  event->accept();
}

void PreviewCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A fitted view stays fitted at every size; a zoomed or panned one keeps its scale and origin.
  if (view_.fitted_) view_.FitPath();
}

// ---- the pane

PathPreviewView::PathPreviewView(const OpenProgram& program, PreviewPane::Compiler compile,
                                 PreviewPane::SettingsSource settings, LinkClient* link, QWidget* parent)
    : QWidget(parent), program_(program), pane_(program, std::move(compile), std::move(settings)), link_(link) {
  setObjectName(QStringLiteral("PathPreview"));
  setAccessibleName(Tr(texts::kTitle));
  setMinimumSize(300, 320);
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(250, 250, 250));
  setPalette(colours);
  // Dark text on the pane's light ground; the page around it writes light on dark.
  const QString ink = QStringLiteral("color: rgb(3,78,141);");
  setStyleSheet(QStringLiteral("QLabel, QCheckBox { color: rgb(3,78,141); }"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->setSpacing(4);
  auto* top = new QHBoxLayout();
  auto* title = new QLabel(Tr(texts::kTitle), this);
  title->setFont(SongFont(16, QFont::Bold));
  title->setStyleSheet(ink);
  top->addWidget(title);
  top->addStretch(1);
  plane_ = new QComboBox(this);
  plane_->setAccessibleName(Tr(texts::kPlane));
  // Items follow kPreviewPlaneChoices in order; the plane handler indexes that array with the
  // current index.
  for (const PreviewPlaneChoice& choice : kPreviewPlaneChoices) plane_->addItem(Tr(choice.name));
  top->addWidget(plane_);
  fit_ = new QPushButton(Tr(texts::kFit), this);
  fit_->setAccessibleName(Tr(texts::kFit));
  top->addWidget(fit_);
  layout->addLayout(top);

  auto* threads = new QHBoxLayout();
  const char* thread_names[] = {texts::kThread1, texts::kThread2};
  for (int t = 0; t < 2; ++t) {
    auto* box = new QCheckBox(Tr(thread_names[t]), this);
    box->setChecked(true);
    box->setAccessibleName(Tr(thread_names[t]));
    // The switch wears its thread's colour, as a legend.
    box->setStyleSheet(QStringLiteral("QCheckBox { color: %1; }").arg(ThreadColour(t).name()));
    box->setFont(SongFont(13, QFont::Bold));
    threads->addWidget(box);
    thread_switch_[size_t(t)] = box;
    // Toggling changes the threads PlotChanged compares, so Paint shows the old image only until a
    // drawing with the new switches is ready.
    connect(box, &QCheckBox::toggled, this, [this, t](bool on) {
      pane_.ShowThread(t, on);
      PlotChanged();
    });
  }
  threads->addStretch(1);
  // The isometric view's three axes, offered while it is shown.
  isometric_label_ = new QLabel(Tr(texts::kIsometricAxes), this);
  isometric_label_->setFont(SongFont(13));
  threads->addWidget(isometric_label_);
  for (int position = 0; position < 3; ++position) {
    auto* choice = new QComboBox(this);
    // The 1-based position replaces "%d" in the accessible name, e.g. the third choice gets 3.
    choice->setAccessibleName(Tr(texts::kIsometricAxis).replace(QStringLiteral("%d"), QString::number(position + 1)));
    threads->addWidget(choice);
    isometric_axes_[size_t(position)] = choice;
    connect(choice, qOverload<int>(&QComboBox::activated), this, [this, position](int axis) {
      // The pane refuses some choices; then nothing changes.
      if (!pane_.SetIsometricAxis(position, axis)) return;
      UpdateControls();
      // The path is prepared again for the new axes; the engine's run with it, off the window thread.
      ever_drawn_ = false;
      fitted_ = true;
      RefreshNow();
    });
  }
  layout->addLayout(threads);
  thread_switch_[1]->setEnabled(false);  // until a run moves anything of main thread 2

  canvas_ = new PreviewCanvas(*this);
  layout->addWidget(canvas_, 1);

  auto* timeline = new QHBoxLayout();
  play_ = new QPushButton(Tr(texts::kPlay), this);
  play_->setAccessibleName(Tr(texts::kPlay));
  speed_ = new QComboBox(this);
  speed_->setAccessibleName(Tr(texts::kSpeed));
  for (int speed : kPreviewSpeeds) speed_->addItem(QStringLiteral("%1×").arg(speed));
  timeline_ = new QSlider(Qt::Horizontal, this);
  timeline_->setAccessibleName(Tr(texts::kTimeline));
  // An empty range until the first result gives the end time.
  timeline_->setRange(0, 0);
  // The moment's texts change with every step of the timeline: their widths are fixed, so a new text
  // never makes the page lay itself out again.
  time_ = new QLabel(this);
  time_->setFont(SongFont(13));
  // Wide enough for the moment text with 9999.999 in both places, plus 4 pixels.
  time_->setFixedWidth(QFontMetrics(time_->font()).horizontalAdvance(QString::asprintf(texts::kMoment, 9999.999, 9999.999)) + 4);
  timeline->addWidget(play_);
  timeline->addWidget(speed_);
  timeline->addWidget(timeline_, 1);
  timeline->addWidget(time_);
  layout->addLayout(timeline);
  moment_ = new QLabel(this);
  moment_->setFont(SongFont(13));
  // An ignored horizontal policy keeps a long moment text from widening the pane.
  moment_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  moment_->setFixedHeight(QFontMetrics(moment_->font()).height() + 2);
  layout->addWidget(moment_);
  status_ = new QLabel(this);
  status_->setFont(SongFont(13));
  status_->setWordWrap(true);
  status_->setStyleSheet(ink);
  layout->addWidget(status_);

  connect(plane_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
    // The combo reports -1 when it has no current item.
    if (index < 0) return;
    pane_.SetPlane(kPreviewPlaneChoices[index].plane);
    UpdateControls();
    FitPath();
  });
  connect(fit_, &QPushButton::clicked, this, &PathPreviewView::FitPath);
  connect(speed_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
    // Items were added in kPreviewSpeeds order, so the index picks the speed itself.
    if (index >= 0) pane_.SetSpeed(kPreviewSpeeds[index]);
  });
  connect(timeline_, &QSlider::valueChanged, this, [this](int value) {
    if (std::lround(pane_.TimeMs()) == value) return;  // set by playing
    // A time chosen on the slider also moves the editor's selection to its line.
    pane_.SetTimeMs(value);
    ShowMoment(true);
  });
  connect(play_, &QPushButton::clicked, this, [this] {
    if (pane_.Playing()) {
      pane_.Pause();
      player_.stop();
    } else {
      pane_.Play();
      // Restarting the clock makes the first Tick advance only by the time since this click.
      played_.start();
      player_.start();
    }
    UpdateControls();
  });
  player_.setInterval(kPlayTickMs);
  connect(&player_, &QTimer::timeout, this, &PathPreviewView::Tick);
  live_poll_.setInterval(kLivePollMs);
  connect(&live_poll_, &QTimer::timeout, this, &PathPreviewView::PollLive);
  debounce_.setSingleShot(true);
  debounce_.setInterval(kDebounceMs);
  connect(&debounce_, &QTimer::timeout, this, &PathPreviewView::RefreshNow);
  UpdateControls();
}

QColor PathPreviewView::HighlightColour() const { return QColor(255, 120, 0); }
QColor PathPreviewView::MarkerColour() const { return QColor(220, 0, 0); }

QColor PathPreviewView::ThreadColour(int thread) {
  static const QColor colours[] = {QColor(20, 100, 215), QColor(0, 150, 80), QColor(140, 60, 180)};
  return colours[GroupOf(std::max(thread, 0))];
}

void PathPreviewView::ProgramTouched() {
  // A hidden pane doesn't refresh; showEvent refreshes it when it is shown again.
  if (isVisible()) debounce_.start();
}

// Runs on a worker: executes the prepared run, then builds each plane's feed and rapid painter
// paths per thread group. Segment s of every plane's path is segment s of the result, whose thread
// and rapid flag decide where it goes.
PathPreviewView::Prepared PathPreviewView::Prepare(const PreviewPane::Run& run) {
  Prepared prepared;
  prepared.outcome = run();
  const PreviewResult& result = prepared.outcome.result;
  for (size_t plane = 0; plane < prepared.paths.size(); ++plane) {
    auto paths = std::make_shared<PlanePaths>();
    const PreparedPath& path = prepared.outcome.paths[plane];
    for (size_t s = 0; s < path.SegmentCount(); ++s) {
      const PathSegment& segment = result.segments[s];
      const size_t group = size_t(GroupOf(segment.thread));
      AddSegment(segment.rapid ? paths->rapid[group] : paths->feed[group], path, s);
      // Counts every point, shown or not, so PlotChanged can choose inline or worker drawing.
      paths->points += path.Count(s);
    }
    prepared.paths[plane] = std::move(paths);
  }
  return prepared;
}

void PathPreviewView::RefreshNow() {
  // A refresh asked for directly supersedes a pending debounced one.
  debounce_.stop();
  std::vector<InstructionRecord> lines = program_.lines.Records();
  // Unchanged lines need no new run unless ever_drawn_ was cleared.
  if (ever_drawn_ && lines == drawn_) return;
  drawn_ = std::move(lines);
  ever_drawn_ = true;
  auto run = std::make_shared<PreviewPane::Run>();
  // The run is filled in here on the window thread; only executing it happens on the worker.
  pane_.Prepare(*run, drawn_);
  // Each refresh takes a new generation, so if runs 3 and 4 overlap, the late result of run 3 is
  // ignored.
  const int generation = ++generation_;
  status_->setText(Tr(pane_.Status()));
  background_.Run([run] { return Prepare(*run); },
                   [this, generation](Prepared prepared) { Finished(generation, std::move(prepared)); });
}

void PathPreviewView::Finished(int generation, Prepared prepared) {
  // A result from an older refresh is dropped.
  if (generation != generation_) return;
  pane_.Take(std::move(prepared.outcome));
  paths_ = std::move(prepared.paths);
  // Playback stops because the old timing no longer belongs to the new path.
  player_.stop();
  status_->setText(Tr(pane_.Status()));
  thread_switch_[1]->setEnabled(pane_.HasThread2());
  // A new path is fitted unless the user zoomed or panned; the timeline starts again quietly, without
  // moving the editor's selection.
  if (fitted_) {
    FitPath();
  } else {
    PlotChanged();
  }
  ShowMoment(false);
  UpdateControls();
}

void PathPreviewView::SetSelectedLine(int line) {
  // The same line again needs no repaint.
  if (line == selected_line_) return;
  selected_line_ = line;
  canvas_->update();
}

void PathPreviewView::SetMomentMs(double time_ms) {
  pane_.SetTimeMs(time_ms);
  // The time comes from outside, so no MomentLineChanged is sent back toward the editor.
  ShowMoment(false);
}

void PathPreviewView::SetLivePosition(const std::optional<std::array<double, kEngineAxes>>& position) {
  // An unchanged position, as between idle polls, causes no repaint.
  if (position == live_) return;
  live_ = position;
  canvas_->update();
}

// The programs the lines call and the machine's settings may have changed while the pane was hidden.
void PathPreviewView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Forces the refresh past the unchanged-lines check.
  ever_drawn_ = false;
  RefreshNow();
  if (link_) live_poll_.start();
}

void PathPreviewView::hideEvent(QHideEvent* event) {
  pane_.Pause();
  player_.stop();
  live_poll_.stop();
  if (link_) link_->Drop(this);
  // A hidden pane shows no stale live marker when it comes back.
  SetLivePosition(std::nullopt);
  UpdateControls();
  QWidget::hideEvent(event);
}

QRectF PathPreviewView::PlotArea() const {
  // The canvas minus room for the axis labels at the left and below, and kPad on every side.
  return QRectF(canvas_->rect()).adjusted(kPlotLabelsLeft + kPad, kPad, -kPad, -kPlotLabelsBelow - kPad);
}

QPointF PathPreviewView::ToWidget(double u, double v) const {
  // Plot pixels are canvas coordinates; this maps them into the view's.
  return canvas_->mapTo(this, QPointF(plot_.PixelX(u), plot_.PixelY(v)));
}

QPointF PathPreviewView::PositionToWidget(const std::array<double, kEngineAxes>& position) const {
  // The current plane's projection turns an engine position into plane coordinates.
  const PlanePoint p = pane_.Path().projection()(position);
  return ToWidget(p.u, p.v);
}

void PathPreviewView::ZoomAbout(QPointF at, double factor) {
  const QPointF local = canvas_->mapFrom(this, at);
  plot_.ZoomAbout(local.x(), local.y(), factor);
  fitted_ = false;
  PlotChanged();
}

void PathPreviewView::FitPath() {
  const QRectF area = PlotArea();
  // Fits the pane's bounds into the padded area; setting fitted_ keeps refitting on resizes and
  // new paths.
  plot_.Fit(pane_.Bounds(), area.left(), area.top(), area.width(), area.height());
  fitted_ = true;
  PlotChanged();
}

bool PathPreviewView::DrawingCurrent() const { return !drawing_pending_; }

// The path is drawn anew for the new view: at once when it is small, else on a worker.
void PathPreviewView::PlotChanged() {
  // Null before the first result for this plane, which gives an empty drawing.
  const auto& paths = paths_[size_t(pane_.Plane())];
  const std::array<bool, 2> threads{{pane_.ThreadShown(0), pane_.ThreadShown(1)}};
  const QSize size = canvas_->size();
  // Every call, inline or not, takes a new generation, so a worker's image for an older view is
  // dropped; during a pan only the last step's image is kept.
  const int generation = ++drawing_generation_;
  if (!paths) {
    drawing_ = Drawing();
    drawing_pending_ = false;
  } else if (paths->points <= kInlinePoints) {
    drawing_ = {Draw(*paths, plot_, size, devicePixelRatioF(), threads), plot_, pane_.Plane(), threads, size};
    drawing_pending_ = false;
  } else {
    drawing_pending_ = true;
    // The worker gets copies of the view, plane and ratio, and the shared paths stay alive even if
    // Finished replaces paths_.
    const PlotView plot = plot_;
    const PreviewPlane plane = pane_.Plane();
    const qreal ratio = devicePixelRatioF();
    background_.Run(
        [paths, plot, plane, threads, size, ratio] {
          return Drawing{Draw(*paths, plot, size, ratio, threads), plot, plane, threads, size};
        },
        [this, generation](Drawing drawing) {
          if (generation != drawing_generation_) return;
          drawing_ = std::move(drawing);
          drawing_pending_ = false;
          canvas_->update();
        });
  }
  // Repaints at once; while a drawing is pending, Paint rescales the last image.
  canvas_->update();
}

QImage PathPreviewView::Draw(const PlanePaths& paths, const PlotView& plot, QSize size, qreal ratio,
                             std::array<bool, 2> threads) {
  // Sized in device pixels: a 400×300 canvas at ratio 2 gives an 800×600 image that the painter
  // addresses in logical pixels.
  QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // Maps plane (u, v) to pixels with v flipped so up is up: scale 2, origin (100, 200) sends (10,
  // 5) to (120, 190).
  painter.setTransform(QTransform(plot.scale, 0, 0, -plot.scale, plot.origin_x, plot.origin_y));
  for (int group = 0; group < 3; ++group) {
    // Groups 0 and 1 follow their switches; group 2 is always drawn.
    if (group < 2 && !threads[size_t(group)]) continue;
    QPen pen(ThreadColour(group), 2);
    pen.setCosmetic(true);  // two pixels wide at every zoom
    painter.setPen(pen);
    painter.drawPath(paths.feed[size_t(group)]);
    pen.setStyle(Qt::DashLine);
    // Rapid moves are dashed and thinner than feed moves.
    pen.setWidthF(1.5);
    painter.setPen(pen);
    painter.drawPath(paths.rapid[size_t(group)]);
  }
  return image;
}

void PathPreviewView::Paint(QPainter& painter) {
  const QRectF area = PlotArea();
  painter.fillRect(canvas_->rect(), QColor(250, 250, 250));
  painter.setRenderHint(QPainter::Antialiasing);
  const PreviewResult& result = pane_.Result();
  // Without segments only the background is painted, with no axes.
  if (pane_.Path().SegmentCount() == 0) return;
  if (pane_.Plane() == PreviewPlane::kIsometric) {
    PaintIsometricAxes(painter, area);
  } else {
    PaintAxes(painter);
  }

  // The path: the image of the current view, or the last one moved and scaled to where it belongs
  // until the new one is drawn.
  if (!drawing_.image.isNull() && drawing_.plane == pane_.Plane() &&
      drawing_.threads == std::array<bool, 2>{{pane_.ThreadShown(0), pane_.ThreadShown(1)}}) {
    painter.save();
    // Moves the old image so its origin lands on the new one, scaled by k. With old scale 2,
    // origin 100 and new scale 4, origin 50: k = 2, shift -150, and old pixel 120 (u = 10) lands
    // on 90 = 4·10 + 50.
    const double k = plot_.scale / drawing_.plot.scale;
    painter.translate(plot_.origin_x - drawing_.plot.origin_x * k, plot_.origin_y - drawing_.plot.origin_y * k);
    painter.scale(k, k);
    painter.drawImage(QPointF(0, 0), drawing_.image);
    painter.restore();
  }

  const PreparedPath& path = pane_.Path();
  auto widget = [&](PlanePoint p) { return QPointF(plot_.PixelX(p.u), plot_.PixelY(p.v)); };
  // The selected line's moves on top, wide, so they stand out of a crowded path.
  for (size_t s : pane_.SegmentsOfLine(selected_line_)) {
    // Segments of hidden threads and empty segments are skipped.
    if (!pane_.SegmentShown(s) || path.Count(s) == 0) continue;
    QPainterPath line(widget(path.First(s)[0]));
    for (size_t i = 1; i < path.Count(s); ++i) line.lineTo(widget(path.First(s)[i]));
    QPen pen(HighlightColour(), 5);
    pen.setStyle(result.segments[s].rapid ? Qt::DashLine : Qt::SolidLine);
    painter.setPen(pen);
    painter.drawPath(line);
  }
  const Projection& projection = path.projection();
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  // A black dot marks the run's start position.
  painter.drawEllipse(widget(projection(result.start.position)), 4, 4);

  // The timeline's tool marker: a ring with a cross.
  const QPointF tool = widget(projection(pane_.Moment().point.position));
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(MarkerColour(), 2));
  painter.drawEllipse(tool, 7, 7);
  painter.drawLine(tool - QPointF(11, 0), tool + QPointF(11, 0));
  painter.drawLine(tool - QPointF(0, 11), tool + QPointF(0, 11));
  // The live position, when known, is a green diamond with a label.
  if (live_) {
    const QPointF at = widget(projection(*live_));
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(QColor(0, 170, 0));
    painter.drawPolygon(QPolygonF({at + QPointF(0, -8), at + QPointF(8, 0), at + QPointF(0, 8), at + QPointF(-8, 0)}));
    painter.setPen(QColor(0, 120, 0));
    painter.setFont(SongFont(12));
    painter.drawText(at + QPointF(10, -6), Tr(texts::kLive));
  }
}

void PathPreviewView::PaintAxes(QPainter& painter) {
  const Projection& projection = pane_.Path().projection();
  PaintPlotAxes(painter, plot_, PlotFrame(QRectF(canvas_->rect())),
                QString::fromStdString(pane_.AxisLabel(projection.AxisU())),
                QString::fromStdString(pane_.AxisLabel(projection.AxisV())));
}

// The isometric view has no straight scale along the screen: a tripod shows the three axes'
// directions with their names and units, and a bar the length of a round number of units.
void PathPreviewView::PaintIsometricAxes(QPainter& painter, const QRectF& area) {
  painter.save();
  const Projection& projection = pane_.Path().projection();
  // The tripod stands at a fixed spot, 44 pixels from the left and 30 from the bottom.
  const QPointF origin(44, canvas_->height() - 30);
  painter.setFont(SongFont(12, QFont::Bold));
  for (size_t i = 0; i < 3; ++i) {
    // The v part is negated because screen y grows downward.
    const QPointF direction(projection.u[i], -projection.v[i]);
    const QPointF tip = origin + direction * 26;
    painter.setPen(QPen(PlotInk(), 2));
    painter.drawLine(origin, tip);
    // The letter sits right of or left of the tip, and below or above it, by the signs of the
    // direction.
    painter.drawText(tip + QPointF(direction.x() >= 0 ? 3 : -14, direction.y() > 0 ? 12 : -2),
                     QString(QChar(kAxisLetters[projection.axes[i]])));
  }
  // TicksFor supplies a round step at the current scale; the bar is that step's length in pixels.
  const Ticks bar = TicksFor(0, 1e300, plot_.scale, kPlotTickPixels);
  const double length = bar.step * plot_.scale;
  // The bar's right end lines up with the plot area's right edge.
  const QPointF start(area.right() - length, canvas_->height() - 12.0);
  painter.setPen(QPen(PlotInk(), 2));
  painter.drawLine(start, start + QPointF(length, 0));
  painter.drawLine(start + QPointF(0, -4), start + QPointF(0, 4));
  painter.drawLine(start + QPointF(length, -4), start + QPointF(length, 4));
  painter.setFont(SongFont(11));
  QString units;
  for (size_t i = 0; i < 3; ++i)
    units += (i ? QStringLiteral("  ") : QString()) + QString::fromStdString(pane_.AxisLabel(projection.axes[i]));
  painter.drawText(QRectF(start.x() - 200, start.y() - 20, 200 + length, 14), Qt::AlignRight | Qt::AlignBottom,
                   QString::number(bar.step, 'f', TickDecimals(bar.step)));
  // The three axes' labels are written left of the bar, two spaces apart.
  painter.drawText(QRectF(60, canvas_->height() - 20.0, start.x() - 70, 16), Qt::AlignLeft | Qt::AlignVCenter, units);
  painter.restore();
}

void PathPreviewView::Click(QPointF at) {
  // Nothing to hit without a path, and a non-positive scale can't be divided by.
  if (pane_.Path().SegmentCount() == 0 || plot_.scale <= 0) return;
  // The tolerance in plane units is kClickPixels divided by the scale.
  const int line = pane_.LineAt(plot_.ToPlane(at.x(), at.y()), kClickPixels / plot_.scale);
  if (line >= 0) emit LineClicked(line);
}

// Two reads a cycle, only while the pane is shown, connected and the last cycle has come back: the
// controller's positions and its run status; the marker shows while a main thread's program runs.
void PathPreviewView::PollLive() {
  if (!link_ || !link_->Connected()) {
    SetLivePosition(std::nullopt);
    return;
  }
  // A poll is skipped while this pane's previous cycle is still pending, so reads don't pile up.
  if (link_->Pending(this) > 0) return;
  struct Cycle {
    bool ok = false;
    std::vector<double> positions;
    std::vector<uint8_t> status;
  };
  auto cycle = std::make_shared<Cycle>();
  link_->Run(
      this,
      [cycle](LinkSession& s) { cycle->ok = ReadAxisPositions(s, cycle->positions) && ReadRunStatus(s, cycle->status); },
      [this, cycle] {
        const auto& status = cycle->status;
        // Running means either of the two status bytes from kStatusThreadRunning on is non-zero; a
        // status too short for both counts as not running.
        const bool running = status.size() > kStatusThreadRunning + 1 &&
                             (status[kStatusThreadRunning] != 0 || status[kStatusThreadRunning + 1] != 0);
        if (!cycle->ok || !running) {
          SetLivePosition(std::nullopt);
          return;
        }
        std::array<double, kEngineAxes> position{};
        // Copies as many positions as both sides have; missing axes stay 0.
        for (size_t k = 0; k < position.size() && k < cycle->positions.size(); ++k) position[k] = cycle->positions[k];
        SetLivePosition(position);
      });
}

void PathPreviewView::Tick() {
  // restart() gives the milliseconds since the last tick and starts timing the next.
  pane_.Advance(double(played_.restart()));
  // The pane stops playing at the end; the timer stops with it.
  if (!pane_.Playing()) player_.stop();
  ShowMoment(true);
  UpdateControls();
}

void PathPreviewView::ShowMoment(bool select_line) {
  const int end = int(std::lround(pane_.EndMs()));
  // The range is reset only when the end time changed.
  if (timeline_->maximum() != end) timeline_->setRange(0, end);
  const int value = int(std::lround(pane_.TimeMs()));
  if (timeline_->value() != value) {
    // Blocked so the slider's handler doesn't feed this value back into the pane.
    const QSignalBlocker block(timeline_);
    timeline_->setValue(value);
  }
  time_->setText(Tr(pane_.MomentTimeText()));
  const PathPoint& point = pane_.Moment().point;
  const Projection& projection = pane_.Path().projection();
  QString where;
  for (int axis : projection.axes) {
    // A flat plane lists only its two axes; the isometric view lists all three it shows.
    if (projection.plane != PreviewPlane::kIsometric && axis != projection.AxisU() && axis != projection.AxisV()) continue;
    where += QStringLiteral("%1=%2 ").arg(QChar(kAxisLetters[axis])).arg(point.position[size_t(axis)], 0, 'f', 3);
  }
  moment_->setText(where + Tr(pane_.MomentLineText()) + QStringLiteral("  ") + Tr(pane_.MomentOutputsText()));
  canvas_->update();
  const int line = pane_.MomentLine();
  // Only playback and slider moves ask for it, and only for a different, real line.
  if (select_line && line >= 0 && line != selected_line_) emit MomentLineChanged(line);
}

void PathPreviewView::UpdateControls() {
  // Play and the timeline need a run with a non-zero end time.
  const bool has_time = pane_.EndMs() > 0;
  play_->setText(Tr(pane_.Playing() ? texts::kPause : texts::kPlay));
  play_->setEnabled(has_time);
  timeline_->setEnabled(has_time);
  fit_->setEnabled(pane_.Path().SegmentCount() > 0);
  const bool isometric = pane_.Plane() == PreviewPlane::kIsometric;
  isometric_label_->setVisible(isometric);
  for (size_t position = 0; position < isometric_axes_.size(); ++position) {
    QComboBox* choice = isometric_axes_[position];
    choice->setVisible(isometric);
    if (choice->count() != pane_.AxisCount()) {
      // Rebuilt only when the axis count changes, with signals blocked so refilling emits nothing.
      const QSignalBlocker block(choice);
      choice->clear();
      for (int axis = 0; axis < pane_.AxisCount(); ++axis) choice->addItem(QString(QChar(kAxisLetters[axis])));
    }
    if (choice->currentIndex() != pane_.IsometricAxes()[position]) {
      const QSignalBlocker block(choice);
      choice->setCurrentIndex(pane_.IsometricAxes()[position]);
    }
  }
}

}  // namespace zel
