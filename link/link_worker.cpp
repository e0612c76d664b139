/*
 * Runs session jobs on one background thread, in posting order. Post, PostCycle and the Cancel
 * calls work on queue_ under mutex_, and Run takes entries from its front. mutex_ also guards
 * next_id_, running_job_ and stopping_. wake_ wakes Run when work arrives or on stop, and idle_
 * wakes WaitIdle after each finished or dropped job. Listener callbacks, session events and jobs
 * themselves all run with the lock released.
 */
#include "link/link_worker.h"

#include <algorithm>

#include "link/connection.h"

namespace zel {

LinkWorker::LinkWorker(LinkSession& session, LinkWorkerListener* listener) : session_(session), listener_(listener) {
  // The observer is set before the thread starts, so events raised while any job runs reach the
  // listener.
  session_.SetObserver(this);
  thread_ = std::thread([this] { Run(); });
}

LinkWorker::~LinkWorker() { Stop(); }

LinkJobId LinkWorker::Post(LinkJob job, const std::string& tag) {
  std::vector<LinkJobId> ids = PostCycle({std::move(job)}, tag);
  // Ids start at 1, so 0 never names a queued job and marks a post refused by a stopping worker.
  return ids.empty() ? 0 : ids.front();
}

std::vector<LinkJobId> LinkWorker::PostCycle(std::vector<LinkJob> jobs, const std::string& tag) {
  std::vector<LinkJobId> ids;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A refused cycle gives no JobFinished calls; its jobs are simply destroyed.
    if (stopping_) return ids;
    for (LinkJob& job : jobs) {
      ids.push_back(next_id_);
      queue_.push_back({next_id_++, tag, std::move(job)});
    }
  }
  wake_.notify_one();
  return ids;
}

bool LinkWorker::Cancel(LinkJobId id) {
  std::vector<Entry> dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = std::find_if(queue_.begin(), queue_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == queue_.end()) return false;
    dropped.push_back(std::move(*it));
    queue_.erase(it);
  }
  // Listener calls come after the lock is released, so a listener may call Post or Cancel without
  // deadlocking on mutex_.
  Dropped(dropped);
  idle_.notify_all();
  return true;
}

size_t LinkWorker::CancelTag(const std::string& tag) {
  std::vector<Entry> dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = queue_.begin(); it != queue_.end();) {
      if (it->tag == tag) {
        dropped.push_back(std::move(*it));
        it = queue_.erase(it);
      } else {
        ++it;
      }
    }
  }
  Dropped(dropped);
  idle_.notify_all();
  return dropped.size();
}

size_t LinkWorker::Pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

void LinkWorker::WaitIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Called from within a job, this never returns, because running_job_ stays true until that job
  // ends.
  idle_.wait(lock, [this] { return !running_job_ && (queue_.empty() || stopping_); });
}

void LinkWorker::Stop() {
  std::vector<Entry> dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    // The entries are moved out so their JobFinished(false) calls can be made outside the lock.
    dropped.assign(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
    queue_.clear();
  }
  wake_.notify_one();
  Dropped(dropped);
  idle_.notify_all();
  // A job stopping its own worker: the thread ends after that job and the destructor joins it.
  if (OnWorkerThread() || !thread_.joinable()) return;
  thread_.join();
  session_.SetObserver(nullptr);
}

void LinkWorker::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // stopping_ is tested before the queue, so nothing queued is run once Stop has begun.
    if (stopping_) return;
    Entry entry = std::move(queue_.front());
    queue_.pop_front();
    running_job_ = true;
    // The running entry is no longer in queue_, so Cancel returns false for it and Pending does
    // not count it.
    lock.unlock();
    entry.job(session_);
    // Whichever page's exchanges failed, the link's rule sees them all: after too many in a row the
    // line is closed and the link reported disconnected.
    CheckLink(session_);
    if (listener_) listener_->JobFinished(entry.id, entry.tag, true);
    lock.lock();
    running_job_ = false;
    // running_job_ is cleared under the lock before the notify, so a WaitIdle waiter sees a
    // consistent state.
    idle_.notify_all();
  }
}

void LinkWorker::Dropped(std::vector<Entry>& entries) {
  if (!listener_) return;
  for (const Entry& e : entries) listener_->JobFinished(e.id, e.tag, false);
}

void LinkWorker::LinkChanged(bool connected, const ControllerIdentity& identity) {
  if (listener_) listener_->LinkChanged(connected, identity);
}

void LinkWorker::PortError(const std::string& text) {
  if (listener_) listener_->PortError(text);
}

void LinkWorker::AxisPulsePositionsRead(const std::array<int32_t, 16>& pulses) {
  if (listener_) listener_->AxisPulsePositionsRead(pulses);
}

}  // namespace zel
