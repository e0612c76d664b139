// The diagnosis pages against zelsim on a pseudo-terminal through the link worker: what the
// simulator is made to show appears on the pages, what the buttons send reaches it, a held output
// goes off on focus loss, the analog page puts the input enable word back only after reading it, and
// the traffic window lists the exchanges.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QtTest>

#include <cstdlib>
#include <memory>

#include "platform/file.h"
#include "platform/text.h"
#include "services/startup_load.h"
#include "services/workspace.h"
#include "tests/support/page_fixture.h"
#include "tests/ui/simulator_link.h"
#include "ui/diagnosis/hand_adda.h"
#include "ui/diagnosis/hand_pages.h"
#include "ui/diagnosis/hand_reg.h"
#include "ui/diagnosis/traffic_window.h"
#include "ui/link_client.h"
#include "ui/styled_controls.h"

namespace zel {

// Every slot shares one simulator and one link, started once in initTestCase, so whatever a slot
// sets in the simulator stays there for the slots after it. Each slot builds its own page on the
// shared context_, and init clears the collected messages before each slot.
class HandPagesSimTest : public QObject, protected test::PageFixture {
  Q_OBJECT

 private:
  // Lives for the whole run; its Client() is the link every page in this class talks through.
  test::SimulatorLink sim_;

  // Gives the simulator's answer as a QString so it can be compared straight against literals such
  // as "ok".
  QString Control(const std::string& command) { return QString::fromStdString(sim_.Control(command)); }
  // The number of an "ok VALUE" answer (hexadecimal or decimal); -1 for anything else.
  long Value(const std::string& command) {
    // Base 0 in strtol takes both forms, so "ok 0x5A" gives 90 and "ok 512" gives 512; an answer
    // without the "ok " prefix gives -1, which no expected value here equals, so a QTRY_COMPARE
    // keeps polling.
    const std::string answer = sim_.Control(command);
    return answer.rfind("ok ", 0) == 0 ? std::strtol(answer.c_str() + 3, nullptr, 0) : -1;
  }
  // Reads the flag the page keeps in Qt::UserRole rather than the cell text. A cell that does not
  // exist yet counts as off, so QTRY can poll before the first reply has filled the table.
  static bool StateShown(QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item && item->data(Qt::UserRole).toBool();
  }

 private slots:
  void initTestCase() {
    // Order matters: the simulator must run before the startup load, and context_.link must be set
    // before any page is built. Waiting for Connected lets the first page's polling reach the
    // simulator.
    QVERIFY(sim_.Start());
    OpenInstallation();
    QVERIFY(RunStartupLoad(*workspace_) == StartupResult::kOk);
    context_.link = &sim_.Client();
    QTRY_VERIFY(sim_.Client().Connected());
  }

  // Without this, a message shown in one slot would fail the isEmpty checks in later slots.
  void init() { messages_.shown.clear(); }

  void inputsSetFromOutsideAppear() {
    CHandIn page(context_, QStringLiteral("输入诊断"), nullptr);
    page.show();
    QCOMPARE(Control("input 5 1"), QStringLiteral("ok"));
    QCOMPARE(Control("input 21 1"), QStringLiteral("ok"));
    QCOMPARE(Control("axis-status 1 0x4"), QStringLiteral("ok"));  // home switch
    QTRY_VERIFY(page.InputShownHigh(5));
    QTRY_VERIFY(page.InputShownHigh(21));
    QVERIFY(!page.InputShownHigh(6));
    // Status 0x4 on axis 1 must light column 3 of row 1 and leave column 1 off.
    QTRY_VERIFY(StateShown(page.Axes(), 1, 3));
    QVERIFY(!StateShown(page.Axes(), 1, 1));
    // Clears every input, which also leaves the simulator clean for later slots.
    QCOMPARE(Control("inputs 0"), QStringLiteral("ok"));
    QTRY_VERIFY(!page.InputShownHigh(5));
    // Hidden, the page asks nothing more.
    page.hide();
    // Waits until no request from this page is still in flight, so a late reply cannot change the
    // count taken next.
    QTRY_COMPARE(sim_.Client().Pending(&page), 0);
    // If the simulator's "count" answer is the same before and after 250 ms, the hidden page sent
    // nothing in that time.
    const QString before = Control("count");
    QTest::qWait(250);
    QCOMPARE(Control("count"), before);
  }

  void outputsSwitchedByHandReachTheSimulator() {
    CHandOut page(context_, QStringLiteral("输出诊断"), nullptr);
    page.show();
    page.Modes()->button(0)->click();  // latch
    page.OutputButton(9)->click();
    // Output 9 is bit 9 of the output word: 1 << 9 = 512.
    QTRY_COMPARE(Value("get outputs"), 512L);
    QTRY_VERIFY(page.OutputButton(9)->IsSelected());
    page.OutputButton(9)->click();
    QTRY_COMPARE(Value("get outputs"), 0L);
    // Momentary: on while pressed; the release outside the button still switches it off.
    page.Modes()->button(1)->click();
    QTest::mousePress(page.OutputButton(4), Qt::LeftButton);
    // Output 4 is bit 4, so the word reads 16.
    QTRY_COMPARE(Value("get outputs"), 16L);
    // The release point (-30, -30) lies outside the button, so switching off must not depend on a
    // click completing.
    QTest::mouseRelease(page.OutputButton(4), Qt::LeftButton, {}, QPoint(-30, -30));
    QTRY_COMPARE(Value("get outputs"), 0L);
    // A held output goes off when the window loses the focus, without a release.
    QTest::mousePress(page.OutputButton(3), Qt::LeftButton);
    // Output 3 gives 1 << 3 = 8.
    QTRY_COMPARE(Value("get outputs"), 8L);
    // A second window taking activation is what removes the focus from the page; no mouse release
    // happens before the check.
    QWidget other;
    other.show();
    other.activateWindow();
    QTRY_VERIFY(!page.isActiveWindow());
    QTRY_COMPARE(Value("get outputs"), 0L);
    // Completes the press so the button is not left held for the steps that follow.
    QTest::mouseRelease(page.OutputButton(3), Qt::LeftButton);
    // And when the page is hidden.
    QTest::mousePress(page.OutputButton(2), Qt::LeftButton);
    // Output 2 gives 1 << 2 = 4.
    QTRY_COMPARE(Value("get outputs"), 4L);
    page.hide();
    // Lets whatever the page sent while hiding go through before the output word is polled.
    sim_.Client().Settle();
    QTRY_COMPARE(Value("get outputs"), 0L);
    page.Modes()->button(0)->click();
    QVERIFY(messages_.shown.isEmpty());
  }

  void jogAndHomingMoveTheAxes() {
    CHandAxis page(context_, QStringLiteral("轴诊断"), nullptr);
    page.show();
    // The cell may not exist until the first reply arrives, hence the null check inside the polled
    // expression.
    QTRY_COMPARE(page.Table()->item(0, 3) ? page.Table()->item(0, 3)->text() : QString(), QStringLiteral("0"));
    // The lambda runs with the link's session and the page as its owner. Moving axis 2 to 1.5
    // shows as 1500 in row 2, so positions are shown at 1000 per unit.
    sim_.Client().Run(&page, [](LinkSession& s) { JogMoveTo(s, 1.5f, 100.0f, 2); });
    QTRY_COMPARE_WITH_TIMEOUT(page.Table()->item(2, 1)->text(), QStringLiteral("1500"), 5000);
    QCOMPARE(page.Table()->item(2, 3)->text(), QStringLiteral("1500"));
    // Homing axis 2 must bring its column 3 back to 0 within five seconds.
    sim_.Client().Run(&page, [](LinkSession& s) { StartHoming(s, 2); });
    QTRY_COMPARE_WITH_TIMEOUT(page.Table()->item(2, 3)->text(), QStringLiteral("0"), 5000);
    QCOMPARE(page.Table()->item(4, 0)->text(), QStringLiteral("手轮"));
  }

  void errorWordsAppearInTheirCells() {
    CHandErr page(context_, QStringLiteral("错误诊断"), nullptr);
    page.show();
    // The two set bits of 0x2040 must light exactly columns 2 and 4 of row 3, while column 1 stays
    // off.
    QCOMPARE(Control("axis-error 3 0x2040"), QStringLiteral("ok"));  // VELLIM, ALM
    QCOMPARE(Control("system-error 255"), QStringLiteral("ok"));
    QTRY_VERIFY(StateShown(page.Axes(), 3, 2));  // VELLIM
    QVERIFY(StateShown(page.Axes(), 3, 4));      // ALM
    QVERIFY(!StateShown(page.Axes(), 3, 1));     // ACCLIM
    // 255 is shown as eight hexadecimal digits with a 0x prefix.
    QTRY_COMPARE(page.CodeLabel()->text(), QStringLiteral("0x000000FF"));
    QVERIFY(StateShown(page.System(), 0, 3));  // Thread Mem
    // Both words go back to zero so that the cells switch off and later slots start with no
    // errors.
    QCOMPARE(Control("axis-error 3 0"), QStringLiteral("ok"));
    QCOMPARE(Control("system-error 0"), QStringLiteral("ok"));
    QTRY_VERIFY(!StateShown(page.Axes(), 3, 2));
    QTRY_VERIFY(!StateShown(page.System(), 0, 3));
  }

  void registersByNameAndTheCommandBox() {
    // The command box text comes from d13.dat (GBK) and goes back there when it runs.
    QVERIFY(WriteFileAtomic(workspace_->Path("\\data\\d13.dat"), ToGbk("rd fwversion ;读版本\r\n")));
    CHandZelReg page(context_, QStringLiteral("寄存器诊断"), nullptr);
    page.show();
    QCOMPARE(page.CommandBox()->toPlainText(), QStringLiteral("rd fwversion ;读版本\n"));
    // Typing the prefix into the combo's editor picks the first matching register, user32b0, and
    // fills in its name and address.
    QTest::keyClicks(page.RegisterList()->lineEdit(), QStringLiteral("user32b"));
    QCOMPARE(page.NameField()->text(), QStringLiteral("user32b0"));
    QCOMPARE(page.AddressField()->text(), QStringLiteral("0x13D"));
    // Written as -70000 and read back as the 32-bit two's complement 0xFFFEEE90, which is 2^32 −
    // 70000.
    page.ValueField()->setText(QStringLiteral("-70000"));
    page.WriteButton()->click();
    // Each write or read adds exactly one line to the message list, so the counts 1 and 2 mark
    // each finished exchange.
    QTRY_COMPARE(page.Messages()->count(), 1);
    page.ReadButton()->click();
    QTRY_COMPARE(page.Messages()->count(), 2);
    QCOMPARE(page.Messages()->item(1)->text(), QStringLiteral("user32b0 = -70000(0xFFFEEE90)"));
    // Running this script adds three lines, items 2 to 4: the start notice, the mcstgvel read and
    // a syntax error, which takes the count from 2 to 5.
    page.CommandBox()->setPlainText(QStringLiteral("wr mcstgvel 1000 2\nrd mcstgvel; xx\n"));
    page.RunButton()->click();
    QTRY_COMPARE(page.Messages()->count(), 5);
    QCOMPARE(page.Messages()->item(2)->text(), QStringLiteral("执行第1条指令！"));
    QVERIFY(page.Messages()->item(3)->text().contains(QStringLiteral("mcstgvel[Z] = 1000(0x3E8)")));
    QCOMPARE(page.Messages()->item(4)->text(), QStringLiteral("第3条指令语法错误！"));
    // After running, the file holds the box text byte for byte, with "\n" endings and no CR added
    // back.
    std::vector<uint8_t> saved;
    QVERIFY(ReadFileBytes(workspace_->Path("\\data\\d13.dat"), saved) == ReadResult::kOk);
    QCOMPARE(std::string(saved.begin(), saved.end()), std::string("wr mcstgvel 1000 2\nrd mcstgvel; xx\n"));
    // Clearing empties only the message list; the position table goes on filling from polling.
    page.ClearButton()->click();
    QCOMPARE(page.Messages()->count(), 0);
    QTRY_VERIFY(page.Positions()->item(0, 1) != nullptr);
  }

  void slaveDevicesWithStatusZeroOneAndTwo() {
    // The file describes one coil range and one range of 32-bit holding registers, 100 to 103; the
    // page lists the device by its name entry.
    install_->WriteFile("dini/变频器.ini", ToGbk("[DevName]\r\nname=变频器\r\n[COIL]\r\nnum=1\r\nC_0=(1,4)\r\n"
                                                 "[Hold_REG]\r\nnum=1\r\nHR_0=(100,103) 2\r\n"));
    CHandSlave page(context_, QStringLiteral("从站诊断"), nullptr);
    page.show();
    QCOMPARE(page.DeviceList()->currentText(), QStringLiteral("变频器"));
    QCOMPARE(page.RegisterList(2)->count(), 2);  // holding registers 100 and 102, 32 bits
    // Slaves 3, 4 and 5 answer with status 0, 1 and 2; the cases expect success, a timeout and a
    // checksum error, in that order.
    QCOMPARE(Control("slave 3 0"), QStringLiteral("ok"));
    QCOMPARE(Control("slave 4 1"), QStringLiteral("ok"));
    QCOMPARE(Control("slave 5 2"), QStringLiteral("ok"));
    // Kind button 2 shows the holding registers, and index 1 of that list is register 102.
    page.Kinds()->button(2)->click();
    page.RegisterList(2)->setCurrentIndex(1);
    page.DataField()->setText(QStringLiteral("123"));
    struct Case { int slave; const char* write; const char* read; };
    const Case cases[] = {{3, "写数据成功！", "保持寄存器： R-102 = 123"},
                          {4, "写数据失败！控制器与从站设备通信超时！", "读数据失败！控制器与从站设备通信超时！"},
                          {5, "写数据失败！控制器与从站设备通信校验错误！", "读数据失败！控制器与从站设备通信校验错误！"}};
    for (const Case& c : cases) {
      // The slave list starts at slave 1, so slave 3 is index 2.
      page.SlaveList()->setCurrentIndex(c.slave - 1);
      const int before = page.Messages()->count();
      page.WriteButton()->click();
      // Each click waits for its own message, so the write line always comes before the read line
      // at before and before + 1.
      QTRY_COMPARE(page.Messages()->count(), before + 1);
      page.ReadButton()->click();
      QTRY_COMPARE(page.Messages()->count(), before + 2);
      QCOMPARE(page.Messages()->item(before)->text(), QString::fromUtf8(c.write));
      QCOMPARE(page.Messages()->item(before + 1)->text(), QString::fromUtf8(c.read));
    }
  }

  void analogPageClampsAndRestoresTheEnableWord() {
    QVERIFY(sim_.Client().Connected());
    // 0x5A goes into the enable word before the page exists, so it is the value the page reads
    // when shown.
    sim_.Client().Run(nullptr, [](LinkSession& s) { WriteRegister(s, 0x266, 1, 0, 0x5A); });
    sim_.Client().Settle();
    {
      CHandADDA page(context_, QStringLiteral("模拟量诊断"), nullptr);
      // The note is hidden before the page has been shown.
      QVERIFY(!page.Note()->isVisibleTo(&page));
      page.show();
      QTRY_VERIFY(page.Filled());
      page.VoltsField(1)->setText(QStringLiteral("12"));
      // setText does not emit editingFinished, so it is sent by hand to make the page clamp the
      // entry; 12 becomes the 10.000 limit.
      emit page.VoltsField(1)->editingFinished();
      QCOMPARE(page.VoltsField(1)->text(), QStringLiteral("10.000"));
      page.OutputTick(1)->setChecked(true);
      // 1024 counts on input 2 must read as 2.500 in row 2, column 2.
      QCOMPARE(Control("analog-in 2 1024"), QStringLiteral("ok"));
      QTRY_COMPARE(page.Inputs()->item(2, 2) ? page.Inputs()->item(2, 2)->text() : QString(), QStringLiteral("2.500"));
      // The word is overwritten while the page is open. Finding 0x5A afterwards shows that the
      // page restores the value it read on showing, not the value present when it hides.
      sim_.Client().Run(nullptr, [](LinkSession& s) { WriteRegister(s, 0x266, 1, 0, 0); });
      page.hide();
      // The block then ends, destroying the page before the word is checked.
      sim_.Client().Settle();
    }
    // The word read on showing is back; the output got 4095.
    QCOMPARE(Value("get register -1 0x266"), 0x5AL);
    // The lambda keeps its own copy of the pointer, so the vector it fills stays alive however the
    // link runs it.
    auto words = std::make_shared<std::vector<uint16_t>>();
    sim_.Client().Run(nullptr, [words](LinkSession& s) { ReadAnalogOutputs(s, *words); });
    sim_.Client().Settle();
    QVERIFY(words->size() >= 24);
    // Output 1 was clamped to 10 V and ticked, and its word reads 4095.
    QCOMPARE(int((*words)[1]), 4095);
    QCOMPARE(int((*words)[17]), 1);
    QVERIFY(messages_.shown.isEmpty());
  }

  void trafficWindowListsTheExchanges() {
    CHandErr page(context_, QStringLiteral("错误诊断"), nullptr);
    page.show();
    // The window is created as a child of the page, which is how findChild finds it.
    page.TrafficButton()->click();
    auto* window = page.findChild<CTrafficWindow*>();
    QVERIFY(window);
    // More than three lines shows that several polling exchanges have been recorded.
    QTRY_VERIFY(window->Lines()->count() > 3);
    // An index above 0 means the entry exists and is not the filter's first entry.
    QTRY_VERIFY(window->Filter()->findText(QStringLiteral("ReadSystemError")) > 0);
    // Once this entry is chosen, every listed line must be that same system-error exchange with
    // its request bytes.
    window->Filter()->setCurrentIndex(window->Filter()->findText(QStringLiteral("ReadSystemError")));
    QVERIFY(window->Lines()->count() > 0);
    for (int i = 0; i < window->Lines()->count(); ++i)
      QVERIFY(window->Lines()->item(i)->text().contains(QStringLiteral(" ReadSystemError result 255 attempts 1 > 01 42 0C 01 00 07 0F 01 ")));
    const std::string path = install_->Path("tmp/traffic.txt");
    // The export goes to a file inside the temporary installation.
    QVERIFY(window->ExportTo(QString::fromStdString(path)));
    std::string text;
    QVERIFY(ReadFileText(path, text) == ReadResult::kOk);
    QVERIFY(text.find("ReadSystemError") != std::string::npos);
    QVERIFY(text.find("ReadAxisErrors") == std::string::npos);  // the filter applies
    window->close();
  }
};

}  // namespace zel

// QTEST_MAIN creates the application and runs the private slots in the order they are declared,
// which the shared simulator state depends on.
QTEST_MAIN(zel::HandPagesSimTest)
#include "hand_pages_sim_test.moc"
