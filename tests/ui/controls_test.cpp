// The page base's scrolling, the styled controls' looks and the message box.
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include "ui/my_dlg.h"
#include "ui/palette.h"
#include "ui/popup.h"
#include "ui/styled_controls.h"

using namespace zel;

// Each slot builds its widgets on its own stack, so no state carries from one test to the next.
class ControlsTest : public QObject {
  Q_OBJECT

 private slots:
  // A page designed 500 high in a 400-high area overflows by 100 pixels. The range counts 8-pixel
  // units rounded up, so 13, yet the offset stops at exactly 100, not 13 × 8 = 104.
  void pageScrollsInEightPixelUnits() {
    QWidget window;
    window.resize(800, 600);
    CMyDlg page(&window);
    page.SetDesignedSize(QSize(600, 500));
    page.PlaceInPageArea(QRect(150, 56, 600, 400));  // 100 pixels taller than its area
    window.show();
    QScrollBar* bar = page.VerticalScrollBar();
    QVERIFY(bar->isVisible());
    QCOMPARE(page.ScrollRange(), 13);  // ceil(100 / 8)
    const int arrows[] = {8, 16, 24};
    for (int expected : arrows) {
      bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      QCOMPARE(page.ScrollOffset(), expected);
      QCOMPARE(page.Content()->y(), -expected);
    }
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(page.ScrollOffset(), 64);  // 24 + 5 units of 8
    // Twenty more steps would reach 224, so the offset is clamped to the overflow.
    for (int i = 0; i < 20; ++i) bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(page.ScrollOffset(), 100);  // the end, and no further
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    QCOMPARE(page.ScrollOffset(), 0);
    // Stepping back from 0 stays at 0; the offset never goes negative.
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(page.ScrollOffset(), 0);
  }

  // Designed height equal to the area height leaves no overflow, so the range is 0 and the bar
  // stays hidden.
  void pageThatFitsDoesNotScroll() {
    QWidget window;
    CMyDlg page(&window);
    page.SetDesignedSize(QSize(600, 400));
    page.PlaceInPageArea(QRect(0, 0, 600, 400));
    window.show();
    QCOMPARE(page.ScrollRange(), 0);
    QVERIFY(!page.VerticalScrollBar()->isVisible());
  }

  void buttonFacesShadeFromDarkEdgesToLightMiddle() {
    const QColor face(240, 240, 240), dark(113, 103, 140);
    // The face is a 256-entry indexed palette, dark at both ends and the face colour at 128. With
    // 41 rows, row 20 is the middle row and rows 0 and 40 are the edges.
    const QImage image = MakeButtonFace(QSize(80, 41), face, dark);
    QCOMPARE(image.format(), QImage::Format_Indexed8);
    QCOMPARE(QColor(image.color(0)), dark);
    QCOMPARE(QColor(image.color(128)), face);
    QCOMPARE(QColor(image.color(255)), dark);
    // Middle row of the middle column is near index 128; the top and bottom rows near the ends.
    QVERIFY(qAbs(image.pixelIndex(40, 20) - 128) <= 4);
    QVERIFY(image.pixelIndex(40, 0) <= 4);
    QVERIFY(image.pixelIndex(40, 40) >= 251);
    // Hover: every palette colour 10 % toward the dark shade: 240 + (113 - 240) * 0.1 = 227.3 -> 227,
    // 240 + (103 - 240) * 0.1 = 226.3 -> 226, 240 + (140 - 240) * 0.1 = 230.
    const QImage hover = ShadeFace(image, dark, 10);
    QCOMPARE(QColor(hover.color(128)), QColor(227, 226, 230));
    // The dark entry is moved toward itself, so it stays unchanged: 113 + (113 − 113) × 0.1 = 113.
    QCOMPARE(QColor(hover.color(0)), dark);
  }

  void buttonLooksFollowTheMouse() {
    CMyButton button(QStringLiteral("测试"));
    button.resize(120, 40);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QCOMPARE(button.CurrentLook(), CMyButton::Look::Normal);
    QTest::mousePress(&button, Qt::LeftButton);
    QCOMPARE(button.CurrentLook(), CMyButton::Look::Pressed);
    // Released outside the button: back to normal, and no click.
    bool clicked = false;
    connect(&button, &QPushButton::clicked, this, [&] { clicked = true; });
    // The point (300, 300) lies outside the 120 × 40 button, so releasing there cancels the press.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(300, 300));
    QCOMPARE(button.CurrentLook(), CMyButton::Look::Normal);
    QVERIFY(!clicked);
    // Selected overrides the normal look and still holds after a real click.
    button.SetSelected(true);
    QCOMPARE(button.CurrentLook(), CMyButton::Look::Selected);
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(clicked);
    QCOMPARE(button.CurrentLook(), CMyButton::Look::Selected);
  }

  void editFrameMarksFocusUnlessReadOnly_data() {
    QTest::addColumn<bool>("read_only");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<QColor>("frame");
    const QColor white(250, 250, 250), black(3, 3, 3);
    QTest::newRow("idle") << false << false << white;
    QTest::newRow("focused") << false << true << black;
    QTest::newRow("read-only focused") << true << true << white;
  }
  void editFrameMarksFocusUnlessReadOnly() {
    QFETCH(bool, read_only);
    QFETCH(bool, focused);
    QFETCH(QColor, frame);
    QWidget window;
    // A second edit exists to hold focus in the unfocused rows. The edit is moved down 40 pixels
    // so the two do not overlap.
    auto* other = new CMyEdit(&window);
    auto* edit = new CMyEdit(&window);
    edit->move(0, 40);
    edit->setReadOnly(read_only);
    window.show();
    // The window must be active before either edit can take focus.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    (focused ? edit : other)->setFocus();
    QTRY_COMPARE(edit->hasFocus(), focused);
    QCOMPARE(edit->FrameColour(), frame);
  }

  void messageBoxButtonsByType_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("click");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<bool>("yes");
    // An OK box shows one button; a yes/no box shows two. Yes() is true only after clicking 是, and
    // 否 leaves the dialog not accepted.
    QTest::newRow("ok") << int(CPopup_Warn::kOk) << "确定" << QStringList{"确定"} << true << false;
    QTest::newRow("yes") << int(CPopup_Warn::kYesNo) << "是" << QStringList{"是", "否"} << true << true;
    QTest::newRow("no") << int(CPopup_Warn::kYesNo) << "否" << QStringList{"是", "否"} << false << false;
  }
  void messageBoxButtonsByType() {
    QFETCH(int, type);
    QFETCH(QString, click);
    QFETCH(QStringList, buttons);
    QFETCH(bool, confirmed);
    QFETCH(bool, yes);
    CPopup_Warn box(QStringLiteral("文本"), MessageTitleText(MessageTitle::Warning), type);
    QStringList shown;
    for (QPushButton* b : box.findChildren<QPushButton*>()) shown << b->text();
    QCOMPARE(shown, buttons);
    QCOMPARE(box.findChild<QGroupBox*>()->title(), QStringLiteral("警告"));
    box.show();
    // findChild with a string matches objectName, so each button's object name must equal its
    // text.
    QTest::mouseClick(box.findChild<QPushButton*>(click), Qt::LeftButton);
    QCOMPARE(box.result() == QDialog::Accepted, confirmed);
    QCOMPARE(box.Yes(), yes);
  }

  void messageTextIsShownWithoutLineEndsAndTabRuns() {
    const QString text = QStringLiteral("无法连接设备！请检查：\r\n\t\t\t1、串口。\r\n\t\t2、控制器。");
    // Line ends become \n, and the tab runs after them disappear.
    QCOMPARE(ShownMessage(text), QStringLiteral("无法连接设备！请检查：\n1、串口。\n2、控制器。"));
    CPopup_Warn box(text, QStringLiteral("提示"), CPopup_Warn::kOk);
    QCOMPARE(box.Text(), text);  // the box keeps the exact text
  }

  void popupMovesWhenItsBackgroundIsDragged() {
    CPopup_Warn box(QStringLiteral("x"), QStringLiteral("提示"), CPopup_Warn::kOk);
    box.move(100, 100);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QPoint start = box.pos();
    QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(5, 5));
    // The move event is built by hand so it carries the held left button. The drag from (5, 5) to
    // (45, 25) should shift the box by (40, 20).
    QMouseEvent move(QEvent::MouseMove, QPointF(45, 25), box.mapToGlobal(QPointF(45, 25)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &move);
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(45, 25));
    QCOMPARE(box.pos(), start + QPoint(40, 20));
  }

  void lampImagesAreOurPngs() {
    CMyStaticPNG lamp;
    QVERIFY(lamp.SetImage(kPngLampConnected));
    QCOMPARE(lamp.sizeHint(), QSize(46, 46));
    QVERIFY(lamp.SetImage(kPngLampDisconnected));
    QCOMPARE(lamp.sizeHint(), QSize(46, 46));
    // 210 is not a known image: SetImage fails and the image number goes back to 0.
    QVERIFY(!lamp.SetImage(210));
    QCOMPARE(lamp.Image(), 0);
  }
};

// QTEST_MAIN supplies the QApplication and runs each private slot. The moc include is needed
// because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(ControlsTest)
#include "controls_test.moc"
