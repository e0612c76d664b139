#pragma once
// A point in monotonic time and what is left of it, for the serial line's waits.
#include <chrono>

namespace zel {

class Deadline {
 public:
  using Clock = std::chrono::steady_clock;
  explicit Deadline(Clock::duration from_now) : at_(Clock::now() + from_now) {}
  explicit Deadline(Clock::time_point at) : at_(at) {}
  void Restart(Clock::duration from_now) { at_ = Clock::now() + from_now; }
  Clock::time_point At() const { return at_; }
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
  // The earlier of the two.
  static Deadline Earlier(const Deadline& a, const Deadline& b) { return Deadline(a.at_ < b.at_ ? a.at_ : b.at_); }

 private:
  Clock::time_point at_;
};

}  // namespace zel
