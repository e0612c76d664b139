#pragma once
// Trapezoidal speed profiles along a path: accelerate from the start speed, cruise, decelerate to the
// end speed; a path too short for the cruise speed peaks lower (a triangle). Units are the engine's:
// pulses and milliseconds. A zero acceleration means the speed changes at once.
namespace zel {

struct MotionProfile {
  double length = 0.0;  // path length
  double v0 = 0.0, peak = 0.0, v1 = 0.0;
  double accel = 0.0, decel = 0.0;
  double t_accel = 0.0, t_cruise = 0.0, t_decel = 0.0;

  double Duration() const { return t_accel + t_cruise + t_decel; }
  // Distance covered after `t` milliseconds (the whole length from the end on).
  double DistanceAt(double t) const;
  double SpeedAt(double t) const;
};

// `cruise` must be positive; start and end speeds above it are taken as the cruise speed.
MotionProfile PlanProfile(double length, double v_start, double cruise, double v_end, double accel,
                          double decel);

}  // namespace zel
