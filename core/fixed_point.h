#pragma once
// The controller's fixed-point words for analog outputs, PWM, gantry coupling and backlash tests,
// written once for the instruction encoder and the manual-operation pages.
#include <cstdint>

namespace zel {

// Analog voltages (−10..10 V) as the 12-bit converter's counts: volts × 4096 / 10, truncated.
int32_t VoltsToCounts(double volts);
// An analog output's raw value: the counts limited to ±4095, because +10 V would give 4096.
int16_t AnalogOutputCounts(double volts);
// Raw converter counts as volts: raw × 10 / 4096.
double CountsToVolts(int32_t raw);

// A 16-bit binary fraction (value × 65536), 0xFFFF from 1.0 upwards, 0 below 0.
uint16_t SaturatedFraction(int64_t scaled);
// Gantry correction coefficient 0..1 as a fraction of 65536.
uint16_t GantryCoefficientWord(double coefficient);
// PWM duty in percent as a fraction of 65536 (100 % is 0xFFFF).
uint16_t PwmDutyWord(double percent);
// PWM frequency as value × 65536 / 1000, truncated.
uint32_t PwmFrequencyWord(double frequency);
// The words read back, rounded to whole numbers as the pages show them.
int PwmDutyPercent(uint16_t word);
int PwmFrequencyValue(uint32_t word);

// Distances in user units as pulses of an axis with `pulses_per_unit`, limited to a u16 word.
uint16_t PulseWord(double distance, double pulses_per_unit);

// A backlash test's speeds and distance in the controller's units. `time_unit_ms` is the factory
// settings' time unit of speeds (1, 1000, 60000 or 3600000 ms).
struct BacklashUserValues {
  double start_speed = 0;
  double end_speed = 0;
  double max_speed = 10;
  double acceleration = 10;
  double deceleration = 10;
  double distance = 1;
};
struct BacklashWords {
  int32_t start_velocity = 0;
  int32_t end_velocity = 0;
  int32_t max_velocity = 0;
  int32_t acceleration = 0;
  int32_t deceleration = 0;
  int32_t distance = 0;
};
// Speeds × o with o = P × 65536 / T, accelerations × o / T, the distance × P; each truncated.
BacklashWords EncodeBacklash(const BacklashUserValues& values, double pulses_per_unit, double time_unit_ms);

}  // namespace zel
