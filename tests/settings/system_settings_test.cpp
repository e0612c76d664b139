/*
 * Checks the system settings kept in sd2.isd and the variable initial values kept in sd3.isd.
 * LoadSystemSettings fills a SystemSettings and the NameTables from a GBK file; the User* naming
 * actions check a new name, apply it and mark DirtyFlags; the Save* writers each write one
 * section; and a system backup copies some sections out to another file and restores them. The
 * fixture keeps one NameTables and one DirtyFlags per test, so a rename made early in a test is
 * still seen by the steps after it.
 */
#include "settings/system_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <vector>

#include "core/name_tables.h"
#include "platform/file.h"
#include "settings/profile_file.h"
#include "settings_test_util.h"

namespace zel {
namespace {

// The comment lines that open a freshly written sd2.isd; the writer test and the backup test both
// compare against them.
const char kSystemHeader[] =
    ";这是系统设置的保存文件，请不要随意修改\r\n"
    ";如果修改后导致程序出错，请删除此文件，软件会自动生成\r\n"
    ";文件删除后，将使用默认设置\r\n"
    "\r\n";

class SystemSettingsTest : public ::testing::Test {
 protected:
  NameTables names_;
  DirtyFlags dirty_;
  std::string Path() const { return dir_.File("sd2.isd"); }
  // Each call rewrites the same sd2.isd, but names_ is shared, so names loaded by an earlier call
  // stay unless the new text renames them.
  SystemSettings Load(const std::string& utf8_text) {
    WriteGbk(Path(), utf8_text);
    SystemSettings ss;
    LoadSystemSettings(Path(), ss, names_);
    return ss;
  }
  // The list ends at the first zero, so entries stored after a zero are not part of it.
  static std::vector<int> Shown(const SystemSettings& ss) {
    std::vector<int> list;
    for (uint16_t t : ss.showID) {
      if (t == 0) break;
      list.push_back(t);
    }
    return list;
  }
  TempFolder dir_;
};

// Input and output defaults are numbered from 1, so output index 47 shows as Y48.
TEST_F(SystemSettingsTest, MissingFileGivesTheDefaults) {
  SystemSettings ss;
  LoadSystemSettings(dir_.File("none.isd"), ss, names_);
  EXPECT_EQ(ss.com, 1);
  EXPECT_EQ(ss.baud, 2);
  EXPECT_EQ(ss.devID, 1);
  EXPECT_EQ(ss.devType, 0);
  EXPECT_EQ(VariableAlias(ss, 5), "");
  EXPECT_EQ(names_.InputName(0), "X01");
  EXPECT_EQ(names_.OutputName(47), "Y48");
  EXPECT_EQ(names_.AxisPortName(79), "INP_M");
}

TEST_F(SystemSettingsTest, ShownInstructionList) {
  // The 34 ids used whenever showNum is missing, zero or negative.
  const std::vector<int> kDefault = {1,  2,  3,  4,  7,  5,   10,  11,  12,  6,  64,  65,  66,  67,  68, 69, 128,
                                     129, 130, 131, 161, 162, 83, 80, 81, 82, 84, 85, 86, 87, 176, 9, 177, 88};
  // For showNum=300, showID_2 is missing and Shown stops at the first zero, so only 3 and 4 come
  // out whatever happens to showID_299.
  const struct {
    const char* what;
    const char* text;
    std::vector<int> expected;
  } cases[] = {
      {"missing", "", kDefault},
      {"zero", "[CMD]\r\nshowNum=0\r\nshowID_0=65\r\n", kDefault},
      {"negative", "[CMD]\r\nshowNum=-3\r\n", kDefault},
      {"two", "[CMD]\r\nshowNum=2\r\nshowID_0=65\r\nshowID_1=64\r\nshowID_2=1\r\n", {65, 64}},
      {"above 256", "[CMD]\r\nshowNum=300\r\nshowID_0=3\r\nshowID_1=4\r\nshowID_299=5\r\n", {3, 4}},
  };
  for (const auto& c : cases) {
    SystemSettings ss = Load(c.text);
    EXPECT_EQ(Shown(ss), c.expected) << c.what;
  }
}

TEST_F(SystemSettingsTest, NameKeysRenameOnlyExistingRecords) {
  // Name_200 has no existing record and is ignored; Name_2 holds 32 characters and only the first
  // 30 are kept.
  Load("[CMD]\r\nName_1=直线\r\nName_200=无此指令\r\nName_2=一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二\r\n"
       "[INPUT_NAME]\r\ninput_3=\r\ninput_4=启动\r\n[AIO_NAME]\r\naio_0=正限位X\r\n");
  EXPECT_EQ(names_.InstructionName(1), "直线");
  std::string unused;
  EXPECT_FALSE(names_.Lookup(NameTable::kInstruction, 200, unused));
  EXPECT_EQ(names_.InstructionName(2), "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");  // 30 kept
  EXPECT_EQ(names_.InstructionName(3), "点到点运动");
  // A key present with an empty value gives an empty name, while a missing key keeps the default.
  EXPECT_EQ(names_.InputName(3), "");      // present and empty
  EXPECT_EQ(names_.InputName(2), "X03");   // missing
  EXPECT_EQ(names_.InputName(4), "启动");
  EXPECT_EQ(names_.AxisPortName(0), "正限位X");
}

TEST_F(SystemSettingsTest, NamingRulesOfThePages) {
  const std::string ten = "一二三四五六七八九十";
  const std::string thirty = ten + ten + ten;
  const std::string sixty_two = thirty + thirty + "ab";
  SystemSettings ss;
  // The array is built in order, so each action runs top to bottom and sees the changes of the
  // rows above it: instruction names allow 10 characters, port names 30, aliases 62, and variable
  // ids run 0..1023.
  const struct {
    const char* what;
    NamingResult result;
    NamingResult expected;
  } cases[] = {
      {"duplicate", UserRenameInstruction(names_, dirty_, 2, "直线插补"), NamingResult::kDuplicateInstruction},
      {"no row", UserRenameInstruction(names_, dirty_, -1, "新"), NamingResult::kNoInstructionSelected},
      {"11 characters", UserRenameInstruction(names_, dirty_, 2, ten + "A"), NamingResult::kInstructionNameTooLong},
      {"10 characters", UserRenameInstruction(names_, dirty_, 3, ten), NamingResult::kOk},
      {"port no row", UserRenamePort(names_, dirty_, PortKind::kOutput, -1, "a"), NamingResult::kNoPortSelected},
      {"port 31", UserRenamePort(names_, dirty_, PortKind::kInput, 0, thirty + "A"), NamingResult::kPortNameTooLong},
      {"port 30", UserRenamePort(names_, dirty_, PortKind::kInput, 1, thirty), NamingResult::kOk},
      {"alias 62", UserSetVariableAlias(ss, dirty_, 1023, sixty_two), NamingResult::kOk},
      {"alias 63", UserSetVariableAlias(ss, dirty_, 5, sixty_two + "c"), NamingResult::kAliasTooLong},
      {"alias 1024", UserSetVariableAlias(ss, dirty_, 1024, "x"), NamingResult::kVariableOutOfRange},
  };
  for (const auto& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
  // The refused renames leave instruction 2 at its default name.
  EXPECT_EQ(names_.InstructionName(2), "圆弧插补");
  EXPECT_EQ(names_.InstructionName(3), ten);
  EXPECT_EQ(names_.InputName(1), thirty);
  EXPECT_EQ(VariableAlias(ss, 1023), sixty_two);
  EXPECT_EQ(VariableAlias(ss, 5), "");

  // Empty names bring back the defaults; an empty alias removes the alias.
  ASSERT_EQ(UserRenameInstruction(names_, dirty_, 2, "弧"), NamingResult::kOk);
  EXPECT_EQ(names_.InstructionName(2), "弧");
  EXPECT_EQ(UserRenameInstruction(names_, dirty_, 2, ""), NamingResult::kOk);
  EXPECT_EQ(names_.InstructionName(2), "圆弧插补");
  EXPECT_EQ(UserRestoreInstructionName(names_, dirty_, 3), NamingResult::kOk);
  EXPECT_EQ(names_.InstructionName(3), "点到点运动");
  EXPECT_EQ(UserRenamePort(names_, dirty_, PortKind::kInput, 1, ""), NamingResult::kOk);
  EXPECT_EQ(names_.InputName(1), "X02");
  EXPECT_EQ(UserSetVariableAlias(ss, dirty_, 1023, ""), NamingResult::kOk);
  EXPECT_EQ(VariableAlias(ss, 1023), "");
}

TEST_F(SystemSettingsTest, NamingActionsMarkTheirDirtyFlagsOnlyWhenTheyChangeSomething) {
  SystemSettings ss;
  // Each row lists the flags its action must set; an instruction rename also marks the port names,
  // and refused actions mark nothing.
  const struct {
    const char* what;
    std::function<NamingResult()> action;
    std::vector<Dirty> marked;
  } cases[] = {
      {"instruction", [&] { return UserRenameInstruction(names_, dirty_, 2, "弧"); },
       {Dirty::kInstructionNamesChanged, Dirty::kPortNames}},
      {"instruction restored", [&] { return UserRestoreInstructionName(names_, dirty_, 2); },
       {Dirty::kInstructionNamesChanged, Dirty::kPortNames}},
      {"port", [&] { return UserRenamePort(names_, dirty_, PortKind::kOutput, 3, "阀"); }, {Dirty::kPortNames}},
      {"alias", [&] { return UserSetVariableAlias(ss, dirty_, 7, "计数"); }, {Dirty::kVariableAliasesChanged}},
      {"refused instruction", [&] { return UserRenameInstruction(names_, dirty_, -1, "x"); }, {}},
      {"refused port", [&] { return UserRenamePort(names_, dirty_, PortKind::kInput, 99, "x"); }, {}},
      {"refused alias", [&] { return UserSetVariableAlias(ss, dirty_, 1024, "x"); }, {}},
  };
  const Dirty all[] = {Dirty::kInstructionNamesChanged, Dirty::kPortNames, Dirty::kVariableAliasesChanged};
  for (const auto& c : cases) {
    // Called with no arguments it leaves none of the three flags set, which the expectations
    // require, so no case sees flags left by the one before.
    dirty_.ClearAllBut();
    c.action();
    for (Dirty flag : all) {
      // A flag is expected set exactly when the row lists it.
      const bool expected = std::find(c.marked.begin(), c.marked.end(), flag) != c.marked.end();
      // The cast makes the flag print as a number.
      EXPECT_EQ(dirty_.IsSet(flag), expected) << c.what << " flag " << uint32_t(flag);
    }
  }
}

TEST_F(SystemSettingsTest, MessageTexts) {
  const struct {
    NamingResult result;
    const char* text;
  } cases[] = {
      {NamingResult::kOk, ""},
      {NamingResult::kNoInstructionSelected, "请先选择需要改名的指令！"},
      {NamingResult::kNoPortSelected, "请先选择需要改名的端口！"},
      {NamingResult::kInstructionNameTooLong, "多于10个字符！"},
      {NamingResult::kPortNameTooLong, "多于30个字符！"},
      {NamingResult::kDuplicateInstruction, "此指令名称已存在！"},
      {NamingResult::kVariableOutOfRange, "全局变量ID超出范围！"},
      {NamingResult::kAliasTooLong, "输入的别名超过62个字符！"},
  };
  // kOk maps to an empty text, so a caller can show the message only when it is not empty.
  for (const auto& c : cases) EXPECT_EQ(NamingMessage(c.result), c.text);
}

TEST_F(SystemSettingsTest, WritersProduceTheirSections) {
  SystemSettings ss;
  ss.com = 3;
  ss.baud = 0;
  ss.devID = 17;
  ss.devType = 0x808A;
  ss.gvarName[0] = "计数";
  ss.gvarName[1023] = "last";
  // The file does not exist yet, so the first writer starts it with the header; each writer adds
  // its section after the ones already there, and only non-empty aliases get a key.
  ASSERT_TRUE(SaveDevice(Path(), ss));
  ASSERT_TRUE(SaveVariableAliases(Path(), ss));
  // 0x808A = 32906.
  EXPECT_EQ(ReadBytes(Path()), ToGbk(std::string(kSystemHeader) +
                                     "[DEVICE]\r\ncom=3\r\nbaud=0\r\ndevID=17\r\ndevType=32906\r\nfastLine=0\r\n"
                                     "\r\n[GVAR_NAME]\r\nid_0=计数\r\nid_1023=last\r\n"));

  // Entry 2 stays zero and ends the list, so showNum is 2 and showID_3 is never written.
  ss.showID.fill(0);
  ss.showID[0] = 65;
  ss.showID[1] = 64;
  ss.showID[3] = 1;  // behind the end of the list
  // Name keys are written only for existing records: Name_1 carries the rename, Name_88 its
  // default, while Name_0 and Name_200 are absent.
  UserRenameInstruction(names_, dirty_, 1, "直线");
  ASSERT_TRUE(SaveInstructionNames(Path(), ss, names_));
  ProfileFile pf(Path());
  EXPECT_EQ(pf.ReadInt("CMD", "showNum", -1), 2);
  EXPECT_EQ(pf.ReadInt("CMD", "showID_1", -1), 64);
  EXPECT_FALSE(pf.HasKey("CMD", "showID_2"));
  EXPECT_FALSE(pf.HasKey("CMD", "showID_3"));
  EXPECT_FALSE(pf.HasKey("CMD", "Name_0"));
  EXPECT_EQ(pf.ReadString("CMD", "Name_1", "", 40), "直线");
  EXPECT_EQ(pf.ReadString("CMD", "Name_88", "", 40), "程序结束");
  EXPECT_FALSE(pf.HasKey("CMD", "Name_200"));

  // Resetting the names before reloading shows that the names, connection values, shown list and
  // aliases all come back from the file.
  names_.Reset();
  SystemSettings back;
  LoadSystemSettings(Path(), back, names_);
  EXPECT_EQ(back.devType, 0x808A);
  EXPECT_EQ(back.com, 3);
  EXPECT_EQ(names_.InstructionName(1), "直线");
  EXPECT_EQ(Shown(back), (std::vector<int>{65, 64}));
  EXPECT_EQ(VariableAlias(back, 0), "计数");
}

TEST_F(SystemSettingsTest, SystemBackupHoldsFourSectionsAndRestoreKeepsTheRest) {
  SystemSettings ss;
  ss.devType = 0x806E;
  ss.gvarName[7] = "速度";
  UserRenamePort(names_, dirty_, PortKind::kInput, 0, "启动按钮");
  UserRenamePort(names_, dirty_, PortKind::kOutput, 0, "指示灯");
  UserRenamePort(names_, dirty_, PortKind::kAxisSignal, 0, "正限位");
  const std::string backup = dir_.File("s.sbak");
  // The backup file already holds a section of its own, which saving must leave in place.
  WriteBytes(backup, "[MINE]\r\nx=1\r\n");
  ASSERT_TRUE(SaveSystemBackup(backup, ss, names_));
  const std::string text = FromGbk(ReadBytes(backup));
  // The connection section and the axis signal names are not part of a backup.
  EXPECT_EQ(text.find("[DEVICE]"), std::string::npos);
  EXPECT_EQ(text.find("[AIO_NAME]"), std::string::npos);
  EXPECT_NE(text.find("[MINE]"), std::string::npos);
  size_t last = 0;
  // Each section must be found after the previous one, fixing the order of the four.
  for (const char* section : {"[CMD]", "[GVAR_NAME]", "[INPUT_NAME]", "[OUTPUT_NAME]"}) {
    size_t at = text.find(section);
    ASSERT_NE(at, std::string::npos) << section;
    EXPECT_GT(at, last) << section;
    last = at;
  }
  // A fresh backup starts with the system header.
  const std::string fresh = dir_.File("new.sbak");
  ASSERT_TRUE(SaveSystemBackup(fresh, ss, names_));
  // rfind with position 0 only matches at the start, so this checks that the text begins with the
  // header.
  EXPECT_EQ(FromGbk(ReadBytes(fresh)).rfind(kSystemHeader, 0), 0u);

  // Restore: names and aliases come back; the connection and the axis signal names stay as they are.
  names_.Reset();
  // The axis signal name is set after the reset so restoring can be seen to leave it.
  UserRenamePort(names_, dirty_, PortKind::kAxisSignal, 0, "现在的名字");
  SystemSettings now;
  now.devType = 0x816A;
  ASSERT_TRUE(RestoreSystemBackup(backup, now, names_));
  EXPECT_EQ(names_.InputName(0), "启动按钮");
  EXPECT_EQ(names_.OutputName(0), "指示灯");
  EXPECT_EQ(VariableAlias(now, 7), "速度");
  EXPECT_EQ(now.devType, 0x816A);
  EXPECT_EQ(names_.AxisPortName(0), "现在的名字");
  // A missing backup file makes the restore return false.
  EXPECT_FALSE(RestoreSystemBackup(dir_.File("none.sbak"), now, names_));
}

TEST_F(SystemSettingsTest, VariableInitialValues) {
  const std::string path = dir_.File("sd3.isd");
  // num=3 makes three entries even where keys are missing: an empty data1 gives 0.0, and entry 2
  // has no id key and a non-numeric value, so both read as 0.
  WriteBytes(path, "[GVAR_INIT]\r\nnum=3\r\nid0=5\r\ndata0=1.5\r\nid1=600\r\ndata1=\r\ndata2=x\r\n");
  VariableInitList list;
  LoadVariableInitList(path, list);
  ASSERT_EQ(list.entries.size(), 3u);
  EXPECT_EQ(list.entries[0].id, 5);
  EXPECT_EQ(list.entries[0].value, 1.5);
  EXPECT_EQ(list.entries[1].id, 600);
  EXPECT_EQ(list.entries[1].value, 0.0);
  EXPECT_EQ(list.entries[2].id, 0);
  EXPECT_EQ(list.entries[2].value, 0.0);

  list.entries = {{5, 1.5}, {600, -2.0}};
  RemoveFile(path);
  // After removing the file the writer starts with its own header and writes values with three
  // decimals.
  ASSERT_TRUE(SaveVariableInitList(path, list));
  EXPECT_EQ(ReadBytes(path), ToGbk(";这是全局变量初始化的保存文件，请不要随意修改\r\n"
                                   ";如果修改后导致程序出错，请删除此文件，软件会自动生成\r\n"
                                   ";文件删除后，将使用默认设置\r\n\r\n"
                                   "[GVAR_INIT]\r\nnum=2\r\nid0=5\r\ndata0=1.500\r\nid1=600\r\ndata1=-2.000\r\n"));

  // Counts: none, negative, and one far above the 1024 variables.
  const struct {
    const char* num;
    size_t expected;
  } counts[] = {{"0", 0}, {"-4", 0}, {"2000000000", 1024}};
  for (const auto& c : counts) {
    WriteBytes(path, std::string("[GVAR_INIT]\r\nnum=") + c.num + "\r\n");
    LoadVariableInitList(path, list);
    EXPECT_EQ(list.entries.size(), c.expected) << c.num;
  }
}

TEST_F(SystemSettingsTest, GetVariableInitEnumeratesTheList) {
  VariableInitList list;
  list.entries = {{1, 2.0}, {3, 4.0}};
  ASSERT_TRUE(GetVariableInit(list, 1).has_value());
  // The index counts entries, not ids: index 1 is the second entry, id 3.
  EXPECT_EQ(GetVariableInit(list, 1)->id, 3);
  EXPECT_FALSE(GetVariableInit(list, 2).has_value());
  // An index past the end or below zero gives no value.
  EXPECT_FALSE(GetVariableInit(list, -1).has_value());
}

}  // namespace
}  // namespace zel
