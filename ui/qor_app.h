#pragma once
// The editor's application object. Keys behave as on any desktop program: Escape closes the popup,
// dialog or question it is pressed in (as its cancel or "否" button) and does nothing on a page or
// the main window; a dialog opens with the focus on its first editable field; a file dialog lists
// whole names.
#include <QApplication>
#include <QObject>
#include <QString>

class QWidget;

namespace zel {

class DesktopFilter : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// True for a field the user types or chooses a value in: a line edit, spin box, combo box or
// multi-line edit that is visible, enabled, writable and reached by Tab.
bool IsEditableField(const QWidget* widget);
// Focuses the first editable field of `scope` in its window's Tab order; false when it has none.
bool FocusFirstField(QWidget* scope);

class CQorCtrApp : public QApplication {
  Q_OBJECT
 public:
  CQorCtrApp(int& argc, char** argv);
  ~CQorCtrApp() override;

 private:
  DesktopFilter key_filter_;
};

}  // namespace zel
