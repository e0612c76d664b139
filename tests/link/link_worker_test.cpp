// The link worker: one thread runs a session's jobs in the order they were posted, queued jobs can
// be dropped one by one or by their page's tag, a stop lets the running job end and drops the rest,
// and the session's link changes reach the listener. Against the simulator in-process.
#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <thread>

#include "link/commands.h"
#include "link/connection.h"
#include "link/link_worker.h"
#include "sim/in_process.h"
#include "tests/support/thread_gate.h"

namespace zel {
namespace {

class RecordingListener : public LinkWorkerListener {
 public:
  void JobFinished(LinkJobId id, const std::string& tag, bool ran) override {
    std::lock_guard<std::mutex> lock(mutex);
    finished.push_back({id, tag, ran});
  }
  void LinkChanged(bool connected, const ControllerIdentity& identity) override {
    std::lock_guard<std::mutex> lock(mutex);
    changes.push_back({connected, identity.model_id});
  }
  void PortError(const std::string& text) override {
    std::lock_guard<std::mutex> lock(mutex);
    port_errors.push_back(text);
  }
  void AxisPulsePositionsRead(const std::array<int32_t, 16>& pulses) override {
    std::lock_guard<std::mutex> lock(mutex);
    last_pulses = pulses;
  }

  struct Finished {
    LinkJobId id;
    std::string tag;
    bool ran;
  };
  std::mutex mutex;
  std::vector<Finished> finished;
  std::vector<std::pair<bool, uint32_t>> changes;
  std::vector<std::string> port_errors;
  std::array<int32_t, 16> last_pulses{};
};

// A job that holds the worker until the test lets it go.
class Gate : public test::ThreadGate {
 public:
  LinkJob Job() {
    return [this](LinkSession&) { Hold(); };
  }
  void WaitEntered() { WaitReached(); }
};

TEST(LinkWorker, JobsRunInPostedOrderOnTheWorkersThread) {
  LinkSession session;
  RecordingListener listener;
  LinkWorker worker(session, &listener);
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  for (int i = 0; i < 10; ++i)
    worker.Post([&, i](LinkSession& s) {
      EXPECT_EQ(&s, &session);
      order.push_back(i);
      threads.push_back(std::this_thread::get_id());
    });
  worker.WaitIdle();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  for (std::thread::id id : threads) {
    EXPECT_EQ(id, threads.front());
    EXPECT_NE(id, std::this_thread::get_id());
  }
  EXPECT_EQ(listener.finished.size(), 10u);
}

TEST(LinkWorker, DroppedCycleAndCancelledJobsNeverRun) {
  LinkSession session;
  RecordingListener listener;
  LinkWorker worker(session, &listener);
  Gate gate;
  worker.Post(gate.Job(), "busy");
  gate.WaitEntered();
  std::vector<std::string> ran;
  auto job = [&ran](const char* name) { return [&ran, name](LinkSession&) { ran.push_back(name); }; };
  std::vector<LinkJobId> cycle = worker.PostCycle({job("poll1"), job("poll2"), job("poll3")}, "monitor");
  LinkJobId single = worker.Post(job("single"), "editor");
  LinkJobId kept = worker.Post(job("kept"), "editor");
  ASSERT_EQ(cycle.size(), 3u);
  EXPECT_EQ(worker.Pending(), 5u);
  // A page that hides drops the rest of its cycle; a single request is taken back by its id.
  EXPECT_EQ(worker.CancelTag("monitor"), 3u);
  EXPECT_TRUE(worker.Cancel(single));
  EXPECT_FALSE(worker.Cancel(single));
  gate.Open();
  worker.WaitIdle();
  EXPECT_EQ(ran, std::vector<std::string>{"kept"});
  std::lock_guard<std::mutex> lock(listener.mutex);
  int dropped = 0;
  for (const auto& f : listener.finished) {
    if (!f.ran) ++dropped;
    if (f.id == kept) EXPECT_TRUE(f.ran);
  }
  EXPECT_EQ(dropped, 4);
}

TEST(LinkWorker, StopLetsTheRunningJobEndAndDropsTheQueue) {
  LinkSession session;
  RecordingListener listener;
  auto worker = std::make_unique<LinkWorker>(session, &listener);
  Gate gate;
  bool first_done = false, second_ran = false;
  worker->Post([&](LinkSession& s) {
    gate.Job()(s);
    first_done = true;
  });
  worker->Post([&](LinkSession&) { second_ran = true; });
  gate.WaitEntered();
  auto stopped = std::async(std::launch::async, [&] { worker->Stop(); });
  EXPECT_EQ(stopped.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);  // the job runs on
  gate.Open();
  EXPECT_EQ(stopped.wait_for(std::chrono::seconds(2)), std::future_status::ready);
  EXPECT_TRUE(first_done);
  EXPECT_FALSE(second_ran);
  EXPECT_EQ(worker->Post([](LinkSession&) {}), 0u);  // nothing is taken after the stop
  worker.reset();
}

TEST(LinkWorker, LinkChangesAndPositionReadsReachTheListener) {
  sim::Identity identity;
  identity.model = 0x806A;
  sim::InProcessController controller(identity);
  LinkSession session;
  RecordingListener listener;
  LinkWorker worker(session, &listener);
  bool connected = false, read = false;
  worker.Post([&](LinkSession& s) { connected = ConnectLine(s, controller.OpenLine(), 99, 115200); });
  worker.Post([&](LinkSession& s) {
    SetAxisPosition(s, 2500, 1, 1);
    std::vector<int32_t> pulses;
    read = ReadAxisPulsePositions(s, pulses);
  });
  worker.Post([](LinkSession& s) { Disconnect(s); });
  worker.WaitIdle();
  EXPECT_TRUE(connected);
  EXPECT_TRUE(read);
  std::lock_guard<std::mutex> lock(listener.mutex);
  EXPECT_EQ(listener.changes, (std::vector<std::pair<bool, uint32_t>>{{true, 0x806A}, {false, 0}}));
  EXPECT_EQ(listener.last_pulses[1], 2500);
}

// A line that answers only garbage: the failed exchanges of any job count, and after more than 20 in a
// row the worker closes the line and reports the link lost.
TEST(LinkWorker, ALineThatFailsOverAndOverIsClosedAfterAnyJob) {
  sim::InProcessController controller;
  LinkSession session;
  RecordingListener listener;
  LinkWorker worker(session, &listener);
  bool connected = false;
  worker.Post([&](LinkSession& s) { connected = ConnectLine(s, controller.OpenLine(), 99, 115200); });
  worker.WaitIdle();
  ASSERT_TRUE(connected);
  ASSERT_EQ(controller.Control("fault flip,times=0").rfind("ok", 0), 0u);
  // Polls of two pages, each a few reads; none on its own reaches the limit.
  int polls = 0;
  for (int cycle = 0; cycle < 12 && session.IsOpen(); ++cycle) {
    worker.Post([](LinkSession& s) {
      std::vector<int32_t> pulses;
      ReadAxisPulsePositions(s, pulses);
      ReadAxisPulsePositions(s, pulses);
    }, cycle % 2 ? "monitor" : "diagnosis");
    worker.WaitIdle();
    ++polls;
  }
  EXPECT_FALSE(session.IsOpen());
  EXPECT_GT(polls, 1);
  std::lock_guard<std::mutex> lock(listener.mutex);
  EXPECT_EQ(listener.changes.back(), (std::pair<bool, uint32_t>{false, 0}));
}

}  // namespace
}  // namespace zel
