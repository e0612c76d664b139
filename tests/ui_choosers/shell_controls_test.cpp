// Looks of the shell's shared controls that a newcomer stumbled on: the item menu marks the item under
// the mouse as well as the selected one, and a combo box's list opens below it at a usable size.
#include <QAbstractItemView>
#include <QApplication>
#include <QScreen>
#include <QtTest>

#include "ui/styled_controls.h"

namespace zel {
namespace {

// The colour in the middle of a widget as drawn.
QColor Middle(QWidget& widget) {
  const QImage image = widget.grab().toImage();
  return image.pixelColor(image.width() / 2, image.height() / 2);
}

bool Yellowish(const QColor& c) { return c.blue() + 60 < c.red() && c.blue() + 60 < c.green(); }

}  // namespace

class ShellControlsTest : public QObject {
  Q_OBJECT

 private slots:
  void menuItemsLightUpUnderTheMouse() {
    QWidget window;
    window.resize(400, 200);
    auto* plain = new CMyButton(QStringLiteral("普通"), &window);
    auto* item = new CMyButton(QStringLiteral("电机"), &window);
    auto* current = new CMyButton(QStringLiteral("常规"), &window);
    plain->setGeometry(0, 0, 140, 44);
    item->setGeometry(0, 50, 140, 44);
    current->setGeometry(0, 100, 140, 44);
    item->SetSelected(false);  // items of a menu take part in its selection
    current->SetSelected(true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QColor item_idle = Middle(*item);
    QVERIFY(!Yellowish(item_idle));
    const struct {
      CMyButton* button;
      bool yellow;
      const char* why;
    } cases[] = {
        {item, true, "a menu item under the mouse lights up"},
        {current, true, "the selected item stays yellow under the mouse"},
        {plain, false, "other buttons keep their grey hover face"},
    };
    for (const auto& c : cases) {
      QTest::mouseMove(c.button);
      QTRY_COMPARE(c.button->CurrentLook(), CMyButton::Look::Hover);
      QVERIFY2(Yellowish(Middle(*c.button)) == c.yellow, c.why);
    }
  }

  void comboListOpensBelowTheBoxAtAUsableSize() {
    QWidget window;
    window.resize(400, 500);
    auto* box = new XPComboBox(&window);
    box->setGeometry(20, 20, 150, 24);
    for (int i = 1; i <= 20; ++i) box->addItem(QStringLiteral("COM%1 /dev/ttyUSB%2").arg(i).arg(i - 1));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    box->showPopup();
    QWidget* popup = box->view()->window();
    QTRY_VERIFY(popup->isVisible());
    const QRect list = popup->geometry();
    const QRect field(box->mapToGlobal(QPoint(0, 0)), box->size());
    QVERIFY2(list.top() >= field.bottom(), "the list does not cover its own box");
    QVERIFY(list.width() >= field.width());
    // Every row of the longest text fits, and a dozen rows show at once.
    QVERIFY(list.width() >= box->view()->sizeHintForColumn(0));
    QVERIFY(list.height() >= XPComboBox::kPopupRows * box->view()->sizeHintForRow(0));
    QVERIFY(box->view()->sizeHintForRow(0) >= box->fontMetrics().height() + 8);
    box->hidePopup();
  }
};

}  // namespace zel

QTEST_MAIN(zel::ShellControlsTest)
#include "shell_controls_test.moc"
