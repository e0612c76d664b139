/*
 * Installs a process-wide lock wait policy whose callbacks connect the waiting thread to the
 * window. Wait events are queued to the application object and handled by Tell on the window
 * thread. Tell counts the open waits, shows or updates one shared non-modal box, and closes it
 * when the last wait ends. While the window thread is itself waiting, between_tries keeps its
 * event loop turning without user input. The destructor installs a default policy again.
 */
#include "ui/lock_wait_notice.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QThread>

#include <chrono>

#include "platform/lock_wait.h"

namespace zel {

LockWaitNotice::LockWaitNotice(int seconds, QObject* parent) : QObject(parent), seconds_(seconds) {
  LockWaitPolicy policy;
  policy.give_up_after = std::chrono::seconds(seconds);
  // A queued call can arrive after this object is gone; the QPointer then makes it do nothing.
  QPointer<LockWaitNotice> self(this);
  policy.waiting = [self](LockWaitEvent event, long holder_pid) {
    // Any thread may wait; the notice is shown by the window thread.
    QMetaObject::invokeMethod(
        qApp, [self, event, holder_pid] { if (self) self->Tell(event, holder_pid); }, Qt::QueuedConnection);
  };
  policy.between_tries = [] {
    QCoreApplication* app = QCoreApplication::instance();
    // Drawing, timers and the link's results go on; what the user types or clicks waits with the thread.
    if (app && QThread::currentThread() == app->thread())
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  SetLockWaitPolicy(std::move(policy));
}

LockWaitNotice::~LockWaitNotice() {
  SetLockWaitPolicy(LockWaitPolicy{});
  // The box deletes itself when it is closed, and the QPointer is null by then; only a box still
  // open is deleted here.
  if (box_) box_->deleteLater();
}

void LockWaitNotice::Show(QMessageBox::Icon icon, const QString& text) {
  // One box is reused for every wait. Once closed it deletes itself and the QPointer clears, so
  // the next wait creates a new box.
  if (!box_) {
    box_ = new QMessageBox(icon, tr("提示"), text, QMessageBox::Ok);
    box_->setAttribute(Qt::WA_DeleteOnClose);
    box_->setWindowModality(Qt::NonModal);
    box_->setAccessibleName(tr("安装目录被占用"));
  }
  box_->setIcon(icon);
  box_->setText(text);
  box_->show();
}

void LockWaitNotice::Tell(LockWaitEvent event, long holder_pid) {
  if (event == LockWaitEvent::kWaiting) {
    ++waits_;
    const QString text = QString::fromStdString(LockWaitingText(holder_pid)) + QLatin1Char('\n') +
                         tr("最多等待%1秒。").arg(seconds_);
    Show(QMessageBox::Information, text);
    return;
  }
  // Any event other than kWaiting ends one told wait. The guard keeps the count at 0 when an end
  // arrives without its start.
  if (waits_ > 0) --waits_;
  if (event == LockWaitEvent::kGaveUp) {
    Show(QMessageBox::Warning, QString::fromStdString(LockGaveUpText(seconds_)));  // stays until closed
  } else if (waits_ == 0 && box_ && box_->icon() == QMessageBox::Information) {
    box_->close();
  }
}

}  // namespace zel
