#pragma once
// The editor's path preview pane: draws the XY path of the program being edited, each program line
// in its own colour, rapid moves dashed, the selected line's moves highlighted; a click on a move
// reports its line. A thin view over PreviewPane (pages/preview/preview_pane.h); it only paints.
#include <QPointF>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <mutex>
#include <vector>

#include "pages/preview/preview_pane.h"

class QLabel;

namespace zel {

class PathPreviewView : public QWidget {
  Q_OBJECT
 public:
  PathPreviewView(const OpenProgram& program, PreviewPane::Compiler compile, PreviewPane::SettingsSource settings,
                  QWidget* parent);

  ~PathPreviewView() override;

  PreviewPane& Pane() { return pane_; }
  QLabel* StatusLabel() const { return status_; }
  QColor HighlightColour() const;

  // The program may have changed: the preview follows after a short pause in the editing, and only
  // when the lines differ from the ones last drawn.
  void ProgramTouched();
  // Compiles now, when the lines differ from the ones last drawn, and runs the engine on a worker
  // thread: a program that loops runs up to the preview's time limit, too long to hold the window.
  void RefreshNow();
  // The line (0-based) selected in the editor, -1 for none.
  void SetSelectedLine(int line);

  // Where a point of the plane is drawn, in widget coordinates.
  QPointF ToWidget(double x, double y) const;

 signals:
  void LineClicked(int line);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  struct Fit {
    double scale = 1;
    QPointF origin;  // widget position of the plane's (0, 0)
  };
  Fit FitOf() const;
  void Finished(int generation, PreviewResult result);

  // Lets a worker hand its result to the view only while the view exists.
  struct Handoff {
    std::mutex mutex;
    PathPreviewView* view = nullptr;
  };

  const OpenProgram& program_;
  PreviewPane pane_;
  QTimer debounce_;
  QLabel* status_ = nullptr;
  std::vector<InstructionRecord> drawn_;
  bool ever_drawn_ = false;
  int selected_line_ = -1;
  int generation_ = 0;  // of the last run started; older results are dropped
  std::shared_ptr<Handoff> handoff_ = std::make_shared<Handoff>();
};

}  // namespace zel
