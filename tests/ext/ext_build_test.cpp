// Extension lines in a build: the temporary program written for the build's model from the line's
// extension data, its call from the line, message 12, and no temporary program left afterwards,
// whether the build succeeds or fails.
#include <gtest/gtest.h>

#include <dirent.h>

#include <string>
#include <vector>

#include "compile/encoder.h"
#include "ext/ext_expand.h"
#include "ext_fixture.h"
#include "platform/bytes.h"
#include "platform/file.h"
#include "settings/factory_settings.h"

namespace zel::test {
namespace {

constexpr int32_t kModel = 0x8004;

InstructionBody InfoBody(std::initializer_list<std::pair<size_t, uint32_t>> words, int32_t kind) {
  InstructionBody body{};
  PutI32(body.data(), kind);
  for (const auto& [at, value] : words) PutU32(body.data() + at, value);
  return body;
}

class ExtBuildTest : public ExtInstall {
 protected:
  void SetUp() override {
    ExtInstall::SetUp();
    data_file_ = root_ + "/work.dat";
    ASSERT_TRUE(WriteFileAtomic(data_file_, std::string("x")));
  }
  static DistanceFactors Factors() { return DistanceFactorsOf(FactorySettings()); }

  InstructionRecord ExtensionLine() const {
    InstructionRecord line(512);
    line.SetReal(Field::kExtValue, 2.0);
    line.SetText(Field::kExtDataPath, data_file_);
    return line;
  }

  // Saves "Main" (an extension line, then `after`) with the extension data on line 0.
  void SaveMain(const ExtensionData& data, std::vector<InstructionRecord> after = {}) {
    std::vector<InstructionRecord> records = {ExtensionLine()};
    records.insert(records.end(), after.begin(), after.end());
    AttachmentChunks chunks;
    chunks.extensions.push_back({0, data});
    ASSERT_EQ(WriteProgram(root_, "Main", kModel, records, &chunks), ProgramWriteResult::kOk);
  }

  int Build() {
    EncoderInputs inputs;
    inputs.scale = ScaleTable(FactorySettings());
    inputs.slot_names[0] = "Main";
    inputs.model_axes = 4;
    ProgramQueue queue;
    queue.Enqueue("Main", 1, "", 0, 0);
    SavedProgramSource source(root_);
    SavedProgramExpander expander(root_, Factors());
    ProgramCompiler compiler(queue, inputs, source, sink_, &expander);
    return compiler.CompilePrograms(kModel, image_);
  }

  std::vector<std::string> TemporaryFilesLeft() const {
    std::vector<std::string> left;
    DIR* dir = opendir((root_ + "/save").c_str());
    while (dirent* e = dir ? readdir(dir) : nullptr) {
      if (std::string(e->d_name).rfind("__Temp__ExtF__", 0) == 0) left.push_back(e->d_name);
    }
    if (dir) closedir(dir);
    return left;
  }

  std::vector<uint8_t> CodeOf(size_t index) const {
    const uint8_t* block = image_.data() + 24;
    const uint8_t* entry = block + 84 + 16 * index;
    return std::vector<uint8_t>(block + GetU32(entry + 8), block + GetU32(entry + 8) + GetU32(entry));
  }

  std::string data_file_;
  RecordingSink sink_;
  std::vector<uint8_t> image_;
};

TEST_F(ExtBuildTest, TheLineCallsItsExpandedProgramAndTheProgramIsDeletedAfterwards) {
  ExtensionData data;
  data.bodies = {InfoBody({}, 14), InfoBody({{4, 0x00010007}}, 10)};  // delay; output 7 on
  PutF64(data.bodies[0].data() + 4, 0.5);
  data.bytes = {9, 9};
  SaveMain(data);

  ASSERT_EQ(Build(), 0);
  ASSERT_EQ(sink_.temp_programs.size(), 1u);
  const std::string temp = sink_.temp_programs[0];
  EXPECT_EQ(temp.rfind("__Temp__ExtF__", 0), 0u);
  EXPECT_EQ(temp.substr(temp.size() - 2), "__");
  // Main: a wait-mode call (size 12, opcode 83) of program 2, the temporary program.
  const std::vector<uint8_t> call = {12, 0, 83, 0, 2, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(CodeOf(0), call);
  // The temporary program: delay 0.5 s = 500 ms (12, 80, i32 500), output 7 on (12, 65, u16 7, u16 1).
  const std::vector<uint8_t> expanded = {12, 0, 80, 0, 0xF4, 0x01, 0, 0, 0, 0, 0, 0,
                                         12, 0, 65, 0, 7,    0,    1, 0, 0, 0, 0, 0};
  EXPECT_EQ(CodeOf(1), expanded);
  EXPECT_TRUE(TemporaryFilesLeft().empty());
}

TEST_F(ExtBuildTest, AFailedBuildLeavesNoTemporaryProgram) {
  ExtensionData data;
  data.bodies = {InfoBody({}, 0)};
  // The called program is there but cannot be read: the build fails when it comes to compile it,
  // after the expansion.
  InstructionRecord call(code::kCall);
  call.SetText(Field::kCallProgram, "Broken");
  ASSERT_TRUE(WriteFileAtomic(root_ + "/save/Broken.ilc", std::string("not a program")));
  SaveMain(data, {call});
  EXPECT_EQ(Build(), kMsgProgramBadVersion);
  EXPECT_EQ(sink_.temp_programs.size(), 1u);
  EXPECT_TRUE(TemporaryFilesLeft().empty());
}

TEST_F(ExtBuildTest, ReportsOfTheExpansion) {
  // A kind the table does not know: report 2, message 9.
  ExtensionData bad;
  bad.bodies = {InfoBody({}, 14), InfoBody({}, 40)};
  SaveMain(bad);
  EXPECT_EQ(Build(), kMsgExtParseError);
  EXPECT_TRUE(TemporaryFilesLeft().empty());

  // A line that never received extension data: report 4, message 11.
  ASSERT_EQ(WriteProgram(root_, "Main", kModel, {ExtensionLine()}, nullptr), ProgramWriteResult::kOk);
  sink_.codes.clear();
  EXPECT_EQ(Build(), kMsgExtNotFound);
  EXPECT_TRUE(TemporaryFilesLeft().empty());
}

TEST_F(ExtBuildTest, TemporaryProgramsForTheModelWithFreeNames) {
  // Count 0: the program is written without lines.
  ExtensionData empty;
  std::string first, second;
  ASSERT_EQ(ExpandExtensionData(root_, &empty, Factors(), kModel, first), ExtensionStatus::kOk);
  ProgramData program;
  ASSERT_EQ(ReadProgram(root_, first, false, program), ProgramReadResult::kOk);
  EXPECT_EQ(program.model, kModel);
  EXPECT_TRUE(program.records.empty());

  // Names carry this process's id; the counter goes on across expansions and skips names whose file
  // exists.
  const std::string own = "__Temp__ExtF__" + std::to_string(getpid()) + "_";
  ASSERT_EQ(first.rfind(own, 0), 0u) << first;
  const int next = std::stoi(first.substr(own.size())) + 1;
  ASSERT_TRUE(WriteFileAtomic(ProgramPath(root_, own + std::to_string(next) + "__"), std::string("x")));
  ASSERT_EQ(ExpandExtensionData(root_, &empty, Factors(), kModel, second), ExtensionStatus::kOk);
  EXPECT_EQ(second, own + std::to_string(next + 1) + "__");

  EXPECT_EQ(ExpandExtensionData(root_, nullptr, Factors(), kModel, second), ExtensionStatus::kNotFound);

  SavedProgramExpander expander(root_, Factors());
  expander.DeleteTemporary(first);
  EXPECT_FALSE(PathExists(ProgramPath(root_, first)));
  ASSERT_EQ(WriteProgram(root_, "Main", kModel, {}, nullptr), ProgramWriteResult::kOk);
  expander.DeleteTemporary("Main");  // only temporary programs are ever deleted
  EXPECT_TRUE(PathExists(ProgramPath(root_, "Main")));
}

TEST_F(ExtBuildTest, AProgramThatCannotBeWrittenIsNotReportedAsMade) {
  std::system(("rm -rf '" + root_ + "/save'").c_str());
  ExtensionData empty;
  std::string temp;
  EXPECT_EQ(ExpandExtensionData(root_, &empty, Factors(), kModel, temp), ExtensionStatus::kUnsupported);
  EXPECT_EQ(temp, "");
}

}  // namespace
}  // namespace zel::test
