#pragma once
// What each numeric factory setting may hold, as one table beside the encoders that turn it into
// controller values: its key, its name on the pages, its unit, and its range. The range is the
// narrowest of what the setting means (speeds and accelerations above 0, a pulse width the drive can
// see) and what its encoding can carry without overflow or sign change (pulses in i32 after the
// distance factor, speeds in 16.16 pulses per millisecond, the pulse width in a 16-bit register of
// 15.26 ns ticks). The factory pages check typed values against it; the build checks the whole
// settings image against it, so a hand-edited settings file cannot get past the pages.
#include <string>

#include "core/checked_value.h"

namespace zel {

struct FactorySettings;

enum class FactoryValue {
  kDistF,
  kTimeF,
  kSmooth,
  kStepTime,
  kPlim,
  kNlim,
  kHomeOffset,
  kVel1,
  kVel2,
  kVelHomeH,
  kVelHomeL,
  kAccel,
  kDecel,
  kCompenSize,
  kFixStartVel,
  kFixEndVel,
  kFixMaxVel,
  kFixAcc,
  kFixDec,
  kInterVel1,
  kInterVel2,
  kInterAccel,
  kCoord,    // coordinate system n, axis k
  kWorkPos,  // work position n, axis k
};

// The range of `value` for system axis `axis` with the factory settings as they are (the distance and
// time factors of the axis scale positions, speeds and accelerations).
ValueRange FactoryValueRange(const FactorySettings& settings, FactoryValue value, int axis);
// Its name as the pages show it ("脉冲宽度").
const char* FactoryValueName(FactoryValue value);
// The settings-file key of the value, for axis `axis` and (coordinate systems, work positions) entry
// `entry`: "a0_steptime", "pos0_a0".
std::string FactoryValueKey(FactoryValue value, int axis, int entry = 0);

// The unit of speeds of an axis: its length unit per its time unit ("mm/秒").
std::string SpeedUnit(const std::string& unit, double time_ms);

// The controller's slave device id on a serial port.
ValueRange SlaveAddressRange();
// A tool length: it shifts positions of whichever axis a program compensates, so it stays within the
// pulses every axis with a usable distance factor holds.
ValueRange ToolLengthRange(const FactorySettings& settings);

// A stored value outside its range.
struct FactoryValueFinding {
  std::string key;    // "a0_steptime"
  std::string name;   // "X轴 脉冲宽度"
  double value = 0.0;
  ValueRange range;
};
// Checks every value the configuration encoders send, per-axis values for the first `axes` axes,
// coordinate systems, work positions, slave ids and tool lengths for all. False with the first finding when one is out of range.
bool CheckFactoryValues(const FactorySettings& settings, int axes, FactoryValueFinding& finding);

}  // namespace zel
