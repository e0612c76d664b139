// Teaching against zelsim on a pseudo-terminal, through the link worker: the dialog selects the
// hand-wheel on opening, shows the positions the simulator holds, takes them into the line on the
// first press of the teach key, confirms on the second, and releases the hand-wheel as it closes.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

#include "pages/dialogs/motion_editors.h"
#include "services/workspace.h"
#include "tests/support/page_fixture.h"
#include "tests/ui/simulator_link.h"
#include "ui/dialogs/ccmd_main.h"
#include "ui/dialogs/cmd_dlg.h"
#include "ui/link_client.h"
#include "ui/page_context.h"

namespace zel {
// Unlike a shared fixture, each slot gets a new installation and a new simulator, built in init
// and dropped in cleanup, so no hand-wheel or coordinate state carries between slots.
class DialogsTeachTest : public QObject, protected test::PageFixture {
  Q_OBJECT

 private:
  // Held by unique_ptr so it can be created per slot in init and destroyed in cleanup.
  std::unique_ptr<test::SimulatorLink> sim_;

  std::string Sim(const std::string& command) { return sim_->Control(command); }
  // Used before every simulator query so the dialog's requests have gone through first.
  void Settle() { sim_->Client().Settle(); }

 private slots:
  void init() {
    OpenInstallation();
    sim_ = std::make_unique<test::SimulatorLink>();
    QVERIFY(sim_->Start());
    // Set before any dialog is built; the dialog takes its link from context_.
    context_.link = &sim_->Client();
  }
  void cleanup() {
    // The simulator goes first, while the installation is still open.
    sim_.reset();
    CloseInstallation();
  }

  void teachKeyFillsTheTickedAxesThenConfirms() {
    InstructionRecord line(code::kLine);
    line.SetInt(Field::kLineAxisMask, 0b10);  // Y
    line.SetInt(Field::kLineSpeedMode, 1);
    line.SetReal(Field::kLineSpeed, 10);
    CCMD_Main dialog(context_, line, 3, "");
    dialog.show();
    Settle();
    // "ok 0 0" right after opening shows that the dialog selected the hand-wheel.
    QCOMPARE(Sim("get handwheel"), std::string("ok 0 0"));

    // The user picks Y at x 100 and turns the wheel 25 detents: Y moves 2500 pulses, 2.5 units.
    auto combos = dialog.findChildren<QComboBox*>();
    // The first two combos are axis and ratio. activated is emitted by hand because
    // setCurrentIndex only emits currentIndexChanged.
    QComboBox* axis = combos[0];
    QComboBox* ratio = combos[1];
    axis->setCurrentIndex(1);
    emit axis->activated(1);
    ratio->setCurrentIndex(2);
    emit ratio->activated(2);
    Settle();
    // Axis index 1 and ratio index 2 reach the simulator as "1 2".
    QCOMPARE(Sim("get handwheel"), std::string("ok 1 2"));
    QCOMPARE(Sim("handwheel 25"), std::string("ok"));
    QTRY_COMPARE_WITH_TIMEOUT(dialog.Positions()->item(1, 1)->text(), QString("2.500"), 3000);

    // The first press copies the position into editor row 1 but leaves the dialog open.
    QCOMPARE(Sim("teach-key 1"), std::string("ok"));
    auto* editor = static_cast<LineEditor*>(dialog.Host().Editor());
    QTRY_COMPARE_WITH_TIMEOUT(editor->rows[1].value, std::string("2.500"), 3000);
    QVERIFY(dialog.isVisible());

    // The key must be released, counting one press, before the second press confirms; the 200 ms
    // pause keeps the two presses apart.
    Sim("teach-key 0");
    QTRY_COMPARE_WITH_TIMEOUT(dialog.Host().TeachPresses(), 1, 3000);
    QTest::qWait(200);
    Sim("teach-key 1");
    QTRY_COMPARE_WITH_TIMEOUT(dialog.result(), int(QDialog::Accepted), 3000);
    QCOMPARE(dialog.Record().Real(Field::kLineTarget, 1), 2.5);
    Settle();
    // After closing, the axis reads -1 and the ratio 2 stays.
    QCOMPARE(Sim("get handwheel"), std::string("ok -1 2"));
    QVERIFY(messages_.shown.isEmpty());
  }

  void cancellingReleasesTheHandwheelAndTheCoordinateListFollowsTheController() {
    Sim("set coordinate 2");
    auto dialog = std::make_unique<CCMD_Main>(context_, InstructionRecord(code::kDelay), 0, "");
    dialog->show();
    Settle();
    QComboBox* coordinate = dialog->findChildren<QComboBox*>()[2];
    // Index 5 after choosing entry 6 confirms the mapping: list entry = system + 1.
    QCOMPARE(coordinate->currentIndex(), 3);  // system 2 is entry 3
    coordinate->setCurrentIndex(6);
    emit coordinate->activated(6);
    Settle();
    QCOMPARE(Sim("get coordinate"), std::string("ok 5"));
    QCOMPARE(coordinate->currentIndex(), 6);
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    Settle();
    // Cancelling releases the axis to -1 and leaves ratio 0.
    QCOMPARE(Sim("get handwheel"), std::string("ok -1 0"));
  }

  void immediateActionsActOnTheController() {
    InstructionRecord position(code::kSetPosition);
    position.SetInt(Field::kSetPosAxis, 2);
    // -1.5 on axis 2 must reach the simulator as -1500 pulses, at 1000 per unit as in the teach
    // slot.
    position.SetReal(Field::kSetPosValue, -1.5);
    CCMD_Main dialog(context_, position, 0, "");
    dialog.show();
    QPushButton* now = nullptr;
    // The button is found by its text, since it has no object name.
    for (QPushButton* b : dialog.EditorView()->findChildren<QPushButton*>())
      if (b->text() == "立即改变控制器中轴的位置") now = b;
    QVERIFY(now);
    QTest::mouseClick(now, Qt::LeftButton);
    Settle();
    QCOMPARE(Sim("get position 2"), std::string("ok -1500"));
    QVERIFY(messages_.shown.isEmpty());
  }
};

}  // namespace zel

QTEST_MAIN(zel::DialogsTeachTest)
#include "dialogs_teach_test.moc"
