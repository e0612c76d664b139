// The build button and the build service end to end: real program files in a temporary installation,
// the encoder, both configuration blocks and the package, with the messages as the page lists them.
#include "services/build_service.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <functional>


#include "compile/build_messages.h"
#include "compile/package.h"
#include "compile/program_queue.h"
#include "core/instruction_record.h"
#include "core/program_file.h"
#include "platform/bytes.h"
#include "recording_sink.h"
#include "services/workspace.h"
#include "settings/system_settings.h"
#include "settings/factory_settings.h"
#include "temp_install.h"
#include "tests/support/thread_gate.h"

namespace zel {
namespace {

constexpr int32_t kModel = 0x0803;  // 3 axes in the test catalogue

// A call record naming another program; that program is queued and compiled with the caller.
InstructionRecord Call(const std::string& program) {
  InstructionRecord r(code::kCall);
  r.SetText(Field::kCallProgram, program);
  return r;
}

// An interpolation record on axis mask 1, used to trip the check that special programs hold no
// interpolation.
InstructionRecord Line() {
  InstructionRecord r(code::kLine);
  r.SetInt(Field::kLineAxisMask, 1);
  return r;
}

class BuildTest : public TempInstallTest {
 protected:
  // The hooks record everything the button reports: refusal lines, overwrite questions (answered
  // with confirm_), message clears and the finished name.
  void SetUp() override {
    TempInstallTest::SetUp();
    ws_ = std::make_unique<Workspace>(root_);
    LoadTestCatalogue(ws_->Models());
    sink_.SetInstallFolder(root_);
    hooks_.sink = &sink_;
    hooks_.refusal_line = [this](const std::string& line) { lines_.push_back(line); };
    hooks_.confirm_overwrite = [this] {
      ++questions_;
      return confirm_;
    };
    hooks_.clear_messages = [this] { ++clears_; };
    hooks_.finished = [this](BuildOutcome, const std::string& name) { written_ = name; };
  }
  // Waits for any running build so the worker is not still using the installation when the base
  // fixture tears down.
  void TearDown() override {
    builds_.Wait();
    TempInstallTest::TearDown();
  }

  void Program(const std::string& name, std::vector<InstructionRecord> records, int32_t model = kModel) {
    ASSERT_EQ(WriteProgram(root_, name, model, records, nullptr), ProgramWriteResult::kOk);
  }

  // Slots are one-based, with 1–8 in main thread 1 and 9–16 in main thread 2; slot 9 goes to
  // program_fields[8], which the selection saves as TH1_0.
  BuildButtonResult Press(const std::string& package, std::vector<std::pair<int, std::string>> slots,
                          uint32_t connected_model = 0) {
    BuildButtonInput input;
    input.package_field = package;
    for (const auto& [slot, name] : slots) input.program_fields[size_t(slot - 1)] = name;
    input.connected_model = connected_model;
    return builds_.Press(*ws_, input, hooks_);
  }
  // Wait returns only when the worker has finished, so the result holds for the whole build.
  bool Made() { return builds_.Wait() == BuildOutcome::kMade; }

  // Every build, made or failed, must leave none of these three files in tmp.
  bool NoIntermediateFiles() const {
    return !PathExists(Path("tmp/_tmp_.bin")) && !PathExists(Path("tmp/_tmp_.cfgp")) &&
           !PathExists(Path("tmp/_tmp_.cfgs"));
  }

  std::unique_ptr<Workspace> ws_;
  RecordingSink sink_;
  BuildButtonHooks hooks_;
  BuildService builds_;
  std::vector<std::string> lines_;
  int questions_ = 0, clears_ = 0;
  bool confirm_ = true;
  std::string written_;
};

TEST_F(BuildTest, TwoProgramsOneCallingAThird) {
  Program("A", {Call("C"), InstructionRecord(code::kEmpty)});
  Program("B", {InstructionRecord(code::kEmpty)});
  Program("C", {InstructionRecord(code::kEmpty)});
  ASSERT_EQ(Press("job", {{1, "A"}, {9, "B"}}), BuildButtonResult::kStarted);
  EXPECT_TRUE(Made());
  EXPECT_FALSE(builds_.Busy());

  // One code 6 per compiled program, in queue order: A and B from the slots, then C, which A
  // calls; the success lines follow.
  EXPECT_EQ(sink_.Codes(), (std::vector<int>{6, 6, 6, 200, 202, 204, 203}));
  std::vector<std::string> texts = sink_.Texts();
  ASSERT_EQ(texts.size(), 7u);
  EXPECT_EQ(texts[0], "正在编译程序： \"A\" ");
  EXPECT_EQ(texts[1], "正在编译程序： \"B\" ");
  EXPECT_EQ(texts[2], "正在编译程序： \"C\" ");
  EXPECT_EQ(texts[3], "生成成功！");
  EXPECT_EQ(texts[4], "生成的文件名为：job.zelExe");
  EXPECT_EQ(texts[5].rfind("生成时间：", 0), 0u);
  EXPECT_EQ(texts[6], "文件存放路径：" + root_ + "/build/");
  EXPECT_EQ(written_, "job");
  EXPECT_EQ(clears_, 1);
  EXPECT_TRUE(lines_.empty());

  // The package holds the three intermediate files whole, for the model of the programs, and its
  // checksum.
  std::vector<uint8_t> pkg = Get("build/job.zelExe");
  std::vector<uint8_t> p = Get("tmp/_tmp_.cfgp"), s = Get("tmp/_tmp_.cfgs"), b = Get("tmp/_tmp_.bin");
  // The package layout is a 44-byte header, then the parameter, system and program files, then the
  // checksum.
  ASSERT_EQ(pkg.size(), 44 + p.size() + s.size() + b.size() + kPackageChecksumSize);
  EXPECT_EQ(CheckPackageChecksum(pkg), PackageChecksum::kIntact);
  pkg.resize(pkg.size() - kPackageChecksumSize);
  // 24 + 66 × 8 = 552 bytes for the 3-axis model.
  EXPECT_EQ(p.size(), 24u + 66 * 8);  // 3-axis target model
  EXPECT_EQ(s.size(), 9896u);
  EXPECT_EQ(GetI32(&pkg[24]), kModel);
  EXPECT_EQ(std::vector<uint8_t>(pkg.begin() + 44, pkg.begin() + 44 + long(p.size())), p);
  EXPECT_EQ(std::vector<uint8_t>(pkg.end() - long(b.size()), pkg.end()), b);
  // Thread table of the program image: slot 1 of thread 1 is A (ID 1), slot 1 of thread 2 is B (ID 2).
  EXPECT_EQ(GetU32(&b[24 + 20]), 1u);
  EXPECT_EQ(GetU32(&b[24 + 20 + 32]), 2u);
  EXPECT_EQ(GetU16(&b[24 + 10]), 3u);  // three programs compiled

  // The selection was kept in the workspace and saved.
  EXPECT_EQ(ws_->Selection().slot_programs[8], "B");
  BuildSelection saved = ReadBuildSelection(Path("data/sd4.isd"));
  EXPECT_EQ(saved.package_name, "job");
  EXPECT_EQ(saved.slot_programs[0], "A");
  EXPECT_EQ(saved.slot_programs[8], "B");
}

// One program in two slots of the same thread is compiled once (a single code 6) and both slots
// point to ID 1.
TEST_F(BuildTest, TheSameProgramTwiceInOneThreadIsOneEntry) {
  Program("A", {InstructionRecord(code::kEmpty)});
  ASSERT_EQ(Press("job", {{1, "A"}, {2, "A"}}), BuildButtonResult::kStarted);
  EXPECT_TRUE(Made());
  EXPECT_EQ(sink_.Codes(), (std::vector<int>{6, 200, 202, 204, 203}));
  std::vector<uint8_t> b = Get("tmp/_tmp_.bin");
  EXPECT_EQ(GetU32(&b[24 + 20]), 1u);
  EXPECT_EQ(GetU32(&b[24 + 24]), 1u);
  EXPECT_EQ(GetU16(&b[24 + 10]), 1u);
}

// Each refusal happens before any worker starts, so no message codes, packages or intermediate
// files may appear.
TEST_F(BuildTest, RefusalsBeforeTheWorkerStarts) {
  Program("A", {InstructionRecord(code::kEmpty)});
  Program("A6", {InstructionRecord(code::kEmpty)}, 0x0806);
  struct Case {
    const char* what;
    std::string package;
    std::vector<std::pair<int, std::string>> slots;
    const char* line;
  } cases[] = {
      {"no package name", "", {{1, "A"}}, "生成失败！ 请先输入目标文件名。"},
      {"a package name leaving the build folder", "../x", {{1, "A"}}, "生成失败！ 请先输入目标文件名。"},
      // A name the selection file could not record as it is (it holds no line breaks).
      {"a package name with a line break", "a\nb", {{1, "A"}}, "生成失败！ 请先输入目标文件名。"},
      {"a package name with a tab", "a\tb", {{1, "A"}}, "生成失败！ 请先输入目标文件名。"},
      {"all program fields empty", "job", {}, "生成失败！ 请先选择程序。"},
      {"one program in both threads", "job", {{2, "A"}, {13, "A"}}, "主线程1和主线程2不能选择相同的程序。"},
      {"programs of two models", "job", {{1, "A"}, {16, "A6"}}, "有用于不同型号的程序文件被选择。"},
  };
  // lines_ is cleared for each case, so every refusal must report exactly one line.
  for (const Case& c : cases) {
    lines_.clear();
    EXPECT_EQ(Press(c.package, c.slots), BuildButtonResult::kRefused) << c.what;
    EXPECT_EQ(lines_, std::vector<std::string>{c.line}) << c.what;
    EXPECT_FALSE(builds_.Busy()) << c.what;
  }
  EXPECT_TRUE(sink_.Codes().empty());
  EXPECT_FALSE(PathExists(Path("build/job.zelExe")));
  EXPECT_FALSE(PathExists(Path("x.zelExe")));
  EXPECT_TRUE(NoIntermediateFiles());
}

TEST_F(BuildTest, AnExistingPackageIsReplacedOnlyWhenConfirmed) {
  Program("A", {InstructionRecord(code::kEmpty)});
  Put("build/job.zelExe", {1, 2, 3});
  confirm_ = false;
  // When the overwrite is declined, nothing is cleared and the old package bytes stay as they
  // were.
  EXPECT_EQ(Press("job", {{1, "A"}}), BuildButtonResult::kNotConfirmed);
  EXPECT_EQ(questions_, 1);
  EXPECT_EQ(clears_, 0);
  EXPECT_EQ(Get("build/job.zelExe"), (std::vector<uint8_t>{1, 2, 3}));
  confirm_ = true;
  ASSERT_EQ(Press("job", {{1, "A"}}), BuildButtonResult::kStarted);
  EXPECT_TRUE(Made());
  // The second press asks again, so a previous answer is never reused.
  EXPECT_EQ(questions_, 2);
  EXPECT_GT(Get("build/job.zelExe").size(), 3u);
}

// Besides line records, preset moves and arcs also count as interpolation for these programs.
TEST_F(BuildTest, InterpolatingSpecialProgramsAreRefused) {
  Program("A", {InstructionRecord(code::kEmpty)});
  Program("moves", {InstructionRecord(code::kEmpty), Line()});
  Program("preset", {InstructionRecord(code::kPresetMove)});
  Program("arc", {InstructionRecord(code::kArc)});
  struct Case {
    std::string OtherSection::*name;
    int irq;  // index for the interrupt programs, -1 otherwise
    const char* program;
    const char* text;
  } cases[] = {
      {nullptr, 2, "moves", "中断程序\"moves\"中不能有插补指令"},
      {&OtherSection::power, -1, "preset", "上电启动的程序\"preset\"中不能有插补指令"},
      {&OtherSection::emstop, -1, "arc", "急停程序\"arc\"中不能有插补指令"},
      {&OtherSection::reset, -1, "moves", "复位程序\"moves\"中不能有插补指令"},
  };
  for (const Case& c : cases) {
    // The factory settings are reset for each case, so only that case's special program is set.
    ws_->Factory() = FactorySettings();
    OtherSection& other = ws_->Factory().other;
    // Interrupt programs live in an array, so those cases use an index; the others use a member
    // pointer.
    if (c.irq >= 0)
      other.irq[size_t(c.irq)] = c.program;
    else
      other.*c.name = c.program;
    other.irq[0] = "A";  // a usable one before it is queued, then dropped with the queue
    RecordingSink sink;
    hooks_.sink = &sink;
    EXPECT_EQ(Press("job", {{1, "A"}}), BuildButtonResult::kRefused) << c.text;
    // The refusal is the only message, with no code 6 before it, so compilation never began.
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{c.text});
    EXPECT_FALSE(builds_.Busy());
  }
  EXPECT_FALSE(PathExists(Path("build/job.zelExe")));
}

TEST_F(BuildTest, SpecialProgramsGetTheirIdsInTheSystemBlock) {
  Program("A", {InstructionRecord(code::kEmpty)});
  Program("irq", {InstructionRecord(code::kEmpty)});
  Program("rst", {InstructionRecord(code::kEmpty)});
  ws_->Factory().other.irq[1] = "irq";
  ws_->Factory().other.reset = "rst";
  // Program A is both slot 1 and the power-on program; it is compiled once and keeps ID 1, so irq
  // and rst get IDs 2 and 3.
  ws_->Factory().other.power = "A";  // also slot 1: the same queue entry
  ASSERT_EQ(Press("job", {{1, "A"}}), BuildButtonResult::kStarted);
  EXPECT_TRUE(Made());
  EXPECT_EQ(sink_.Codes(), (std::vector<int>{6, 6, 6, 200, 202, 204, 203}));
  std::vector<uint8_t> s = Get("tmp/_tmp_.cfgs");
  ASSERT_EQ(s.size(), 9896u);
  const uint8_t* block = s.data() + 24;
  // This field is 1 because a power-on program is set; unset program fields hold 0.
  EXPECT_EQ(GetU16(block + 0x370), 1u);  // a power-on program is set
  EXPECT_EQ(GetI32(block + 0x378), 0);   // IRQ0
  EXPECT_EQ(GetI32(block + 0x37C), 2);   // IRQ1: queued after slot program A
  EXPECT_EQ(GetI32(block + 0x388), 1);   // power-on program A
  EXPECT_EQ(GetI32(block + 0x38C), 0);   // no emergency-stop program
  EXPECT_EQ(GetI32(block + 0x390), 3);   // reset
}

// A successful build runs first, so the check below shows that a failed build also removes files
// left by an earlier build.
TEST_F(BuildTest, FailuresLeaveNoPackageAndNoIntermediateFiles) {
  Program("A", {InstructionRecord(code::kEmpty)});
  // A previous build's files must not survive a failed build.
  ASSERT_EQ(Press("old", {{1, "A"}}), BuildButtonResult::kStarted);
  ASSERT_TRUE(Made());
  ASSERT_FALSE(NoIntermediateFiles());

  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> slots;
    uint16_t connected_model;  // for the system block's axis count
    int16_t y_axis_map;
    std::vector<int> codes;
  } cases[] = {
      // A program file that cannot be read is not compared by the button; the compiler reports it.
      {"missing program", {{1, "A"}, {2, "missing"}}, 0, 1, {6, 6, 1, 201}},
      // X and Y both on controller axis 0 of a 6-axis controller: only the system block's message.
      {"same controller axis", {{1, "A"}}, 0x0806, 0, {6, 106}},
  };
  for (const Case& c : cases) {
    RecordingSink sink;
    hooks_.sink = &sink;
    // Case 1 keeps Y on controller axis 1. Case 2 moves it to axis 0 together with X, which only
    // the system block rejects (code 106).
    ws_->Factory().usua.axis[1].axisMap = c.y_axis_map;
    ASSERT_EQ(Press("job", c.slots, c.connected_model), BuildButtonResult::kStarted) << c.what;
    EXPECT_EQ(builds_.Wait(), BuildOutcome::kFailed) << c.what;
    EXPECT_FALSE(builds_.Busy()) << c.what;
    EXPECT_EQ(sink.Codes(), c.codes) << c.what;
    EXPECT_FALSE(PathExists(Path("build/job.zelExe"))) << c.what;
    EXPECT_TRUE(NoIntermediateFiles()) << c.what;
  }
}

// A hand-edited initial value its variable cannot hold fails the build naming the variable; a sound
// list builds.
TEST_F(BuildTest, AnInitialValueItsVariableCannotHoldFailsTheBuild) {
  // Variable 5 takes only integers within the int32 range, and variable 600 takes values up to
  // ±3.4e+38, as the expected texts show.
  Program("A", {InstructionRecord(code::kEmpty)});
  struct Case {
    VariableInit init;
    std::string text;  // "" when the build is made
  } cases[] = {
      {{5, 12}, ""},
      {{600, 12.5}, ""},
      {{5, 12.5}, "全局变量5的初始值12.5超出范围，应为 -2147483648 到 2147483647 之间的整数。"},
      {{7, 9999999999}, "全局变量7的初始值9999999999超出范围，应为 -2147483648 到 2147483647 之间的整数。"},
      {{600, 1e39}, "全局变量600的初始值1e+39超出范围，应在 -3.4e+38 到 3.4e+38 之间。"},
  };
  for (const Case& c : cases) {
    RecordingSink sink;
    hooks_.sink = &sink;
    ws_->VariableInits().entries = {c.init};
    // The package is removed first, so the check after a failure reflects this case only.
    std::filesystem::remove(Path("build/vars.zelExe"));
    ASSERT_EQ(Press("vars", {{1, "A"}}), BuildButtonResult::kStarted) << c.text;
    const BuildOutcome outcome = builds_.Wait();
    if (c.text.empty()) {
      EXPECT_EQ(outcome, BuildOutcome::kMade);
      continue;
    }
    EXPECT_EQ(outcome, BuildOutcome::kFailed) << c.text;
    const std::vector<std::string> texts = sink.Texts();
    // The variable message may come among other messages, so it is searched for rather than
    // compared in place.
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.text), texts.end()) << c.text;
    EXPECT_FALSE(PathExists(Path("build/vars.zelExe")));
  }
}

// A build that cannot write its package or its intermediate files says so, says nothing of success
// and leaves the saved selection as it was.
TEST_F(BuildTest, AFileThatCannotBeWrittenFailsTheBuildAndKeepsTheSavedSelection) {
  Program("A", {InstructionRecord(code::kEmpty)});
  // This first build saves a selection; the failing builds below must leave that file byte for
  // byte the same.
  ASSERT_EQ(Press("old", {{1, "A"}}), BuildButtonResult::kStarted);
  ASSERT_TRUE(Made());
  const std::vector<uint8_t> saved = Get("data/sd4.isd");
  ASSERT_FALSE(saved.empty());
  struct Case {
    const char* what;
    std::function<void()> block;
    std::function<void()> unblock;
  } cases[] = {
      {"a folder in the package's place", [&] { MakeFolder(Path("build/job.zelExe")); },
       [&] { std::filesystem::remove_all(Path("build/job.zelExe")); }},
      {"a plain file in the place of tmp",
       [&] {
         std::filesystem::remove_all(Path("tmp"));
         Put("tmp", {1});
       },
       [&] { std::filesystem::remove_all(Path("tmp")); }},
  };
  for (const Case& c : cases) {
    c.block();
    sink_.Clear();
    // Set to a non-empty value first, so an empty result shows the finished hook was called with
    // no package name.
    written_ = "unchanged";
    ASSERT_EQ(Press("job", {{1, "A"}}), BuildButtonResult::kStarted) << c.what;
    EXPECT_FALSE(Made()) << c.what;
    // Both blocked paths end in the same codes: one compile (6), a save failure (102) and the
    // failure line (201).
    EXPECT_EQ(sink_.Codes(), (std::vector<int>{6, 102, 201})) << c.what;
    EXPECT_TRUE(written_.empty()) << c.what;
    EXPECT_EQ(Get("data/sd4.isd"), saved) << c.what;
    c.unblock();
  }
}

// The build is driven step by step without the button. The messages stop at 200, yet the package
// file is still written.
TEST_F(BuildTest, DebugBuildWritesThePackageWithoutItsLines) {
  Program("A", {InstructionRecord(code::kEmpty)});
  ws_->Selection().slot_programs[0] = "A";
  ws_->Selection().package_name = "__debug__";
  BuildInput input = SnapshotBuildInput(*ws_, 0, 1);
  input.write_package = false;
  Build build(std::move(input));
  BuildRefusal refusal{};
  ASSERT_TRUE(build.CheckSelection(refusal));
  ASSERT_TRUE(build.QueuePrograms(sink_));
  EXPECT_EQ(build.Run(sink_), BuildOutcome::kMade);
  EXPECT_EQ(sink_.Codes(), (std::vector<int>{6, 200}));
  EXPECT_TRUE(PathExists(Path("build/__debug__.zelExe")));
}

// A sink that holds the worker at its first message until released.
class GateSink : public BuildMessageSink, public test::ThreadGate {
 public:
  // Every message blocks in Hold, so the worker stops at its first message until Open is called.
  void Send(int, const BuildMessageJob*) override { Hold(); }
};

TEST_F(BuildTest, TheButtonDoesNothingWhileABuildRuns) {
  Program("A", {InstructionRecord(code::kEmpty)});
  GateSink gate;
  hooks_.sink = &gate;
  ASSERT_EQ(Press("job", {{1, "A"}}), BuildButtonResult::kStarted);
  gate.WaitReached();
  EXPECT_TRUE(builds_.Busy());
  // A press with empty fields would normally be refused with a line; while a build runs it returns
  // kBusy and reports nothing.
  EXPECT_EQ(Press("", {}), BuildButtonResult::kBusy);
  EXPECT_TRUE(lines_.empty());
  gate.Open();
  EXPECT_TRUE(Made());
  EXPECT_FALSE(builds_.Busy());
}

}  // namespace
}  // namespace zel
