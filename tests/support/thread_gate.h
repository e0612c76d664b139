#pragma once
// A gate that holds a worker thread inside its work until the test opens it, so a test can act while
// the worker is known to be busy.
#include <condition_variable>
#include <mutex>

namespace zel::test {

class ThreadGate {
 public:
  // Called on the worker: says it got here, then waits until the gate is opened.
  void Hold() {
    std::unique_lock<std::mutex> lock(mutex_);
    reached_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
  }
  // Called by the test: waits until a worker is held.
  void WaitReached() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return reached_; });
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool reached_ = false;
  bool open_ = false;
};

}  // namespace zel::test
