// The slave device page, the two backup pages and the extension dialog through their presenters, on a
// temporary installation.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>

#include "ext/ext_registry.h"
#include "pages/system/backups.h"
#include "pages/system/ext_dll.h"
#include "pages/system/slave_devices.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "services/workspace.h"
#include "settings/factory_settings.h"
#include "settings/profile_file.h"
#include "settings/system_settings.h"
#include "tests/support/temp_install.h"

namespace zel {
namespace {

// The status from ReadFileText is discarded, so callers compare content only; whether a file
// exists is checked separately with PathExists.
std::string FileBytes(const std::string& path) {
  std::string bytes;
  ReadFileText(path, bytes);
  return bytes;
}

// A device definition as the user types it.
std::string DeviceText(const std::string& name, const std::string& holding = "(0, 15) 2") {
  // Builds the definition with CRLF line ends, one holding-register entry and one coil entry. The
  // default holding text "(0, 15) 2" expands to 0, 2, 4 … 14, as the first test checks.
  return "[DevName]\r\nname=" + name + "\r\n[Hold_REG]\r\nnum=1\r\nHR_0=" + holding +
         "\r\n[COIL]\r\nnum=1\r\nC_0=(100,101)\r\n";
}

// ---------------------------------------------------------------- slave devices

class SlaveDevicesTest : public TempInstall {
 protected:
  // Device definitions live in the dini folder as <device name>.ini, so the folder must exist
  // before any presenter writes.
  void SetUp() override {
    TempInstall::SetUp();
    MakeWorkingFolder("dini");
  }
  std::string Dini(const std::string& file) const { return root_ + "/dini/" + file; }
};

// One presenter goes through add, modify in place, rename, second add and delete. Each step checks
// both the presenter's list and the files in dini.
TEST_F(SlaveDevicesTest, AddModifyRenameDelete) {
  SlaveDevicesPresenter page(root_);
  EXPECT_TRUE(page.Devices().empty());

  // Add returns an empty string on success and selects the new device.
  ASSERT_EQ(page.Add(DeviceText("温控器")), "");
  EXPECT_EQ(page.Devices(), std::vector<std::string>{"温控器"});
  EXPECT_EQ(page.Selected(), 0);
  // Written as typed, in GBK, without a terminating zero byte.
  EXPECT_EQ(FileBytes(Dini("温控器.ini")), ToGbk(DeviceText("温控器")));
  EXPECT_EQ(page.Text(), DeviceText("温控器"));
  // "(0, 15) 2" reads as start 0, end 15, step 2. That gives eight addresses, and 15 itself is not
  // reached.
  EXPECT_EQ(page.Addresses(SlaveRegisterKind::kHoldingRegister), (std::vector<int32_t>{0, 2, 4, 6, 8, 10, 12, 14}));
  EXPECT_EQ(page.Addresses(SlaveRegisterKind::kCoil), (std::vector<int32_t>{100, 101}));
  // The presenter's temporary file must be gone after a successful write.
  EXPECT_FALSE(PathExists(SlaveDeviceTempPath(root_)));

  // Same name: the file is rewritten.
  ASSERT_EQ(page.Modify(DeviceText("温控器", "(1,3)")), "");
  // Without a step, "(1,3)" gives every address from 1 to 3, both ends included.
  EXPECT_EQ(page.Addresses(SlaveRegisterKind::kHoldingRegister), (std::vector<int32_t>{1, 2, 3}));

  // Another name: the definition moves to the new file.
  ASSERT_EQ(page.Modify(DeviceText("变频器", "(5,6)")), "");
  EXPECT_EQ(page.Devices(), std::vector<std::string>{"变频器"});
  // Renaming through Modify removes the file under the old name.
  EXPECT_FALSE(PathExists(Dini("温控器.ini")));
  EXPECT_EQ(page.Addresses(SlaveRegisterKind::kHoldingRegister), (std::vector<int32_t>{5, 6}));

  ASSERT_EQ(page.Add(DeviceText("Pump")), "");
  // The assertion makes sure index 0 is Pump before Delete acts on the selection.
  page.Select(0);
  ASSERT_EQ(page.Devices()[0], "Pump");
  EXPECT_EQ(page.Delete(), true);
  EXPECT_EQ(page.Devices(), std::vector<std::string>{"变频器"});
  EXPECT_FALSE(PathExists(Dini("Pump.ini")));
  // After index 0 is deleted, the selection stays at 0, which is now the remaining device.
  EXPECT_EQ(page.Selected(), 0);
  EXPECT_FALSE(PathExists(SlaveDeviceTempPath(root_)));
}

// Every refusal must return its message and leave the list, both files' bytes and the absent
// temporary file exactly as before.
TEST_F(SlaveDevicesTest, RefusalsLeaveTheFilesAsTheyWere) {
  SlaveDevicesPresenter page(root_);
  ASSERT_EQ(page.Add(DeviceText("Pump")), "");
  ASSERT_EQ(page.Add(DeviceText("Valve")), "");
  const std::string pump = FileBytes(Dini("Pump.ini")), valve = FileBytes(Dini("Valve.ini"));

  // what labels the failure, modify chooses Modify over Add, and message is the exact text
  // expected back.
  struct Case { const char* what; bool modify; std::string text; const char* message; };
  const Case cases[] = {
      {"add nothing", false, "", "没有内容！"},
      {"add without a name", false, "[Hold_REG]\r\nnum=0\r\n", "没有设备名称！"},
      {"add an existing name", false, DeviceText("Pump"), "设备名称已存在，请重新命名！"},
      {"add an existing name in another case", false, DeviceText("PUMP"), "设备名称已存在，请重新命名！"},
      {"add a name that leaves the folder", false, DeviceText("../../data/sd1"), "无法保存新增的信息，设备名称有非法字符！"},
      {"add a name with a folder", false, DeviceText("a/b"), "无法保存新增的信息，设备名称有非法字符！"},
      {"add the page's temporary file", false, DeviceText("__tmp__"), "无法保存新增的信息，设备名称有非法字符！"},
      {"modify to nothing", true, "", "没有内容！"},
      // The definition is kept: it would otherwise be replaced by a file called ".ini".
      {"modify to an empty name", true, "[DevName]\r\nname=\r\n", "没有设备名称！"},
      {"modify to another device's name", true, DeviceText("valve"), "设备名称已存在，请重新命名！"},
      {"modify to a name that leaves the folder", true, DeviceText(".."), "无法打开文件，保存失败！"},
  };
  for (const Case& c : cases) {
    // Each case reselects Pump, so every Modify targets Pump and could only clash with Valve.
    page.Select(0);  // Pump
    EXPECT_EQ(c.modify ? page.Modify(c.text) : page.Add(c.text), c.message) << c.what;
    EXPECT_EQ(page.Devices(), (std::vector<std::string>{"Pump", "Valve"})) << c.what;
    EXPECT_EQ(FileBytes(Dini("Pump.ini")), pump) << c.what;
    EXPECT_EQ(FileBytes(Dini("Valve.ini")), valve) << c.what;
    EXPECT_FALSE(PathExists(SlaveDeviceTempPath(root_))) << c.what;
  }
  // "../../data/sd1" would have landed outside dini as data/sd1.ini. This proves nothing was
  // written there.
  EXPECT_FALSE(PathExists(root_ + "/data/sd1.ini"));
  // A refused empty-name modify must not leave a file named only by the extension.
  EXPECT_FALSE(PathExists(Dini(".ini")));

  // Only the letter case changes: the same device, now under the new spelling.
  page.Select(0);
  // Add refused "PUMP" as a clash with Pump, but Modify of Pump itself accepts it. The device's
  // own name is not counted as a clash.
  ASSERT_EQ(page.Modify(DeviceText("PUMP")), "");
  EXPECT_EQ(page.Devices(), (std::vector<std::string>{"PUMP", "Valve"}));
  EXPECT_FALSE(PathExists(Dini("Pump.ini")));
}

// ---------------------------------------------------------------- backups

bool Yes(const std::string&) { return true; }

// Each test gets a Workspace over a temporary installation with a data folder. Presenters share
// its factory, system and name settings by reference.
class BackupTest : public TempInstall {
 protected:
  void SetUp() override {
    TempInstall::SetUp();
    MakeWorkingFolder("data");
    ws_ = std::make_unique<Workspace>(root_);
  }
  std::unique_ptr<Workspace> ws_;
};

TEST_F(BackupTest, FactoryBackupRestoresEveryValueAndIsWrittenAgainByteForByte) {
  FactorySettings& fs = ws_->Factory();
  fs.usua.axis[2].axisName = "升降";
  fs.usua.axis[2].distF = 2500.0;
  fs.motor.axis[1].stepmod = 1;
  fs.recoup.recoupHName[4] = "长刀";
  // Extension has no leading dot, while Filter shows it as a dialog pattern.
  BackupPresenter page(*ws_, BackupKind::kFactory);
  EXPECT_STREQ(page.Extension(), "fbak");
  EXPECT_EQ(page.Filter(), "Bak Files (*.fbak)");
  const std::string backup = root_ + "/machine.fbak";
  EXPECT_EQ(page.Backup(backup), "备份成功！");
  const std::string bytes = FileBytes(backup);

  // Resetting to defaults proves the values checked below come from the backup file.
  fs = FactorySettings{};
  // rfind with position 0 tests that the message starts with the success text. Restore may append
  // more after it.
  EXPECT_EQ(page.Restore(backup, Yes).rfind("还原成功！", 0), 0u);
  EXPECT_EQ(fs.usua.axis[2].axisName, "升降");
  EXPECT_EQ(fs.usua.axis[2].distF, 2500.0);
  EXPECT_EQ(fs.motor.axis[1].stepmod, 1);
  EXPECT_EQ(fs.recoup.recoupHName[4], "长刀");
  // The restored settings are those of the installation from now on.
  EXPECT_EQ(FileBytes(FactorySettingsPath(root_)), bytes);
  const std::string again = root_ + "/again.fbak";
  page.Backup(again);
  // A backup taken after the restore reproduces the same bytes, so a backup and restore round trip
  // is stable.
  EXPECT_EQ(FileBytes(again), bytes);
}

TEST_F(BackupTest, FactoryBackupIntoAnExistingFileKeepsItsOwnSection) {
  const std::string backup = root_ + "/old.fbak";
  // The existing file carries a section the factory backup does not write. Backing up into it must
  // keep that section and add the settings.
  ASSERT_TRUE(WriteFileAtomic(backup, std::string(";factory\r\n\r\n[MINE]\r\nnote=kept\r\n")));
  BackupPresenter page(*ws_, BackupKind::kFactory);
  EXPECT_EQ(page.Backup(backup), "备份成功！");
  // 20 is the maximum length ReadString may return.
  EXPECT_EQ(ProfileFile(backup).ReadString("MINE", "note", "", 20), "kept");
  EXPECT_NE(FileBytes(backup).find("[USUA]"), std::string::npos);
}

TEST_F(BackupTest, SystemBackupHoldsNoConnectionAndNoAxisSignalNames) {
  SystemSettings& ss = ws_->System();
  ss.com = 5;
  ss.gvarName[9] = "产量";
  ws_->Names().Set(NameTable::kInput, 0, "急停");
  ws_->Names().Set(NameTable::kAxisPort, 0, "正限位");
  ws_->Names().Set(NameTable::kInstruction, 3, "快移");
  BackupPresenter page(*ws_, BackupKind::kSystem);
  const std::string backup = root_ + "/names.sbak";
  EXPECT_EQ(page.Backup(backup), "备份成功！");
  // Backups are written in GBK, so they are converted before searching for Chinese-free section
  // names.
  const std::string text = FromGbk(FileBytes(backup));
  for (const char* section : {"[CMD]", "[GVAR_NAME]", "[INPUT_NAME]", "[OUTPUT_NAME]"})
    EXPECT_NE(text.find(section), std::string::npos) << section;
  // Sections are written in a fixed order: commands before global variables, inputs before
  // outputs.
  EXPECT_LT(text.find("[CMD]"), text.find("[GVAR_NAME]"));
  EXPECT_LT(text.find("[INPUT_NAME]"), text.find("[OUTPUT_NAME]"));
  EXPECT_EQ(text.find("[DEVICE]"), std::string::npos);
  EXPECT_EQ(text.find("[AIO_NAME]"), std::string::npos);

  // A restore brings the names back and keeps the connection and the axis signal names as they are.
  ss.com = 2;
  ss.gvarName[9].clear();
  ws_->Names().Set(NameTable::kInput, 0, "X01");
  ws_->Names().Set(NameTable::kAxisPort, 0, "PLIM_X");
  ws_->Names().Set(NameTable::kInstruction, 3, "点到点运动");
  EXPECT_EQ(page.Restore(backup, Yes).rfind("还原成功！", 0), 0u);
  // com keeps its current value and the axis port name is not taken from the backup. Only the name
  // tables and variable names return.
  EXPECT_EQ(ss.com, 2);
  EXPECT_EQ(ss.gvarName[9], "产量");
  EXPECT_EQ(ws_->Names().InputName(0), "急停");
  EXPECT_EQ(ws_->Names().AxisPortName(0), "PLIM_X");
  EXPECT_EQ(ws_->Names().InstructionName(3), "快移");
  // Written into the installation's settings at once.
  SystemSettings loaded;
  NameTables names;
  LoadSystemSettings(SystemSettingsPath(root_), loaded, names);
  EXPECT_EQ(loaded.gvarName[9], "产量");
  EXPECT_EQ(names.InputName(0), "急停");
  EXPECT_EQ(names.InstructionName(3), "快移");
}

// What is no backup of the kind is refused before any question, naming what it lacks; a backup is
// restored only on "是"; the settings it replaces are kept first as an automatic backup named with the
// time, which is itself a backup that restores them.
TEST_F(BackupTest, ARestoreChecksTheFileAsksAndKeepsTheReplacedSettings) {
  FactorySettings& fs = ws_->Factory();
  BackupPresenter factory(*ws_, BackupKind::kFactory);
  BackupPresenter system(*ws_, BackupKind::kSystem);
  const std::string fbak = root_ + "/machine.fbak", sbak = root_ + "/names.sbak";
  ASSERT_EQ(factory.Backup(fbak), "备份成功！");
  ASSERT_EQ(system.Backup(sbak), "备份成功！");
  // A CSV with a .fbak name must fail the header check.
  const std::string csv = root_ + "/axes.fbak";
  ASSERT_TRUE(WriteFileAtomic(csv, std::string("axis,name,distF\r\n0,X,1000\r\n1,Y,1000\r\n")));
  std::string cut = FileBytes(fbak);
  // The MOTOR section is cut out by keeping the text before [MOTOR] and everything from [AIO] on.
  const size_t motor = cut.find("[MOTOR]");
  ASSERT_NE(motor, std::string::npos);
  const std::string no_motor = root_ + "/no_motor.fbak";
  ASSERT_TRUE(WriteFileAtomic(no_motor, cut.substr(0, motor) + cut.substr(cut.find("[AIO]"))));
  std::string keyless = FileBytes(fbak);
  const size_t key = keyless.find("a3_distF=");
  ASSERT_NE(key, std::string::npos);
  // Overwriting the first two letters turns "a3_distF" into "zz_distF", so USUA lacks that key.
  // The message gives names in lower case.
  keyless.replace(key, 2, "zz");
  const std::string no_key = root_ + "/no_key.fbak";
  ASSERT_TRUE(WriteFileAtomic(no_key, keyless));
  std::string garbled = FileBytes(fbak);
  // A CSV line is inserted just before [MOTOR], so it sits inside the preceding section.
  garbled.insert(garbled.find("[MOTOR]"), "axis,name,distF\r\n");
  const std::string damaged = root_ + "/damaged.fbak";
  ASSERT_TRUE(WriteFileAtomic(damaged, garbled));
  const std::string damaged_line = std::to_string(std::count(garbled.begin(), garbled.begin() + long(garbled.find("axis,")), '\n') + 1);

  struct Case {
    const char* what;
    BackupPresenter* page;
    std::string path;
    std::string refusal;
  } cases[] = {
      {"a CSV renamed .fbak", &factory, csv, "axes.fbak 不是厂家设置的备份文件：文件头不对。设置没有改变。"},
      {"a system backup given to the factory restore", &factory, sbak,
       "names.sbak 不是厂家设置的备份文件：文件头不对。设置没有改变。"},
      {"a factory backup given to the system restore", &system, fbak,
       "machine.fbak 不是系统设置的备份文件：文件头不对。设置没有改变。"},
      {"a factory backup without its MOTOR section", &factory, no_motor,
       "no_motor.fbak 不是厂家设置的备份文件：缺少[motor]段。设置没有改变。"},
      {"a factory backup with a line that is no setting", &factory, damaged,
       "damaged.fbak 不是厂家设置的备份文件：第" + damaged_line + "行无法识别。设置没有改变。"},
      {"a factory backup without a key", &factory, no_key,
       "no_key.fbak 不是厂家设置的备份文件：[usua]段缺少a3_distf。设置没有改变。"},
  };
  // This marker must survive every refused restore. The backups above were taken before it was
  // set.
  fs.usua.axis[0].axisName = "在用";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> asked;
    // The asker records each question. A refused file must be rejected before any question is
    // asked.
    EXPECT_EQ(c.page->Restore(c.path, [&](const std::string& q) { asked.push_back(q); return true; }), c.refusal);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(fs.usua.axis[0].axisName, "在用");
    // A refusal writes neither the installation's factory file nor the automatic backup folder.
    EXPECT_FALSE(PathExists(FactorySettingsPath(root_)));
    EXPECT_FALSE(PathExists(BackupPresenter::AutomaticBackupFolder(root_)));
  }

  // "否": nothing changes, nothing is kept.
  factory.SetClock([] { return std::time_t(1797283530); });
  // Answering no returns an empty string and changes nothing.
  EXPECT_EQ(factory.Restore(fbak, [](const std::string&) { return false; }), "");
  EXPECT_EQ(fs.usua.axis[0].axisName, "在用");
  EXPECT_FALSE(PathExists(BackupPresenter::AutomaticBackupFolder(root_)));

  // "是": the question names the file; the replaced settings are kept, named with the time.
  std::vector<std::string> asked;
  const std::string done = factory.Restore(fbak, [&](const std::string& q) { asked.push_back(q); return true; });
  EXPECT_EQ(asked, std::vector<std::string>{"是否用 machine.fbak 还原？"});
  std::tm local{};
  const std::time_t when = 1797283530;
  // The stamp is the clock's value in local time as YYYYMMDD-HHMMSS, the form used in the
  // automatic backup's name.
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string kept = BackupPresenter::AutomaticBackupFolder(root_) + "/factory-" + stamp + ".fbak";
  EXPECT_EQ(done, "还原成功！\n原来的设置已备份为 " + kept);
  // machine.fbak was taken from default settings, so the marker returns to its default.
  EXPECT_EQ(fs.usua.axis[0].axisName, FactorySettings().usua.axis[0].axisName);
  // A second restore in the same second keeps its own copy; the first copy brings the settings back.
  const std::string again = factory.Restore(fbak, Yes);
  // The clock still gives the same second, so the second copy gets a "-2" suffix instead of
  // overwriting the first.
  EXPECT_NE(again.find("-2.fbak"), std::string::npos) << again;
  // The first automatic copy holds the settings with the marker and restores it.
  EXPECT_EQ(factory.Restore(kept, Yes).rfind("还原成功！", 0), 0u);
  EXPECT_EQ(fs.usua.axis[0].axisName, "在用");
}

// For both kinds, a backup into a missing folder and a restore from a missing file each report
// failure. Neither one alters the in-memory settings or creates settings files.
TEST_F(BackupTest, FailuresAreReportedAndChangeNothing) {
  for (BackupKind kind : {BackupKind::kFactory, BackupKind::kSystem}) {
    BackupPresenter page(*ws_, kind);
    EXPECT_EQ(page.Backup(root_ + "/no/such/folder/x.bak"), "备份失败！");
    ws_->System().gvarName[1] = "保留";
    ws_->Factory().usua.axis[0].axisName = "保留";
    EXPECT_EQ(page.Restore(root_ + "/missing.bak", Yes), "还原失败！");
    EXPECT_EQ(ws_->System().gvarName[1], "保留");
    EXPECT_EQ(ws_->Factory().usua.axis[0].axisName, "保留");
  }
  EXPECT_FALSE(PathExists(FactorySettingsPath(root_)));
  EXPECT_FALSE(PathExists(SystemSettingsPath(root_)));
}

// ---------------------------------------------------------------- extension dialog

class ExtDllTest : public TempInstall {
 protected:
  // The registry keeps its list in data/sd9.isd and its libraries in Ext. Load reads the empty
  // start state.
  void SetUp() override {
    TempInstall::SetUp();
    for (const char* folder : {"data", "Ext", "libs"}) MakeWorkingFolder(folder);
    registry_ = std::make_unique<ExtensionRegistry>(root_ + "/data/sd9.isd", root_ + "/Ext");
    registry_->Load();
  }
  // Each call copies the sample extension under a new name in libs, so different names give
  // distinct library files.
  std::string Library(const std::string& name) {
    const std::string path = root_ + "/libs/" + name;
    EXPECT_TRUE(CopyFile(ZEL_SAMPLE_EXT, path));
    return path;
  }
  std::unique_ptr<ExtensionRegistry> registry_;
};

// The cases run in order and build on earlier adds. 32 characters are refused and 31 accepted. The
// later "焊接" with a.so is refused because a.so is already registered, while "焊接" with b.so is
// accepted.
TEST_F(ExtDllTest, AddRefusalsAndRows) {
  ExtDllPresenter dialog(*registry_);
  struct Case { std::string name, path; const char* message; };
  const Case cases[] = {
      {"", Library("a.so"), "指令名称或函数库路径不能为空！"},
      {"焊接", "", "指令名称或函数库路径不能为空！"},
      {std::string(32, 'n'), Library("a.so"), "指令名称太长！"},
      {"焊接", root_ + "/libs/missing.so", "找不到函数库!"},
      {std::string(31, 'n'), Library("a.so"), "增加成功!"},
      {"焊接", Library("a.so"), "已经有相同的函数指令或函数库!"},
      {"焊接", Library("b.so"), "增加成功!"},
  };
  for (const Case& c : cases) EXPECT_EQ(dialog.Add(c.name, c.path), c.message) << c.name;
  const auto rows = dialog.Rows();
  ASSERT_EQ(rows.size(), 2u);
  // Only the two accepted entries become rows. The second gets code 513.
  EXPECT_EQ(rows[1].code, "513");
  EXPECT_EQ(rows[1].name, "焊接");
  EXPECT_EQ(rows[1].library, "b.so");
  // Adding copies the library into the Ext folder.
  EXPECT_TRUE(PathExists(root_ + "/Ext/b.so"));
}

TEST_F(ExtDllTest, DeleteAsksForARowAndSelectsTheOneAboveTheLast) {
  ExtDllPresenter dialog(*registry_);
  ASSERT_EQ(dialog.Add("一", Library("one.so")), "增加成功!");
  ASSERT_EQ(dialog.Add("二", Library("two.so")), "增加成功!");
  // With no row selected, deleting is refused with a prompt.
  EXPECT_EQ(dialog.DeleteRefusal(), "请选择要删除的指令");
  dialog.Select(1);
  EXPECT_EQ(dialog.DeleteRefusal(), "");
  dialog.DeleteSelected();
  // Deleting the last row selects the row above it.
  EXPECT_EQ(dialog.Selected(), 0);
  // Deleting also removes the library's copy in Ext.
  EXPECT_FALSE(PathExists(root_ + "/Ext/two.so"));
  ASSERT_EQ(dialog.Rows().size(), 1u);
  // The freed code is given to the next library.
  ASSERT_EQ(dialog.Add("三", Library("three.so")), "增加成功!");
  // The code freed by the delete, 513, is given to the next entry.
  EXPECT_EQ(dialog.Rows()[1].code, "513");
  dialog.Select(0);
  dialog.DeleteSelected();
  // Deleting row 0 leaves the selection at 0, now the remaining entry.
  EXPECT_EQ(dialog.Selected(), 0);
  EXPECT_EQ(dialog.Rows()[0].name, "三");
  // A fresh registry loaded from disk equals the live one, so adds and deletes were saved as they
  // happened.
  ExtensionRegistry reloaded(root_ + "/data/sd9.isd", root_ + "/Ext");
  reloaded.Load();
  EXPECT_EQ(reloaded.Entries(), registry_->Entries());
}

}  // namespace
}  // namespace zel
