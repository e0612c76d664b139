/*
 * Steps the feed-rate override by ticks counted from each Press. It also tells typed changes of
 * the feed-rate field from ones written by polling, through a flag that PollWritesField sets and
 * TypedChangeSends clears.
 */
#include "core/feed_rate_ramp.h"

#include "core/checked_value.h"

namespace zel {

namespace {
constexpr int kFineSteps = 10;
constexpr double kFineStep = 0.1;
constexpr double kCoarseStep = 1.0;
constexpr double kLowestRate = 0.1;
constexpr double kDownThreshold = 0.11;
}  // namespace

void FeedRateRamp::Press(bool up) {
  up_ = up;
  held_ = true;
  steps_ = 0;
}

bool FeedRateRamp::Tick(double polled, double& next) {
  if (polled < 0) return false;
  ++steps_;
  // Ticks 1..10 move by 0.1 and tick 11 on moves by 1: going up from 5.0, ten ticks reach 6.0 and
  // the eleventh gives 7.0.
  const double step = steps_ <= kFineSteps ? kFineStep : kCoarseStep;
  if (up_) {
    next = polled + step;
    return true;
  }
  // From 0.15 a fine step gives 0.05, which is raised to the 0.1 floor.
  if (polled <= kDownThreshold) return false;
  next = polled - step;
  if (next < kLowestRate) next = kLowestRate;
  return true;
}

bool FeedRateRamp::TypedChangeSends() {
  const bool by_poll = polled_write_;
  // The flag is cleared on every call, so one poll write excuses exactly one change of the field's
  // text.
  polled_write_ = false;
  return !by_poll && !held_;
}

bool FeedRateRamp::TypedRate(const std::string& text, double& rate) {
  // Below the ramp's own floor an emptied or half-typed field (0) would stop the machine.
  static const ValueRange kTyped{kLowestRate, 3.4e38, false, ""};
  return CheckValueText(text, kTyped, rate) == ValueCheck::kOk;
}

}  // namespace zel
