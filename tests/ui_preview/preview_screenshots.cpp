// A screenshot of the program editor with its path preview shown, on a sample program of a demo
// installation, at the page area of a 1366x768 editor window:
//   preview_screenshots OUTDIR [PROGRAM]
// (DEMO1 by default) writes editor_preview_1366x768.png. Run under Xvfb for the real fonts; needs zelc built.
#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

#include "core/program_file.h"
#include "pages/preview/preview_pane.h"
#include "services/startup_load.h"
#include "services/workspace.h"
#include "tests/ui/screenshot_support.h"
#include "ui/editor/ced_edit.h"
#include "ui/main_window.h"
#include "ui/preview/path_preview_view.h"
#include "ui/qor_app.h"
#include "ui/styled_controls.h"

int main(int argc, char** argv) {
  zel::CQorCtrApp app(argc, argv);
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: preview_screenshots OUTDIR [PROGRAM]\n");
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
  const std::string program = argc > 2 ? argv[2] : "DEMO1";
  zel::ProgramData demo;
  if (zel::ReadProgram(workspace.Folder(), program, true, demo) != zel::ProgramReadResult::kOk) return 1;
  zel::PopupMessageBox messages;
  zel::PageContext context;
  context.workspace = &workspace;
  context.messages = &messages;
  workspace.Program().name = program;
  workspace.Program().model = demo.model;
  workspace.Program().lines.Load(demo);

  const QSize window(1366, 768);
  zel::CED_Edit page(context, QStringLiteral("编程"), nullptr);
  page.PlaceInPageArea(zel::test::PageAreaOf(window));
  page.InitPage();
  page.show();
  page.Button(zel::preview_pane_texts::kTitle)->click();
  const zel::PreviewPane& pane = page.Preview()->Pane();
  for (int i = 0; i < 100 && pane.Status() == zel::preview_pane_texts::kRunning; ++i) zel::test::WaitWithEvents(20);
  // The first line that moves is selected, so its highlight shows.
  if (!pane.Result().segments.empty()) page.Presenter().MoveTo(size_t(pane.Result().segments.front().line), false);
  page.Refresh();
  zel::test::WaitWithEvents(150);
  std::printf("%s\n", page.Preview()->StatusLabel()->text().toStdString().c_str());
  const QString path = QStringLiteral("%1/editor_preview_%2x%3.png").arg(out).arg(window.width()).arg(window.height());
  return zel::test::SaveShot(page.grab(), path) ? 0 : 1;
}
