/*
 * Implements the Load and Store pairs of the delay, run-state, loop, call, condition, jump,
 * set-variable, slave, parameter and timer editors. Load turns an InstructionRecord's fields into
 * the texts and choices the dialog shows. Store writes the type and fields back, reading each text
 * through ReadField, ReadDigits or a TypedValue, and returns the first refusal it meets. Line
 * numbers are kept 0-based in the record and shown 1-based. Store writes fields as it goes, so a
 * refused store can leave earlier fields of the record already changed.
 */
#include "pages/dialogs/flow_editors.h"

#include "compile/instruction_ranges.h"
#include "core/checked_value.h"
#include "core/number_text.h"
#include "settings/catalogues.h"

namespace zel {

namespace {

using F = Field;

// The largest slave address offered in the address list.
constexpr int kSlaveAddresses = 247;

// Line texts take digits only; the 1-based result is checked and shifted by each caller.
StoreResult ReadLine(const std::string& text, int64_t& line) { return ReadDigits(text, line); }

// Record lines are 0-based: a stored 4 is shown as "5".
std::string ShownLine(int64_t stored) { return std::to_string(stored + 1); }

}  // namespace

// ---- CCMD_Delay

void DelayEditor::Load(const InstructionRecord& r) { seconds = FormatNumber(r.Real(F::kDelaySeconds)); }

// The seconds field is written only after the text reads; on a refusal only the type has changed.
StoreResult DelayEditor::Store(InstructionRecord& r) {
  r.SetType(code::kDelay);
  double v = 0;
  StoreResult read = ReadField(env_, seconds, {F::kDelaySeconds}, v);
  if (!read.ok) return read;
  r.SetReal(F::kDelaySeconds, v);
  return StoreResult::Ok();
}

// ---- CCMD_SetRunst

void RunStateEditor::Load(const InstructionRecord& r) {
  state = int(r.Int(F::kRunStateState));
  value = std::to_string(r.Int(F::kRunStateValue));
}

StoreResult RunStateEditor::Store(InstructionRecord& r) {
  r.SetType(code::kRunState);
  r.SetInt(F::kRunStateState, state);
  // The value is one byte: a larger one would be stored as some other number.
  int64_t v = 0;
  StoreResult read = ReadField(env_, value, {F::kRunStateValue}, v);
  if (!read.ok) return read;
  r.SetInt(F::kRunStateValue, v);
  return StoreResult::Ok();
}

// ---- CCMD_Loop

void LoopEditor::Load(const InstructionRecord& r) {
  // The record keeps one number: the count, or the variable's id.
  count.from_variable = r.Int(F::kLoopFromVariable) == 1;
  // With from_variable the count field holds a variable id, so the constant text falls back to
  // "1"; otherwise the variable choice falls back to 0.
  const int64_t held = r.Int(F::kLoopCount);
  count.constant = count.from_variable ? "1" : std::to_string(held);
  count.variable = count.from_variable ? int(held) : 0;
  start = ShownLine(r.Int(F::kLoopStartLine));
}

StoreResult LoopEditor::Store(InstructionRecord& r) {
  r.SetType(code::kLoop);
  r.SetInt(F::kLoopFromVariable, count.from_variable ? 1 : 0);
  // The variable id is written before its check, so a refused id still leaves it in the record.
  if (count.from_variable) {
    r.SetInt(F::kLoopCount, count.variable);
    StoreResult id = CheckVariableId(count.variable, kVariableIdOutOfRange, CheckTitle::kWarning);
    if (!id.ok) return id;
  } else {
    int64_t n = 0;
    StoreResult read = count.ReadConstant(env_, {F::kLoopCount}, n, CheckTitle::kWarning);
    if (!read.ok) return read;
    r.SetInt(F::kLoopCount, n);
  }
  int64_t first = 0;
  StoreResult read = ReadLine(start, first);
  if (!read.ok) return read;
  if (first <= 0) return StoreResult::Refuse("开始的行号需大于0！");
  const int64_t own_line = int64_t(r.EditLine()) + 1;
  if (first >= own_line) return StoreResult::Refuse("开始循环的行号必须小于此循环指令所在的行号！");
  r.SetInt(F::kLoopStartLine, first - 1);
  return StoreResult::Ok();
}

// ---- CCMD_Callfun

void CallEditor::Load(const InstructionRecord& r) {
  mode = int(r.Int(F::kCallMode));
  program = r.Text(F::kCallProgram);
}

// Mode and program are written before any check, so a refusal still updates them.
StoreResult CallEditor::Store(InstructionRecord& r) {
  r.SetType(code::kCall);
  r.SetInt(F::kCallMode, mode);
  r.SetText(F::kCallProgram, program);
  if (program.empty()) return StoreResult::Refuse("还没有选择调用的程序！");
  // A sub-thread, started once or every time, runs without a path planner; the build refuses such a
  // program for both modes, so the dialog does too. A program that cannot be read passes.
  if (mode == 0 || !env_.read_program) return StoreResult::Ok();
  // A mode 0 call, a missing reader or an unreadable program all pass; only a program that reads
  // and holds a line needing the path planner is refused.
  std::vector<InstructionRecord> lines;
  if (!env_.read_program(program, lines)) return StoreResult::Ok();
  for (const InstructionRecord& line : lines)
    if (NeedsPathPlanner(line.Type())) return StoreResult::Refuse("选择调用的程序中有直线插补或圆弧插补指令！");
  return StoreResult::Ok();
}

// ---- relations

std::vector<std::string> RelationEntries() {
  return {"等于（=）", "大于(>)", "小于(<)", "大于等于(>=)", "小于等于(<=)", "不等于(!=)"};
}

// ---- CCMD_Ifvar

void IfVariableEditor::Load(const InstructionRecord& r) {
  variable = int(r.Int(F::kIfVariable));
  relation = int(r.Int(F::kIfCompare));
  compared.Load(r, F::kIfWithVariable, F::kIfSecondVariable, F::kIfConstant);
  jump = r.Int(F::kIfAction) == 1;
  line = ShownLine(r.Int(F::kIfLine));
  program = r.Text(F::kIfProgram);
}

// Only the chosen action's field is written: a call stores the program, a jump stores the 1-based
// line minus one; the other field keeps its earlier value.
StoreResult IfVariableEditor::Store(InstructionRecord& r) {
  r.SetType(code::kIfVariable);
  r.SetInt(F::kIfVariable, variable);
  r.SetInt(F::kIfCompare, relation);
  r.SetInt(F::kIfAction, jump ? 1 : 0);
  if (!jump) {
    r.SetText(F::kIfProgram, program);
    if (program.empty()) return StoreResult::Refuse("请选择子程序！");
  } else {
    int64_t target = 0;
    StoreResult read = ReadLine(line, target);
    if (!read.ok) return read;
    if (target < 1) return StoreResult::Refuse("跳转的行号需大于0！");
    r.SetInt(F::kIfLine, target - 1);
  }
  // The compared value is stored last, and its Store result becomes the whole result.
  StoreResult id = CheckVariableId(variable);
  if (!id.ok) return id;
  double v = 0;
  return compared.Store(env_, r, F::kIfWithVariable, F::kIfSecondVariable, {F::kIfConstant}, v);
}

// ---- CCMD_Waitvar

void WaitVariableEditor::Load(const InstructionRecord& r) {
  variable = int(r.Int(F::kWaitVariable));
  relation = int(r.Int(F::kWaitCompare));
  compared.Load(r, F::kWaitWithVariable, F::kWaitSecondVariable, F::kWaitConstant);
  timeout = FormatNumber(r.Real(F::kWaitTimeout));
}

// Timeout and constant are both read before either is written, and the constant text is read only
// when the comparison uses a constant.
StoreResult WaitVariableEditor::Store(InstructionRecord& r) {
  r.SetType(code::kWaitVariable);
  r.SetInt(F::kWaitVariable, variable);
  r.SetInt(F::kWaitCompare, relation);
  r.SetInt(F::kWaitWithVariable, compared.from_variable ? 1 : 0);
  double t = 0, c = 0;
  StoreResult read = ReadField(env_, timeout, {F::kWaitTimeout}, t);
  if (read.ok && !compared.from_variable) read = compared.ReadConstant(env_, {F::kWaitConstant}, c);
  if (!read.ok) return read;
  r.SetReal(F::kWaitTimeout, t);
  StoreResult id = CheckVariableId(variable);
  if (!id.ok) return id;
  // When comparing with a variable the constant field is left untouched, and the second variable's
  // id check is the result.
  if (compared.from_variable) {
    r.SetInt(F::kWaitSecondVariable, compared.variable);
    return CheckVariableId(compared.variable, "比较值的全局变量ID超出范围！");
  }
  r.SetReal(F::kWaitConstant, c);
  return StoreResult::Ok();
}

// ---- CCMD_Jump

void JumpEditor::Load(const InstructionRecord& r) { line = ShownLine(r.Int(F::kJumpLine)); }

// A shown line "5" is stored as 4; "0" is refused.
StoreResult JumpEditor::Store(InstructionRecord& r) {
  r.SetType(code::kJump);
  int64_t target = 0;
  StoreResult read = ReadLine(line, target);
  if (!read.ok) return read;
  if (target < 1) return StoreResult::Refuse("行号必须大于0！");
  r.SetInt(F::kJumpLine, target - 1);
  return StoreResult::Ok();
}

// ---- CCMD_Setvar

SetVariableEditor::Operands SetVariableEditor::OperandsOf(int operation) {
  // 0 constant; 1 A + c; 2 A + B; 3 A - B; 4 A x B; 5 A x c; 6 A / B; 7 c / B
  static constexpr Operands kOperands[kOperations] = {
      {false, false, true}, {true, false, true}, {true, true, false}, {true, true, false},
      {true, true, false},  {true, false, true}, {true, true, false}, {false, true, true},
  };
  // An operation outside 0..7 uses no operand, so Store then reads none of the per-row texts.
  return operation >= 0 && operation < kOperations ? kOperands[operation] : Operands{false, false, false};
}

void SetVariableEditor::Load(const InstructionRecord& r) {
  target = int(r.Int(F::kSetVarTarget));
  operation = int(r.Int(F::kSetVarOperation));
  // Every row is reset first, so rows other than the loaded operation show zeros rather than an
  // earlier record's values.
  for (int k = 0; k < kOperations; ++k) {
    a[size_t(k)] = "0";
    b[size_t(k)] = "0";
    constant[size_t(k)] = FormatNumber(0);
  }
  if (operation < 0 || operation >= kOperations) return;
  const Operands uses = OperandsOf(operation);
  const auto k = size_t(operation);
  if (uses.a) a[k] = std::to_string(r.Int(F::kSetVarA));
  if (uses.b) b[k] = std::to_string(r.Int(F::kSetVarB));
  if (uses.constant) constant[k] = FormatNumber(r.Real(F::kSetVarConstant));
}

// The operation's row k is indexed only for operands OperandsOf marks as used, which keeps an
// out-of-range operation from indexing the arrays.
StoreResult SetVariableEditor::Store(InstructionRecord& r) {
  r.SetType(code::kSetVariable);
  r.SetInt(F::kSetVarTarget, target);
  r.SetInt(F::kSetVarOperation, operation);
  StoreResult result = CheckVariableId(target);
  if (!result.ok) return result;
  const Operands uses = OperandsOf(operation);
  const auto k = size_t(operation);
  // Operands A and B are both variable ids: each is read as digits, written, then range-checked,
  // stopping at the first refusal.
  for (auto [used, text, field] : {std::tuple{uses.a, &a, F::kSetVarA}, std::tuple{uses.b, &b, F::kSetVarB}}) {
    if (!used) continue;
    int64_t id = 0;
    result = ReadDigits((*text)[k], id);
    if (!result.ok) return result;
    r.SetInt(field, id);
    result = CheckVariableId(id);
    if (!result.ok) return result;
  }
  if (uses.constant) {
    double v = 0;
    result = ReadField(env_, constant[k], {F::kSetVarConstant}, v);
    if (!result.ok) return result;
    r.SetReal(F::kSetVarConstant, v);
  }
  return StoreResult::Ok();
}

// ---- slave editors

std::vector<std::string> SlaveEditorBase::Devices() const { return ListSlaveDevices(env_.install_folder); }

// An empty path leaves an empty definition, so Registers() is then empty.
void SlaveEditorBase::ChooseDevice(const std::string& name) {
  device = name;
  // The name may come from a program file: only a plain file name in the devices' folder is read.
  const std::string path = SlaveDeviceFilePath(env_.install_folder, name);
  definition_ = path.empty() ? SlaveDeviceDefinition{} : ReadSlaveDevice(path);
}

// Each range yields first, first+step, ... up to last, tagged with the range's step as width; the
// list stops at 65536 entries whatever the ranges hold.
std::vector<SlaveRegisterEntry> SlaveEditorBase::Registers() const {
  std::vector<SlaveRegisterEntry> entries;
  for (const SlaveRegisterRange& range : definition_.Ranges(KindOf(kind))) {
    for (int32_t n = range.first; n <= range.last && entries.size() < 65536; n += range.step)
      entries.push_back({n, range.step});
  }
  return entries;
}

// The list is rebuilt on each call; an index outside it leaves the chosen register unchanged.
void SlaveEditorBase::ChooseRegister(int index) {
  const std::vector<SlaveRegisterEntry> entries = Registers();
  if (index < 0 || index >= int(entries.size())) return;
  register_number = entries[size_t(index)].number;
  width = entries[size_t(index)].width;
}

// The first entry with the chosen number wins.
int SlaveEditorBase::RegisterIndex() const {
  const std::vector<SlaveRegisterEntry> entries = Registers();
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].number == register_number) return int(i);
  return -1;
}

// Entry i reads as address i+1, which matches the address field being stored as an index.
std::vector<std::string> SlaveEditorBase::AddressEntries() {
  std::vector<std::string> entries;
  for (int a = 1; a <= kSlaveAddresses; ++a) entries.push_back(std::to_string(a));
  return entries;
}

// Kind 1 is a holding register; every other value, out of range included, is a coil.
SlaveRegisterKind SlaveWriteEditor::KindOf(int k) const {
  return k == 1 ? SlaveRegisterKind::kHoldingRegister : SlaveRegisterKind::kCoil;
}

void SlaveWriteEditor::Load(const InstructionRecord& r) {
  ChooseDevice(r.Text(F::kSlaveWriteDevice));
  address = int(r.Int(F::kSlaveWriteAddress));
  kind = int(r.Int(F::kSlaveWriteKind));
  width = int(r.Int(F::kSlaveWriteWidth));
  register_number = int(r.Int(F::kSlaveWriteRegister));
  constant = r.Int(F::kSlaveWriteIsConstant) == 1;
  const int64_t held = r.Int(F::kSlaveWriteValue);
  // The value field holds either the constant or a variable id; the unused one falls back to "0"
  // or 0.
  value = constant ? std::to_string(held) : "0";
  variable = constant ? 0 : int(held);
}

StoreResult SlaveWriteEditor::Store(InstructionRecord& r) {
  r.SetType(code::kSlaveWrite);
  r.SetInt(F::kSlaveWriteAddress, address);
  r.SetInt(F::kSlaveWriteKind, kind);
  r.SetInt(F::kSlaveWriteWidth, width);
  r.SetInt(F::kSlaveWriteRegister, register_number);
  r.SetInt(F::kSlaveWriteIsConstant, constant ? 1 : 0);
  r.SetText(F::kSlaveWriteDevice, device);
  // A variable value is written as its id and only that id is checked; the constant text is not
  // read.
  if (!constant) {
    r.SetInt(F::kSlaveWriteValue, variable);
    return CheckVariableId(variable);
  }
  int64_t v = 0;
  // The read's spec depends on the width marker: 16 when width is 1, 32 otherwise.
  StoreResult read = ReadField(env_, value, {F::kSlaveWriteValue, 0, width == 1 ? 16 : 32}, v);
  if (!read.ok) return read;
  r.SetInt(F::kSlaveWriteValue, v);
  return StoreResult::Ok();
}

SlaveRegisterKind SlaveReadEditor::KindOf(int k) const {
  static constexpr SlaveRegisterKind kKinds[] = {SlaveRegisterKind::kDiscreteInput, SlaveRegisterKind::kCoil,
                                                 SlaveRegisterKind::kHoldingRegister,
                                                 SlaveRegisterKind::kInputRegister};
  // Kinds outside 0..3 fall back to a discrete input.
  return k >= 0 && k < 4 ? kKinds[k] : SlaveRegisterKind::kDiscreteInput;
}

void SlaveReadEditor::Load(const InstructionRecord& r) {
  ChooseDevice(r.Text(F::kSlaveReadDevice));
  address = int(r.Int(F::kSlaveReadAddress));
  kind = int(r.Int(F::kSlaveReadKind));
  width = int(r.Int(F::kSlaveReadWidth));
  register_number = int(r.Int(F::kSlaveReadRegister));
  variable = int(r.Int(F::kSlaveReadVariable));
}

// Every field is written before the one check, the target variable's id.
StoreResult SlaveReadEditor::Store(InstructionRecord& r) {
  r.SetType(code::kSlaveRead);
  r.SetInt(F::kSlaveReadAddress, address);
  r.SetInt(F::kSlaveReadKind, kind);
  r.SetInt(F::kSlaveReadWidth, width);
  r.SetInt(F::kSlaveReadRegister, register_number);
  r.SetText(F::kSlaveReadDevice, device);
  r.SetInt(F::kSlaveReadVariable, variable);
  return CheckVariableId(variable);
}

// ---- CCMD_SetQOR

std::string SetParameterEditor::EntryText() const {
  // Entries are 1-based but the catalogue is searched 0-based; no catalogue or no match gives an
  // empty text.
  const RegisterInfo* info = env_.registers ? env_.registers->Find(entry - 1) : nullptr;
  return info ? NumberedEntry(entry, info->name) : std::string();
}

std::string SetParameterEditor::EntryTip() const {
  const RegisterInfo* info = env_.registers ? env_.registers->Find(entry - 1) : nullptr;
  return info ? info->tip : std::string();
}

bool SetParameterEditor::PerAxis() const {
  const RegisterInfo* info = env_.registers ? env_.registers->Find(entry - 1) : nullptr;
  // A parameter is per-axis only when it is found and its isG is 0.
  return info != nullptr && info->isG == 0;
}

void SetParameterEditor::Load(const InstructionRecord& r) {
  entry = int(r.Int(F::kParamEntry));
  axis = int(r.Int(F::kParamAxis));
  value = std::to_string(r.Int(F::kParamValue));
}

StoreResult SetParameterEditor::Store(InstructionRecord& r) {
  r.SetType(code::kSetParameter);
  r.SetInt(F::kParamEntry, entry);
  // Entry 0 means none chosen; it is refused after being written to the record.
  if (entry == 0) return StoreResult::Refuse("请选择控制器参数！");
  r.SetInt(F::kParamAxis, axis);
  // The value goes out multiplied by the parameter's factor, in 32 bits.
  const RegisterInfo* info = env_.registers ? env_.registers->Find(entry - 1) : nullptr;
  // With no catalogue entry the factor is 1.0; the checked value is truncated toward zero when
  // stored.
  const ValueRange range = ParameterValueRange(info ? info->fac : 1.0);
  double v = 0;
  if (CheckValueText(value, range, v) != ValueCheck::kOk) return StoreResult::Refuse(ValueRefusal("参数值", range));
  r.SetInt(F::kParamValue, int64_t(v));
  return StoreResult::Ok();
}

// ---- CCMD_Timer

void TimerEditor::Load(const InstructionRecord& r) {
  timer = int(r.Int(F::kTimerNumber));
  delay = std::to_string(r.Int(F::kTimerDelay));
  program = r.Text(F::kTimerProgram);
}

// The delay is read before anything but the timer number is written; an empty program is refused
// after being written.
StoreResult TimerEditor::Store(InstructionRecord& r) {
  r.SetType(code::kTimer);
  r.SetInt(F::kTimerNumber, timer);
  int64_t ms = 0;
  StoreResult read = ReadField(env_, delay, {F::kTimerDelay}, ms);
  if (!read.ok) return read;
  r.SetInt(F::kTimerDelay, ms);
  r.SetText(F::kTimerProgram, program);
  if (program.empty()) return StoreResult::Refuse("还没有选择调用的程序！");
  return StoreResult::Ok();
}

}  // namespace zel
