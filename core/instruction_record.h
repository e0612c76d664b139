#pragma once
// The instruction record: one program line as the fixed 256-byte little-endian structure that program
// files store byte for byte, the texts describe, the encoder compiles and extension libraries exchange
// (the 244-byte body). Every built-in type's fields are rows of ONE table (kRecordFields) giving offset,
// type and element count; all readers go through the typed accessors below, never through casts.
// The legal ranges the instruction dialogs enforce are data too (kFieldChecks), kept beside the layout.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zel {

inline constexpr size_t kRecordSize = 256;
inline constexpr size_t kRecordBodyOffset = 12;
inline constexpr size_t kRecordBodySize = 244;

// Offsets of the common header.
inline constexpr size_t kRecordReservedOffset = 0;
inline constexpr size_t kRecordTypeOffset = 4;
inline constexpr size_t kRecordSubModeOffset = 6;
inline constexpr size_t kRecordEditLineOffset = 8;

inline constexpr int kAxisCountMax = 16;
inline constexpr char kAxisLetters[] = "XYZABCDEFGHIJKLM";
inline constexpr int kVariableIdMax = 1023;
inline constexpr int kCommentMaxUnits = 509;
inline constexpr int kProgramNameMaxUnits = 63;
inline constexpr int kProgramLinesMax = 65536;

// Instruction type codes.
namespace code {
inline constexpr int kEmpty = 0;
inline constexpr int kLine = 1;
inline constexpr int kArc = 2;
inline constexpr int kPointToPoint = 3;
inline constexpr int kPresetMove = 4;
inline constexpr int kVelocity = 5;
inline constexpr int kElectronicGear = 6;
inline constexpr int kHome = 7;
inline constexpr int kGantry = 9;
inline constexpr int kLineVelocity = 10;
inline constexpr int kStopVelocity = 11;
inline constexpr int kSetLineVelocity = 12;
inline constexpr int kInput = 64;
inline constexpr int kOutput = 65;
inline constexpr int kAnalogInput = 66;
inline constexpr int kAnalogOutput = 67;
inline constexpr int kPwmOutput = 68;
inline constexpr int kCompareOutput = 69;
inline constexpr int kDelay = 80;
inline constexpr int kRunState = 81;
inline constexpr int kLoop = 82;
inline constexpr int kCall = 83;
inline constexpr int kIfVariable = 84;
inline constexpr int kWaitVariable = 85;
inline constexpr int kJump = 86;
inline constexpr int kSetVariable = 87;
inline constexpr int kProgramEnd = 88;
inline constexpr int kSetPosition = 128;
inline constexpr int kCoordinateSystem = 129;
inline constexpr int kSavePosition = 130;
inline constexpr int kToolCompensation = 131;
inline constexpr int kReserved160 = 160;
inline constexpr int kSlaveWrite = 161;
inline constexpr int kSlaveRead = 162;
inline constexpr int kSetParameter = 176;
inline constexpr int kTimer = 177;
inline constexpr int kReserved178 = 178;
inline constexpr int kExtensionFirst = 512;
}  // namespace code

// What an input instruction does when its state is seen, or when its time runs out.
enum InputAction : int64_t { kInputContinue = 0, kInputEnd = 1, kInputPause = 2, kInputJump = 3 };
// The state an input instruction waits for: a contact (normally open: seen at 1, normally closed: seen
// at 0) or an edge.
enum InputWaitState : int64_t { kInputNormallyOpen = 0, kInputNormallyClosed = 1, kInputRising = 2, kInputFalling = 3 };
// Where an analog output's voltage or a PWM output's duty or frequency comes from.
enum OutputSource : int64_t { kSourceConstant = 0, kSourceVariable = 1, kSourceFollow = 2 };

inline bool IsExtensionCode(int type_code) { return type_code >= code::kExtensionFirst; }
// Linear, arc and preset moves need a main thread's path planner: a program started as a sub-thread,
// or run as a special program, may hold none of them.
inline bool NeedsPathPlanner(int type_code) {
  return type_code == code::kLine || type_code == code::kArc || type_code == code::kPresetMove;
}

enum class FieldType : uint8_t { kU8, kI16, kU16, kI32, kF64, kText };

// Every named field of every built-in type. The order is that of kRecordFields (checked at compile
// time), grouped by type. Array fields (count > 1) are indexed by the accessors.
enum class Field : uint16_t {
  // 1 linear interpolation
  kLineAxisMask, kLineAbsolute, kLineStopAtEnd, kLineSpeedMode, kLineSpeedIndex, kLineSpeed, kLineTarget,
  // 2 circular interpolation (sub-mode in the header)
  kArcFirstAxis, kArcSecondAxis, kArcStopAtEnd, kArcDirection, kArcSyncMask, kArcChoice, kArcSpeedMode,
  kArcSpeedIndex, kArcSpeed, kArcStartX, kArcStartY, kArcEndX, kArcEndY, kArcPageValue1, kArcPageValue2,
  kArcCentreX, kArcCentreY, kArcSyncTarget,
  // 3 point-to-point
  kP2pAxis, kP2pTargetKind, kP2pSpeedMode, kP2pSpeedIndex, kP2pFromVariable, kP2pVariable, kP2pPreset,
  kP2pSpeed, kP2pStartSpeed, kP2pEndSpeed, kP2pValue,
  // 4 move to a preset position
  kPresetAxisMask, kPresetStopAtEnd, kPresetFromVariable, kPresetNumber, kPresetSpeedMode,
  kPresetSpeedIndex, kPresetSpeed,
  // 5 constant-speed motion
  kVelAxis, kVelVariable, kVelDirection, kVelSource, kVelSpeedIndex, kVelSpeed,
  // 6 electronic gear
  kGearMaster, kGearSlave, kGearCouple, kGearVariable, kGearFromVariable, kGearRatio,
  // 7 home search
  kHomeCount, kHomeAxes,
  // 9 gantry coupling
  kGantryOff, kGantryMaster, kGantrySlave, kGantryStopOn, kGantryCoefficient, kGantryMaxDeviation,
  kGantryCorrection,
  // 10 constant line-speed motion
  kLineVelAxis, kLineVelDirection, kLineVelRadiusVariable, kLineVelRadius,
  // 11 stop constant-speed motion
  kStopVelAxis,
  // 12 set line speed
  kSetLineVelAxis, kSetLineVelRadius, kSetLineVelSpeed,
  // 64 wait for a digital input
  kInputPort, kInputState, kInputTimeoutAction, kInputDetectAction, kInputTime, kInputDetectLine,
  kInputTimeoutLine,
  // 65 set a digital output
  kOutputPort, kOutputState,
  // 66 analog input
  kAdChannel, kAdOff, kAdMode, kAdTarget, kAdAxisOrStorage, kAdVariable, kAdModule, kAdTargetLow,
  kAdTargetHigh, kAdInputLow, kAdInputHigh,
  // 67 analog output
  kDaChannel, kDaOff, kDaSource, kDaVariable, kDaTarget, kDaAxis, kDaTargetLow, kDaTargetHigh,
  kDaOutputLow, kDaOutputHigh, kDaVoltage,
  // 68 PWM output
  kPwmChannel, kPwmOff, kPwmLevel, kPwmDutySource, kPwmFrequencySource, kPwmDutyVariable,
  kPwmFrequencyVariable, kPwmTarget, kPwmAxis, kPwmDuty, kPwmFrequency, kPwmOutputLow, kPwmOutputHigh,
  kPwmTargetLow, kPwmTargetHigh,
  // 69 position-compare output
  kCmpAxis, kCmpOff, kCmpPulseWidth, kCmpMode, kCmpFromVariable, kCmpVariable, kCmpValue,
  // 80 delay
  kDelaySeconds,
  // 81 run-state control
  kRunStateState, kRunStateValue,
  // 82 loop
  kLoopFromVariable, kLoopCount, kLoopStartLine,
  // 83 program call
  kCallMode, kCallProgram,
  // 84 condition on a variable
  kIfVariable, kIfCompare, kIfWithVariable, kIfAction, kIfSecondVariable, kIfConstant, kIfLine,
  kIfProgram,
  // 85 wait for a variable condition
  kWaitVariable, kWaitCompare, kWaitWithVariable, kWaitSecondVariable, kWaitTimeout, kWaitConstant,
  // 86 jump
  kJumpLine,
  // 87 variable arithmetic
  kSetVarTarget, kSetVarOperation, kSetVarA, kSetVarB, kSetVarConstant,
  // 128 change position
  kSetPosAxis, kSetPosFromVariable, kSetPosVariable, kSetPosValue,
  // 129 select coordinate system
  kCoordFromVariable, kCoordNumber,
  // 130 save position
  kSavePosVariable, kSavePosAxis,
  // 131 tool length compensation
  kToolAxis, kToolApply, kToolFromVariable, kToolNumber,
  // 161 write a slave register
  kSlaveWriteAddress, kSlaveWriteKind, kSlaveWriteWidth, kSlaveWriteRegister, kSlaveWriteIsConstant,
  kSlaveWriteValue, kSlaveWriteDevice,
  // 162 read a slave register
  kSlaveReadAddress, kSlaveReadKind, kSlaveReadWidth, kSlaveReadRegister, kSlaveReadVariable,
  kSlaveReadDevice,
  // 176 set a controller parameter
  kParamEntry, kParamAxis, kParamValue,
  // 177 timer
  kTimerNumber, kTimerDelay, kTimerProgram,
  // extension instructions (code >= 512)
  kExtValue, kExtDataPath,
  kCount
};

struct FieldLayout {
  Field field;
  int type_code;     // instruction type the field belongs to (kExtensionFirst for all extension codes)
  uint16_t offset;   // from the start of the record
  FieldType type;
  uint16_t count;    // array elements, or UTF-16 units of a text field including its terminator
  const char* name;  // stable identifier, for diagnostics and tools
};

// The layout table, in the order of enum Field.
extern const FieldLayout kRecordFields[size_t(Field::kCount)];
const FieldLayout& LayoutOf(Field field);
size_t FieldTypeWidth(FieldType type);
// All fields of one type code, in table order (extension codes share one layout).
std::vector<const FieldLayout*> FieldsOfType(int type_code);

// One instruction line.
class InstructionRecord {
 public:
  InstructionRecord() { bytes_.fill(0); }
  // A zeroed record of the given type.
  explicit InstructionRecord(int type_code) : InstructionRecord() { SetType(type_code); }

  int Type() const;
  void SetType(int type_code);
  int SubMode() const;
  void SetSubMode(int sub_mode);
  int32_t EditLine() const;
  void SetEditLine(int32_t line);

  // Field reads and writes. `index` selects an element of an array field; an index outside the array
  // (or outside the record) reads 0 and writes nothing. Int() of an f64 field truncates toward zero;
  // Real() of an integer field converts; writes convert to the field's type (integers wrap to its width).
  int64_t Int(Field field, size_t index = 0) const;
  double Real(Field field, size_t index = 0) const;
  void SetInt(Field field, int64_t value, size_t index = 0);
  void SetReal(Field field, double value, size_t index = 0);
  // Text fields: read up to the terminator or the field's end; a write is cut to count-1 units.
  std::string Text(Field field) const;
  void SetText(Field field, const std::string& utf8);

  // The type-specific body (bytes 12..255), the unit exchanged with extension libraries.
  const uint8_t* Body() const { return bytes_.data() + kRecordBodyOffset; }
  uint8_t* Body() { return bytes_.data() + kRecordBodyOffset; }

  const std::array<uint8_t, kRecordSize>& Bytes() const { return bytes_; }
  std::array<uint8_t, kRecordSize>& Bytes() { return bytes_; }

  bool operator==(const InstructionRecord& other) const { return bytes_ == other.bytes_; }
  bool operator!=(const InstructionRecord& other) const { return bytes_ != other.bytes_; }

 private:
  std::array<uint8_t, kRecordSize> bytes_;
};

// The first floating-point field of the record's type holding NaN or an infinity (a program value
// must be a number the controller can move by), or null when all are finite.
const FieldLayout* FirstNonFiniteField(const InstructionRecord& record);

// What a new record's defaults depend on: the first system interpolation speed (`InterVel1`), the
// distance factors of axes 0 and 1 and the axis pulse positions last read from the controller (zeros
// before any): the start point of a new arc is those pulses divided by the factors.
struct RecordDefaultsContext {
  double inter_vel1 = 0.0;
  std::array<double, 2> arc_distance_factors{{1.0, 1.0}};
  std::array<int32_t, 16> last_axis_pulses{};
};

// Writes the defaults of the record's type into a zeroed record whose type field is set.
void ApplyDefaults(InstructionRecord& record, const RecordDefaultsContext& context);

// Legal values of a field, as the instruction dialogs check them.
enum class CheckKind : uint8_t {
  kNotZero,      // value != 0
  kNotNegative,  // value >= 0
  kPositive,     // value > 0
  kAtMost,       // value <= high
  kRange,        // low <= value <= high
};

struct FieldCheck {
  Field field;
  CheckKind kind;
  double low;
  double high;
  const char* message;  // shown when the value fails
};

inline constexpr char kVariableIdOutOfRange[] = "全局变量ID超出范围！";

// The checks of one field, in the order a dialog applies them. Conditional checks (a jump line only
// when the action is a jump, a count only when it is not held in a variable) are applied by the dialog
// that knows the condition; the range itself lives here.
std::vector<FieldCheck> ChecksOf(Field field);
// The first failed check of the field for this value, or nullptr when the value is legal. A text
// field is checked by its first unit (Int() of the field), so 0 means empty.
const char* CheckFieldValue(Field field, double value);
bool IsVariableId(int64_t id);

}  // namespace zel
