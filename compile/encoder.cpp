/*
 * Compiles queued programs into the controller's code image. OpcodeLayouts describes each
 * instruction code as data: a base size, optional 4-byte slots per set bit of a mask field, where
 * the scaling axis comes from, byte-offset rules that convert record fields, and an optional
 * special encoder. CompileProgram runs a LineEncoder per record against that table into a
 * zero-filled buffer and remembers jump and loop targets. It then rewrites those targets, once the
 * program is complete, from record indexes into instruction indexes. CompilePrograms walks the
 * queue, which grows as calls reach programs, checks the axes of both main threads against each
 * other and the model, and joins every program's code with the program table into the image.
 */
#include "compile/encoder.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "compile/instruction_ranges.h"
#include "compile/opcode_layout.h"
#include "compile/setting_ranges.h"
#include "core/fixed_point.h"
#include "core/instruction_record.h"
#include "core/line_references.h"
#include "platform/bytes.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "settings/catalogues.h"
#include "settings/factory_settings.h"

namespace zel {

// Declared here so that the special encoders declared inside the anonymous namespace can take it,
// although it is defined after them.
struct LineEncoder;

namespace {

using F = Field;

// ---- the instruction layouts, as data

int EncodeLineTargets(LineEncoder& e);
int EncodeArc(LineEncoder& e);
int EncodePointToPointTarget(LineEncoder& e);
int EncodeVelocity(LineEncoder& e);
int EncodeGear(LineEncoder& e);
int EncodeHome(LineEncoder& e);
int EncodeGantryFlags(LineEncoder& e);
int EncodeInputJumps(LineEncoder& e);
int EncodeAnalogInput(LineEncoder& e);
int EncodeAnalogOutput(LineEncoder& e);
int EncodePwm(LineEncoder& e);
int EncodeLoop(LineEncoder& e);
int EncodeCall(LineEncoder& e);
int EncodeIfVariable(LineEncoder& e);
int EncodeWaitVariable(LineEncoder& e);
int EncodeSetPosition(LineEncoder& e);
int EncodeParameter(LineEncoder& e);
int EncodeTimer(LineEncoder& e);

// Each entry gives the code, its base size in bytes, the mask field whose set bits each add 4
// bytes, how the scaling axis is found and from which field, whether the axes count as moved, the
// field rules and a special encoder. A line with axis mask 0b101, for example, is 28 + 2 × 4 = 36
// bytes. Bytes 0..3 always hold the size and the code, so the rules start at offset 4.
const std::vector<OpcodeLayout>& OpcodeLayouts() {
  using P = Put;
  using R = Rule;
  // Built once and never resized, so the pointers LayoutByCode keeps into it stay valid for the
  // program's lifetime.
  static const std::vector<OpcodeLayout> layouts = {
      {code::kEmpty, 8, kNoField, AxisFrom::kNone, kNoField, false, {}, nullptr},
      {code::kProgramEnd, 8, kNoField, AxisFrom::kNone, kNoField, false, {}, nullptr},
      {code::kLine, 28, F::kLineAxisMask, AxisFrom::kHighestMaskBit, F::kLineAxisMask, true,
       {{4, P::kU16, R::kCopy, F::kLineAxisMask},
        {6, P::kU16, R::kCopy, F::kLineAbsolute},
        {8, P::kI32, R::kCopy, F::kLineStopAtEnd},
        {12, P::kI32, R::kSelectedSpeed, F::kLineSpeedMode, F::kLineSpeedIndex, F::kLineSpeed},
        {16, P::kI32, R::kInterAccel}},
       EncodeLineTargets},
      {code::kArc, 56, F::kArcSyncMask, AxisFrom::kField, F::kArcFirstAxis, false,
       {{4, P::kU16, R::kCopy, F::kArcFirstAxis},
        {6, P::kU16, R::kCopy, F::kArcSecondAxis},
        {8, P::kU16, R::kConst, kNoField, kNoField, kNoField, 1},
        {10, P::kU16, R::kCopy, F::kArcStopAtEnd},
        {12, P::kU16, R::kCopy, F::kArcDirection},
        {14, P::kU16, R::kCopy, F::kArcSyncMask},
        {16, P::kI32, R::kSelectedSpeed, F::kArcSpeedMode, F::kArcSpeedIndex, F::kArcSpeed},
        {20, P::kI32, R::kInterAccel}},
       EncodeArc},
      {code::kPointToPoint, 40, kNoField, AxisFrom::kField, F::kP2pAxis, true,
       {{4, P::kU16, R::kCopy, F::kP2pAxis},
        {6, P::kU16, R::kCopy, F::kP2pTargetKind},
        {8, P::kU16, R::kConst, kNoField, kNoField, kNoField, 1},
        {10, P::kU16, R::kCopy, F::kP2pFromVariable},
        {12, P::kI32, R::kSelectedSpeed, F::kP2pSpeedMode, F::kP2pSpeedIndex, F::kP2pSpeed},
        {16, P::kI32, R::kSpeed, F::kP2pStartSpeed},
        {20, P::kI32, R::kSpeed, F::kP2pEndSpeed},
        {24, P::kI32, R::kAxisAccel},
        {28, P::kI32, R::kAxisDecel}},
       EncodePointToPointTarget},
      {code::kPresetMove, 24, kNoField, AxisFrom::kHighestMaskBit, F::kPresetAxisMask, true,
       {{4, P::kU16, R::kCopy, F::kPresetAxisMask},
        {6, P::kU16, R::kCopy, F::kPresetStopAtEnd},
        {8, P::kI32, R::kSelectedSpeed, F::kPresetSpeedMode, F::kPresetSpeedIndex, F::kPresetSpeed},
        {12, P::kI32, R::kAxisAccel},
        {16, P::kU16, R::kCopy, F::kPresetFromVariable},
        {18, P::kU16, R::kCopy, F::kPresetNumber}},
       nullptr},
      {code::kVelocity, 20, kNoField, AxisFrom::kField, F::kVelAxis, true,
       {{4, P::kU16, R::kCopy, F::kVelAxis}, {6, P::kU16, R::kCopy, F::kVelDirection}},
       EncodeVelocity},
      {code::kElectronicGear, 24, kNoField, AxisFrom::kNone, kNoField, false,
       {{4, P::kU16, R::kCopy, F::kGearMaster},
        {6, P::kU16, R::kCopy, F::kGearSlave},
        {8, P::kU16, R::kCopy, F::kGearCouple}},
       EncodeGear},
      {code::kHome, 12, kNoField, AxisFrom::kNone, kNoField, false, {}, EncodeHome},
      {code::kGantry, 24, kNoField, AxisFrom::kField, F::kGantrySlave, false,
       {{4, P::kU16, R::kOnFlag, F::kGantryOff},
        {6, P::kU16, R::kUnitFraction, F::kGantryCoefficient},
        {8, P::kU16, R::kPulses, F::kGantryMaxDeviation},  // the low half of the pulses
        {10, P::kU16, R::kPulses, F::kGantryCorrection},
        {14, P::kU16, R::kCopy, F::kGantryMaster},
        {16, P::kU16, R::kCopy, F::kGantrySlave}},
       EncodeGantryFlags},
      {code::kLineVelocity, 20, kNoField, AxisFrom::kField, F::kLineVelAxis, true,
       {{4, P::kU16, R::kCopy, F::kLineVelAxis},
        {6, P::kU16, R::kCopy, F::kLineVelDirection},
        {8, P::kI32, R::kCopy, F::kLineVelRadiusVariable},
        {12, P::kF32, R::kReal, F::kLineVelRadius}},
       nullptr},
      {code::kStopVelocity, 12, kNoField, AxisFrom::kNone, kNoField, false,
       {{4, P::kI32, R::kCopy, F::kStopVelAxis}},
       nullptr},
      {code::kSetLineVelocity, 20, kNoField, AxisFrom::kField, F::kSetLineVelAxis, false,
       {{4, P::kU16, R::kCopy, F::kSetLineVelAxis},
        {8, P::kF32, R::kReal, F::kSetLineVelRadius},
        {12, P::kI32, R::kAxisPresetSpeed}},
       nullptr},
      {code::kInput, 28, kNoField, AxisFrom::kNone, kNoField, false,
       {{4, P::kU16, R::kCopy, F::kInputPort},
        {6, P::kU16, R::kCopy, F::kInputState},
        {8, P::kU16, R::kCopy, F::kInputTimeoutAction},
        {10, P::kU16, R::kCopy, F::kInputDetectAction},
        {12, P::kI32, R::kMillis, F::kInputTime},
        {16, P::kI32, R::kCopy, F::kInputDetectLine},
        {20, P::kI32, R::kCopy, F::kInputTimeoutLine}},
       EncodeInputJumps},
      {code::kOutput, 12, kNoField, AxisFrom::kNone, kNoField, false,
       {{4, P::kU16, R::kCopy, F::kOutputPort}, {6, P::kU16, R::kCopy, F::kOutputState}},
       nullptr},
      {code::kAnalogInput, 44, kNoField, AxisFrom::kNone, kNoField, false,
       {{4, P::kU16, R::kCopy, F::kAdChannel},
        {8, P::kU16, R::kCopy, F::kAdMode},
        {10, P::kU16, R::kCopy, F::kAdTarget},
        {28, P::kI32, R::kVolts, F::kAdInputLow},
        {32, P::kI32, R::kVolts, F::kAdInputHigh}},
       EncodeAnalogInput},
      {code::kAnalogOutput, 40, kNoField, AxisFrom::kNone, kNoField, false,
       {{4, P::kU16, R::kCopy, F::kDaChannel},
        {6, P::kU16, R::kOnFlag, F::kDaOff},
        {8, P::kU16, R::kCopy, F::kDaSource},
        {10, P::kU16, R::kCopy, F::kDaVariable},
        {24, P::kI32, R::kLimitedVolts, F::kDaOutputLow},
        {28, P::kI32, R::kLimitedVolts, F::kDaOutputHigh},
        {32, P::kI32, R::kLimitedVolts, F::kDaVoltage}},
       EncodeAnalogOutput},
      {code::kPwmOutput, 52, kNoField, AxisFrom::kNone, kNoField, false,
       {{4, P::kU16, R::kCopy, F::kPwmChannel},
        {6, P::kU16, R::kOnFlag, F::kPwmOff},
        {8, P::kU16, R::kCopy, F::kPwmLevel},
        {10, P::kU16, R::kCopy, F::kPwmDutySource},
        {12, P::kU16, R::kCopy, F::kPwmFrequencySource},
        {14, P::kU16, R::kCopy, F::kPwmDutyVariable},
        {16, P::kU16, R::kCopy, F::kPwmFrequencyVariable},
        {22, P::kU16, R::kPercentFraction, F::kPwmDuty},
        {24, P::kI32, R::kFrequency, F::kPwmFrequency}},
       EncodePwm},
      {code::kCompareOutput, 24, kNoField, AxisFrom::kField, F::kCmpAxis, false,
       {{4, P::kU16, R::kCopy, F::kCmpAxis},
        {6, P::kU16, R::kOnFlag, F::kCmpOff},
        {8, P::kU16, R::kPlusOne, F::kCmpPulseWidth},
        {10, P::kU16, R::kCopy, F::kCmpMode},
        {12, P::kU16, R::kCopy, F::kCmpFromVariable},
        {14, P::kU16, R::kCopy, F::kCmpVariable},
        {16, P::kI32, R::kPulses, F::kCmpValue}},
       nullptr},
      {code::kDelay, 12, kNoField, AxisFrom::kNone, kNoField, false,
       {{4, P::kI32, R::kMillis, F::kDelaySeconds}},
       nullptr},
      {code::kRunState, 12, kNoField, AxisFrom::kNone, kNoField, false,
       {{4, P::kU16, R::kPlusOne, F::kRunStateState}, {6, P::kU8, R::kCopy, F::kRunStateValue}},
       nullptr},
      {code::kLoop, 20, kNoField, AxisFrom::kNone, kNoField, false,
       {{4, P::kI32, R::kCopy, F::kLoopFromVariable},
        {8, P::kI32, R::kCopy, F::kLoopCount},
        {12, P::kI32, R::kCopy, F::kLoopStartLine}},
       EncodeLoop},
      {code::kCall, 12, kNoField, AxisFrom::kNone, kNoField, false,
       {{6, P::kU16, R::kCopy, F::kCallMode}},
       EncodeCall},
      {code::kIfVariable, 32, kNoField, AxisFrom::kNone, kNoField, false,
       {{4, P::kU16, R::kCopy, F::kIfVariable},
        {6, P::kU16, R::kCopy, F::kIfCompare},
        {8, P::kU16, R::kCopy, F::kIfWithVariable},
        {10, P::kU16, R::kCopy, F::kIfAction},
        {20, P::kI32, R::kCopy, F::kIfLine}},
       EncodeIfVariable},
      {code::kWaitVariable, 32, kNoField, AxisFrom::kNone, kNoField, false,
       {{4, P::kU16, R::kCopy, F::kWaitVariable},
        {6, P::kU16, R::kCopy, F::kWaitCompare},
        {8, P::kI32, R::kMillis, F::kWaitTimeout},
        {12, P::kI32, R::kCopy, F::kWaitWithVariable}},
       EncodeWaitVariable},
      {code::kJump, 12, kNoField, AxisFrom::kNone, kNoField, false,
       {{4, P::kI32, R::kCopy, F::kJumpLine}},
       nullptr},
      {code::kSetVariable, 24, kNoField, AxisFrom::kNone, kNoField, false,
       {{4, P::kU16, R::kCopy, F::kSetVarTarget},
        {6, P::kU16, R::kCopy, F::kSetVarOperation},
        {8, P::kU16, R::kCopy, F::kSetVarA},
        {10, P::kU16, R::kCopy, F::kSetVarB},
        {12, P::kF64, R::kReal, F::kSetVarConstant}},
       nullptr},
      {code::kSetPosition, 20, kNoField, AxisFrom::kNone, kNoField, false,
       {{4, P::kI32, R::kCopy, F::kSetPosAxis}, {8, P::kI32, R::kCopy, F::kSetPosFromVariable}},
       EncodeSetPosition},
      {code::kCoordinateSystem, 12, kNoField, AxisFrom::kNone, kNoField, false,
       {{4, P::kU16, R::kCopy, F::kCoordFromVariable}, {6, P::kU16, R::kCopy, F::kCoordNumber}},
       nullptr},
      {code::kSavePosition, 12, kNoField, AxisFrom::kNone, kNoField, false,
       {{4, P::kU16, R::kCopy, F::kSavePosVariable}, {6, P::kU16, R::kCopy, F::kSavePosAxis}},
       nullptr},
      {code::kToolCompensation, 16, kNoField, AxisFrom::kField, F::kToolAxis, true,
       {{4, P::kU16, R::kCopy, F::kToolAxis},
        {6, P::kU16, R::kCopy, F::kToolApply},
        {8, P::kU16, R::kCopy, F::kToolFromVariable},
        {10, P::kU16, R::kCopy, F::kToolNumber}},
       nullptr},
      {code::kSlaveWrite, 20, kNoField, AxisFrom::kNone, kNoField, false,
       {{4, P::kU16, R::kPlusOne, F::kSlaveWriteAddress},
        {6, P::kU8, R::kCopy, F::kSlaveWriteKind},
        {7, P::kU8, R::kWidthMarker, F::kSlaveWriteWidth},
        {8, P::kU16, R::kRegisterNumber, F::kSlaveWriteRegister},
        {10, P::kU16, R::kCopy, F::kSlaveWriteIsConstant},
        {12, P::kI32, R::kCopy, F::kSlaveWriteValue}},
       nullptr},
      {code::kSlaveRead, 16, kNoField, AxisFrom::kNone, kNoField, false,
       {{4, P::kU16, R::kPlusOne, F::kSlaveReadAddress},
        {6, P::kU8, R::kReadKind, F::kSlaveReadKind},
        {7, P::kU8, R::kWidthMarker, F::kSlaveReadWidth},
        {8, P::kU16, R::kRegisterNumber, F::kSlaveReadRegister},
        {10, P::kU16, R::kCopy, F::kSlaveReadVariable}},
       nullptr},
      {code::kSetParameter, 20, kNoField, AxisFrom::kNone, kNoField, false, {}, EncodeParameter},
      {code::kTimer, 16, kNoField, AxisFrom::kNone, kNoField, false,
       {{4, P::kU16, R::kCopy, F::kTimerNumber}, {8, P::kI32, R::kCopy, F::kTimerDelay}},
       EncodeTimer},
  };
  return layouts;
}

// Index of the highest set bit, found by shifting until the mask is empty: 0b1010 gives 3, and
// both 0 and 1 give 0.
int HighestBit(uint32_t mask) {
  int k = 0;
  while (mask >>= 1) ++k;
  return k;
}

int BitCount(uint32_t mask) {
  int n = 0;
  // Each pass clears the lowest set bit, so 0b1011 takes three passes and gives 3.
  for (; mask; mask &= mask - 1) ++n;
  return n;
}

// Used before any shift `1u << axis`, so that an axis number from a record cannot shift out of the
// mask.
bool IsAxis(int64_t axis) { return axis >= 0 && axis < kEncoderAxes; }

// PWM frequencies go out as f × 65536 / 1000 in an i32: 32768000 Hz would wrap.
constexpr double kPwmFrequencyMax = 32767999.999;

// A line of type 64 whose action is a jump keeps its target here until the program is complete.
struct PendingTarget {
  // A byte offset rather than a pointer, because the code buffer is resized as later lines are
  // added.
  size_t code_offset;  // of the i32 target in the code buffer
};

}  // namespace

// ---- the layout table, read by the encoder and by the execution engine

namespace {
// Layout of each code 0..178 (nullptr: the code produces nothing).
const std::array<const OpcodeLayout*, 179>& LayoutByCode() {
  // Codes without an entry stay nullptr; were a code listed twice, its later entry would win.
  static const std::array<const OpcodeLayout*, 179> table = [] {
    std::array<const OpcodeLayout*, 179> t{};
    for (const OpcodeLayout& layout : OpcodeLayouts()) t[size_t(layout.code)] = &layout;
    return t;
  }();
  return table;
}
}  // namespace

const OpcodeLayout* OpcodeLayoutOf(int code) {
  const auto& table = LayoutByCode();
  // Negative codes and codes of 179 or more give nullptr as well.
  return code >= 0 && size_t(code) < table.size() ? table[size_t(code)] : nullptr;
}

// The first rule of the code whose first source field is `source`, or nullptr when the code has no
// layout or no such rule.
const FieldRule* OpcodeFieldFrom(int code, Field source) {
  const OpcodeLayout* layout = OpcodeLayoutOf(code);
  if (!layout) return nullptr;
  for (const FieldRule& rule : layout->rules) {
    if (rule.a == source) return &rule;
  }
  return nullptr;
}

// The first rule of the code using rule kind `kind`, or nullptr.
const FieldRule* OpcodeFieldByRule(int code, Rule kind) {
  const OpcodeLayout* layout = OpcodeLayoutOf(code);
  if (!layout) return nullptr;
  for (const FieldRule& rule : layout->rules) {
    if (rule.rule == kind) return &rule;
  }
  return nullptr;
}

// ---- encoding one line

struct LineEncoder {
  // Gives access to the compiler's queue, inputs, program source, sink and counters; the encoder
  // holds it only for the one line.
  ProgramCompiler& compiler;
  CompileJob& job;
  const InstructionRecord& record;
  uint8_t* out;        // the instruction being written (zero-filled, layout size and targets)
  int axis = 0;        // the scaling axis
  uint16_t moved = 0;  // axes the instruction moves
  // Index of the record in the program, used for messages, the loop check and reached programs.
  int32_t line = 0;
  // Shared by every line of the program; CompileProgram rewrites these offsets after the last
  // line.
  std::vector<PendingTarget>& input_targets;
  std::vector<PendingTarget>& loop_targets;
  size_t start = 0;    // offset of the instruction in the code buffer

  const ScaleTable& Scale() const { return compiler.inputs_.scale; }
  const EncoderInputs& Inputs() const { return compiler.inputs_; }
  void CountControlTargetChange() { ++compiler.control_target_changes_; }
  ProgramReadResult ReadCalled(const std::string& name, ProgramData& called) {
    return compiler.source_.Read(name, false, called);
  }
  // Returns the code so that a special encoder can return it directly; CompileProgram then stops
  // on that non-zero result.
  int Send(int code, const BuildMessageJob& about) {
    compiler.sink_.Send(code, &about);
    return code;
  }
  int Fail(int code) {
    // Names this line in the failure message before the compiler sends it.
    job.info.current_index = line;
    return compiler.Fail(code, job);
  }
  int64_t Int(Field f, size_t i = 0) const { return record.Int(f, i); }
  double Real(Field f, size_t i = 0) const { return record.Real(f, i); }

  int Bad() { return Fail(kMsgBadInstructionData); }

  // Enqueues a program reached from this line and gives its ID.
  uint32_t Reach(Field name_field, int32_t caller_kind) {
    // Queues the program named in the record, noting this program, the caller kind and this line
    // as its caller; the returned ID is what the instruction carries.
    return compiler.queue_.Enqueue(record.Text(name_field), ReachedSlotValue(job.slot), job.info.program,
                                   caller_kind, line);
  }

  // The first value of the line its encoding cannot carry; the line is refused naming it rather than
  // sent wrapped, saturated or with its sign flipped.
  struct Overflow {
    std::string name;
    double value = 0;
    ValueRange range;
  };
  bool overflowed = false;
  Overflow overflow;

  void Refuse(const std::string& name, double value, const ValueRange& range) {
    // Only the first refusal of a line is kept, so the message names the first value that did not
    // fit; later ones are ignored.
    if (overflowed) return;
    overflowed = true;
    overflow = {name, value, range};
  }
  void RefuseField(Field f, double value, int k, int variant = 0) {
    Refuse(InstructionValueName(f, variant), value, InstructionValueRange(Scale(), f, k, variant));
  }
  // `scaled` (the field's `value` in controller units) truncated into an i32, or refused naming the field.
  int32_t Fit(Field f, double value, double scaled, int k, int variant = 0) {
    // The value is still written after a refusal, but the overflow stops the line once its special
    // encoder has run.
    if (!FitsI32(scaled)) RefuseField(f, value, k, variant);
    return TruncToI32(scaled);
  }
  // A value within the bounds its word holds (a word that would saturate outside them).
  double Within(Field f, double value, double min, double max) {
    // The negated test also refuses NaN, which fails both comparisons.
    if (!(value >= min && value <= max)) RefuseField(f, value, axis);
    return value;
  }
  // A speed or acceleration taken from the settings, scaled on this line's axis.
  int32_t FitSetting(FactoryValue setting, double value, double factor, const ValueRange& range) {
    // The settings name, not a field of the line, is given in the refusal, since the value came
    // from the factory settings.
    if (!FitsI32(factor * value)) Refuse(FactoryValueName(setting), value, range);
    return TruncToI32(factor * value);
  }

  // `r.a` selects the line's own speed, `r.b` the first or second interpolation speed from the
  // settings, and `r.c` is the typed speed. For example, with kv = 100, a typed speed of 12.5
  // gives 1250.
  int32_t SelectedSpeed(const FieldRule& r) {
    const ScaleTable& s = Scale();
    const double kv = s.Axis(axis).kv;
    if (Int(r.a) != 0) return Fit(r.c, Real(r.c), kv * Real(r.c), axis);
    const bool second = Int(r.b) != 0;
    return FitSetting(second ? FactoryValue::kInterVel2 : FactoryValue::kInterVel1,
                      second ? s.InterVel2() : s.InterVel1(), kv, AxisSpeedRange(s, axis));
  }

  // Turns one rule into an integer in controller units. kReal gives 0 because float and double
  // puts read the field directly. kOnFlag inverts an off field, so 0 gives 1. kRegisterNumber
  // turns 5 into 4 and keeps 0. kWidthMarker gives 0x10 for 1 and 0x20 otherwise. kReadKind swaps
  // 0 and 1 and keeps every other kind.
  int64_t Value(const FieldRule& r) {
    const ScaleTable& s = Scale();
    const AxisScale& a = s.Axis(axis);
    switch (r.rule) {
      case Rule::kConst: return r.arg;
      case Rule::kCopy: return Int(r.a);
      case Rule::kPlusOne: return Int(r.a) + 1;
      case Rule::kOnFlag: return Int(r.a) == 0 ? 1 : 0;
      case Rule::kReal: return 0;
      case Rule::kMillis: return Fit(r.a, Real(r.a), Real(r.a) * 1000, axis);
      case Rule::kPulses: return Fit(r.a, Real(r.a), a.distance * Real(r.a), axis);
      case Rule::kSpeed: return Fit(r.a, Real(r.a), a.kv * Real(r.a), axis);
      case Rule::kSelectedSpeed: return SelectedSpeed(r);
      case Rule::kInterAccel: return FitSetting(FactoryValue::kInterAccel, s.InterAccel(), a.ka, AxisAccelRange(s, axis));
      case Rule::kAxisAccel: return s.Accel(axis, a.accel);
      case Rule::kAxisDecel: return s.Accel(axis, a.decel);
      case Rule::kAxisPresetSpeed: return s.Speed(axis, a.preset_speed1);
      case Rule::kUnitFraction: return GantryCoefficientWord(Within(r.a, Real(r.a), 0, 1));
      case Rule::kPercentFraction: return PwmDutyWord(Within(r.a, double(Int(r.a)), 0, 100));
      case Rule::kFrequency: return int32_t(PwmFrequencyWord(Within(r.a, Real(r.a), 0, kPwmFrequencyMax)));
      case Rule::kVolts: return VoltsToCounts(Within(r.a, Real(r.a), -10, 10));
      case Rule::kLimitedVolts: return AnalogOutputCounts(Within(r.a, Real(r.a), -10, 10));
      case Rule::kRegisterNumber: {
        int64_t n = Int(r.a);
        return n == 0 ? 0 : n - 1;
      }
      case Rule::kWidthMarker: return Int(r.a) == 1 ? 0x10 : 0x20;
      case Rule::kReadKind: {
        int64_t kind = Int(r.a);
        return kind == 0 ? 1 : kind == 1 ? 0 : kind;
      }
    }
    // Reached only for a rule value outside the enumerators listed.
    return 0;
  }

  void Apply(const FieldRule& r) {
    // `out` is zero-filled, so a rule writes only its own bytes and leaves the rest zero.
    uint8_t* p = out + r.offset;
    switch (r.put) {
      case Put::kU8: p[0] = uint8_t(Value(r)); break;
      case Put::kU16: {
        const int64_t v = Value(r);
        // Pulses in a 16-bit word (the gantry's deviations) must not wrap.
        if (r.rule == Rule::kPulses && (v < 0 || v > 0xFFFF)) RefuseField(r.a, Real(r.a), axis);
        PutU16(p, uint16_t(v));
        break;
      }
      // Value rules that scale already fit an i32 through Fit or FitSetting, or have been refused.
      case Put::kI32: PutI32(p, int32_t(Value(r))); break;
      case Put::kF32: PutF32(p, float(Real(r.a))); break;
      case Put::kF64: PutF64(p, Real(r.a)); break;
    }
  }

  // Scales on axis `k` rather than the line's axis, so arcs and multi-axis lines can scale each
  // target on its own axis. `index` picks the array element and `variant` the name and range given
  // in a refusal.
  int32_t Pulses(Field f, int k, size_t index = 0, int variant = 0) {
    const double value = Real(f, index);
    return Fit(f, value, Scale().Axis(k).distance * value, k, variant);
  }

  // A follow target's range ends (fields `low` and `high`) scaled as the entry's flag asks, with the
  // instruction's axis. `with_accel`: flag 2 scales by Ka (analog and PWM outputs); elsewhere it gives zero.
  bool ScaleTargetRange(const FollowTarget& target, int64_t target_axis, bool with_accel, Field low, Field high,
                        uint8_t* at) {
    // Flag 3 scales by 65536 on no axis; flags 0, 1 and, with `with_accel`, 2 scale by Kv,
    // distance or Ka of the target axis. For example, with flag 1, distance 1000 and low 0.5, the
    // low end is 500. Any other flag leaves the range bytes zero and succeeds; the result is false
    // only when a scaled flag meets an invalid axis.
    const ScaleTable& s = Scale();
    const int flag = target.flag;
    if (flag == 3) {
      PutI32(at, Fit(low, Real(low), 65536 * Real(low), 0, flag));
      PutI32(at + 4, Fit(high, Real(high), 65536 * Real(high), 0, flag));
      return true;
    }
    if (flag != 0 && flag != 1 && !(with_accel && flag == 2)) return true;
    if (!IsAxis(target_axis)) return false;
    const int k = int(target_axis);
    const AxisScale& a = s.Axis(k);
    const double factor = flag == 0 ? a.kv : flag == 1 ? a.distance : a.ka;
    PutI32(at, Fit(low, Real(low), factor * Real(low), k, flag));
    PutI32(at + 4, Fit(high, Real(high), factor * Real(high), k, flag));
    return true;
  }
};

namespace {

// A null list or an index out of range gives nullptr, and the callers then leave the target fields
// zero.
const FollowTarget* FindTarget(const std::vector<FollowTarget>* list, int64_t index) {
  if (!list || index < 0 || size_t(index) >= list->size()) return nullptr;
  return &(*list)[size_t(index)];
}

// One i32 per set bit, packed in ascending axis order into the 4-byte slots that the mask added to
// the size. The target array is indexed by axis number: mask 0b1010 writes kLineTarget[1] and then
// kLineTarget[3].
int EncodeLineTargets(LineEncoder& e) {
  uint32_t mask = uint32_t(e.Int(F::kLineAxisMask));
  uint8_t* p = e.out + op::kLineTargets;
  for (int k = 0; k < kEncoderAxes; ++k) {
    if (!(mask & (1u << k))) continue;
    PutI32(p, e.Pulses(F::kLineTarget, k, size_t(k)));
    p += 4;
  }
  return 0;
}

// The X values are scaled on the first axis and the Y values on the second. Unlike a straight
// line, the sync targets are read in order (`j`) rather than by axis number. The moved axes are
// set here even though the layout does not mark its axis.
int EncodeArc(LineEncoder& e) {
  int64_t second = e.Int(F::kArcSecondAxis);
  if (!IsAxis(second)) return e.Bad();
  int first = e.axis;
  int k2 = int(second);
  PutI32(e.out + op::kArcStart, e.Pulses(F::kArcStartX, first));
  PutI32(e.out + op::kArcStart + 4, e.Pulses(F::kArcStartY, k2));
  PutI32(e.out + op::kArcEnd, e.Pulses(F::kArcEndX, first));
  PutI32(e.out + op::kArcEnd + 4, e.Pulses(F::kArcEndY, k2));
  PutI32(e.out + op::kArcCentre, e.Pulses(F::kArcCentreX, first));
  PutI32(e.out + op::kArcCentre + 4, e.Pulses(F::kArcCentreY, k2));
  uint32_t sync = uint32_t(e.Int(F::kArcSyncMask));
  uint8_t* p = e.out + op::kArcSyncTargets;
  size_t j = 0;
  for (int k = 0; k < kEncoderAxes; ++k) {
    if (!(sync & (1u << k))) continue;
    PutI32(p, e.Pulses(F::kArcSyncTarget, k, j++));
    p += 4;
  }
  e.moved = uint16_t(sync | (1u << first) | (1u << k2));
  return 0;
}

// A variable target sends the variable number as it stands; a kind of 0 or 1 scales the value on
// the line's axis, with the kind choosing the refusal's name and range; any other kind sends the
// preset number.
int EncodePointToPointTarget(LineEncoder& e) {
  int32_t target;
  if (e.Int(F::kP2pFromVariable) != 0) {
    target = int32_t(e.Int(F::kP2pVariable));
  } else if (e.Int(F::kP2pTargetKind) <= 1) {
    target = e.Pulses(F::kP2pValue, e.axis, 0, int(e.Int(F::kP2pTargetKind)));
  } else {
    target = int32_t(e.Int(F::kP2pPreset));
  }
  PutI32(e.out + op::kP2pTarget, target);
  return 0;
}

// Source 0 takes the interpolation speed from the settings and source 1 the line's speed; source 2
// sends the variable number plus one and leaves the speed zero, as do other sources.
int EncodeVelocity(LineEncoder& e) {
  int64_t source = e.Int(F::kVelSource);
  if (source == 2) PutI32(e.out + op::kVelVariable, int32_t(e.Int(F::kVelVariable) + 1));
  const ScaleTable& s = e.Scale();
  if (source == 0) {
    const bool second = e.Int(F::kVelSpeedIndex) != 0;
    PutI32(e.out + op::kVelSpeed, e.FitSetting(second ? FactoryValue::kInterVel2 : FactoryValue::kInterVel1,
                                               second ? s.InterVel2() : s.InterVel1(), s.Axis(e.axis).kv,
                                               AxisSpeedRange(s, e.axis)));
  } else if (source == 1) {
    const double speed = e.Real(F::kVelSpeed);
    PutI32(e.out + op::kVelSpeed, e.Fit(F::kVelSpeed, speed, s.Axis(e.axis).kv * speed, e.axis));
  }
  return 0;
}

int EncodeGear(LineEncoder& e) {
  int64_t master = e.Int(F::kGearMaster), slave = e.Int(F::kGearSlave);
  if (!IsAxis(master) || !IsAxis(slave)) return e.Bad();
  if (e.Int(F::kGearFromVariable) != 0) PutU16(e.out + op::kGearVariable, uint16_t(e.Int(F::kGearVariable) + 1));
  // The ratio is a 32.32 fixed-point value in an i64.
  const double ratio = e.Real(F::kGearRatio);
  // For example, a ratio of 1.5 gives 1.5 × 2^32 = 6442450944. A product whose magnitude reaches
  // 2^63, or a NaN, is refused.
  if (!(std::fabs(std::trunc(ratio * 4294967296.0)) < 9223372036854775808.0)) e.RefuseField(F::kGearRatio, ratio, 0);
  PutI64(e.out + op::kGearRatio, TruncToI64(ratio * 4294967296.0));
  e.moved = uint16_t((1u << master) | (1u << slave));
  return 0;
}

int EncodeHome(LineEncoder& e) {
  // A count of 0 sends a single axis as its number with the list-form word left 0. A count of
  // 1..kEncoderAxes sends a mask of the listed axes and sets the list form. Axes {0, 2}, for
  // example, give mask 0b101.
  int64_t count = e.Int(F::kHomeCount);
  if (count == 0) {
    int64_t axis = e.Int(F::kHomeAxes, 0);
    if (!IsAxis(axis)) return e.Bad();
    PutU16(e.out + op::kHomeAxes, uint16_t(axis));
    e.moved = uint16_t(1u << axis);
    return 0;
  }
  if (count > kEncoderAxes) return e.Bad();
  uint32_t mask = 0;
  for (int64_t i = 0; i < count; ++i) {
    int64_t axis = e.Int(F::kHomeAxes, size_t(i));
    if (!IsAxis(axis)) return e.Bad();
    mask |= 1u << axis;
  }
  PutU16(e.out + op::kHomeAxes, uint16_t(mask));
  PutU16(e.out + op::kHomeListForm, 1);
  e.moved = uint16_t(mask);
  return 0;
}

// Gantry stop conditions, in the order the record lists them.
constexpr uint16_t kGantryStopBits[6] = {0x0001, 0x0002, 0x0080, 0x4000, 0x2000, 0x0040};
// Always set; the chosen stop conditions are added to it.
constexpr uint16_t kGantryFixedFlags = 0x981C;

int EncodeGantryFlags(LineEncoder& e) {
  uint16_t flags = kGantryFixedFlags;
  // Entry i of the record's stop list, when set, adds bit pattern i of kGantryStopBits.
  for (size_t i = 0; i < 6; ++i) {
    if (e.Int(F::kGantryStopOn, i) != 0) flags |= kGantryStopBits[i];
  }
  PutU16(e.out + op::kGantryFlags, flags);
  return 0;
}

// The action value that makes an input's detect or time-out branch a jump to a line.
constexpr int64_t kJumpAction = 3;

// Only the offsets are kept; until CompileProgram rewrites them, those words hold the record's
// line numbers.
int EncodeInputJumps(LineEncoder& e) {
  // A detection target is resolved before a time-out target of the same line.
  if (e.Int(F::kInputDetectAction) == kJumpAction) e.input_targets.push_back({e.start + op::kInputDetectTarget});
  if (e.Int(F::kInputTimeoutAction) == kJumpAction) e.input_targets.push_back({e.start + op::kInputTimeoutTarget});
  return 0;
}

constexpr int64_t kControlMode = 1;

// The first word packs the on flag in its low byte and the module times 256: module 2 switched on
// gives 0x0201. Outside control mode the variable is written, and in it the scaled range and up to
// two extra registers. A control-mode line that is on, or uses a module, counts toward the
// control-target limit, but only when the follow list is not empty.
int EncodeAnalogInput(LineEncoder& e) {
  const bool on = e.Int(F::kAdOff) == 0;
  const int64_t module = e.Int(F::kAdModule);
  const bool control = e.Int(F::kAdMode) == kControlMode;
  PutU16(e.out + op::kAdOnAndModule, uint16_t((on ? 1 : 0) + module * 256));
  if (!control) PutU16(e.out + op::kAdVariable, uint16_t(e.Int(F::kAdVariable)));
  const FollowTargets* follow = e.Inputs().follow;
  const std::vector<FollowTarget>* list = follow && !follow->analogInput.empty() ? &follow->analogInput : nullptr;
  if (!list) return 0;
  if (control && (on || module != 0)) e.CountControlTargetChange();
  const FollowTarget* target = FindTarget(list, e.Int(F::kAdTarget));
  if (!target) return 0;
  const int64_t target_axis = e.Int(F::kAdAxisOrStorage);
  PutU16(e.out + op::kAdTargetAddr, uint16_t(target->addr));
  // A target whose isG is set takes axis 0 regardless of the record.
  PutU16(e.out + op::kAdTargetAxis, target->isG != 0 ? 0 : uint16_t(target_axis));
  if (!control) return 0;
  PutU16(e.out + op::kAdRegisterCount, uint16_t(target->reg.size()));
  if (!e.ScaleTargetRange(*target, target_axis, false, F::kAdTargetLow, F::kAdTargetHigh,
                          e.out + op::kAdTargetRange)) {
    return e.Bad();
  }
  for (size_t i = 0; i < 2 && i < target->reg.size(); ++i) PutU16(e.out + op::kAdExtraRegisters + 2 * i, target->reg[i]);
  return 0;
}

// Like the analog input's target, but flag 2 is allowed here and scales by Ka.
int EncodeAnalogOutput(LineEncoder& e) {
  const FollowTargets* follow = e.Inputs().follow;
  const FollowTarget* target = follow ? FindTarget(&follow->analogOutput, e.Int(F::kDaTarget)) : nullptr;
  if (!target) return 0;
  const int64_t target_axis = e.Int(F::kDaAxis);
  PutU16(e.out + op::kDaTargetAddr, uint16_t(target->addr));
  PutU16(e.out + op::kDaTargetAxis, target->isG != 0 ? 0 : uint16_t(target_axis));
  if (!e.ScaleTargetRange(*target, target_axis, true, F::kDaTargetLow, F::kDaTargetHigh,
                          e.out + op::kDaTargetRange)) {
    return e.Bad();
  }
  return 0;
}

int EncodePwm(LineEncoder& e) {
  // Duty following is checked first: the percentages scale by 65536 / 100, so 50 gives 32768. Only
  // when duty does not follow can frequency following fill the same range words.
  if (e.Int(F::kPwmDutySource) == kSourceFollow) {
    for (Field f : {F::kPwmOutputLow, F::kPwmOutputHigh})
      PutI32(e.out + op::kPwmFollowedRange + (f == F::kPwmOutputLow ? 0 : 4),
             e.Fit(f, e.Real(f), e.Real(f) * 65536 / 100, 0));
  } else if (e.Int(F::kPwmFrequencySource) == kSourceFollow) {
    for (Field f : {F::kPwmOutputLow, F::kPwmOutputHigh}) {
      const double frequency = e.Real(f);
      if (!(frequency >= 0 && frequency <= kPwmFrequencyMax)) e.RefuseField(f, frequency, 0, 1);
      PutI32(e.out + op::kPwmFollowedRange + (f == F::kPwmOutputLow ? 0 : 4), int32_t(PwmFrequencyWord(frequency)));
    }
  }
  const FollowTargets* follow = e.Inputs().follow;
  const FollowTarget* target = follow ? FindTarget(&follow->pwm, e.Int(F::kPwmTarget)) : nullptr;
  if (!target) return 0;
  const int64_t target_axis = e.Int(F::kPwmAxis);
  PutU16(e.out + op::kPwmTargetAddr, uint16_t(target->addr));
  PutU16(e.out + op::kPwmTargetAxis, target->isG != 0 ? 0 : uint16_t(target_axis));
  if (!e.ScaleTargetRange(*target, target_axis, true, F::kPwmTargetLow, F::kPwmTargetHigh,
                          e.out + op::kPwmTargetRange)) {
    return e.Bad();
  }
  return 0;
}

int EncodeLoop(LineEncoder& e) {
  int64_t start = e.Int(F::kLoopStartLine);
  if (start < 0) return e.Bad();
  // The loop body must start on an earlier line of the program.
  if (start >= e.line) return e.Fail(kMsgLoopStartNotBefore);
  e.loop_targets.push_back({e.start + op::kLoopStart});
  return 0;
}

constexpr int kCallKind = code::kCall;

// Line, arc and preset moves count as interpolating; velocity and point-to-point moves do not.
bool HasInterpolation(const ProgramData& program) {
  for (const InstructionRecord& r : program.records) {
    int type = r.Type();
    if (type == code::kLine || type == code::kArc || type == code::kPresetMove) return true;
  }
  return false;
}

int EncodeIfVariable(LineEncoder& e) {
  // The operand is always a double: the second variable's number or the constant. Action 0 also
  // queues the named program.
  if (e.Int(F::kIfWithVariable) != 0) {
    PutF64(e.out + op::kIfOperand, double(e.Int(F::kIfSecondVariable)));
  } else {
    PutF64(e.out + op::kIfOperand, e.Real(F::kIfConstant));
  }
  if (e.Int(F::kIfAction) == 0) PutU32(e.out + op::kIfProgram, e.Reach(F::kIfProgram, code::kIfVariable));
  return 0;
}

int EncodeWaitVariable(LineEncoder& e) {
  // Only a positive flag compares with a variable; zero or a negative value uses the constant.
  if (e.Int(F::kWaitWithVariable) > 0) {
    PutF64(e.out + op::kWaitOperand, double(e.Int(F::kWaitSecondVariable)));
  } else {
    PutF64(e.out + op::kWaitOperand, e.Real(F::kWaitConstant));
  }
  return 0;
}

int EncodeSetPosition(LineEncoder& e) {
  // A position from a variable sends the variable number unscaled, without checking the axis.
  if (e.Int(F::kSetPosFromVariable) != 0) {
    PutI32(e.out + op::kSetPosValue, int32_t(e.Int(F::kSetPosVariable)));
    return 0;
  }
  int64_t axis = e.Int(F::kSetPosAxis);
  if (!IsAxis(axis)) return e.Bad();
  PutI32(e.out + op::kSetPosValue, e.Pulses(F::kSetPosValue, int(axis)));
  return 0;
}

int EncodeParameter(LineEncoder& e) {
  const std::vector<RegisterInfo>* registers = e.Inputs().registers;
  // The record counts catalogue entries from 1; an entry the catalogue lacks leaves the fields zero.
  const int64_t entry = e.Int(F::kParamEntry) - 1;
  // `registers` is the catalogue of settable parameters; without it the fields stay zero too.
  if (!registers || entry < 0 || size_t(entry) >= registers->size()) return 0;
  const RegisterInfo* info = &(*registers)[size_t(entry)];
  PutU16(e.out + op::kParamAddr, uint16_t(info->addr));
  PutU16(e.out + op::kParamAxis, info->isG != 0 ? 0 : uint16_t(e.Int(F::kParamAxis)));
  PutU32(e.out + op::kParamBit, uint32_t(info->bit));
  const double value = double(e.Int(F::kParamValue));
  if (!FitsI32(value * info->fac)) e.Refuse("参数值", value, ParameterValueRange(info->fac));
  // The value is scaled by the entry's factor: value 3 with factor 100 sends 300.
  PutI32(e.out + op::kParamValue, TruncToI32(value * info->fac));
  return 0;
}

int EncodeTimer(LineEncoder& e) {
  // The ID of the queued timer program is sent as 16 bits.
  PutU16(e.out + op::kTimerProgram, uint16_t(e.Reach(F::kTimerProgram, code::kTimer)));
  return 0;
}

int EncodeCall(LineEncoder& e) {
  // In modes 1 and 2, a readable program that interpolates stops the compile with a message naming
  // it and this line. Otherwise the program is queued and its ID written.
  const int64_t mode = e.Int(F::kCallMode);
  const std::string name = e.record.Text(F::kCallProgram);
  if (mode == 1 || mode == 2) {
    // A program started as a sub-thread may not interpolate; one that cannot be read passes here.
    ProgramData called;
    if (e.ReadCalled(name, called) == ProgramReadResult::kOk && HasInterpolation(called)) {
      BuildMessageJob about;
      about.program = ProgramNameKey(name);
      about.caller = e.job.info.program;
      about.caller_kind = kCallKind;
      about.caller_line = e.line;
      about.current_index = e.line;
      about.target_model = e.job.info.target_model;
      return e.Send(kMsgSubThreadInterpolates, about);
    }
  }
  PutU16(e.out + op::kCallProgram, uint16_t(e.Reach(F::kCallProgram, kCallKind)));
  return 0;
}

struct ExtensionMessage {
  ExtensionStatus status;
  int message;
};
// Maps each failing expansion status to its message; CompileProgram uses kMsgExtLibraryMismatch
// for a status not listed.
constexpr ExtensionMessage kExtensionMessages[] = {
    {ExtensionStatus::kLibraryMismatch, kMsgExtLibraryMismatch},
    {ExtensionStatus::kParseError, kMsgExtParseError},
    {ExtensionStatus::kUnsupported, kMsgExtUnsupported},
    {ExtensionStatus::kNotFound, kMsgExtNotFound},
};


}  // namespace

// ---- program sources

SavedProgramSource::SavedProgramSource(std::string install_folder) : install_folder_(std::move(install_folder)) {}

// Reads the whole program; any result but kCannotOpen counts, so a damaged file exists for the
// reference check.
bool ProgramSource::Exists(const std::string& name) {
  ProgramData program;
  return Read(name, false, program) != ProgramReadResult::kCannotOpen;
}

bool SavedProgramSource::Exists(const std::string& name) {
  // Checks only the file's presence; a name that gives no path does not exist.
  const std::string path = ProgramPath(install_folder_, name);
  return !path.empty() && PathExists(path);
}

ProgramReadResult SavedProgramSource::Read(const std::string& name, bool want_attachments,
                                           ProgramData& program) {
  return ReadProgram(install_folder_, name, want_attachments, program);
}

// ---- the compiler

ProgramCompiler::ProgramCompiler(ProgramQueue& queue, const EncoderInputs& inputs, ProgramSource& source,
                                 BuildMessageSink& sink, ExtensionExpander* expander)
    : queue_(queue), inputs_(inputs), source_(source), sink_(sink), expander_(expander) {}

// Sends `code` with the job's info, including the line set by the caller, and returns it so
// callers can return it in turn.
int ProgramCompiler::Fail(int code, CompileJob& job) {
  sink_.Send(code, &job.info);
  return code;
}

// Reads the program with attachments and checks its version, model and line count. When asked, it
// checks references between lines and programs. It then encodes every record into `job.code`,
// stopping at the first failure with its message code. Finally it rewrites input and loop targets
// into instruction indexes. Returns 0 when the program was compiled.
int ProgramCompiler::CompileProgram(CompileJob& job) {
  ProgramData program;
  ProgramReadResult read = source_.Read(job.info.program, true, program);
  if (read == ProgramReadResult::kCannotOpen) return Fail(kMsgProgramCannotOpen, job);
  // A damaged file is as unusable as one of another version.
  if (read != ProgramReadResult::kOk) return Fail(kMsgProgramBadVersion, job);
  if (program.model != job.info.target_model) return Fail(kMsgWrongModel, job);
  if (program.records.size() > kLineTableSize) return Fail(kMsgTooManyLines, job);
  // A jump past the end or into nowhere would send the controller to whatever follows, a call of a
  // program that is not there fails on the controller: every such line is named before the build fails.
  if (inputs_.check_line_references) {
    // Caches the answers so that each called name is asked of the source once per program.
    std::map<std::string, bool> known;
    const ProgramExists exists = [&](const std::string& name) {
      auto found = known.find(name);
      return found != known.end() ? found->second : (known[name] = source_.Exists(name));
    };
    // Any finding that is not a warning fails the program, but every finding is still sent first.
    bool holds = true;
    for (const ProgramFinding& finding : CheckProgram(program.records, exists)) {
      job.info.finding = finding.text;
      sink_.Send(finding.warning ? kMsgProgramCheckWarning : kMsgProgramCheckFinding, &job.info);
      holds = holds && finding.warning;
    }
    // Warnings that need the path (an arc that does not start where the move before it ended).
    if (holds && inputs_.program_warnings) {
      for (const ProgramFinding& finding : inputs_.program_warnings(job.info.program, program)) {
        job.info.finding = finding.text;
        sink_.Send(kMsgProgramCheckWarning, &job.info);
      }
    }
    // Cleared so that later messages about this job carry no finding.
    job.info.finding.clear();
    // Returned directly because the findings have already been sent.
    if (!holds) return kMsgProgramCheckFinding;
  }

  const size_t line_count = program.records.size();
  // Record index to instruction index. A record that produces nothing shares the index of the next
  // instruction: if record 2 has no layout, entries 2 and 3 are equal.
  std::vector<int32_t> line_table(line_count, 0);
  std::vector<PendingTarget> input_targets;
  std::vector<PendingTarget> loop_targets;
  job.code.clear();
  // Most instructions are 12 to 40 bytes: one allocation serves a typical program.
  job.code.reserve(std::min(line_count * 32, kCompileBufferSize));
  uint32_t n = 0;

  for (size_t i = 0; i < line_count; ++i) {
    const InstructionRecord& record = program.records[i];
    line_table[i] = int32_t(n);
    job.info.current_index = int32_t(i);
    const int type = record.Type();

    // An extension line is replaced by a call of a temporary program made by the expander. The
    // temporary program is queued like a called program, and kept in the job so that
    // CompilePrograms can delete it. The 12-byte call carries its ID at offset 4.
    if (IsExtensionCode(type)) {
      int result = 0;
      std::string data_path = record.Text(F::kExtDataPath);
      if (data_path.empty() || !PathExists(data_path)) return Fail(kMsgExtDataFileMissing, job);
      std::string temp_program;
      ExtensionStatus status =
          expander_ ? expander_->Expand(program, i, job.info.target_model, temp_program)
                    : ExtensionStatus::kLibraryMismatch;
      if (status != ExtensionStatus::kOk) {
        result = kMsgExtLibraryMismatch;
        for (const ExtensionMessage& m : kExtensionMessages) {
          if (m.status == status) result = m.message;
        }
        return Fail(result, job);
      }
      job.temp_programs.push_back(temp_program);
      job.info.temp_program = temp_program;
      sink_.Send(kMsgExtTempProgram, &job.info);
      uint32_t id = queue_.Enqueue(temp_program, ReachedSlotValue(job.slot), job.info.program, kCallKind,
                                   int32_t(i));
      const size_t start = job.code.size();
      // Checked before resizing, so the code of one program never exceeds kCompileBufferSize.
      if (start + 12 > kCompileBufferSize) return Fail(kMsgProgramCodeTooLarge, job);
      job.code.resize(start + 12, 0);
      uint8_t* out = job.code.data() + start;
      PutU16(out, 12);
      PutU16(out + 2, uint16_t(code::kCall));
      PutU16(out + 4, uint16_t(id));
      ++n;
      continue;
    }

    const OpcodeLayout* layout = OpcodeLayoutOf(type);
    if (!layout) continue;  // codes without an encoding produce nothing
    // NaN or an infinity would reach the controller as a move to nowhere.
    if (FirstNonFiniteField(record)) return Fail(kMsgBadInstructionData, job);

    size_t size = layout->size;
    // A mask field adds 4 bytes per set bit; the mask field is one of the field rules that every
    // layout with a size mask also writes.
    if (layout->size_mask != kNoField) size += 4 * size_t(BitCount(uint32_t(record.Int(layout->size_mask))));
    const size_t start = job.code.size();
    if (start + size > kCompileBufferSize) return Fail(kMsgProgramCodeTooLarge, job);
    job.code.resize(start + size, 0);

    // The axis and moved mask start at 0 and are set below only for layouts with an axis source.
    LineEncoder e{*this, job, record, job.code.data() + start, 0, 0, int32_t(i),
                  input_targets, loop_targets, start};
    if (layout->axis_from != AxisFrom::kNone) {
      int64_t axis_value = record.Int(layout->axis_field);
      // The highest set bit of the mask's low 16 bits is the scaling axis: 0b0110 gives axis 2 and
      // moved 0b0110.
      if (layout->axis_from == AxisFrom::kHighestMaskBit) {
        uint32_t mask = uint32_t(axis_value) & 0xFFFF;
        e.axis = mask ? HighestBit(mask) : 0;
        e.moved = uint16_t(mask);
      } else {
        if (!IsAxis(axis_value)) return e.Bad();
        e.axis = int(axis_value);
        e.moved = uint16_t(1u << e.axis);
      }
      // Layouts that do not mark their axis leave the moved mask to their special encoder, as
      // arcs, gears and homing do.
      if (!layout->marks_axis) e.moved = 0;
    }
    PutU16(e.out, uint16_t(size));
    PutU16(e.out + 2, uint16_t(type));
    // Rules run in table order before the special encoder, which may write the remaining bytes or
    // overwrite them.
    for (const FieldRule& rule : layout->rules) e.Apply(rule);
    if (layout->special) {
      int result = layout->special(e);
      if (result != 0) return result;
    }
    // Checked after the special encoder, so that a value it refused is also reported, with the
    // first one winning.
    if (e.overflowed) {
      const LineEncoder::Overflow& o = e.overflow;
      job.info.setting_name = o.name;
      job.info.setting_value = BoundText(o.value);
      job.info.setting_range = RangeText(o.range);
      return Fail(kMsgValueOutOfRange, job);
    }
    const int thread = MainThreadOfSlot(job.slot);
    // Only a slot that belongs to a main thread adds its moved axes, which are later compared
    // across the two threads.
    if (thread >= 0) axis_masks_[size_t(thread)] |= e.moved;
    ++n;
  }

  job.instruction_count = n;
  // Jump targets of digital inputs: resolved in order until the first that is not a line already
  // compiled; it and all later ones keep their line numbers.
  for (const PendingTarget& t : input_targets) {
    int32_t target = GetI32(job.code.data() + t.code_offset);
    if (target < 0 || uint32_t(target) >= n) break;
    PutI32(job.code.data() + t.code_offset, line_table[size_t(target)]);
  }
  // Each loop start was checked to lie on an earlier line, so it always indexes the line table.
  for (const PendingTarget& t : loop_targets) {
    int32_t target = GetI32(job.code.data() + t.code_offset);
    PutI32(job.code.data() + t.code_offset, line_table[size_t(target)]);
  }
  return 0;
}

// Compiles every queued program, including those its calls add, and checks that the two main
// threads share no axis and that the model has enough axes. It then joins the program table and
// all the code into `image_file`. Every exit, whether success, failure or cancel, deletes the
// temporary extension programs and clears the queue. Returns 0 or the failing message code.
int ProgramCompiler::CompilePrograms(int32_t target_model, std::vector<uint8_t>& image_file,
                                     const std::atomic<bool>* cancel) {
  axis_masks_ = {0, 0};
  control_target_changes_ = 0;
  std::vector<CompileJob> jobs;

  // Runs on every return path, so no temporary program or queue entry outlives the call.
  auto finish = [&](int result) {
    for (const CompileJob& job : jobs) {
      for (const std::string& temp : job.temp_programs) {
        if (expander_) expander_->DeleteTemporary(temp);
      }
    }
    queue_.Clear();
    return result;
  };

  // The queue grows while it is walked: calls add the programs they reach.
  for (size_t q = 0; q < queue_.Size(); ++q) {
    // Cancelling is checked before each program, not within one.
    if (cancel && cancel->load()) return finish(kCompileCancelled);
    const QueuedProgram entry = queue_.At(q);
    CompileJob job;
    job.info.program = entry.name;
    job.info.caller = entry.caller;
    job.info.caller_kind = entry.caller_kind;
    job.info.caller_line = entry.caller_line;
    job.info.target_model = uint16_t(target_model);
    job.slot = entry.slot;
    job.id = entry.id;
    sink_.Send(kMsgCompiling, &job.info);
    // The job is stored before it is compiled, so that `finish` also deletes the temporary
    // programs of a job that fails.
    jobs.push_back(std::move(job));
    int result = CompileProgram(jobs.back());
    if (result != 0) return finish(result);
  }

  if (jobs.empty()) {
    sink_.Send(kMsgNothingToBuild, nullptr);
    return finish(kMsgNothingToBuild);
  }
  // An axis moved by programs of both main threads fails the build.
  if (axis_masks_[0] & axis_masks_[1]) {
    sink_.Send(kMsgThreadsShareAxis, nullptr);
    return finish(kMsgThreadsShareAxis);
  }
  // A model that gives no axis count is taken as having 4.
  const int axes = inputs_.model_axes != 0 ? inputs_.model_axes : 4;
  // Only a warning; the build goes on.
  if (control_target_changes_ > axes) sink_.Send(kMsgTooManyControlChanges, nullptr);
  const uint32_t all_moved = uint32_t(axis_masks_[0] | axis_masks_[1]);
  // With 4 axes, a moved mask that includes axis 5 leaves bits after the shift and is refused.
  if (axes < kEncoderAxes && (all_moved >> std::max(axes, 0)) != 0) {
    sink_.Send(kMsgTooManyAxes, nullptr);
    return finish(kMsgTooManyAxes);
  }

  std::array<uint32_t, 16> threads{};
  for (size_t k = 0; k < threads.size(); ++k) {
    // Slots 0..7 are queued with thread value 1 and 8..15 with 2; the IDs returned fill the thread
    // table. They are queued after the compile loop, so nothing compiles them here.
    threads[k] = queue_.Enqueue(inputs_.slot_names[k], uint32_t(k / 8 + 1), "", 0, 0);
  }
  if (!ProgramTableFits(jobs.size(), inputs_.variables.size())) {
    sink_.Send(kMsgProgramTableTooLarge, nullptr);
    return finish(kMsgProgramTableTooLarge);
  }
  std::vector<ProgramTableEntry> entries;
  std::vector<const std::vector<uint8_t>*> codes;
  // The table's own size plus every program's code; an image at or above kProgramImageLimit is
  // refused.
  size_t total = ProgramTableSize(jobs.size(), inputs_.variables.size());
  for (const CompileJob& job : jobs) {
    entries.push_back({job.id, uint32_t(job.code.size()), job.instruction_count});
    codes.push_back(&job.code);
    total += job.code.size();
  }
  if (total >= kProgramImageLimit) {
    sink_.Send(kMsgImageTooLarge, nullptr);
    return finish(kMsgImageTooLarge);
  }
  // The build time and the variables go into the table, and the codes are appended in queue order.
  const std::vector<uint8_t> table = BuildProgramTable(inputs_.build_time, threads, entries, inputs_.variables);
  image_file = ProgramImageFile(table, codes);
  return finish(0);
}

}  // namespace zel
