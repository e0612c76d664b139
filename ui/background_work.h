#pragma once
// The one way the window runs work that must not hold it up (a path worked out and drawn, an update
// check): on Qt's shared pool of worker threads, with the result handed back on the window thread.
// A view holds one as a member; once the view goes, results still on their way are dropped.
#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace zel {

class BackgroundWork {
 public:
  // `receiver` is the view that owns this member: results are delivered on its thread.
  explicit BackgroundWork(QObject* receiver);
  ~BackgroundWork();
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  // Runs `work()` on a worker, then `done(result)` on the receiver's thread, unless the owner is
  // gone by then.
  template <typename Work, typename Done>
  void Run(Work work, Done done) {
    QThreadPool::globalInstance()->start(
        [handoff = handoff_, work = std::move(work), done = std::move(done)]() mutable {
          auto result = std::make_shared<std::invoke_result_t<Work&>>(work());
          // Posted under the lock while the receiver surely exists; Qt drops a posted call whose
          // receiver is destroyed before it is delivered.
          std::lock_guard<std::mutex> lock(handoff->mutex);
          if (handoff->receiver == nullptr) return;
          QMetaObject::invokeMethod(
              handoff->receiver, [done = std::move(done), result]() mutable { done(std::move(*result)); },
              Qt::QueuedConnection);
        });
  }

 private:
  struct Handoff {
    std::mutex mutex;
    QObject* receiver = nullptr;
  };
  std::shared_ptr<Handoff> handoff_ = std::make_shared<Handoff>();
};

}  // namespace zel
