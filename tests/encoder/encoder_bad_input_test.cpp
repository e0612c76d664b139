// Records a crafted file may hold: axes, counts, lines and codes outside their ranges are refused with
// a message naming the line, or encoded without reading or writing outside any buffer.
#include <gtest/gtest.h>

#include <cmath>

#include <cstdlib>

#include "encoder_test_support.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace zel::test {
namespace {

using F = Field;

// Builds a record of the given type and sets each listed integer field on it in order.
InstructionRecord With(int type, std::initializer_list<std::pair<Field, int64_t>> fields) {
  InstructionRecord r(type);
  for (const auto& [field, value] : fields) r.SetInt(field, value);
  return r;
}

// index picks the element of a per-axis field; for example, index 1 is the Y target in the -inf
// case.
InstructionRecord WithReal(int type, Field field, double value, size_t index = 0) {
  InstructionRecord r(type);
  r.SetReal(field, value, index);
  return r;
}

// Each record is compiled as the second line, after an empty instruction. A refusal must therefore
// name line index 1 and the rig's program "P", and carry exactly one message.
TEST(EncoderBadInputTest, RefusesOrContainsOutOfRangeFields) {
  struct Case {
    const char* what;
    InstructionRecord record;
    int result;
    size_t code_size;  // when accepted
  };
  // Two home axes, with the second (index 1) set to axis 40, which is out of range.
  InstructionRecord home_list = With(code::kHome, {{F::kHomeCount, 2}});
  home_list.SetInt(F::kHomeAxes, 40, 1);
  // Analog follow targets: flag 0 is scaled per axis, flag 3 is unscaled and flag 9 is an unknown
  // flag. The analog input cases choose among them through kAdTarget, as their names show.
  FollowTargets follow;
  FollowTarget per_axis_speed;
  per_axis_speed.isG = 0;
  per_axis_speed.flag = 0;
  FollowTarget unscaled;
  unscaled.flag = 3;
  FollowTarget unknown_flag;
  unknown_flag.flag = 9;
  follow.analogInput = {per_axis_speed, unscaled, unknown_flag};
  follow.analogOutput = {per_axis_speed};
  follow.pwm = {per_axis_speed};

  // Accepted cases list the bytes the record adds. A line over all 16 axes adds 28 + 64, which is
  // 4 bytes per axis.
  const std::vector<Case> cases = {
      {"p2p axis 16", With(code::kPointToPoint, {{F::kP2pAxis, 16}}), kMsgBadInstructionData, 0},
      {"velocity axis 0xFFFF", With(code::kVelocity, {{F::kVelAxis, 0xFFFF}}), kMsgBadInstructionData, 0},
      {"arc first axis 20", With(code::kArc, {{F::kArcFirstAxis, 20}}), kMsgBadInstructionData, 0},
      {"arc second axis 16", With(code::kArc, {{F::kArcSecondAxis, 16}}), kMsgBadInstructionData, 0},
      {"gear slave 99", With(code::kElectronicGear, {{F::kGearSlave, 99}}), kMsgBadInstructionData, 0},
      {"gantry slave 16", With(code::kGantry, {{F::kGantrySlave, 16}}), kMsgBadInstructionData, 0},
      {"home count 17", With(code::kHome, {{F::kHomeCount, 17}}), kMsgBadInstructionData, 0},
      {"home count 0xFFFF", With(code::kHome, {{F::kHomeCount, 0xFFFF}}), kMsgBadInstructionData, 0},
      {"home list axis 40", home_list, kMsgBadInstructionData, 0},
      {"home single axis 16", With(code::kHome, {{F::kHomeAxes, 16}}), kMsgBadInstructionData, 0},
      {"set line speed axis 300", With(code::kSetLineVelocity, {{F::kSetLineVelAxis, 300}}),
       kMsgBadInstructionData, 0},
      {"change position axis -1", With(code::kSetPosition, {{F::kSetPosAxis, -1}}), kMsgBadInstructionData, 0},
      {"change position axis -1 from a variable",
       With(code::kSetPosition, {{F::kSetPosAxis, -1}, {F::kSetPosFromVariable, 1}}), 0, 20},
      {"tool compensation axis 16", With(code::kToolCompensation, {{F::kToolAxis, 16}}),
       kMsgBadInstructionData, 0},
      {"loop start -5", With(code::kLoop, {{F::kLoopStartLine, -5}}), kMsgBadInstructionData, 0},
      {"loop start far ahead", With(code::kLoop, {{F::kLoopStartLine, 70000}}), kMsgLoopStartNotBefore, 0},
      {"line over all 16 axes", With(code::kLine, {{F::kLineAxisMask, 0xFFFF}}), 0, 28 + 64},
      {"arc with every axis synchronous", With(code::kArc, {{F::kArcSecondAxis, 1}, {F::kArcSyncMask, 0xFFFF}}),
       0, 56 + 64},
      {"input jumps far away", With(code::kInput, {{F::kInputDetectAction, 3}, {F::kInputDetectLine, -1},
                                                   {F::kInputTimeoutAction, 3},
                                                   {F::kInputTimeoutLine, 0x7FFFFFFF}}),
       0, 28},
      {"parameter entry 0", With(code::kSetParameter, {{F::kParamEntry, 0}}), 0, 20},
      {"parameter entry 0xFFFF", With(code::kSetParameter, {{F::kParamEntry, 0xFFFF}}), 0, 20},
      {"analog input target 0xFFFF", With(code::kAnalogInput, {{F::kAdMode, 1}, {F::kAdTarget, 0xFFFF}}), 0, 44},
      {"analog input scaled on axis 300",
       With(code::kAnalogInput, {{F::kAdMode, 1}, {F::kAdAxisOrStorage, 300}}), kMsgBadInstructionData, 0},
      {"analog input unscaled on axis 300",
       With(code::kAnalogInput, {{F::kAdMode, 1}, {F::kAdTarget, 1}, {F::kAdAxisOrStorage, 300}}), 0, 44},
      {"analog input unknown flag on axis 300",
       With(code::kAnalogInput, {{F::kAdMode, 1}, {F::kAdTarget, 2}, {F::kAdAxisOrStorage, 300}}), 0, 44},
      {"analog output scaled on axis 16", With(code::kAnalogOutput, {{F::kDaAxis, 16}}), kMsgBadInstructionData, 0},
      {"pwm scaled on axis 16", With(code::kPwmOutput, {{F::kPwmAxis, 16}}), kMsgBadInstructionData, 0},
      // Program values that are no numbers never reach the controller.
      {"p2p distance NaN", WithReal(code::kPointToPoint, F::kP2pValue, std::nan("")), kMsgBadInstructionData, 0},
      {"delay +inf", WithReal(code::kDelay, F::kDelaySeconds, HUGE_VAL), kMsgBadInstructionData, 0},
      {"line target -inf on Y", WithReal(code::kLine, F::kLineTarget, -HUGE_VAL, 1), kMsgBadInstructionData, 0},
      {"negative type code", InstructionRecord(-3), 0, 0},
      {"code 179", InstructionRecord(179), 0, 0},
      {"code 511", InstructionRecord(511), 0, 0},
      {"reserved 178", InstructionRecord(178), 0, 0},
      {"code without encoding 13", InstructionRecord(13), 0, 0},
  };
  // A fresh rig per case, so messages from one case never show up in the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EncoderRig rig;
    rig.inputs.follow = &follow;
    int result = -1;
    std::vector<uint8_t> code = rig.CompileOne({InstructionRecord(code::kEmpty), c.record}, &result);
    EXPECT_EQ(result, c.result);
    if (c.result == 0) {
      // The 8 bytes come from the whole two-line compile; the empty first line and anything shared
      // are counted outside c.code_size.
      EXPECT_EQ(code.size(), 8 + c.code_size);
      EXPECT_TRUE(rig.sink.messages.empty());
    } else {
      ASSERT_EQ(rig.sink.Codes(), std::vector<int>{c.result});
      EXPECT_EQ(rig.sink.messages[0].job.current_index, 1);
      EXPECT_EQ(rig.sink.messages[0].job.program, "P");
    }
  }
}

TEST(EncoderBadInputTest, RefusesProgramsBeyondTheLineTableAndTheCodeBuffer) {
  {
    EncoderRig rig;
    int result = -1;
    // 65536 lines is the largest program accepted; one more line is refused with kMsgTooManyLines.
    rig.CompileOne(std::vector<InstructionRecord>(65536, InstructionRecord(code::kEmpty)), &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(rig.last_count, 65536u);
  }
  {
    EncoderRig rig;
    int result = -1;
    rig.CompileOne(std::vector<InstructionRecord>(65537, InstructionRecord(code::kEmpty)), &result);
    EXPECT_EQ(result, kMsgTooManyLines);
    EXPECT_EQ(rig.sink.Codes(), std::vector<int>{kMsgTooManyLines});
  }
  {
    // 65536 lines over all axes would need 65536 x 92 bytes = 6 MB: refused at the line that would
    // pass 3 MB, 3145728 / 92 = 34192.7 -> line 34192 (0-based).
    EncoderRig rig;
    InstructionRecord wide(code::kLine);
    wide.SetInt(F::kLineAxisMask, 0xFFFF);
    int result = -1;
    rig.CompileOne(std::vector<InstructionRecord>(65536, wide), &result);
    EXPECT_EQ(result, kMsgProgramCodeTooLarge);
    ASSERT_EQ(rig.sink.Codes(), std::vector<int>{kMsgProgramCodeTooLarge});
    // The wide line at index 34192 is the one whose code would pass the 3 MB limit.
    EXPECT_EQ(rig.sink.messages[0].job.current_index, 34192);
  }
}

TEST(EncoderBadInputTest, ReadsOnlyProgramsInsideTheSaveFolder) {
  char pattern[] = "/tmp/zel_encoder_src_XXXXXX";
  const std::string folder = mkdtemp(pattern);
  // The source reads only from folder/save. Names that would leave it are refused with
  // kCannotOpen.
  SavedProgramSource source(folder);
  ProgramData program;
  for (const char* name : {"../x", "..", "a/b", "a\\b", ""}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(source.Read(name, false, program), ProgramReadResult::kCannotOpen);
  }
  // After the save folder exists and Good is written there, Good reads back with its model and its
  // single record.
  MakeFolder(folder + "/save");
  ASSERT_EQ(WriteProgram(folder, "Good", kModel, {InstructionRecord(code::kEmpty)}, nullptr), ProgramWriteResult::kOk);
  EXPECT_EQ(source.Read("Good", true, program), ProgramReadResult::kOk);
  EXPECT_EQ(program.model, kModel);
  EXPECT_EQ(program.records.size(), 1u);
  // Removes the temporary folder that mkdtemp created.
  std::system(("rm -rf '" + folder + "'").c_str());
}

}  // namespace
}  // namespace zel::test
