#pragma once
// Waits on a lock of the installation that another program holds (the build lock, the settings folder,
// the registry), told to the user: after a second a notice that is not modal says so and names the
// holder when it can be read; it closes when the lock is had, and says so when the wait was given up
// after the stated time. A wait on the window thread keeps the windows drawn meanwhile.
#include <QMessageBox>
#include <QObject>
#include <QPointer>

#include "platform/file.h"

namespace zel {

class LockWaitNotice : public QObject {
  Q_OBJECT

 public:
  // Becomes the process's lock wait policy: notice after a second, give up after `seconds`. Made on
  // the window thread after the application object.
  explicit LockWaitNotice(int seconds, QObject* parent = nullptr);
  ~LockWaitNotice() override;

  // The notice on screen, or nullptr.
  QMessageBox* Box() const { return box_; }

 private:
  void Tell(LockWaitEvent event, long holder_pid);  // on the window thread
  void Show(QMessageBox::Icon icon, const QString& text);

  int seconds_;
  int waits_ = 0;  // waits told and not yet ended
  QPointer<QMessageBox> box_;
};

}  // namespace zel
