// Not a test: run by hand under Xvfb to refresh the downloader's screenshots in docs/screenshots/,
// connected to zelsim after a download. Argument: the folder to write into.
#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <stdlib.h>

#include <filesystem>

#include "platform/file.h"
#include "platform/paths.h"
#include "tests/link/sim_process.h"
#include "tests/pages_zelload/package_fixture.h"
#include "ui/link_client.h"
#include "ui/page_context.h"
#include "ui/zelload/download_dlg.h"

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
  std::filesystem::remove_all(root);
  return 0;
}
