#include "pages/choosers/jog_controller.h"

#include <algorithm>
#include <cmath>

#include "core/checked_value.h"
#include "core/number_text.h"
#include "link/commands.h"

namespace zel {
namespace {

// The jog values go to the controller as f32; speeds and steps count by their size (the button gives
// the direction) and must move at all.
constexpr double kMaxF32 = 3.4e38;
const ValueRange kMagnitude{0.001, kMaxF32, false, ""};
const ValueRange kPosition{-kMaxF32, kMaxF32, false, ""};

// Reads one field whole; false with the refusal naming it when it holds no number in its range.
bool ReadField(const char* name, const std::string& text, const ValueRange& range, float& value,
               std::string& message) {
  double read = 0.0;
  const bool magnitude = range.min > 0;
  if (CheckValueText(text, kPosition, read) != ValueCheck::kOk || !InRange(magnitude ? std::fabs(read) : read, range)) {
    message = ValueRefusal(name, range);
    return false;
  }
  value = float(magnitude ? std::fabs(read) : read);
  return true;
}

}  // namespace

JogFields JogFieldsOnOpening(bool read, const JogSettings& settings) {
  JogFields fields;
  if (!read) return fields;
  fields.mode = JogMode(std::clamp(settings.mode, 0, 2));
  fields.speed = FormatNumber(settings.speed);
  fields.step = FormatNumber(settings.step);
  fields.target = FormatNumber(settings.target);
  return fields;
}

bool SendJogCommand(LinkSession& session, const JogCommand& c) {
  switch (c.kind) {
    case JogCommand::Kind::kContinuous: return JogContinuous(session, c.axis, c.direction, c.speed);
    case JogCommand::Kind::kStep: return JogStep(session, c.step, c.speed, c.direction, c.axis);
    case JogCommand::Kind::kMoveTo: return JogMoveTo(session, c.target, c.speed, c.axis);
  }
  return false;
}

JogAction JogController::Press(int axis, bool positive, const JogFields& fields) {
  JogAction action;
  if (fields.mode != JogMode::kContinuous || axis < 0 || axis >= axes_) return action;
  // A press while another jog is held (a second key, a lost release) never leaves the first one running.
  if (held_) return action;
  float speed = 0.0f;
  if (!ReadField(kSpeedName, fields.speed, kMagnitude, speed, action.message)) return action;
  JogCommand start;
  start.kind = JogCommand::Kind::kContinuous;
  start.axis = uint8_t(axis);
  start.direction = positive ? 1 : 0;
  start.speed = speed;
  held_ = start;
  action.command = start;
  return action;
}

JogAction JogController::Click(int axis, bool positive, const JogFields& fields) {
  JogAction action;
  if (fields.mode == JogMode::kContinuous || axis < 0 || axis >= axes_) return action;
  JogCommand command;
  command.axis = uint8_t(axis);
  command.direction = positive ? 1 : 0;
  if (!ReadField(kSpeedName, fields.speed, kMagnitude, command.speed, action.message)) return action;
  if (fields.mode == JogMode::kStep) {
    command.kind = JogCommand::Kind::kStep;
    if (!ReadField(kStepName, fields.step, kMagnitude, command.step, action.message)) return action;
  } else {
    command.kind = JogCommand::Kind::kMoveTo;
    if (!ReadField(kTargetName, fields.target, kPosition, command.target, action.message)) return action;
  }
  action.command = command;
  return action;
}

std::optional<JogCommand> JogController::Stop() {
  if (!held_) return std::nullopt;
  JogCommand stop = *held_;
  stop.speed = 0.0f;
  held_.reset();
  return stop;
}

}  // namespace zel
