#pragma once
// One thread that owns a link session's exchanges. Requests (jobs on the session) are queued from
// any thread and run one after another in the order they were posted; results and link-state
// changes are reported through a listener, which the editor turns into signals. A polling page
// hands a whole cycle (a list of jobs) under one tag and drops what is left of it when it hides.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/link_session.h"

namespace zel {

using LinkJob = std::function<void(LinkSession&)>;
using LinkJobId = uint64_t;

// Called on the worker's thread.
class LinkWorkerListener {
 public:
  virtual ~LinkWorkerListener() = default;
  // A job ran (`ran` true) or was dropped before it started (cancelled, its tag dropped, or the
  // worker stopped).
  virtual void JobFinished(LinkJobId id, const std::string& tag, bool ran) = 0;
  // The session connected or lost its controller (LinkObserver::LinkChanged).
  virtual void LinkChanged(bool connected, const ControllerIdentity& identity) = 0;
  // A port error text (caption "错误"), LinkObserver::PortError.
  virtual void PortError(const std::string& text) = 0;
  // Axis pulse positions of a position read, LinkObserver::AxisPulsePositionsRead.
  virtual void AxisPulsePositionsRead(const std::array<int32_t, 16>& pulses) = 0;
};

class LinkWorker : private LinkObserver {
 public:
  // Becomes the session's observer until it stops. `listener` may be null.
  LinkWorker(LinkSession& session, LinkWorkerListener* listener);
  ~LinkWorker() override;
  LinkWorker(const LinkWorker&) = delete;
  LinkWorker& operator=(const LinkWorker&) = delete;

  // Queues one job; its id (0 once the worker stopped: the job is dropped at once).
  LinkJobId Post(LinkJob job, const std::string& tag = std::string());
  // Queues the jobs of one cycle back to back under `tag`; the ids in order.
  std::vector<LinkJobId> PostCycle(std::vector<LinkJob> jobs, const std::string& tag);
  // Drops a queued job; false when it already started or is unknown.
  bool Cancel(LinkJobId id);
  // Drops every queued job of `tag` (a running one finishes); the count dropped.
  size_t CancelTag(const std::string& tag);
  // Jobs waiting (the running one not counted).
  size_t Pending() const;
  // Blocks until the queue is empty and no job runs (tests, an orderly exit).
  void WaitIdle();
  // Lets the running job finish, drops the queue, ends the thread and gives the session's
  // observer back. Safe to call twice; the destructor calls it.
  void Stop();

  // True on the worker's own thread: a job may post more jobs but must not wait for them.
  bool OnWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  struct Entry {
    LinkJobId id;
    std::string tag;
    LinkJob job;
  };
  void Run();
  void Dropped(std::vector<Entry>& entries);
  void LinkChanged(bool connected, const ControllerIdentity& identity) override;
  void PortError(const std::string& text) override;
  void AxisPulsePositionsRead(const std::array<int32_t, 16>& pulses) override;

  LinkSession& session_;
  LinkWorkerListener* listener_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Entry> queue_;
  LinkJobId next_id_ = 1;
  bool running_job_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace zel
