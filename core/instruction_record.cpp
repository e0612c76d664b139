/*
 * Gives named, typed access to the fields of a fixed-size instruction record. kRecordFields maps
 * each Field to its type code, byte offset, element type and element count, and the accessors of
 * InstructionRecord read and write the record's bytes through that map. Integer and real accessors
 * convert between the stored type and the caller's type, truncate toward zero with clamping, and
 * ignore indexes past a field's count. ApplyDefaults fills the fields a new record of a type
 * starts with. kFieldChecks and CheckFieldValue hold the per-field value rules and their refusal
 * messages.
 */
#include "core/instruction_record.h"

#include <cmath>
#include <limits>

#include "platform/bytes.h"
#include "platform/text.h"
#include "platform/translation.h"

namespace zel {

namespace {

using F = Field;
using T = FieldType;
// All extension type codes share the one layout registered under this code.
constexpr int kExt = code::kExtensionFirst;

}  // namespace

// Arc choice is a 16-bit field at 24: the speed mode follows at 26, so a 32-bit write at 24 would
// overwrite it, and a 32-bit read would see the speed mode in its high half.
constexpr FieldLayout kRecordFields[size_t(Field::kCount)] = {
    {F::kLineAxisMask, 1, 12, T::kU16, 1, "axis_mask"},
    {F::kLineAbsolute, 1, 14, T::kU16, 1, "absolute"},
    {F::kLineStopAtEnd, 1, 16, T::kI32, 1, "stop_at_end"},
    {F::kLineSpeedMode, 1, 20, T::kI32, 1, "speed_mode"},
    {F::kLineSpeedIndex, 1, 24, T::kI32, 1, "speed_index"},
    {F::kLineSpeed, 1, 32, T::kF64, 1, "speed"},
    {F::kLineTarget, 1, 40, T::kF64, 16, "target"},

    {F::kArcFirstAxis, 2, 12, T::kU16, 1, "first_axis"},
    {F::kArcSecondAxis, 2, 14, T::kU16, 1, "second_axis"},
    {F::kArcStopAtEnd, 2, 18, T::kI16, 1, "stop_at_end"},
    {F::kArcDirection, 2, 20, T::kI16, 1, "direction"},
    {F::kArcSyncMask, 2, 22, T::kU16, 1, "sync_mask"},
    {F::kArcChoice, 2, 24, T::kI16, 1, "arc_choice"},
    {F::kArcSpeedMode, 2, 26, T::kI16, 1, "speed_mode"},
    {F::kArcSpeedIndex, 2, 28, T::kI32, 1, "speed_index"},
    {F::kArcSpeed, 2, 32, T::kF64, 1, "speed"},
    {F::kArcStartX, 2, 40, T::kF64, 1, "start_x"},
    {F::kArcStartY, 2, 48, T::kF64, 1, "start_y"},
    {F::kArcEndX, 2, 56, T::kF64, 1, "end_x"},
    {F::kArcEndY, 2, 64, T::kF64, 1, "end_y"},
    {F::kArcPageValue1, 2, 72, T::kF64, 1, "page_value_1"},
    {F::kArcPageValue2, 2, 80, T::kF64, 1, "page_value_2"},
    {F::kArcCentreX, 2, 88, T::kF64, 1, "centre_x"},
    {F::kArcCentreY, 2, 96, T::kF64, 1, "centre_y"},
    {F::kArcSyncTarget, 2, 104, T::kF64, 16, "sync_target"},

    {F::kP2pAxis, 3, 12, T::kU16, 1, "axis"},
    {F::kP2pTargetKind, 3, 14, T::kU16, 1, "target_kind"},
    {F::kP2pSpeedMode, 3, 16, T::kI16, 1, "speed_mode"},
    {F::kP2pSpeedIndex, 3, 18, T::kI16, 1, "speed_index"},
    {F::kP2pFromVariable, 3, 20, T::kI16, 1, "from_variable"},
    {F::kP2pVariable, 3, 22, T::kU16, 1, "variable"},
    {F::kP2pPreset, 3, 24, T::kI32, 1, "preset"},
    {F::kP2pSpeed, 3, 32, T::kF64, 1, "speed"},
    {F::kP2pStartSpeed, 3, 40, T::kF64, 1, "start_speed"},
    {F::kP2pEndSpeed, 3, 48, T::kF64, 1, "end_speed"},
    {F::kP2pValue, 3, 72, T::kF64, 1, "value"},

    {F::kPresetAxisMask, 4, 12, T::kU16, 1, "axis_mask"},
    {F::kPresetStopAtEnd, 4, 14, T::kU16, 1, "stop_at_end"},
    {F::kPresetFromVariable, 4, 16, T::kU16, 1, "from_variable"},
    {F::kPresetNumber, 4, 20, T::kI32, 1, "number"},
    {F::kPresetSpeedMode, 4, 24, T::kI32, 1, "speed_mode"},
    {F::kPresetSpeedIndex, 4, 28, T::kI32, 1, "speed_index"},
    {F::kPresetSpeed, 4, 32, T::kF64, 1, "speed"},

    {F::kVelAxis, 5, 12, T::kU16, 1, "axis"},
    {F::kVelVariable, 5, 14, T::kU16, 1, "variable"},
    {F::kVelDirection, 5, 16, T::kI32, 1, "direction"},
    {F::kVelSource, 5, 20, T::kI32, 1, "source"},
    {F::kVelSpeedIndex, 5, 24, T::kI32, 1, "speed_index"},
    {F::kVelSpeed, 5, 32, T::kF64, 1, "speed"},

    {F::kGearMaster, 6, 12, T::kU16, 1, "master"},
    {F::kGearSlave, 6, 14, T::kU16, 1, "slave"},
    {F::kGearCouple, 6, 16, T::kI16, 1, "couple"},
    {F::kGearVariable, 6, 18, T::kU16, 1, "variable"},
    {F::kGearFromVariable, 6, 20, T::kI32, 1, "from_variable"},
    {F::kGearRatio, 6, 24, T::kF64, 1, "ratio"},

    {F::kHomeCount, 7, 12, T::kU16, 1, "count"},
    {F::kHomeAxes, 7, 14, T::kU16, 16, "axes"},

    {F::kGantryOff, 9, 12, T::kU16, 1, "off"},
    {F::kGantryMaster, 9, 14, T::kU16, 1, "master"},
    {F::kGantrySlave, 9, 16, T::kU16, 1, "slave"},
    {F::kGantryStopOn, 9, 18, T::kU8, 6, "stop_on"},
    {F::kGantryCoefficient, 9, 24, T::kF64, 1, "coefficient"},
    {F::kGantryMaxDeviation, 9, 32, T::kF64, 1, "max_deviation"},
    {F::kGantryCorrection, 9, 40, T::kF64, 1, "correction"},

    {F::kLineVelAxis, 10, 12, T::kU16, 1, "axis"},
    {F::kLineVelDirection, 10, 14, T::kU16, 1, "direction"},
    {F::kLineVelRadiusVariable, 10, 16, T::kI32, 1, "radius_variable"},
    {F::kLineVelRadius, 10, 24, T::kF64, 1, "radius"},

    {F::kStopVelAxis, 11, 12, T::kI32, 1, "axis"},

    {F::kSetLineVelAxis, 12, 12, T::kU16, 1, "axis"},
    {F::kSetLineVelRadius, 12, 16, T::kF64, 1, "radius"},
    {F::kSetLineVelSpeed, 12, 24, T::kF64, 1, "line_speed"},

    {F::kInputPort, 64, 12, T::kU16, 1, "port"},
    {F::kInputState, 64, 14, T::kU16, 1, "state"},
    {F::kInputTimeoutAction, 64, 16, T::kU16, 1, "timeout_action"},
    {F::kInputDetectAction, 64, 18, T::kU16, 1, "detect_action"},
    {F::kInputTime, 64, 24, T::kF64, 1, "time"},
    {F::kInputDetectLine, 64, 32, T::kI32, 1, "detect_line"},
    {F::kInputTimeoutLine, 64, 36, T::kI32, 1, "timeout_line"},

    {F::kOutputPort, 65, 12, T::kU16, 1, "port"},
    {F::kOutputState, 65, 14, T::kU16, 1, "state"},

    {F::kAdChannel, 66, 12, T::kI16, 1, "channel"},
    {F::kAdOff, 66, 14, T::kU16, 1, "off"},
    {F::kAdMode, 66, 16, T::kU16, 1, "mode"},
    {F::kAdTarget, 66, 18, T::kU16, 1, "target"},
    {F::kAdAxisOrStorage, 66, 20, T::kU16, 1, "axis_or_storage"},
    {F::kAdVariable, 66, 22, T::kU16, 1, "variable"},
    {F::kAdModule, 66, 24, T::kI32, 1, "module"},
    {F::kAdTargetLow, 66, 32, T::kF64, 1, "target_low"},
    {F::kAdTargetHigh, 66, 40, T::kF64, 1, "target_high"},
    {F::kAdInputLow, 66, 48, T::kF64, 1, "input_low"},
    {F::kAdInputHigh, 66, 56, T::kF64, 1, "input_high"},

    {F::kDaChannel, 67, 12, T::kI16, 1, "channel"},
    {F::kDaOff, 67, 14, T::kU16, 1, "off"},
    {F::kDaSource, 67, 16, T::kU16, 1, "source"},
    {F::kDaVariable, 67, 18, T::kU16, 1, "variable"},
    {F::kDaTarget, 67, 20, T::kU16, 1, "target"},
    {F::kDaAxis, 67, 22, T::kU16, 1, "axis"},
    {F::kDaTargetLow, 67, 24, T::kF64, 1, "target_low"},
    {F::kDaTargetHigh, 67, 32, T::kF64, 1, "target_high"},
    {F::kDaOutputLow, 67, 40, T::kF64, 1, "output_low"},
    {F::kDaOutputHigh, 67, 48, T::kF64, 1, "output_high"},
    {F::kDaVoltage, 67, 56, T::kF64, 1, "voltage"},

    {F::kPwmChannel, 68, 12, T::kI16, 1, "channel"},
    {F::kPwmOff, 68, 14, T::kU16, 1, "off"},
    {F::kPwmLevel, 68, 16, T::kU16, 1, "level"},
    {F::kPwmDutySource, 68, 18, T::kU16, 1, "duty_source"},
    {F::kPwmFrequencySource, 68, 20, T::kU16, 1, "frequency_source"},
    {F::kPwmDutyVariable, 68, 22, T::kU16, 1, "duty_variable"},
    {F::kPwmFrequencyVariable, 68, 24, T::kU16, 1, "frequency_variable"},
    {F::kPwmTarget, 68, 26, T::kU16, 1, "target"},
    {F::kPwmAxis, 68, 28, T::kU16, 1, "axis"},
    {F::kPwmDuty, 68, 36, T::kI32, 1, "duty"},
    {F::kPwmFrequency, 68, 40, T::kF64, 1, "frequency"},
    {F::kPwmOutputLow, 68, 48, T::kF64, 1, "output_low"},
    {F::kPwmOutputHigh, 68, 56, T::kF64, 1, "output_high"},
    {F::kPwmTargetLow, 68, 64, T::kF64, 1, "target_low"},
    {F::kPwmTargetHigh, 68, 72, T::kF64, 1, "target_high"},

    {F::kCmpAxis, 69, 12, T::kU16, 1, "axis"},
    {F::kCmpOff, 69, 14, T::kU16, 1, "off"},
    {F::kCmpPulseWidth, 69, 16, T::kU16, 1, "pulse_width"},
    {F::kCmpMode, 69, 18, T::kU16, 1, "mode"},
    {F::kCmpFromVariable, 69, 20, T::kI16, 1, "from_variable"},
    {F::kCmpVariable, 69, 22, T::kU16, 1, "variable"},
    {F::kCmpValue, 69, 24, T::kF64, 1, "value"},

    {F::kDelaySeconds, 80, 16, T::kF64, 1, "seconds"},

    {F::kRunStateState, 81, 12, T::kI16, 1, "state"},
    {F::kRunStateValue, 81, 14, T::kU8, 1, "value"},

    {F::kLoopFromVariable, 82, 12, T::kI32, 1, "from_variable"},
    {F::kLoopCount, 82, 16, T::kI32, 1, "count"},
    {F::kLoopStartLine, 82, 20, T::kI32, 1, "start_line"},

    {F::kCallMode, 83, 14, T::kI16, 1, "mode"},
    {F::kCallProgram, 83, 16, T::kText, 64, "program"},

    {F::kIfVariable, 84, 12, T::kU16, 1, "variable"},
    {F::kIfCompare, 84, 14, T::kU16, 1, "compare"},
    {F::kIfWithVariable, 84, 16, T::kU16, 1, "with_variable"},
    {F::kIfAction, 84, 18, T::kU16, 1, "action"},
    {F::kIfSecondVariable, 84, 20, T::kI32, 1, "second_variable"},
    {F::kIfConstant, 84, 24, T::kF64, 1, "constant"},
    {F::kIfLine, 84, 32, T::kI32, 1, "line"},
    {F::kIfProgram, 84, 40, T::kText, 64, "program"},

    {F::kWaitVariable, 85, 12, T::kI32, 1, "variable"},
    {F::kWaitCompare, 85, 16, T::kI32, 1, "compare"},
    {F::kWaitWithVariable, 85, 20, T::kI32, 1, "with_variable"},
    {F::kWaitSecondVariable, 85, 24, T::kI32, 1, "second_variable"},
    {F::kWaitTimeout, 85, 32, T::kF64, 1, "timeout"},
    {F::kWaitConstant, 85, 40, T::kF64, 1, "constant"},

    {F::kJumpLine, 86, 12, T::kI32, 1, "line"},

    {F::kSetVarTarget, 87, 12, T::kU16, 1, "target"},
    {F::kSetVarOperation, 87, 14, T::kU16, 1, "operation"},
    {F::kSetVarA, 87, 16, T::kU16, 1, "a"},
    {F::kSetVarB, 87, 18, T::kU16, 1, "b"},
    {F::kSetVarConstant, 87, 24, T::kF64, 1, "constant"},

    {F::kSetPosAxis, 128, 12, T::kI32, 1, "axis"},
    {F::kSetPosFromVariable, 128, 16, T::kI32, 1, "from_variable"},
    {F::kSetPosVariable, 128, 20, T::kI32, 1, "variable"},
    {F::kSetPosValue, 128, 24, T::kF64, 1, "value"},

    {F::kCoordFromVariable, 129, 12, T::kI32, 1, "from_variable"},
    {F::kCoordNumber, 129, 16, T::kI32, 1, "number"},

    {F::kSavePosVariable, 130, 12, T::kU16, 1, "variable"},
    {F::kSavePosAxis, 130, 14, T::kU16, 1, "axis"},

    {F::kToolAxis, 131, 12, T::kU16, 1, "axis"},
    {F::kToolApply, 131, 14, T::kU16, 1, "apply"},
    {F::kToolFromVariable, 131, 16, T::kU16, 1, "from_variable"},
    {F::kToolNumber, 131, 18, T::kU16, 1, "number"},

    {F::kSlaveWriteAddress, 161, 12, T::kU16, 1, "address_index"},
    {F::kSlaveWriteKind, 161, 14, T::kU16, 1, "kind"},
    {F::kSlaveWriteWidth, 161, 16, T::kU16, 1, "width"},
    {F::kSlaveWriteRegister, 161, 18, T::kU16, 1, "register"},
    {F::kSlaveWriteIsConstant, 161, 20, T::kU16, 1, "is_constant"},
    {F::kSlaveWriteValue, 161, 24, T::kI32, 1, "value"},
    {F::kSlaveWriteDevice, 161, 28, T::kText, (kRecordSize - 28) / 2, "device"},

    {F::kSlaveReadAddress, 162, 12, T::kU16, 1, "address_index"},
    {F::kSlaveReadKind, 162, 14, T::kU8, 1, "kind"},
    {F::kSlaveReadWidth, 162, 15, T::kU8, 1, "width"},
    {F::kSlaveReadRegister, 162, 16, T::kU16, 1, "register"},
    {F::kSlaveReadVariable, 162, 18, T::kU16, 1, "variable"},
    {F::kSlaveReadDevice, 162, 20, T::kText, (kRecordSize - 20) / 2, "device"},

    {F::kParamEntry, 176, 12, T::kU16, 1, "entry"},
    {F::kParamAxis, 176, 14, T::kU16, 1, "axis"},
    {F::kParamValue, 176, 16, T::kI32, 1, "value"},

    {F::kTimerNumber, 177, 12, T::kU16, 1, "number"},
    {F::kTimerDelay, 177, 16, T::kI32, 1, "delay_ms"},
    {F::kTimerProgram, 177, 20, T::kText, 64, "program"},

    {F::kExtValue, kExt, 16, T::kF64, 1, "value"},
    {F::kExtDataPath, kExt, 24, T::kText, (kRecordSize - 24) / 2, "data_path"},
};

namespace {

// Bytes per element of each stored type. A kText element is one UTF-16 unit, so a text field's
// count is its length in units.
constexpr size_t WidthOf(FieldType type) {
  switch (type) {
    case T::kU8: return 1;
    case T::kI16:
    case T::kU16:
    case T::kText: return 2;
    case T::kI32: return 4;
    case T::kF64: return 8;
  }
  return 0;
}

// Every row sits at its enum position and lies inside the body.
constexpr bool LayoutIsConsistent() {
  for (size_t i = 0; i < size_t(Field::kCount); ++i) {
    const FieldLayout& f = kRecordFields[i];
    // The field must equal its row index because LayoutOf indexes kRecordFields directly by the
    // enum value; a row out of place would make that field's accessors read another field's bytes.
    if (size_t(f.field) != i || f.count == 0) return false;
    // Every element must fit between the body start and the record's end. For example, kLineTarget
    // at 40 with 16 F64 elements ends at 40 + 16 × 8 = 168, which must not pass kRecordSize.
    if (f.offset < kRecordBodyOffset || f.offset + WidthOf(f.type) * f.count > kRecordSize) return false;
  }
  return true;
}
// Evaluated at compile time, so a misplaced or oversized row stops the build.
static_assert(LayoutIsConsistent(), "record field table out of order or outside the record");

// Byte offset of element `index` of a field, or kNoElement when it lies outside the array.
constexpr size_t kNoElement = kRecordSize;
// kRecordSize can serve as the no-element marker because the consistency check keeps every
// element's start below kRecordSize. For kHomeAxes (offset 14, 16 units), index 15 gives 14 + 15 ×
// 2 = 44 and index 16 gives kNoElement.
size_t ElementOffset(const FieldLayout& f, size_t index) {
  return index < f.count ? f.offset + index * WidthOf(f.type) : kNoElement;
}

// Truncation toward zero; values outside the integer range (and NaN) would be undefined, so clamp.
int64_t TruncateToInt(double v) {
  // v == v is false only for NaN, which maps to 0.
  if (!(v == v)) return 0;
  // 9.2e18 lies just below the int64 maximum of about 9.22e18, so every value that reaches the
  // cast is in range.
  if (v >= 9.2e18) return std::numeric_limits<int64_t>::max();
  if (v <= -9.2e18) return std::numeric_limits<int64_t>::min();
  return int64_t(v);
}

int64_t ReadInt(const uint8_t* p, FieldType type) {
  switch (type) {
    case T::kU8: return p[0];
    case T::kI16: return GetI16(p);
    case T::kU16:
    // A text field read as an integer yields only its first UTF-16 unit.
    case T::kText: return GetU16(p);
    case T::kI32: return GetI32(p);
    // An F64 field read as an integer is truncated toward zero: 2.9 reads as 2 and −2.9 as −2.
    case T::kF64: return TruncateToInt(GetF64(p));
  }
  return 0;
}

void WriteInt(uint8_t* p, FieldType type, int64_t v) {
  switch (type) {
    // Narrower types keep only the low bits of v: 300 written to a kU8 field stores 44, and a kI32
    // field keeps the low 32 bits.
    case T::kU8: p[0] = uint8_t(v); break;
    case T::kI16:
    case T::kU16:
    case T::kText: PutU16(p, uint16_t(v)); break;
    case T::kI32: PutU32(p, uint32_t(v)); break;
    // An F64 field written through SetInt stores the integer as a double.
    case T::kF64: PutF64(p, double(v)); break;
  }
}

}  // namespace

// Row i describes field i, as the static_assert guarantees, so the lookup is a direct index; it
// holds only for a Field below kCount.
const FieldLayout& LayoutOf(Field field) { return kRecordFields[size_t(field)]; }

size_t FieldTypeWidth(FieldType type) { return WidthOf(type); }

std::vector<const FieldLayout*> FieldsOfType(int type_code) {
  // Extension codes are folded onto kExtensionFirst because only that code has rows in the table.
  int key = IsExtensionCode(type_code) ? code::kExtensionFirst : type_code;
  std::vector<const FieldLayout*> out;
  // Rows come back in table order, as pointers into the static table that stay valid for the
  // program's lifetime.
  for (const FieldLayout& f : kRecordFields)
    if (f.type_code == key) out.push_back(&f);
  return out;
}

const FieldLayout* FirstNonFiniteField(const InstructionRecord& record) {
  for (const FieldLayout* f : FieldsOfType(record.Type())) {
    // Only F64 fields can hold NaN or infinity, so integer and text fields are skipped.
    if (f->type != FieldType::kF64) continue;
    // Each element of an array field is tested, so a non-finite value in any of the 16 line
    // targets returns kLineTarget.
    for (size_t i = 0; i < f->count; ++i)
      if (!std::isfinite(record.Real(f->field, i))) return f;
  }
  return nullptr;
}

// Type, sub-mode and edit line have their own fixed offsets, outside the field table.
int InstructionRecord::Type() const { return GetI16(bytes_.data() + kRecordTypeOffset); }
// The code is stored in 16 bits, so a code outside int16's range does not read back unchanged.
void InstructionRecord::SetType(int type_code) { PutI16(bytes_.data() + kRecordTypeOffset, int16_t(type_code)); }
int InstructionRecord::SubMode() const { return GetI16(bytes_.data() + kRecordSubModeOffset); }
void InstructionRecord::SetSubMode(int sub_mode) {
  PutI16(bytes_.data() + kRecordSubModeOffset, int16_t(sub_mode));
}
int32_t InstructionRecord::EditLine() const { return GetI32(bytes_.data() + kRecordEditLineOffset); }
void InstructionRecord::SetEditLine(int32_t line) { PutI32(bytes_.data() + kRecordEditLineOffset, line); }

int64_t InstructionRecord::Int(Field field, size_t index) const {
  const FieldLayout& f = LayoutOf(field);
  size_t at = ElementOffset(f, index);
  // An index past the field's count reads as 0 instead of touching a neighbouring field's bytes.
  return at != kNoElement ? ReadInt(bytes_.data() + at, f.type) : 0;
}

double InstructionRecord::Real(Field field, size_t index) const {
  const FieldLayout& f = LayoutOf(field);
  size_t at = ElementOffset(f, index);
  if (at == kNoElement) return 0.0;
  // Integer fields are widened to double, so a kU16 value of 65535 reads as 65535.0, never as a
  // negative number.
  return f.type == T::kF64 ? GetF64(bytes_.data() + at) : double(ReadInt(bytes_.data() + at, f.type));
}

void InstructionRecord::SetInt(Field field, int64_t value, size_t index) {
  const FieldLayout& f = LayoutOf(field);
  size_t at = ElementOffset(f, index);
  // A write past the field's count is dropped without any effect.
  if (at != kNoElement) WriteInt(bytes_.data() + at, f.type, value);
}

void InstructionRecord::SetReal(Field field, double value, size_t index) {
  const FieldLayout& f = LayoutOf(field);
  size_t at = ElementOffset(f, index);
  if (at == kNoElement) return;
  // Non-F64 fields get the value truncated toward zero and then narrowed by WriteInt: 3.7 written
  // to a kI16 field stores 3.
  if (f.type == T::kF64)
    PutF64(bytes_.data() + at, value);
  else
    WriteInt(bytes_.data() + at, f.type, TruncateToInt(value));
}

std::string InstructionRecord::Text(Field field) const {
  const FieldLayout& f = LayoutOf(field);
  // A non-text field reads as an empty string instead of having its bytes reinterpreted as text.
  if (f.type != T::kText) return std::string();
  return ReadUtf16Field(bytes_.data() + f.offset, f.count);
}

void InstructionRecord::SetText(Field field, const std::string& utf8) {
  const FieldLayout& f = LayoutOf(field);
  // Writes to a non-text field are ignored, so no numeric field is overwritten with text.
  if (f.type != T::kText) return;
  WriteUtf16Field(bytes_.data() + f.offset, f.count, utf8);
}

// Sets only the fields listed for the record's current type, so the type must be set before the
// call; every other field keeps what the record held.
void ApplyDefaults(InstructionRecord& r, const RecordDefaultsContext& context) {
  // Each move type that has a speed field starts from this one context speed.
  const double speed = context.inter_vel1;
  const int type = r.Type();
  switch (type) {
    case code::kLine: r.SetReal(F::kLineSpeed, speed); break;
    case code::kArc: {
      r.SetInt(F::kArcFirstAxis, 0);
      r.SetInt(F::kArcSecondAxis, 1);
      r.SetReal(F::kArcSpeed, speed);
      // A new arc starts where the last reported pulses of axes 0 and 1 lie, converted to user
      // units.
      const std::array<int32_t, 16>& pulses = context.last_axis_pulses;
      // A zero factor would turn the start point into infinity; take the pulses as they are then.
      auto units = [&](int axis) {
        double factor = context.arc_distance_factors[size_t(axis)];
        // 2000 pulses with a factor of 1000 give a start of 2.0; with a factor of 0 the start is
        // 2000.0.
        return factor != 0.0 ? pulses[size_t(axis)] / factor : double(pulses[size_t(axis)]);
      };
      r.SetReal(F::kArcStartX, units(0));
      r.SetReal(F::kArcStartY, units(1));
      break;
    }
    case code::kPointToPoint: r.SetReal(F::kP2pSpeed, speed); break;
    case code::kPresetMove: r.SetReal(F::kPresetSpeed, speed); break;
    case code::kVelocity: r.SetReal(F::kVelSpeed, speed); break;
    case code::kElectronicGear:
      r.SetInt(F::kGearMaster, 0);
      r.SetInt(F::kGearSlave, 1);
      r.SetReal(F::kGearRatio, 1.0);
      break;
    case code::kGantry:
      // Unlike the electronic gear, the gantry starts with axis 1 as master and axis 0 as slave.
      r.SetInt(F::kGantryMaster, 1);
      r.SetInt(F::kGantrySlave, 0);
      r.SetReal(F::kGantryMaxDeviation, 0.1);
      // Each of the six kGantryStopOn bytes starts at 1.
      for (size_t i = 0; i < 6; ++i) r.SetInt(F::kGantryStopOn, 1, i);
      break;
    case code::kSetLineVelocity:
      r.SetReal(F::kSetLineVelSpeed, speed);
      r.SetReal(F::kSetLineVelRadius, 1.0);
      break;
    case code::kInput: r.SetReal(F::kInputTime, 10.0); break;
    case code::kPwmOutput:
      // A duty of 1 is the lowest value the kPwmDuty range check (1 to 100) accepts, so a fresh
      // PWM record passes it.
      r.SetInt(F::kPwmDuty, 1);
      r.SetReal(F::kPwmOutputLow, 1.0);
      r.SetReal(F::kPwmOutputHigh, 99.0);
      break;
    case code::kCompareOutput: r.SetInt(F::kCmpPulseWidth, 7); break;
    case code::kDelay: r.SetReal(F::kDelaySeconds, 1.0); break;
    // A count of 1 passes the kPositive check that a zero count would fail.
    case code::kLoop: r.SetInt(F::kLoopCount, 1); break;
    case code::kWaitVariable: r.SetReal(F::kWaitTimeout, 10.0); break;
    default:
      // All extension codes share one layout, so each of them gets the same starting value.
      if (IsExtensionCode(type)) r.SetReal(F::kExtValue, 2.0);
      break;
  }
}

namespace {

constexpr double kPwmFrequencyMax = 65536000.0;

// Several checks may name the same field, and CheckFieldValue reports the first one that fails, in
// this order. For kGantryCoefficient, 1.5 fails the at-most check and −0.2 fails the not-negative
// one, each with its own message.
constexpr FieldCheck kFieldChecks[] = {
    {F::kLineAxisMask, CheckKind::kNotZero, 0, 0, "没有选择参与插补的轴！"},
    {F::kLineSpeed, CheckKind::kNotZero, 0, 0, "直线插补速度不能为0！"},
    {F::kArcSpeed, CheckKind::kNotZero, 0, 0, "圆弧插补速度不能为0！"},
    {F::kP2pSpeed, CheckKind::kNotZero, 0, 0, "点到点运动速度不能为0！"},
    {F::kP2pVariable, CheckKind::kRange, 0, kVariableIdMax, kVariableIdOutOfRange},
    {F::kPresetAxisMask, CheckKind::kNotZero, 0, 0, "还没选择需要移动的轴！"},
    {F::kPresetNumber, CheckKind::kNotNegative, 0, 0, "还没有选择预定位置"},
    {F::kPresetSpeed, CheckKind::kNotZero, 0, 0, "运动速度不能为0！"},
    {F::kVelVariable, CheckKind::kRange, 0, kVariableIdMax, kVariableIdOutOfRange},
    {F::kVelSpeed, CheckKind::kNotNegative, 0, 0, "匀速运动的速度不能为负数！"},
    {F::kGearVariable, CheckKind::kRange, 0, kVariableIdMax, kVariableIdOutOfRange},
    {F::kGantryCoefficient, CheckKind::kAtMost, 0, 1, "位置偏差修正系数必须小于等于1 ！"},
    {F::kGantryCoefficient, CheckKind::kNotNegative, 0, 0, "位置偏差修正系数和最大值必须大于等于0 ！"},
    {F::kGantryMaxDeviation, CheckKind::kNotNegative, 0, 0, "位置偏差修正系数和最大值必须大于等于0 ！"},
    {F::kLineVelRadius, CheckKind::kPositive, 0, 0, "半径必须大于0！"},
    {F::kInputDetectLine, CheckKind::kNotNegative, 0, 0, "跳转的行号需大于0！"},
    {F::kInputTimeoutLine, CheckKind::kNotNegative, 0, 0, "跳转的行号需大于0！"},
    {F::kAdChannel, CheckKind::kNotNegative, 0, 0, "请选择通道！"},
    {F::kAdVariable, CheckKind::kRange, 0, kVariableIdMax, kVariableIdOutOfRange},
    {F::kAdInputLow, CheckKind::kRange, 0, 10, "模拟量输入区间取值超出取值范围！"},
    {F::kAdInputHigh, CheckKind::kRange, 0, 10, "模拟量输入区间取值超出取值范围！"},
    {F::kDaChannel, CheckKind::kNotNegative, 0, 0, "请选择通道！"},
    {F::kDaVariable, CheckKind::kRange, 0, kVariableIdMax, kVariableIdOutOfRange},
    {F::kDaOutputLow, CheckKind::kRange, -10, 10, "模拟量输出区间取值超出取值范围！"},
    {F::kDaOutputHigh, CheckKind::kRange, -10, 10, "模拟量输出区间取值超出取值范围！"},
    {F::kDaVoltage, CheckKind::kRange, -10, 10, "模拟量输出超出范围！"},
    {F::kPwmChannel, CheckKind::kNotNegative, 0, 0, "请选择通道！"},
    {F::kPwmDutyVariable, CheckKind::kRange, 0, kVariableIdMax, kVariableIdOutOfRange},
    {F::kPwmFrequencyVariable, CheckKind::kRange, 0, kVariableIdMax, kVariableIdOutOfRange},
    {F::kPwmDuty, CheckKind::kRange, 1, 100, "PWM占空比输出超出范围！"},
    {F::kPwmFrequency, CheckKind::kRange, 0, kPwmFrequencyMax, "PWM频率超出范围！"},
    {F::kCmpVariable, CheckKind::kRange, 0, kVariableIdMax, kVariableIdOutOfRange},
    {F::kDelaySeconds, CheckKind::kNotNegative, 0, 0, "延时时间不能小于0！"},
    {F::kLoopCount, CheckKind::kPositive, 0, 0, "循环次数必须大于0！"},
    {F::kLoopStartLine, CheckKind::kNotNegative, 0, 0, "开始的行号需大于0！"},
    {F::kCallProgram, CheckKind::kNotZero, 0, 0, "还没有选择调用的程序！"},
    {F::kIfVariable, CheckKind::kRange, 0, kVariableIdMax, kVariableIdOutOfRange},
    {F::kIfSecondVariable, CheckKind::kRange, 0, kVariableIdMax, kVariableIdOutOfRange},
    {F::kIfLine, CheckKind::kNotNegative, 0, 0, "跳转的行号需大于0！"},
    {F::kIfProgram, CheckKind::kNotZero, 0, 0, "请选择子程序！"},
    {F::kWaitVariable, CheckKind::kRange, 0, kVariableIdMax, kVariableIdOutOfRange},
    {F::kWaitSecondVariable, CheckKind::kRange, 0, kVariableIdMax, "比较值的全局变量ID超出范围！"},
    {F::kJumpLine, CheckKind::kNotNegative, 0, 0, "行号必须大于0！"},
    {F::kSetVarTarget, CheckKind::kRange, 0, kVariableIdMax, kVariableIdOutOfRange},
    {F::kSetVarA, CheckKind::kRange, 0, kVariableIdMax, kVariableIdOutOfRange},
    {F::kSetVarB, CheckKind::kRange, 0, kVariableIdMax, kVariableIdOutOfRange},
    {F::kSetPosVariable, CheckKind::kRange, 0, kVariableIdMax, kVariableIdOutOfRange},
    {F::kSavePosVariable, CheckKind::kRange, 0, kVariableIdMax, kVariableIdOutOfRange},
    {F::kSlaveReadVariable, CheckKind::kRange, 0, kVariableIdMax, kVariableIdOutOfRange},
    {F::kParamEntry, CheckKind::kNotZero, 0, 0, "请选择控制器参数！"},
    {F::kTimerProgram, CheckKind::kNotZero, 0, 0, "还没有选择调用的程序！"},
};

// low and high are read only by the kinds that need them: kAtMost uses high alone, kRange uses
// both, and the other kinds use neither.
bool Passes(const FieldCheck& c, double v) {
  switch (c.kind) {
    case CheckKind::kNotZero: return v != 0.0;
    case CheckKind::kNotNegative: return v >= 0.0;
    case CheckKind::kPositive: return v > 0.0;
    case CheckKind::kAtMost: return v <= c.high;
    case CheckKind::kRange: return v >= c.low && v <= c.high;
  }
  // A kind not listed above passes.
  return true;
}

}  // namespace

// Copies every check of `field` in table order; the result is empty when the field has no checks.
std::vector<FieldCheck> ChecksOf(Field field) {
  std::vector<FieldCheck> out;
  for (const FieldCheck& c : kFieldChecks)
    if (c.field == field) out.push_back(c);
  return out;
}

const char* CheckFieldValue(Field field, double value) {
  for (const FieldCheck& c : kFieldChecks)
    if (c.field == field && !Passes(c, value)) return Tr(c.message);
  // nullptr means the value passed every check, which includes the case of a field with no checks.
  return nullptr;
}

// Uses the same bounds as the kRange checks on variable fields, so an id that passes here passes
// those checks too; −1 fails both.
bool IsVariableId(int64_t id) { return id >= 0 && id <= kVariableIdMax; }

}  // namespace zel
