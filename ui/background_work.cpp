/*
 * Binds the owner that worker results reach, and unbinds it under the lock.
 */
#include "ui/background_work.h"

namespace zel {

BackgroundWork::BackgroundWork(QObject* receiver) { handoff_->receiver = receiver; }

BackgroundWork::~BackgroundWork() {
  std::lock_guard<std::mutex> lock(handoff_->mutex);
  handoff_->receiver = nullptr;
}

}  // namespace zel
