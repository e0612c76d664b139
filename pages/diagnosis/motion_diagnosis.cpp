#include "pages/diagnosis/motion_diagnosis.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "pages/gantry_axes.h"
#include "platform/translation.h"

namespace zel {

bool ReadNumberField(const std::string& text, double& value) {
  const char* begin = text.c_str();
  while (*begin == ' ') ++begin;
  if (*begin == '\0') return false;
  errno = 0;
  char* end = nullptr;
  const double parsed = std::strtod(begin, &end);
  while (end && *end == ' ') ++end;
  if (errno != 0 || !end || *end != '\0' || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

namespace {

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
  for (int group = 0; group < 3; ++group)
    for (size_t axis = 0; axis < n && group * n + axis < counters.size(); ++axis) {
      char text[48];
      std::snprintf(text, sizeof text, "%0.03lf", counters[group * n + axis] / PulsesPerUnit(settings_, int(axis)));
      if (grid_.Set(int(axis), group, text)) changed.push_back({int(axis), group});
    }
  return changed;
}

bool CompensationPresenter::Encode(const Fields& fields, int axis, BacklashTest& test) const {
  BacklashUserValues v;
  if (!ReadNumberField(fields.start, v.start_speed) || !ReadNumberField(fields.end, v.end_speed) ||
      !ReadNumberField(fields.max, v.max_speed) || !ReadNumberField(fields.acceleration, v.acceleration) ||
      !ReadNumberField(fields.deceleration, v.deceleration) || !ReadNumberField(fields.distance, v.distance) ||
      axis < 0 || axis >= kAxisCount)
    return false;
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
  return true;
}

// ---- Gantry ----------------------------------------------------------------------------------------

std::string GantryPresenter::LimitNote(int slave) const {
  char text[512];
  std::snprintf(text, sizeof text,
                Tr("3、位置偏差最大值取值范围：0 - %0.03lf\r\n"
                   "如果主动轴与从动轴之间的位置偏差超过修正值，则控制器开始进行修正。超过最大值，则控制器报错。"),
                65536.0 / PulsesPerUnit(settings_, slave));
  return text;
}

GantryPresenter::Set GantryPresenter::Encode(int master, int slave, const std::string& coefficient,
                                             const std::string& max_deviation, const std::string& correction) const {
  Set set;
  if (!GantryAxesAdjacent(settings_.usua, master, slave)) {
    set.refusal = kGantryNeighboursText;
    return set;
  }
  double k = 0, deviation = 0, value = 0;
  if (!ReadNumberField(coefficient, k) || !ReadNumberField(max_deviation, deviation) ||
      !ReadNumberField(correction, value)) {
    set.refusal = kBadNumberText;
    return set;
  }
  const double p = PulsesPerUnit(settings_, slave);
  set.gantry.enable = 1;
  set.gantry.coefficient = GantryCoefficientWord(k);
  if (set.gantry.coefficient == 0xFFFF) set.coefficient_field = "1.000";
  set.gantry.max_deviation = PulseWord(deviation, p);
  set.gantry.correction = PulseWord(value, p);
  set.gantry.marker = 0xFFFF;
  set.gantry.master = uint16_t(master);
  set.gantry.slave = uint16_t(slave);
  set.ok = true;
  return set;
}

GantrySettings GantryPresenter::Cancel(int slave) {
  GantrySettings cancel;
  cancel.slave = uint16_t(slave);
  return cancel;
}

}  // namespace zel
