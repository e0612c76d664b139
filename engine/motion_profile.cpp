#include "engine/motion_profile.h"

#include <algorithm>
#include <cmath>

namespace zel {

namespace {
// A zero acceleration changes speed at once: an acceleration no move can tell from an instant.
constexpr double kInstantAccel = 1e12;
}  // namespace

MotionProfile PlanProfile(double length, double v_start, double cruise, double v_end, double accel,
                          double decel) {
  MotionProfile p;
  p.length = std::max(length, 0.0);
  p.v0 = std::clamp(v_start, 0.0, cruise);
  p.v1 = std::clamp(v_end, 0.0, cruise);
  p.accel = accel > 0 ? accel : kInstantAccel;
  p.decel = decel > 0 ? decel : kInstantAccel;
  if (p.length <= 0) {
    p.peak = p.v0;
    return p;
  }
  const double a = p.accel, d = p.decel;
  const double up = (cruise * cruise - p.v0 * p.v0) / (2 * a);
  const double down = (cruise * cruise - p.v1 * p.v1) / (2 * d);
  if (up + down <= p.length) {
    p.peak = cruise;
    p.t_accel = (cruise - p.v0) / a;
    p.t_decel = (cruise - p.v1) / d;
    p.t_cruise = (p.length - up - down) / cruise;
    return p;
  }
  // Too short to reach the cruise speed: the two ramps meet at the peak.
  const double peak = std::sqrt((2 * a * d * p.length + d * p.v0 * p.v0 + a * p.v1 * p.v1) / (a + d));
  if (peak >= std::max(p.v0, p.v1)) {
    p.peak = peak;
    p.t_accel = (peak - p.v0) / a;
    p.t_decel = (peak - p.v1) / d;
    return p;
  }
  // Too short even to go from the start speed to the end speed: one even ramp covers the length.
  const double ramp_time = 2 * p.length / (p.v0 + p.v1);
  if (p.v0 >= p.v1) {
    p.peak = p.v0;
    p.t_decel = ramp_time;
    p.decel = (p.v0 - p.v1) / ramp_time;
  } else {
    p.peak = p.v1;
    p.t_accel = ramp_time;
    p.accel = (p.v1 - p.v0) / ramp_time;
  }
  return p;
}

double MotionProfile::DistanceAt(double t) const {
  if (t <= 0) return 0;
  if (t >= Duration()) return length;
  if (t < t_accel) return v0 * t + accel * t * t / 2;
  const double d1 = v0 * t_accel + accel * t_accel * t_accel / 2;
  if (t < t_accel + t_cruise) return d1 + peak * (t - t_accel);
  const double d2 = d1 + peak * t_cruise;
  const double t3 = t - t_accel - t_cruise;
  return std::min(length, d2 + peak * t3 - decel * t3 * t3 / 2);
}

double MotionProfile::SpeedAt(double t) const {
  if (t <= 0) return v0;
  if (t >= Duration()) return v1;
  if (t < t_accel) return v0 + accel * t;
  if (t < t_accel + t_cruise) return peak;
  return peak - decel * (t - t_accel - t_cruise);
}

}  // namespace zel
