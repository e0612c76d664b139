// Screenshots of the program editor with its path preview shown, on a pick-and-place program saved in
// a demo installation whose build selection gives main thread 2 a feeder that moves axis A, at the
// page area of a 1366x768 editor window:
//   preview_screenshots OUTDIR
// writes editor_preview_xy_1366x768.png (the XY plane, a line selected), editor_preview_isometric_
// 1366x768.png (X, Y, Z), editor_preview_two_threads_1366x768.png (the isometric view of X, Y and A:
// the feeder's path in main thread 2's colour) and editor_preview_timeline_1366x768.png (the
// timeline half way through the run). Run under Xvfb for the real fonts; needs zelc built.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QSlider>
#include <QTemporaryDir>

#include <cstdio>

#include "compile/build_selection.h"
#include "core/program_file.h"
#include "pages/preview/preview_pane.h"
#include "services/startup_load.h"
#include "services/workspace.h"
#include "tests/support/sample_programs.h"
#include "tests/ui/screenshot_support.h"
#include "ui/editor/ced_edit.h"
#include "ui/main_window.h"
#include "ui/preview/path_preview_view.h"
#include "ui/qor_app.h"
#include "ui/styled_controls.h"

int main(int argc, char** argv) {
  zel::CQorCtrApp app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: preview_screenshots OUTDIR\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QTemporaryDir dir;
  const QString home = dir.path() + QStringLiteral("/demo");
  qputenv("ZEL_REGISTRY", (dir.path() + QStringLiteral("/registry.ini")).toLocal8Bit());
  if (QProcess::execute(QStringLiteral(ZEL_INSTALL_DIR "/zelc"), {QStringLiteral("demo-install"), home}) != 0) {
    std::fprintf(stderr, "zelc demo-install failed\n");
    return 1;
  }
  zel::Workspace workspace(home.toStdString());
  if (zel::RunStartupLoad(workspace) != zel::StartupResult::kOk) {
    std::fprintf(stderr, "start-up load failed\n");
    return 1;
  }
  zel::ProgramData demo;
  if (zel::ReadProgram(workspace.Folder(), "DEMO1", false, demo) != zel::ProgramReadResult::kOk) return 1;
  const std::vector<zel::InstructionRecord> lines = zel::test::PickAndPlace();
  if (zel::WriteProgramFile(workspace.Folder() + "/save/PICK.ilc", demo.model, lines, nullptr) != zel::ProgramWriteResult::kOk)
    return 1;
  // The feeder: A forward by rapid moves and back at feed, twice.
  const std::vector<zel::InstructionRecord> feeder = {
      zel::test::RapidTo(3, 120, 200), zel::test::LinearTo({{3, 40}}, 60), zel::test::RapidTo(3, 160, 200),
      zel::test::LinearTo({{3, 0}}, 60), zel::InstructionRecord(zel::code::kProgramEnd)};
  if (zel::WriteProgramFile(workspace.Folder() + "/save/FEEDER.ilc", demo.model, feeder, nullptr) != zel::ProgramWriteResult::kOk)
    return 1;
  workspace.Selection().slot_programs = {};
  workspace.Selection().slot_programs[0] = "PICK";
  workspace.Selection().slot_programs[8] = "FEEDER";
  zel::PopupMessageBox messages;
  zel::PageContext context;
  context.workspace = &workspace;
  context.messages = &messages;
  workspace.Program().name = "PICK";
  workspace.Program().model = demo.model;
  workspace.Program().lines.Load(lines, {});

  const QSize window(1366, 768);
  zel::CED_Edit page(context, QStringLiteral("编程"), nullptr);
  page.PlaceInPageArea(zel::test::PageAreaOf(window));
  page.InitPage();
  page.show();
  page.Button(zel::preview_pane_texts::kTitle)->click();
  zel::PathPreviewView& view = *page.Preview();
  const zel::PreviewPane& pane = view.Pane();
  for (int i = 0; i < 200 && pane.Status() == zel::preview_pane_texts::kRunning; ++i) zel::test::WaitWithEvents(20);
  std::printf("%s\n", view.StatusLabel()->text().toStdString().c_str());
  bool ok = true;
  auto save = [&](const char* name) {
    zel::test::WaitWithEvents(150);
    const QString path = QStringLiteral("%1/editor_preview_%2_%3x%4.png").arg(out, QLatin1String(name)).arg(window.width()).arg(window.height());
    ok &= zel::test::SaveShot(page.grab(), path);
  };
  // Line 6 of the first part, the linear move to the place, highlighted.
  page.Presenter().MoveTo(5, false);
  page.Refresh();
  save("xy");
  view.PlaneChoice()->setCurrentIndex(3);
  save("isometric");
  // A upward in place of Z: the feeder's path stands on the pick-and-place's plane.
  view.IsometricAxisChoice(2)->setCurrentIndex(3);
  emit view.IsometricAxisChoice(2)->activated(3);
  for (int i = 0; i < 200 && pane.Path().projection().axes[2] != 3; ++i) zel::test::WaitWithEvents(20);
  save("two_threads");
  view.PlaneChoice()->setCurrentIndex(0);
  view.Timeline()->setValue(view.Timeline()->maximum() / 2);
  save("timeline");
  return ok ? 0 : 1;
}
