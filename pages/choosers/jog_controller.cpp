#include "pages/choosers/jog_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/number_text.h"
#include "link/commands.h"

namespace zel {
namespace {

// Reads one field; false with the message when it holds no usable number.
bool ReadField(const std::string& text, float& value, std::string& message) {
  double read = 0.0;
  NumberRead result = ParseNumber(text, read);
  if (result == NumberRead::kOk && std::fabs(read) > double(std::numeric_limits<float>::max()))
    result = NumberRead::kOutOfRange;
  if (result != NumberRead::kOk) {
    message = NumberReadMessage(result);
    return false;
  }
  value = float(read);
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
  if (!ReadField(fields.speed, speed, action.message)) return action;
  JogCommand start;
  start.kind = JogCommand::Kind::kContinuous;
  start.axis = uint8_t(axis);
  start.direction = positive ? 1 : 0;
  start.speed = std::fabs(speed);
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
  if (!ReadField(fields.speed, command.speed, action.message)) return action;
  command.speed = std::fabs(command.speed);
  if (fields.mode == JogMode::kStep) {
    command.kind = JogCommand::Kind::kStep;
    if (!ReadField(fields.step, command.step, action.message)) return action;
    command.step = std::fabs(command.step);
  } else {
    command.kind = JogCommand::Kind::kMoveTo;
    if (!ReadField(fields.target, command.target, action.message)) return action;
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
