/*
 * Works out the range each factory setting may take, given how it reaches the controller, and
 * checks the settings against those ranges. Each row of kRows ties a setting to its key pattern,
 * shown name, encoding and whether it belongs to the interpolation path. FactoryValueRange derives
 * the range from the encoding and from the axis's distance and time factors. CheckFactoryValues
 * walks the settings in a fixed order and stops at the first value outside its range, filling the
 * finding only then. Because most ranges are scaled by the factors, the factors are checked before
 * anything that depends on them.
 */
#include "compile/setting_ranges.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "settings/factory_settings.h"

namespace zel {

namespace {

// How a value reaches the controller, which decides its range.
enum class Encoding {
  kDistanceFactor,  // pulses per unit, sent as a real; 0 or less makes every position 0 and speeds infinite
  kTimeFactor,      // milliseconds per time unit, one of the four units
  kSmoothing,       // a 16-bit register; larger is smoother, below 0 means nothing
  kStepTicks,       // microseconds into a 16-bit register of 15.26 ns ticks, at least one tick
  kPosition,        // pulses in i32 after the distance factor
  kLength,          // the same, 0 or more (a backlash)
  kSpeed,           // 16.16 pulses per millisecond in i32, at least one step above 0
  kSpeedOrZero,     // the same, 0 allowed (the compensating move's values, unused while it is off)
  kAccel,           // 16.16 pulses per millisecond squared in i32, at least one step above 0
};

struct Row {
  FactoryValue value;
  const char* key;   // per-axis keys take the axis number; coordinates and positions the entry first
  const char* name;
  Encoding encoding;
  bool interpolation;  // the interpolation path's values, scaled with axis 0
};

constexpr Row kRows[] = {
    {FactoryValue::kDistF, "a%d_distF", "位移因子", Encoding::kDistanceFactor, false},
    {FactoryValue::kTimeF, "a%d_timeF", "时间单位", Encoding::kTimeFactor, false},
    {FactoryValue::kSmooth, "a%d_smooth", "平滑因子", Encoding::kSmoothing, false},
    {FactoryValue::kStepTime, "a%d_steptime", "脉冲宽度", Encoding::kStepTicks, false},
    {FactoryValue::kPlim, "a%d_plim", "正向软限位", Encoding::kPosition, false},
    {FactoryValue::kNlim, "a%d_nlim", "负向软限位", Encoding::kPosition, false},
    {FactoryValue::kHomeOffset, "a%d_homeOffset", "零点偏移", Encoding::kPosition, false},
    {FactoryValue::kVel1, "a%d_axisvel1", "速度1", Encoding::kSpeed, false},
    {FactoryValue::kVel2, "a%d_axisvel2", "速度2", Encoding::kSpeed, false},
    {FactoryValue::kVelHomeH, "a%d_velhomeH", "搜零高速", Encoding::kSpeed, false},
    {FactoryValue::kVelHomeL, "a%d_velhomeL", "搜零低速", Encoding::kSpeed, false},
    {FactoryValue::kAccel, "a%d_accel", "加速度", Encoding::kAccel, false},
    {FactoryValue::kDecel, "a%d_decel", "减速度", Encoding::kAccel, false},
    {FactoryValue::kCompenSize, "a%d_compenSize", "间隙大小", Encoding::kLength, false},
    {FactoryValue::kFixStartVel, "a%d_fixStartVel", "补偿起始速度", Encoding::kSpeedOrZero, false},
    {FactoryValue::kFixEndVel, "a%d_fixEndVel", "补偿终止速度", Encoding::kSpeedOrZero, false},
    {FactoryValue::kFixMaxVel, "a%d_fixMaxVel", "补偿最大速度", Encoding::kSpeedOrZero, false},
    {FactoryValue::kFixAcc, "a%d_fixAcc", "补偿加速度", Encoding::kSpeedOrZero, false},
    {FactoryValue::kFixDec, "a%d_fixDec", "补偿减速度", Encoding::kSpeedOrZero, false},
    {FactoryValue::kInterVel1, "InterVel1", "插补速度1", Encoding::kSpeed, true},
    {FactoryValue::kInterVel2, "InterVel2", "插补速度2", Encoding::kSpeed, true},
    {FactoryValue::kInterAccel, "InterAccel", "插补加速度", Encoding::kAccel, true},
    {FactoryValue::kCoord, "coord%d_a%d", "坐标系", Encoding::kPosition, false},
    {FactoryValue::kWorkPos, "pos%d_a%d", "定点", Encoding::kPosition, false},
};

// Searches linearly; a value missing from the table gets the first row, the distance factor's.
const Row& RowOf(FactoryValue value) {
  for (const Row& row : kRows)
    if (row.value == value) return row;
  return kRows[0];
}

constexpr double kMaxPulses = 2147483647.0;
constexpr double kTickNs = 15.26;  // the pulse width register counts these
constexpr double kMaxTicks = 65535.0;
constexpr double kLeastSpeed = 0.001;  // the fields' last decimal

struct TimeUnit {
  double ms;
  const char* name;
};
constexpr TimeUnit kTimeUnits[] = {{1, "毫秒"}, {1000, "秒"}, {60000, "分"}, {3600000, "小时"}};


// Largest magnitude whose product with `factor` still fits i32 pulses; 0 when the factor is unusable.
double FittingMagnitude(double factor) {
  // With distF 1000 pulses per unit this gives 2147483647 / 1000, about 2147483.6 units. A zero,
  // negative or non-finite factor gives 0.
  return std::isfinite(factor) && factor > 0 ? kMaxPulses / factor : 0.0;
}

double AtLeastOneStep(double factor) {
  // 1 / factor is the value that encodes as one step, but the result never goes below the 0.001
  // the fields show. An unusable factor leaves 0.001.
  return std::isfinite(factor) && factor > 0 ? std::fmax(kLeastSpeed, 1.0 / factor) : kLeastSpeed;
}

}  // namespace

std::string SpeedUnit(const std::string& unit, double time_ms) {
  // Matches the time factor exactly against the four named units; any other time factor gets a
  // generic per-time-unit label.
  for (const TimeUnit& t : kTimeUnits)
    if (t.ms == time_ms) return unit + "/" + t.name;
  return unit + "/" + "单位时间";
}

const char* FactoryValueName(FactoryValue value) { return RowOf(value).name; }

std::string FactoryValueKey(FactoryValue value, int axis, int entry) {
  char key[48];
  const Row& row = RowOf(value);
  // Coordinate and work position patterns take the entry first and the axis second. Interpolation
  // keys have no placeholder and are copied through %s, and the rest take only the axis. The
  // 48-byte buffer bounds the key.
  if (value == FactoryValue::kCoord || value == FactoryValue::kWorkPos)
    std::snprintf(key, sizeof key, row.key, entry, axis);
  else if (row.interpolation)
    std::snprintf(key, sizeof key, "%s", row.key);
  else
    std::snprintf(key, sizeof key, row.key, axis);
  return key;
}

ValueRange SlaveAddressRange() { return ValueRange{1, 247, true, ""}; }

ValueRange ToolLengthRange(const FactorySettings& fs) {
  double limit = kMaxPulses;
  for (const UsuaAxis& a : fs.usua.axis)
    if (std::isfinite(a.distF) && a.distF > 0) limit = std::fmin(limit, FittingMagnitude(a.distF));
  return ShownRange(-limit, limit, fs.usua.axis[0].unit);
}

ValueRange FactoryValueRange(const FactorySettings& fs, FactoryValue value, int axis) {
  const Row& row = RowOf(value);
  // Interpolation values, and any axis index outside 0..kAxisCount-1, are ranged with axis 0's
  // factors.
  const int k = row.interpolation || axis < 0 || axis >= kAxisCount ? 0 : axis;
  const UsuaAxis& usua = fs.usua.axis[size_t(k)];
  const double distance = usua.distF, time = usua.timeF;
  // kv turns units per time unit into 16.16 pulses per millisecond. With distF 1000 and timeF
  // 1000, kv is 65536, so speeds may reach about 32768 units per second and go down to 0.001. ka
  // is then 65.536, so accelerations span about 0.0153 to about 32.8 million.
  const double kv = distance * 65536.0 / time, ka = kv / time;
  const std::string speed_unit = SpeedUnit(usua.unit, time);
  switch (row.encoding) {
    case Encoding::kDistanceFactor: return ShownRange(0.001, 1e7, "脉冲/" + usua.unit);
    case Encoding::kTimeFactor: return ShownRange(1, 3600000, "毫秒");
    case Encoding::kSmoothing: {
      ValueRange range = ShownRange(0, 32767, "");
      // Smoothing alone among these ranges is marked integer-only.
      range.integer = true;
      return range;
    }
    // The range runs from one tick to 65535 ticks of 15.26 ns, about 0.015 to 1000 µs.
    case Encoding::kStepTicks: return ShownRange(kTickNs / 1000.0, kMaxTicks * kTickNs / 1000.0, "µs");
    case Encoding::kPosition: {
      const double limit = FittingMagnitude(distance);
      return ShownRange(-limit, limit, usua.unit);
    }
    case Encoding::kLength: return ShownRange(0, FittingMagnitude(distance), usua.unit);
    case Encoding::kSpeed: return ShownRange(AtLeastOneStep(kv), FittingMagnitude(kv), speed_unit);
    case Encoding::kSpeedOrZero: return ShownRange(0, FittingMagnitude(kv), speed_unit);
    case Encoding::kAccel: return ShownRange(AtLeastOneStep(ka), FittingMagnitude(ka), speed_unit + "²");
  }
  return ValueRange{};
}

namespace {

double AxisValue(const FactorySettings& fs, FactoryValue value, int k) {
  const size_t a = size_t(k);
  switch (value) {
    case FactoryValue::kDistF: return fs.usua.axis[a].distF;
    case FactoryValue::kTimeF: return fs.usua.axis[a].timeF;
    case FactoryValue::kSmooth: return fs.usua.axis[a].smooth;
    case FactoryValue::kStepTime: return fs.motor.axis[a].steptime;
    case FactoryValue::kPlim: return fs.aio.axis[a].plim;
    case FactoryValue::kNlim: return fs.aio.axis[a].nlim;
    case FactoryValue::kHomeOffset: return fs.home.axis[a].homeOffset;
    case FactoryValue::kVel1: return fs.vel.axis[a].axisvel1;
    case FactoryValue::kVel2: return fs.vel.axis[a].axisvel2;
    case FactoryValue::kVelHomeH: return fs.vel.axis[a].velhomeH;
    case FactoryValue::kVelHomeL: return fs.vel.axis[a].velhomeL;
    case FactoryValue::kAccel: return fs.vel.axis[a].accel;
    case FactoryValue::kDecel: return fs.vel.axis[a].decel;
    case FactoryValue::kCompenSize: return fs.compen.axis[a].compenSize;
    case FactoryValue::kFixStartVel: return fs.compen.axis[a].fixStartVel;
    case FactoryValue::kFixEndVel: return fs.compen.axis[a].fixEndVel;
    case FactoryValue::kFixMaxVel: return fs.compen.axis[a].fixMaxVel;
    case FactoryValue::kFixAcc: return fs.compen.axis[a].fixAcc;
    case FactoryValue::kFixDec: return fs.compen.axis[a].fixDec;
    case FactoryValue::kInterVel1: return fs.vel.interVel1;
    case FactoryValue::kInterVel2: return fs.vel.interVel2;
    case FactoryValue::kInterAccel: return fs.vel.interAccel;
    // Coordinates and work positions are indexed by entry as well, so the caller reads them
    // itself; for them this returns 0.
    case FactoryValue::kCoord:
    case FactoryValue::kWorkPos: break;
  }
  return 0.0;
}

bool Outside(const FactorySettings& fs, FactoryValue value, int axis, int entry, double v,
             FactoryValueFinding& finding) {
  const ValueRange range = FactoryValueRange(fs, value, axis);
  if (InRange(v, range)) return false;
  finding.key = FactoryValueKey(value, axis, entry);
  // The axis name is taken from the given index, so axis must be 0..kAxisCount-1 here, unlike
  // FactoryValueRange, which folds bad indices to 0.
  const std::string& axis_name = fs.usua.axis[size_t(axis)].axisName;
  if (value == FactoryValue::kCoord || value == FactoryValue::kWorkPos)  // work positions are shown from 1
    finding.name = FactoryValueName(value) + std::to_string(value == FactoryValue::kCoord ? entry : entry + 1) + " " +
                   axis_name;
  else
    finding.name = RowOf(value).interpolation ? FactoryValueName(value) : axis_name + " " + FactoryValueName(value);
  finding.value = v;
  finding.range = range;
  return true;
}

}  // namespace

bool CheckFactoryValues(const FactorySettings& fs, int axes, FactoryValueFinding& finding) {
  // The factors first: every other range is scaled by them.
  for (int k = 0; k < axes && k < kAxisCount; ++k)
    for (FactoryValue value : {FactoryValue::kDistF, FactoryValue::kTimeF})
      if (Outside(fs, value, k, 0, AxisValue(fs, value, k), finding)) return false;
  // Checks every per-axis row except the interpolation, coordinate and work position ones; the
  // factors come up again here but have already passed.
  for (int k = 0; k < axes && k < kAxisCount; ++k)
    for (const Row& row : kRows) {
      if (row.interpolation || row.value == FactoryValue::kCoord || row.value == FactoryValue::kWorkPos) continue;
      if (Outside(fs, row.value, k, 0, AxisValue(fs, row.value, k), finding)) return false;
    }
  // Interpolation values are checked once, against axis 0's factors.
  for (FactoryValue value : {FactoryValue::kInterVel1, FactoryValue::kInterVel2, FactoryValue::kInterAccel})
    if (Outside(fs, value, 0, 0, AxisValue(fs, value, 0), finding)) return false;
  for (int port = 0; port < kTermPortCount; ++port) {
    const double id = fs.term.slaveAddr[size_t(port)];
    // Each port's slave address is checked against 1..247 with the integer flag set.
    if (InRange(id, SlaveAddressRange())) continue;
    finding = {"SlaveAddr" + std::to_string(port), "设备号", id, SlaveAddressRange()};
    return false;
  }
  for (int n = 0; n < kRecoupCount; ++n) {
    const double length = fs.recoup.recoupH[size_t(n)];
    // The tool length range is recomputed for each entry and again for the finding; it depends
    // only on the settings.
    if (InRange(length, ToolLengthRange(fs))) continue;
    finding = {"recoupH" + std::to_string(n), "刀具长度补偿", length, ToolLengthRange(fs)};
    return false;
  }
  // Coordinate systems and work positions go to the controller for all 16 axes; their factors are
  // only sound on the axes checked above.
  for (int k = 0; k < kAxisCount; ++k) {
    const UsuaAxis& usua = fs.usua.axis[size_t(k)];
    // Axes past the checked count are still checked when their distance factor is positive and
    // finite; otherwise their ranges would rest on an unchecked factor.
    if (k >= axes && !(usua.distF > 0 && std::isfinite(usua.distF))) continue;
    // Coordinate system entry 0 is not checked; the loop starts at 1.
    for (int n = 1; n < kCoordSystemCount; ++n)
      if (Outside(fs, FactoryValue::kCoord, k, n, fs.coord.coord[size_t(n)].a[size_t(k)], finding)) return false;
    for (int n = 0; n < kWorkPosCount; ++n)
      if (Outside(fs, FactoryValue::kWorkPos, k, n, fs.workpos.pos[size_t(n)].a[size_t(k)], finding)) return false;
  }
  // Reaching here means no finding was written.
  return true;
}

}  // namespace zel
