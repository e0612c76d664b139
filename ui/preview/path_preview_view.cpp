#include "ui/preview/path_preview_view.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QLabel>
#include <QThreadPool>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "ui/palette.h"

namespace zel {

namespace {

QString Tr(const std::string& text) { return QCoreApplication::translate("zel::preview", text.c_str()); }

constexpr int kMargin = 16;
constexpr int kDebounceMs = 300;
constexpr double kClickPixels = 6;

// Neighbouring lines get far-apart hues.
QColor LineColour(int line) { return QColor::fromHsv((line * 137) % 360, 200, 190); }

}  // namespace

PathPreviewView::PathPreviewView(const OpenProgram& program, PreviewPane::Compiler compile, PreviewPane::SettingsSource settings,
                                 QWidget* parent)
    : QWidget(parent), program_(program), pane_(program, std::move(compile), std::move(settings)) {
  setObjectName(QStringLiteral("PathPreview"));
  setAccessibleName(Tr(preview_pane_texts::kTitle));
  setMinimumSize(240, 200);
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(250, 250, 250));
  setPalette(colours);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 4, 6, 4);
  auto* title = new QLabel(Tr(preview_pane_texts::kTitle), this);
  title->setFont(SongFont(16, QFont::Bold));
  // Dark text on the pane's light ground; the page around it writes light on dark.
  const QString ink = QStringLiteral("color: rgb(3,78,141);");
  title->setStyleSheet(ink);
  layout->addWidget(title);
  layout->addStretch(1);
  status_ = new QLabel(this);
  status_->setFont(SongFont(13));
  status_->setWordWrap(true);
  status_->setStyleSheet(ink);
  layout->addWidget(status_);
  debounce_.setSingleShot(true);
  debounce_.setInterval(kDebounceMs);
  connect(&debounce_, &QTimer::timeout, this, &PathPreviewView::RefreshNow);
  handoff_->view = this;
}

PathPreviewView::~PathPreviewView() {
  std::lock_guard<std::mutex> lock(handoff_->mutex);
  handoff_->view = nullptr;
}

QColor PathPreviewView::HighlightColour() const { return QColor(255, 120, 0); }

void PathPreviewView::ProgramTouched() {
  if (isVisible()) debounce_.start();
}

void PathPreviewView::RefreshNow() {
  debounce_.stop();
  std::vector<InstructionRecord> lines = program_.lines.Records();
  if (ever_drawn_ && lines == drawn_) return;
  drawn_ = std::move(lines);
  ever_drawn_ = true;
  auto run = std::make_shared<PreviewPane::Run>();
  const bool compiled = pane_.Compile(*run);
  const int generation = ++generation_;
  status_->setText(Tr(pane_.Status()));
  update();
  if (!compiled) return;
  QThreadPool::globalInstance()->start([run, generation, handoff = handoff_] {
    auto result = std::make_shared<PreviewResult>((*run)());
    std::lock_guard<std::mutex> lock(handoff->mutex);
    if (handoff->view == nullptr) return;
    // Posted while the view surely exists; Qt drops it if the view goes before it is delivered.
    PathPreviewView* view = handoff->view;
    QMetaObject::invokeMethod(
        view, [view, generation, result] { view->Finished(generation, std::move(*result)); }, Qt::QueuedConnection);
  });
}

void PathPreviewView::Finished(int generation, PreviewResult result) {
  if (generation != generation_) return;
  pane_.Take(std::move(result));
  status_->setText(Tr(pane_.Status()));
  update();
}

void PathPreviewView::SetSelectedLine(int line) {
  if (line == selected_line_) return;
  selected_line_ = line;
  update();
}

// The programs the lines call and the machine's settings may have changed while the pane was hidden.
void PathPreviewView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ever_drawn_ = false;
  RefreshNow();
}

// The path's bounds fill the area between the title and the status line, one scale for both axes,
// Y upward.
PathPreviewView::Fit PathPreviewView::FitOf() const {
  const QRectF area = QRectF(rect()).adjusted(kMargin, kMargin + 24, -kMargin, -kMargin - status_->height());
  const PreviewBounds b = pane_.Bounds();
  Fit fit;
  if (b.empty || area.width() <= 0 || area.height() <= 0) return fit;
  const double width = std::max(b.max_x - b.min_x, 1e-9), height = std::max(b.max_y - b.min_y, 1e-9);
  fit.scale = std::min(area.width() / width, area.height() / height);
  if (b.max_x - b.min_x < 1e-9 && b.max_y - b.min_y < 1e-9) fit.scale = 1;
  const QPointF centre = area.center();
  fit.origin = QPointF(centre.x() - (b.min_x + b.max_x) / 2 * fit.scale, centre.y() + (b.min_y + b.max_y) / 2 * fit.scale);
  return fit;
}

QPointF PathPreviewView::ToWidget(double x, double y) const {
  const Fit fit = FitOf();
  return QPointF(fit.origin.x() + x * fit.scale, fit.origin.y() - y * fit.scale);
}

void PathPreviewView::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  const PreviewResult& result = pane_.Result();
  if (result.segments.empty()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const int ax = pane_.AxisX(), ay = pane_.AxisY();
  auto polyline = [&](const PathSegment& s) {
    QPainterPath path(ToWidget(s.points.front().position[size_t(ax)], s.points.front().position[size_t(ay)]));
    for (const PathPoint& p : s.points) path.lineTo(ToWidget(p.position[size_t(ax)], p.position[size_t(ay)]));
    return path;
  };
  const std::vector<size_t> selected = pane_.SegmentsOfLine(selected_line_);
  for (size_t i = 0; i < result.segments.size(); ++i) {
    const PathSegment& s = result.segments[i];
    QPen pen(LineColour(s.line), 2);
    pen.setStyle(s.rapid ? Qt::DashLine : Qt::SolidLine);
    painter.setPen(pen);
    painter.drawPath(polyline(s));
  }
  // The selected line's moves on top, wide, so they stand out of a crowded path.
  for (size_t i : selected) {
    QPen pen(HighlightColour(), 5);
    pen.setStyle(result.segments[i].rapid ? Qt::DashLine : Qt::SolidLine);
    painter.setPen(pen);
    painter.drawPath(polyline(result.segments[i]));
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(3, 78, 141));
  painter.drawEllipse(ToWidget(result.start.position[size_t(ax)], result.start.position[size_t(ay)]), 4, 4);
}

void PathPreviewView::mousePressEvent(QMouseEvent* event) {
  const Fit fit = FitOf();
  if (event->button() != Qt::LeftButton || pane_.Result().segments.empty() || fit.scale <= 0) return;
  const QPointF at = event->position();
  const double x = (at.x() - fit.origin.x()) / fit.scale, y = (fit.origin.y() - at.y()) / fit.scale;
  const int line = pane_.LineAt(x, y, kClickPixels / fit.scale);
  if (line >= 0) emit LineClicked(line);
}

}  // namespace zel
