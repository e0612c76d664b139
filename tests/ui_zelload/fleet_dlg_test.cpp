// zelload's "多台下载" on three zelsims: the ports ticked each get a row with its own progress bar; at
// the end the table says which succeeded, which was refused for its model and which failed; "重试失败的"
// runs the failed ones again and leaves the others as they were.
#include <QHeaderView>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "platform/file.h"
#include "platform/paths.h"
#include "tests/link/sim_process.h"
#include "tests/pages_zelload/package_fixture.h"
#include "ui/page_context.h"
#include "ui/styled_controls.h"
#include "ui/zelload/fleet_dlg.h"

namespace zel {

class QuietMessages : public MessageBox {
 public:
  void Show(QWidget*, const QString&, MessageTitle) override {}
  bool Ask(QWidget*, const QString&, MessageTitle) override { return true; }
};

class FleetDlgTest : public QObject {
  Q_OBJECT

 private:
  // COM1..COM3: two zelsims of the package's model, the second losing every reply to one system block
  // three times (once only: a retry goes through); the third of another model.
  bool StartSims() {
    char tmpl[] = "/tmp/zelload_fleet_ui_XXXXXX";
    if (!mkdtemp(tmpl)) return false;
    root_ = tmpl;
    SetInstallFolder(root_);
    MakeFolder(root_ + "/data");
    const std::vector<std::vector<std::string>> options = {
        {"--model", "0x804A"},
        {"--model", "0x804A", "--fault", "drop,code=0x83,skip=5,times=3"},
        {"--model", "0x806A"},
    };
    std::string ports = "[PORTS]\n";
    for (size_t i = 0; i < options.size(); ++i) {
      sims_.push_back(std::make_unique<test::SimProcess>());
      if (!sims_.back()->Start(options[i])) return false;
      ports += "COM" + std::to_string(i + 1) + "=" + sims_.back()->pty_path() + "\n";
    }
    package_ = root_ + "/A.zelExe";
    return WriteFileAtomic(root_ + "/data/ports.ini", ports) && WriteFileAtomic(package_, test::Package(0x804A));
  }
  QString Cell(QTableWidget* table, int row, int column) { return table->item(row, column)->text(); }

  std::string root_, package_;
  std::vector<std::unique_ptr<test::SimProcess>> sims_;
  QuietMessages messages_;

 private slots:
  void cleanup() {
    sims_.clear();
    if (!root_.empty()) std::filesystem::remove_all(root_);
  }

  void NothingTickedSaysSo() {
    QVERIFY(StartSims());
    CQorCtr_FleetDlg dialog(messages_, root_, QString::fromStdString(package_), 115200, true);
    dialog.OnDownload();
    QCOMPARE(dialog.MessageLines(), QStringList{"请勾选要下载的串口。"});
    QVERIFY(!dialog.Running());
  }

  void TableAtTheEndAndRetryTheFailed() {
    QVERIFY(StartSims());
    CQorCtr_FleetDlg dialog(messages_, root_, QString::fromStdString(package_), 115200, true);
    dialog.show();
    for (int port : {1, 2, 3}) QVERIFY(dialog.TickPort(port));
    QSignalSpy ended(&dialog, &CQorCtr_FleetDlg::FleetEnded);
    dialog.OnDownload();
    QVERIFY(dialog.Running());
    QTableWidget* table = dialog.Table();
    QCOMPARE(table->rowCount(), 3);
    for (int row = 0; row < 3; ++row) QVERIFY(qobject_cast<QProgressBar*>(table->cellWidget(row, 3)));
    QVERIFY(ended.wait(30000));
    QCOMPARE(ended.front().front().toBool(), false);
    QCOMPARE(Cell(table, 0, 0), QString("COM1"));
    QCOMPARE(Cell(table, 0, 1), QString("zEL804A"));
    QCOMPARE(Cell(table, 0, 4), QString("成功"));
    auto* done = qobject_cast<QProgressBar*>(table->cellWidget(0, 3));
    QCOMPARE(done->value(), done->maximum());
    QVERIFY2(Cell(table, 1, 4).startsWith("失败"), qPrintable(Cell(table, 1, 4)));
    QVERIFY2(Cell(table, 1, 4).contains("控制器中：参数配置为新的，系统配置为原有的"), qPrintable(Cell(table, 1, 4)));
    QCOMPARE(Cell(table, 2, 1), QString("zEL806A"));
    QCOMPARE(Cell(table, 2, 4), QString("型号不符：文件与目标设备型号不符，下载失败。"));
    QCOMPARE(sims_[2]->Number("count 0x82"), 0);  // refused before its first block

    // The failed two go again: the fault is spent, the other model is refused again; the first stays.
    const long first_blocks = sims_[0]->Number("count 0x81");
    ended.clear();
    dialog.OnRetryFailed();
    QVERIFY(ended.wait(30000));
    QCOMPARE(Cell(table, 0, 4), QString("成功"));
    QCOMPARE(Cell(table, 1, 4), QString("成功"));
    QVERIFY(Cell(table, 2, 4).startsWith("型号不符"));
    QCOMPARE(sims_[0]->Number("count 0x81"), first_blocks);
    QCOMPARE(QString::fromStdString(sims_[1]->Value("part program")).left(2), QString("1 "));
  }
};

}  // namespace zel

QTEST_MAIN(zel::FleetDlgTest)
#include "fleet_dlg_test.moc"
