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
#include "tests/ui/ui_fixture.h"
#include "ui/editor_link.h"
#include "ui/link_client.h"
#include "ui/main_window.h"
#include "ui/popup_dev.h"
#include "ui/qor_app.h"

namespace {

void Wait(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

bool Shoot(const QString& path) {
  const bool ok = QGuiApplication::primaryScreen()->grabWindow(0).save(path, "PNG");
  std::printf("%s %s\n", ok ? "wrote" : "cannot write", qPrintable(path));
  return ok;
}

}  // namespace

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
  Wait(1200);  // reveal and fade-in
  bool ok = Shoot(out + "/start_screen.png");

  window.SwitchGroup(2, zel::GroupId::FactorySettings);
  Wait(900);
  ok &= Shoot(out + "/open_group.png");

  window.SwitchGroup(1, zel::GroupId::None);
  zel::CPopup_Dev dialog(ws, &link, &window);
  dialog.show();
  dialog.move((window.width() - dialog.width()) / 2, (window.height() - dialog.height()) / 2);
  Wait(200);
  dialog.Ports()->setCurrentIndex(dialog.Ports()->findText(QStringLiteral("模拟控制器")));
  dialog.ConnectClicked();
  Wait(1500);  // the simulator starts and answers on the link worker
  ok &= Shoot(out + "/connection_dialog.png");
  link.Close();
  return ok ? 0 : 1;
}
