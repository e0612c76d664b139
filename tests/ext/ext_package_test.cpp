// A build of a workspace with an extension line: message 12 names the temporary program,
// the package holds it as the program the line calls, and no temporary program file remains, also
// when the build fails.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <vector>

#include "compile/build.h"
#include "compile/package.h"
#include "core/program_file.h"
#include "ext/ext_registry.h"
#include "ext_fixture.h"
#include "platform/bytes.h"
#include "services/build_service.h"
#include "services/startup_load.h"
#include "services/workspace.h"
#include "settings/factory_settings.h"

namespace zel::test {
namespace {

constexpr uint32_t kModel = 0x8004;

class ExtPackageTest : public ExtInstall {
 protected:
  void SetUp() override {
    ExtInstall::SetUp();
    MakeFolder(root_ + "/build");
    ws_ = std::make_unique<Workspace>(root_);
    ws_->Extensions().Load();  // as the start-up does
    data_file_ = root_ + "/work.dat";
    ASSERT_TRUE(WriteFileAtomic(data_file_, std::string("x")));
  }

  // "Main": an extension line whose data is one delay of 0.25 s, then `after`.
  void SaveMain(std::vector<InstructionRecord> after = {}) { SaveProgram("Main", {0.25}, std::move(after)); }

  // `name`: one extension line per entry of `seconds`, each line's data one delay of that many
  // seconds, then `after`.
  void SaveProgram(const std::string& name, const std::vector<double>& seconds,
                   std::vector<InstructionRecord> after = {}) {
    std::vector<InstructionRecord> records;
    AttachmentChunks chunks;
    for (double s : seconds) {
      InstructionRecord line(600);
      line.SetReal(Field::kExtValue, 2.0);
      line.SetText(Field::kExtDataPath, data_file_);
      InstructionBody delay{};
      PutI32(delay.data(), 14);
      PutF64(delay.data() + 4, s);
      chunks.extensions.push_back({int32_t(records.size()), ExtensionData{{delay}, {}}});
      records.push_back(line);
    }
    records.insert(records.end(), after.begin(), after.end());
    ASSERT_EQ(WriteProgram(root_, name, int32_t(kModel), records, &chunks), ProgramWriteResult::kOk);
  }

  bool Build() { return Build("Main", "pkg", log_); }

  // The package `package` of the program `program` alone in main thread 1.
  bool Build(const std::string& program, const std::string& package, RecordingSink& log) {
    BuildInput input = SnapshotBuildInput(*ws_, 0, 1);
    input.selection.slot_programs = {};
    input.selection.slot_programs[0] = program;
    input.selection.package_name = package;
    zel::Build build(input);
    BuildRefusal refusal{};
    EXPECT_TRUE(build.CheckSelection(refusal));
    EXPECT_TRUE(build.QueuePrograms(log));
    return build.Run(log) == BuildOutcome::kMade;
  }

  std::vector<uint8_t> Package(const std::string& name) const {
    std::vector<uint8_t> bytes;
    ReadPackageFile(PackagePath(root_, name), bytes);
    return bytes;
  }

  bool TemporaryFilesLeft() const {
    bool left = false;
    DIR* dir = opendir((root_ + "/save").c_str());
    while (dirent* e = dir ? readdir(dir) : nullptr) left |= std::string(e->d_name).rfind("__Temp__ExtF__", 0) == 0;
    if (dir) closedir(dir);
    return left;
  }

  std::unique_ptr<Workspace> ws_;
  std::string data_file_;
  RecordingSink log_;
};

TEST_F(ExtPackageTest, ThePackageHoldsTheExpandedProgram) {
  SaveMain();
  ASSERT_TRUE(Build());
  ASSERT_EQ(log_.temp_programs.size(), 1u);
  EXPECT_EQ(log_.temp_programs[0].rfind("__Temp__ExtF__", 0), 0u);
  EXPECT_FALSE(TemporaryFilesLeft());

  // Split as a download to a controller whose firmware suits the package would.
  std::vector<uint8_t> package;
  ASSERT_EQ(ReadPackageFile(PackagePath(root_, "pkg"), package), kSplitOk);
  PartFiles parts;
  ASSERT_EQ(SplitPackage(package, kModel, kPackageVersion & 0xFFFF0000u, parts), kSplitOk);
  std::vector<uint8_t> image;
  ASSERT_TRUE(ParseProgramImage(parts.program_file, image));
  ASSERT_EQ(GetU16(image.data() + 10), 2);  // two programs
  auto code_of = [&](size_t index) {
    const uint8_t* entry = image.data() + 84 + 16 * index;
    return std::vector<uint8_t>(image.data() + GetU32(entry + 8), image.data() + GetU32(entry + 8) + GetU32(entry));
  };
  // Main calls program 2 in wait mode: size 12, opcode 83, id 2, mode 0.
  EXPECT_EQ(code_of(0), (std::vector<uint8_t>{12, 0, 83, 0, 2, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(GetU32(image.data() + 84 + 16 + 4), 2u);
  // Program 2 is the expansion: a delay of 250 ms (0xFA).
  EXPECT_EQ(code_of(1), (std::vector<uint8_t>{12, 0, 80, 0, 0xFA, 0, 0, 0, 0, 0, 0, 0}));
}

// Builds of programs with extension lines side by side in one installation, each in a process of its
// own, all let go at the same moment, round after round: every package holds its own program's
// expansions (what it holds when built alone), and no temporary program is left.
TEST_F(ExtPackageTest, BuildsSideBySideEachHoldTheirOwnExpansions) {
  const char* const programs[] = {"A", "B", "C", "D"};
  constexpr int kLines = 6;
  std::vector<std::vector<uint8_t>> alone;
  for (int p = 0; p < 4; ++p) {
    std::vector<double> seconds;
    for (int line = 0; line < kLines; ++line) seconds.push_back(0.01 * (1 + p * kLines + line));
    SaveProgram(programs[p], seconds);
    RecordingSink log;
    ASSERT_TRUE(Build(programs[p], programs[p], log));
    alone.push_back(Package(programs[p]));
  }
  for (int p = 1; p < 4; ++p) ASSERT_NE(alone[0], alone[size_t(p)]);

  for (int round = 0; round < 6; ++round) {
    for (const char* program : programs) RemoveFile(PackagePath(root_, program));
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (const char* program : programs) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        close(gate[1]);
        char go;
        if (read(gate[0], &go, 1) != 0) _exit(2);  // runs when the gate closes
        RecordingSink log;
        _exit(Build(program, program, log) ? 0 : 1);
      }
      children.push_back(child);
    }
    close(gate[0]);
    close(gate[1]);
    for (pid_t child : children) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << round;
    }
    for (int p = 0; p < 4; ++p) EXPECT_EQ(Package(programs[p]), alone[size_t(p)]) << programs[p] << " round " << round;
    EXPECT_FALSE(TemporaryFilesLeft()) << round;
  }
}

TEST_F(ExtPackageTest, AFailedBuildLeavesNoTemporaryProgram) {
  // The called program is there but cannot be read: the build fails after the expansion.
  InstructionRecord call(code::kCall);
  call.SetText(Field::kCallProgram, "Broken");
  ASSERT_TRUE(WriteFileAtomic(root_ + "/save/Broken.ilc", std::string("not a program")));
  SaveMain({call});
  EXPECT_FALSE(Build());
  EXPECT_EQ(log_.temp_programs.size(), 1u);
  EXPECT_FALSE(TemporaryFilesLeft());
  EXPECT_FALSE(PathExists(PackagePath(root_, "pkg")));
}

}  // namespace
}  // namespace zel::test
