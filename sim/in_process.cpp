/*
 * Runs the device model inside the process behind ByteLine objects that share one mutex-guarded
 * State with the controller object. Write feeds the PC's bytes straight to the Device and queues
 * each non-empty reply with its due time. Read hands back queued bytes once they are due, sleeping
 * until the next due time or the caller's deadline. Each OpenLine raises a generation number, and
 * a line whose generation is no longer current, or any line after a hang-up, counts as lost.
 */
#include "sim/in_process.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace zel::sim {

struct InProcessController::State {
  explicit State(const Identity& identity) : device(identity), control(device) {}
  struct Pending {
    Clock::time_point due;
    std::vector<uint8_t> bytes;
  };
  std::mutex mutex;
  Device device;
  ControlChannel control;
  std::deque<Pending> pending;  // reply bytes on their way to the PC, by due time
  int line_generation = 0;      // the line that is connected now
  bool hung_up = false;         // the controller closed the line ("close" fault, "close-pty")
};

namespace {

class InProcessLine final : public ByteLine {
 public:
  InProcessLine(std::shared_ptr<InProcessController::State> state, int generation)
      : state_(std::move(state)), generation_(generation) {}
  ~InProcessLine() override { Close(); }

  bool IsOpen() const override { return !closed_; }
  void Close() override { closed_ = true; }

  void Flush() override {
    std::lock_guard<std::mutex> lock(state_->mutex);
    const Clock::time_point now = Clock::now();
    // Bytes already on the line are dropped; a late reply still on its way arrives later.
    while (!state_->pending.empty() && state_->pending.front().due <= now) state_->pending.pop_front();
  }

  int Write(const uint8_t* data, size_t size, const Deadline&) override {
    if (closed_) return EBADF;
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (Lost()) return EIO;
    const Clock::time_point now = Clock::now();
    std::vector<Reply> replies;
    // Expiring first gives up a half frame older than the silent gap before the new bytes are
    // joined to it.
    state_->device.Expire(now, replies);
    state_->device.Receive(data, size, now, replies);
    for (Reply& reply : replies) {
      // A close reply hangs up the line: queued bytes are dropped and any replies after it in this
      // batch are never queued.
      if (reply.close_line) {
        state_->hung_up = true;
        state_->pending.clear();
        break;
      }
      if (reply.bytes.empty()) continue;
      state_->pending.push_back({now + reply.delay, std::move(reply.bytes)});
      // Sorting by due time lets an undelayed reply overtake a late one; the stable sort keeps
      // replies with equal due times in the device's order.
      std::stable_sort(state_->pending.begin(), state_->pending.end(),
                       [](const auto& a, const auto& b) { return a.due < b.due; });
    }
    return 0;
  }

  LineRead Read(uint8_t* buffer, size_t capacity, const Deadline& deadline, size_t& got) override {
    got = 0;
    for (;;) {
      Clock::time_point wake = deadline.At();
      {
        std::lock_guard<std::mutex> lock(state_->mutex);
        // Read reports kLost both for a closed line and for one hung up or replaced, while Write
        // tells these apart as EBADF and EIO.
        if (closed_ || Lost()) return LineRead::kLost;
        const Clock::time_point now = Clock::now();
        if (!state_->pending.empty() && state_->pending.front().due <= now) {
          std::vector<uint8_t>& bytes = state_->pending.front().bytes;
          got = std::min(capacity, bytes.size());
          std::memcpy(buffer, bytes.data(), got);
          // A buffer smaller than the reply takes its first bytes; the rest stays at the front for
          // the next Read.
          bytes.erase(bytes.begin(), bytes.begin() + long(got));
          if (bytes.empty()) state_->pending.pop_front();
          return LineRead::kData;
        }
        if (!state_->pending.empty()) wake = std::min(wake, state_->pending.front().due);
        if (now >= deadline.At()) return LineRead::kSilent;
      }
      // The lock is released before sleeping so that Write and Control can run in the meantime.
      std::this_thread::sleep_until(wake);
    }
  }

  Deadline::Clock::duration CharacterTime() const override { return {}; }

 private:
  bool Lost() const { return state_->hung_up || state_->line_generation != generation_; }

  std::shared_ptr<InProcessController::State> state_;
  const int generation_;
  bool closed_ = false;
};

}  // namespace

InProcessController::InProcessController(const Identity& identity) : state_(std::make_shared<State>(identity)) {}

std::mutex& InProcessController::DeviceMutex() { return state_->mutex; }
Device& InProcessController::DeviceModel() { return state_->device; }

InProcessController::~InProcessController() = default;

std::unique_ptr<ByteLine> InProcessController::OpenLine() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->hung_up = false;
  state_->pending.clear();
  // The pre-increment hands the new line the new generation, so every earlier line now fails Lost.
  return std::make_unique<InProcessLine>(state_, ++state_->line_generation);
}

std::string InProcessController::Control(const std::string& line) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  std::string answer = state_->control.Run(line, Clock::now());
  // A close request from the control channel hangs up the line the same way a close reply does.
  if (state_->control.close_requested) {
    state_->control.close_requested = false;
    state_->hung_up = true;
    state_->pending.clear();
  }
  // A quit request is cleared here, and nothing in this class acts on it.
  state_->control.quit_requested = false;
  return answer;
}

std::string InProcessController::Value(const std::string& command) {
  std::string answer = Control(command);
  // For example, "ok 42" gives "42", "ok" gives "", and "error x" gives "!error x".
  return answer.compare(0, 3, "ok ") == 0 ? answer.substr(3) : answer == "ok" ? "" : "!" + answer;
}

long InProcessController::Number(const std::string& command) {
  // An answer starting with "!" yields 0, as does any answer without leading digits.
  return std::strtol(Value(command).c_str(), nullptr, 0);
}

}  // namespace zel::sim
