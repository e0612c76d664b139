// A build of a workspace with an extension line: message 12 names the temporary program,
// the package holds it as the program the line calls, and no temporary program file remains, also
// when the build fails.
#include <gtest/gtest.h>

#include <dirent.h>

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
  void SaveMain(std::vector<InstructionRecord> after = {}) {
    InstructionRecord line(600);
    line.SetReal(Field::kExtValue, 2.0);
    line.SetText(Field::kExtDataPath, data_file_);
    std::vector<InstructionRecord> records = {line};
    records.insert(records.end(), after.begin(), after.end());
    InstructionBody delay{};
    PutI32(delay.data(), 14);
    PutF64(delay.data() + 4, 0.25);
    AttachmentChunks chunks;
    chunks.extensions.push_back({0, ExtensionData{{delay}, {}}});
    ASSERT_EQ(WriteProgram(root_, "Main", int32_t(kModel), records, &chunks), ProgramWriteResult::kOk);
  }

  bool Build() {
    ws_->Selection().slot_programs[0] = "Main";
    ws_->Selection().package_name = "pkg";
    zel::Build build(SnapshotBuildInput(*ws_, 0, 1));
    BuildRefusal refusal{};
    EXPECT_TRUE(build.CheckSelection(refusal));
    EXPECT_TRUE(build.QueuePrograms(log_));
    return build.Run(log_) == BuildOutcome::kMade;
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

TEST_F(ExtPackageTest, AFailedBuildLeavesNoTemporaryProgram) {
  InstructionRecord call(code::kCall);
  call.SetText(Field::kCallProgram, "Missing");
  SaveMain({call});
  EXPECT_FALSE(Build());
  EXPECT_EQ(log_.temp_programs.size(), 1u);
  EXPECT_FALSE(TemporaryFilesLeft());
  EXPECT_FALSE(PathExists(PackagePath(root_, "pkg")));
}

}  // namespace
}  // namespace zel::test
