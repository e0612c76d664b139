/*
 * Turns pulse counters into position text for the compensation grid, and checks the text fields of
 * the backlash compensation and gantry pages before encoding them into BacklashTest and
 * GantrySettings. Both presenters scale through PulsesPerUnit, which takes an axis's distF from
 * the factory settings. Each Encode stops at the first field that fails and returns a refusal
 * naming it. The caller sends a command only when CompensationPresenter::Encode returns "" or when
 * GantryPresenter::Set has ok set.
 */
#include "pages/diagnosis/motion_diagnosis.h"

#include <cmath>
#include <cstdio>

#include "compile/instruction_ranges.h"
#include "compile/setting_ranges.h"
#include "core/checked_value.h"
#include "pages/gantry_axes.h"
#include "platform/translation.h"

namespace zel {

// The range spans all doubles, so CheckValueText only judges whether the text is one number, never
// whether it is too large or small.
bool ReadNumberField(const std::string& text, double& value) {
  static const ValueRange kAnyNumber{-HUGE_VAL, HUGE_VAL, false, ""};
  return CheckValueText(text, kAnyNumber, value) == ValueCheck::kOk;
}

namespace {

// Falls back to 1 for an axis outside 0..kAxisCount−1 or a distF of 0 or less, so callers can
// always divide by the result; with distF 1000, 2500 pulses show as 2.500.
double PulsesPerUnit(const FactorySettings& settings, int axis) {
  if (axis < 0 || axis >= kAxisCount) return 1;
  const double p = settings.usua.axis[size_t(axis)].distF;
  return p > 0 ? p : 1;
}

}  // namespace

// ---- Compensation ----------------------------------------------------------------------------------

std::vector<GridCell> CompensationPresenter::Apply(const std::vector<int32_t>& counters) {
  std::vector<GridCell> changed;
  const size_t n = size_t(axes_);
  // Counters come as three groups of n, so the counter for group g and axis a is at g·n + a; with
  // 4 axes, axis 2 of group 1 is counters[6]. A short vector leaves the cells it lacks unchanged.
  for (int group = 0; group < 3; ++group)
    for (size_t axis = 0; axis < n && group * n + axis < counters.size(); ++axis) {
      char text[48];
      std::snprintf(text, sizeof text, "%0.03lf", counters[group * n + axis] / PulsesPerUnit(settings_, int(axis)));
      // A cell is reported only when grid_.Set returns true.
      if (grid_.Set(int(axis), group, text)) changed.push_back({int(axis), group});
    }
  return changed;
}

std::string CompensationPresenter::Encode(const Fields& fields, int axis, BacklashTest& test) const {
  // The axis indexes settings_.usua.axis, so an axis out of range is refused before any field is
  // read.
  if (axis < 0 || axis >= kAxisCount) return kBadNumberText;
  // Each value goes out scaled into an i32 on the axis: the ranges of the factory settings of the same
  // kind (a test speed, a moving speed, an acceleration, a backlash) say what fits.
  BacklashUserValues v;
  const struct {
    const char* name;
    const std::string& text;
    FactoryValue kind;
    double& value;
  } rows[] = {
      {"补偿起始速度", fields.start, FactoryValue::kFixStartVel, v.start_speed},
      {"补偿终止速度", fields.end, FactoryValue::kFixEndVel, v.end_speed},
      {"补偿最高速度", fields.max, FactoryValue::kVel1, v.max_speed},
      {"补偿加速度", fields.acceleration, FactoryValue::kAccel, v.acceleration},
      {"补偿减速度", fields.deceleration, FactoryValue::kDecel, v.deceleration},
      {"间隙补偿距离", fields.distance, FactoryValue::kCompenSize, v.distance},
  };
  // Fields are checked in table order against the factory range of the same kind on this axis; the
  // first failure returns and leaves `test` untouched.
  for (const auto& row : rows) {
    const ValueRange range = FactoryValueRange(settings_, row.kind, axis);
    if (CheckValueText(row.text, range, row.value) != ValueCheck::kOk) return ValueRefusal(row.name, range);
  }
  const BacklashWords w =
      EncodeBacklash(v, PulsesPerUnit(settings_, axis), settings_.usua.axis[size_t(axis)].timeF);
  test.enable = fields.enable ? 1 : 0;
  test.axis = uint16_t(axis);
  test.start_velocity = w.start_velocity;
  test.end_velocity = w.end_velocity;
  test.max_velocity = w.max_velocity;
  test.acceleration = w.acceleration;
  test.deceleration = w.deceleration;
  test.backlash = w.distance;
  // The empty string tells the caller that `test` is filled and may be sent.
  return "";
}

// ---- Gantry ----------------------------------------------------------------------------------------

std::string GantryPresenter::LimitNote(int slave) const {
  char text[512];
  // Tr translates the format before the largest deviation is put in; with P = 1000 for the slave
  // it reads 0 - 65.536.
  std::snprintf(text, sizeof text,
                Tr("3、位置偏差最大值取值范围：0 - %0.03lf\r\n"
                   "如果主动轴与从动轴之间的位置偏差超过修正值，则控制器开始进行修正。超过最大值，则控制器报错。"),
                65536.0 / PulsesPerUnit(settings_, slave));
  return text;
}

GantryPresenter::Set GantryPresenter::Encode(int master, int slave, const std::string& coefficient,
                                             const std::string& max_deviation, const std::string& correction) const {
  Set set;
  // The axis pair is checked before any field, so the adjacency notice comes first even when
  // fields are bad.
  if (!GantryAxesAdjacent(settings_.usua, master, slave)) {
    set.refusal = kGantryNeighboursText;
    return set;
  }
  double k = 0, deviation = 0, value = 0;
  // All three texts must be numbers before any range check, so a non-number gives kBadNumberText
  // and not a range.
  if (!ReadNumberField(coefficient, k) || !ReadNumberField(max_deviation, deviation) ||
      !ReadNumberField(correction, value)) {
    set.refusal = kBadNumberText;
    return set;
  }
  // A coefficient above 1 is cut to 1 and shown so; below 0, or distances the 16-bit pulse words cannot
  // hold, are refused rather than sent as 0 or 0xFFFF.
  const ScaleTable scale(settings_);
  const struct {
    Field field;
    double value;
  } checked[] = {{Field::kGantryMaxDeviation, deviation}, {Field::kGantryCorrection, value}};
  // Only a negative coefficient is refused here; larger ones go on to GantryCoefficientWord.
  if (k < 0) {
    set.refusal = ValueRefusal(InstructionValueName(Field::kGantryCoefficient),
                               InstructionValueRange(scale, Field::kGantryCoefficient, slave));
    return set;
  }
  // Deviation and correction are checked, in that order, against the instruction ranges for the
  // slave axis; the first one out of range is named.
  for (const auto& c : checked) {
    const ValueRange range = InstructionValueRange(scale, c.field, slave);
    if (InRange(c.value, range)) continue;
    set.refusal = ValueRefusal(InstructionValueName(c.field), range);
    return set;
  }
  const double p = PulsesPerUnit(settings_, slave);
  set.gantry.enable = 1;
  set.gantry.coefficient = GantryCoefficientWord(k);
  // When the coefficient word comes out as 0xFFFF the field is rewritten to "1.000", so the page
  // shows the value that is sent.
  if (set.gantry.coefficient == 0xFFFF) set.coefficient_field = "1.000";
  set.gantry.max_deviation = PulseWord(deviation, p);
  set.gantry.correction = PulseWord(value, p);
  set.gantry.marker = 0xFFFF;
  set.gantry.master = uint16_t(master);
  set.gantry.slave = uint16_t(slave);
  set.ok = true;
  return set;
}

// Only the slave is set; every other member keeps GantrySettings' defaults, whereas Encode sets
// enable to 1.
GantrySettings GantryPresenter::Cancel(int slave) {
  GantrySettings cancel;
  cancel.slave = uint16_t(slave);
  return cancel;
}

}  // namespace zel
