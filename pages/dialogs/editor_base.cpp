/*
 * Shared helpers of the instruction editors. They read typed text into record values against the
 * instruction ranges; give axis names, factors and user positions from the factory settings and
 * the host's pulses; build variable texts; and load and store the speed, typed-value and
 * chosen-value controls. A number read goes ParseField (form only) then CheckField (the field's
 * own check, then the range). The caller gets the value only when both pass.
 */
#include "pages/dialogs/editor_base.h"

#include <cmath>
#include <cstdio>

#include "compile/instruction_ranges.h"
#include "core/checked_value.h"
#include "core/name_tables.h"
#include "core/number_text.h"
#include "settings/factory_settings.h"
#include "settings/system_settings.h"
#include "platform/translation.h"

namespace zel {

std::string FormatInt(int64_t value) { return std::to_string(value); }

StoreResult ReadDigits(const std::string& text, int64_t& value) {
  int32_t v = 0;
  // Parsed into 32 bits and then widened. Not-digits and out-of-range both give the same
  // out-of-range message; any other result is accepted.
  DigitsRead read = ParseDigits(text, v);
  // The fields accept digits only; anything else reaching here cannot be a count or an id.
  if (read == DigitsRead::kNotDigits || read == DigitsRead::kOutOfRange)
    return StoreResult::Refuse(NumberReadMessage(NumberRead::kOutOfRange));
  value = v;
  return StoreResult::Ok();
}

namespace {

std::string FieldRefusal(const ValueRange& range, FieldSpot spot) {
  return ValueRefusal(InstructionValueName(spot.field, spot.variant), range);
}

ValueRange RangeOf(const EditorEnvironment& env, FieldSpot spot) {
  return InstructionValueRange(ScaleTable(*env.factory), spot.field, spot.axis, spot.variant);
}

}  // namespace

StoreResult ParseField(const EditorEnvironment& env, const std::string& text, FieldSpot spot, double& value,
                       CheckTitle title) {
  const ValueRange range = RangeOf(env, spot);
  // The range is widened to ±infinity so only the text's form is checked here. A refusal still
  // names the real range.
  ValueRange any = range;
  any.min = -HUGE_VAL;
  any.max = HUGE_VAL;
  if (CheckValueText(text, any, value) != ValueCheck::kOk) return StoreResult::Refuse(FieldRefusal(range, spot), title);
  return StoreResult::Ok();
}

StoreResult CheckField(const EditorEnvironment& env, double value, FieldSpot spot, CheckTitle title) {
  // The field's own check runs first, and its text wins over the range message.
  if (const char* own = CheckFieldValue(spot.field, value)) return StoreResult::Refuse(own, title);
  const ValueRange range = RangeOf(env, spot);
  if (!InRange(value, range)) return StoreResult::Refuse(FieldRefusal(range, spot), title);
  return StoreResult::Ok();
}

StoreResult ReadField(const EditorEnvironment& env, const std::string& text, FieldSpot spot, double& value,
                      CheckTitle title) {
  double v = 0;
  StoreResult read = ParseField(env, text, spot, v, title);
  if (read.ok) read = CheckField(env, v, spot, title);
  // value is written only on success, so on a refusal the caller's variable keeps its old content.
  if (read.ok) value = v;
  return read;
}

StoreResult ReadField(const EditorEnvironment& env, const std::string& text, FieldSpot spot, int64_t& value,
                      CheckTitle title) {
  double v = 0;
  StoreResult read = ReadField(env, text, spot, v, title);
  // The conversion truncates toward zero, e.g. 3.7 becomes 3.
  if (read.ok) value = int64_t(v);
  return read;
}

StoreResult AxisRefusal(const EditorEnvironment& env, int axis, StoreResult refusal) {
  // The title stays as the refusal had it; only the axis name goes in front of the message.
  refusal.message = AxisName(env, axis) + " " + refusal.message;
  return refusal;
}

StoreResult CheckVariableId(int64_t id, const char* message, CheckTitle title) {
  return IsVariableId(id) ? StoreResult::Ok() : StoreResult::Refuse(message, title);
}

std::string AxisName(const EditorEnvironment& env, int axis) {
  // Bounded by kAxisCount, not the environment's axis_count. An axis outside the bound gets an
  // empty name, factor 1 and position 0.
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
  // Without system settings no alias exists, so kWithAlias falls back to the plain number.
  if (env.system == nullptr) return std::string();
  return VariableAlias(*env.system, id);
}

std::string VariableText(const EditorEnvironment& env, int id, VariableStyle style) {
  const std::string number = std::to_string(id);
  const std::string alias = VariableAliasOf(env, id);
  switch (style) {
    case VariableStyle::kPlain: return number;
    case VariableStyle::kWithAlias: return alias.empty() ? number : number + "(" + alias + ")";
    // The note is shown even when the alias is empty.
    case VariableStyle::kAliasNote: return TrArgs("%1， 别名：%2", {number, alias});
  }
  return number;
}

std::vector<std::string> CoordinateSystemEntries(const FactorySettings& factory) {
  std::vector<std::string> entries;
  // With fewer names than systems, e.g. a table of 10 entries, only systems 1..9 get names and the
  // rest show the unnamed text. An empty table gives −1 and no names at all.
  const int named = int(factory.coord.coord.size()) - 1;  // systems 1..31 have names
  for (int k = 1; k <= kCoordSystemCount; ++k) {
    // A system without a name says so, rather than ending the entry at its number's mark.
    const std::string name = k <= named ? factory.coord.coord[size_t(k)].name : std::string();
    entries.push_back(NumberedEntry(k, name.empty() ? Tr(std::string(kUnnamedCoordinateSystem)) : name));
  }
  return entries;
}

StoreResult StoreSpeedChoice(const EditorEnvironment& env, const SpeedChoice& speed, InstructionRecord& r, Field mode,
                             Field index, Field value, int axis, CheckTitle title) {
  // The mode is always written. The preset index or the custom value follows, and the other field
  // keeps whatever the record held.
  r.SetInt(mode, speed.custom ? 1 : 0);
  if (!speed.custom) {
    r.SetInt(index, speed.index);
    return StoreResult::Ok();
  }
  double v = 0;
  StoreResult read = ReadField(env, speed.value, {value, axis}, v, title);
  if (!read.ok) return read;
  r.SetReal(value, v);
  return StoreResult::Ok();
}

void SpeedChoice::Load(int64_t mode, int64_t speed_index, double speed) {
  custom = mode == 1;
  // Any stored index other than 1 loads as speed 1.
  index = speed_index == 1 ? 1 : 0;
  value = FormatNumber(speed);
}

void TypedValue::Load(const InstructionRecord& r, Field flag, Field variable_field, Field constant_field) {
  from_variable = r.Int(flag) == 1;
  variable = int(r.Int(variable_field));
  constant = FormatNumber(r.Real(constant_field));
}

StoreResult TypedValue::Store(const EditorEnvironment& env, InstructionRecord& r, Field flag, Field variable_field,
                              FieldSpot constant_spot, double& value) const {
  r.SetInt(flag, from_variable ? 1 : 0);
  if (from_variable) {
    // The id is written before it is checked, so a refused id stays in the record and value is
    // left untouched.
    r.SetInt(variable_field, variable);
    return CheckVariableId(variable);
  }
  StoreResult read = ReadConstant(env, constant_spot, value);
  if (!read.ok) return read;
  r.SetReal(constant_spot.field, value);
  return StoreResult::Ok();
}

StoreResult TypedValue::ReadConstant(const EditorEnvironment& env, FieldSpot spot, double& value,
                                     CheckTitle title) const {
  return ReadField(env, constant, spot, value, title);
}

StoreResult TypedValue::ReadConstant(const EditorEnvironment& env, FieldSpot spot, int64_t& value,
                                     CheckTitle title) const {
  return ReadField(env, constant, spot, value, title);
}

void ChosenValue::Load(const InstructionRecord& r, Field flag, Field number) {
  from_variable = r.Int(flag) == 1;
  const int held = int(r.Int(number));
  // The record holds one number for both meanings, so the side not in use loads as 0.
  constant = from_variable ? 0 : held;
  variable = from_variable ? held : 0;
}

StoreResult ChosenValue::Store(InstructionRecord& r, Field flag, Field number) const {
  r.SetInt(flag, from_variable ? 1 : 0);
  r.SetInt(number, from_variable ? variable : constant);
  // A chosen constant is stored without a check; only a variable id is ranged.
  return from_variable ? CheckVariableId(variable) : StoreResult::Ok();
}

}  // namespace zel
