// The popups that size themselves by the model in use, against zelsim on a pseudo-terminal through the
// link worker. The jog popup: a held jog moves the simulated axis and stops on release, on focus loss,
// when the popup is hidden and when it is closed; a step moves by the step distance. The simulator's
// request log shows each stop as it went out. The port chooser: the connected model's ports, else the
// chosen model's.
#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

#include <memory>

#include "link/connection.h"
#include "services/workspace.h"
#include "settings/catalogues.h"
#include "settings/system_settings.h"
#include "tests/support/page_fixture.h"
#include "tests/ui/simulator_link.h"
#include "ui/choosers/popup_jog.h"
#include "ui/choosers/popup_select.h"
#include "ui/link_client.h"
#include "ui/page_context.h"
#include "ui/styled_controls.h"

namespace zel {
namespace {

// The JogContinuous (0x99) requests of the simulator's log, oldest first: each as its payload bytes
// {axis, direction, speed as f32 little-endian}.
QList<QByteArray> JogRequests(const std::string& log) {
  QList<QByteArray> payloads;
  const QStringList words = QString::fromStdString(log).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (const QString& word : words.mid(1)) {
    const QByteArray frame = QByteArray::fromHex(word.toLatin1());
    // Frame: id, 0x42, then the packet 0x0C, id, direction, L, code, payload, check; CRC.
    if (frame.size() == 16 && quint8(frame[6]) == 0x99) payloads << frame.mid(7, 6);
  }
  return payloads;
}

// Payloads written out by hand: 50.0f is 0x42480000.
const QByteArray kStartXPlus = QByteArray::fromHex("000100004842");
const QByteArray kStopXPlus = QByteArray::fromHex("000100000000");

}  // namespace

class JogPopupTest : public QObject, protected test::PageFixture {
  Q_OBJECT

 private:
  std::unique_ptr<test::SimulatorLink> sim_;
  LinkClient* link_ = nullptr;

  std::string Sim(const std::string& command) { return sim_->Control(command); }
  bool Moving(int axis) { return Sim("get moving " + std::to_string(axis)) == "ok 1"; }
  // A jog popup on the simulator, active, with speed 50.
  std::unique_ptr<CPopup_Jog> OpenPopup() {
    auto popup = std::make_unique<CPopup_Jog>(context_);
    popup->show();
    QApplication::setActiveWindow(popup.get());
    if (!QTest::qWaitForWindowActive(popup.get())) return nullptr;
    link_->Settle();  // the controller's jog settings have arrived
    popup->SpeedField()->setText(QStringLiteral("50"));
    return popup;
  }
  // Presses X+ and checks the axis runs.
  void HoldXPlus(CPopup_Jog& popup) {
    QTest::mousePress(popup.AxisButton(0, true), Qt::LeftButton);
    QVERIFY(popup.Holding());
    link_->Settle();
    QTRY_VERIFY_WITH_TIMEOUT(Moving(0), 2000);
  }
  // The axis stands and the last jog request sent is the stop of X+.
  void ExpectStopped() {
    link_->Settle();
    QTRY_VERIFY_WITH_TIMEOUT(!Moving(0), 2000);
    const QList<QByteArray> jogs = JogRequests(Sim("log"));
    QVERIFY(!jogs.isEmpty());
    QCOMPARE(jogs.last(), kStopXPlus);
  }

 private slots:
  void init() {
    OpenInstallation();
    QVERIFY(workspace_->Models().Load(workspace_->Path("\\data\\sd8.isd")));
    sim_ = std::make_unique<test::SimulatorLink>();
    QVERIFY(sim_->Start());
    link_ = &sim_->Client();
    context_.link = link_;
  }
  void cleanup() {
    link_ = nullptr;
    sim_.reset();
    CloseInstallation();
  }

  void heldJogMovesAndStopsOnRelease() {
    auto popup = OpenPopup();
    QVERIFY(popup);
    QVERIFY(popup->AxisButton(3, true)->isVisibleTo(popup.get()));   // the 4-axis model's last axis
    QVERIFY(!popup->AxisButton(4, true)->isVisibleTo(popup.get()));  // beyond it: hidden
    Sim("log-clear");
    HoldXPlus(*popup);
    QTest::qWait(100);
    const int before = std::stoi(Sim("get position 0").substr(3));
    QVERIFY(before > 0);
    QTest::mouseRelease(popup->AxisButton(0, true), Qt::LeftButton);
    QVERIFY(!popup->Holding());
    ExpectStopped();
    QCOMPARE(JogRequests(Sim("log")), (QList<QByteArray>{kStartXPlus, kStopXPlus}));
    QVERIFY(messages_.shown.isEmpty());
  }

  void heldJogStopsWhenThePopupLosesTheFocus() {
    auto popup = OpenPopup();
    QVERIFY(popup);
    HoldXPlus(*popup);
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QTRY_VERIFY(!popup->isActiveWindow());
    QVERIFY(!popup->Holding());
    ExpectStopped();
    // The release that follows finds nothing to stop: one stop only.
    QTest::mouseRelease(popup->AxisButton(0, true), Qt::LeftButton);
    link_->Settle();
    QCOMPARE(JogRequests(Sim("log")).count(kStopXPlus), 1);
  }

  void heldJogStopsWhenThePopupIsHiddenOrClosed() {
    for (bool close : {false, true}) {
      auto popup = OpenPopup();
      QVERIFY(popup);
      HoldXPlus(*popup);
      if (close) {
        popup->close();
      } else {
        popup->hide();
      }
      QVERIFY(!popup->Holding());
      ExpectStopped();
    }
  }

  void stepModeMovesByTheStepDistance() {
    auto popup = OpenPopup();
    QVERIFY(popup);
    popup->Modes()->button(int(JogMode::kStep))->click();
    popup->StepField()->setText(QStringLiteral("2"));
    QTest::mouseClick(popup->AxisButton(2, false), Qt::LeftButton);
    QVERIFY(!popup->Holding());
    link_->Settle();
    // 1000 pulses per unit in the simulator: two units in the negative direction.
    QTRY_COMPARE_WITH_TIMEOUT(Sim("get position 2"), std::string("ok -2000"), 3000);
    QCOMPARE(Sim("count 0x99"), std::string("ok 0"));  // no continuous jog went out
  }

  void portChooserListsThePortsOfTheModelInUse() {
    workspace_->System().devType = 0x8040;  // chosen: 16 inputs; connected: zelsim's 0x804A, 32 inputs
    {
      CPopup_Select popup(context_, PortChooserMode::kInputsAndAxisPorts);
      QCOMPARE(popup.List()->count(), 32 + 4 * 5);
    }
    link_->Run(this, [](LinkSession& s) { Disconnect(s); });
    link_->Settle();
    QVERIFY(!link_->Connected());
    CPopup_Select popup(context_, PortChooserMode::kInputsAndAxisPorts);
    popup.show();
    QCOMPARE(popup.List()->count(), 16 + 4 * 5);
    QTest::mouseClick(popup.List()->viewport(), Qt::LeftButton, {},
                      popup.List()->visualItemRect(popup.List()->item(16)).center());
    QTest::mouseClick(popup.findChild<QAbstractButton*>(QStringLiteral("确定")), Qt::LeftButton);
    QCOMPARE(popup.result(), int(QDialog::Accepted));
    QCOMPARE(popup.Code(), 32);  // the first axis port
  }
};

}  // namespace zel

QTEST_MAIN(zel::JogPopupTest)
#include "jog_popup_test.moc"
