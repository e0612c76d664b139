// The downloader's dialog on zelsim: connect shows the device, connect again disconnects, a download
// lists its lines, and closing the window during a download cancels it and waits for the worker
// before the line is closed.
#include <QSignalSpy>
#include <QTest>

#include <signal.h>
#include <stdlib.h>

#include <QProcess>

#include <filesystem>

#include "link/link_session.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "tests/link/sim_process.h"
#include "tests/pages_zelload/package_fixture.h"
#include "ui/page_context.h"
#include "ui/styled_controls.h"
#include "ui/zelload/download_dlg.h"

namespace zel {

// Records every text shown. Ask always answers yes, so any confirmation the dialog asks for goes
// ahead.
class RecordedMessages : public MessageBox {
 public:
  void Show(QWidget*, const QString& text, MessageTitle) override { shown << text; }
  bool Ask(QWidget*, const QString&, MessageTitle) override { return true; }
  QStringList shown;
};

class DownloadDlgTest : public QObject {
  Q_OBJECT

 private:
  // A fresh installation whose COM7 is a new zelsim, and a package for its model.
  bool StartSim(const std::vector<std::string>& options = {}) {
    // mkdtemp replaces the XXXXXX in place, so tmpl names the created folder.
    char tmpl[] = "/tmp/zelload_ui_XXXXXX";
    if (!mkdtemp(tmpl)) return false;
    root_ = tmpl;
    // The dialog reads data/ports.ini under this folder, where COM7 is mapped to the simulator's
    // pseudo-terminal.
    SetInstallFolder(root_);
    MakeFolder(root_ + "/data");
    MakeFolder(root_ + "/private_tmp");
    // Temporary files go to private_tmp, so the tests can check that a download, finished or
    // cancelled, leaves none behind.
    setenv("TMPDIR", (root_ + "/private_tmp").c_str(), 1);
    sim_ = std::make_unique<test::SimProcess>();
    if (!sim_->Start(options)) return false;
    package_ = root_ + "/A.zelExe";
    return WriteFileAtomic(root_ + "/data/ports.ini", "[PORTS]\nCOM7=" + sim_->pty_path() + "\n") &&
           WriteFileAtomic(package_, test::Package(0x804A));
  }
  void Connect(CQorCtr_DownloadDlg& dialog) {
    // The spy is created before OnConnect so that the LinkSettled emission is not missed. Its
    // first argument tells whether the link came up.
    QSignalSpy settled(&dialog, &CQorCtr_DownloadDlg::LinkSettled);
    QVERIFY(dialog.SelectPort(7));
    dialog.OnConnect();
    QVERIFY(settled.wait(5000));
    QCOMPARE(settled.front().front().toBool(), true);
  }
  QStringList Fields(CQorCtr_DownloadDlg& dialog) {
    QStringList texts;
    for (CMyEdit* edit : dialog.findChildren<CMyEdit*>()) texts << edit->text();
    // The first four CMyEdit children in findChildren order are taken as model, axes, firmware and
    // date.
    return texts.mid(0, 4);  // model, axes, firmware, date
  }

 private slots:
  void cleanup() {
    // The simulator is stopped before the folder that holds its port map is removed.
    sim_.reset();
    unsetenv("TMPDIR");
    if (!root_.empty()) std::filesystem::remove_all(root_);
  }

  void connectShowsTheDeviceAndConnectAgainDisconnects() {
    QVERIFY(StartSim({"--model", "0x810E", "--firmware", "0x02031A05", "--date", "0x20190305"}));
    RecordedMessages messages;
    CQorCtr_DownloadDlg dialog(messages, root_, QString(), QString());
    Connect(dialog);
    // The model 0x810E shows as zEL810E, firmware 0x02031A05 as 02031A05, and date 0x20190305 as
    // 2019.03.05.
    QCOMPARE(Fields(dialog), (QStringList{"zEL810E", "10", "02031A05", "2019.03.05"}));

    QSignalSpy settled(&dialog, &CQorCtr_DownloadDlg::LinkSettled);
    // OnConnect on an open link disconnects it: a message is shown, the session closes and the
    // four fields are emptied.
    dialog.OnConnect();
    QVERIFY(settled.wait(5000));
    QCOMPARE(messages.shown, QStringList{"设备已断开！"});
    QVERIFY(!dialog.Session().IsOpen());
    QCOMPARE(Fields(dialog), (QStringList{"", "", "", ""}));
  }

  void theSimulatorEntryStartsZelsimAndConnectsToIt() {
    QVERIFY(StartSim());
    RecordedMessages messages;
    // The last argument is the zelsim program that the simulator entry starts as a QProcess child
    // of the dialog.
    auto dialog = std::make_unique<CQorCtr_DownloadDlg>(messages, root_, QString(), QString(ZEL_INSTALL_DIR "/zelsim"));
    QSignalSpy settled(dialog.get(), &CQorCtr_DownloadDlg::LinkSettled);
    QVERIFY(dialog->SelectPort(CQorCtr_DownloadDlg::kSimulatorEntry));
    dialog->OnConnect();
    QVERIFY(settled.wait(10000));
    QCOMPARE(settled.front().front().toBool(), true);
    QCOMPARE(Fields(*dialog).front(), QString("zEL804A"));
    auto* simulator = dialog->findChild<QProcess*>();
    QVERIFY(simulator && simulator->state() == QProcess::Running);
    const qint64 pid = simulator->processId();
    dialog.reset();
    // kill with signal 0 only tests that the process exists. Non-zero means the child did not
    // outlive the dialog.
    QVERIFY(::kill(pid_t(pid), 0) != 0);  // stopped with the dialog
  }

  void aSilentPortCannotConnect() {
    // A simulator started with --id 5 gives the dialog no connection, which it reports with a
    // message.
    QVERIFY(StartSim({"--id", "5"}));
    RecordedMessages messages;
    CQorCtr_DownloadDlg dialog(messages, root_, QString(), QString());
    QSignalSpy settled(&dialog, &CQorCtr_DownloadDlg::LinkSettled);
    QVERIFY(dialog.SelectPort(7));
    dialog.OnConnect();
    QVERIFY(settled.wait(10000));
    QCOMPARE(messages.shown, QStringList{"设备无法连接！"});
  }

  void downloadOfTheGivenPackageListsItsLines() {
    QVERIFY(StartSim());
    RecordedMessages messages;
    CQorCtr_DownloadDlg dialog(messages, root_, QString::fromStdString(package_), QString());
    Connect(dialog);
    QSignalSpy ended(&dialog, &CQorCtr_DownloadDlg::DownloadEnded);
    dialog.OnDownload();
    // A second press while a download runs must not start another. The expected lines show one
    // download only.
    dialog.OnDownload();  // a second press while the first runs
    QVERIFY(ended.wait(20000));
    QCOMPARE(ended.front().front().toBool(), true);
    // Lets queued updates from the worker reach the message list before it is read.
    QCoreApplication::processEvents();
    QCOMPARE(dialog.MessageLines(),
             (QStringList{"正在下载...", "开始下载，请稍后...", "正在下载参数配置...", "参数配置下载完成。",
                          "正在下载系统配置...", "系统配置下载完成。", "正在下载程序...", "程序下载完成！"}));
    QVERIFY(std::filesystem::is_empty(root_ + "/private_tmp"));
  }

  void disconnectingDuringADownloadCancelsItBeforeTheLineCloses() {
    // At an emulated 9600 baud the download is slow enough to interrupt during the system
    // configuration.
    QVERIFY(StartSim({"--baud-emulate", "9600"}));
    RecordedMessages messages;
    CQorCtr_DownloadDlg dialog(messages, root_, QString::fromStdString(package_), QString());
    Connect(dialog);
    QSignalSpy ended(&dialog, &CQorCtr_DownloadDlg::DownloadEnded);
    QSignalSpy settled(&dialog, &CQorCtr_DownloadDlg::LinkSettled);
    dialog.OnDownload();
    QTRY_VERIFY_WITH_TIMEOUT(dialog.MessageLines().contains("正在下载系统配置..."), 10000);
    dialog.OnConnect();
    QVERIFY(settled.wait(10000));
    // The download ended by its cancel, not by a closed line under it.
    QCOMPARE(ended.size(), 1);
    QVERIFY(dialog.MessageLines().contains("下载已取消。"));
    QVERIFY(!dialog.MessageLines().contains("下载失败(1)！"));
    QCOMPARE(messages.shown, QStringList{"设备已断开！"});
    QVERIFY(!dialog.Session().IsOpen());
  }

  void closingDuringADownloadCancelsItAndWaitsForTheWorker() {
    // At 9600 baud the system configuration takes seconds: the window closes in the middle of it.
    QVERIFY(StartSim({"--baud-emulate", "9600"}));
    RecordedMessages messages;
    auto dialog = std::make_unique<CQorCtr_DownloadDlg>(messages, root_, QString::fromStdString(package_), QString());
    Connect(*dialog);
    dialog->OnDownload();
    QTRY_VERIFY_WITH_TIMEOUT(dialog->MessageLines().contains("正在下载系统配置..."), 10000);
    dialog->close();
    // close() returns only after the worker has stopped, so the session is still open when it
    // returns.
    QVERIFY(!dialog->Downloading());
    QVERIFY(dialog->Session().IsOpen());  // the worker ended before anything closed the line
    QCoreApplication::processEvents();
    QVERIFY(dialog->MessageLines().contains("下载已取消。"));
    QVERIFY(!dialog->MessageLines().contains("程序下载完成！"));
    // Destroying the dialog must leave private_tmp empty, even after a cancelled download.
    dialog.reset();
    QVERIFY(std::filesystem::is_empty(root_ + "/private_tmp"));
  }

 private:
  std::string root_;
  std::string package_;
  // Each test starts its own simulator. cleanup resets it between tests.
  std::unique_ptr<test::SimProcess> sim_;
};

}  // namespace zel

QTEST_MAIN(zel::DownloadDlgTest)
#include "download_dlg_test.moc"
