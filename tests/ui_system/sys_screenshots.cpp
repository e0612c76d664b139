// Screenshots of the system setting pages, the two backup pages and the extension dialog, each page at
// the page area of a 1366x768 editor window (the window less its item menu and top bar):
//   sys_screenshots OUTDIR
// writes sys_<class>_1366x768.png. Run under Xvfb for the real fonts.
#include <QApplication>
#include <QListWidget>
#include <QTableWidget>

#include <cstdio>
#include <memory>

#include "ext/ext_registry.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "services/workspace.h"
#include "settings/system_settings.h"
#include "tests/ui/screenshot_support.h"
#include "tests/ui/ui_fixture.h"
#include "ui/main_window.h"
#include "ui/qor_app.h"
#include "ui/system/popup_extdll.h"
#include "ui/system/sys_naming_pages.h"
#include "ui/system/sys_pages.h"

namespace {

// Instruction 512 in the shown list is the number the first registered extension gets, so the
// sample library registered below appears ticked.
const char kSystemFile[] =
    ";system\r\n\r\n"
    "[DEVICE]\r\ncom=3\r\nbaud=2\r\ndevID=1\r\ndevType=0\r\n"
    "[CMD]\r\nshowNum=6\r\nshowID_0=1\r\nshowID_1=2\r\nshowID_2=3\r\nshowID_3=64\r\nshowID_4=65\r\n"
    "showID_5=512\r\n"
    "[GVAR_NAME]\r\nid_0=产量\r\nid_1=循环次数\r\nid_5=计数\r\nid_512=速度比例\r\n"
    "[INPUT_NAME]\r\ninput_0=启动按钮\r\ninput_1=停止按钮\r\ninput_2=急停\r\n"
    "[OUTPUT_NAME]\r\noutput_0=报警灯\r\noutput_1=夹紧气缸\r\n";

// The device's DI, coil, holding and input register ranges fill all four address lists. HR_0 ends
// in a step of 2.
const char kDevice[] =
    "[DevName]\r\nname=温控器\r\n"
    "[Discrete_Input]\r\nnum=1\r\nDI_0=(0,7)\r\n"
    "[COIL]\r\nnum=1\r\nC_0=(100,103)\r\n"
    "[Hold_REG]\r\nnum=2\r\nHR_0=(0, 15) 2\r\nHR_1=(40,41)\r\n"
    "[Input_REG]\r\nnum=1\r\nIR_0=(200,205)\r\n";

}  // namespace

int main(int argc, char** argv) {
  zel::CQorCtrApp app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: sys_screenshots OUTDIR\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  zel::test::TempInstallation inst;
  inst.WriteFile("data/sd2.isd", zel::ToGbk(kSystemFile));
  // The device files sit in dini, one per device, and the device page lists them.
  zel::MakeFolder(inst.Path("dini"));
  inst.WriteFile("dini/温控器.ini", zel::ToGbk(kDevice));
  inst.WriteFile("dini/变频器.ini", zel::ToGbk("[DevName]\r\nname=变频器\r\n[Hold_REG]\r\nnum=1\r\nHR_0=(8192,8199)\r\n"));
  zel::MakeFolder(inst.Path("Ext"));
  zel::Workspace workspace(inst.Folder());
  // The registry is loaded before Register, and the library is registered before the system
  // settings are read.
  workspace.Extensions().Load();
  zel::CopyFile(ZEL_SAMPLE_EXT, inst.Path("weld.so"));
  workspace.Extensions().Register(inst.Path("weld.so"), "点焊");
  zel::LoadSystemSettings(zel::SystemSettingsPath(inst.Folder()), workspace.System(), workspace.Names());
  zel::PopupMessageBox messages;
  zel::PageContext context;
  context.workspace = &workspace;
  context.messages = &messages;

  const zel::test::PageShot shots[] = {
      {"CSys_Name", &zel::test::MakePage<zel::CSys_Name>},     {"CSys_Gbname", &zel::test::MakePage<zel::CSys_Gbname>},
      {"CSys_CmdSel", &zel::test::MakePage<zel::CSys_CmdSel>}, {"CSys_SynDev", &zel::test::MakePage<zel::CSys_SynDev>},
      {"CSys_Bak", &zel::test::MakePage<zel::CSys_Bak>},       {"CFact_Bak", &zel::test::MakePage<zel::CFact_Bak>},
  };
  const QSize window(1366, 768);
  // Every page is placed in the same area, computed once from the window size.
  const QRect area = zel::test::PageAreaOf(window);
  bool ok = true;
  // Each picture is saved as sys_<name>_1366x768.png. A failed save only clears ok, so the
  // remaining shots are still taken.
  auto save = [&](QWidget* widget, const char* name) {
    const QString path = QStringLiteral("%1/sys_%2_1366x768.png").arg(out, QLatin1String(name));
    ok &= zel::test::SaveShot(widget->grab(), path);
  };
  for (const zel::test::PageShot& shot : shots) {
    std::unique_ptr<zel::CMyDlg> page(shot.make(context));
    page->PlaceInPageArea(area);
    page->show();
    // The page gets time to handle its pending events before a row is selected. The second wait
    // lets the fields react to the selection.
    zel::test::WaitWithEvents(150);
    if (auto* names = qobject_cast<zel::CSys_Name*>(page.get())) names->List()->setCurrentCell(0, 0);
    if (auto* devices = qobject_cast<zel::CSys_SynDev*>(page.get())) devices->Devices()->setCurrentRow(1);
    // Row 34 is the first row after the built-in instructions, which is where the registered
    // extension appears.
    if (auto* commands = qobject_cast<zel::CSys_CmdSel*>(page.get())) commands->List()->setCurrentCell(34, 0);  // the extension instruction
    zel::test::WaitWithEvents(50);
    save(page.get(), shot.name);
  }
  // The extension dialog is not one of the pages, so it is built from the same context and shot on
  // its own.
  zel::CPopup_ExtDll dialog(context);
  dialog.show();
  zel::test::WaitWithEvents(150);
  save(&dialog, "CPopup_ExtDll");
  return ok ? 0 : 1;
}
