/*
 * Packs and unpacks the controller bit sets behind the motor and axis signal pages. It also holds
 * the checks the factory pages run on axis names, controller axis numbers, the homing pulse width
 * and key-map ports, plus printf-style formatting of translated texts. The builders start from
 * zero each time, so a built word holds only the bits its inputs set.
 */
#include "pages/factory/factory_checks.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "core/instruction_record.h"
#include "platform/text.h"
#include "platform/translation.h"

namespace zel {
namespace {

constexpr uint16_t kStepmodPulseMode = 1u << 0, kStepmodPulseHigh = 1u << 1, kStepmodDirectionHigh = 1u << 2;
constexpr uint16_t kEncpctrMode = 1u << 0, kEncpctrDirection = 1u << 1, kEncpctrAlwaysSet = 1u << 2,
                   kEncpctrNoFeedback = 1u << 15;
constexpr uint16_t kAioSoftLimits = (1u << 14) | (1u << 15);
constexpr size_t kAxisNameLimit = 8;
constexpr int kPulseWidthMin = 1, kPulseWidthMax = 15;

// Any nonzero input sets the bit, so a choice index of 1 and a flag of true act alike.
uint16_t BitIf(int on, uint16_t bit) { return on ? bit : 0; }

}  // namespace

// Example: pulse mode 1, pulse level 0 and direction level 1 give 1 | 4 = 5.
uint16_t BuildStepmod(int pulse_mode, int pulse_level, int direction_level) {
  return BitIf(pulse_mode, kStepmodPulseMode) | BitIf(pulse_level, kStepmodPulseHigh) |
         BitIf(direction_level, kStepmodDirectionHigh);
}

// Bit 2 is set in every result. With no feedback, mode 0 and direction 1, the word is 4 | 0x8000 |
// 2 = 0x8006.
uint16_t BuildEncpctr(bool use_feedback, int feedback_mode, int feedback_direction) {
  return kEncpctrAlwaysSet | BitIf(!use_feedback, kEncpctrNoFeedback) | BitIf(feedback_mode, kEncpctrMode) |
         BitIf(feedback_direction, kEncpctrDirection);
}

uint16_t BuildAioctr(const AxisSignals& s) {
  return BitIf(s.pos_limit, kAioPosLimitEnable) | BitIf(s.pos_limit_level, kAioPosLimitHigh) |
         BitIf(s.neg_limit, kAioNegLimitEnable) | BitIf(s.neg_limit_level, kAioNegLimitHigh) |
         BitIf(s.alarm, kAioAlarmEnable) | BitIf(s.alarm_level, kAioAlarmHigh) |
         BitIf(s.in_position, kAioInPosEnable) | BitIf(s.in_position_level, kAioInPosHigh) |
         BitIf(s.soft_limits, kAioSoftLimits);
}

AxisSignals DecodeAioctr(uint16_t v) {
  AxisSignals s;
  s.pos_limit = (v & kAioPosLimitEnable) != 0;
  s.pos_limit_level = (v & kAioPosLimitHigh) != 0;
  s.neg_limit = (v & kAioNegLimitEnable) != 0;
  s.neg_limit_level = (v & kAioNegLimitHigh) != 0;
  s.alarm = (v & kAioAlarmEnable) != 0;
  s.alarm_level = (v & kAioAlarmHigh) != 0;
  s.in_position = (v & kAioInPosEnable) != 0;
  s.in_position_level = (v & kAioInPosHigh) != 0;
  s.soft_limits = SoftLimitsEnabled(v);
  return s;
}

bool AcceptAxisName(int axis, std::string& name) {
  // The length is measured by Utf16Length against a limit of 8. A name that is too long is left
  // untouched. For a default name, axis & 15 keeps the letter index in 0..15 for any axis value.
  if (Utf16Length(name) > kAxisNameLimit) return false;
  if (name.empty()) name = std::string(1, kAxisLetters[axis & 15]) + "轴";
  return true;
}

bool HasDuplicateAxisNumber(const UsuaSection& usua) {
  std::set<int> seen;
  for (const UsuaAxis& a : usua.axis) {
    // insert reports false for a number already seen, so the first repeat ends the scan.
    if (!seen.insert(a.axisMap).second) return true;
  }
  return false;
}

bool AcceptHomePulseWidth(double typed, int16_t& width) {
  // NaN and infinities are refused before truncating. Truncation is toward zero: 15.9 becomes 15
  // and is accepted, while 0.9 becomes 0 and is refused.
  if (!std::isfinite(typed)) return false;
  const double whole = std::trunc(typed);
  if (whole < kPulseWidthMin || whole > kPulseWidthMax) return false;
  width = int16_t(whole);
  return true;
}

int PortBoundTwice(const KeymapSection& k) {
  std::set<int> seen;
  // One set spans all three maps, so a port bound once in keyMap and once in jogMap counts as
  // bound twice. Ports equal to 0 are skipped.
  auto scan = [&seen](const auto& ports) {
    for (int16_t port : ports) {
      if (port != 0 && !seen.insert(port).second) return int(port);
    }
    return 0;
  };
  // The maps are scanned in the order keyMap, hwMap, jogMap, and the first repeated port found is
  // returned.
  if (int p = scan(k.keyMap)) return p;
  if (int p = scan(k.hwMap)) return p;
  return scan(k.jogMap);
}

std::string FormatText(const char* format, int value) {
  char buffer[512];
  // The format goes through Tr before the value is filled in, and snprintf cuts any result longer
  // than the 512-byte buffer.
  std::snprintf(buffer, sizeof buffer, Tr(format), value);
  return buffer;
}

std::string FormatText(const char* format, const std::string& value) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, Tr(format), value.c_str());
  return buffer;
}

std::string FormatText(const char* format, int value, const std::string& text) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, Tr(format), value, text.c_str());
  return buffer;
}

}  // namespace zel
