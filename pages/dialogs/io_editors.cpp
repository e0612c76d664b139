/*
 * Turns the records of input waits, output sets, analog input, analog output, PWM output and
 * position-compare output into editable fields and back. Each editor's Load copies record fields
 * into its public members and shows reals as text; Store writes the instruction type and then the
 * fields, parses and checks the text, and returns the first refusal. The three follow-capable
 * editors share LoadFollow and StoreFollow, driven by a per-type FollowFields table and the
 * environment's target list for that type. A refused Store may already have written some fields
 * into the record.
 */
#include "pages/dialogs/io_editors.h"

#include "core/name_tables.h"
#include "core/number_text.h"
#include "settings/catalogues.h"

namespace zel {

namespace {

using F = Field;

// StoreFollow returns this refusal when the two target ends or the two output ends are equal,
// because an equal pair gives a zero-width interval.
constexpr char kEqualEnds[] = "区间取值不能相等！";
// Port numbers below 32 are general inputs, and higher numbers index axis ports from 0, so port 35
// names axis port 3.
constexpr int kInputPorts = 32;

// The record fields a follow choice lives in, per type.
struct FollowFields {
  F target, axis, target_low, target_high, output_low, output_high;
};
// For analog input the axis shares its record field with the storage type used outside control
// mode, so Load and Store decide which meaning applies from the control flag.
constexpr FollowFields kAnalogInputFollow = {F::kAdTarget, F::kAdAxisOrStorage, F::kAdTargetLow,
                                             F::kAdTargetHigh, F::kAdInputLow, F::kAdInputHigh};
constexpr FollowFields kAnalogOutputFollow = {F::kDaTarget, F::kDaAxis, F::kDaTargetLow,
                                              F::kDaTargetHigh, F::kDaOutputLow, F::kDaOutputHigh};
constexpr FollowFields kPwmFollow = {F::kPwmTarget, F::kPwmAxis, F::kPwmTargetLow,
                                     F::kPwmTargetHigh, F::kPwmOutputLow, F::kPwmOutputHigh};

// What a follow store refuses besides the ranges of its ends: no target chosen.
struct FollowRules {
  const char* no_target;
};

void LoadFollow(const InstructionRecord& r, const FollowFields& f, const std::vector<FollowTarget>* list,
                FollowChoice& follow) {
  // A stored target outside the list loads as -1 (none chosen), and so does any target when no
  // list exists, so Store refuses until the user picks one; with 3 targets, a stored 5 becomes -1.
  const int target = int(r.Int(f.target));
  follow.target = list != nullptr && target >= 0 && target < int(list->size()) ? target : -1;
  follow.axis = int(r.Int(f.axis));
  follow.target_low = FormatNumber(r.Real(f.target_low));
  follow.target_high = FormatNumber(r.Real(f.target_high));
  follow.output_low = FormatNumber(r.Real(f.output_low));
  follow.output_high = FormatNumber(r.Real(f.output_high));
}

// `list` holds the targets; the chosen one's flag says how its ends are scaled.
StoreResult StoreFollow(const EditorEnvironment& env, const std::vector<FollowTarget>* list, const FollowChoice& follow,
                        const FollowFields& f, const FollowRules& rules, int output_variant, InstructionRecord& r) {
  // Refuses before writing anything, so the record keeps its previous follow fields.
  if (follow.target < 0) return StoreResult::Refuse(rules.no_target);
  r.SetInt(f.target, follow.target);
  r.SetInt(f.axis, follow.axis);
  const int flag = list != nullptr && follow.target < int(list->size()) ? (*list)[size_t(follow.target)].flag : 3;
  // Target ends are scaled by the chosen axis and the target's flag; output ends use axis 0 and
  // the caller's output_variant, which is 1 only for PWM frequency.
  const FieldSpot spots[4] = {{f.target_low, follow.axis, flag}, {f.target_high, follow.axis, flag},
                              {f.output_low, 0, output_variant}, {f.output_high, 0, output_variant}};
  const std::string* texts[4] = {&follow.target_low, &follow.target_high, &follow.output_low, &follow.output_high};
  double v[4] = {};
  // Each end is written as soon as it parses, so a parse failure on the third end leaves the first
  // two already stored.
  for (size_t i = 0; i < 4; ++i) {
    StoreResult read = ParseField(env, *texts[i], spots[i], v[i]);
    if (!read.ok) return read;
    r.SetReal(spots[i].field, v[i]);
  }
  // Equal ends are refused before either end's range.
  if (v[0] == v[1] || v[2] == v[3]) return StoreResult::Refuse(kEqualEnds);
  // Range checks run only after all four ends parse and pass the equality test; the first end that
  // fails decides the result.
  for (size_t i = 0; i < 4; ++i) {
    StoreResult held = CheckField(env, v[i], spots[i]);
    if (!held.ok) return held;
  }
  return StoreResult::Ok();
}

// Reads a line field shown 1-based; a jump needs a line of 1 or more.
StoreResult StoreJumpLine(int action, const std::string& text, F field, InstructionRecord& r) {
  // Actions other than a jump keep no line, so the field is zeroed and the text is ignored.
  if (action != kInputJump) {
    r.SetInt(field, 0);
    return StoreResult::Ok();
  }
  int64_t line = 0;
  StoreResult read = ReadDigits(text, line);
  if (!read.ok) return read;
  if (line < 1) return StoreResult::Refuse("跳转的行号需大于0！");
  r.SetInt(field, line - 1);
  return StoreResult::Ok();
}

// Undoes StoreJumpLine's offset: a stored 4 shows as "5".
std::string ShownLine(int64_t stored) { return std::to_string(stored + 1); }

}  // namespace

// With no list it returns an empty vector, so the target chooser offers nothing.
std::vector<std::string> FollowTargetNames(const std::vector<FollowTarget>* list) {
  std::vector<std::string> names;
  if (list != nullptr)
    for (const FollowTarget& t : *list) names.push_back(t.name);
  return names;
}

// False for a missing list or an out-of-range index; true only for an entry whose isG is 0.
bool FollowTargetPerAxis(const std::vector<FollowTarget>* list, int target) {
  return list != nullptr && target >= 0 && target < int(list->size()) && (*list)[size_t(target)].isG == 0;
}

// ---- CCMD_Input

std::string InputEditor::PortName() const {
  const NameTables& names = NamesOf(env_);
  return port < kInputPorts ? names.InputName(port) : names.AxisPortName(port - kInputPorts);
}

void InputEditor::Load(const InstructionRecord& r) {
  port = int(r.Int(F::kInputPort));
  state = int(r.Int(F::kInputState));
  detect_action = int(r.Int(F::kInputDetectAction));
  timeout_action = int(r.Int(F::kInputTimeoutAction));
  // Stored lines are 0-based; ShownLine turns them into the 1-based text the user edits.
  detect_line = ShownLine(r.Int(F::kInputDetectLine));
  timeout_line = ShownLine(r.Int(F::kInputTimeoutLine));
  time = FormatNumber(r.Real(F::kInputTime));
}

StoreResult InputEditor::Store(InstructionRecord& r) {
  // Port, state and both actions are written before the time is parsed, so a bad time still leaves
  // them changed in the record.
  r.SetType(code::kInput);
  r.SetInt(F::kInputPort, port);
  r.SetInt(F::kInputState, state);
  r.SetInt(F::kInputDetectAction, detect_action);
  r.SetInt(F::kInputTimeoutAction, timeout_action);
  double seconds = 0;
  StoreResult result = ReadField(env_, time, {F::kInputTime}, seconds);
  if (!result.ok) return result;
  r.SetReal(F::kInputTime, seconds);
  // The detect line is checked first, so when both lines are invalid only its refusal is reported.
  result = StoreJumpLine(detect_action, detect_line, F::kInputDetectLine, r);
  if (!result.ok) return result;
  return StoreJumpLine(timeout_action, timeout_line, F::kInputTimeoutLine, r);
}

// ---- CCMD_Output

std::string OutputEditor::PortName() const { return NamesOf(env_).OutputName(port); }

void OutputEditor::Load(const InstructionRecord& r) {
  port = int(r.Int(F::kOutputPort));
  state = int(r.Int(F::kOutputState));
}

StoreResult OutputEditor::Store(InstructionRecord& r) {
  // Output has no text to parse, so Store never refuses.
  r.SetType(code::kOutput);
  r.SetInt(F::kOutputPort, port);
  r.SetInt(F::kOutputState, state);
  return StoreResult::Ok();
}

// ---- CCMD_ADFollow

const std::vector<FollowTarget>* AnalogInputEditor::Targets() const {
  // Null when the environment has no follow settings; LoadFollow then loads -1 as the target, and
  // StoreFollow refuses because no target is chosen.
  return env_.follow ? &env_.follow->analogInput : nullptr;
}

void AnalogInputEditor::Load(const InstructionRecord& r) {
  channel = int(r.Int(F::kAdChannel));
  // Only a stored 1 counts as true, for both flags.
  off = r.Int(F::kAdOff) == 1;
  control = r.Int(F::kAdMode) == 1;
  // In control mode the shared field holds the follow axis, so storage falls back to 0.
  storage = control ? 0 : int(r.Int(F::kAdAxisOrStorage));
  variable = int(r.Int(F::kAdVariable));
  module = int(r.Int(F::kAdModule));
  LoadFollow(r, kAnalogInputFollow, Targets(), follow);
  // Outside control mode the shared field is the storage type and must not be shown as an axis.
  if (!control) follow.axis = 0;
}

StoreResult AnalogInputEditor::Store(InstructionRecord& r) {
  r.SetType(code::kAnalogInput);
  // A channel of -1 means none chosen. The type is already written when this refusal returns.
  if (channel < 0) return StoreResult::Refuse("请选择通道！");
  r.SetInt(F::kAdChannel, channel);
  r.SetInt(F::kAdOff, off ? 1 : 0);
  r.SetInt(F::kAdMode, control ? 1 : 0);
  // Variable mode writes the storage type into the field the follow axis uses and returns the
  // variable-id check; module and follow fields keep their old record values.
  if (!control) {
    r.SetInt(F::kAdAxisOrStorage, storage);
    r.SetInt(F::kAdVariable, variable);
    return CheckVariableId(variable);
  }
  r.SetInt(F::kAdModule, module);
  static constexpr FollowRules kRules = {"请选择模拟量输入的控制目标！"};
  // For analog input the output ends are the input range, scaled with variant 0.
  return StoreFollow(env_, Targets(), follow, kAnalogInputFollow, kRules, 0, r);
}

// ---- CCMD_DA_Follow

const std::vector<FollowTarget>* AnalogOutputEditor::Targets() const {
  return env_.follow ? &env_.follow->analogOutput : nullptr;
}

void AnalogOutputEditor::Load(const InstructionRecord& r) {
  channel = int(r.Int(F::kDaChannel));
  off = r.Int(F::kDaOff) == 1;
  source = int(r.Int(F::kDaSource));
  variable = int(r.Int(F::kDaVariable));
  voltage = FormatNumber(r.Real(F::kDaVoltage));
  LoadFollow(r, kAnalogOutputFollow, Targets(), follow);
}

StoreResult AnalogOutputEditor::Store(InstructionRecord& r) {
  r.SetType(code::kAnalogOutput);
  if (channel < 0) return StoreResult::Refuse("请选择通道！");
  r.SetInt(F::kDaChannel, channel);
  r.SetInt(F::kDaOff, off ? 1 : 0);
  r.SetInt(F::kDaSource, source);
  // Only the chosen source's fields are parsed and written; the other sources' fields keep their
  // old record values.
  if (source == kSourceConstant) {
    double v = 0;
    StoreResult read = ReadField(env_, voltage, {F::kDaVoltage}, v);
    if (!read.ok) return read;
    r.SetReal(F::kDaVoltage, v);
    return StoreResult::Ok();
  }
  if (source == kSourceVariable) {
    r.SetInt(F::kDaVariable, variable);
    return CheckVariableId(variable);
  }
  // Any source other than constant and variable is stored as follow.
  static constexpr FollowRules kRules = {"请选择模拟量输出的跟随目标！"};
  return StoreFollow(env_, Targets(), follow, kAnalogOutputFollow, kRules, 0, r);
}

// ---- CCMD_PWM_Follow

const std::vector<FollowTarget>* PwmEditor::Targets() const { return env_.follow ? &env_.follow->pwm : nullptr; }

// Duty and frequency share one FollowChoice, so only one of them may follow; choosing follow here
// moves a following frequency back to constant.
void PwmEditor::SetDutySource(int source) {
  duty_source = source;
  if (source == kSourceFollow && frequency_source == kSourceFollow) frequency_source = kSourceConstant;
}

void PwmEditor::SetFrequencySource(int source) {
  frequency_source = source;
  if (source == kSourceFollow && duty_source == kSourceFollow) duty_source = kSourceConstant;
}

void PwmEditor::Load(const InstructionRecord& r) {
  channel = int(r.Int(F::kPwmChannel));
  off = r.Int(F::kPwmOff) == 1;
  level = int(r.Int(F::kPwmLevel));
  duty_source = int(r.Int(F::kPwmDutySource));
  frequency_source = int(r.Int(F::kPwmFrequencySource));
  // A record with both sources set to follow loads with frequency as constant, the same rule
  // SetDutySource applies.
  if (duty_source == kSourceFollow && frequency_source == kSourceFollow) frequency_source = kSourceConstant;
  duty_variable = int(r.Int(F::kPwmDutyVariable));
  frequency_variable = int(r.Int(F::kPwmFrequencyVariable));
  // Duty is a whole number, so it is shown with std::to_string, not FormatNumber.
  duty = std::to_string(r.Int(F::kPwmDuty));
  frequency = FormatNumber(r.Real(F::kPwmFrequency));
  LoadFollow(r, kPwmFollow, Targets(), follow);
}

StoreResult PwmEditor::Store(InstructionRecord& r) {
  r.SetType(code::kPwmOutput);
  r.SetInt(F::kPwmChannel, channel);
  r.SetInt(F::kPwmOff, off ? 1 : 0);
  r.SetInt(F::kPwmLevel, level);
  // An off channel stores only channel, off and level, without checking the channel, and leaves
  // sources and values as they were.
  if (off) return StoreResult::Ok();
  if (channel < 0) return StoreResult::Refuse("请选择通道！");
  r.SetInt(F::kPwmDutySource, duty_source);
  r.SetInt(F::kPwmFrequencySource, frequency_source);

  // Duty is settled fully before frequency, so a duty refusal means no frequency field was
  // written.
  if (duty_source == kSourceConstant) {
    int64_t v = 0;
    StoreResult read = ReadField(env_, duty, {F::kPwmDuty}, v);
    if (!read.ok) return read;
    r.SetInt(F::kPwmDuty, v);
  } else if (duty_source == kSourceVariable) {
    r.SetInt(F::kPwmDutyVariable, duty_variable);
    StoreResult id = CheckVariableId(duty_variable, "占空比的全局变量ID超出范围！");
    if (!id.ok) return id;
  } else {
    static constexpr FollowRules kRules = {"请选择PWM占空比的跟随目标！"};
    StoreResult s = StoreFollow(env_, Targets(), follow, kPwmFollow, kRules, 0, r);
    if (!s.ok) return s;
  }

  if (frequency_source == kSourceConstant) {
    double v = 0;
    StoreResult read = ReadField(env_, frequency, {F::kPwmFrequency}, v);
    if (!read.ok) return read;
    r.SetReal(F::kPwmFrequency, v);
    return StoreResult::Ok();
  }
  if (frequency_source == kSourceVariable) {
    r.SetInt(F::kPwmFrequencyVariable, frequency_variable);
    return CheckVariableId(frequency_variable, "频率的全局变量ID超出范围！");
  }
  static constexpr FollowRules kRules = {"请选择PWM频率的跟随目标！"};
  // Reached only when frequency follows; variant 1 selects frequency scaling for the output ends.
  return StoreFollow(env_, Targets(), follow, kPwmFollow, kRules, 1, r);
}

// ---- CCMD_CmpOut

std::vector<std::string> CompareOutputEditor::PulseWidthEntries() {
  std::vector<std::string> entries;
  // Pulse-width index i shows as 125*(i+1) us: the default 7 shows as "1000 us" and 14 as "1875
  // us".
  for (int i = 1; i <= 15; ++i) entries.push_back(std::to_string(125 * i) + " us");
  return entries;
}

void CompareOutputEditor::Load(const InstructionRecord& r) {
  axis = int(r.Int(F::kCmpAxis));
  off = r.Int(F::kCmpOff) == 1;
  pulse_width = int(r.Int(F::kCmpPulseWidth));
  mode = int(r.Int(F::kCmpMode));
  value.Load(r, F::kCmpFromVariable, F::kCmpVariable, F::kCmpValue);
}

StoreResult CompareOutputEditor::Store(InstructionRecord& r) {
  r.SetType(code::kCompareOutput);
  r.SetInt(F::kCmpAxis, axis);
  r.SetInt(F::kCmpOff, off ? 1 : 0);
  r.SetInt(F::kCmpPulseWidth, pulse_width);
  r.SetInt(F::kCmpMode, mode);
  double v = 0;
  // The constant is parsed with the compare axis, so it is checked in that axis's units.
  return value.Store(env_, r, F::kCmpFromVariable, F::kCmpVariable, {F::kCmpValue, axis}, v);
}

}  // namespace zel
