// The connection dialog and the model tree against the simulator on a pseudo-terminal, and the
// start-up connection to the simulator's entry.
#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "services/startup_load.h"
#include "link/connection.h"
#include "link/link_session.h"
#include "services/workspace.h"
#include "settings/system_settings.h"
#include "tests/support/ser2net_process.h"
#include "tests/support/zelsim_process.h"
#include "tests/ui/ui_fixture.h"
#include "ui/editor_link.h"
#include "ui/link_client.h"
#include "ui/main_window.h"
#include "ui/popup_dev.h"
#include "ui/styled_controls.h"

using namespace zel;
using zel::test::PopupScript;
using zel::test::TempInstallation;

namespace {

QList<QPair<QString, QString>> TableRows(QTableWidget* table) {
  QList<QPair<QString, QString>> rows;
  for (int r = 0; r < table->rowCount(); ++r) {
    if (table->item(r, 0)) rows << qMakePair(table->item(r, 0)->text(), table->item(r, 1)->text());
  }
  return rows;
}

void SelectPort(CPopup_Dev& dialog, const QString& text) {
  const int index = dialog.Ports()->findText(text);
  QVERIFY2(index >= 0, qPrintable(text));
  dialog.Ports()->setCurrentIndex(index);
}

// A pseudo-terminal nobody answers on: the controller is silent.
class SilentLine {
 public:
  SilentLine() : master_(posix_openpt(O_RDWR | O_NOCTTY)) {
    grantpt(master_);
    unlockpt(master_);
  }
  ~SilentLine() { close(master_); }
  std::string Device() const { return ptsname(master_); }

 private:
  int master_;
};

}  // namespace

class ConnectionTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TempInstallation> inst_;
  std::unique_ptr<Workspace> ws_;
  std::unique_ptr<EditorLink> link_;

  bool LinkOpen() { return link_->Session().IsOpen(); }

 private slots:
  void init() {
    inst_ = std::make_unique<TempInstallation>();
    ws_ = std::make_unique<Workspace>(inst_->Folder());
    QVERIFY(RunStartupLoad(*ws_) == StartupResult::kOk);
    link_ = std::make_unique<EditorLink>(inst_->Folder(), inst_->Path("zelsim"), inst_->Path("tmp/zelsim.tty"));
  }
  void cleanup() {
    link_.reset();  // closes the line and stops the simulator it started
    ws_.reset();
    inst_.reset();
  }

  void connectToSimulatorFillsTheDeviceTable() {
    CPopup_Dev dialog(*ws_, link_.get(), nullptr);
    QCOMPARE(dialog.Ports()->itemText(0), QStringLiteral("模拟控制器"));
    QCOMPARE(dialog.ChosenModelText(), QStringLiteral("无"));
    QCOMPARE(dialog.Bauds()->currentText(), QStringLiteral("115200"));
    QCOMPARE(dialog.DeviceIds()->count(), 247);
    SelectPort(dialog, QStringLiteral("模拟控制器"));
    PopupScript script;  // nothing may pop up
    dialog.ConnectClicked();
    // The exchanges run on the link worker: the dialog answers when they are over.
    QTRY_COMPARE(dialog.StateText(), QStringLiteral("已连接"));
    QVERIFY(script.Seen().isEmpty());
    const QList<QPair<QString, QString>> expected = {
        {"控制器型号：", "zEL804A"},        {"最大可控轴数：", "4"},
        {"开关量输入端口数：", "32"},       {"开关量输出端口数：", "48"},
        {"模拟量输入通道数：", "8"},        {"模拟量输出通道数：", "4"},
        {"PWM通道数：", "4"},
        {"控制器版本：", "2.3.0.0"},         // 0x02030000: bytes 3, 2, 1 in hex, byte 0 in decimal
        {"更新日期：", "2018.11.17"},        // BCD 0x20181117
    };
    QCOMPARE(TableRows(dialog.DeviceTable()), expected);
    QCOMPARE(dialog.ConnectButton()->text(), QStringLiteral("重新连接"));
    QVERIFY(dialog.DisconnectButton()->isEnabled());
    QCOMPARE(dialog.Icon()->Image(), int(kPngLampConnected));
    // The connection that worked is saved.
    SystemSettings saved;
    NameTables names;
    LoadSystemSettings(SystemSettingsPath(inst_->Folder()), saved, names);
    QCOMPARE(int(saved.com), kSimulatorPortNumber);

    dialog.DisconnectClicked();
    QTRY_COMPARE(dialog.StateText(), QStringLiteral("未连接"));
    QVERIFY(!LinkOpen());
    QCOMPARE(dialog.ConnectButton()->text(), QStringLiteral("连接"));
    QVERIFY(!dialog.DisconnectButton()->isEnabled());
    QCOMPARE(dialog.Icon()->Image(), int(kPngLampDisconnected));
  }

  void failedConnectSaysWhy() {
    SilentLine silent;
    inst_->WriteFile("data/ports.ini", "[PORTS]\r\nCOM7=" + silent.Device() + "\r\nCOM8=/dev/zel-no-such-port\r\n");
    const struct {
      const char* port;
      QString message;
    } cases[] = {
        {"COM7", QStringLiteral("无法连接设备！请检查：\r\n\t\t\t\t\t\t1、串口、波特率和设备ID是否选择正确。\r\n\t\t\t\t\t\t"
                                "2、控制器是否与电脑连接。\r\n\t\t\t\t\t\t3、上述都没问题，将控制器重新上电后再试一次。")},
        {"COM8", QStringLiteral("无法连接设备，打开串口失败！原因：\r\n\r\n  ")},
    };
    for (const auto& c : cases) {
      CPopup_Dev dialog(*ws_, link_.get(), nullptr);
      SelectPort(dialog, QString::fromLatin1(c.port));
      PopupScript script;
      script.Then(PopupScript::Click(QStringLiteral("确定")));
      dialog.ConnectClicked();
      QTRY_COMPARE_WITH_TIMEOUT(script.Seen().size(), 1, 10000);
      QVERIFY2(script.Seen()[0].startsWith(c.message), qPrintable(script.Seen()[0]));
      QVERIFY(!LinkOpen());
      QCOMPARE(dialog.StateText(), QStringLiteral("未连接"));
      QCOMPARE(dialog.Icon()->Image(), int(kPngLampDisconnected));
    }
  }

  void modelNoticeWhenTheChosenModelDiffers() {
    ws_->System().devType = 0x8040;
    CPopup_Dev dialog(*ws_, link_.get(), nullptr);
    QTest::qWait(2 * CPopup_Dev::kFirstStateCheckMs);  // the dialog's own first look at the link
    QCOMPARE(dialog.ChosenModelText(), QStringLiteral("zEL8040"));
    SelectPort(dialog, QStringLiteral("模拟控制器"));
    {
      PopupScript script;
      script.Then(PopupScript::Click(QStringLiteral("确定")));
      dialog.ConnectClicked();
      QTRY_COMPARE(script.Seen(), QStringList{QStringLiteral("注意：选定的设备型号与连接的设备型号不相同！")});
    }
    // The model tree: OK without a leaf refuses; the connected model then needs no notice.
    {
      PopupScript script;
      QStringList tree_labels;
      QString detail_axes;
      script.Then([&](QWidget* popup) {
        auto* tree = static_cast<CPopup_DevType*>(popup);
        for (QTreeWidgetItemIterator it(tree->Tree()); *it; ++it) tree_labels << (*it)->text(0);
        tree->Tree()->setCurrentItem(nullptr);  // the chosen model comes preselected: take it away
        // Steps must not block the script: what opens a popup runs after the step.
        QMetaObject::invokeMethod(tree, &CPopup_DevType::Confirm, Qt::QueuedConnection);  // nothing selected
      });
      script.Then(PopupScript::Click(QStringLiteral("确定")));  // "还没有选择型号！"
      script.Then([&detail_axes](QWidget* popup) {
        auto* tree = static_cast<CPopup_DevType*>(popup);
        tree->Tree()->setCurrentItem(tree->Tree()->findItems(QStringLiteral("zEL804A"), Qt::MatchRecursive)[0]);
        detail_axes = tree->Details()->item(1, 1)->text();
        QMetaObject::invokeMethod(tree, &CPopup_DevType::Confirm, Qt::QueuedConnection);
      });
      dialog.ChooseModelClicked();
      QCOMPARE(tree_labels, (QStringList{"控制器型号", "ZEL8系列", "zEL804A", "zEL8040"}));
      QCOMPARE(script.Seen(), QStringList{QStringLiteral("还没有选择型号！")});
      QCOMPARE(detail_axes, QStringLiteral("4"));
      QCOMPARE(dialog.ChosenModelText(), QStringLiteral("zEL804A"));
    }
    dialog.CloseClicked();
    SystemSettings saved;
    NameTables names;
    LoadSystemSettings(SystemSettingsPath(inst_->Folder()), saved, names);
    QCOMPARE(saved.devType, 0x804A);
  }

  void closingWithoutAModelAsks() {
    CPopup_Dev dialog(*ws_, link_.get(), nullptr);
    PopupScript script;
    script.Then(PopupScript::Click(QStringLiteral("否")));
    script.Then(PopupScript::Click(QStringLiteral("是")));
    dialog.CloseClicked();
    QCOMPARE(script.Seen(), QStringList{QStringLiteral("还没有选择设备型号，是否关闭设备窗口？")});
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    dialog.CloseClicked();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Closing without a model changes no setting.
    QCOMPARE(ws_->System().devType, 0);
  }

  // The fast-line box on a real port (the simulator's own entry always runs fast): the next connect
  // uses it, the connection that worked saves it and the next dialog shows it.
  void fastLineBoxDecidesTheNextConnect() {
    sim::test::ZelsimProcess sim;
    QVERIFY(sim.Start());
    inst_->WriteFile("data/ports.ini", "[PORTS]\r\nCOM5=" + sim.pty_path() + "\r\n");
    for (const bool fast : {true, false}) {
      CPopup_Dev dialog(*ws_, link_.get(), nullptr);
      QCOMPARE(dialog.FastLine()->isChecked(), !fast);  // the previous round's saved choice
      QTest::mouseClick(dialog.FastLine(), Qt::LeftButton, {}, QPoint(6, dialog.FastLine()->height() / 2));
      QCOMPARE(dialog.FastLine()->isChecked(), fast);
      SelectPort(dialog, QStringLiteral("COM5"));
      dialog.ConnectClicked();
      QTRY_COMPARE(dialog.StateText(), QStringLiteral("已连接"));
      auto end_at_frame = std::make_shared<bool>(!fast);
      QObject owner;
      link_->Client().Run(&owner, [end_at_frame](LinkSession& s) { *end_at_frame = s.Options().end_at_frame; });
      link_->Client().Settle();
      QCOMPARE(*end_at_frame, fast);
      SystemSettings saved;
      NameTables names;
      LoadSystemSettings(SystemSettingsPath(inst_->Folder()), saved, names);
      QCOMPARE(saved.fastLine, fast ? 1 : 0);
      QCOMPARE(int(saved.com), 5);
      dialog.DisconnectClicked();
      QTRY_VERIFY(!LinkOpen());
    }
  }

  // A port on a serial device server (ser2net on loopback in front of zelsim), listed and chosen by
  // the name ports.ini gives it; the next dialog shows that name again.
  void serialDeviceServerPortByItsName() {
    sim::test::ZelsimProcess sim;
    QVERIFY(sim.Start());
    sim::test::Ser2netProcess server;
    std::string why;
    QVERIFY2(server.Start(sim.pty_path(), true, 115200, why), why.c_str());
    inst_->WriteFile("data/ports.ini", "[PORTS]\r\nCOM101=" + server.Address() + " 压装线1\r\n");
    {
      CPopup_Dev dialog(*ws_, link_.get(), nullptr);
      SelectPort(dialog, QStringLiteral("压装线1"));
      dialog.ConnectClicked();
      QTRY_COMPARE_WITH_TIMEOUT(dialog.StateText(), QStringLiteral("已连接"), 10000);
      QCOMPARE(TableRows(dialog.DeviceTable()).front().second, QStringLiteral("zEL804A"));
      SystemSettings saved;
      NameTables names;
      LoadSystemSettings(SystemSettingsPath(inst_->Folder()), saved, names);
      QCOMPARE(int(saved.com), 101);
      dialog.DisconnectClicked();
      QTRY_VERIFY(!LinkOpen());
    }
    CPopup_Dev again(*ws_, link_.get(), nullptr);
    QCOMPARE(again.Ports()->currentText(), QStringLiteral("压装线1"));
  }

  // The editor starts its simulator once: a connect that fails (another device id) leaves the one
  // running, its own or another program's, and never starts a second on the same link name.
  void aFailedConnectNeverStartsASecondSimulator() {
    const std::string link_name = inst_->Path("tmp/zelsim.tty");
    const auto connect = [this](int device_id) {
      bool done = false, connected = false;
      link_->Connect(kSimulatorPortNumber, 2, device_id, false, [&](bool ok, const QString&) {
        connected = ok;
        done = true;
      });
      if (!QTest::qWaitFor([&] { return done; }, 15000)) qWarning("the connect never ended");
      return connected;
    };
    QVERIFY(connect(1));
    const qint64 first = link_->SimulatorProcessId();
    QVERIFY(first > 0);
    const std::string line = std::filesystem::read_symlink(link_name).string();
    QVERIFY(!connect(9));
    QCOMPARE(link_->SimulatorProcessId(), first);
    QCOMPARE(std::filesystem::read_symlink(link_name).string(), line);
    QVERIFY(connect(1));
    QCOMPARE(link_->SimulatorProcessId(), first);

    // Another program's simulator on the link name: used, and left alone when it refuses.
    link_.reset();
    sim::test::ZelsimProcess other;
    QVERIFY(other.Start({"--link", link_name}));
    QTRY_VERIFY(std::filesystem::is_symlink(link_name));
    link_ = std::make_unique<EditorLink>(inst_->Folder(), inst_->Path("zelsim"), link_name);
    QVERIFY(!connect(9));
    QVERIFY(!link_->SimulatorRunning());
    QCOMPARE(std::filesystem::read_symlink(link_name).string(), other.pty_path());
    QVERIFY(connect(1));
    QVERIFY(!link_->SimulatorRunning());
  }

  void editorConnectsToTheSavedSimulatorAtStartup() {
    inst_->WriteFile("data/sd2.isd", "[DEVICE]\r\ncom=99\r\nbaud=2\r\ndevID=1\r\ndevType=32842\r\n");  // 0x804A
    Workspace ws(inst_->Folder());
    PopupMessageBox messages;
    PageContext context;
    context.workspace = &ws;
    context.messages = &messages;
    context.link = &link_->Client();
    context.connection = link_.get();
    CQorCtrDlg window(context);
    QVERIFY(window.Initialise([&ws] { return RunStartupLoad(ws) == StartupResult::kOk; }));
    // The port counts as open before the device query on the worker is over: wait for its answer.
    QTRY_COMPARE(ConnectedModelId(link_->Session()), 0x804Au);
    QVERIFY(LinkOpen());
    QTRY_COMPARE(window.StartScreen()->Lamp()->Image(), int(kPngLampConnected));
    QVERIFY(window.SwitchGroup(2, GroupId::Monitor));
    QCOMPARE(window.TopBar()->TitleText(), QStringLiteral("ZEL8xxK/B控制器编程系统"));
  }
};

QTEST_MAIN(ConnectionTest)
#include "connection_test.moc"
