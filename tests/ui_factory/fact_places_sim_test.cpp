// The preset positions page against zelsim on a pseudo-terminal: the live row follows the simulated
// axes through the link worker, the jog popup opened from the page moves an axis, and "获取坐标" puts
// the axis's position into the value field.
#include <QButtonGroup>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

#include <memory>

#include "services/workspace.h"
#include "tests/support/page_fixture.h"
#include "tests/ui/simulator_link.h"
#include "ui/choosers/popup_jog.h"
#include "ui/factory/fact_places.h"
#include "ui/link_client.h"
#include "ui/styled_controls.h"

namespace zel {

class FactPlacesSimTest : public QObject, protected test::PageFixture {
  Q_OBJECT

 private:
  test::SimulatorLink sim_;

 private slots:
  void initTestCase() {
    QVERIFY(sim_.Start());
    OpenInstallation();
    context_.link = &sim_.Client();
  }

  void positionsFollowTheAxesAndTheJogMovesOne() {
    LinkClient& link = sim_.Client();
    QTRY_VERIFY(link.Connected());

    CFact_Pos page(context_, QStringLiteral("定点"), nullptr);
    page.resize(1216, 712);
    page.show();
    const int x = CFactPlacesPage::kFirstAxisColumn;
    QTRY_COMPARE(page.List()->item(0, x)->text(), QStringLiteral("0.000"));

    // The jog popup from the page: one step of 2.5 units on X in the positive direction.
    test::PopupScript script;
    script.Then([](QWidget* popup) {
      auto* jog = qobject_cast<CPopup_Jog*>(popup);
      QVERIFY(jog);
      jog->Modes()->button(1)->click();
      jog->StepField()->setText(QStringLiteral("2.5"));
      jog->AxisButton(0, true)->click();
      test::PopupScript::Click(QStringLiteral("关闭"))(popup);
    });
    page.JogButton()->click();
    QCOMPARE(script.Unanswered(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(page.List()->item(0, x)->text(), QStringLiteral("2.500"), 10000);
    QCOMPARE(QString::fromStdString(sim_.Control("get position 0")), QStringLiteral("ok 2500"));

    // "获取坐标" for the cell of position 3 on X.
    page.List()->setCurrentCell(3, x);
    emit page.List()->cellClicked(3, x);
    page.GetButton()->click();
    QTRY_COMPARE(page.ValueField()->text(), QStringLiteral("2.500"));
    page.ModifyButton()->click();
    QCOMPARE(workspace_->Factory().workpos.pos[2].a[0], 2.5);
    QVERIFY(messages_.shown.isEmpty());

    // Hidden, the page stops polling: nothing more is asked of the controller.
    page.hide();
    QTRY_COMPARE(link.Pending(&page), 0);
    const std::string before = sim_.Control("count");
    QTest::qWait(300);
    QCOMPARE(sim_.Control("count"), before);
  }
};

}  // namespace zel

QTEST_MAIN(zel::FactPlacesSimTest)
#include "fact_places_sim_test.moc"
