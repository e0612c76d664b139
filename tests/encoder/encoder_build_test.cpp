// Whole builds: the queue walk, the thread checks, jump and loop resolution, extension lines, the
// messages in their order, and the "_tmp_.bin" image field by field.
#include <gtest/gtest.h>

#include <cstdlib>

#include "compile/build.h"
#include "compile/build_selection.h"
#include "encoder_test_support.h"
#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace zel::test {
namespace {

using F = Field;

InstructionRecord Call(const std::string& name, int mode) {
  InstructionRecord r(code::kCall);
  r.SetInt(F::kCallMode, mode);
  r.SetText(F::kCallProgram, name);
  return r;
}

InstructionRecord P2p(int axis, double length) {
  InstructionRecord r(code::kPointToPoint);
  r.SetInt(F::kP2pAxis, axis);
  r.SetInt(F::kP2pSpeedMode, 1);
  r.SetReal(F::kP2pSpeed, 2.0);
  r.SetReal(F::kP2pValue, length);
  return r;
}

InstructionRecord LineOver(uint16_t mask) {
  InstructionRecord r(code::kLine);
  r.SetInt(F::kLineAxisMask, mask);
  return r;
}

InstructionRecord Loop(int start) {
  InstructionRecord r(code::kLoop);
  r.SetInt(F::kLoopCount, 3);
  r.SetInt(F::kLoopStartLine, start);
  return r;
}

InstructionRecord WaitInput(int detect_action, int detect_line, int timeout_action, int timeout_line) {
  InstructionRecord r(code::kInput);
  r.SetInt(F::kInputDetectAction, detect_action);
  r.SetInt(F::kInputDetectLine, detect_line);
  r.SetInt(F::kInputTimeoutAction, timeout_action);
  r.SetInt(F::kInputTimeoutLine, timeout_line);
  return r;
}

std::vector<uint8_t> InputBytes(int detect_action, int32_t detect, int timeout_action, int32_t timeout) {
  return Le().U16(28).U16(64).U16(0).U16(0).U16(uint16_t(timeout_action)).U16(uint16_t(detect_action)).I32(0)
      .I32(detect).I32(timeout).Zero(4);
}

const std::vector<uint8_t> kEmptyInstruction = Le().U16(8).U16(0).Zero(4);

class TempInstall {
 public:
  TempInstall() {
    char pattern[] = "/tmp/zel_encoder_XXXXXX";
    folder_ = mkdtemp(pattern);
  }
  ~TempInstall() { std::system(("rm -rf '" + folder_ + "'").c_str()); }
  const std::string& Folder() const { return folder_; }
  std::string Image() const { return folder_ + "/tmp/_tmp_.bin"; }

 private:
  std::string folder_;
};

// A build rig: slot programs are queued as a build queues them, then CompilePrograms runs.
struct BuildRig : EncoderRig {
  BuildRig() { inputs.check_line_references = true; }  // whole programs, as a build compiles them
  TempInstall install;  // a folder for extension data files
  std::vector<uint8_t> image;
  int Build(const std::vector<std::pair<std::string, uint32_t>>& slots, ExtensionExpander* expander = nullptr) {
    for (const auto& [name, slot] : slots) {
      queue.Enqueue(name, slot, "", 0, 0);
      if (slot >= 1 && slot <= 16) inputs.slot_names[slot - 1] = name;
    }
    ProgramCompiler compiler(queue, inputs, programs, sink, expander);
    int result = compiler.CompilePrograms(kModel, image);
    masks = {compiler.AxisMask(0), compiler.AxisMask(1)};
    return result;
  }
  std::vector<uint8_t> ImageBytes() const { return image; }
  // The code of the program with queue position `index` (0-based), read back through the table.
  std::vector<uint8_t> CodeOf(size_t index) const {
    std::vector<uint8_t> image = ImageBytes();
    const uint8_t* block = image.data() + 24;
    const uint8_t* entry = block + 84 + 16 * index;
    uint32_t size = GetU32(entry), offset = GetU32(entry + 8);
    return std::vector<uint8_t>(block + offset, block + offset + size);
  }
};

TEST(EncoderBuildTest, WritesTheWholeImageOfATwoThreadBuild) {
  BuildRig rig;
  rig.programs.Add("A", kModel, {P2p(0, 1.0), Call("C", 0)});
  rig.programs.Add("B", kModel, {[] {
                     InstructionRecord r(code::kDelay);
                     r.SetReal(F::kDelaySeconds, 0.5);
                     return r;
                   }()});
  rig.programs.Add("C", kModel, {InstructionRecord(code::kProgramEnd)});
  rig.inputs.variables = {{5, 1.5}, {600, -2.25}};
  // Slot 16 names a program that is not queued (as in a configuration download): it gets the next ID
  // in the thread table and is not compiled.
  rig.inputs.slot_names[15] = "Ghost";
  rig.inputs.build_time = 0x6543210F;
  ASSERT_EQ(rig.Build({{"A", 1}, {"B", 9}}), 0);
  EXPECT_EQ(rig.sink.Codes(), (std::vector<int>{kMsgCompiling, kMsgCompiling, kMsgCompiling}));
  EXPECT_EQ(rig.sink.messages[2].job.program, "C");
  EXPECT_EQ(rig.sink.messages[2].job.caller, "A");
  EXPECT_EQ(rig.sink.messages[2].job.caller_kind, 83);
  EXPECT_EQ(rig.sink.messages[2].job.caller_line, 1);
  EXPECT_EQ(rig.queue.Size(), 0u);

  std::vector<uint8_t> image = rig.ImageBytes();
  ASSERT_EQ(image.size(), 264u);  // 24 header + 168 table + 52 + 12 + 8 code
  const uint32_t build_time = GetU32(image.data() + 24 + 4);
  EXPECT_EQ(build_time, 0x6543210Fu);  // the build's clock

  // n = 3 programs (A 1, B 2, C 3), v = 2 values: H = 88 + 16 x (3 + 2) = 168; the variable table at
  // 88 + 16 x 3 = 136; code of A at 168, of B at 168 + 52 = 220, of C at 220 + 12 = 232.
  Le expected;
  expected.U8('Q').U8('V').U8('X').U8(0).I32(11).I32(1).I32(0).I32(168).I32(1);
  expected.U32(0x01804016).U32(build_time).U16(168).U16(3).U32(136).U32(2);
  expected.U32(1).Zero(4 * 7);           // main thread 1: slot 1 = A
  expected.U32(2).Zero(4 * 6).U32(4);    // main thread 2: slot 9 = B, slot 16 = Ghost (ID 4)
  expected.U32(52).U32(1).U32(168).U32(2);
  expected.U32(12).U32(2).U32(220).U32(1);
  expected.U32(8).U32(3).U32(232).U32(1);
  expected.Zero(4);
  expected.I32(5).Zero(4).F64(1.5);
  expected.I32(600).Zero(4).F64(-2.25);
  // A: P2P X, own speed 2 -> 65536 x 2 = 131072; accel 65.536 x 50 = 3276.8 -> 3276; decel
  // 65.536 x 40 = 2621.44 -> 2621; length 1 -> 1000 pulses; then the call of C (ID 3, mode 0).
  expected.U16(40).U16(3).U16(0).U16(0).U16(1).U16(0).I32(131072).I32(0).I32(0).I32(3276).I32(2621)
      .I32(1000).Zero(4);
  expected.U16(12).U16(83).U16(3).U16(0).Zero(4);
  // B: 0.5 s -> 500 ms.  C: program end.
  expected.U16(12).U16(80).I32(500).Zero(4);
  expected.U16(8).U16(88).Zero(4);
  EXPECT_EQ(image, expected.Bytes());
}

TEST(EncoderBuildTest, CompilesASubProgramCalledTwiceOnce) {
  BuildRig rig;
  rig.programs.Add("M", kModel, {Call("S", 0), Call("S", 0)});
  rig.programs.Add("S", kModel, {InstructionRecord(code::kEmpty)});
  ASSERT_EQ(rig.Build({{"M", 1}}), 0);
  EXPECT_EQ(rig.sink.Codes(), (std::vector<int>{kMsgCompiling, kMsgCompiling}));
  EXPECT_EQ(rig.programs.reads, 2);
  // Both calls carry S's ID 2.
  EXPECT_EQ(rig.CodeOf(0), std::vector<uint8_t>(Le().U16(12).U16(83).U16(2).U16(0).Zero(4)
                                                    .U16(12).U16(83).U16(2).U16(0).Zero(4)));
  EXPECT_EQ(rig.CodeOf(1), kEmptyInstruction);
}

TEST(EncoderBuildTest, ChecksTheAxesOfTheMainThreads) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, uint32_t>> slots;
    int model_axes;
    int result;
  };
  const std::vector<Case> cases = {
      {"slot 3 and slot 9 both move Z", {{"LineZ", 3}, {"P2pZ", 9}}, 16, kMsgThreadsShareAxis},
      {"the same axis twice in one thread", {{"LineZ", 1}, {"P2pZ", 2}}, 16, 0},
      {"different axes in the two threads", {{"LineZ", 1}, {"P2pY", 9}}, 16, 0},
      {"axis index 4 on a 4-axis model", {{"P2pAxis4", 1}}, 4, kMsgTooManyAxes},
      {"axis index 4 when the model gives no count", {{"P2pAxis4", 9}}, 0, kMsgTooManyAxes},
      {"axis index 3 on a 4-axis model", {{"P2pAxis3", 1}}, 4, 0},
      {"a special program marks nothing", {{"P2pAxis4", 0}}, 4, 0},
      {"a sub-program's axes count for its caller's thread", {{"CallsAxis4", 2}}, 4, kMsgTooManyAxes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BuildRig rig;
    rig.programs.Add("LineZ", kModel, {LineOver(0b100)});
    rig.programs.Add("P2pZ", kModel, {P2p(2, 1)});
    rig.programs.Add("P2pY", kModel, {P2p(1, 1)});
    rig.programs.Add("P2pAxis4", kModel, {P2p(4, 1)});
    rig.programs.Add("P2pAxis3", kModel, {P2p(3, 1)});
    rig.programs.Add("CallsAxis4", kModel, {Call("P2pAxis4", 0)});
    rig.inputs.model_axes = c.model_axes;
    EXPECT_EQ(rig.Build(c.slots), c.result);
    std::vector<int> codes = rig.sink.Codes();
    ASSERT_FALSE(codes.empty());
    if (c.result != 0) {
      // Exactly one failure message, last, after the compile messages; no image.
      EXPECT_EQ(codes.back(), c.result);
      EXPECT_EQ(std::count(codes.begin(), codes.end(), kMsgCompiling), int(codes.size()) - 1);
      EXPECT_FALSE(rig.sink.messages.back().has_job);
      EXPECT_TRUE(rig.image.empty());
    } else {
      EXPECT_FALSE(rig.image.empty());
    }
    EXPECT_EQ(rig.queue.Size(), 0u);
  }
}

TEST(EncoderBuildTest, RefusesALoopThatDoesNotStartBeforeItself) {
  BuildRig rig;
  rig.programs.Add("M", kModel, {InstructionRecord(code::kEmpty), InstructionRecord(code::kEmpty), Loop(2)});
  EXPECT_EQ(rig.Build({{"M", 1}}), kMsgProgramCheckFinding);
  ASSERT_EQ(rig.sink.Codes(), (std::vector<int>{kMsgCompiling, kMsgProgramCheckFinding}));
  EXPECT_EQ(BuildMessageText(rig.sink.messages[1].code, &rig.sink.messages[1].job),
            "程序文件\"M\"第3行：循环的开始行第3行不在循环之前。");
  EXPECT_TRUE(rig.image.empty());
}

TEST(EncoderBuildTest, ResolvesLoopStartsThroughTheLineTable) {
  BuildRig rig;
  // Line 1 (reserved code 160) produces nothing, so line 2 is instruction 1. The loop on line 3
  // starts on line 2, which lies before it although it is not below the count of instructions made
  // so far (2): the loop is legal and its start becomes instruction 1.
  rig.programs.Add("M", kModel,
                   {InstructionRecord(code::kEmpty), InstructionRecord(code::kReserved160),
                    InstructionRecord(code::kEmpty), Loop(2), Loop(0)});
  ASSERT_EQ(rig.Build({{"M", 1}}), 0);
  EXPECT_EQ(rig.CodeOf(0), std::vector<uint8_t>(Le().Append(kEmptyInstruction).Append(kEmptyInstruction)
                                                    .U16(20).U16(82).I32(0).I32(3).I32(1).Zero(4)
                                                    .U16(20).U16(82).I32(0).I32(3).I32(0).Zero(4)));
}

TEST(EncoderBuildTest, ResolvesInputJumpsUntilTheFirstTargetOutsideTheCode) {
  BuildRig rig;
  // Lines: 0 empty, 1 reserved (no code), 2..4 inputs; 4 instructions in all, line table
  // {0, 1, 1, 2, 3}. Targets in order: 2 -> 1, 0 -> 0, then 99 is not below 4 and stops the
  // replacement: the later 0 and 3 keep their line numbers. Action 2 (pause) is not a jump.
  rig.inputs.check_line_references = false;  // the encoder's own resolution, past the program check
  rig.programs.Add("M", kModel,
                   {InstructionRecord(code::kEmpty), InstructionRecord(code::kReserved160),
                    WaitInput(3, 2, 3, 0), WaitInput(3, 99, 3, 0), WaitInput(3, 3, 2, 4)});
  ASSERT_EQ(rig.Build({{"M", 1}}), 0);
  EXPECT_EQ(rig.CodeOf(0), std::vector<uint8_t>(Le().Append(kEmptyInstruction)
                                                    .Append(InputBytes(3, 1, 3, 0))
                                                    .Append(InputBytes(3, 99, 3, 0))
                                                    .Append(InputBytes(3, 3, 2, 4))));
}

// A jump, a condition or an input that names a line the program does not have, a loop that does not
// start before itself, a call, a timer or a condition that starts a program that is not there: each
// fails the build with one message naming its line, all before anything is encoded.
TEST(EncoderBuildTest, TheProgramCheckFailsTheBuildNamingEveryLine) {
  InstructionRecord jump(code::kJump);
  jump.SetInt(Field::kJumpLine, 39);
  InstructionRecord timer(code::kTimer);
  timer.SetText(F::kTimerProgram, "Gone");
  InstructionRecord condition(code::kIfVariable);
  condition.SetInt(F::kIfAction, 0);  // calls a program rather than jumping
  condition.SetText(F::kIfProgram, "S");
  struct Case {
    const char* what;
    std::vector<InstructionRecord> lines;
    std::vector<std::string> messages;  // after "正在编译程序"
  } cases[] = {
      {"references past the end",
       {InstructionRecord(code::kEmpty), WaitInput(3, 2, 3, 0), WaitInput(3, 99, 3, 0), jump},
       {"程序文件\"M\"第3行：输入检测指向第100行，程序只有4行。", "程序文件\"M\"第4行：跳转指向第40行，程序只有4行。"}},
      {"programs that are not there beside one that is",
       {Call("Missing", 0), timer, condition, Call("S", 1), Call("", 0)},
       {"程序文件\"M\"第1行：调用的程序“Missing”不存在。", "程序文件\"M\"第2行：调用的程序“Gone”不存在。",
        "程序文件\"M\"第5行：没有选择调用的程序。"}},
      {"a loop after a jump nowhere",
       {jump, Loop(1)},
       {"程序文件\"M\"第1行：跳转指向第40行，程序只有2行。", "程序文件\"M\"第2行：循环的开始行第2行不在循环之前。"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BuildRig rig;
    rig.programs.Add("M", kModel, c.lines);
    rig.programs.Add("S", kModel, {Rec(0)});
    EXPECT_EQ(rig.Build({{"M", 1}}), kMsgProgramCheckFinding);
    std::vector<std::string> texts;
    for (const auto& m : rig.sink.messages) texts.push_back(BuildMessageText(m.code, &m.job));
    std::vector<std::string> expected = {"正在编译程序： \"M\" "};
    expected.insert(expected.end(), c.messages.begin(), c.messages.end());
    EXPECT_EQ(texts, expected);
    EXPECT_TRUE(rig.image.empty());
  }
}

// The check's warnings are lines of the build, which goes on: only findings refuse it.
TEST(EncoderBuildTest, ProgramWarningsAreShownAndTheBuildGoesOn) {
  BuildRig rig;
  rig.inputs.program_warnings = [](const std::string& name, const ProgramData& program) {
    std::vector<ProgramFinding> warnings;
    if (name == "M" && program.records.size() == 2) warnings.push_back({1, "第2行：圆弧的起点不对", true});
    return warnings;
  };
  rig.programs.Add("M", kModel, {Rec(0), Call("S", 0)});
  rig.programs.Add("S", kModel, {Rec(0)});
  ASSERT_EQ(rig.Build({{"M", 1}}), 0);
  std::vector<std::string> texts;
  for (const auto& m : rig.sink.messages) texts.push_back(BuildMessageText(m.code, &m.job));
  EXPECT_EQ(texts, (std::vector<std::string>{"正在编译程序： \"M\" ", "警告：程序文件\"M\"第2行：圆弧的起点不对。",
                                             "正在编译程序： \"S\" "}));
  EXPECT_FALSE(rig.image.empty());
}

TEST(EncoderBuildTest, CompilesEmptyLinesToEightByteInstructions) {
  BuildRig rig;
  rig.programs.Add("M", kModel, {Rec(0), Rec(0), Rec(0)});
  ASSERT_EQ(rig.Build({{"M", 1}}), 0);
  EXPECT_EQ(rig.CodeOf(0), std::vector<uint8_t>(Le().Append(kEmptyInstruction).Append(kEmptyInstruction)
                                                    .Append(kEmptyInstruction)));
  std::vector<uint8_t> image = rig.ImageBytes();
  EXPECT_EQ(GetU32(image.data() + 24 + 84 + 12), 3u);  // instruction count
}

TEST(EncoderBuildTest, RefusesAProgramOfAnotherModelBeforeEncoding) {
  BuildRig rig;
  rig.programs.Add("M", kModel + 1, {Call("S", 0)});
  EXPECT_EQ(rig.Build({{"M", 1}}), kMsgWrongModel);
  ASSERT_EQ(rig.sink.Codes(), (std::vector<int>{kMsgCompiling, kMsgWrongModel}));
  EXPECT_EQ(rig.sink.messages[1].job.program, "M");
  EXPECT_EQ(rig.sink.messages[1].job.target_model, kModel);
  // Nothing was encoded: the call did not reach S.
  EXPECT_EQ(rig.programs.reads, 1);
  EXPECT_TRUE(rig.image.empty());
}

TEST(EncoderBuildTest, RefusesAnInterpolatingSubThread) {
  struct Case {
    int mode;
    InstructionRecord sub_line;
    int result;
  };
  InstructionRecord arc(code::kArc);
  arc.SetInt(F::kArcSecondAxis, 1);
  const std::vector<Case> cases = {
      {1, LineOver(1), kMsgSubThreadInterpolates},
      {2, LineOver(1), kMsgSubThreadInterpolates},
      {2, arc, kMsgSubThreadInterpolates},
      {1, Rec(code::kPresetMove), kMsgSubThreadInterpolates},
      {0, LineOver(1), 0},  // a sub-program (not a thread) may interpolate
      {1, P2p(0, 1), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    BuildRig rig;
    rig.programs.Add("M", kModel, {Rec(0), Call("T", c.mode)});
    rig.programs.Add("T", kModel, {c.sub_line});
    EXPECT_EQ(rig.Build({{"M", 1}}), c.result);
    if (c.result == 0) continue;
    ASSERT_EQ(rig.sink.Codes(), (std::vector<int>{kMsgCompiling, c.result}));
    const BuildMessageJob& job = rig.sink.messages[1].job;
    EXPECT_EQ(job.program, "T");
    EXPECT_EQ(job.caller, "M");
    EXPECT_EQ(job.caller_kind, 83);
    EXPECT_EQ(job.caller_line, 1);
  }
}

TEST(EncoderBuildTest, LetsAnUnreadableSubThreadPassTheCheck) {
  // A called program that is not there is a finding of the program check, before the sub-thread check.
  BuildRig rig;
  rig.programs.Add("M", kModel, {Call("Missing", 1)});
  EXPECT_EQ(rig.Build({{"M", 1}}), kMsgProgramCheckFinding);
  ASSERT_EQ(rig.sink.Codes(), (std::vector<int>{kMsgCompiling, kMsgProgramCheckFinding}));
  EXPECT_EQ(rig.sink.messages[1].job.finding, "第1行：调用的程序“Missing”不存在");

  BuildRig damaged;
  damaged.programs.Add("M", kModel, {Call("Old", 2)});
  damaged.programs.AddBroken("Old", ProgramReadResult::kBadHeader);
  EXPECT_EQ(damaged.Build({{"M", 1}}), kMsgProgramBadVersion);
  EXPECT_EQ(damaged.sink.Codes(), (std::vector<int>{kMsgCompiling, kMsgCompiling, kMsgProgramBadVersion}));
}

TEST(EncoderBuildTest, ReportsAnEmptyQueue) {
  BuildRig rig;
  EXPECT_EQ(rig.Build({}), kMsgNothingToBuild);
  EXPECT_EQ(rig.sink.Codes(), (std::vector<int>{kMsgNothingToBuild}));
}

TEST(EncoderBuildTest, ConditionsAndTimersReachTheirPrograms) {
  BuildRig rig;
  InstructionRecord call_if(code::kIfVariable);
  call_if.SetInt(F::kIfAction, 0);
  call_if.SetText(F::kIfProgram, "OnTrue");
  InstructionRecord timer(code::kTimer);
  timer.SetInt(F::kTimerNumber, 2);
  timer.SetInt(F::kTimerDelay, 250);
  timer.SetText(F::kTimerProgram, "OnTime");
  rig.programs.Add("M", kModel, {call_if, timer});
  rig.programs.Add("OnTrue", kModel, {Rec(0)});
  rig.programs.Add("OnTime", kModel, {Rec(0)});
  ASSERT_EQ(rig.Build({{"M", 12}}), 0);
  EXPECT_EQ(rig.sink.messages[1].job.program, "OnTrue");
  EXPECT_EQ(rig.sink.messages[1].job.caller_kind, 84);
  EXPECT_EQ(rig.sink.messages[2].job.program, "OnTime");
  EXPECT_EQ(rig.sink.messages[2].job.caller_kind, 177);
  EXPECT_EQ(rig.sink.messages[2].job.caller_line, 1);
  EXPECT_EQ(rig.CodeOf(0), std::vector<uint8_t>(Le().U16(32).U16(84).Zero(8).F64(0).I32(0).I32(2).Zero(4)
                                                    .U16(16).U16(177).U16(2).U16(3).I32(250).Zero(4)));
}

// An extension library stand-in: writes its temporary program into the memory programs.
class FakeExpander : public ExtensionExpander {
 public:
  explicit FakeExpander(MemoryPrograms& programs) : programs_(programs) {}
  ExtensionStatus Expand(const ProgramData&, size_t line, int32_t model, std::string& temp) override {
    if (status != ExtensionStatus::kOk) return status;
    temp = "__Temp__ExtF__" + std::to_string(made++) + "__";
    programs_.Add(temp, model, {P2p(0, 1)});
    expanded_lines.push_back(line);
    return status;
  }
  void DeleteTemporary(const std::string& temp) override { deleted.push_back(temp); }
  ExtensionStatus status = ExtensionStatus::kOk;
  int made = 0;
  std::vector<size_t> expanded_lines;
  std::vector<std::string> deleted;

 private:
  MemoryPrograms& programs_;
};

// An extension line of `type` whose data file exists (or not) in the rig's folder.
InstructionRecord ExtensionLine(const BuildRig& rig, int type, bool data_file_exists = true) {
  const std::string data_file = rig.install.Folder() + "/ext.dat";
  if (data_file_exists) WriteFileAtomic(data_file, std::string("x"));
  InstructionRecord ext(type);
  ext.SetText(F::kExtDataPath, data_file);
  return ext;
}

TEST(EncoderBuildTest, ExpandsExtensionLinesIntoCallsOfTemporaryPrograms) {
  BuildRig rig;
  InstructionRecord ext = ExtensionLine(rig, 600);
  rig.programs.Add("M", kModel, {Rec(0), ext, LineOver(0b10)});
  FakeExpander expander(rig.programs);
  ASSERT_EQ(rig.Build({{"M", 9}}, &expander), 0);
  EXPECT_EQ(rig.sink.Codes(), (std::vector<int>{kMsgCompiling, kMsgExtTempProgram, kMsgCompiling}));
  EXPECT_EQ(rig.sink.messages[1].job.temp_program, "__Temp__ExtF__0__");
  EXPECT_EQ(rig.sink.messages[2].job.caller_kind, 83);
  EXPECT_EQ(rig.sink.messages[2].job.caller_line, 1);
  EXPECT_EQ(expander.expanded_lines, std::vector<size_t>{1});
  EXPECT_EQ(expander.deleted, std::vector<std::string>{"__Temp__ExtF__0__"});
  // The line became a wait-mode call of the temporary program (ID 2); its P2P of X marks thread 2.
  std::vector<uint8_t> code = rig.CodeOf(0);
  ASSERT_GE(code.size(), 20u);
  EXPECT_EQ(std::vector<uint8_t>(code.begin() + 8, code.begin() + 20),
            std::vector<uint8_t>(Le().U16(12).U16(83).U16(2).U16(0).Zero(4)));
  EXPECT_EQ(rig.masks[1], 0b11);
}

TEST(EncoderBuildTest, ReportsEachExtensionFailureWithItsLine) {
  struct Case {
    const char* what;
    bool data_file_exists;
    bool with_expander;
    ExtensionStatus status;
    int result;
  };
  const std::vector<Case> cases = {
      {"data file missing", false, true, ExtensionStatus::kOk, kMsgExtDataFileMissing},
      {"no extension library", true, false, ExtensionStatus::kOk, kMsgExtLibraryMismatch},
      {"library mismatch", true, true, ExtensionStatus::kLibraryMismatch, kMsgExtLibraryMismatch},
      {"parse error", true, true, ExtensionStatus::kParseError, kMsgExtParseError},
      {"unsupported", true, true, ExtensionStatus::kUnsupported, kMsgExtUnsupported},
      {"not found", true, true, ExtensionStatus::kNotFound, kMsgExtNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BuildRig rig;
    InstructionRecord ext = ExtensionLine(rig, 512, c.data_file_exists);
    rig.programs.Add("M", kModel, {Rec(0), Rec(0), ext});
    FakeExpander expander(rig.programs);
    expander.status = c.status;
    EXPECT_EQ(rig.Build({{"M", 1}}, c.with_expander ? &expander : nullptr), c.result);
    ASSERT_EQ(rig.sink.Codes(), (std::vector<int>{kMsgCompiling, c.result}));
    EXPECT_EQ(rig.sink.messages[1].job.current_index, 2);
    EXPECT_EQ(rig.sink.messages[1].job.program, "M");
  }
}

TEST(EncoderBuildTest, DeletesTemporaryProgramsWhenTheBuildFails) {
  BuildRig rig;
  InstructionRecord ext = ExtensionLine(rig, 512);
  // Thread 1 expands an extension into a program moving X; thread 2 moves X too.
  rig.programs.Add("M", kModel, {ext});
  rig.programs.Add("N", kModel, {P2p(0, 1)});
  FakeExpander expander(rig.programs);
  EXPECT_EQ(rig.Build({{"M", 1}, {"N", 9}}, &expander), kMsgThreadsShareAxis);
  EXPECT_EQ(expander.deleted, std::vector<std::string>{"__Temp__ExtF__0__"});
}

// Two programs of 12483 lines over all 16 axes (92 bytes each) and 53046 empty lines (8 bytes):
// 1148436 + 424368 = 1572804 bytes each; with H = 88 + 16 x 2 = 120 the image is exactly
// 120 + 2 x 1572804 = 3145728 bytes, which is refused; one empty line less fits.
TEST(EncoderBuildTest, RefusesAnImageOfThreeMegabytes) {
  for (int dropped : {0, 1}) {
    SCOPED_TRACE(dropped);
    BuildRig rig;
    std::vector<InstructionRecord> a(12483, LineOver(0xFFFF));
    a.resize(12483 + 53046 - size_t(dropped), Rec(0));
    std::vector<InstructionRecord> b(12483, LineOver(0xFFFF));
    b.resize(12483 + 53046, Rec(0));
    rig.programs.Add("A", kModel, a);
    rig.programs.Add("B", kModel, b);
    // Both move all axes: they share one thread.
    int result = rig.Build({{"A", 1}, {"B", 2}});
    if (dropped == 0) {
      EXPECT_EQ(result, kMsgImageTooLarge);
      EXPECT_EQ(rig.sink.Codes().back(), kMsgImageTooLarge);
      EXPECT_TRUE(rig.image.empty());
    } else {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(rig.ImageBytes().size(), 24u + 3145728u - 8u);
    }
  }
}

TEST(EncoderBuildTest, WarnsAboutTooManyControlTargetChanges) {
  FollowTargets follow;
  follow.analogInput = {FollowTarget{}};
  InstructionRecord control(code::kAnalogInput);
  control.SetInt(F::kAdMode, 1);
  InstructionRecord module_only = control;  // channel off, but a control module chosen
  module_only.SetInt(F::kAdOff, 1);
  module_only.SetInt(F::kAdModule, 1);
  InstructionRecord off = control;  // channel off, module 0: not a change
  off.SetInt(F::kAdOff, 1);
  struct Case {
    std::vector<InstructionRecord> lines;
    bool warned;
  };
  // A 4-axis model allows four changes; the fifth warns and the build goes on.
  const std::vector<Case> cases = {
      {{control, control, module_only, control, off, off}, false},
      {{control, control, module_only, control, module_only}, true},
  };
  for (const Case& c : cases) {
    BuildRig rig;
    rig.inputs.follow = &follow;
    rig.inputs.model_axes = 4;
    rig.programs.Add("M", kModel, c.lines);
    EXPECT_EQ(rig.Build({{"M", 1}}), 0);
    std::vector<int> expected{kMsgCompiling};
    if (c.warned) expected.push_back(kMsgTooManyControlChanges);
    EXPECT_EQ(rig.sink.Codes(), expected);
    EXPECT_FALSE(rig.image.empty());
  }
}

TEST(EncoderBuildTest, RefusesAProgramTableBeyondItsSizeField) {
  // H is a 16-bit field: 88 + 16 x (1 + 4090) = 65544 does not fit; 4089 values (65528) do.
  for (size_t values : {size_t(4090), size_t(4089)}) {
    BuildRig rig;
    rig.programs.Add("M", kModel, {Rec(0)});
    rig.inputs.variables.assign(values, VariableInitValue{1, 0.0});
    const int result = rig.Build({{"M", 1}});
    EXPECT_EQ(result, values == 4090 ? kMsgProgramTableTooLarge : 0);
    EXPECT_EQ(!rig.image.empty(), result == 0);
  }
}

}  // namespace
}  // namespace zel::test

namespace zel::test {
namespace {

// A build of an installation: programs from "<inst>/save", slot names from the build selection,
// factors from the factory settings, the image in "<inst>/tmp" (made when missing).
TEST(EncoderBuildTest, BuildsFromTheInstallationFolder) {
  TempInstall install;
  ASSERT_TRUE(MakeFolder(install.Folder() + "/save"));
  ASSERT_EQ(WriteProgram(install.Folder(), "Main", kModel, {P2p(0, 1.0)}, nullptr), ProgramWriteResult::kOk);
  BuildInput input;
  input.install_folder = install.Folder();
  input.selection.slot_programs[0] = "Main";
  auto run = [&input](RecordingSink& sink) {
    zel::Build build(input);
    BuildRefusal refusal{};
    EXPECT_TRUE(build.CheckSelection(refusal));
    EXPECT_TRUE(build.QueuePrograms(sink));
    return build.Run(sink);
  };
  RecordingSink sink;
  ASSERT_EQ(run(sink), BuildOutcome::kMade);
  EXPECT_EQ(sink.Codes(), (std::vector<int>{kMsgCompiling, kMsgBuildSucceeded}));
  std::vector<uint8_t> image;
  ASSERT_EQ(ReadFileBytes(install.Folder() + "/tmp/_tmp_.bin", image), ReadResult::kOk);
  // H = 88 + 16 = 104; one P2P of 40 bytes. Default factors D 1000, T 1000: length 1 -> 1000 pulses.
  ASSERT_EQ(image.size(), 24u + 104u + 40u);
  EXPECT_EQ(GetU32(image.data() + 24 + 20), 1u);  // slot 1 of main thread 1
  EXPECT_EQ(GetI32(image.data() + 24 + 104 + 32), 1000);

  // A slot program that moves axis index 4 on a model the catalogue does not know (4 axes).
  ASSERT_EQ(WriteProgram(install.Folder(), "Wide", kModel, {P2p(4, 1.0)}, nullptr), ProgramWriteResult::kOk);
  input.selection.slot_programs[1] = "Wide";
  RecordingSink wide;
  EXPECT_EQ(run(wide), BuildOutcome::kFailed);
  EXPECT_EQ(wide.Codes(), (std::vector<int>{kMsgCompiling, kMsgCompiling, kMsgTooManyAxes, kMsgBuildFailed}));
  EXPECT_FALSE(PathExists(install.Folder() + "/tmp/_tmp_.bin"));

  // The folder of the image is a plain file: neither the folder nor the file can be made.
  input.selection.slot_programs[1].clear();
  std::system(("rm -rf '" + install.Folder() + "/tmp'").c_str());
  ASSERT_TRUE(WriteFileAtomic(install.Folder() + "/tmp", std::string("not a folder")));
  RecordingSink blocked;
  EXPECT_EQ(run(blocked), BuildOutcome::kFailed);
  EXPECT_EQ(blocked.Codes(), (std::vector<int>{kMsgCompiling, kMsgImageWriteFailed, kMsgBuildFailed}));
}

}  // namespace
}  // namespace zel::test
