/*
 * Converts doubles to fixed-width integers with range checks, and fills a per-axis scale table
 * from factory settings, with one entry per axis up to kEncoderAxes, plus the system interpolation
 * speeds that SelectSpeed chooses from.
 */
#include "compile/encoder_scaling.h"

#include <cmath>

#include "settings/factory_settings.h"

namespace zel {

// An out-of-range value gives INT32_MIN, which a caller cannot tell from a real INT32_MIN without
// asking FitsI32.
int32_t TruncToI32(double value) { return FitsI32(value) ? int32_t(std::trunc(value)) : INT32_MIN; }

bool FitsI32(double value) {
  // The value is truncated before the range test, so 2147483647.9 still fits.
  const double t = std::trunc(value);
  return t >= -2147483648.0 && t <= 2147483647.0;
}

int64_t TruncToI64(double value) {
  double t = std::trunc(value);
  // 2^63 itself is not representable as int64; the largest double below it is.
  if (!(t >= -9223372036854775808.0 && t < 9223372036854775808.0)) return INT64_MIN;
  return int64_t(t);
}

ScaleTable::ScaleTable(const FactorySettings& settings) {
  for (int k = 0; k < kEncoderAxes; ++k) {
    const auto& usua = settings.usua.axis[k];
    const auto& vel = settings.vel.axis[k];
    SetAxis(k, usua.distF, usua.timeF, vel.accel, vel.decel, vel.axisvel1);
    axes_[k].unit = usua.unit;
  }
  SetSystemSpeeds(settings.vel.interVel1, settings.vel.interVel2, settings.vel.interAccel);
}

void ScaleTable::SetAxis(int axis, double distance, double time, double accel, double decel,
                         double preset_speed1) {
  AxisScale& a = axes_[axis];
  a.distance = distance;
  a.time = time;
  // The factor 65536 gives 16.16 fixed point; for example, distance 10 and time 2 give kv 327680,
  // and ka divides by time again for 163840.
  a.kv = distance * 65536.0 / time;
  a.ka = distance * 65536.0 / time / time;
  a.accel = accel;
  a.decel = decel;
  a.preset_speed1 = preset_speed1;
}

void ScaleTable::SetSystemSpeeds(double inter_vel1, double inter_vel2, double inter_accel) {
  inter_vel1_ = inter_vel1;
  inter_vel2_ = inter_vel2;
  inter_accel_ = inter_accel;
}

double ScaleTable::SelectSpeed(int64_t mode, int64_t index, double value) const {
  // A nonzero mode keeps the given value; mode 0 picks inter_vel2_ when index is nonzero, else
  // inter_vel1_.
  if (mode != 0) return value;
  return index != 0 ? inter_vel2_ : inter_vel1_;
}

}  // namespace zel
