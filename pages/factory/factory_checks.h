#pragma once
// The rules of the factory setting pages: the bit sets the motor and axis signal pages build, and the
// checks that refuse an edit or keep the user on a page.
#include <cstdint>
#include <string>

#include "settings/factory_settings.h"

namespace zel {

// a%d_stepmod: bit 0 pulse mode (1 = "正负脉冲"), bit 1 pulse signal high, bit 2 direction signal high.
uint16_t BuildStepmod(int pulse_mode, int pulse_level, int direction_level);
// a%d_encpctr: bit 2 always set; bit 15 when no external feedback is used; bit 0 feedback mode
// (1 = "脉冲+方向"); bit 1 feedback direction ("A相超前B相" or high).
uint16_t BuildEncpctr(bool use_feedback, int feedback_mode, int feedback_direction);

// The axis signal page's eleven lists; each enable/level is 0 or 1.
struct AxisSignals {
  int pos_limit = 0, pos_limit_level = 0;
  int neg_limit = 0, neg_limit_level = 0;
  int alarm = 0, alarm_level = 0;
  int in_position = 0, in_position_level = 0;
  int soft_limits = 0;
};
// a%d_aioctr rebuilt from zero; the software limits set bits 14 and 15 together.
uint16_t BuildAioctr(const AxisSignals& signals);
AxisSignals DecodeAioctr(uint16_t aioctr);

// An axis name of at most 8 characters; an empty one becomes the default "%c轴". False (name
// untouched) when it is too long.
bool AcceptAxisName(int axis, std::string& name);
// True when two axes drive the same controller axis.
bool HasDuplicateAxisNumber(const UsuaSection& usua);

// The homing pulse width: the typed value truncated to an integer must lie in 1..15.
bool AcceptHomePulseWidth(double typed, int16_t& width);


// The first input port (counted from 1) bound to two key-map functions, or 0 when none is.
int PortBoundTwice(const KeymapSection& keymap);

// "%d"/"%s" formatting for the pages' texts.
std::string FormatText(const char* format, int value);
std::string FormatText(const char* format, const std::string& value);
std::string FormatText(const char* format, int value, const std::string& text);

}  // namespace zel
