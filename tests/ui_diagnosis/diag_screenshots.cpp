// Screenshots of the diagnosis pages and the traffic window with live values from zelsim, at the page
// area of a 1366x768 editor window (the window less its item menu and top bar):
//   diag_screenshots OUTDIR
// writes diag_<class>_1366x768.png for every page and diag_traffic_1366x768.png. Run under Xvfb.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cstdio>
#include <memory>

#include "link/commands.h"
#include "platform/text.h"
#include "services/startup_load.h"
#include "services/workspace.h"
#include "tests/ui/simulator_link.h"
#include "tests/ui/screenshot_support.h"
#include "tests/ui/ui_fixture.h"
#include "ui/diagnosis/hand_adda.h"
#include "ui/diagnosis/hand_pages.h"
#include "ui/diagnosis/hand_reg.h"
#include "ui/diagnosis/traffic_window.h"
#include "ui/main_window.h"
#include "ui/qor_app.h"
#include "ui/styled_controls.h"

// Returns 2 on a wrong argument count and 1 when the startup load or zelsim fails; after that it
// returns 0 only if every shot was saved.
int main(int argc, char** argv) {
  zel::CQorCtrApp app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: diag_screenshots OUTDIR\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  zel::test::TempInstallation inst;
  // Written before the workspace is made and loaded, so the file is already in place when
  // RunStartupLoad runs.
  inst.WriteFile("data/d13.dat", zel::ToGbk("wr mcstgvel 1000 2\r\nrd mcstgvel\r\nrd fwversion\r\n"));
  zel::Workspace workspace(inst.Folder());
  if (zel::RunStartupLoad(workspace) != zel::StartupResult::kOk) return 1;
  inst.WriteFile("dini/变频器.ini", zel::ToGbk("[DevName]\r\nname=变频器\r\n[COIL]\r\nnum=1\r\nC_0=(1,8)\r\n"
                                              "[Hold_REG]\r\nnum=1\r\nHR_0=(100,110) 2\r\n"));
  zel::test::SimulatorLink sim;
  if (!sim.Start()) {
    std::fprintf(stderr, "zelsim did not start\n");
    return 1;
  }
  zel::PopupMessageBox messages;
  zel::PageContext context;
  context.workspace = &workspace;
  context.messages = &messages;
  context.link = &sim.Client();
  // Waits up to 100 rounds of 20 ms, about two seconds, for the link to connect, then goes on
  // whether or not it did.
  for (int i = 0; i < 100 && !sim.Client().Connected(); ++i) zel::test::WaitWithEvents(20);

  // Live state: inputs, limits, an error word, the system error, analog inputs, moved axes, slaves.
  for (const char* command : {"inputs 0x00A50013", "axis-status 0 0x1", "axis-status 2 0x14", "axis-error 1 0x4041",
                              "axis-error 3 0x0100", "system-error 4", "analog-in 0 1024", "analog-in 1 2048",
                              "analog-in 2 4000", "analog-in 5 300", "slave 3 0", "slave 4 1", "feedback-offset 1 5"})
    sim.Control(command);
  // The two moves and three outputs are queued on the link client with no owner object; Settle and
  // a further 300 ms wait come before any page is built.
  sim.Client().Run(nullptr, [](zel::LinkSession& s) {
    zel::JogMoveTo(s, 12.5f, 500.0f, 0);
    zel::JogMoveTo(s, -3.25f, 500.0f, 1);
    zel::SetOutput(s, 0, 1);
    zel::SetOutput(s, 5, 1);
    zel::SetOutput(s, 17, 1);
  });
  sim.Client().Settle();
  zel::test::WaitWithEvents(300);

  const QRect area = zel::test::PageAreaOf(QSize(1366, 768));
  bool ok = true;
  // Each grab goes to OUTDIR/diag_<name>_1366x768.png; a failed save clears ok, but the remaining
  // shots are still taken.
  auto save = [&](QWidget* widget, const QString& name) {
    const QString path = QStringLiteral("%1/diag_%2_1366x768.png").arg(out, name);
    ok &= zel::test::SaveShot(widget->grab(), path);
  };
  // The page is owned here and deleted when shoot returns, so only one page is open at a time. The
  // order is: place, show, wait 400 ms, act, wait 600 ms, grab. An empty function skips the act
  // step.
  auto shoot = [&](zel::CMyDlg* page, const QString& name, const std::function<void()>& act) {
    std::unique_ptr<zel::CMyDlg> owned(page);
    page->PlaceInPageArea(area);
    page->show();
    zel::test::WaitWithEvents(400);
    if (act) act();
    zel::test::WaitWithEvents(600);
    save(page, name);
  };
  shoot(new zel::CHandIn(context, QString(), nullptr), QStringLiteral("CHandIn"), {});
  shoot(new zel::CHandOut(context, QString(), nullptr), QStringLiteral("CHandOut"), {});
  shoot(new zel::CHandAxis(context, QString(), nullptr), QStringLiteral("CHandAxis"), {});
  shoot(new zel::CHandErr(context, QString(), nullptr), QStringLiteral("CHandErr"), {});
  shoot(new zel::CHandCompen(context, QString(), nullptr), QStringLiteral("CHandCompen"), {});
  shoot(new zel::CHandGantry(context, QString(), nullptr), QStringLiteral("CHandGantry"), {});
  {
    // The lambda captures the raw pointer before shoot takes ownership; this works because act
    // runs inside shoot, before the page is deleted.
    auto* page = new zel::CHandADDA(context, QString(), nullptr);
    shoot(page, QStringLiteral("CHandADDA"), [page] {
      page->VoltsField(0)->setText(QStringLiteral("5"));
      // QLineEdit::setText does not emit editingFinished, so it is emitted here so the page takes
      // the value as if the user had typed and committed it.
      emit page->VoltsField(0)->editingFinished();
      page->OutputTick(0)->setChecked(true);
      page->FrequencyField(1)->setText(QStringLiteral("1000"));
      emit page->FrequencyField(1)->editingFinished();
      page->DutyField(1)->setText(QStringLiteral("25"));
      emit page->DutyField(1)->editingFinished();
    });
  }
  {
    auto* page = new zel::CHandZelReg(context, QString(), nullptr);
    shoot(page, QStringLiteral("CHandZelReg"), [page] {
      page->RegisterList()->lineEdit()->setText(QStringLiteral("fwversion"));
      // setText does not emit textEdited either, so the signal is raised by hand, as user typing
      // would raise it.
      emit page->RegisterList()->lineEdit()->textEdited(QStringLiteral("fwversion"));
      page->ReadButton()->click();
      page->RunButton()->click();
    });
  }
  {
    // Writes 1500 with slave entry 2 selected, reads it back, then reads entry 3.
    auto* page = new zel::CHandSlave(context, QString(), nullptr);
    shoot(page, QStringLiteral("CHandSlave"), [page] {
      page->Kinds()->button(2)->click();
      page->SlaveList()->setCurrentIndex(2);
      page->DataField()->setText(QStringLiteral("1500"));
      page->WriteButton()->click();
      page->ReadButton()->click();
      page->SlaveList()->setCurrentIndex(3);
      page->ReadButton()->click();
    });
  }
  {
    // The traffic window opens over a CHandErr page that lives on the stack. It is resized to the
    // full 1366x768 rather than the page area and is closed before the page goes out of scope.
    zel::CHandErr page(context, QString(), nullptr);
    page.PlaceInPageArea(area);
    page.show();
    zel::CTrafficWindow* window = zel::OpenTrafficWindow(context, &page);
    window->resize(1366, 768);
    zel::test::WaitWithEvents(1200);
    save(window, QStringLiteral("traffic"));
    window->close();
  }
  return ok ? 0 : 1;
}
