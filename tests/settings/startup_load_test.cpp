/*
 * Checks RunStartupLoad on a Workspace built over a temporary installation folder. Each run
 * reports its steps and the file each one reads through a callback, which the fixture records so
 * the order can be compared. The cases cover a delivered installation, an empty one that fails at
 * the model catalogue, access profiles that disagree with the installation record, damaged
 * settings files that are reported and block building, leftover temporary write files being
 * removed, and two workspaces on two installations keeping separate state.
 */
#include "services/startup_load.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/name_tables.h"
#include "core/working_folders.h"
#include "ext/ext_registry.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "services/build_service.h"
#include "services/workspace.h"
#include "settings/catalogues.h"
#include "settings/factory_settings.h"
#include "settings/profile_file.h"
#include "settings/system_settings.h"
#include "settings_test_util.h"

namespace zel {
namespace {

// SetUp must have run before Run; each Run replaces ws_ and clears trace_, so both always describe
// the latest run only.
class StartupLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The environment is process-wide, so the value is replaced here with overwrite 1 and removed
    // in TearDown, keeping each test's installation record inside its own temporary folder.
    setenv("ZEL_REGISTRY", dir_.File("registry.ini").c_str(), 1);
    // The folder name holds a space and non-ASCII characters, so every path built from it
    // exercises such names.
    install_ = dir_.File("安装 folder");  // a path with non-ASCII characters
    ASSERT_TRUE(MakeFolder(install_));
  }
  void TearDown() override { unsetenv("ZEL_REGISTRY"); }

  // The catalogue files delivered with an installation.
  void CopyDeliveredFiles(const std::string& install) {
    // Its result is not checked here; each copy below is asserted, so a folder that could not be
    // made still fails the test.
    MakeFolder(InstallPath(install, "\\data"));
    // ZEL_SOURCE_DIR is a string literal pasted in front of "/data/", so the files come from the
    // source tree.
    for (const char* name : {"sd5.isd", "sd6.isd", "sd8.isd", "zelCtr.ini"})
      ASSERT_TRUE(CopyFile(std::string(ZEL_SOURCE_DIR "/data/") + name,
                           InstallPath(install, std::string("\\data\\") + name)));
  }
  void CopyDeliveredFiles() { CopyDeliveredFiles(install_); }
  // The member name hides the free function, so the call must be qualified with zel::;
  // "\\data\\sd2.isd" becomes install/data/sd2.isd.
  std::string InstallPath(const std::string& install, const std::string& relative) const {
    return zel::InstallPath(install, relative);
  }
  std::string InstallPath(const std::string& relative) const { return zel::InstallPath(install_, relative); }

  // A fresh workspace on the installation, filled by the start-up load.
  StartupResult Run() {
    // Clearing first keeps the trace to this run; assigning ws_ destroys the previous workspace.
    trace_.clear();
    ws_ = std::make_unique<Workspace>(install_);
    // Steps that read no file report an empty path, as the first four expected entries show.
    return RunStartupLoad(*ws_, [this](StartupStep step, const std::string& path) { trace_.emplace_back(step, path); });
  }

  std::vector<StartupStep> Steps() const {
    std::vector<StartupStep> steps;
    for (const auto& t : trace_) steps.push_back(t.first);
    return steps;
  }

  TempFolder dir_;
  std::string install_;
  std::unique_ptr<Workspace> ws_;
  std::vector<std::pair<StartupStep, std::string>> trace_;
};

TEST_F(StartupLoadTest, DeliveredInstallationStartsAndLoadsInOrder) {
  CopyDeliveredFiles();
  // devType 32842 is 0x804A, which the System() check below expects.
  WriteGbk(InstallPath("\\data\\sd2.isd"), "[DEVICE]\r\ndevType=32842\r\n[INPUT_NAME]\r\ninput_0=启动\r\n");
  WriteGbk(InstallPath("\\data\\sd1.isd"), "[USUA]\r\na0_axisName=主轴\r\n");
  WriteGbk(InstallPath("\\data\\sd3.isd"), "[GVAR_INIT]\r\nnum=1\r\nid0=9\r\ndata0=2.5\r\n");
  ASSERT_EQ(Run(), StartupResult::kOk);

  // Fifteen steps in a fixed order; sd9.isd, d4.dat, sd4.isd and sd7.isd are reported although
  // this test never creates them, so a step is traced even when its file is absent.
  const std::vector<std::pair<StartupStep, std::string>> expected = {
      {StartupStep::kInstallFolder, ""},
      {StartupStep::kWorkingFolders, ""},
      {StartupStep::kNameTables, ""},
      {StartupStep::kInstallationRecord, ""},
      {StartupStep::kRegisterCatalogue, install_ + "/data/sd6.isd"},
      {StartupStep::kMenuOptions, install_ + "/data/zelCtr.ini"},
      {StartupStep::kFollowTargets, install_ + "/data/sd5.isd"},
      {StartupStep::kExtensions, install_ + "/data/sd9.isd"},
      {StartupStep::kDisplayTexts, install_ + "/data/d4.dat"},
      {StartupStep::kModelCatalogue, install_ + "/data/sd8.isd"},
      {StartupStep::kSystemSettings, install_ + "/data/sd2.isd"},
      {StartupStep::kFactorySettings, install_ + "/data/sd1.isd"},
      {StartupStep::kVariableInits, install_ + "/data/sd3.isd"},
      {StartupStep::kBuildSelection, install_ + "/data/sd4.isd"},
      {StartupStep::kAccessProfiles, install_ + "/data/sd7.isd"},
  };
  EXPECT_EQ(trace_, expected);
  // What each step read is in the images.
  EXPECT_EQ(ws_->Models().Axes(0x816E), 16);
  EXPECT_FALSE(ws_->Registers().Entries().empty());
  EXPECT_FALSE(ws_->Follow().analogOutput.empty());
  EXPECT_EQ(ws_->System().devType, 0x804A);
  EXPECT_EQ(ws_->Names().InputName(0), "启动");
  EXPECT_EQ(ws_->Factory().usua.axis[0].axisName, "主轴");
  ASSERT_EQ(ws_->VariableInits().entries.size(), 1u);
  EXPECT_EQ(ws_->VariableInits().entries[0].value, 2.5);
  // No settings file is written by loading.
  EXPECT_FALSE(PathExists(InstallPath("\\data\\sd7.isd")));
  EXPECT_FALSE(PathExists(InstallPath("\\data\\sd4.isd")));
}

TEST_F(StartupLoadTest, EmptyInstallationCreatesTheFoldersAndFailsAtTheModelCatalogue) {
  // With no files at all, the folder step still creates every working folder before the model
  // catalogue step fails.
  EXPECT_EQ(Run(), StartupResult::kNoModelCatalogue);
  for (const char* folder : {"data", "save", "build", "tmp", "doc", "dini", "tool", "Ext", "ExtDat"})
    EXPECT_TRUE(IsDirectory(JoinPath(install_, folder))) << folder;
  ASSERT_FALSE(trace_.empty());
  // The failing step is the last one traced, so no step after the model catalogue runs.
  EXPECT_EQ(trace_.back().first, StartupStep::kModelCatalogue);
  EXPECT_EQ(std::string(kStartupFailedText), "文件丢失或出错，无法启动程序！\r\n");
}

TEST_F(StartupLoadTest, PasswordsThatDisagreeWithTheRecordStopTheStart) {
  CopyDeliveredFiles();
  ASSERT_EQ(Run(), StartupResult::kOk);  // registers this installation, no passwords yet
  // A sd7.isd holding a password the record does not know (a file copied from elsewhere).
  WriteBytes(InstallPath("\\data\\sd7.isd"), "[SOFTINFO]\r\nID=0\r\nnum=1\r\n[INFO_ID0]\r\ninfo1=8002\r\n");
  // The first run registered the installation with no passwords, so an sd7.isd that holds one
  // (info1=8002) no longer agrees, and the start stops at the access profile step.
  EXPECT_EQ(Run(), StartupResult::kProfileMismatch);
  EXPECT_EQ(trace_.back().first, StartupStep::kAccessProfiles);

  // The record knows the password; then deleting sd7.isd stops the start too.
  InstallationRecord& record = ws_->Record();
  // The value the test pairs with the file's info1 entry is put into the record and saved, so
  // record and file agree again.
  record.pef[1] = 0x2008;
  record.changed = true;
  ASSERT_TRUE(SaveInstallationRecord(record));
  EXPECT_EQ(Run(), StartupResult::kOk);
  RemoveFile(InstallPath("\\data\\sd7.isd"));
  // Once the record holds a password, a missing sd7.isd is a mismatch as well, so the record and
  // that file must be kept together.
  EXPECT_EQ(Run(), StartupResult::kProfileMismatch);
}

TEST_F(StartupLoadTest, FilesNotTakenAsTheyAreAreReportedAndStopTheBuild) {
  CopyDeliveredFiles();
  const std::string factory = InstallPath("\\data\\sd1.isd");
  const std::string system = InstallPath("\\data\\sd2.isd");
  const std::string factory_bytes = "[USUA}\r\na0_distF=2.500\r\n";
  WriteBytes(factory, factory_bytes);
  // com, baud and devID are each outside their range; devType=0 draws no report.
  WriteBytes(system, "[DEVICE]\r\ncom=0\r\nbaud=255\r\ndevID=2147483647\r\ndevType=0\r\n");
  // Bad values do not fail the start; they are collected as problems and loading goes on.
  ASSERT_EQ(Run(), StartupResult::kOk);
  std::vector<std::string> lines;
  for (const SettingsProblem& p : ws_->LoadProblems()) lines.push_back(SettingsProblemText(p));
  // The system file's problems come before the factory file's, following the step order; each
  // out-of-range value is replaced: com and devID by 1, baud by its upper bound 2.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "设置文件有误：" + system + "（com=0 超出 1..255，改用 1）",
                       "设置文件有误：" + system + "（baud=255 超出 0..2，改用 2）",
                       "设置文件有误：" + system + "（devID=2147483647 超出 1..247，改用 1）",
                       "设置文件有误：" + factory + "（第1行损坏，不会保存覆盖此文件）",
                   }));
  EXPECT_EQ(ws_->System().com, 1);
  EXPECT_EQ(ws_->System().baud, 2);
  EXPECT_EQ(ws_->System().devID, 1);
  // The build report is built from the damaged-file line alone, not from the three replaced
  // values.
  EXPECT_EQ(BuildSettingsProblem(*ws_), lines.back() + "，不能生成");
  // The damaged file is kept as it is by a section save.
  EXPECT_FALSE(SaveFactorySection(factory, ws_->Factory(), FactorySection::kUsua));
  EXPECT_EQ(ReadBytes(factory), factory_bytes);

  // Once repaired, the next start reports nothing.
  RemoveFile(factory);
  WriteBytes(system, "[DEVICE]\r\ncom=3\r\nbaud=0\r\ndevID=247\r\n");
  ASSERT_EQ(Run(), StartupResult::kOk);
  EXPECT_TRUE(ws_->LoadProblems().empty());
  EXPECT_EQ(BuildSettingsProblem(*ws_), "");
  EXPECT_EQ(ws_->System().devID, 247);
}

TEST_F(StartupLoadTest, StartRemovesWhatKilledWritesLeftBehind) {
  CopyDeliveredFiles();
  MakeFolder(InstallPath("\\save"));
  MakeFolder(InstallPath("\\doc"));
  // Process ids above the kernel's limit never run.
  WriteBytes(InstallPath("\\data\\.zelw-99999999-0.sd2.isd"), "[DEVICE]\r\n");
  WriteBytes(InstallPath("\\save\\.zelw-99999998-4.P1.ilc"), "half");
  // A user's files whose names end like the temporary files of older versions stay.
  WriteBytes(InstallPath("\\doc\\notes.tmp4000002"), "mine");
  WriteBytes(InstallPath("\\save\\P2.ilc.tmp99999999"), "mine");
  ASSERT_EQ(Run(), StartupResult::kOk);
  EXPECT_FALSE(PathExists(InstallPath("\\data\\.zelw-99999999-0.sd2.isd")));
  EXPECT_FALSE(PathExists(InstallPath("\\save\\.zelw-99999998-4.P1.ilc")));
  EXPECT_TRUE(PathExists(InstallPath("\\doc\\notes.tmp4000002")));
  EXPECT_TRUE(PathExists(InstallPath("\\save\\P2.ilc.tmp99999999")));
  // The cleanup leaves the delivered catalogue in place.
  EXPECT_TRUE(PathExists(InstallPath("\\data\\sd8.isd")));
}

TEST_F(StartupLoadTest, TwoWorkspacesOnTwoInstallationsLoadIndependently) {
  const std::string other = dir_.File("other");
  ASSERT_TRUE(MakeFolder(other));
  CopyDeliveredFiles();
  CopyDeliveredFiles(other);
  // 32842 and 32843 are 0x804A and 0x804B, the two devTypes checked below.
  WriteGbk(InstallPath("\\data\\sd2.isd"), "[DEVICE]\r\ndevType=32842\r\n[CMD]\r\nName_80=等待\r\n");
  WriteGbk(InstallPath(other, "\\data\\sd2.isd"), "[DEVICE]\r\ndevType=32843\r\n[OUTPUT_NAME]\r\noutput_0=阀门\r\n");
  ASSERT_EQ(Run(), StartupResult::kOk);
  Workspace second(other);
  // The second workspace is loaded without a step callback.
  ASSERT_EQ(RunStartupLoad(second), StartupResult::kOk);

  EXPECT_EQ(ws_->System().devType, 0x804A);
  EXPECT_EQ(second.System().devType, 0x804B);
  EXPECT_EQ(ws_->Names().InstructionName(80), "等待");
  // Instruction 80 is renamed only in the first installation's file, so the second keeps its
  // default: the name tables are not shared.
  EXPECT_EQ(second.Names().InstructionName(80), "延时");
  // The first workspace's file has no OUTPUT_NAME section, so output 0 keeps its default name.
  EXPECT_EQ(ws_->Names().OutputName(0), "Y01");
  EXPECT_EQ(second.Names().OutputName(0), "阀门");
  // The extension registry path follows the workspace's own installation folder.
  EXPECT_EQ(second.Extensions().RegistryPath(), other + "/data/sd9.isd");
}

}  // namespace
}  // namespace zel
