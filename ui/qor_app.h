#pragma once
// The editor's application object: Escape never reaches a window, so it closes no page, popup or
// the main window.
#include <QApplication>
#include <QObject>

namespace zel {

class EscapeKeyFilter : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

class CQorCtrApp : public QApplication {
  Q_OBJECT
 public:
  CQorCtrApp(int& argc, char** argv);

 private:
  EscapeKeyFilter escape_filter_;
};

}  // namespace zel
