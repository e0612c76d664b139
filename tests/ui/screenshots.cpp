// Takes the editor's screenshots for the README under a real X server (Xvfb at 1366x768):
//   zelworks_screenshots OUTDIR
// writes start_screen.png, open_group.png and connection_dialog.png. Runs the editor in a temporary
// installation connected to nothing, then connects the simulator from the connection dialog.
#include <QComboBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <cstdio>

#include "services/startup_load.h"
#include "services/workspace.h"
#include "tests/ui/screenshot_support.h"
#include "tests/ui/ui_fixture.h"
#include "ui/editor_link.h"
#include "ui/link_client.h"
#include "ui/main_window.h"
#include "ui/popup_dev.h"
#include "ui/qor_app.h"


int main(int argc, char** argv) {
  zel::CQorCtrApp app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: zelworks_screenshots OUTDIR\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  zel::test::TempInstallation inst;
  zel::Workspace ws(inst.Folder());
  zel::PopupMessageBox messages;
  zel::EditorLink link(inst.Folder(), inst.Path("zelsim"), inst.Path("tmp/zelsim.tty"));
  zel::PageContext context;
  context.workspace = &ws;
  context.messages = &messages;
  context.link = &link.Client();
  context.connection = &link;
  zel::CQorCtrDlg window(context);
  if (!window.Initialise([&ws] { return zel::RunStartupLoad(ws) == zel::StartupResult::kOk; })) return 1;
  zel::test::WaitWithEvents(1200);  // reveal and fade-in
  bool ok = zel::test::SaveScreenShot(out + "/start_screen.png");

  window.SwitchGroup(2, zel::GroupId::FactorySettings);
  zel::test::WaitWithEvents(900);
  ok &= zel::test::SaveScreenShot(out + "/open_group.png");

  window.SwitchGroup(1, zel::GroupId::None);
  zel::CPopup_Dev dialog(ws, &link, &window);
  dialog.show();
  dialog.move((window.width() - dialog.width()) / 2, (window.height() - dialog.height()) / 2);
  zel::test::WaitWithEvents(200);
  dialog.Ports()->setCurrentIndex(dialog.Ports()->findText(QStringLiteral("模拟控制器")));
  dialog.ConnectClicked();
  zel::test::WaitWithEvents(1500);  // the simulator starts and answers on the link worker
  ok &= zel::test::SaveScreenShot(out + "/connection_dialog.png");
  link.Close();
  return ok ? 0 : 1;
}
