#include "ui/qor_app.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace zel {
namespace {

// Escape belongs to dialogs and to popups (menus, open combo boxes); anywhere else it is dropped.
bool EscapeBelongsTo(QObject* watched) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr) return true;  // the application or a window handle: passed on to a widget later
  const QWidget* window = widget->window();
  return qobject_cast<const QDialog*>(window) != nullptr || window->windowType() == Qt::Popup;
}

// Qt's own file dialog: the detailed list, wide enough and with the name column taking the room, so
// long program names are shown whole.
void FitFileDialog(QFileDialog* dialog) {
  dialog->setViewMode(QFileDialog::Detail);
  const QRect screen = dialog->screen() ? dialog->screen()->availableGeometry() : QRect(0, 0, 1366, 768);
  dialog->resize(std::min(960, screen.width() - 40), std::min(600, screen.height() - 60));
  for (QTreeView* tree : dialog->findChildren<QTreeView*>()) {
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < tree->header()->count(); ++column)
      tree->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
}

}  // namespace

bool IsEditableField(const QWidget* widget) {
  if (widget == nullptr || !widget->isVisible() || !widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus))
    return false;
  if (auto* edit = qobject_cast<const QLineEdit*>(widget)) return !edit->isReadOnly();
  if (auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) return !spin->isReadOnly();
  if (qobject_cast<const QComboBox*>(widget) != nullptr) return true;
  if (auto* text = qobject_cast<const QPlainTextEdit*>(widget)) return !text->isReadOnly();
  if (auto* text = qobject_cast<const QTextEdit*>(widget)) return !text->isReadOnly();
  return false;
}

bool FocusFirstField(QWidget* scope) {
  if (scope == nullptr) return false;
  // The window's Tab chain, from its start, limited to the scope.
  QWidget* window = scope->window();
  QWidget* widget = window;
  do {
    widget = widget->nextInFocusChain();
    // A combo box's own line edit is reached through the combo box.
    if (qobject_cast<QComboBox*>(widget->parentWidget()) != nullptr) continue;
    if ((widget == scope || scope->isAncestorOf(widget)) && IsEditableField(widget)) {
      widget->setFocus(Qt::TabFocusReason);
      return true;
    }
  } while (widget != window);
  return false;
}

bool DesktopFilter::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride || type == QEvent::KeyRelease) {
    if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !EscapeBelongsTo(watched)) return true;
  }
  if (type == QEvent::Show) {
    if (auto* files = qobject_cast<QFileDialog*>(watched); files != nullptr && files->isWindow()) FitFileDialog(files);
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog != nullptr && dialog->isWindow()) {
      // Once the dialog is laid out and shown: a dialog that focused a field of its own keeps it.
      QPointer<QDialog> shown(dialog);
      QTimer::singleShot(0, dialog, [shown] {
        if (shown && !IsEditableField(shown->focusWidget())) FocusFirstField(shown);
      });
    }
  }
  return QObject::eventFilter(watched, event);
}

CQorCtrApp::CQorCtrApp(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("zelworks"));
  setOrganizationName(QStringLiteral("Kelvane"));
  installEventFilter(&key_filter_);
}

CQorCtrApp::~CQorCtrApp() = default;

}  // namespace zel
