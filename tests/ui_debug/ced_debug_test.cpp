// The debug page against zelsim on a pseudo-terminal with the demo installation's DEMO1 (Y01 on; X
// moves 100 further; X and Y to (0, 50); 0.5 s delay; Y01 off): two fast presses of "启动调试" start one
// enter worker, a range marks its executing line in the program list apart from the selection and
// names the line it finished, a breakpoint stop is announced, "退出调试" leaves; the
// controller left in its debug environment is left with no program loaded; the two watch popups.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QtTest>

#include <memory>

#include "compile/build_selection.h"
#include "core/analog_display.h"
#include "link/commands.h"
#include "services/workspace.h"
#include "tests/ui/page_test_support.h"
#include "tests/ui/simulator_link.h"
#include "tests/ui_debug/demo_workspace.h"
#include "ui/debug/ced_debug.h"
#include "ui/debug/debug_popups.h"
#include "ui/link_client.h"
#include "ui/styled_controls.h"

namespace zel {

class CedDebugTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::SimulatorLink> sim_;
  std::unique_ptr<test::DemoWorkspace> demo_;
  test::RecordingMessages messages_;
  PageContext context_;

  QStringList Lines(const CED_Debug& page) const {
    QStringList lines;
    for (int i = 0; i < page.Messages()->count(); ++i) lines << page.Messages()->item(i)->text();
    return lines;
  }
  QString LastLine(const CED_Debug& page) const {
    const QStringList lines = Lines(page);
    return lines.isEmpty() ? QString() : lines.last();
  }

 private slots:
  void init() {
    sim_ = std::make_unique<test::SimulatorLink>();
    QVERIFY(sim_->Start());
    demo_ = std::make_unique<test::DemoWorkspace>();
    QVERIFY(demo_->Get());
    messages_.shown.clear();
    context_ = PageContext();
    context_.workspace = demo_->Get();
    context_.link = &sim_->Client();
    context_.messages = &messages_;
    QTRY_VERIFY(sim_->Client().Connected());
  }
  void cleanup() {
    demo_.reset();
    sim_.reset();
  }

  void twoFastPressesEnterOnceAndARangeHighlightsItsLine() {
    const BuildSelection before = context_.workspace->Selection();
    CED_Debug page(context_, QStringLiteral("程序调试"), nullptr);
    page.resize(1216, 712);
    page.show();
    page.LoadProgram(QStringLiteral("DEMO1"));
    QCOMPARE(page.ProgramList()->rowCount(), 5);

    page.StartButton()->click();
    page.StartButton()->click();
    QCOMPARE(Lines(page), QStringList{QStringLiteral("正在启动调试中...")});
    QTRY_COMPARE_WITH_TIMEOUT(page.StartButton()->text(), QStringLiteral("退出调试"), 30000);
    QVERIFY(page.StartButton()->isChecked());
    const QStringList entered = Lines(page);
    QCOMPARE(entered.count(QStringLiteral("生成成功！")), 1);
    QCOMPARE(entered.last(), QStringLiteral("调试环境准备完成，可以开始调试！"));
    QCOMPARE(QString::fromStdString(sim_->Control("count 0xF6")), QStringLiteral("ok 1"));
    QCOMPARE(context_.workspace->Selection().package_name, before.package_name);
    QCOMPARE(context_.workspace->Selection().slot_programs, before.slot_programs);

    // "执行一段" 2..3: line 3 waits for the two-second move of line 2 and is shown executing.
    page.StartField()->setText(QStringLiteral("2"));
    page.EndField()->setText(QStringLiteral("3"));
    page.RunButtonOf(RunButton::kRange)->click();
    QTRY_COMPARE_WITH_TIMEOUT(page.HighlightedRow(), 2, 10000);
    QCOMPARE(page.CurrentField()->text(), QStringLiteral("3"));
    QVERIFY(page.RunButtonOf(RunButton::kRange)->isChecked());
    QVERIFY(page.ProgramList()->item(2, 1)->background().style() != Qt::NoBrush);
    QVERIFY(page.ProgramList()->item(2, 0)->text().startsWith(QStringLiteral("▶")));
    QCOMPARE(page.ProgramList()->currentRow(), 0);  // the selection stays where the user put it
    sim_->Control("time-scale 20");
    QTRY_COMPARE_WITH_TIMEOUT(LastLine(page), QStringLiteral("第3行执行完毕"), 10000);
    QCOMPARE(page.HighlightedRow(), 3);  // the controller stands on line 4
    QCOMPARE(page.CurrentField()->text(), QStringLiteral("4"));
    QCOMPARE(page.StartField()->text(), QStringLiteral("4"));
    QVERIFY(!page.RunButtonOf(RunButton::kRange)->isChecked());
    QVERIFY(!page.ProgramList()->item(2, 0)->text().startsWith(QStringLiteral("▶")));

    // A breakpoint on line 5: "执行到结束" from line 4 stops before it and says so.
    page.ProgramList()->setCurrentCell(4, 1);
    page.BreakpointButton()->click();
    page.RunButtonOf(RunButton::kToEnd)->click();
    QTRY_COMPARE_WITH_TIMEOUT(LastLine(page), QStringLiteral("在第5行的断点停止"), 10000);
    const QStringList lines = Lines(page);
    QCOMPARE(lines.at(lines.size() - 2), QStringLiteral("第4行执行完毕"));
    QCOMPARE(page.HighlightedRow(), 4);
    QCOMPARE(page.ProgramList()->item(4, 0)->text(), QStringLiteral("▶ ● 005"));
    QCOMPARE(page.CurrentField()->text(), QStringLiteral("5"));

    page.StartButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(LastLine(page), QStringLiteral("已退出调试环境！"), 10000);
    QCOMPARE(page.StartButton()->text(), QStringLiteral("启动调试"));
    QVERIFY(Lines(page).contains(QStringLiteral("正在退出调试环境...")));
    QCOMPARE(page.HighlightedRow(), -1);
    QCOMPARE(page.CurrentField()->text(), QString());
    QVERIFY(messages_.shown.isEmpty());
  }

  void theControllersDebugEnvironmentIsLeftWithNoProgramLoaded() {
    QCOMPARE(QString::fromStdString(sim_->Control("set status 19 1")), QStringLiteral("ok"));
    CED_Debug page(context_, QStringLiteral("程序调试"), nullptr);
    page.show();
    QTRY_COMPARE(page.StartButton()->text(), QStringLiteral("退出调试"));
    page.StartButton()->click();
    QTRY_COMPARE_WITH_TIMEOUT(LastLine(page), QStringLiteral("已退出调试环境！"), 10000);
    QCOMPARE(QString::fromStdString(sim_->Control("get status 19")), QStringLiteral("ok 0"));
  }

  void thePopupsShowWhatThePollReads() {
    sim_->Client().Run(this, [](LinkSession& s) { WriteVariable(s, 512, 2.5); });
    sim_->Control("analog-in 0 2048");
    CED_Debug page(context_, QStringLiteral("程序调试"), nullptr);
    page.show();
    page.VariablesButton()->click();
    page.VariablesPopup()->AddVariable(512);
    QTRY_COMPARE(page.VariablesPopup()->List()->item(0, 1)->text(), QStringLiteral("2.500"));
    page.AnalogButton()->click();
    QVERIFY(page.AnalogPopup()->isVisible());
    QTRY_COMPARE(page.AnalogPopup()->Table()->item(0, int(AnalogColumn::kAdVoltage))->text(), QStringLiteral("5.000"));
    QVERIFY(page.AnalogPopup()->Note()->isHidden());

    // The variables popup's set button refuses an id that names no variable.
    page.VariablesPopup()->IdField()->setText(QStringLiteral("1024"));
    page.VariablesPopup()->SetButton()->click();
    QCOMPARE(messages_.shown, QStringList{QStringLiteral("无效的全局变量ID！")});

    page.hide();
    QVERIFY(!page.VariablesPopup()->isVisible());
    QVERIFY(!page.AnalogPopup()->isVisible());
  }
};

}  // namespace zel

QTEST_MAIN(zel::CedDebugTest)
#include "ced_debug_test.moc"
