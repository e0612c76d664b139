// Screenshots of the relation and password pages at the page area of a 1366x768 editor window (the
// window less its item menu and top bar), with a hand-made settings file and zelsim as the controller:
//   relation_screenshots OUTDIR
// writes fact_<class>_1366x768.png or sys_<class>_1366x768.png for every page. Run under Xvfb for the real fonts.
#include <QApplication>
#include <QTableWidget>

#include <cstdio>
#include <functional>
#include <memory>

#include "platform/text.h"
#include "services/workspace.h"
#include "settings/factory_settings.h"
#include "tests/ui/simulator_link.h"
#include "tests/ui/screenshot_support.h"
#include "tests/ui/ui_fixture.h"
#include "ui/main_window.h"
#include "ui/qor_app.h"
#include "ui/relations/fact_relations.h"
#include "ui/relations/password_pages.h"

namespace {

const char kSettingsFile[] =
    ";factory\r\n\r\n"
    "[INLOCK]\r\nnum=3\r\nID0_in=1\r\nID0_inSt=0\r\nID0_out=2\r\nID0_outSt=1\r\n"
    "ID1_in=3\r\nID1_inSt=1\r\nID1_out=4\r\nID1_outSt=0\r\nID2_in=12\r\nID2_inSt=0\r\nID2_out=16\r\nID2_outSt=1\r\n"
    "[INTRIG]\r\nnum=2\r\nID0_in=5\r\nID0_inSt=0\r\nID0_out=6\r\nID0_outSt=1\r\n"
    "ID1_in=6\r\nID1_inSt=1\r\nID1_out=6\r\nID1_outSt=0\r\n"
    "[OUTLOCK]\r\nnum=2\r\nID0_num=3\r\nID0_out0=7\r\nID0_out1=8\r\nID0_out2=9\r\nID1_num=2\r\nID1_out0=20\r\n"
    "ID1_out1=21\r\n"
    "[OUTSAME]\r\nnum=1\r\nID0_num=4\r\nID0_out0=10\r\nID0_out1=11\r\nID0_out2=12\r\nID0_out3=13\r\n";

}  // namespace

int main(int argc, char** argv) {
  zel::CQorCtrApp app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: relation_screenshots OUTDIR\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  zel::test::TempInstallation inst;
  inst.WriteFile("data/sd1.isd", zel::ToGbk(kSettingsFile));
  zel::Workspace workspace(inst.Folder());
  zel::LoadFactorySettings(workspace.Path("\\data\\sd1.isd"), workspace.Factory());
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

  const zel::test::PageShot shots[] = {
      {"fact_CFact_InLockBind", &zel::test::MakePage<zel::CFact_InLockBind>}, {"fact_CFact_InTrigBind", &zel::test::MakePage<zel::CFact_InTrigBind>},
      {"fact_CFact_OutLockBind", &zel::test::MakePage<zel::CFact_OutLockBind>}, {"fact_CFact_OutSynBind", &zel::test::MakePage<zel::CFact_OutSynBind>},
      {"fact_CFact_Password", &zel::test::MakePage<zel::CFact_Password>},     {"sys_CSys_Password", &zel::test::MakePage<zel::CSys_Password>},
  };
  const QSize window(1366, 768);
  bool ok = true;
  for (const zel::test::PageShot& shot : shots) {
    std::unique_ptr<zel::CMyDlg> page(shot.make(context));
    page->PlaceInPageArea(zel::test::PageAreaOf(window));
    page->show();
    // A selected entry or group shows what the side panel holds.
    if (auto* entries = dynamic_cast<zel::CFactIoRelationPage*>(page.get())) entries->List()->setCurrentCell(1, 0);
    if (auto* groups = dynamic_cast<zel::CFactOutputGroupPage*>(page.get())) groups->Groups()->setCurrentCell(0, 0);
    zel::test::WaitWithEvents(150);
    const QString path =
        QStringLiteral("%1/%2_%3x%4.png").arg(out, QLatin1String(shot.name)).arg(window.width()).arg(window.height());
    ok &= zel::test::SaveShot(page->grab(), path);
  }
  return ok ? 0 : 1;
}
