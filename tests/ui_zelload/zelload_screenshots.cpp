// Not a test: run by hand under Xvfb to refresh the downloader's screenshots in docs/screenshots/,
// connected to zelsim after a download. Argument: the folder to write into.
#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/file.h"
#include "platform/paths.h"
#include "tests/link/sim_process.h"
#include "tests/pages_zelload/package_fixture.h"
#include "ui/link_client.h"
#include "ui/page_context.h"
#include "ui/zelload/download_dlg.h"
#include "ui/zelload/fleet_dlg.h"

namespace {
class SilentMessages : public zel::MessageBox {
 public:
  void Show(QWidget*, const QString&, zel::MessageTitle) override {}
  bool Ask(QWidget*, const QString&, zel::MessageTitle) override { return true; }
};

bool WaitFor(QObject* sender, const char* signal, int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, [&loop] { loop.exit(1); });
  QObject::connect(sender, signal, &loop, SLOT(quit()));
  return loop.exec() == 0;
}
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
  char tmpl[] = "/tmp/zelload_shots_XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::string root = tmpl;
  zel::SetInstallFolder(root);
  zel::MakeFolder(root + "/data");
  zel::test::SimProcess sim;
  if (!sim.Start({"--model", "0x804A", "--firmware", "0x02031A05", "--date", "0x20190305"})) return 1;
  const std::string package = root + "/供料机_A.zelExe";
  zel::WriteFileAtomic(root + "/data/ports.ini", "[PORTS]\nCOM7=" + sim.pty_path() + "\n");
  zel::WriteFileAtomic(package, zel::test::Package(0x804A));

  SilentMessages messages;
  zel::CQorCtr_DownloadDlg dialog(messages, root, QString::fromStdString(package), QString());
  dialog.show();
  dialog.SelectPort(7);
  dialog.OnConnect();
  if (!WaitFor(&dialog, SIGNAL(LinkSettled(bool)), 5000)) return 1;
  dialog.OnDownload();
  if (!WaitFor(&dialog, SIGNAL(DownloadEnded(bool)), 20000)) return 1;
  for (const QSize size : {QSize(1024, 600), QSize(1366, 768)}) {
    dialog.resize(size);
    QApplication::processEvents();
    QTimer::singleShot(200, &app, &QApplication::quit);
    app.exec();
    dialog.grab().save(out + QString("/zelload_CQorCtr_DownloadDlg_%1x%2.png").arg(size.width()).arg(size.height()));
  }
  dialog.Link().Settle();

  // "多台下载": five controllers at 9600 baud byte timing: four of the package's model (one of them loses
  // every reply from the system configuration's 21st block on) and one of another model, so the table
  // shows every kind of row. Shot while the four run, and at the end.
  std::vector<std::unique_ptr<zel::test::SimProcess>> fleet;
  const std::vector<std::vector<std::string>> fleet_options = {
      {"--model", "0x804A", "--baud-emulate", "9600"},
      {"--model", "0x804A", "--baud-emulate", "9600"},
      {"--model", "0x804A", "--baud-emulate", "9600"},
      {"--model", "0x804A", "--baud-emulate", "9600", "--fault", "drop,code=0x83,skip=20,times=0"},
      {"--model", "0x806A", "--baud-emulate", "9600"},
  };
  std::string ports = "[PORTS]\nCOM7=" + sim.pty_path() + "\n";
  for (size_t i = 0; i < fleet_options.size(); ++i) {
    fleet.push_back(std::make_unique<zel::test::SimProcess>());
    if (!fleet.back()->Start(fleet_options[i])) return 1;
    ports += "COM" + std::to_string(11 + i) + "=" + fleet.back()->pty_path() + "\n";
  }
  zel::WriteFileAtomic(root + "/data/ports.ini", ports);
  zel::CQorCtr_FleetDlg many(messages, root, QString::fromStdString(package), 9600, true);
  many.resize(1280, 640);
  many.show();
  for (int port = 11; port <= 15; ++port) many.TickPort(port);
  many.OnDownload();
  // Not the application's own loop: quitting it would close the dialog and cancel the downloads.
  auto pause = [](int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  };
  pause(4000);
  many.grab().save(out + "/zelload_CQorCtr_FleetDlg_running.png");
  if (!WaitFor(&many, SIGNAL(FleetEnded(bool)), 120000)) return 1;
  pause(300);
  many.grab().save(out + "/zelload_CQorCtr_FleetDlg_result.png");
  std::filesystem::remove_all(root);
  return 0;
}
