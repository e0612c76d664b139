#include "pages/dialogs/editor_base.h"

#include <cmath>
#include <cstdio>

#include "core/name_tables.h"
#include "core/number_text.h"
#include "settings/factory_settings.h"
#include "settings/system_settings.h"
#include "platform/translation.h"

namespace zel {

std::string FormatInt(int64_t value) { return std::to_string(value); }

StoreResult ReadNumber(const std::string& text, double& value) {
  NumberRead read = ParseNumber(text, value);
  if (read != NumberRead::kOk) return StoreResult::Refuse(NumberReadMessage(read));
  return StoreResult::Ok();
}

StoreResult ReadInteger(const std::string& text, int64_t& value) {
  double v = 0;
  StoreResult read = ReadNumber(text, v);
  if (!read.ok) return read;
  const double whole = std::trunc(v);
  if (!(whole >= -2147483648.0 && whole <= 2147483647.0))
    return StoreResult::Refuse(NumberReadMessage(NumberRead::kOutOfRange));
  value = int64_t(whole);
  return StoreResult::Ok();
}

StoreResult ReadDigits(const std::string& text, int64_t& value) {
  int32_t v = 0;
  DigitsRead read = ParseDigits(text, v);
  // The fields accept digits only; anything else reaching here cannot be a count or an id.
  if (read == DigitsRead::kNotDigits || read == DigitsRead::kOutOfRange)
    return StoreResult::Refuse(NumberReadMessage(NumberRead::kOutOfRange));
  value = v;
  return StoreResult::Ok();
}

StoreResult CheckVariableId(int64_t id, const char* message, CheckTitle title) {
  return IsVariableId(id) ? StoreResult::Ok() : StoreResult::Refuse(message, title);
}

std::string AxisName(const EditorEnvironment& env, int axis) {
  if (axis < 0 || axis >= kAxisCount) return std::string();
  return env.factory->usua.axis[size_t(axis)].axisName;
}

double DistanceFactor(const EditorEnvironment& env, int axis) {
  if (axis < 0 || axis >= kAxisCount) return 1.0;
  return env.factory->usua.axis[size_t(axis)].distF;
}

double AxisUserPosition(const EditorEnvironment& env, int axis) {
  if (axis < 0 || axis >= kAxisCount) return 0.0;
  const double factor = DistanceFactor(env, axis);
  const double pulses = env.pulses[size_t(axis)];
  // A zero factor would show infinity; the pulses are the best there is then.
  return factor != 0.0 ? pulses / factor : pulses;
}

const NameTables& NamesOf(const EditorEnvironment& env) {
  return env.names != nullptr ? *env.names : DefaultNameTables();
}

std::string VariableAliasOf(const EditorEnvironment& env, int id) {
  if (env.system == nullptr) return std::string();
  return VariableAlias(*env.system, id);
}

std::string VariableText(const EditorEnvironment& env, int id, VariableStyle style) {
  const std::string number = std::to_string(id);
  const std::string alias = VariableAliasOf(env, id);
  switch (style) {
    case VariableStyle::kPlain: return number;
    case VariableStyle::kWithAlias: return alias.empty() ? number : number + "(" + alias + ")";
    case VariableStyle::kAliasNote: return number + Tr("， 别名：") + alias;
  }
  return number;
}

std::vector<std::string> CoordinateSystemEntries(const FactorySettings& factory) {
  std::vector<std::string> entries;
  const int named = int(factory.coord.coord.size()) - 1;  // systems 1..31 have names
  for (int k = 1; k <= kCoordSystemCount; ++k) {
    entries.push_back(NumberedEntry(k, k <= named ? factory.coord.coord[size_t(k)].name : std::string()));
  }
  return entries;
}

StoreResult StoreSpeedChoice(const SpeedChoice& speed, InstructionRecord& r, Field mode, Field index, Field value,
                       const char* zero_message, CheckTitle title) {
  r.SetInt(mode, speed.custom ? 1 : 0);
  if (!speed.custom) {
    r.SetInt(index, speed.index);
    return StoreResult::Ok();
  }
  double v = 0;
  StoreResult read = ReadNumber(speed.value, v);
  if (!read.ok) return read;
  r.SetReal(value, v);
  if (v == 0) return StoreResult::Refuse(zero_message, title);
  return StoreResult::Ok();
}

void SpeedChoice::Load(int64_t mode, int64_t speed_index, double speed) {
  custom = mode == 1;
  index = speed_index == 1 ? 1 : 0;
  value = FormatNumber(speed);
}

void TypedValue::Load(const InstructionRecord& r, Field flag, Field variable_field, Field constant_field) {
  from_variable = r.Int(flag) == 1;
  variable = int(r.Int(variable_field));
  constant = FormatNumber(r.Real(constant_field));
}

StoreResult TypedValue::Store(InstructionRecord& r, Field flag, Field variable_field, Field constant_field,
                              double& value) const {
  r.SetInt(flag, from_variable ? 1 : 0);
  if (from_variable) {
    r.SetInt(variable_field, variable);
    return CheckVariableId(variable);
  }
  StoreResult read = ReadConstant(value);
  if (!read.ok) return read;
  r.SetReal(constant_field, value);
  return StoreResult::Ok();
}

StoreResult TypedValue::ReadConstant(double& value) const { return ReadNumber(constant, value); }
StoreResult TypedValue::ReadConstant(int64_t& value) const { return ReadDigits(constant, value); }

void ChosenValue::Load(const InstructionRecord& r, Field flag, Field number) {
  from_variable = r.Int(flag) == 1;
  const int held = int(r.Int(number));
  constant = from_variable ? 0 : held;
  variable = from_variable ? held : 0;
}

StoreResult ChosenValue::Store(InstructionRecord& r, Field flag, Field number) const {
  r.SetInt(flag, from_variable ? 1 : 0);
  r.SetInt(number, from_variable ? variable : constant);
  return from_variable ? CheckVariableId(variable) : StoreResult::Ok();
}

}  // namespace zel
