#pragma once
// The editor's path preview pane: draws the path of the program being edited on a chosen plane or in
// an isometric view, with axes, ticks and units, one scale across and up; main thread 1 and 2 in
// their own colours, rapid moves dashed, the selected line's moves highlighted. The wheel zooms about
// the pointer, dragging pans, a double-click or the fit button fits the path. A click on a move
// reports its line. A timeline puts a tool marker at a moment of the run, names the line running
// then and the outputs that were on, and plays at 1x, 5x or 20x. While a program runs on the
// connected controller, its position is drawn as a live marker.
// A thin view over PreviewPane (pages/preview/preview_pane.h). The engine run, the path's
// preparation and the drawing of a large path into an image all happen on worker threads.
#include <QElapsedTimer>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "pages/preview/preview_pane.h"
#include "ui/background_work.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace zel {

class LinkClient;
class PathPreviewView;

// The drawing itself, below the pane's controls.
class PreviewCanvas : public QWidget {
 public:
  explicit PreviewCanvas(PathPreviewView& view);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  PathPreviewView& view_;
  QPointF pressed_at_;
  QPointF last_drag_;
  bool pressed_ = false;
  bool dragging_ = false;
};

class PathPreviewView : public QWidget {
  Q_OBJECT
 public:
  // `link` (may be null) is the controller's, polled for the live marker while the pane is shown.
  PathPreviewView(const OpenProgram& program, PreviewPane::Compiler compile, PreviewPane::SettingsSource settings,
                  LinkClient* link, QWidget* parent);


  PreviewPane& Pane() { return pane_; }
  QLabel* StatusLabel() const { return status_; }
  QLabel* MomentLabel() const { return moment_; }
  QSlider* Timeline() const { return timeline_; }
  QComboBox* PlaneChoice() const { return plane_; }
  // The isometric view's axis at `position` (0..2), shown while the view is isometric.
  QComboBox* IsometricAxisChoice(int position) const { return isometric_axes_[size_t(position)]; }
  QComboBox* SpeedChoice() const { return speed_; }
  QPushButton* PlayButton() const { return play_; }
  QPushButton* FitButton() const { return fit_; }
  QCheckBox* ThreadSwitch(int thread) const { return thread_switch_[size_t(thread & 1)]; }
  PreviewCanvas* Canvas() const { return canvas_; }
  QColor HighlightColour() const;
  static QColor ThreadColour(int thread);
  QColor MarkerColour() const;

  // The program may have changed: the preview follows after a short pause in the editing, and only
  // when the lines differ from the ones last drawn.
  void ProgramTouched();
  // Refreshes now, when the lines differ from the ones last drawn: the compile, the engine run and the
  // path's preparation on a worker thread (a program that loops runs up to the preview's time limit).
  void RefreshNow();
  // The line (0-based) selected in the editor, -1 for none.
  void SetSelectedLine(int line);
  // The timeline's moment, without moving the editor's selection.
  void SetMomentMs(double time_ms);
  // The controller's position (user units, every axis) while a program runs on it; none hides it.
  void SetLivePosition(const std::optional<std::array<double, kEngineAxes>>& position);
  bool HasLivePosition() const { return live_.has_value(); }
  std::array<double, kEngineAxes> LivePosition() const { return live_.value_or(std::array<double, kEngineAxes>{}); }

  // The mapping from the drawing's units to the canvas, and the canvas point of a machine position
  // or of a drawing point, in the view's coordinates.
  const PlotView& View() const { return plot_; }
  QPointF ToWidget(double u, double v) const;
  QPointF PositionToWidget(const std::array<double, kEngineAxes>& position) const;
  // Zooms by `factor` about a point of the view, as the wheel does there.
  void ZoomAbout(QPointF at, double factor);
  void FitPath();
  // Whether what the canvas shows is the path as it is now (a large path is drawn on a worker).
  bool DrawingCurrent() const;

 signals:
  void LineClicked(int line);
  // The timeline's moment moved onto a line of the program (0-based).
  void MomentLineChanged(int line);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  friend class PreviewCanvas;

  // A plane's path as four painter paths in drawing units: main thread 1, main thread 2 and the
  // other threads, and the rapid moves of all of them apart, drawn dashed.
  struct PlanePaths {
    std::array<QPainterPath, 3> feed;
    std::array<QPainterPath, 3> rapid;
    size_t points = 0;
  };
  struct Prepared {
    PreviewPane::Outcome outcome;
    std::array<std::shared_ptr<const PlanePaths>, kPreviewPlanes> paths;
  };
  // A drawing of the path alone, for one view, size and set of threads.
  struct Drawing {
    QImage image;
    PlotView plot;
    PreviewPlane plane = PreviewPlane::kXY;
    std::array<bool, 2> threads{{true, true}};
    QSize size;
  };

  static Prepared Prepare(const PreviewPane::Run& run);
  static QImage Draw(const PlanePaths& paths, const PlotView& plot, QSize size, qreal ratio,
                     std::array<bool, 2> threads);
  void Finished(int generation, Prepared prepared);
  // The canvas area the path is fitted into, in canvas coordinates.
  QRectF PlotArea() const;
  void PlotChanged();
  void Paint(QPainter& painter);
  void PaintAxes(QPainter& painter);
  void PaintIsometricAxes(QPainter& painter, const QRectF& area);
  void Click(QPointF at);
  // The moment's labels and marker; `select_line` when the user moved it, so the editor follows.
  void ShowMoment(bool select_line);
  void Tick();
  void PollLive();
  void UpdateControls();

  const OpenProgram& program_;
  PreviewPane pane_;
  QTimer debounce_;
  QTimer player_;
  LinkClient* link_ = nullptr;
  QTimer live_poll_;
  QElapsedTimer played_;
  QLabel* status_ = nullptr;
  QLabel* moment_ = nullptr;
  QLabel* time_ = nullptr;
  QComboBox* plane_ = nullptr;
  QLabel* isometric_label_ = nullptr;
  std::array<QComboBox*, 3> isometric_axes_{};
  QComboBox* speed_ = nullptr;
  QPushButton* fit_ = nullptr;
  QPushButton* play_ = nullptr;
  QSlider* timeline_ = nullptr;
  std::array<QCheckBox*, 2> thread_switch_{};
  PreviewCanvas* canvas_ = nullptr;
  std::vector<InstructionRecord> drawn_;
  bool ever_drawn_ = false;
  int selected_line_ = -1;
  std::optional<std::array<double, kEngineAxes>> live_;
  std::array<std::shared_ptr<const PlanePaths>, kPreviewPlanes> paths_;
  PlotView plot_;
  bool fitted_ = true;  // the view follows the path's bounds until the user zooms or pans
  Drawing drawing_;
  int drawing_generation_ = 0;
  bool drawing_pending_ = false;
  int generation_ = 0;  // of the last run started; older results are dropped
  BackgroundWork background_{this};
};

}  // namespace zel
