#pragma once
// A point in monotonic time and what is left of it, for the serial line's waits.
#include <chrono>

namespace zel {

class Deadline {
 public:
  using Clock = std::chrono::steady_clock;
  explicit Deadline(std::chrono::milliseconds from_now) : at_(Clock::now() + from_now) {}
  void Restart(std::chrono::milliseconds from_now) { at_ = Clock::now() + from_now; }
  bool Passed() const { return Clock::now() >= at_; }
  // Time left, zero once passed (for ppoll()).
  Clock::duration Remaining() const {
    auto left = at_ - Clock::now();
    return left > Clock::duration::zero() ? left : Clock::duration::zero();
  }
  // Milliseconds left, rounded up, 0 once passed (for poll()).
  int RemainingMs() const {
    auto left = at_ - Clock::now();
    if (left <= Clock::duration::zero()) return 0;
    return int(std::chrono::ceil<std::chrono::milliseconds>(left).count());
  }

 private:
  Clock::time_point at_;
};

}  // namespace zel
