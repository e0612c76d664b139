// The monitor pages against zelsim on a pseudo-terminal through the link worker: what the simulator
// holds (set through its control channel) appears on the pages, each button sends its command (the
// simulator's request log), and the pages ask nothing while hidden.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "link/commands.h"
#include "services/workspace.h"
#include "settings/factory_settings.h"
#include "tests/pages_monitor/demo_program.h"
#include "tests/support/page_fixture.h"
#include "tests/ui/simulator_link.h"
#include "ui/link_client.h"
#include "ui/monitor/cmonitor_main.h"
#include "ui/monitor/cmonitor_pages.h"
#include "ui/monitor/monitor_common.h"
#include "ui/monitor/monitor_scope.h"

#include <QImage>
#include <cmath>
#include "ui/styled_controls.h"

namespace zel {
namespace {

struct Frame {
  int code;
  std::vector<uint8_t> payload;
};

// The request frames of the simulator's log since its last "log-clear".
std::vector<Frame> Logged(test::SimulatorLink& sim) {
  std::istringstream words(sim.Control("log"));
  std::string word;
  words >> word;
  std::vector<Frame> frames;
  while (words >> word) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < word.size(); i += 2) bytes.push_back(uint8_t(std::stoi(word.substr(i, 2), nullptr, 16)));
    if (bytes.size() < 9) continue;
    // Frame: id, 0x42, packet (marker, id, direction, L, code, payload..., check), CRC.
    frames.push_back({bytes[6], std::vector<uint8_t>(bytes.begin() + 7, bytes.end() - 3)});
  }
  return frames;
}

// Codes of the commands (direction 0x80) among them, in order.
std::vector<int> CommandCodes(test::SimulatorLink& sim) {
  std::vector<int> codes;
  for (const Frame& f : Logged(sim))
    if (f.code >= 0x80) codes.push_back(f.code);
  return codes;
}

bool Lit(QTableWidgetItem* item, Lamp lamp) {
  return item && item->icon().cacheKey() == LampIcon(lamp).cacheKey();
}

}  // namespace

class MonitorPagesTest : public QObject, protected test::PageFixture {
  Q_OBJECT

 private:
  test::SimulatorLink sim_;

  void Control(const std::string& command) { QCOMPARE(QString::fromStdString(sim_.Control(command)).left(2), QStringLiteral("ok")); }
  // Waits until the link worker has run everything the page queued.
  void Settle(QObject* page) { QTRY_COMPARE(sim_.Client().Pending(page), 0); }
  // The same for the shown main page, which always has its next poll cycle queued.
  void SettleCommands(QObject* page) { QTRY_VERIFY(sim_.Client().Pending(page) <= 1); }

 private slots:
  void initTestCase() {
    QVERIFY(sim_.Start());
    OpenInstallation();
    context_.link = &sim_.Client();
    QTRY_VERIFY(sim_.Client().Connected());
  }

  void init() {
    messages_.shown.clear();
    Control("faults-clear");
  }

  void mainPageShowsWhatTheControllerHolds() {
    for (const char* c : {"set pieces 0 17", "set pieces 1 4", "set piece-time 0 3725", "set run-time 0 3725",
                          "set start-program 0 9", "set start-program 1 6", "set coordinate -1", "set feedrate 0.75",
                          "axis-status 1 1", "axis-status 2 16", "set status 17 1"})
      Control(c);
    CMonitor_Main page(context_, QStringLiteral("轴状态"), nullptr);
    page.resize(1216, 712);
    page.show();
    QTRY_COMPARE(page.PiecesLabel(0)->text(), QStringLiteral("17"));
    QCOMPARE(page.PiecesLabel(1)->text(), QStringLiteral("4"));
    QCOMPARE(page.PieceTimeLabel(0)->text(), QStringLiteral("62:05"));
    QCOMPARE(page.RunTimeLabel(0)->text(), QStringLiteral("01:02:05"));
    QCOMPARE(page.AxisTable()->item(0, 1)->text(), QStringLiteral("0.000"));
    QVERIFY(Lit(page.AxisTable()->item(1, 2), Lamp::kRed));   // positive limit of Y
    QVERIFY(Lit(page.AxisTable()->item(1, 3), Lamp::kOff));
    QVERIFY(Lit(page.AxisTable()->item(2, 4), Lamp::kRed));   // servo alarm of Z
    QCOMPARE(page.AxisTable()->item(4, 1)->text(), QStringLiteral("临时坐标系"));
    QVERIFY(page.ProgramButton(0, 1)->IsSelected());  // 9 masked to program 2
    QVERIFY(!page.ProgramButton(0, 0)->IsSelected());
    QVERIFY(page.ProgramButton(1, 6)->IsSelected());
    QCOMPARE(page.FeedRateField()->text(), QStringLiteral("0.75"));
    QCOMPARE(page.EmergencyStopButton()->text(), QStringLiteral("急停恢复"));
    QCOMPARE(page.PauseButton()->text(), QStringLiteral("暂停"));
    QCOMPARE(workspace_->PolledFeedRate(), 0.75);
    QCOMPARE(workspace_->CurrentCoordinateSystem(), -1);
    QCOMPARE(page.StartButton(0)->toolTip(), QStringLiteral("启动主线程1选择的程序"));
    QCOMPARE(page.ProgramButton(1, 7)->toolTip(), QStringLiteral("选择主线程2启动程序为程序8"));

    // A value changed on the controller reaches its cell; the coordinate row follows too.
    Control("set pieces 0 18");
    Control("set coordinate 0");
    QTRY_COMPARE(page.PiecesLabel(0)->text(), QStringLiteral("18"));
    QTRY_VERIFY(page.AxisTable()->item(4, 1)->text().startsWith(QStringLiteral("1、")));

    // The scope took the polled positions and writes them out.
    QTRY_VERIFY(page.Scope()->History().Samples().size() >= 2);
    QTemporaryDir dir;
    const QString csv = dir.filePath("scope.csv");
    QVERIFY(page.Scope()->ExportTo(csv));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(file.readLine()).startsWith(QStringLiteral("时间(s),X轴,Y轴,Z轴,A轴,进给倍率")));
    page.Scope()->Redraw();
    QVERIFY(page.Scope()->PointsOf(0) >= 2);
    QCOMPARE(page.Scope()->LinesOf(0), 1);

    // Polls whose position reads get no answer leave a gap: the line breaks there.
    QVERIFY(page.Scope()->History().Stretches().size() == 1);
    Control("fault drop,code=0x01,times=0");
    QTRY_VERIFY_WITH_TIMEOUT(std::atoi(sim_.Control("fired").substr(3).c_str()) >= 3, 10000);
    Control("faults-clear");
    QTRY_VERIFY_WITH_TIMEOUT(page.Scope()->History().Stretches().size() >= 2 &&
                                 page.Scope()->History().Stretches().back().end -
                                         page.Scope()->History().Stretches().back().begin >= 2,
                             10000);
    page.Scope()->Redraw();
    QCOMPARE(size_t(page.Scope()->LinesOf(0)), page.Scope()->History().Stretches().size());

    // Hidden, the page asks nothing more.
    page.hide();
    Settle(&page);
    const std::string before = sim_.Control("count");
    QTest::qWait(300);
    QCOMPARE(sim_.Control("count"), before);
    Control("set status 17 0");
  }

  void planeTrackKeepsOneScaleSoACircleStaysRound() {
    // A circle of radius 10 about (50, 0), sampled as the poll would hand it, in a wide plot.
    MonitorScope scope({"X", "Y"}, {"X轴 mm", "Y轴 mm"}, messages_, nullptr);
    scope.resize(1200, 360);
    scope.show();
    for (int i = 0; i <= 72; ++i) {
      const double a = i * M_PI / 36;
      scope.Add(i * 0.1, {50 + 10 * std::cos(a), 10 * std::sin(a)}, 1.0);
    }
    scope.Redraw();
    PlaneTrack& track = *scope.Plane();
    QCOMPARE(track.Points(), 73);
    // On the drawn image the circle is as wide as it is high, and all of it lies inside the frame.
    const QImage image = track.grab().toImage();
    const QColor ink = PlaneTrack::PathColour();
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) + std::abs(c.blue() - ink.blue()) > 40) continue;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      }
    const QRectF frame = track.Frame();
    QVERIFY(frame.width() > 100 && frame.height() > 100);
    QVERIFY(left > frame.left() && right < frame.right() && top > frame.top() && bottom < frame.bottom());
    const double across = right - left, up = bottom - top;
    QVERIFY2(std::abs(across - up) <= 2, qPrintable(QStringLiteral("%1 across, %2 up").arg(across).arg(up)));
    // By hand: 20 units fill the frame's narrower side less two margins of 8 pixels.
    const double side = std::min(frame.width(), frame.height()) - 16;
    QVERIFY2(std::abs(up - side) <= 3, qPrintable(QStringLiteral("%1 for %2").arg(up).arg(side)));
    // The centre (50, 0) in the middle of the frame.
    QVERIFY(std::abs(track.View().PixelX(50) - frame.center().x()) < 1);
    QVERIFY(std::abs(track.View().PixelY(0) - frame.center().y()) < 1);
  }

  void mainPageButtonsSendTheirCommands() {
    CMonitor_Main page(context_, QStringLiteral("轴状态"), nullptr);
    page.resize(1216, 712);
    page.show();
    QTRY_VERIFY(page.Polls() >= 1);
    // The page hidden, polling rests, so the simulator's log of its last 256 requests holds every
    // command the buttons send.
    page.hide();
    Settle(&page);
    Control("log-clear");
    // No program downloaded: the start is refused by the controller and said so.
    page.StartButton(0)->click();
    Settle(&page);
    QCOMPARE(messages_.shown, QStringList{QStringLiteral("没有程序可运行！\r\n")});
    for (CMyButton* b : {page.StopButton(0), page.StartButton(1), page.StopButton(1), page.ResetButton(),
                         page.ClearButton(), page.ProgramButton(1, 2), page.PauseButton(), page.EmergencyStopButton()}) {
      b->click();
      Settle(&page);
    }
    QVERIFY(page.ProgramButton(1, 2)->IsSelected());  // moved on the controller's success
    // Starting and stopping refused by the controller: three attempts each.
    const std::vector<int> expected = {0x91, 0x91, 0x91, 0x93, 0x93, 0x93, 0x91, 0x91, 0x91, 0x93, 0x93, 0x93,
                                       0x95, 0xA1, 0xA3, 0xA2, 0x97, 0x92, 0x94};
    QCOMPARE(CommandCodes(sim_), expected);
    std::vector<std::vector<uint8_t>> payloads;
    for (const Frame& f : Logged(sim_))
      if (f.code >= 0x80) payloads.push_back(f.payload);
    QCOMPARE(payloads[6], (std::vector<uint8_t>{1, 0, 0, 0, 2, 0, 0, 0}));   // thread 2, value 2
    QCOMPARE(payloads[9], (std::vector<uint8_t>{1, 0, 0, 0, 1, 0, 0, 0}));   // thread 2, value 1
    QCOMPARE(payloads[13], (std::vector<uint8_t>(8, 0)));                     // clear counters: eight zero bytes
    QCOMPARE(payloads[16], (std::vector<uint8_t>{1, 0, 0, 0, 2, 0, 0, 0}));  // thread 2, program 3
    QCOMPARE(payloads[17], std::vector<uint8_t>{1});                           // pause
    QCOMPARE(payloads[18], std::vector<uint8_t>{1});                           // emergency stop

    // Polling again: the buttons read the controller's state and send the way back.
    page.show();
    QTRY_COMPARE(page.PauseButton()->text(), QStringLiteral("继续"));
    QTRY_COMPARE(page.EmergencyStopButton()->text(), QStringLiteral("急停恢复"));
    page.PauseButton()->click();
    QTRY_COMPARE(page.PauseButton()->text(), QStringLiteral("暂停"));
    page.EmergencyStopButton()->click();
    QTRY_COMPARE(page.EmergencyStopButton()->text(), QStringLiteral("急停"));

    // Reload: polling pauses for a second after the reload's answer.
    Control("log-clear");
    const int cycles = page.Polls();
    page.ReloadButton()->click();
    QTRY_COMPARE(CommandCodes(sim_), std::vector<int>{0x96});
    QTest::qWait(500);
    QVERIFY(page.Polls() <= cycles + 1);  // at most the cycle already under way
    QTRY_VERIFY_WITH_TIMEOUT(page.Polls() > cycles + 1, 3000);

    // The feed-rate ramp: 0.1 up from the polled rate at its first tick.
    Control("set feedrate 1");
    QTRY_COMPARE(page.FeedRateField()->text(), QStringLiteral("1.00"));
    Control("log-clear");
    QTest::mousePress(page.UpButton(), Qt::LeftButton);
    QTest::qWait(400);
    QTest::mouseRelease(page.UpButton(), Qt::LeftButton);
    auto rates_sent = [this] {
      std::vector<float> sent;
      for (const Frame& f : Logged(sim_))
        if (f.code == 0xA8) {
          float v;
          memcpy(&v, f.payload.data(), 4);
          sent.push_back(v);
        }
      return sent;
    };
    SettleCommands(&page);
    QVERIFY(rates_sent().size() >= 2);
    QCOMPARE(rates_sent()[0], 1.1f);
    // Typing a rate sends it; an emptied field sends nothing.
    Control("log-clear");
    page.FeedRateField()->setFocus();
    page.FeedRateField()->setText(QString());
    page.FeedRateField()->setText(QStringLiteral("1.5"));
    QTRY_COMPARE(QString::fromStdString(sim_.Control("get feedrate")), QStringLiteral("ok 1.5"));
    QCOMPARE(CommandCodes(sim_), std::vector<int>{0xA8});
    // Leaving the field shows the polled rate again; when that is the text already there, the next
    // typing is still the user's.
    page.FeedRateField()->clearFocus();
    QTRY_COMPARE(page.FeedRateField()->text(), QStringLiteral("1.50"));
    emit page.FeedRateField()->editingFinished();
    Control("log-clear");
    page.FeedRateField()->setFocus();
    page.FeedRateField()->setText(QStringLiteral("1.25"));
    QTRY_COMPARE(QString::fromStdString(sim_.Control("get feedrate")), QStringLiteral("ok 1.25"));
    page.hide();
  }

  void portsPageFollowsInputsSetFromOutside() {
    Control("inputs 0");
    CMonitor_IO page(context_, QStringLiteral("IO状态"), nullptr);
    page.resize(1216, 712);
    page.show();
    QTRY_VERIFY(page.Polls() >= 1);
    QCOMPARE(page.List()->count(), 32 + 1 + 48);
    QCOMPARE(page.List()->item(0)->icon().cacheKey(), LampIcon(Lamp::kGreen).cacheKey());  // low input: connected
    Control("input 4 1");
    QTRY_COMPARE(page.List()->item(4)->icon().cacheKey(), LampIcon(Lamp::kOff).cacheKey());
    Control("input 4 0");
    QTRY_COMPARE(page.List()->item(4)->icon().cacheKey(), LampIcon(Lamp::kGreen).cacheKey());
    // An output switched on by a command shows connected.
    sim_.Client().Run(&page, [](LinkSession& s) { SetOutput(s, 2, 1); });
    QTRY_COMPARE(page.List()->item(33 + 2)->icon().cacheKey(), LampIcon(Lamp::kGreen).cacheKey());
    sim_.Client().Run(&page, [](LinkSession& s) { SetOutput(s, 2, 0); });
    QTRY_COMPARE(page.List()->item(33 + 2)->icon().cacheKey(), LampIcon(Lamp::kOff).cacheKey());
    page.hide();
    Settle(&page);
  }

  void homingPageSwitchesSystemsAndRefusesWhileAThreadRuns() {
    workspace_->Factory().home.axis[0].homeAxis = 1;
    workspace_->Factory().home.axis[1].homeAxis = 0;
    Control("set coordinate 3");
    {
      CMonitor_Home page(context_, QStringLiteral("零点设置"), nullptr);
      page.resize(1216, 712);
      page.show();
      QTRY_VERIFY(page.Polls() >= 1);
      QCOMPARE(QString::fromStdString(sim_.Control("get coordinate")), QStringLiteral("ok 0"));
      QCOMPARE(page.Table()->item(0, 2)->text(), QStringLiteral("能"));
      QCOMPARE(page.Table()->item(1, 2)->text(), QStringLiteral("否"));
      QCOMPARE(page.Table()->item(0, 1)->text(), QStringLiteral("0.000"));
      emit page.Table()->cellClicked(1, 0);
      QCOMPARE(page.AxisLabel()->text(), QStringLiteral("Y轴"));
      page.StartButton()->click();
      QCOMPARE(messages_.shown, QStringList{QStringLiteral("此轴不能搜零，只能手动设置零点！")});
      Control("log-clear");
      page.StopButton()->click();
      page.ZeroButton()->click();
      Settle(&page);
      const std::vector<Frame> frames = Logged(sim_);
      std::vector<Frame> commands;
      for (const Frame& f : frames)
        if (f.code >= 0x80) commands.push_back(f);
      QCOMPARE(int(commands.size()), 2);
      QCOMPARE(commands[0].code, 0xA0);
      QCOMPARE(commands[0].payload, (std::vector<uint8_t>{0x98, 0, 1, 1, 0, 0, 0, 0}));
      QCOMPARE(commands[1].code, 0x9F);
      QCOMPARE(commands[1].payload, (std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 0, 0}));
      page.hide();
      sim_.Client().Settle();
      QCOMPARE(QString::fromStdString(sim_.Control("get coordinate")), QStringLiteral("ok 3"));
    }

    // A running thread: the system stays, every button is refused.
    QTemporaryDir dir;
    const std::string home = dir.filePath("inst").toStdString();
    QVERIFY(test::MakeDemoPackage(home));
    Control("set start-program 0 0");
    bool downloaded = false, started = false;
    std::string failure;
    QObject owner;
    sim_.Client().Run(&owner, [&](LinkSession& s) {
      downloaded = test::DownloadDemoPackage(s, home);
      started = downloaded && StartThread(s, 0);
      failure = s.LastResultText();
    });
    sim_.Client().Settle();
    QVERIFY2(downloaded, failure.c_str());
    QVERIFY2(started, failure.c_str());
    Control("set coordinate 3");
    messages_.shown.clear();
    CMonitor_Home page(context_, QStringLiteral("零点设置"), nullptr);
    page.resize(1216, 712);
    page.show();
    QTRY_VERIFY(page.Polls() >= 1);
    QCOMPARE(QString::fromStdString(sim_.Control("get coordinate")), QStringLiteral("ok 3"));
    for (CMyButton* b : {page.StartButton(), page.StopButton(), page.ZeroButton(), page.JogButton()}) b->click();
    QCOMPARE(messages_.shown, (QStringList{QStringLiteral("有线程在运行中，不能启动搜零！"), QStringLiteral("有线程在运行中，不能操作！"),
                                           QStringLiteral("有线程在运行中，不能进行设置！"), QStringLiteral("有线程在运行中，不能进行点动！")}));
    page.hide();
    sim_.Client().Run(&owner, [](LinkSession& s) { StopThread(s, 0); });
    sim_.Client().Settle();
    QCOMPARE(QString::fromStdString(sim_.Control("get coordinate")), QStringLiteral("ok 3"));
  }

  void variablesPageReadsInFourPhases() {
    Control("set variable 5 4294967295");      // -1
    Control("set variable 300 77");
    Control("set variable 600 1075838976");    // 2.5f
    Control("set variable 1000 3217031168");   // -1.5f
    CMonitor_Gvar page(context_, QStringLiteral("全局变量"), nullptr);
    page.resize(1216, 712);
    Control("log-clear");
    page.show();
    // ids 5 (pair 0, row 5), 300 (pair 2, row 44), 600 (pair 4, row 88), 1000 (pair 7, row 104)
    QTRY_COMPARE(page.Table()->item(104, 15)->text(), QStringLiteral("-1.500"));
    QCOMPARE(page.Table()->item(5, 1)->text(), QStringLiteral("-1"));
    QCOMPARE(page.Table()->item(44, 5)->text(), QStringLiteral("77"));
    QCOMPARE(page.Table()->item(88, 9)->text(), QStringLiteral("2.500"));
    QCOMPARE(page.Table()->item(3, 10)->text(), QStringLiteral("643:"));
    std::vector<int> blocks;
    for (const Frame& f : Logged(sim_))
      if (f.code == 0x19) blocks.push_back(f.payload[0]);
    QVERIFY(blocks.size() >= 32);
    for (int b = 0; b < 32; ++b) QCOMPARE(blocks[size_t(b)], b);

    // A click on the value cell of pair 5 in row 3 picks variable 643; "设置" writes it as a float.
    emit page.Table()->cellClicked(3, 11);
    QCOMPARE(page.IdField()->text(), QStringLiteral("643"));
    page.ValueField()->setText(QStringLiteral("1.25"));
    page.SetButton()->click();
    Settle(&page);
    QCOMPARE(QString::fromStdString(sim_.Control("get variable 643")), QStringLiteral("ok 0x3fa00000"));
    QTRY_COMPARE(page.Table()->item(3, 11)->text(), QStringLiteral("1.250"));
    // An id beyond the variables is refused before anything is sent.
    Control("log-clear");
    page.PollTimer().stop();
    Settle(&page);
    Control("log-clear");
    page.IdField()->setText(QStringLiteral("1024"));
    page.SetButton()->click();
    QCOMPARE(messages_.shown, QStringList{QStringLiteral("无效的全局变量ID！")});
    Settle(&page);
    QCOMPARE(CommandCodes(sim_), std::vector<int>{});
    page.hide();
  }

  void analogPageOnAnAnalogModel() {
    Control("analog-in 3 2048");
    CMonitor_Analog page(context_, QStringLiteral("模拟量"), nullptr);
    page.resize(1216, 712);
    Control("log-clear");
    page.show();
    QTRY_COMPARE(page.Table()->item(3, 2)->text(), QStringLiteral("5.000"));
    QVERIFY(!page.Note()->isVisible());
    QCOMPARE(page.Table()->horizontalHeaderItem(0)->text(), QStringLiteral("AD通道"));
    QCOMPARE(page.Table()->item(0, 4)->text(), QStringLiteral("禁止"));
    std::vector<int> first;  // the analog reads (a hidden page's last read may still have been under way)
    for (const Frame& f : Logged(sim_))
      if (f.code >= 0x1A && f.code <= 0x1C) first.push_back(f.code);
    first.resize(3);
    QCOMPARE(first, (std::vector<int>{0x1B, 0x1A, 0x1C}));  // the fill
    Control("log-clear");
    const int polls = page.Polls();
    QTRY_VERIFY(page.Polls() > polls + 1);
    std::vector<int> poll;  // a whole poll after the one under way
    for (const Frame& f : Logged(sim_)) poll.push_back(f.code);
    while (!poll.empty() && poll.front() != 0x1A) poll.erase(poll.begin());
    poll.resize(3);
    QCOMPARE(poll, (std::vector<int>{0x1A, 0x1C, 0x1B}));
    Control("analog-in 3 1024");
    QTRY_COMPARE(page.Table()->item(3, 2)->text(), QStringLiteral("2.500"));
    page.hide();
    Settle(&page);
  }

  void analogPageOnAModelWithoutAnalog() {
    test::SimulatorLink plain;
    QVERIFY(plain.Start({"--model", "0x8040"}));
    PageContext context = context_;
    context.link = &plain.Client();
    QTRY_VERIFY(plain.Client().Connected());
    CMonitor_Analog page(context, QStringLiteral("模拟量"), nullptr);
    page.resize(1216, 712);
    plain.Control("log-clear");
    page.show();
    QVERIFY(page.Note()->isVisible());
    QCOMPARE(page.Note()->text(), QStringLiteral("注意：当前连接的控制器没有模拟量功能。"));
    QTest::qWait(200);
    plain.Client().Settle();
    std::istringstream words(plain.Control("log"));
    std::string word;
    int analog_reads = 0;
    words >> word;
    while (words >> word)
      if (word.size() > 14 && (word.substr(12, 2) == "1A" || word.substr(12, 2) == "1B" || word.substr(12, 2) == "1C")) ++analog_reads;
    QCOMPARE(analog_reads, 0);
    page.hide();
  }
};

}  // namespace zel

QTEST_MAIN(zel::MonitorPagesTest)
#include "monitor_pages_test.moc"
