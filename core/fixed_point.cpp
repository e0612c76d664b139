/*
 * Converts user quantities to the controller's fixed-point words and back. Each conversion scales
 * the value, then truncates it through TruncToI32, so overflow gives a saturated word and NaN
 * gives 0 rather than an undefined cast. Narrower words are then clamped or saturated again.
 */
#include "core/fixed_point.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zel {

namespace {

// Truncation toward zero that never overflows: values beyond the range of i32 saturate, NaN is 0.
int32_t TruncToI32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return int32_t(value);
}

}  // namespace

int32_t VoltsToCounts(double volts) { return TruncToI32(volts * 4096 / 10); }

// +10 V gives 4096 counts, clamped to 4095; −10 V gives −4096, clamped to −4095.
int16_t AnalogOutputCounts(double volts) { return int16_t(std::clamp(VoltsToCounts(volts), -4095, 4095)); }

double CountsToVolts(int32_t raw) { return raw * 10.0 / 4096; }

uint16_t SaturatedFraction(int64_t scaled) {
  if (scaled < 0) return 0;
  return scaled >= 65536 ? 0xFFFF : uint16_t(scaled);
}

// 0.5 gives 32768 (0x8000); 1.0 gives 65536, which SaturatedFraction turns into 0xFFFF.
uint16_t GantryCoefficientWord(double coefficient) { return SaturatedFraction(TruncToI32(coefficient * 65536)); }

uint16_t PwmDutyWord(double percent) { return SaturatedFraction(TruncToI32(percent * 65536 / 100)); }

uint32_t PwmFrequencyWord(double frequency) { return uint32_t(TruncToI32(frequency * 65536 / 1000)); }

// 0xFFFF reads back as 65535 × 100 / 65536 ≈ 99.998, which rounds to 100.
int PwmDutyPercent(uint16_t word) { return int(std::lround(word * 100.0 / 65536)); }

int PwmFrequencyValue(uint32_t word) { return int(std::lround(word * 1000.0 / 65536)); }

uint16_t PulseWord(double distance, double pulses_per_unit) {
  const int32_t pulses = TruncToI32(distance * pulses_per_unit);
  return uint16_t(std::clamp<int32_t>(pulses, 0, 0xFFFF));
}

BacklashWords EncodeBacklash(const BacklashUserValues& v, double p, double t) {
  // A zero or negative time unit is taken as 1 so the divisions below stay finite.
  if (t <= 0) t = 1;
  // With P 1000 and T 1000, o is 65536. A max speed of 10 becomes 655360, an acceleration of 10
  // becomes 655 and a distance of 1 becomes 1000.
  const double o = p * 65536 / t;
  BacklashWords w;
  w.start_velocity = TruncToI32(v.start_speed * o);
  w.end_velocity = TruncToI32(v.end_speed * o);
  w.max_velocity = TruncToI32(v.max_speed * o);
  w.acceleration = TruncToI32(v.acceleration * o / t);
  w.deceleration = TruncToI32(v.deceleration * o / t);
  w.distance = TruncToI32(v.distance * p);
  return w;
}

}  // namespace zel
