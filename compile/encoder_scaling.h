#pragma once
// Conversion of user units into controller units: positions into pulses, speeds into 16.16 pulses per
// millisecond, accelerations likewise per millisecond squared, from each axis's distance and time
// factors. The factors are computed once per build, in double precision and in a fixed order, because
// the controller's expectations were fixed against exactly that rounding.
#include <array>
#include <cstdint>
#include <string>

namespace zel {

struct FactorySettings;

inline constexpr int kEncoderAxes = 16;

// trunc toward zero; a result that does not fit (or is not a number) gives the most negative value.
int32_t TruncToI32(double value);
// Whether trunc(value) is an i32.
bool FitsI32(double value);
int64_t TruncToI64(double value);

struct AxisScale {
  double distance = 0.0;  // D: pulses per unit
  double time = 0.0;      // T: milliseconds per time unit of speeds
  std::string unit;       // the user unit of positions ("mm"), for the texts of ranges
  double kv = 0.0;        // D * 65536 / T
  double ka = 0.0;        // D * 65536 / T / T
  double accel = 0.0;     // the axis's own acceleration, deceleration and first preset speed
  double decel = 0.0;
  double preset_speed1 = 0.0;
};

class ScaleTable {
 public:
  ScaleTable() = default;
  explicit ScaleTable(const FactorySettings& settings);

  // Sets one axis from its distance factor D and time factor T.
  void SetAxis(int axis, double distance, double time, double accel, double decel, double preset_speed1);
  void SetSystemSpeeds(double inter_vel1, double inter_vel2, double inter_accel);

  const AxisScale& Axis(int axis) const { return axes_[axis]; }
  int32_t Pulses(int axis, double position) const { return TruncToI32(axes_[axis].distance * position); }
  int32_t Speed(int axis, double speed) const { return TruncToI32(axes_[axis].kv * speed); }
  int32_t Accel(int axis, double accel) const { return TruncToI32(axes_[axis].ka * accel); }

  // The speed a motion instruction asks for: its own value (mode != 0) or a system speed.
  double SelectSpeed(int64_t mode, int64_t index, double value) const;
  double InterVel1() const { return inter_vel1_; }
  double InterVel2() const { return inter_vel2_; }
  double InterAccel() const { return inter_accel_; }

 private:
  std::array<AxisScale, kEncoderAxes> axes_{};
  double inter_vel1_ = 0.0;
  double inter_vel2_ = 0.0;
  double inter_accel_ = 0.0;
};

}  // namespace zel
