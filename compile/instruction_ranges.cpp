/*
 * Looks up each numeric field of an instruction in a table of rows and turns the row into the
 * field's dialog name and allowed range. A row gives a field, a variant, a name and a scaling
 * kind, and kFixed rows also give their own bounds, integer flag and unit. InstructionValueRange
 * picks the axis's factors, finds the first matching row and passes its scaling to Scaled, which
 * derives the bounds from the distance and time factors through ShownRange. Follow-target ends
 * skip the table: their variant selects the scaling. The axis speed, acceleration and parameter
 * ranges reuse the same arithmetic without a row.
 */
#include "compile/instruction_ranges.h"

#include <cmath>

#include "compile/setting_ranges.h"

namespace zel {

namespace {

using F = Field;

// How a field reaches the controller, which decides its range.
enum class Scaling {
  kPosition,     // pulses in i32 after the distance factor
  kRadius,       // a length above 0 sent as f32
  kArcRadius,    // a length above 0 that becomes pulses
  kPulseWord,    // 0 or more pulses in a 16-bit word
  kSpeed,        // 16.16 pulses per millisecond in i32, at least one step above 0
  kSpeedOrZero,  // the same, 0 allowed (starting or ending at rest, stopping)
  kSignedSpeed,  // the same, either direction
  kAccel,        // 16.16 pulses per millisecond squared in i32, at least one step above 0
  kSignedAccel,  // the same, either direction
  kSeconds,      // milliseconds in i32, 0 or more
  kFixed,        // the row's own bounds
};

// A row with this variant matches every variant. A field whose rows all name variants gets no row
// for any other variant, e.g. kSlaveWriteValue with the default variant 0.
constexpr int kAnyVariant = -1;
constexpr double kMaxI32 = 2147483647.0;
// Just below the largest f32 (about 3.4028e38), so a value inside the bounds still converts to a
// finite f32.
constexpr double kMaxF32 = 3.4e38;
constexpr double kLeast = 0.001;  // the fields' last decimal

// min, max, integer and unit are read only for kFixed rows; every other scaling derives its range
// from the axis.
struct Row {
  Field field;
  int variant;
  const char* name;
  Scaling scaling;
  double min = 0;
  double max = 0;
  bool integer = false;
  const char* unit = "";
};

// RowOf takes the first match, so a kAnyVariant row placed before a variant row of the same field
// would hide it.
constexpr Row kRows[] = {
    {F::kLineTarget, kAnyVariant, "目标位置", Scaling::kPosition},
    {F::kLineSpeed, kAnyVariant, "直线插补速度", Scaling::kSpeed},
    {F::kArcStartX, kAnyVariant, "起点X", Scaling::kPosition},
    {F::kArcStartY, kAnyVariant, "起点Y", Scaling::kPosition},
    {F::kArcEndX, kAnyVariant, "终点X", Scaling::kPosition},
    {F::kArcEndY, kAnyVariant, "终点Y", Scaling::kPosition},
    {F::kArcCentreX, kAnyVariant, "圆心X", Scaling::kPosition},
    {F::kArcCentreY, kAnyVariant, "圆心Y", Scaling::kPosition},
    {F::kArcPageValue1, kArcThirdPoint, "圆弧上的点X", Scaling::kPosition},
    {F::kArcPageValue2, kAnyVariant, "圆弧上的点Y", Scaling::kPosition},
    {F::kArcPageValue1, kArcRadiusValue, "圆弧半径", Scaling::kArcRadius},
    // A turn beyond a whole circle places the end point nowhere new.
    {F::kArcPageValue1, kArcAngleValue, "圆弧角度", Scaling::kFixed, -360, 360, false, "度"},
    {F::kArcSyncTarget, kAnyVariant, "同步轴目标位置", Scaling::kPosition},
    {F::kArcSpeed, kAnyVariant, "圆弧插补速度", Scaling::kSpeed},
    {F::kP2pValue, 0, "运动距离", Scaling::kPosition},
    {F::kP2pValue, 1, "目标位置", Scaling::kPosition},
    {F::kP2pSpeed, kAnyVariant, "点到点运动速度", Scaling::kSpeed},
    {F::kP2pStartSpeed, kAnyVariant, "起始速度", Scaling::kSpeedOrZero},
    {F::kP2pEndSpeed, kAnyVariant, "终止速度", Scaling::kSpeedOrZero},
    {F::kPresetSpeed, kAnyVariant, "运动速度", Scaling::kSpeed},
    {F::kVelSpeed, kAnyVariant, "匀速运动的速度", Scaling::kSpeedOrZero},
    // The ratio goes out as ratio × 2^32 in an i64.
    {F::kGearRatio, kAnyVariant, "倍率", Scaling::kFixed, -2147483647.999, 2147483647.999},
    {F::kGantryCoefficient, kAnyVariant, "位置偏差修正系数", Scaling::kFixed, 0, 1},
    {F::kGantryMaxDeviation, kAnyVariant, "位置偏差最大值", Scaling::kPulseWord},
    {F::kGantryCorrection, kAnyVariant, "位置偏差修正值", Scaling::kPulseWord},
    {F::kLineVelRadius, kAnyVariant, "半径", Scaling::kRadius},
    {F::kSetLineVelRadius, kAnyVariant, "半径", Scaling::kRadius},
    {F::kSetLineVelSpeed, kAnyVariant, "线速度", Scaling::kSpeed},
    {F::kInputTime, kAnyVariant, "检测时间", Scaling::kSeconds},
    {F::kAdInputLow, kAnyVariant, "输入区间下限", Scaling::kFixed, 0, 10, false, "V"},
    {F::kAdInputHigh, kAnyVariant, "输入区间上限", Scaling::kFixed, 0, 10, false, "V"},
    {F::kDaOutputLow, kAnyVariant, "输出区间下限", Scaling::kFixed, -10, 10, false, "V"},
    {F::kDaOutputHigh, kAnyVariant, "输出区间上限", Scaling::kFixed, -10, 10, false, "V"},
    {F::kDaVoltage, kAnyVariant, "输出电压", Scaling::kFixed, -10, 10, false, "V"},
    {F::kPwmDuty, kAnyVariant, "占空比", Scaling::kFixed, 1, 100, true, "%"},
    // The frequency goes out as f × 65536 / 1000 in an i32.
    {F::kPwmFrequency, kAnyVariant, "频率", Scaling::kFixed, 0, 32767999.999, false, "Hz"},
    {F::kPwmOutputLow, 0, "占空比区间下限", Scaling::kFixed, 0, 100, false, "%"},
    {F::kPwmOutputHigh, 0, "占空比区间上限", Scaling::kFixed, 0, 100, false, "%"},
    {F::kPwmOutputLow, 1, "频率区间下限", Scaling::kFixed, 0, 32767999.999, false, "Hz"},
    {F::kPwmOutputHigh, 1, "频率区间上限", Scaling::kFixed, 0, 32767999.999, false, "Hz"},
    {F::kCmpValue, kAnyVariant, "比较位置", Scaling::kPosition},
    {F::kDelaySeconds, kAnyVariant, "延时时间", Scaling::kSeconds},
    {F::kRunStateValue, kAnyVariant, "状态值", Scaling::kFixed, 0, 255, true},
    {F::kLoopCount, kAnyVariant, "循环次数", Scaling::kFixed, 1, kMaxI32, true},
    // Compared with and stored into variables, which hold at most an f32.
    {F::kIfConstant, kAnyVariant, "比较值", Scaling::kFixed, -kMaxF32, kMaxF32},
    {F::kWaitConstant, kAnyVariant, "比较值", Scaling::kFixed, -kMaxF32, kMaxF32},
    {F::kSetVarConstant, kAnyVariant, "常量", Scaling::kFixed, -kMaxF32, kMaxF32},
    {F::kWaitTimeout, kAnyVariant, "超时时间", Scaling::kSeconds},
    {F::kSetPosValue, kAnyVariant, "目标位置", Scaling::kPosition},
    {F::kTimerDelay, kAnyVariant, "定时时间", Scaling::kFixed, 0, kMaxI32, true, "毫秒"},
    {F::kSlaveWriteValue, 16, "写入值", Scaling::kFixed, 0, 65535, true},
    {F::kSlaveWriteValue, 32, "写入值", Scaling::kFixed, 0, kMaxI32, true},
};

// Follow target ends take the target's scaling flag as their variant.
constexpr Field kFollowEnds[] = {F::kAdTargetLow, F::kAdTargetHigh, F::kDaTargetLow,
                                 F::kDaTargetHigh, F::kPwmTargetLow, F::kPwmTargetHigh};
// Indexed by follow-target flags 0 to 2 only. InstructionValueRange handles every other flag
// before this table is read.
constexpr Scaling kFollowScaling[] = {Scaling::kSignedSpeed, Scaling::kPosition, Scaling::kSignedAccel};

bool IsFollowEnd(Field field) {
  for (Field f : kFollowEnds)
    if (f == field) return true;
  return false;
}

bool IsLow(Field field) {
  return field == F::kAdTargetLow || field == F::kDaTargetLow || field == F::kPwmTargetLow;
}

// Returns nullptr when nothing matches, which callers turn into "" or an empty range.
const Row* RowOf(Field field, int variant) {
  for (const Row& row : kRows)
    if (row.field == field && (row.variant == kAnyVariant || row.variant == variant)) return &row;
  return nullptr;
}

// The largest user value whose product with the factor stays within i32. For example, a distance
// of 1000 pulses/mm gives 2147483647 / 1000 = 2147483.647 mm. A zero, negative or non-finite
// factor gives 0, so the range collapses.
double Fitting(double factor) { return std::isfinite(factor) && factor > 0 ? kMaxI32 / factor : 0.0; }
// The smallest value that yields at least one controller step, never below the fields' last
// decimal. For example, kv = 65536 gives 1/65536 and is raised to 0.001, while kv = 100 gives
// 0.01.
double OneStep(double factor) { return std::isfinite(factor) && factor > 0 ? std::fmax(kLeast, 1.0 / factor) : kLeast; }

// kv and ka are recomputed here from distance and time, not taken from AxisScale. A time of 0
// makes them infinite or NaN, and Fitting then gives 0. For example, D = 1000 and T = 1000 give kv
// = 65536, with a top speed near 32767.99998, and ka = 65.536, with a top acceleration near
// 32768000.
ValueRange Scaled(const AxisScale& a, Scaling scaling, double min, double max, bool integer, const char* unit) {
  const double kv = a.distance * 65536.0 / a.time, ka = kv / a.time;
  const std::string speed = SpeedUnit(a.unit, a.time);
  switch (scaling) {
    case Scaling::kPosition: return ShownRange(-Fitting(a.distance), Fitting(a.distance), a.unit);
    case Scaling::kRadius: return ShownRange(kLeast, kMaxF32, a.unit);
    case Scaling::kArcRadius: return ShownRange(kLeast, Fitting(a.distance), a.unit);
    case Scaling::kPulseWord:
      // The word holds 0..65535 pulses. For example, D = 100 allows up to 655.35 units, and a
      // non-positive or non-finite D allows only 0.
      return ShownRange(0, std::isfinite(a.distance) && a.distance > 0 ? 65535.0 / a.distance : 0.0, a.unit);
    case Scaling::kSpeed: return ShownRange(OneStep(kv), Fitting(kv), speed);
    case Scaling::kSpeedOrZero: return ShownRange(0, Fitting(kv), speed);
    case Scaling::kSignedSpeed: return ShownRange(-Fitting(kv), Fitting(kv), speed);
    case Scaling::kAccel: return ShownRange(OneStep(ka), Fitting(ka), speed + "²");
    case Scaling::kSignedAccel: return ShownRange(-Fitting(ka), Fitting(ka), speed + "²");
    // Seconds become milliseconds in an i32, so the top is 2147483.647 s.
    case Scaling::kSeconds: return ShownRange(0, kMaxI32 / 1000.0, "秒");
    case Scaling::kFixed: {
      ValueRange range = ShownRange(min, max, unit);
      range.integer = integer;
      return range;
    }
  }
  // Reached only for a scaling value outside the enumerators.
  return ValueRange{};
}

}  // namespace

const char* InstructionValueName(Field field, int variant) {
  // All follow ends share one of two names, whatever their variant.
  if (IsFollowEnd(field)) return IsLow(field) ? "控制目标区间下限" : "控制目标区间上限";
  const Row* row = RowOf(field, variant);
  return row ? row->name : "";
}

ValueRange InstructionValueRange(const ScaleTable& scale, Field field, int axis, int variant) {
  // An axis outside 0..15 reads axis 0's factors, so the array is never indexed out of bounds.
  // Fields that no axis scales ignore the factors anyway.
  const AxisScale& a = scale.Axis(axis >= 0 && axis < kEncoderAxes ? axis : 0);
  if (IsFollowEnd(field)) {
    // Flag 3: value × 65536 in an i32.
    if (variant < 0 || variant > 2) return ShownRange(-32767.999, 32767.999, "");
    return Scaled(a, kFollowScaling[variant], 0, 0, false, "");
  }
  const Row* row = RowOf(field, variant);
  if (!row) return ValueRange{};
  return Scaled(a, row->scaling, row->min, row->max, row->integer, row->unit);
}

// The axis is used unchecked here, so callers must pass 0..15.
ValueRange AxisSpeedRange(const ScaleTable& scale, int axis) {
  return Scaled(scale.Axis(axis), Scaling::kSpeed, 0, 0, false, "");
}

ValueRange AxisAccelRange(const ScaleTable& scale, int axis) {
  return Scaled(scale.Axis(axis), Scaling::kAccel, 0, 0, false, "");
}

// A factor whose magnitude is above 1 narrows the range symmetrically. For example, 1000 or -1000
// gives ±floor(2147483.647) = ±2147483. Magnitudes at or below 1, including 0 and non-finite
// values, keep the full i32 range.
ValueRange ParameterValueRange(double factor) {
  const double magnitude = std::fabs(factor);
  const double limit = std::isfinite(magnitude) && magnitude > 1 ? std::floor(kMaxI32 / magnitude) : kMaxI32;
  ValueRange range = ShownRange(-limit, limit, "");
  range.integer = true;
  return range;
}

}  // namespace zel
