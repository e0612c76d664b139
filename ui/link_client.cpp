/*
 * Every job goes to the LinkWorker tagged with its owner's address, and its completion is kept in
 * waiting_ under the job id the worker returns. The worker reports finished jobs and link changes
 * on its own thread. Those reports are posted back as queued calls on this object, so waiting_,
 * connected_ and the signals are only touched on the window thread. Deliver then runs `done` only
 * when the job actually ran and its owner still exists.
 */
#include "ui/link_client.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "ui/qt_text.h"

namespace zel {
namespace {

// Jobs are tagged by their owner, so a page's jobs can be dropped together.
std::string TagOf(const QObject* owner) { return "owner:" + std::to_string(reinterpret_cast<uintptr_t>(owner)); }

}  // namespace

LinkClient::LinkClient(LinkSession& session, LinkObserver* also_tell, QObject* parent)
    : QObject(parent),
      session_(session),
      also_tell_(also_tell),
      connected_(session.IsOpen() && session.Identity().model_id != 0) {
  worker_ = std::make_unique<LinkWorker>(session, static_cast<LinkWorkerListener*>(this));
}

LinkClient::~LinkClient() {
  // Dropped jobs report back through queued calls on this object; Qt discards them once it is gone.
  worker_->Stop();
}

void LinkClient::Run(QObject* owner, Job job, Done done) {
  const LinkJobId id = worker_->Post(std::move(job), TagOf(owner));
  // An id of 0 means the worker took no job: nothing is recorded and `done` never runs.
  if (id == 0) return;
  // The QPointer becomes null once the owner is destroyed; owner_key keeps the raw address so
  // Pending can still match the entry.
  waiting_[id] = Waiting{owner, owner, std::move(done)};
}

void LinkClient::Drop(QObject* owner) { worker_->CancelTag(TagOf(owner)); }

int LinkClient::Pending(QObject* owner) const {
  int count = 0;
  for (const auto& [id, waiting] : waiting_) count += waiting.owner_key == owner ? 1 : 0;
  return count;
}

void LinkClient::Settle() {
  worker_->WaitIdle();
  // WaitIdle only waits for the worker. The queued Deliver calls it posted are then processed at
  // once, so every `done` has run by the time Settle returns.
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void LinkClient::JobFinished(LinkJobId id, const std::string&, bool ran) {
  // The tag is not needed here, because waiting_ is keyed by id.
  QMetaObject::invokeMethod(this, [this, id, ran] { Deliver(id, ran); }, Qt::QueuedConnection);
}

void LinkClient::Deliver(LinkJobId id, bool ran) {
  auto it = waiting_.find(id);
  if (it == waiting_.end()) return;
  Waiting waiting = std::move(it->second);
  waiting_.erase(it);
  // A cancelled job (ran false) still has its entry removed, but its `done` is skipped.
  if (ran && waiting.owner && waiting.done) waiting.done();
}

void LinkClient::LinkChanged(bool connected, const ControllerIdentity& identity) {
  // Raised on the worker thread before the queued state update, so Connection() moves on as soon
  // as the worker reports.
  if (connected) ++connection_;
  if (also_tell_) also_tell_->LinkChanged(connected, identity);
  QMetaObject::invokeMethod(
      this,
      [this, connected] {
        // A repeated report of the same state emits nothing.
        if (connected_ == connected) return;
        connected_ = connected;
        emit ConnectionChanged(connected);
      },
      Qt::QueuedConnection);
}

void LinkClient::AxisPulsePositionsRead(const std::array<int32_t, 16>& pulses) {
  if (also_tell_) also_tell_->AxisPulsePositionsRead(pulses);
}

void LinkClient::PortError(const std::string& text) {
  if (also_tell_) also_tell_->PortError(text);
  // The text is converted on the worker thread, and the queued lambda carries its own QString.
  const QString shown = Utf8(text);
  QMetaObject::invokeMethod(this, [this, shown] { emit PortErrorReported(shown); }, Qt::QueuedConnection);
}

}  // namespace zel
