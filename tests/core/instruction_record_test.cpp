/*
 * Tests the fixed-size instruction record. The header fields sit at bytes 4, 6 and 8. Typed fields
 * are found by Field in a layout table and stored little-endian at their offsets, and array
 * elements are spaced by their width. Text fields are zero-terminated UTF-16. The file also covers
 * the defaults ApplyDefaults fills in for each type, the dialog messages of the field checks, and
 * whether the layout gives each built-in type fields that never share a byte. Slice and RestIsZero
 * let a case check both the bytes it wrote and that no other byte of the record changed.
 */
#include "core/instruction_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>


namespace zel {
namespace {

using F = Field;

// Bytes of a record in [offset, offset + n).
std::vector<uint8_t> Slice(const InstructionRecord& r, size_t offset, size_t n) {
  // Callers keep offset + n within kRecordSize; the range is taken straight from the record's
  // bytes.
  return std::vector<uint8_t>(r.Bytes().begin() + offset, r.Bytes().begin() + offset + n);
}

// Every byte outside [offset, offset + n) is zero.
bool RestIsZero(const InstructionRecord& r, size_t offset, size_t n) {
  // Scans the whole record, so a write that spills into a neighbouring field fails the check.
  for (size_t i = 0; i < kRecordSize; ++i)
    if ((i < offset || i >= offset + n) && r.Bytes()[i] != 0) return false;
  return true;
}

TEST(InstructionRecord, HeaderFieldsSitAtTheirOffsets) {
  InstructionRecord r;
  // Bytes 0 to 3 stay zero; the type fills bytes 4 and 5, the sub-mode byte 6, and the edit line
  // bytes 8 and 9.
  r.SetType(87);       // 87 = 0x57
  r.SetSubMode(2);
  r.SetEditLine(300);  // 300 = 0x012C
  EXPECT_EQ(Slice(r, 0, 12), (std::vector<uint8_t>{0, 0, 0, 0, 0x57, 0, 2, 0, 0x2C, 0x01, 0, 0}));
  EXPECT_EQ(r.Type(), 87);
  EXPECT_EQ(r.SubMode(), 2);
  EXPECT_EQ(r.EditLine(), 300);
  // Constructing with a code sets the type field, so there is no need to call SetType.
  InstructionRecord ext(600);  // extension codes fit the 16-bit type field: 600 = 0x0258
  EXPECT_EQ(Slice(ext, 4, 2), (std::vector<uint8_t>{0x58, 0x02}));
}

// One integer case: the field, its array index, the value, the byte offset of that element and its
// expected little-endian bytes.
struct IntCase {
  Field field;
  size_t index;
  int64_t value;
  size_t offset;
  std::vector<uint8_t> bytes;
};

// Offsets and widths from the record layouts; the bytes are the little-endian forms of the values.
TEST(InstructionRecord, IntegerFieldsWriteTheirBytes) {
  // Each case's width is the length of its byte list. Negative values are stored in two's
  // complement: -2 in four bytes is FE FF FF FF.
  const IntCase cases[] = {
      {F::kLineAxisMask, 0, 0x0105, 12, {0x05, 0x01}},
      {F::kLineStopAtEnd, 0, -2, 16, {0xFE, 0xFF, 0xFF, 0xFF}},
      {F::kArcChoice, 0, 1, 24, {0x01, 0x00}},
      {F::kArcSpeedMode, 0, 1, 26, {0x01, 0x00}},
      {F::kArcSpeedIndex, 0, 1, 28, {0x01, 0, 0, 0}},
      {F::kP2pVariable, 0, 1023, 22, {0xFF, 0x03}},          // 1023 = 0x03FF
      {F::kHomeAxes, 1, 3, 16, {0x03, 0x00}},                // 14 + 2 * 1
      {F::kGantryStopOn, 5, 1, 23, {0x01}},                  // 18 + 5
      {F::kRunStateValue, 0, 200, 14, {0xC8}},
      {F::kSlaveReadKind, 0, 3, 14, {0x03}},
      {F::kSlaveReadWidth, 0, 1, 15, {0x01}},
      {F::kPwmDuty, 0, 50, 36, {0x32, 0, 0, 0}},
      {F::kTimerDelay, 0, 1000, 16, {0xE8, 0x03, 0, 0}},     // 1000 = 0x03E8
      {F::kWaitCompare, 0, 5, 16, {0x05, 0, 0, 0}},
      {F::kStopVelAxis, 0, 15, 12, {0x0F, 0, 0, 0}},
      {F::kSetPosVariable, 0, 512, 20, {0x00, 0x02, 0, 0}},  // 512 = 0x0200
      {F::kParamValue, 0, -1, 16, {0xFF, 0xFF, 0xFF, 0xFF}},
      {F::kAdChannel, 0, -1, 12, {0xFF, 0xFF}},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(LayoutOf(c.field).name);
    InstructionRecord r;
    r.SetInt(c.field, c.value, c.index);
    EXPECT_EQ(Slice(r, c.offset, c.bytes.size()), c.bytes);
    EXPECT_TRUE(RestIsZero(r, c.offset, c.bytes.size()));
    // Signedness follows the field: 200 in the one-byte kRunStateValue reads back as 200, while -1
    // in the two-byte kAdChannel reads back as -1.
    EXPECT_EQ(r.Int(c.field, c.index), c.value);
  }
}

TEST(InstructionRecord, RealFieldsWriteDoubles) {
  struct RealCase {
    Field field;
    size_t index;
    double value;
    size_t offset;
    std::vector<uint8_t> bytes;
  };
  // 1.5 = 0x3FF8000000000000, -2.0 = 0xC000000000000000, 0.1 = 0x3FB999999999999A
  const RealCase cases[] = {
      {F::kLineTarget, 3, 1.5, 64, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},  // 40 + 8 * 3
      {F::kArcSyncTarget, 2, -2.0, 120, {0, 0, 0, 0, 0, 0, 0, 0xC0}},  // 104 + 8 * 2
      {F::kGantryMaxDeviation, 0, 0.1, 32, {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}},
      {F::kP2pValue, 0, 1.5, 72, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
      {F::kDelaySeconds, 0, -2.0, 16, {0, 0, 0, 0, 0, 0, 0, 0xC0}},
      {F::kExtValue, 0, 1.5, 16, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
  };
  for (const RealCase& c : cases) {
    SCOPED_TRACE(LayoutOf(c.field).name);
    InstructionRecord r;
    r.SetReal(c.field, c.value, c.index);
    // Every real field is an 8-byte double; element 3 of kLineTarget lies at 40 + 8 * 3 = 64.
    EXPECT_EQ(Slice(r, c.offset, 8), c.bytes);
    EXPECT_TRUE(RestIsZero(r, c.offset, 8));
    EXPECT_EQ(r.Real(c.field, c.index), c.value);
  }
}

// kArcChoice at byte 24 and kArcSpeedMode at byte 26 are separate two-byte fields, so writing
// either must leave the other as it was.
TEST(InstructionRecord, ArcChoiceAndSpeedModeDoNotOverlap) {
  InstructionRecord r(code::kArc);
  r.SetInt(F::kArcSpeedMode, 1);
  r.SetInt(F::kArcChoice, 0);
  EXPECT_EQ(r.Int(F::kArcSpeedMode), 1);
  EXPECT_EQ(r.Int(F::kArcChoice), 0);
  r.SetInt(F::kArcChoice, 1);
  EXPECT_EQ(r.Int(F::kArcSpeedMode), 1);
}

TEST(InstructionRecord, TextFieldsAreZeroTerminatedUtf16AndCut) {
  InstructionRecord r(code::kCall);
  r.SetText(F::kCallProgram, "ab");
  // "ab" at byte 16 becomes 61 00 62 00, followed by a zero unit as the terminator.
  EXPECT_EQ(Slice(r, 16, 6), (std::vector<uint8_t>{0x61, 0, 0x62, 0, 0, 0}));
  EXPECT_EQ(r.Text(F::kCallProgram), "ab");

  InstructionRecord slave(code::kSlaveWrite);
  // Each character is one UTF-16 unit stored low byte first.
  slave.SetText(F::kSlaveWriteDevice, "伺服");  // U+4F3A U+670D
  EXPECT_EQ(Slice(slave, 28, 6), (std::vector<uint8_t>{0x3A, 0x4F, 0x0D, 0x67, 0, 0}));

  // A 64-unit field keeps 63 units and its terminator; the next field is untouched.
  InstructionRecord cond(code::kIfVariable);
  cond.SetText(F::kIfProgram, std::string(70, 'p'));
  EXPECT_EQ(cond.Text(F::kIfProgram), std::string(63, 'p'));
  // Bytes 40 + 126 are the field's 64th unit, where the terminator has to land after the 63 kept
  // units.
  EXPECT_EQ(Slice(cond, 40 + 126, 2), (std::vector<uint8_t>{0, 0}));

  // A field that runs to the end of the record without a terminator still reads within the record.
  InstructionRecord ext(700);
  // Only the even bytes are set, and the odd bytes are already zero, so every unit from byte 24 to
  // the end reads 'z' and none of them is a terminator.
  for (size_t i = 24; i < kRecordSize; i += 2) ext.Bytes()[i] = 'z';
  EXPECT_EQ(ext.Text(F::kExtDataPath), std::string((kRecordSize - 24) / 2, 'z'));
}

TEST(InstructionRecord, IndexOutsideAnArrayReadsZeroAndWritesNothing) {
  InstructionRecord r(code::kLine);
  // Index 16 is past kLineTarget's elements, index 6 is past kGantryStopOn's six elements, and
  // kLineAxisMask takes no index above 0; all three writes must be dropped.
  r.SetReal(F::kLineTarget, 9.0, 16);
  r.SetInt(F::kGantryStopOn, 1, 6);
  r.SetInt(F::kLineAxisMask, 1, 1);
  // Only the type bytes set by the constructor may be nonzero.
  EXPECT_TRUE(RestIsZero(r, 4, 2));
  EXPECT_EQ(r.Real(F::kLineTarget, 16), 0.0);
  EXPECT_EQ(r.Int(F::kHomeAxes, 16), 0);
}

TEST(InstructionRecord, ConversionsBetweenIntegerAndRealFields) {
  InstructionRecord r(code::kCompareOutput);
  r.SetReal(F::kCmpValue, 12.7);
  // Int of a real field truncates the stored double, and 1e300 gives a positive clamped value.
  EXPECT_EQ(r.Int(F::kCmpValue), 12);  // truncated toward zero
  r.SetReal(F::kCmpValue, -12.7);
  EXPECT_EQ(r.Int(F::kCmpValue), -12);
  r.SetReal(F::kCmpValue, 1e300);      // beyond any integer: clamped, not undefined
  EXPECT_GT(r.Int(F::kCmpValue), 0);
  r.SetReal(F::kCmpPulseWidth, 7.9);
  EXPECT_EQ(r.Int(F::kCmpPulseWidth), 7);
  // The integer field stored 7, so Real reads it back as exactly 7.0.
  EXPECT_EQ(r.Real(F::kCmpPulseWidth), 7.0);
  // Only the low 16 bits of 0x10005 are kept, which leaves 5.
  r.SetInt(F::kCmpAxis, 0x10005);      // wraps to the 16-bit field
  EXPECT_EQ(r.Int(F::kCmpAxis), 5);
}

// One expected default: a field element and the value it must hold after ApplyDefaults.
struct DefaultValue {
  Field field;
  size_t index;
  double value;
};

// A type code and its expected nonzero defaults; an empty list means every numeric field must stay
// zero.
struct DefaultsCase {
  int code;
  std::vector<DefaultValue> values;
};

// Defaults of a new record with InterVel1 = 250; every other field of the type stays zero.
TEST(InstructionRecord, ApplyDefaultsOfEveryType) {
  // Speed fields take inter_vel1 (250); the other defaults are fixed numbers. Extension code 600
  // gets kExtValue 2.0.
  const DefaultsCase cases[] = {
      {code::kLine, {{F::kLineSpeed, 0, 250}}},
      {code::kPointToPoint, {{F::kP2pSpeed, 0, 250}}},
      {code::kPresetMove, {{F::kPresetSpeed, 0, 250}}},
      {code::kVelocity, {{F::kVelSpeed, 0, 250}}},
      {code::kElectronicGear, {{F::kGearSlave, 0, 1}, {F::kGearRatio, 0, 1.0}}},
      {code::kGantry,
       {{F::kGantryMaster, 0, 1}, {F::kGantryMaxDeviation, 0, 0.1}, {F::kGantryStopOn, 0, 1},
        {F::kGantryStopOn, 1, 1}, {F::kGantryStopOn, 2, 1}, {F::kGantryStopOn, 3, 1},
        {F::kGantryStopOn, 4, 1}, {F::kGantryStopOn, 5, 1}}},
      {code::kSetLineVelocity, {{F::kSetLineVelSpeed, 0, 250}, {F::kSetLineVelRadius, 0, 1.0}}},
      {code::kInput, {{F::kInputTime, 0, 10.0}}},
      {code::kPwmOutput, {{F::kPwmDuty, 0, 1}, {F::kPwmOutputLow, 0, 1}, {F::kPwmOutputHigh, 0, 99}}},
      {code::kCompareOutput, {{F::kCmpPulseWidth, 0, 7}}},
      {code::kDelay, {{F::kDelaySeconds, 0, 1.0}}},
      {code::kLoop, {{F::kLoopCount, 0, 1}}},
      {code::kWaitVariable, {{F::kWaitTimeout, 0, 10.0}}},
      {600, {{F::kExtValue, 0, 2.0}}},
      {code::kEmpty, {}},
      {code::kHome, {}},
      {code::kSetVariable, {}},
      {code::kProgramEnd, {}},
      {code::kReserved178, {}},
  };
  RecordDefaultsContext context;
  context.inter_vel1 = 250;
  for (const DefaultsCase& c : cases) {
    SCOPED_TRACE(c.code);
    InstructionRecord r(c.code);
    ApplyDefaults(r, context);
    EXPECT_EQ(r.Type(), c.code);
    // ApplyDefaults leaves bytes 0 to 3 and the sub-mode at zero and keeps the type.
    EXPECT_EQ(Slice(r, 0, 4), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(r.SubMode(), 0);
    // Real also reads integer fields as doubles, so one comparison covers both kinds; each element
    // expects 0 unless the case lists it.
    for (const FieldLayout* f : FieldsOfType(c.code)) {
      for (size_t i = 0; i < f->count; ++i) {
        double expected = 0;
        for (const DefaultValue& v : c.values)
          if (v.field == f->field && v.index == i) expected = v.value;
        // Only numeric fields are compared; text fields are skipped.
        if (f->type == FieldType::kText) continue;
        EXPECT_EQ(r.Real(f->field, i), expected) << f->name << "[" << i << "]";
      }
    }
  }
}

// A new arc starts at the last known pulse positions of axes 0 and 1, each divided by its distance
// factor.
TEST(InstructionRecord, NewArcStartsAtTheLastPulsePositions) {
  RecordDefaultsContext context;
  context.inter_vel1 = 40;
  context.arc_distance_factors = {100.0, 50.0};

  // Nothing read yet: starts at (0, 0).
  InstructionRecord fresh(code::kArc);
  ApplyDefaults(fresh, context);
  EXPECT_EQ(fresh.Real(F::kArcStartX), 0.0);
  EXPECT_EQ(fresh.Real(F::kArcStartY), 0.0);
  EXPECT_EQ(fresh.Int(F::kArcFirstAxis), 0);
  EXPECT_EQ(fresh.Int(F::kArcSecondAxis), 1);
  // The arc speed comes from inter_vel1, here 40.
  EXPECT_EQ(fresh.Real(F::kArcSpeed), 40.0);

  std::array<int32_t, 16> pulses{};
  pulses[0] = 1000;
  pulses[1] = -500;
  pulses[2] = 777;  // not an arc axis
  context.last_axis_pulses = pulses;
  InstructionRecord r(code::kArc);
  ApplyDefaults(r, context);
  EXPECT_EQ(r.Real(F::kArcStartX), 10.0);   // 1000 / 100
  EXPECT_EQ(r.Real(F::kArcStartY), -10.0);  // -500 / 50
  EXPECT_EQ(r.Real(F::kArcEndX), 0.0);

  // A zero distance factor would give infinity; the pulses are taken as they are.
  context.arc_distance_factors = {0.0, 50.0};
  InstructionRecord zero(code::kArc);
  ApplyDefaults(zero, context);
  // With the X factor 0, the start X is the raw 1000 pulses.
  EXPECT_EQ(zero.Real(F::kArcStartX), 1000.0);
}

// CheckFieldValue returns nullptr for a legal value, or else the dialog message. The cases sit on
// each bound: a kGantryCoefficient of 1.0 passes and 1.01 fails, and kSetVarA allows 1023 but not
// 1024. For kLineSpeed only zero is refused, so -5 passes.
TEST(InstructionRecord, FieldChecksGiveTheDialogMessages) {
  struct CheckCase {
    Field field;
    double value;
    const char* message;  // nullptr: legal
  };
  const CheckCase cases[] = {
      {F::kLineAxisMask, 0, "没有选择参与插补的轴！"},
      {F::kLineAxisMask, 1, nullptr},
      {F::kLineSpeed, 0, "直线插补速度不能为0！"},
      {F::kLineSpeed, -5, nullptr},
      {F::kVelSpeed, -0.001, "匀速运动的速度不能为负数！"},
      {F::kVelSpeed, 0, nullptr},
      {F::kGantryCoefficient, 1.0, nullptr},
      {F::kGantryCoefficient, 1.01, "位置偏差修正系数必须小于等于1 ！"},
      {F::kGantryCoefficient, -0.1, "位置偏差修正系数和最大值必须大于等于0 ！"},
      {F::kLineVelRadius, 0, "半径必须大于0！"},
      {F::kAdInputHigh, 10, nullptr},
      {F::kAdInputHigh, 10.5, "模拟量输入区间取值超出取值范围！"},
      {F::kDaOutputLow, -10, nullptr},
      {F::kDaOutputLow, -10.1, "模拟量输出区间取值超出取值范围！"},
      {F::kDaVoltage, 11, "模拟量输出超出范围！"},
      {F::kPwmDuty, 0, "PWM占空比输出超出范围！"},
      {F::kPwmDuty, 100, nullptr},
      {F::kPwmFrequency, 65536000, nullptr},
      {F::kPwmFrequency, 65536001, "PWM频率超出范围！"},
      {F::kDelaySeconds, -1, "延时时间不能小于0！"},
      {F::kLoopCount, 0, "循环次数必须大于0！"},
      {F::kSetVarA, 1023, nullptr},
      {F::kSetVarA, 1024, "全局变量ID超出范围！"},
      {F::kWaitSecondVariable, 1024, "比较值的全局变量ID超出范围！"},
      {F::kJumpLine, -1, "行号必须大于0！"},  // entered 0, stored 0-based
      {F::kJumpLine, 0, nullptr},
      {F::kParamEntry, 0, "请选择控制器参数！"},
      {F::kTimerNumber, 0, nullptr},  // no check
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(LayoutOf(c.field).name);
    // Messages are compared as strings with EXPECT_STREQ; a nullptr result is checked separately.
    const char* got = CheckFieldValue(c.field, c.value);
    if (c.message == nullptr)
      EXPECT_EQ(got, nullptr);
    else
      EXPECT_STREQ(got, c.message);
  }
  // A field with two checks lists them in the order the dialog applies them.
  std::vector<FieldCheck> gantry = ChecksOf(F::kGantryCoefficient);
  ASSERT_EQ(gantry.size(), 2u);
  EXPECT_EQ(gantry[0].kind, CheckKind::kAtMost);
  EXPECT_EQ(gantry[1].kind, CheckKind::kNotNegative);
  EXPECT_TRUE(ChecksOf(F::kTimerNumber).empty());

  InstructionRecord call(code::kCall);
  // A fresh call record has no program name and its Int reads zero, which gives the "no program"
  // message; once a name is set, Int is nonzero and the check passes.
  EXPECT_STREQ(CheckFieldValue(F::kCallProgram, double(call.Int(F::kCallProgram))), "还没有选择调用的程序！");
  call.SetText(F::kCallProgram, "P");
  EXPECT_EQ(CheckFieldValue(F::kCallProgram, double(call.Int(F::kCallProgram))), nullptr);
}

TEST(InstructionRecord, LayoutTableCoversEveryBuiltInTypeWithoutOverlaps) {
  // Built-in type codes whose records have a body; each must list at least one field.
  const int with_body[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 64, 65, 66, 67, 68, 69, 80, 81, 82, 83,
                           84, 85, 86, 87, 128, 129, 130, 131, 161, 162, 176, 177, 512};
  for (int type : with_body) {
    SCOPED_TRACE(type);
    std::vector<const FieldLayout*> fields = FieldsOfType(type);
    ASSERT_FALSE(fields.empty());
    std::set<size_t> used;
    for (const FieldLayout* f : fields) {
      // Variable-length tails (sync targets, device names, paths) are the last field of their type.
      size_t end = f->offset + FieldTypeWidth(f->type) * f->count;
      for (size_t b = f->offset; b < end; ++b) EXPECT_TRUE(used.insert(b).second) << f->name << " byte " << b;
    }
  }
  // Empty records and program-end records have no fields.
  EXPECT_TRUE(FieldsOfType(code::kEmpty).empty());
  EXPECT_TRUE(FieldsOfType(code::kProgramEnd).empty());
  // An unlisted code such as 9000 gets as many fields as code 512.
  EXPECT_EQ(FieldsOfType(9000).size(), FieldsOfType(512).size());
}

}  // namespace
}  // namespace zel
