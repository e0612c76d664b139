#pragma once
// The feed-rate override buttons "↑" and "↓" of the monitor and debug pages. Pressing a button starts
// a ramp whose first tick comes after kFirstTickMs and then every kRepeatMs while it is held; each
// tick moves the last polled value by 0.1 for the first ten steps of this press, then by 1. Going
// down stops above 0.11 and never gives less than 0.1. The class also tells a user's typing in the
// feed-rate field from the field being written by polling.
#include <string>

namespace zel {

class FeedRateRamp {
 public:
  static constexpr int kFirstTickMs = 1;
  static constexpr int kRepeatMs = 150;

  // A button went down: its direction, and the step counter starts again.
  void Press(bool up);
  // The button went up (or the page lost it): no further ticks.
  void Release() { held_ = false; }
  bool Held() const { return held_; }

  // One tick from the last polled feed rate `polled`. True with the value to send in `next`; false
  // when nothing is sent: going down at 0.11 or below, or while no rate has been polled yet
  // (`polled` below 0), which would otherwise send a negative rate.
  bool Tick(double polled, double& next);

  // Polling is about to write the field: the change this causes is not the user's.
  void PollWritesField() { polled_write_ = true; }
  // The field's text changed: true when the user typed it and it is to be sent, that is when
  // polling did not write it and no ramp button is held.
  bool TypedChangeSends();
  // The feed rate typed into the field: one number from 0.1 up to what an f32 holds, read whole, so
  // no NaN, infinity or half-typed text reaches the controller. False: nothing is sent yet.
  static bool TypedRate(const std::string& text, double& rate);

 private:
  bool up_ = true;
  bool held_ = false;
  int steps_ = 0;
  bool polled_write_ = false;
};

}  // namespace zel
