#include "pages/dialogs/io_editors.h"

#include "core/name_tables.h"
#include "core/number_text.h"
#include "settings/catalogues.h"

namespace zel {

namespace {

using F = Field;

constexpr char kEqualEnds[] = "区间取值不能相等！";
constexpr int kInputPorts = 32;

// The record fields a follow choice lives in, per type.
struct FollowFields {
  F target, axis, target_low, target_high, output_low, output_high;
};
constexpr FollowFields kAnalogInputFollow = {F::kAdTarget, F::kAdAxisOrStorage, F::kAdTargetLow,
                                             F::kAdTargetHigh, F::kAdInputLow, F::kAdInputHigh};
constexpr FollowFields kAnalogOutputFollow = {F::kDaTarget, F::kDaAxis, F::kDaTargetLow,
                                              F::kDaTargetHigh, F::kDaOutputLow, F::kDaOutputHigh};
constexpr FollowFields kPwmFollow = {F::kPwmTarget, F::kPwmAxis, F::kPwmTargetLow,
                                     F::kPwmTargetHigh, F::kPwmOutputLow, F::kPwmOutputHigh};

// What a follow store checks: a target chosen, unequal ends of both ranges, output ends in range.
struct FollowRules {
  const char* no_target;
  double output_min;
  double output_max;  // inclusive
  const char* output_out_of_range;
};

void LoadFollow(const InstructionRecord& r, const FollowFields& f, const std::vector<FollowTarget>* list,
                FollowChoice& follow) {
  const int target = int(r.Int(f.target));
  follow.target = list != nullptr && target >= 0 && target < int(list->size()) ? target : -1;
  follow.axis = int(r.Int(f.axis));
  follow.target_low = FormatNumber(r.Real(f.target_low));
  follow.target_high = FormatNumber(r.Real(f.target_high));
  follow.output_low = FormatNumber(r.Real(f.output_low));
  follow.output_high = FormatNumber(r.Real(f.output_high));
}

StoreResult StoreFollow(const FollowChoice& follow, const FollowFields& f, const FollowRules& rules,
                        InstructionRecord& r) {
  if (follow.target < 0) return StoreResult::Refuse(rules.no_target);
  r.SetInt(f.target, follow.target);
  r.SetInt(f.axis, follow.axis);
  double tl = 0, th = 0, ol = 0, oh = 0;
  StoreResult read = ReadNumber(follow.target_low, tl);
  if (read.ok) read = ReadNumber(follow.target_high, th);
  if (read.ok) read = ReadNumber(follow.output_low, ol);
  if (read.ok) read = ReadNumber(follow.output_high, oh);
  if (!read.ok) return read;
  r.SetReal(f.target_low, tl);
  r.SetReal(f.target_high, th);
  r.SetReal(f.output_low, ol);
  r.SetReal(f.output_high, oh);
  if (tl == th || ol == oh) return StoreResult::Refuse(kEqualEnds);
  auto inside = [&](double v) { return v >= rules.output_min && v <= rules.output_max; };
  if (!inside(ol) || !inside(oh)) return StoreResult::Refuse(rules.output_out_of_range);
  return StoreResult::Ok();
}

// Reads a line field shown 1-based; a jump needs a line of 1 or more.
StoreResult StoreJumpLine(int action, const std::string& text, F field, InstructionRecord& r) {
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

std::string ShownLine(int64_t stored) { return std::to_string(stored + 1); }

}  // namespace

std::vector<std::string> FollowTargetNames(const std::vector<FollowTarget>* list) {
  std::vector<std::string> names;
  if (list != nullptr)
    for (const FollowTarget& t : *list) names.push_back(t.name);
  return names;
}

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
  detect_line = ShownLine(r.Int(F::kInputDetectLine));
  timeout_line = ShownLine(r.Int(F::kInputTimeoutLine));
  time = FormatNumber(r.Real(F::kInputTime));
}

StoreResult InputEditor::Store(InstructionRecord& r) {
  r.SetType(code::kInput);
  r.SetInt(F::kInputPort, port);
  r.SetInt(F::kInputState, state);
  r.SetInt(F::kInputDetectAction, detect_action);
  r.SetInt(F::kInputTimeoutAction, timeout_action);
  double seconds = 0;
  StoreResult result = ReadNumber(time, seconds);
  if (!result.ok) return result;
  r.SetReal(F::kInputTime, seconds);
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
  r.SetType(code::kOutput);
  r.SetInt(F::kOutputPort, port);
  r.SetInt(F::kOutputState, state);
  return StoreResult::Ok();
}

// ---- CCMD_ADFollow

const std::vector<FollowTarget>* AnalogInputEditor::Targets() const {
  return env_.follow ? &env_.follow->analogInput : nullptr;
}

void AnalogInputEditor::Load(const InstructionRecord& r) {
  channel = int(r.Int(F::kAdChannel));
  off = r.Int(F::kAdOff) == 1;
  control = r.Int(F::kAdMode) == 1;
  storage = control ? 0 : int(r.Int(F::kAdAxisOrStorage));
  variable = int(r.Int(F::kAdVariable));
  module = int(r.Int(F::kAdModule));
  LoadFollow(r, kAnalogInputFollow, Targets(), follow);
  if (!control) follow.axis = 0;
}

StoreResult AnalogInputEditor::Store(InstructionRecord& r) {
  r.SetType(code::kAnalogInput);
  if (channel < 0) return StoreResult::Refuse("请选择通道！");
  r.SetInt(F::kAdChannel, channel);
  r.SetInt(F::kAdOff, off ? 1 : 0);
  r.SetInt(F::kAdMode, control ? 1 : 0);
  if (!control) {
    r.SetInt(F::kAdAxisOrStorage, storage);
    r.SetInt(F::kAdVariable, variable);
    return CheckVariableId(variable);
  }
  r.SetInt(F::kAdModule, module);
  static constexpr FollowRules kRules = {"请选择模拟量输入的控制目标！", 0, 10, "模拟量输入区间取值超出取值范围！"};
  return StoreFollow(follow, kAnalogInputFollow, kRules, r);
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
  if (source == kSourceConstant) {
    double v = 0;
    StoreResult read = ReadNumber(voltage, v);
    if (!read.ok) return read;
    r.SetReal(F::kDaVoltage, v);
    if (v < -10 || v > 10) return StoreResult::Refuse("模拟量输出超出范围！");
    return StoreResult::Ok();
  }
  if (source == kSourceVariable) {
    r.SetInt(F::kDaVariable, variable);
    return CheckVariableId(variable);
  }
  static constexpr FollowRules kRules = {"请选择模拟量输出的跟随目标！", -10, 10, "模拟量输出区间取值超出取值范围！"};
  return StoreFollow(follow, kAnalogOutputFollow, kRules, r);
}

// ---- CCMD_PWM_Follow

const std::vector<FollowTarget>* PwmEditor::Targets() const { return env_.follow ? &env_.follow->pwm : nullptr; }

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
  if (duty_source == kSourceFollow && frequency_source == kSourceFollow) frequency_source = kSourceConstant;
  duty_variable = int(r.Int(F::kPwmDutyVariable));
  frequency_variable = int(r.Int(F::kPwmFrequencyVariable));
  duty = std::to_string(r.Int(F::kPwmDuty));
  frequency = FormatNumber(r.Real(F::kPwmFrequency));
  LoadFollow(r, kPwmFollow, Targets(), follow);
}

StoreResult PwmEditor::Store(InstructionRecord& r) {
  r.SetType(code::kPwmOutput);
  r.SetInt(F::kPwmChannel, channel);
  r.SetInt(F::kPwmOff, off ? 1 : 0);
  r.SetInt(F::kPwmLevel, level);
  if (off) return StoreResult::Ok();
  if (channel < 0) return StoreResult::Refuse("请选择通道！");
  r.SetInt(F::kPwmDutySource, duty_source);
  r.SetInt(F::kPwmFrequencySource, frequency_source);

  if (duty_source == kSourceConstant) {
    int64_t v = 0;
    StoreResult read = ReadInteger(duty, v);
    if (!read.ok) return read;
    r.SetInt(F::kPwmDuty, v);
    if (v < 1 || v > 100) return StoreResult::Refuse("PWM占空比输出超出范围！");
  } else if (duty_source == kSourceVariable) {
    r.SetInt(F::kPwmDutyVariable, duty_variable);
    StoreResult id = CheckVariableId(duty_variable, "占空比的全局变量ID超出范围！");
    if (!id.ok) return id;
  } else {
    static constexpr FollowRules kRules = {"请选择PWM占空比的跟随目标！", 0, 100, "PWM占空比区间取值超出取值范围！"};
    StoreResult s = StoreFollow(follow, kPwmFollow, kRules, r);
    if (!s.ok) return s;
  }

  // Frequencies at or above kPwmFrequencyEncodable would overflow the controller's field; the
  // refusal names the limit.
  if (frequency_source == kSourceConstant) {
    double v = 0;
    StoreResult read = ReadNumber(frequency, v);
    if (!read.ok) return read;
    r.SetReal(F::kPwmFrequency, v);
    if (v < 0 || v > 65536000.0) return StoreResult::Refuse("PWM频率超出范围！");
    if (v >= kPwmFrequencyEncodable) return StoreResult::Refuse("PWM频率超出范围！频率必须小于32768000Hz。");
    return StoreResult::Ok();
  }
  if (frequency_source == kSourceVariable) {
    r.SetInt(F::kPwmFrequencyVariable, frequency_variable);
    return CheckVariableId(frequency_variable, "频率的全局变量ID超出范围！");
  }
  static constexpr FollowRules kRules = {"请选择PWM频率的跟随目标！", 0, 65536000.0, "PWM频率区间取值超出取值范围！"};
  StoreResult s = StoreFollow(follow, kPwmFollow, kRules, r);
  if (!s.ok) return s;
  if (r.Real(F::kPwmOutputLow) >= kPwmFrequencyEncodable || r.Real(F::kPwmOutputHigh) >= kPwmFrequencyEncodable)
    return StoreResult::Refuse("PWM频率区间取值超出取值范围！频率必须小于32768000Hz。");
  return StoreResult::Ok();
}

// ---- CCMD_CmpOut

std::vector<std::string> CompareOutputEditor::PulseWidthEntries() {
  std::vector<std::string> entries;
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
  return value.Store(r, F::kCmpFromVariable, F::kCmpVariable, F::kCmpValue, v);
}

}  // namespace zel
