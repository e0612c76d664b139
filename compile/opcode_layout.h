#pragma once
// The controller instruction layouts as data: each opcode's size and the payload fields the encoder
// writes from the record (offset, width, rule). The encoder writes code from this table and the
// execution engine reads code back through it, so the two can never disagree on an offset.
// Fields computed from several record fields or from the build sit at the named offsets below.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/instruction_record.h"

namespace zel {

struct LineEncoder;

inline constexpr Field kNoField = Field::kCount;

// Every controller instruction starts with u16 size, u16 opcode.
inline constexpr size_t kOpSizeOffset = 0;
inline constexpr size_t kOpCodeOffset = 2;
inline constexpr size_t kOpHeaderSize = 4;

enum class Put : uint8_t { kU8, kU16, kI32, kF32, kF64 };

// How one output field is computed from the record.
enum class Rule : uint8_t {
  kConst,            // arg
  kCopy,             // the integer value of a
  kPlusOne,          // a + 1
  kOnFlag,           // 1 when the "switch off" flag a is 0
  kReal,             // the real value of a
  kMillis,           // trunc(a seconds x 1000)
  kPulses,           // trunc(D[axis] x a)
  kSpeed,            // trunc(Kv[axis] x a)
  kSelectedSpeed,    // trunc(Kv[axis] x S(mode a, index b, value c))
  kInterAccel,       // trunc(Ka[axis] x InterAccel)
  kAxisAccel,        // trunc(Ka[axis] x the axis's acceleration)
  kAxisDecel,        // trunc(Ka[axis] x the axis's deceleration)
  kAxisPresetSpeed,  // trunc(Kv[axis] x the axis's first preset speed)
  kUnitFraction,     // trunc(a x 65536), 65536 and above written as 0xFFFF
  kPercentFraction,  // integer percent a x 65536 / 100, 100 % and above written as 0xFFFF
  kFrequency,        // trunc(a Hz x 65536 / 1000)
  kVolts,            // trunc(a V x 4096 / 10)
  kLimitedVolts,     // kVolts held within -4095..4095
  kRegisterNumber,   // a - 1, 0 stays 0 (the controller counts registers from 0)
  kWidthMarker,      // 0x10 for a 16-bit register (a == 1), else 0x20
  kReadKind,         // slave register kind of a read: 0 and 1 swap places, the others stay
};

struct FieldRule {
  uint8_t offset;
  Put put;
  Rule rule;
  Field a = kNoField;
  Field b = kNoField;
  Field c = kNoField;
  int32_t arg = 0;
};

// Which axis the scaling rules use, and whether it counts as moved.
enum class AxisFrom : uint8_t { kNone, kField, kHighestMaskBit };

using SpecialEncoder = int (*)(LineEncoder&);

struct OpcodeLayout {
  int code;
  uint16_t size;
  Field size_mask;     // each set bit adds 4 bytes (one target per axis)
  AxisFrom axis_from;
  Field axis_field;
  bool marks_axis;     // the scaling axis (or the whole mask) is moved by the instruction
  std::vector<FieldRule> rules;
  SpecialEncoder special;  // the fields that depend on other fields or on the build
};

// The layout of a code 0..178; nullptr for codes that produce no controller code.
const OpcodeLayout* OpcodeLayoutOf(int code);

// The rule that writes record field `source` into `code`'s payload, or nullptr.
const FieldRule* OpcodeFieldFrom(int code, Field source);
// The first rule of `code` of kind `rule`, or nullptr.
const FieldRule* OpcodeFieldByRule(int code, Rule rule);

// Offsets of the fields the special encoders write.
namespace op {
inline constexpr size_t kLineTargets = 20;      // i32 pulses per masked axis, ascending axis order
inline constexpr size_t kArcStart = 24;         // i32 first, second axis
inline constexpr size_t kArcEnd = 32;
inline constexpr size_t kArcCentre = 40;
inline constexpr size_t kArcSyncTargets = 48;   // i32 pulses per synchronous axis
inline constexpr size_t kP2pTarget = 32;        // pulses, preset number or variable ID
inline constexpr size_t kVelVariable = 8;       // i32 variable ID + 1, 0 = no variable
inline constexpr size_t kVelSpeed = 12;         // i32 16.16 pulses per ms
inline constexpr size_t kGearVariable = 10;     // u16 variable ID + 1, 0 = constant ratio
inline constexpr size_t kGearRatio = 12;        // i64 ratio x 2^32
inline constexpr size_t kHomeAxes = 4;          // u16 mask (list form) or axis (single form)
inline constexpr size_t kHomeListForm = 6;      // u16 1 = list form
inline constexpr size_t kGantryFlags = 12;      // u16 stop conditions
inline constexpr size_t kAdOnAndModule = 6;     // u16 on flag + control module x 256
inline constexpr size_t kAdTargetAddr = 12;
inline constexpr size_t kAdTargetAxis = 14;
inline constexpr size_t kAdVariable = 16;
inline constexpr size_t kAdRegisterCount = 18;
inline constexpr size_t kAdTargetRange = 20;    // i32 low, high
inline constexpr size_t kAdExtraRegisters = 36; // u16 x 2
inline constexpr size_t kDaTargetAddr = 12;
inline constexpr size_t kDaTargetAxis = 14;
inline constexpr size_t kDaTargetRange = 16;
inline constexpr size_t kPwmTargetAddr = 18;
inline constexpr size_t kPwmTargetAxis = 20;
inline constexpr size_t kPwmTargetRange = 32;
inline constexpr size_t kPwmFollowedRange = 40;
inline constexpr size_t kInputDetectTarget = 16;
inline constexpr size_t kInputTimeoutTarget = 20;
inline constexpr size_t kLoopStart = 12;
inline constexpr size_t kCallProgram = 4;       // u16 program ID
inline constexpr size_t kIfOperand = 12;        // f64 constant or second variable ID
inline constexpr size_t kIfProgram = 24;        // u32 program ID of action 0
inline constexpr size_t kWaitOperand = 20;      // f64 constant or second variable ID
inline constexpr size_t kSetPosValue = 12;      // i32 variable ID or pulses
inline constexpr size_t kParamAddr = 4;
inline constexpr size_t kParamAxis = 6;
inline constexpr size_t kParamBit = 8;
inline constexpr size_t kParamValue = 12;
inline constexpr size_t kTimerProgram = 6;      // u16 program ID
}  // namespace op

}  // namespace zel
