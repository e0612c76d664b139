// One link state for the whole window, against the simulator the editor starts itself: killed while
// a diagnosis page polls, the title says so within 3 s and the page's values are marked stale; the
// title bar's "连接" brings the link back from that page, and the values are current again.
#include <QLabel>
#include <QTest>

#include <csignal>
#include <memory>

#include "services/startup_load.h"
#include "services/workspace.h"
#include "tests/ui/ui_fixture.h"
#include "ui/editor_link.h"
#include "ui/link_client.h"
#include "ui/main_window.h"
#include "ui/styled_controls.h"

using namespace zel;
using zel::test::TempInstallation;

class LinkStateTest : public QObject {
  Q_OBJECT

 private slots:
  void killedSimulatorIsSeenOnThePageAndConnectBringsItBack() {
    TempInstallation inst;
    inst.WriteFile("data/sd2.isd", "[DEVICE]\r\ncom=99\r\nbaud=2\r\ndevID=1\r\ndevType=32842\r\n");  // 0x804A
    Workspace ws(inst.Folder());
    PopupMessageBox messages;
    EditorLink link(inst.Folder(), inst.Path("zelsim"), inst.Path("tmp/zelsim.tty"));
    PageContext context;
    context.workspace = &ws;
    context.messages = &messages;
    context.link = &link.Client();
    context.connection = &link;
    CQorCtrDlg window(context);
    QVERIFY(window.Initialise([&ws] { return RunStartupLoad(ws) == StartupResult::kOk; }));
    window.resize(1366, 768);
    QTRY_VERIFY_WITH_TIMEOUT(link.Client().Connected(), 15000);
    QVERIFY(window.SwitchGroup(2, GroupId::Diagnosis));
    CMyDlg* page = window.ItemMenu()->CurrentItem()->page;
    QVERIFY(page);
    // The window looks at the page's values four times a second.
    QLabel* note = nullptr;
    QTRY_VERIFY((note = page->findChild<QLabel*>(QStringLiteral("stale_note"))) != nullptr);
    const QString name = QStringLiteral("ZEL8xxK/B控制器编程系统");
    QTRY_COMPARE(window.TopBar()->TitleText(), name);
    QCOMPARE(window.TopBar()->Lamp()->Image(), int(kPngLampConnected));
    QTest::qWait(500);  // a few polls answered
    QVERIFY(!note->isVisible());

    const qint64 first = link.SimulatorProcessId();
    QVERIFY(first > 0);
    QVERIFY(::kill(pid_t(first), SIGKILL) == 0);
    QTRY_COMPARE_WITH_TIMEOUT(window.TopBar()->TitleText(), name + QStringLiteral("(设备已断开)"), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(note->isVisible(), 3000);
    QCOMPARE(window.TopBar()->Lamp()->Image(), int(kPngLampDisconnected));

    // "连接" from the page: the saved settings, a new simulator, the same page current again.
    QTest::mouseClick(window.TopBar()->ConnectButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(link.Client().Connected(), 15000);
    QVERIFY(link.SimulatorProcessId() != first);
    QTRY_COMPARE(window.TopBar()->TitleText(), name);
    QTRY_VERIFY_WITH_TIMEOUT(!note->isVisible(), 3000);
    QCOMPARE(window.CurrentGroup(), GroupId::Diagnosis);
    QCOMPARE(window.ItemMenu()->CurrentItem()->page, page);
  }
};

QTEST_MAIN(LinkStateTest)
#include "link_state_test.moc"
