// Screenshots of the debug page on zelsim with the demo installation's DEMO1: the page in the middle
// of a range with its executing line marked, stopped at a breakpoint, and with each watch popup over
// it, on a 1366x768 screen (the page in the editor's page area):
//   debug_screenshots OUTDIR
// writes debug_CED_Debug_1366x768.png, debug_CED_Debug_breakpoint_1366x768.png,
// debug_CPopup_DGvar_1366x768.png, debug_CPopup_DAnalog_1366x768.png.
// Run under Xvfb with a 1366x768 screen for the real fonts.
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QScreen>

#include <cstdio>
#include <functional>

#include "link/commands.h"
#include "services/workspace.h"
#include "tests/ui/page_test_support.h"
#include "tests/ui/screenshot_support.h"
#include "tests/ui/simulator_link.h"
#include "tests/ui_debug/demo_workspace.h"
#include "ui/debug/ced_debug.h"
#include "ui/debug/debug_popups.h"
#include "ui/main_window.h"
#include "ui/qor_app.h"
#include "ui/styled_controls.h"

namespace {

bool WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms) zel::test::WaitWithEvents(20);
  return done();
}

}  // namespace

int main(int argc, char** argv) {
  zel::CQorCtrApp app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: debug_screenshots OUTDIR\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  zel::test::SimulatorLink sim;
  zel::test::DemoWorkspace demo;
  if (!sim.Start() || !demo.Get()) {
    std::fprintf(stderr, "no simulator or no demo installation\n");
    return 1;
  }
  zel::test::RecordingMessages messages;
  zel::PageContext context;
  context.workspace = demo.Get();
  context.link = &sim.Client();
  context.messages = &messages;
  WaitFor([&] { return sim.Client().Connected(); }, 5000);

  const QRect area(zel::CItemMenuDlg::kWidth, zel::CMainMenuDlg::kHeight, 1366 - zel::CItemMenuDlg::kWidth,
                   768 - zel::CMainMenuDlg::kHeight);
  zel::CED_Debug page(context, QStringLiteral("程序调试"), nullptr);
  page.PlaceInPageArea(QRect(QPoint(0, 0), area.size()));
  page.setGeometry(area);
  page.show();
  page.LoadProgram(QStringLiteral("DEMO1"));
  page.StartButton()->click();
  if (!WaitFor([&] { return page.Presenter().DebugActive(); }, 30000)) {
    std::fprintf(stderr, "the debug environment did not come up\n");
    return 1;
  }
  // Watched values for the popups.
  sim.Client().Run(&page, [](zel::LinkSession& s) {
    zel::WriteVariable(s, 0, 12);
    zel::WriteVariable(s, 1, -3);
    zel::WriteVariable(s, 512, 2.5);
    zel::WriteVariable(s, 513, 0.125);
  });
  sim.Control("analog-in 0 2048");
  sim.Control("analog-in 3 1000");
  sim.Control("time-scale 0.2");  // the range stays under way while the shots are taken

  page.ProgramList()->setCurrentCell(3, 1);  // line 4 marked as a breakpoint
  page.BreakpointButton()->click();
  page.StartField()->setText(QStringLiteral("2"));
  page.EndField()->setText(QStringLiteral("3"));
  page.RunButtonOf(zel::RunButton::kRange)->click();
  if (!WaitFor([&] { return page.HighlightedRow() == 2; }, 10000)) std::fprintf(stderr, "no executing line shown\n");
  zel::test::WaitWithEvents(400);
  bool ok = zel::test::SaveShot(page.grab(), QStringLiteral("%1/debug_CED_Debug_1366x768.png").arg(out));

  // The range ends; "执行到结束" from line 1 stops before the marked line 4, with line 1 selected.
  sim.Control("time-scale 20");
  if (!WaitFor([&] { return page.Presenter().ActiveRunButton() == zel::kNoRunButton; }, 10000))
    std::fprintf(stderr, "the range did not end\n");
  page.StartField()->setText(QStringLiteral("1"));
  page.RunButtonOf(zel::RunButton::kToEnd)->click();
  if (!WaitFor([&] { return page.Presenter().ActiveRunButton() == int(zel::RunButton::kToEnd); }, 10000) ||
      !WaitFor([&] { return page.Presenter().ActiveRunButton() == zel::kNoRunButton; }, 10000))
    std::fprintf(stderr, "no stop at the breakpoint\n");
  page.ProgramList()->setCurrentCell(0, 1);
  zel::test::WaitWithEvents(400);
  ok &= zel::test::SaveShot(page.grab(), QStringLiteral("%1/debug_CED_Debug_breakpoint_1366x768.png").arg(out));

  QScreen* screen = QGuiApplication::primaryScreen();
  zel::CPopup_DGvar* gvar = page.VariablesPopup();
  for (int id : {0, 1, 512, 513}) gvar->AddVariable(id);
  page.VariablesButton()->click();
  gvar->move(area.center() - QPoint(gvar->width() / 2, gvar->height() / 2));
  zel::test::WaitWithEvents(1200);
  ok &= zel::test::SaveShot(screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()), QStringLiteral("%1/debug_CPopup_DGvar_1366x768.png").arg(out));
  gvar->hide();

  zel::CPopup_DAnalog* analog = page.AnalogPopup();
  page.AnalogButton()->click();
  analog->move(area.center() - QPoint(analog->width() / 2, analog->height() / 2));
  zel::test::WaitWithEvents(800);
  ok &= zel::test::SaveShot(screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()), QStringLiteral("%1/debug_CPopup_DAnalog_1366x768.png").arg(out));
  return ok ? 0 : 1;
}
