// Screenshots of the monitor pages with live values: zelsim runs the demo package (main thread 1
// drives the axes), each page is shown in the page area of a 1366x768 and a 1920x1080 editor window
// and grabbed once its polling has filled it; the main page after its scope has gathered samples.
//   monitor_screenshots OUTDIR [circle]
// writes monitor_<class>_<width>x<height>.png and monitor_scope_<width>x<height>.png; with "circle",
// main thread 1 runs a circle of radius 10 instead and only monitor_scope_circle_1366x768.png is
// written (the plane plot keeps one scale, so the circle is round). Run under Xvfb for the real fonts.
#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <functional>
#include <memory>

#include "core/program_file.h"
#include "link/commands.h"
#include "services/workspace.h"
#include "settings/factory_settings.h"
#include "settings/system_settings.h"
#include "tests/pages_monitor/demo_program.h"
#include "tests/support/sample_programs.h"
#include "tests/ui/simulator_link.h"
#include "tests/ui/screenshot_support.h"
#include "tests/ui/ui_fixture.h"
#include "ui/link_client.h"
#include "ui/main_window.h"
#include "ui/monitor/cmonitor_main.h"
#include "ui/monitor/cmonitor_pages.h"
#include "ui/monitor/monitor_scope.h"
#include "ui/qor_app.h"

namespace {

// One page to grab: its class name goes into the image file name, make builds it from the shared
// context, and settle_ms is how long its polling runs before the grab.
struct Shot {
  const char* name;
  zel::CMyDlg* (*make)(zel::PageContext&);
  int settle_ms;
};

}  // namespace

int main(int argc, char** argv) {
  zel::CQorCtrApp app(argc, argv);
  // Circle mode needs exactly three arguments with the third being "circle"; any argument count
  // other than 2 otherwise prints the usage and exits with 2.
  const bool circle = argc == 3 && std::string(argv[2]) == "circle";
  if (argc != 2 && !circle) {
    std::fprintf(stderr, "usage: monitor_screenshots OUTDIR [circle]\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  zel::test::SimulatorLink sim;
  if (!sim.Start({"--model", "0x804A"})) {
    std::fprintf(stderr, "cannot start zelsim\n");
    return 1;
  }
  QTemporaryDir demo;
  const std::string home = demo.filePath("inst").toStdString();
  bool running = false;
  QObject owner;
  // In circle mode the package is rebuilt with zelc after CIRCLE is written into its save folder,
  // naming CIRCLE for t1 and DEMO2 for t2; any failure leaves made false, so the run ends with 1
  // below.
  bool made = zel::test::MakeDemoPackage(home);
  if (made && circle) {
    made = zel::WriteProgramFile(home + "/save/CIRCLE.ilc", 0x804A, zel::test::Circle(), nullptr) == zel::ProgramWriteResult::kOk &&
           std::system(("ZEL_REGISTRY='" + home + ".registry.ini' '" ZEL_INSTALL_DIR "/zelc' --home '" + home +
                        "' build --force --name demo --t1 CIRCLE --t2 DEMO2 >/dev/null 2>&1")
                           .c_str()) == 0;
  }
  if (made) {
    // running is true only if the download, the start program selection and the thread start all
    // succeed. The outputs and variables are written either way, so the pages have non-zero values
    // to show.
    sim.Client().Run(&owner, [&](zel::LinkSession& s) {
      running = zel::test::DownloadDemoPackage(s, home) && zel::SelectStartProgram(s, 0, 0) && zel::StartThread(s, 0);
      zel::SetOutput(s, 3, 1);
      zel::SetOutput(s, 17, 1);
      zel::WriteVariable(s, 1, 42);
      zel::WriteVariable(s, 130, -7);
      zel::WriteVariable(s, 600, 12.5);
      zel::WriteVariable(s, 1000, 0.25);
    });
    // running is read only after Settle, so the check relies on the session work having run by
    // then.
    sim.Client().Settle();
  }
  if (!running) {
    std::fprintf(stderr, "the demo program does not run\n");
    return 1;
  }
  // Simulator commands fill piece counts, times, inputs, an axis status and analog inputs, so each
  // page shows values other than zero.
  for (const char* c : {"set pieces 0 128", "set pieces 1 36", "set piece-time 0 83", "set piece-time 1 3725",
                        "set run-time 0 5520", "set run-time 1 3725", "input 0 1", "input 5 1", "input 12 1",
                        "axis-status 3 1", "analog-in 0 2048", "analog-in 1 1024", "analog-in 5 3500"})
    sim.Control(c);

  // The editor's workspace is a separate temporary installation, not the demo home the simulator
  // was given.
  zel::test::TempInstallation inst;
  zel::Workspace workspace(inst.Folder());
  workspace.Factory().home.axis[0].homeAxis = 1;
  workspace.Factory().home.axis[1].homeAxis = 1;
  // Variables 1 and 600 were written 42 and 12.5 above, so the Gvar page shows these names beside
  // live values.
  workspace.System().gvarName[1] = "件数";
  workspace.System().gvarName[600] = "速度";
  zel::PopupMessageBox messages;
  zel::PageContext context;
  context.workspace = &workspace;
  context.link = &sim.Client();
  context.messages = &messages;

  // The main page waits 12000 ms so its scope gathers samples, and Gvar waits 2500 ms. The other
  // pages need only 800 ms.
  const Shot shots[] = {
      {"CMonitor_Main", &zel::test::MakePage<zel::CMonitor_Main>, 12000}, {"CMonitor_IO", &zel::test::MakePage<zel::CMonitor_IO>, 800},
      {"CMonitor_Home", &zel::test::MakePage<zel::CMonitor_Home>, 800},   {"CMonitor_Gvar", &zel::test::MakePage<zel::CMonitor_Gvar>, 2500},
      {"CMonitor_Analog", &zel::test::MakePage<zel::CMonitor_Analog>, 800},
  };
  const QSize windows[] = {{1366, 768}, {1920, 1080}};
  bool ok = true;
  // A save writes, for example, OUTDIR/monitor_CMonitor_IO_1366x768.png. ok is combined with &=,
  // so one failed save still lets the rest run but makes the exit code 1.
  auto save = [&](QWidget* widget, const QString& name, const QSize& window) {
    const QString path = QStringLiteral("%1/monitor_%2_%3x%4.png").arg(out, name).arg(window.width()).arg(window.height());
    ok &= zel::test::SaveShot(widget->grab(), path);
  };
  // Circle mode grabs only the main page's scope at 1366x768; the loop below breaks at once.
  if (circle) {
    zel::CMonitor_Main page(context, QStringLiteral("监控"), nullptr);
    page.PlaceInPageArea(zel::test::PageAreaOf(windows[0]));
    page.show();
    zel::test::WaitWithEvents(9000);
    // The short wait after Redraw lets the repaint reach the widget before it is grabbed.
    page.Scope()->Redraw();
    zel::test::WaitWithEvents(200);
    save(page.Scope(), QStringLiteral("scope_circle"), windows[0]);
  }
  for (const Shot& shot : shots) {
    if (circle) break;
    for (const QSize& window : windows) {
      // A fresh page is made for each window size and deleted at the end of the iteration.
      std::unique_ptr<zel::CMyDlg> page(shot.make(context));
      page->PlaceInPageArea(zel::test::PageAreaOf(window));
      page->show();
      zel::test::WaitWithEvents(shot.settle_ms);
      // Only the main page has a scope. It is saved as monitor_scope_<w>x<h> before the whole page
      // is saved.
      if (auto* main = dynamic_cast<zel::CMonitor_Main*>(page.get())) {
        main->Scope()->Redraw();
        zel::test::WaitWithEvents(100);
        save(main->Scope(), QStringLiteral("scope"), window);
      }
      save(page.get(), QLatin1String(shot.name), window);
      page->hide();
    }
  }
  // Thread 0 is stopped and settled before the exit code is returned, whether or not the saves
  // succeeded.
  sim.Client().Run(&owner, [](zel::LinkSession& s) { zel::StopThread(s, 0); });
  sim.Client().Settle();
  return ok ? 0 : 1;
}
