// One link state for the whole window, against the simulator the editor starts itself: killed while
// a diagnosis page polls, the title says so within 3 s and the page's values are marked stale; the
// title bar's "连接" brings the link back from that page, and the values are current again. A
// simulator that stops answering for a while greys the values while the link still stands.
#include <QGraphicsEffect>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include <csignal>
#include <memory>

#include "services/startup_load.h"
#include "services/workspace.h"
#include "tests/ui/ui_fixture.h"
#include "ui/editor_link.h"
#include "ui/link_client.h"
#include "ui/main_window.h"
#include "ui/poll_page.h"
#include "ui/styled_controls.h"

using namespace zel;
using zel::test::TempInstallation;

namespace {

// The window on the first diagnosis page, connected to the simulator of its saved settings.
struct DiagnosisWindow {
  TempInstallation inst;
  std::unique_ptr<Workspace> ws;
  PopupMessageBox messages;
  std::unique_ptr<EditorLink> link;
  PageContext context;
  std::unique_ptr<CQorCtrDlg> window;
  CPollPage* page = nullptr;
  QTableWidget* values = nullptr;

  bool Open() {
    inst.WriteFile("data/sd2.isd", "[DEVICE]\r\ncom=99\r\nbaud=2\r\ndevID=1\r\ndevType=32842\r\n");  // 0x804A
    ws = std::make_unique<Workspace>(inst.Folder());
    link = std::make_unique<EditorLink>(inst.Folder(), inst.Path("zelsim"), inst.Path("tmp/zelsim.tty"));
    context.workspace = ws.get();
    context.messages = &messages;
    context.link = &link->Client();
    context.connection = link.get();
    window = std::make_unique<CQorCtrDlg>(context);
    if (!window->Initialise([this] { return RunStartupLoad(*ws) == StartupResult::kOk; })) return false;
    window->resize(1366, 768);
    if (!QTest::qWaitFor([this] { return link->Client().Connected(); }, 15000)) return false;
    if (!window->SwitchGroup(2, GroupId::Diagnosis)) return false;
    page = qobject_cast<CPollPage*>(window->ItemMenu()->CurrentItem()->page);
    values = page ? page->findChild<QTableWidget*>() : nullptr;
    return values != nullptr;
  }
  bool Greyed() const { return values->graphicsEffect() != nullptr; }
  bool NoteShown() const { return window->TopBar()->StaleNote()->isVisible(); }
  // Some polls answered since now.
  bool FreshPolls() {
    const int seen = page->Polls();
    return QTest::qWaitFor([this, seen] { return page->Polls() >= seen + 3; }, 5000);
  }
};

}  // namespace

class LinkStateTest : public QObject {
  Q_OBJECT

 private slots:
  void killedSimulatorIsSeenOnThePageAndConnectBringsItBack() {
    DiagnosisWindow w;
    QVERIFY(w.Open());
    const QString name = QStringLiteral("ZEL8xxK/B控制器编程系统");
    QTRY_COMPARE(w.window->TopBar()->TitleText(), name);
    QCOMPARE(w.window->TopBar()->Lamp()->Image(), int(kPngLampConnected));
    QVERIFY(w.FreshPolls());
    QVERIFY(!w.page->Stale());
    QVERIFY(!w.Greyed());
    QVERIFY(!w.NoteShown());

    const qint64 first = w.link->SimulatorProcessId();
    QVERIFY(first > 0);
    QVERIFY(::kill(pid_t(first), SIGKILL) == 0);
    QTRY_COMPARE_WITH_TIMEOUT(w.window->TopBar()->TitleText(), name + QStringLiteral("(设备已断开)"), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(w.page->Stale(), 3000);
    QVERIFY(w.Greyed());
    QTRY_VERIFY(w.NoteShown());
    QCOMPARE(w.window->TopBar()->Lamp()->Image(), int(kPngLampDisconnected));

    // "连接" from the page: the saved settings, a new simulator, the same page current again.
    QTest::mouseClick(w.window->TopBar()->ConnectButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.link->Client().Connected(), 15000);
    QVERIFY(w.link->SimulatorProcessId() != first);
    QTRY_COMPARE(w.window->TopBar()->TitleText(), name);
    QTRY_VERIFY_WITH_TIMEOUT(!w.page->Stale(), 3000);
    QVERIFY(!w.Greyed());
    QTRY_VERIFY(!w.NoteShown());
    QCOMPARE(w.window->CurrentGroup(), GroupId::Diagnosis);
    QCOMPARE(w.window->ItemMenu()->CurrentItem()->page, w.page);

    // Leaving the group takes the note away with the page.
    QVERIFY(::kill(pid_t(w.link->SimulatorProcessId()), SIGKILL) == 0);
    QTRY_VERIFY_WITH_TIMEOUT(w.NoteShown(), 3000);
    QVERIFY(w.window->SwitchGroup(CQorCtrDlg::kStartScreen, GroupId::None));
    QTRY_VERIFY(!w.NoteShown());
  }

  void unansweredPollGreysTheValuesWhileTheLinkStands() {
    DiagnosisWindow w;
    QVERIFY(w.Open());
    QVERIFY(w.FreshPolls());
    QVERIFY(!w.page->Stale());
    const pid_t simulator = pid_t(w.link->SimulatorProcessId());
    QVERIFY(::kill(simulator, SIGSTOP) == 0);
    const bool stale = QTest::qWaitFor([&w] { return w.page->Stale(); }, 5000);
    const bool connected = w.link->Client().Connected();
    QVERIFY(::kill(simulator, SIGCONT) == 0);
    QVERIFY(stale);
    QVERIFY(connected);  // one silent poll is not a lost link
    QVERIFY(w.Greyed());
    QTRY_VERIFY_WITH_TIMEOUT(!w.page->Stale(), 5000);
    QVERIFY(!w.Greyed());
    QVERIFY(w.link->Client().Connected());
  }
};

QTEST_MAIN(LinkStateTest)
#include "link_state_test.moc"
