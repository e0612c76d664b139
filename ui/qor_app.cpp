#include "ui/qor_app.h"

#include <QKeyEvent>

namespace zel {

bool EscapeKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride || type == QEvent::KeyRelease) {
    if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) return true;
  }
  return QObject::eventFilter(watched, event);
}

CQorCtrApp::CQorCtrApp(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("zelworks"));
  setOrganizationName(QStringLiteral("Kelvane"));
  installEventFilter(&escape_filter_);
}

}  // namespace zel
