/*
 * Turns instruction records into human-readable text in three forms: a one-line short text, a
 * multi-line description, and a whole-program export encoded as GBK. Every text begins with the
 * instruction name from the name tables. kTextRules then routes the record's type code to a pair
 * of functions. Each function reads its fields through a Ctx, which bundles the record, the names,
 * the instruction name and the visible axis count. All patterns pass through Tr before formatting,
 * so the text comes out in the run's language. Extension codes, the empty code and codes with no
 * rule are handled before any rule is used.
 */
#include "core/instruction_text.h"

#include <cstdarg>
#include <cstdio>

#include "core/name_tables.h"
#include "platform/file.h"
#include "platform/text.h"
#include "platform/translation.h"

namespace zel {

namespace {

using F = Field;

// printf-style formatting into a string; every pattern of the texts goes through here, in the language
// of the run.
std::string Fmt(const char* source_pattern, ...) {
  // The pattern is translated before it is formatted. A translated pattern must keep the same
  // conversions in the same order, because the argument list is fixed by the caller.
  const char* pattern = Tr(source_pattern);
  char buf[512];
  va_list args;
  va_start(args, source_pattern);
  // The first pass goes into a 512-byte stack buffer. vsnprintf returns the full length it needed
  // even when it truncates, so n tells whether a second pass is required.
  int n = std::vsnprintf(buf, sizeof buf, pattern, args);
  va_end(args);
  // A negative result is a formatting error and yields an empty string.
  if (n < 0) return std::string();
  if (size_t(n) < sizeof buf) return std::string(buf, size_t(n));
  // For long output the string is sized n+1 so vsnprintf has room for its terminator. The
  // terminator is dropped by the resize below.
  std::string out(size_t(n) + 1, '\0');
  // The first pass consumed the va_list, so it must be restarted before the second vsnprintf.
  va_start(args, source_pattern);
  std::vsnprintf(&out[0], out.size(), pattern, args);
  va_end(args);
  out.resize(size_t(n));
  return out;
}

// A pattern from a table of variants, or nullptr when the value has no variant.
template <size_t N>
const char* Pick(const char* const (&table)[N], int64_t index) {
  // Negative or too-large indices return nullptr rather than reading past the table. Each caller
  // decides what to print in that case.
  return index >= 0 && size_t(index) < N ? Tr(table[index]) : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Shared pieces.

constexpr const char kInvalidInstruction[] = "无效的指令";
// Every description starts with this name line. Its trailing two spaces indent the next line,
// which is why some descriptions end their own lines with "\r\n  " as well.
constexpr const char kNameLine[] = "指令名称：%s\r\n  ";
constexpr const char kEmptyInstructionText[] = "空指令\r\n";
constexpr const char kExtensionPath[] = "文件路径：\r\n%s\r\n";

// The operator tables index the record's compare code. Index 5 doubles as the fallback for any
// out-of-range code.
constexpr const char* kOperators[] = {"=", ">", "<", ">=", "<=", "!="};
constexpr const char* kOperatorWords[] = {"等于", "大于", "小于", "大于等于", "小于等于", "不等于"};
constexpr const char* kDirections[] = {"正方向", "反方向"};
constexpr const char* kArcDirections[] = {"顺时针", "逆时针"};
constexpr const char* kArcChoices[] = {"优弧", "劣弧"};
constexpr const char* kInputStates[] = {"常开", "常闭", "上升沿", "下降沿"};
// Run-state texts are indexed the same way in the short and long tables. The last entry catches
// every value outside 0..8.
constexpr const char* kRunStatesShort[] = {"1启动", "1停止", "1退出", "2启动", "2停止",
                                           "2退出", "暂停",  "暂停恢复", "急停", "急停恢复"};
constexpr const char* kRunStatesLong[] = {
    "主线程1启动\r\n", "主线程1停止循环启动\r\n", "主线程1退出程序运行\r\n", "主线程2启动\r\n",
    "主线程2停止循环启动\r\n", "主线程2退出程序运行\r\n", "暂停\r\n", "暂停恢复\r\n", "急停\r\n",
    "急停恢复\r\n"};
// Anything above 5 compares as "!=", anything above 8 is the emergency-stop reset.
constexpr int kLastOperator = 5;
constexpr int kLastRunState = 9;

// Ctx holds a reference to the record and to the names, so it must not outlive the call that
// builds it. Each rule function gets one built fresh by ShortText or DescribeInstruction.
struct Ctx {
  const InstructionRecord& r;
  const InstructionTextNames& names;
  std::string name;
  int axes;  // axis count of the program model, 4 when unknown

  // I, D and Int are thin wrappers over the record's typed accessors. Int narrows to int for %d
  // conversions, and any bits above 32 are dropped.
  int64_t I(F f, size_t i = 0) const { return r.Int(f, i); }
  double D(F f, size_t i = 0) const { return r.Real(f, i); }
  int Int(F f, size_t i = 0) const { return int(r.Int(f, i)); }
  // A 0-based number of the record shown 1-based: widened first, so a value read from a file at the
  // top of its range cannot overflow.
  long long Next(F f, size_t i = 0) const { return static_cast<long long>(r.Int(f, i)) + 1; }
  // N is only valid while this Ctx and its name are alive. It is passed straight into Fmt, which
  // copies the text.
  const char* N() const { return name.c_str(); }
  // Axes outside 0..15 print as '?' instead of indexing past kAxisLetters.
  static int Letter(int64_t axis) { return axis >= 0 && axis < kAxisCountMax ? kAxisLetters[axis] : '?'; }
  int L(F f, size_t i = 0) const { return Letter(r.Int(f, i)); }
  std::string AxisName(int64_t axis) const {
    // Out-of-range axes give an empty name, so descriptions of damaged records still format.
    return axis >= 0 && axis < kAxisCountMax ? names.AxisName(int(axis)) : std::string();
  }
  std::string A(F f, size_t i = 0) const { return AxisName(r.Int(f, i)); }
  // Letters of the masked axes below the axis count, in axis order.
  std::string MaskLetters(F f) const {
    // Only bits below the visible axis count are shown. For example, with 4 axes, mask 0b1011
    // gives bits 0, 1 and 3, which is "XYA", and any bit at 4 or above is ignored.
    std::string s;
    int64_t mask = I(f);
    for (int k = 0; k < axes; ++k)
      if (mask & (int64_t(1) << k)) s += char(kAxisLetters[k]);
    return s;
  }
};

// Codes 0..4 map to themselves. 5, negatives and anything larger all print as "!=".
const char* OperatorOf(int64_t compare) { return kOperators[compare >= 0 && compare < kLastOperator ? compare : kLastOperator]; }
const char* OperatorWordOf(int64_t compare) {
  // This is the spoken-word counterpart of OperatorOf, with the same fallback, translated.
  return Tr(kOperatorWords[compare >= 0 && compare < kLastOperator ? compare : kLastOperator]);
}
// States 0..8 map to themselves and everything else maps to 9. This keeps both run-state tables in
// bounds.
int64_t RunStateOf(int64_t state) { return state >= 0 && state < kLastRunState ? state : kLastRunState; }

// The home list: n axes from the list field, never more than the field holds.
size_t HomeListCount(const Ctx& c) {
  // The count is capped at the list field's element count. A file holding a larger count therefore
  // cannot make the loops read past the array.
  int64_t n = c.I(F::kHomeCount);
  return size_t(n < int64_t(LayoutOf(F::kHomeAxes).count) ? n : LayoutOf(F::kHomeAxes).count);
}

// Speed pieces of the motion types: [0] the value in the record, [1] system speed (index + 1).
struct SpeedTexts {
  // `value` is used when the record holds its own speed (%lf). `system` names a system speed slot
  // (%lld).
  const char* value;
  const char* system;
};
std::string SpeedText(const Ctx& c, const SpeedTexts& t, F mode, F index, F value) {
  // A non-zero mode shows the record's speed. Otherwise the 0-based index is shown 1-based, so
  // index 2 prints as "速度3".
  return c.I(mode) != 0 ? Fmt(t.value, c.D(value)) : Fmt(t.system, c.Next(index));
}

// ---------------------------------------------------------------------------------------------------
// Short texts, one function per code; the name alone for codes without parameters.

std::string ShortName(const Ctx& c) { return c.name; }

// The axis list comes from MaskLetters, so it is limited to the visible axes.
std::string ShortLine(const Ctx& c) { return c.name + "(" + c.MaskLetters(F::kLineAxisMask) + ")"; }

// Both arc axes are shown as letters. A bad axis value shows '?'.
std::string ShortArc(const Ctx& c) { return Fmt("%s(%c%c)", c.N(), c.L(F::kArcFirstAxis), c.L(F::kArcSecondAxis)); }

// [target kind][held in a variable]
constexpr const char* kP2pShort[3][2] = {
    {"%s(%c=L%0.03lf)", "%s(%c=LG%d)"},
    {"%s(%c=%0.03lf)", "%s(%c=PG%d)"},
    {"%s(%c=P%lld)", "%s(%c=MG%d)"},
};
// Kinds outside 0..2 show the name alone. Otherwise the row of kP2pShort is picked by kind, and
// the column by whether the target is held in a variable.
std::string ShortP2p(const Ctx& c) {
  int64_t kind = c.I(F::kP2pTargetKind);
  if (kind < 0 || kind > 2) return c.name;
  int axis = c.L(F::kP2pAxis);
  // The variable form takes precedence for every kind and prints the variable ID as stored.
  if (c.I(F::kP2pFromVariable) != 0) return Fmt(kP2pShort[kind][1], c.N(), axis, c.Int(F::kP2pVariable));
  // Only kind 2 (preset) shows a 1-based preset number. The other constant kinds show the real
  // value with three decimals.
  if (kind == 2) return Fmt(kP2pShort[2][0], c.N(), axis, c.Next(F::kP2pPreset));
  return Fmt(kP2pShort[kind][0], c.N(), axis, c.D(F::kP2pValue));
}

// The preset number is shown 1-based when constant, and as a variable ID ("G") when held in a
// variable.
std::string ShortPreset(const Ctx& c) {
  std::string s = c.name + "(" + c.MaskLetters(F::kPresetAxisMask);
  if (c.I(F::kPresetFromVariable) != 0) return s + Fmt("->G%d)", c.Int(F::kPresetNumber));
  return s + Fmt("->%lld)", c.Next(F::kPresetNumber));
}

constexpr const char* kVelShort[] = {"%s(%c+)", "%s(%c-)"};
// A constant-speed move is shown by axis and direction sign.
std::string ShortVel(const Ctx& c) {
  int64_t source = c.I(F::kVelSource);
  int axis = c.L(F::kVelAxis);
  // Source 1 with a zero speed is shown as "axis=" with no sign. This test runs before the range
  // check on the source.
  if (source == 1 && c.D(F::kVelSpeed) == 0) return Fmt("%s(%c=)", c.N(), axis);
  if (source < 0 || source > 2) return c.name;
  // Any non-zero direction prints '-'.
  return Fmt(kVelShort[c.I(F::kVelDirection) == 0 ? 0 : 1], c.N(), axis);
}

// With the gear coupled, the slave-to-master pair is shown. When uncoupled, only the slave axis is
// shown.
std::string ShortGear(const Ctx& c) {
  if (c.I(F::kGearCouple) != 0) return Fmt("%s(%c->%c)", c.N(), c.L(F::kGearSlave), c.L(F::kGearMaster));
  return Fmt("%s(%c)", c.N(), c.L(F::kGearSlave));
}

std::string ShortHome(const Ctx& c) {
  // A count of 0 means a single axis taken from the first list element. Any other count lists that
  // many elements, capped by HomeListCount.
  if (c.I(F::kHomeCount) == 0) return Fmt("%s(%c)", c.N(), c.L(F::kHomeAxes, 0));
  std::string s = c.name + "(";
  for (size_t i = 0; i < HomeListCount(c); ++i) s += char(c.L(F::kHomeAxes, i));
  return s + ")";
}

std::string ShortGantry(const Ctx& c) {
  // When gantry coupling is switched off, only the slave axis is named.
  if (c.I(F::kGantryOff) != 0) return Fmt("%s(%c=OFF)", c.N(), c.L(F::kGantrySlave));
  return Fmt("%s(m=%c,s=%c)", c.N(), c.L(F::kGantryMaster), c.L(F::kGantrySlave));
}

std::string ShortLineVel(const Ctx& c) {
  // Shares the +/- patterns of ShortVel. Any non-zero direction is '-'.
  return Fmt(kVelShort[c.I(F::kLineVelDirection) == 0 ? 0 : 1], c.N(), c.L(F::kLineVelAxis));
}

std::string ShortStopVel(const Ctx& c) { return Fmt("%s(%c)", c.N(), c.L(F::kStopVelAxis)); }
std::string ShortSetLineVel(const Ctx& c) { return Fmt("%s(%c)", c.N(), c.L(F::kSetLineVelAxis)); }

// Input k below 32 is a general input, 32 + k axis port k.
std::string InputPortName(const Ctx& c, int64_t port) {
  // Ports below 32 are general inputs. Higher ports are axis ports numbered from 0, so port 35 is
  // axis port 3.
  const NameTables& t = c.names.Tables();
  return port < 32 ? t.InputName(int32_t(port)) : t.AxisPortName(int32_t(port - 32));
}

std::string ShortInput(const Ctx& c) { return Fmt("%s(%s)", c.N(), InputPortName(c, c.I(F::kInputPort)).c_str()); }

std::string ShortOutput(const Ctx& c) {
  // The output port is named from the tables, and the state prints as its raw integer.
  return Fmt("%s(%s=%d)", c.N(), c.names.Tables().OutputName(c.Int(F::kOutputPort)).c_str(), c.Int(F::kOutputState));
}

std::string ShortAd(const Ctx& c) {
  // The analog-input short text shows only the channel and whether the function is on or off.
  return Fmt(c.I(F::kAdOff) != 0 ? "%s(C%d=OFF)" : "%s(C%d=ON)", c.N(), c.Int(F::kAdChannel));
}

std::string ShortDa(const Ctx& c) {
  // The off flag wins over the source. Sources outside 0..2 fall through to the name alone.
  int ch = c.Int(F::kDaChannel);
  if (c.I(F::kDaOff) != 0) return Fmt("%s(C%d=OFF)", c.N(), ch);
  switch (c.I(F::kDaSource)) {
    case 0: return Fmt("%s(C%d=%0.03lf)", c.N(), ch, c.D(F::kDaVoltage));
    case 1: return Fmt("%s(C%d=G%d)", c.N(), ch, c.Int(F::kDaVariable));
    case 2: return Fmt("%s(C%d=V)", c.N(), ch);
  }
  return c.name;
}

constexpr const char* kPwmDutyShort[] = {"%s(C%d=%d%%、", "%s(C%d=G%d、", "%s(C%d=V、"};
constexpr const char* kPwmFrequencyShort[] = {"%0.03lf)", "G%d)", "V)"};
// The short text has a duty piece and a frequency piece, chosen independently by their two source
// fields.
std::string ShortPwm(const Ctx& c) {
  int ch = c.Int(F::kPwmChannel);
  // An off channel shows OFF regardless of either source.
  if (c.I(F::kPwmOff) != 0) return Fmt("%s(C%d=OFF)", c.N(), ch);
  const char* duty = Pick(kPwmDutyShort, c.I(F::kPwmDutySource));
  const char* frequency = Pick(kPwmFrequencyShort, c.I(F::kPwmFrequencySource));
  // Either source outside 0..2 reduces the text to the instruction name.
  if (!duty || !frequency) return c.name;
  // Duty source 0 prints the percentage as an integer, source 1 prints a variable ID, and source 2
  // (follow) takes only name and channel.
  std::string s = c.I(F::kPwmDutySource) == 0   ? Fmt(duty, c.N(), ch, c.Int(F::kPwmDuty))
                  : c.I(F::kPwmDutySource) == 1 ? Fmt(duty, c.N(), ch, c.Int(F::kPwmDutyVariable))
                                                : Fmt(duty, c.N(), ch);
  switch (c.I(F::kPwmFrequencySource)) {
    case 0: return s + Fmt(frequency, c.D(F::kPwmFrequency));
    case 1: return s + Fmt(frequency, c.Int(F::kPwmFrequencyVariable));
    // The follow piece has no conversions, so the already translated text is appended without
    // formatting.
    default: return s + frequency;
  }
}

// The order of tests is: off, then variable-held value, then mode. Mode 0 prints "D", any other
// mode prints "P".
std::string ShortCompare(const Ctx& c) {
  int axis = c.L(F::kCmpAxis);
  if (c.I(F::kCmpOff) != 0) return Fmt("%s(%c=OFF)", c.N(), axis);
  if (c.I(F::kCmpFromVariable) != 0) return Fmt("%s(%c<>G%d)", c.N(), axis, c.Int(F::kCmpVariable));
  const char* pattern = c.I(F::kCmpMode) == 0 ? "%s(%c<>D%d)" : "%s(%c<>P%d)";
  // The value goes through Int, so a real value is truncated toward zero before printing.
  return Fmt(pattern, c.N(), axis, int(c.I(F::kCmpValue)));
}

std::string ShortDelay(const Ctx& c) { return Fmt("%s(%0.03lfs)", c.N(), c.D(F::kDelaySeconds)); }

// The state is clamped by RunStateOf before indexing the short table.
std::string ShortRunState(const Ctx& c) {
  return Fmt("%s(%s)", c.N(), Tr(kRunStatesShort[RunStateOf(c.I(F::kRunStateState))]));
}

std::string ShortLoop(const Ctx& c) {
  // The start line is shown 1-based. The count is either a literal or a variable ID, chosen by the
  // from-variable flag.
  const char* pattern = c.I(F::kLoopFromVariable) != 0 ? "%s(s=%lld,n=G%d)" : "%s(s=%lld,n=%d)";
  return Fmt(pattern, c.N(), c.Next(F::kLoopStartLine), c.Int(F::kLoopCount));
}

// The program name is the record's text field, read up to its terminator.
std::string ShortCall(const Ctx& c) { return Fmt("%s(%s)", c.N(), c.r.Text(F::kCallProgram).c_str()); }

// The condition part shows a variable against either a second variable or a constant. The tail
// then shows either a 1-based jump line or a quoted program name.
std::string ShortIf(const Ctx& c) {
  const char* op = OperatorOf(c.I(F::kIfCompare));
  std::string s = c.I(F::kIfWithVariable) != 0
                      ? Fmt("%s(G%d%sG%d}", c.N(), c.Int(F::kIfVariable), op, c.Int(F::kIfSecondVariable))
                      : Fmt("%s(G%d%s%0.03lf}", c.N(), c.Int(F::kIfVariable), op, c.D(F::kIfConstant));
  // A non-zero action means jump. Zero means call the named program.
  if (c.I(F::kIfAction) != 0) return s + Fmt("L%lld)", c.Next(F::kIfLine));
  return s + Fmt("\"%s\")", c.r.Text(F::kIfProgram).c_str());
}

// Same comparison layout as ShortIf, but with no action tail.
std::string ShortWait(const Ctx& c) {
  const char* op = OperatorOf(c.I(F::kWaitCompare));
  if (c.I(F::kWaitWithVariable) != 0)
    return Fmt("%s(G%d%sG%d)", c.N(), c.Int(F::kWaitVariable), op, c.Int(F::kWaitSecondVariable));
  return Fmt("%s(G%d%s%0.03lf)", c.N(), c.Int(F::kWaitVariable), op, c.D(F::kWaitConstant));
}

// Jump targets are stored 0-based and shown 1-based.
std::string ShortJump(const Ctx& c) { return Fmt("%s(%lld)", c.N(), c.Next(F::kJumpLine)); }

// Operations 1 and 5 take the constant; their second pattern is used when it is negative.
constexpr const char* kSetVarShort[][2] = {
    {"=%0.03lf)", nullptr},         {"=G%d+%0.03lf)", "=G%d%0.03lf)"},
    {"=G%d+G%d)", nullptr},         {"=G%d-G%d)", nullptr},
    {"=G%d×G%d)", nullptr},         {"=G%d×%0.03lf)", "=G%d×(%0.03lf))"},
    {"=G%d/G%d)", nullptr},         {"=%0.03lf/G%d)", nullptr},
};
// Operation codes 0..7 index kSetVarShort. For any other code, only the target part is returned,
// with its bracket left open.
std::string ShortSetVar(const Ctx& c) {
  std::string s = Fmt("%s(G%d", c.N(), c.Int(F::kSetVarTarget));
  int64_t op = c.I(F::kSetVarOperation);
  if (op < 0 || op > 7) return s;
  const double k = c.D(F::kSetVarConstant);
  const int a = c.Int(F::kSetVarA);
  const int b = c.Int(F::kSetVarB);
  // Each row supplies a pattern for a non-negative constant and, for operations 1 and 5, one for a
  // negative constant.
  const char* const* pair = kSetVarShort[op];
  switch (op) {
    case 0: return s + Fmt(pair[0], k);
    case 1:
    // For example, A=3 and constant -2.5 with operation 1 gives "=G3-2.500)": the constant's own
    // minus sign stands in for the "+". Operation 5 puts a negative constant in parentheses
    // instead.
    case 5: return s + Fmt(k >= 0 ? pair[0] : pair[1], a, k);
    // Operation 7 divides the constant by variable B, so the arguments come in the order constant,
    // then B.
    case 7: return s + Fmt(pair[0], k, b);
    // Operations 2, 3, 4 and 6 take the two variable IDs A and B.
    default: return s + Fmt(pair[0], a, b);
  }
}

// The new position of the axis is either a variable ID or a real constant.
std::string ShortSetPos(const Ctx& c) {
  int axis = c.L(F::kSetPosAxis);
  if (c.I(F::kSetPosFromVariable) != 0) return Fmt("%s(%c=G%d)", c.N(), axis, c.Int(F::kSetPosVariable));
  return Fmt("%s(%c=%0.03lf)", c.N(), axis, c.D(F::kSetPosValue));
}

// A constant coordinate-system number is shown 1-based. A variable-held number shows the variable
// ID as stored.
std::string ShortCoord(const Ctx& c) {
  if (c.I(F::kCoordFromVariable) != 0) return Fmt("%s(G%d)", c.N(), c.Int(F::kCoordNumber));
  return Fmt("%s(%lld)", c.N(), c.Next(F::kCoordNumber));
}

// The axis position is stored into the given variable. The axis prints as a letter.
std::string ShortSavePos(const Ctx& c) {
  return Fmt("%s(G%d=%c)", c.N(), c.Int(F::kSavePosVariable), c.L(F::kSavePosAxis));
}

// A non-zero apply flag shows '+' (compensation on). Zero shows '-'.
std::string ShortTool(const Ctx& c) {
  return Fmt(c.I(F::kToolApply) != 0 ? "%s(%c+)" : "%s(%c-)", c.N(), c.L(F::kToolAxis));
}

// The timer number prints as stored, with no 1-based shift.
std::string ShortTimer(const Ctx& c) { return Fmt("%s(%d)", c.N(), c.Int(F::kTimerNumber)); }

// ---------------------------------------------------------------------------------------------------
// Descriptions: the pieces after the name line.

std::string DescribeLine(const Ctx& c) {
  // The "stop at end" clause is added only when the flag is set. Otherwise the sentence ends with
  // just a line break.
  std::string s = Tr("选择指定的轴做直线插补，");
  s += c.I(F::kLineStopAtEnd) != 0 ? Tr("并在插补完成后停止。\r\n") : "\r\n";
  const int64_t mask = c.I(F::kLineAxisMask);
  const char* how = Tr(c.I(F::kLineAbsolute) != 0 ? "到位置" : "长度");
  // Targets are indexed by axis number, not by a packed slot. Axis k's target is element k, and
  // only visible axes are printed.
  for (int k = 0; k < c.axes; ++k)
    if (mask & (int64_t(1) << k))
      s += Fmt("%s移动%s： %0.03lf\r\n", c.AxisName(k).c_str(), how, c.D(F::kLineTarget, size_t(k)));
  return s + SpeedText(c, {"插补的轨迹速度为：%0.03lf\r\n", "插补的轨迹速度为系统设定速度： 速度%lld\r\n"},
                       F::kLineSpeedMode, F::kLineSpeedIndex, F::kLineSpeed);
}

std::string DescribeArc(const Ctx& c) {
  std::string s = Fmt("选择（%s、%s）做圆弧运动，", c.A(F::kArcFirstAxis).c_str(), c.A(F::kArcSecondAxis).c_str());
  s += c.I(F::kArcStopAtEnd) != 0 ? Tr("并在终点位置停止。\r\n") : "\r\n";
  s += Fmt("起点坐标为：%0.03lf, %0.03lf\r\n", c.D(F::kArcStartX), c.D(F::kArcStartY));
  s += Fmt("终点坐标为：%0.03lf, %0.03lf\r\n", c.D(F::kArcEndX), c.D(F::kArcEndY));
  // Any non-zero direction selects the second word. The same direction word is reused by sub-modes
  // 1 to 3.
  const char* direction = Tr(kArcDirections[c.I(F::kArcDirection) != 0 ? 1 : 0]);
  // The header's sub-mode chooses how the arc is defined. 0 is through a point, 1 is by radius, 2
  // is by angle and 3 is by centre; other values add nothing here.
  switch (c.r.SubMode()) {
    // The two page values are shared storage. Sub-mode 0 reads them as a point, 1 and 2 read only
    // the first as radius or angle.
    case 0: s += Fmt("弧点坐标为：%0.03lf, %0.03lf\r\n", c.D(F::kArcPageValue1), c.D(F::kArcPageValue2)); break;
    case 1:
      s += Fmt("半径为：%0.03lf, 弧面是 %s, 方向为 %s\r\n", c.D(F::kArcPageValue1),
               Tr(kArcChoices[c.I(F::kArcChoice) != 0 ? 1 : 0]), direction);
      break;
    case 2: s += Fmt("角度为：%0.03lf, 方向为 %s\r\n", c.D(F::kArcPageValue1), direction); break;
    case 3:
      s += Fmt("圆心坐标为：%0.03lf, %0.03lf\r\n方向为 %s\r\n", c.D(F::kArcCentreX), c.D(F::kArcCentreY), direction);
      break;
  }
  s += SpeedText(c, {"圆弧的轨迹速度为：%0.03lf\r\n", "圆弧的轨迹速度为系统设定速度： 速度%lld\r\n"}, F::kArcSpeedMode,
                 F::kArcSpeedIndex, F::kArcSpeed);
  const int64_t mask = c.I(F::kArcSyncMask);
  if (mask != 0) {
    s += Tr("\r\n同时选择与圆弧运动同步的轴：\r\n");
    // One target per set bit in ascending axis order, whether or not the axis is shown.
    size_t slot = 0;
    // Sync targets are packed in bit order. For example, with mask 0b10100 and 4 visible axes, bit
    // 2 (Z) prints slot 0, and bit 4 is hidden but still uses slot 1.
    for (int k = 0; k < kAxisCountMax; ++k) {
      if (!(mask & (int64_t(1) << k))) continue;
      if (k < c.axes) s += Fmt("%s：%0.03lf ", c.AxisName(k).c_str(), c.D(F::kArcSyncTarget, slot));
      ++slot;
    }
    s += "\r\n";
  }
  return s;
}

// [target kind][held in a variable]
constexpr const char* kP2pDescribe[3][2] = {
    {"启动 %s 移动长度 %0.03lf，", "启动 %s 移动长度为ID = %d的全局变量中保存的长度，"},
    {"启动 %s 移动到 %0.03lf，", "启动 %s 移动到 ID = %d的全局变量中保存的位置，"},
    {"启动 %s 移动到编号为 %lld 的预设位置，", "启动 %s 移动到ID = %d的全局变量中的编号的预设位置，"},
};
// Out-of-range kinds leave only the speed text. The choice between the variable, preset and value
// forms follows ShortP2p.
std::string DescribeP2p(const Ctx& c) {
  std::string s;
  const int64_t kind = c.I(F::kP2pTargetKind);
  const std::string axis = c.A(F::kP2pAxis);
  if (kind >= 0 && kind <= 2) {
    if (c.I(F::kP2pFromVariable) != 0)
      s = Fmt(kP2pDescribe[kind][1], axis.c_str(), c.Int(F::kP2pVariable));
    else if (kind == 2)
      s = Fmt(kP2pDescribe[2][0], axis.c_str(), c.Next(F::kP2pPreset));
    else
      s = Fmt(kP2pDescribe[kind][0], axis.c_str(), c.D(F::kP2pValue));
  }
  return s + SpeedText(c, {"\r\n速度为：%0.03lf\r\n", "\r\n速度为系统设定速度： 速度%lld\r\n"}, F::kP2pSpeedMode,
                       F::kP2pSpeedIndex, F::kP2pSpeed);
}

std::string DescribePreset(const Ctx& c) {
  std::string s = Tr("选择指定的轴做定点移动，");
  s += c.I(F::kPresetStopAtEnd) != 0 ? Tr("并在移动完成后停止。\r\n") : "\r\n";
  s += Tr("参与移动的轴有：");
  const int64_t mask = c.I(F::kPresetAxisMask);
  // Unlike the short text, this loop walks all 16 bits, so axes above the visible count are also
  // named.
  for (int k = 0; k < kAxisCountMax; ++k)
    if (mask & (int64_t(1) << k)) s += c.AxisName(k) + " ";
  s += Tr("\r\n移动到的定点位置为：");
  const int number = c.Int(F::kPresetNumber);
  // A variable-held number prints the variable ID. A constant prints 1-based along with the
  // preset's name, which is looked up by the 0-based number.
  if (c.I(F::kPresetFromVariable) != 0)
    s += Fmt("ID=%d的全局变量设置的预定位置", number);
  else
    s += Fmt("预定位置 %lld、%s", c.Next(F::kPresetNumber), c.names.PresetName(number).c_str());
  return s + SpeedText(c, {"\r\n移动速度为：%0.03lf\r\n", "\r\n移动速度为系统设定速度： 速度%lld\r\n"},
                       F::kPresetSpeedMode, F::kPresetSpeedIndex, F::kPresetSpeed);
}

std::string DescribeVel(const Ctx& c) {
  const std::string axis = c.A(F::kVelAxis);
  const int64_t source = c.I(F::kVelSource);
  // Any non-zero source with a zero speed is described as stopping the axis, and no direction is
  // given.
  if (source != 0 && c.D(F::kVelSpeed) == 0) return Fmt("停止 %s 的匀速运动", axis.c_str());
  std::string s = Fmt("启动 %s 往 %s 做匀速运动，", axis.c_str(), Tr(kDirections[c.I(F::kVelDirection) != 0 ? 1 : 0]));
  // Source 0 names a system speed slot (1-based), source 1 uses the record's speed, and source 2 a
  // variable. Other sources end after the direction.
  switch (source) {
    case 0: return s + Fmt("其速度为系统设定速度： 速度%lld\r\n", c.Next(F::kVelSpeedIndex));
    case 1: return s + Fmt("其速度为：%0.03lf\r\n", c.D(F::kVelSpeed));
    case 2: return s + Fmt("其速度为ID=%d的全局变量设定的速度。\r\n", c.Int(F::kVelVariable));
  }
  return s;
}

std::string DescribeGear(const Ctx& c) {
  const std::string slave = c.A(F::kGearSlave);
  // A zero couple flag means the slave leaves the gear, and neither the master nor the ratio is
  // read.
  if (c.I(F::kGearCouple) == 0) return Fmt("设置从动轴 %s 脱离电子齿轮运动\r\n", slave.c_str());
  const std::string master = c.A(F::kGearMaster);
  if (c.I(F::kGearFromVariable) != 0)
    return Fmt("设置从动轴 %s 跟随主动轴 %s 运动，\r\n其速度比率由ID=%d的全局变量设定。\r\n", slave.c_str(),
               master.c_str(), c.Int(F::kGearVariable));
  return Fmt("设置从动轴 %s 跟随主动轴 %s 运动，\r\n其速度比率是主动轴的 %0.03lf倍\r\n", slave.c_str(), master.c_str(),
             c.D(F::kGearRatio));
}

std::string DescribeHome(const Ctx& c) {
  // The count-zero case mirrors ShortHome: only the first list element is named.
  if (c.I(F::kHomeCount) == 0) return Fmt("启动 %s 进行搜零。\r\n", c.A(F::kHomeAxes, 0).c_str());
  std::string s = Tr("同时启动 ");
  for (size_t i = 0; i < HomeListCount(c); ++i) s += c.A(F::kHomeAxes, i) + " ";
  return s + Tr("进行搜零。\r\n");
}

constexpr const char* kGantryStops[] = {"正限位输入。\r\n", "负限位输入。\r\n", "位置误差超限。\r\n",
                                        "加速度超限。\r\n", "速度超限。\r\n",   "伺服报警。\r\n"};
std::string DescribeGantry(const Ctx& c) {
  if (c.I(F::kGantryOff) != 0) return Fmt("关闭从动轴(%s) 的龙门驱动功能。", c.A(F::kGantrySlave).c_str());
  std::string s = Fmt("设置主动轴(%s) 从动轴(%s) 的龙门驱动功能。\r\n位置偏差修正系数：%0.03lf\r\n位置偏差最大值：%0.03lf",
                      c.A(F::kGantryMaster).c_str(), c.A(F::kGantrySlave).c_str(), c.D(F::kGantryCoefficient),
                      c.D(F::kGantryMaxDeviation));
  s += Tr("\r\n会导致主动轴停止的从动轴错误有：\r\n");
  // Each element of the stop-on array matches one entry of kGantryStops by index. Every non-zero
  // element adds its line.
  for (size_t i = 0; i < std::size(kGantryStops); ++i)
    if (c.I(F::kGantryStopOn, i) != 0) s += Tr(kGantryStops[i]);
  return s;
}

std::string DescribeLineVel(const Ctx& c) {
  std::string s = Fmt("启动 %s 往 %s 做匀速线速度运动，\r\n", c.A(F::kLineVelAxis).c_str(),
                      Tr(kDirections[c.I(F::kLineVelDirection) != 0 ? 1 : 0]));
  const int64_t variable = c.I(F::kLineVelRadiusVariable);
  // The variable field holds the variable ID plus one, and 0 means a constant radius. For example,
  // a stored 5 describes variable ID 4.
  if (variable > 0) return s + Fmt("其旋转部件的半径为ID=%d的全局变量设定的半径。\r\n", int(variable - 1));
  return s + Fmt("其旋转部件的半径为：%0.03lf\r\n", c.D(F::kLineVelRadius));
}

std::string DescribeStopVel(const Ctx& c) { return Fmt("停止 %s 的匀速运动", c.A(F::kStopVelAxis).c_str()); }

std::string DescribeSetLineVel(const Ctx& c) {
  return Fmt("设置 %s 匀速线速度信息，\r\n", c.A(F::kSetLineVelAxis).c_str()) +
         Fmt("线速度为：%0.03lf\r\n", c.D(F::kSetLineVelSpeed)) +
         Fmt("旋转部件半径为：%0.03lf\r\n", c.D(F::kSetLineVelRadius));
}

constexpr const char* kDetectActions[] = {"无操作，继续执行下一条指令", "退出程序运行", "暂停程序", "跳转到目标 "};
constexpr const char* kTimeoutActions[] = {"无操作，继续执行下一条指令", "退出程序运行： ", "暂停程序", "跳转到目标 "};
constexpr int64_t kJumpAction = 3;
// `lead` receives the action text, and an out-of-range action gets an empty text. Only the jump
// action appends the target line.
std::string InputAction(const char* lead, const char* const (&actions)[4], int64_t action, int line) {
  const char* text = Pick(actions, action);
  std::string s = Fmt(lead, text ? text : "");
  if (action != kJumpAction) return s + "\r\n";
  // The line is widened before the +1, so a line of 0 prints as 1 with no overflow at the top of
  // the int range.
  return s + Fmt("%lld 行执行\r\n", static_cast<long long>(line) + 1);
}
std::string DescribeInput(const Ctx& c) {
  // Wait states outside 0..3 print an empty state word.
  const char* state = Pick(kInputStates, c.I(F::kInputState));
  std::string s = Fmt("在 %0.03lf 秒时间内检测输入端口 %s 的状态是否是 %s ，\r\n", c.D(F::kInputTime),
                      InputPortName(c, c.I(F::kInputPort)).c_str(), state ? state : "");
  // The detect and timeout branches use separate action tables and separate line fields. They
  // differ only in the wording of action 1.
  s += InputAction("当在规定时间内检测到输入，则 %s", kDetectActions, c.I(F::kInputDetectAction),
                   c.Int(F::kInputDetectLine));
  s += InputAction("当超过规定时间都没有检测到输入，则 %s", kTimeoutActions, c.I(F::kInputTimeoutAction),
                   c.Int(F::kInputTimeoutLine));
  return s;
}

std::string DescribeOutput(const Ctx& c) {
  return Fmt("控制输出端口 %s %s\r\n", c.names.Tables().OutputName(c.Int(F::kOutputPort)).c_str(),
             Tr(c.I(F::kOutputState) == 0 ? "常开" : "常闭"));
}

std::string DescribeAd(const Ctx& c) {
  const int ch = c.Int(F::kAdChannel);
  if (c.I(F::kAdOff) != 0) return Fmt("关闭通道%d的模拟量控制功能\r\n", ch);
  std::string s = Fmt("开启通道%d的模拟量控制功能，", ch);
  // Mode 0 stores the input in a variable and stops there. Any other mode maps the input range
  // onto the named target's range.
  if (c.I(F::kAdMode) == 0) return s + Fmt("\r\n保存输入值到ID=%d的全局变量中。\r\n", c.Int(F::kAdVariable));
  s += Fmt("\r\n当模拟量输入值在区间(%0.03lf, %0.03lf)变化时，", c.D(F::kAdInputLow), c.D(F::kAdInputHigh));
  return s + Fmt("\r\n控制 %s 跟随模拟量在区间(%0.03lf, %0.03lf)变化。\r\n",
                 c.names.AnalogInputTargetName(c.Int(F::kAdTarget)).c_str(), c.D(F::kAdTargetLow),
                 c.D(F::kAdTargetHigh));
}

std::string DescribeDa(const Ctx& c) {
  const int ch = c.Int(F::kDaChannel);
  if (c.I(F::kDaOff) != 0) return Fmt("关闭通道%d的DA输出功能。", ch);
  std::string s = Fmt("开启通道%d的DA输出控制功能，", ch);
  // Sources outside 0..2 leave only the "switched on" sentence.
  switch (c.I(F::kDaSource)) {
    case 0: return s + Fmt("\r\n输出值为%0.03lf V", c.D(F::kDaVoltage));
    case 1: return s + Fmt("\r\n输出值为 ID=%d的全局变量中的值。", c.Int(F::kDaVariable));
    case 2:
      return s + Fmt("\r\n%s 在区间(%0.03lf, %0.03lf)变化时，\r\n模拟量跟随其在区间(%0.03lf, %0.03lf)之间变化",
                     c.names.AnalogOutputTargetName(c.Int(F::kDaTarget)).c_str(), c.D(F::kDaTargetLow),
                     c.D(F::kDaTargetHigh), c.D(F::kDaOutputLow), c.D(F::kDaOutputHigh));
  }
  return s;
}

std::string DescribePwm(const Ctx& c) {
  const int ch = c.Int(F::kPwmChannel);
  if (c.I(F::kPwmOff) != 0) return Fmt("关闭通道%d的PWM输出功能。", ch);
  std::string s = Fmt("开启通道%d的PWM输出\r\n", ch);
  // The target name is looked up once and shared by the duty and frequency follow texts. Both
  // follow texts read the same target range fields.
  const std::string target = c.names.PwmTargetName(c.Int(F::kPwmTarget));
  switch (c.I(F::kPwmDutySource)) {
    // The duty is printed as an integer percentage, with %% producing a literal percent sign.
    case 0: s += Fmt("占空比为 %d%%", c.Int(F::kPwmDuty)); break;
    case 1: s += Fmt("占空比为 ID=%d的全局变量中的值。", c.Int(F::kPwmDutyVariable)); break;
    case 2:
      // Here the output bounds are read as integers. The frequency follow below reads the same
      // fields as reals.
      s += Fmt("%s 在区间(%0.03lf, %0.03lf)变化时，\r\nPWM占空比跟随其在区间(%d, %d)之间变化", target.c_str(),
               c.D(F::kPwmTargetLow), c.D(F::kPwmTargetHigh), c.Int(F::kPwmOutputLow), c.Int(F::kPwmOutputHigh));
      break;
  }
  switch (c.I(F::kPwmFrequencySource)) {
    case 0: s += Fmt("\r\n频率为 %0.03lf", c.D(F::kPwmFrequency)); break;
    case 1: s += Fmt("\r\n频率为 ID=%d的全局变量中的值。", c.Int(F::kPwmFrequencyVariable)); break;
    case 2:
      s += Fmt("\r\n%s 在区间(%0.03lf, %0.03lf)变化时，\r\nPWM频率跟随其在区间(%0.03lf, %0.03lf)之间变化", target.c_str(),
               c.D(F::kPwmTargetLow), c.D(F::kPwmTargetHigh), c.D(F::kPwmOutputLow), c.D(F::kPwmOutputHigh));
      break;
  }
  return s;
}

// Pulse width is stored as a count of 125 µs steps less one. For example, a stored 3 gives
// (3+1)*125 = 500 µs.
constexpr int kPulseWidthStepUs = 125;
std::string DescribeCompare(const Ctx& c) {
  const std::string axis = c.A(F::kCmpAxis);
  if (c.I(F::kCmpOff) != 0) return Fmt("关闭位置比较的轴： %s 。", axis.c_str());
  std::string s = Fmt("开启位置比较的轴： %s \r\n", axis.c_str());
  const bool variable = c.I(F::kCmpFromVariable) != 0;
  // A non-zero mode describes a threshold where the output changes state. Mode 0 describes a pulse
  // every fixed distance, followed by its width.
  if (c.I(F::kCmpMode) != 0) {
    s += variable ? Fmt("该轴的位置“小于”或者 “大于等于” ID=%d的全局变量中的值 时改变输出端口的状态。", c.Int(F::kCmpVariable))
                  : Fmt("该轴的位置“小于”或者 “大于等于” %0.03lf 时改变输出端口的状态。", c.D(F::kCmpValue));
  } else {
    s += variable ? Fmt("该轴每移动  ID=%d的全局变量中的值 的距离，", c.Int(F::kCmpVariable))
                  : Fmt("该轴每移动%0.03lf 的距离，", c.D(F::kCmpValue));
    s += Fmt("\r\n则对应的输出端口输出一个有效电平为 %lldus 的脉冲", c.Next(F::kCmpPulseWidth) * kPulseWidthStepUs);
  }
  return s + "\r\n";
}

std::string DescribeDelay(const Ctx& c) { return Fmt("延时等待 %0.03lf 秒时间\r\n", c.D(F::kDelaySeconds)); }

std::string DescribeRunState(const Ctx& c) {
  // The long table entries carry their own line breaks.
  return Fmt("设置 %s", Tr(kRunStatesLong[RunStateOf(c.I(F::kRunStateState))]));
}

std::string DescribeLoop(const Ctx& c) {
  std::string s = Fmt("由第%lld行开始，直到此循环指令，为循环体，\r\n", c.Next(F::kLoopStartLine));
  if (c.I(F::kLoopFromVariable) != 0)
    return s + Fmt("循环体执行 ID=%d 的全局变量指定的次数后，继续执行此循环指令的下一条指令。\r\n", c.Int(F::kLoopCount));
  return s + Fmt("执行 %d 次循环体后，继续执行此循环指令的下一条指令。\r\n", c.Int(F::kLoopCount));
}

constexpr const char* kCallModes[] = {
    "子程序 \"%s\"执行完毕后主程序才继续执行",
    "当控制器中没有相同的子程序线程时，启动子程序 \"%s\" 为子线程\r\n",
    "不管控制器中是否有相同的子程序线程，都启动子程序 \"%s\" 为子线程\r\n",
};
std::string DescribeCall(const Ctx& c) {
  // Call modes outside 0..2 produce an empty description, so only the name line is shown.
  const char* pattern = Pick(kCallModes, c.I(F::kCallMode));
  return pattern ? Fmt(pattern, c.r.Text(F::kCallProgram).c_str()) : std::string();
}

std::string DescribeIf(const Ctx& c) {
  // The operator is spelled out in words here, not as a symbol.
  std::string s = Fmt("判断 ID = %d 的全局变量的值 %s ", c.Int(F::kIfVariable), OperatorWordOf(c.I(F::kIfCompare)));
  s += c.I(F::kIfWithVariable) != 0 ? Fmt(" ID = %d 的全局变量的值成立时，", c.Int(F::kIfSecondVariable))
                                    : Fmt("%0.03lf 成立时，", c.D(F::kIfConstant));
  // Same action rule as ShortIf: non-zero means a 1-based jump line, zero means a subprogram call.
  if (c.I(F::kIfAction) != 0) return s + Fmt("跳转到第 %lld 行执行\r\n", c.Next(F::kIfLine));
  return s + Fmt("调用子程序：%s\r\n", c.r.Text(F::kIfProgram).c_str());
}

std::string DescribeWait(const Ctx& c) {
  // The timeout is printed first. The second operand is either a variable ID or a real constant.
  std::string s = Fmt("在%0.03lf秒时间内等待ID = %d 的全局变量的值 %s ", c.D(F::kWaitTimeout), c.Int(F::kWaitVariable),
                      OperatorWordOf(c.I(F::kWaitCompare)));
  if (c.I(F::kWaitWithVariable) != 0) return s + Fmt(" ID = %d 的全局变量的值\r\n", c.Int(F::kWaitSecondVariable));
  return s + Fmt("%0.03lf\r\n", c.D(F::kWaitConstant));
}

std::string DescribeJump(const Ctx& c) { return Fmt("跳转到第 %lld 行执行指令\r\n", c.Next(F::kJumpLine)); }

constexpr const char* kSetVarDescribe[] = {
    "常量： %0.03lf\r\n",
    "ID = %d的全局变量 加 %0.03lf所得的值\r\n",
    "ID = %d的全局变量 加 ID = %d的全局变量所得的值\r\n",
    "ID = %d的全局变量 减 ID = %d的全局变量所得的值\r\n",
    "ID = %d的全局变量 乘 ID = %d的全局变量所得的值\r\n",
    "ID = %d的全局变量 乘 常量：%0.03lf所得的值\r\n",
    "ID = %d的全局变量 除 ID = %d的全局变量所得的值\r\n",
    "常量：%0.03lf 除 ID = %d的全局变量所得的值\r\n",
};
std::string DescribeSetVar(const Ctx& c) {
  std::string s = Fmt("设置ID = %d 的全局变量的值为 \r\n", c.Int(F::kSetVarTarget));
  const int64_t op = c.I(F::kSetVarOperation);
  // Operation codes outside 0..7 leave only the lead sentence.
  const char* pattern = Pick(kSetVarDescribe, op);
  if (!pattern) return s;
  const double k = c.D(F::kSetVarConstant);
  const int a = c.Int(F::kSetVarA);
  const int b = c.Int(F::kSetVarB);
  // The argument order for each operation matches ShortSetVar: constant only; A then constant;
  // constant then B; or A then B.
  switch (op) {
    case 0: return s + Fmt(pattern, k);
    case 1:
    case 5: return s + Fmt(pattern, a, k);
    case 7: return s + Fmt(pattern, k, b);
    default: return s + Fmt(pattern, a, b);
  }
}

std::string DescribeEnd(const Ctx&) {
  return Tr("当执行到此指令时，当前程序执行完毕，并等所有运动结束，\r\n如果有启动匀速运动，需在结束前停止匀速运动。\r\n");
}

// The name line of 128 carries the start of the description.
std::string DescribeSetPos(const Ctx& c) {
  std::string s = Fmt("改变 %s 当前位置为 ", c.A(F::kSetPosAxis).c_str());
  if (c.I(F::kSetPosFromVariable) != 0) return s + Fmt("ID=%d的全局变量所存储的位置\r\n", c.Int(F::kSetPosVariable));
  return s + Fmt("常量：%0.03lf\r\n", c.D(F::kSetPosValue));
}

std::string DescribeCoord(const Ctx& c) {
  const int number = c.Int(F::kCoordNumber);
  // A variable-held number shows the variable ID. A constant number is shown 1-based, and its name
  // is looked up by the 0-based number.
  if (c.I(F::kCoordFromVariable) != 0) return Fmt("使用由ID=%d的全局变量设置的坐标系编号。\r\n  ", number);
  const std::string name = c.names.CoordinateSystemName(number);
  // When the tables have no name for the system, the name part and its separator are left out.
  if (name.empty()) return Fmt("使用坐标系编号：%lld\r\n  ", c.Next(F::kCoordNumber));
  return Fmt("使用坐标系编号：%lld、%s\r\n  ", c.Next(F::kCoordNumber), name.c_str());
}

std::string DescribeSavePos(const Ctx& c) {
  return Fmt("将 %s 的位置保存到ID = %d 的全局变量中。 \r\n", c.A(F::kSavePosAxis).c_str(), c.Int(F::kSavePosVariable));
}

std::string DescribeTool(const Ctx& c) {
  const std::string axis = c.A(F::kToolAxis);
  // A zero apply flag cancels compensation, and the number fields are not read.
  if (c.I(F::kToolApply) == 0) return Fmt("%s取消刀补\r\n  ", axis.c_str());
  std::string s = Fmt("设置刀补的轴：%s\r\n  ", axis.c_str());
  if (c.I(F::kToolFromVariable) != 0) return s + Fmt("由ID = %d 的全局变量设置刀补编号\r\n  ", c.Int(F::kToolNumber));
  return s + Fmt("刀补编号：%lld\r\n  ", c.Next(F::kToolNumber));
}

// Whole sentences for each register kind and value source, so a language can word each its own way.
// [coil, holding][global variable, constant]
constexpr const char* kSlaveWriteSentences[2][2] = {
    {"设置从机地址为 %lld 的设备中的 线圈寄存器 %d，其值为ID=%d的全局变量值。\r\n  ",
     "设置从机地址为 %lld 的设备中的 线圈寄存器 %d，其值为常数 %d。\r\n  "},
    {"设置从机地址为 %lld 的设备中的 保持寄存器 %d，其值为ID=%d的全局变量值。\r\n  ",
     "设置从机地址为 %lld 的设备中的 保持寄存器 %d，其值为常数 %d。\r\n  "},
};
std::string DescribeSlaveWrite(const Ctx& c) {
  // Kind 0 selects the coil sentences and any other kind the holding ones. Only an is-constant
  // value of exactly 1 selects the constant wording.
  const char* sentence =
      kSlaveWriteSentences[c.I(F::kSlaveWriteKind) == 0 ? 0 : 1][c.I(F::kSlaveWriteIsConstant) == 1 ? 1 : 0];
  // The value field fills the last conversion as either a variable ID or a constant. The slave
  // address is shown 1-based.
  return Fmt(sentence, c.Next(F::kSlaveWriteAddress), c.Int(F::kSlaveWriteRegister), c.Int(F::kSlaveWriteValue));
}

// By register kind: discrete input, coil, holding, input (and anything above).
constexpr const char* kSlaveReadSentences[] = {
    "获取从机地址为 %lld 的设备中的 离散输入寄存器 %d 的值，保存到ID=%d的全局变量中\r\n  ",
    "获取从机地址为 %lld 的设备中的 线圈寄存器 %d 的值，保存到ID=%d的全局变量中\r\n  ",
    "获取从机地址为 %lld 的设备中的 保持寄存器 %d 的值，保存到ID=%d的全局变量中\r\n  ",
    "获取从机地址为 %lld 的设备中的 输入寄存器 %d 的值，保存到ID=%d的全局变量中\r\n  ",
};
std::string DescribeSlaveRead(const Ctx& c) {
  const int64_t kind = c.I(F::kSlaveReadKind);
  // Kinds 0..2 select their own sentence. Every other kind, negative ones included, uses the
  // input-register sentence.
  return Fmt(kSlaveReadSentences[kind >= 0 && kind < 3 ? kind : 3], c.Next(F::kSlaveReadAddress),
             c.Int(F::kSlaveReadRegister), c.Int(F::kSlaveReadVariable));
}

std::string DescribeParam(const Ctx& c) {
  // The parameter entry number is resolved to its name through the names object.
  return Fmt("设置控制器 %s 的参数 %s 的值为 %d。\r\n", c.A(F::kParamAxis).c_str(),
             c.names.ParameterName(c.Int(F::kParamEntry)).c_str(), c.Int(F::kParamValue));
}

std::string DescribeTimer(const Ctx& c) {
  // The delay prints as an integer number of milliseconds, followed by the program text field.
  return Fmt("设置定时器 %d 在 %d 毫秒之后调用程序：%s", c.Int(F::kTimerNumber), c.Int(F::kTimerDelay),
             c.r.Text(F::kTimerProgram).c_str());
}

// Used for codes that have a name but no parameters to describe, so the text is the name line
// alone.
std::string DescribeNothing(const Ctx&) { return std::string(); }

// ---------------------------------------------------------------------------------------------------

using TextFn = std::string (*)(const Ctx&);

// Each row ties one built-in type code to its short-text function and its description function.
struct TextRule {
  int code;
  TextFn short_text;
  TextFn describe;  // pieces after the name line
};

// Codes with no row here, including 0, 160 and extension codes, get nullptr from RuleOf. Callers
// then fall back to the name or to the invalid-instruction text.
constexpr TextRule kTextRules[] = {
    {code::kLine, ShortLine, DescribeLine},
    {code::kArc, ShortArc, DescribeArc},
    {code::kPointToPoint, ShortP2p, DescribeP2p},
    {code::kPresetMove, ShortPreset, DescribePreset},
    {code::kVelocity, ShortVel, DescribeVel},
    {code::kElectronicGear, ShortGear, DescribeGear},
    {code::kHome, ShortHome, DescribeHome},
    {code::kGantry, ShortGantry, DescribeGantry},
    {code::kLineVelocity, ShortLineVel, DescribeLineVel},
    {code::kStopVelocity, ShortStopVel, DescribeStopVel},
    {code::kSetLineVelocity, ShortSetLineVel, DescribeSetLineVel},
    {code::kInput, ShortInput, DescribeInput},
    {code::kOutput, ShortOutput, DescribeOutput},
    {code::kAnalogInput, ShortAd, DescribeAd},
    {code::kAnalogOutput, ShortDa, DescribeDa},
    {code::kPwmOutput, ShortPwm, DescribePwm},
    {code::kCompareOutput, ShortCompare, DescribeCompare},
    {code::kDelay, ShortDelay, DescribeDelay},
    {code::kRunState, ShortRunState, DescribeRunState},
    {code::kLoop, ShortLoop, DescribeLoop},
    {code::kCall, ShortCall, DescribeCall},
    {code::kIfVariable, ShortIf, DescribeIf},
    {code::kWaitVariable, ShortWait, DescribeWait},
    {code::kJump, ShortJump, DescribeJump},
    {code::kSetVariable, ShortSetVar, DescribeSetVar},
    {code::kProgramEnd, ShortName, DescribeEnd},
    {code::kSetPosition, ShortSetPos, DescribeSetPos},
    {code::kCoordinateSystem, ShortCoord, DescribeCoord},
    {code::kSavePosition, ShortSavePos, DescribeSavePos},
    {code::kToolCompensation, ShortTool, DescribeTool},
    {code::kSlaveWrite, ShortName, DescribeSlaveWrite},
    {code::kSlaveRead, ShortName, DescribeSlaveRead},
    {code::kSetParameter, ShortName, DescribeParam},
    {code::kTimer, ShortTimer, DescribeTimer},
    {code::kReserved178, ShortName, DescribeNothing},
};

// A linear search is enough for a table of a few dozen rows. The first match wins, so each code
// should appear once.
const TextRule* RuleOf(int type_code) {
  for (const TextRule& rule : kTextRules)
    if (rule.code == type_code) return &rule;
  return nullptr;
}

int AxisCountOf(const InstructionTextNames& names) {
  // A count of zero or below falls back to 4 axes. Larger counts are capped at 16, so a model
  // reporting 20 shows 16.
  int n = names.AxisCount();
  if (n <= 0) return 4;
  return n < kAxisCountMax ? n : kAxisCountMax;
}

// Written before the program header and twice around each line's block in the export.
constexpr const char kExportSeparator[] = "//***********************************//\r\n";

}  // namespace

std::string InstructionTextNames::AxisName(int axis) const {
  // Builds the letter plus the axis suffix, for example axis 2 gives "Z轴". Out-of-range axes give
  // an empty string.
  return axis >= 0 && axis < kAxisCountMax ? Fmt("%c轴", kAxisLetters[axis]) : std::string();
}

bool InstructionTextNames::ExtensionName(int code, std::string& name) const {
  // Delegates to the tables, which fill `name` only when they return true.
  return tables_.ExtensionName(code, name);
}

std::string ShortText(const InstructionRecord& record, const InstructionTextNames& names) {
  // The order matters here. A code found in the instruction table takes the rule path, while any
  // other code is tried as an extension, and an unknown one yields an empty string.
  const int type = record.Type();
  std::string name;
  if (!names.Tables().Lookup(NameTable::kInstruction, type, name)) {
    std::string extension;
    return names.ExtensionName(type, extension) ? extension : std::string();
  }
  const TextRule* rule = RuleOf(type);
  // A named code with no rule, such as the empty code if the table names it, shows its name alone.
  if (!rule) return name;
  // The name is moved into the Ctx, because the short functions take it from there.
  return rule->short_text(Ctx{record, names, std::move(name), AxisCountOf(names)});
}

std::string DescribeInstruction(const InstructionRecord& record, const InstructionTextNames& names) {
  const int type = record.Type();
  // The empty code is answered before any lookup, with a fixed text and no name line.
  if (type == code::kEmpty) return Tr(kEmptyInstructionText);
  // Extension records share one layout, so their description is the name line plus the data path
  // text field. An extension the names do not know is invalid.
  if (IsExtensionCode(type)) {
    std::string name;
    if (!names.ExtensionName(type, name)) return Tr(kInvalidInstruction);
    return Fmt(kNameLine, name.c_str()) + Fmt(kExtensionPath, record.Text(F::kExtDataPath).c_str());
  }
  const TextRule* rule = RuleOf(type);
  if (!rule) return Tr(kInvalidInstruction);
  // The name comes from InstructionName, not Lookup, and appears both in the name line and in the
  // Ctx.
  std::string name = names.Tables().InstructionName(type);
  std::string line = Fmt(kNameLine, name.c_str());
  return line + rule->describe(Ctx{record, names, std::move(name), AxisCountOf(names)});
}

// GBK is stateless, so converting line by line gives the same bytes as converting piece by piece.
std::string ProgramTextGbk(const std::string& program_name, const std::vector<InstructionRecord>& records,
                           const std::vector<LineAttachment>& attachments, const InstructionTextNames& names) {
  // The header and every line block are converted separately and appended. Per the comment above,
  // this gives the same bytes as converting the whole text at once.
  std::string out = ToGbk(std::string(kExportSeparator) + Tr("程序名称：") + program_name + "\r\n");
  std::string line;
  // `line` is reused across iterations so its buffer is not reallocated for every record.
  for (size_t i = 0; i < records.size(); ++i) {
    line = kExportSeparator;
    line += "\r\n";
    line += kExportSeparator;
    // Line numbers are 1-based positions in the record list, not the records' edit-line fields.
    line += Fmt("行号：%d\r\n", int(i + 1));
    line += DescribeInstruction(records[i], names);
    line += Tr("备注：\r\n");
    // Attachments may be fewer than records. Lines without one get an empty comment under the
    // comment heading.
    if (i < attachments.size()) line += attachments[i].comment;
    line += "\r\n";
    out += ToGbk(line);
  }
  return out;
}

bool ExportProgramText(const std::string& path, const std::string& program_name,
                       const std::vector<InstructionRecord>& records,
                       const std::vector<LineAttachment>& attachments, const InstructionTextNames& names) {
  // Returns WriteFileAtomic's result. The whole text is built in memory before anything is
  // written.
  return WriteFileAtomic(path, ProgramTextGbk(program_name, records, attachments, names));
}

}  // namespace zel
