#pragma once
// The window thread's side of the link worker: pages hand it jobs that run on the worker thread, in
// order with every other exchange of the session, and get their completion back on the window thread.
// The window never waits on the serial line.
//
//   auto values = std::make_shared<std::vector<double>>();
//   link->Run(this, [values](LinkSession& s) { ReadAxisPositions(s, *values); },
//             [this, values] { ShowPositions(*values); });
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <memory>

#include "link/link_worker.h"

namespace zel {

class LinkClient : public QObject, private LinkWorkerListener {
  Q_OBJECT
 public:
  using Job = std::function<void(LinkSession&)>;
  using Done = std::function<void()>;

  // Starts the worker thread that owns `session`'s exchanges from now on; the session outlives this.
  // `also_tell` (may be null) hears the session's reports too, on the worker thread.
  explicit LinkClient(LinkSession& session, LinkObserver* also_tell = nullptr, QObject* parent = nullptr);
  ~LinkClient() override;

  // Queues `job`; when it has run, `done` runs on the window thread unless `owner` is gone by then.
  void Run(QObject* owner, Job job, Done done = {});
  // Drops the jobs of `owner` that have not started (a page that hides ends its polling).
  void Drop(QObject* owner);
  // Jobs of `owner` queued or running (a poll timer skips a tick while its last cycle is under way).
  int Pending(QObject* owner) const;
  // Waits until every job queued so far has run and their completions have been delivered (tests,
  // and the exit sequence before it closes the line).
  void Settle();

  // Counts the connections made so far: values read under an earlier one are not current any more.
  int Connection() const { return connection_.load(); }

  // The link state as last reported by the worker.
  bool Connected() const { return connected_; }
  LinkSession& Session() { return session_; }

 signals:
  void ConnectionChanged(bool connected);
  // A configuration step of a port or a write failed: the error box's text (caption "错误").
  void PortErrorReported(const QString& text);

 private:
  struct Waiting {
    QPointer<QObject> owner;
    const QObject* owner_key = nullptr;
    Done done;
  };
  // Called on the worker thread.
  void JobFinished(LinkJobId id, const std::string& tag, bool ran) override;
  void LinkChanged(bool connected, const ControllerIdentity& identity) override;
  void PortError(const std::string& text) override;
  void AxisPulsePositionsRead(const std::array<int32_t, 16>& pulses) override;
  void Deliver(LinkJobId id, bool ran);

  LinkSession& session_;
  LinkObserver* also_tell_;
  std::map<LinkJobId, Waiting> waiting_;  // window thread only
  bool connected_ = false;
  std::atomic<int> connection_{0};  // set on the worker thread as the link connects
  std::unique_ptr<LinkWorker> worker_;
};

}  // namespace zel
