/*
 * Checks how factory settings load, save, back up and restore through a GBK-encoded profile file
 * kept in a temporary folder. The fixture's Load writes UTF-8 text as GBK and reads it into a
 * fresh FactorySettings, so every key the text does not name keeps its default. The cases cover
 * defaults, per-key value rules, baud-rate indexes, list termination and capacity cuts, header
 * writing and a full backup round trip. In that round trip, saving the restored image must
 * reproduce the backup byte for byte. Distinctive builds an image whose sections all differ from
 * the defaults, so a key that is lost shows up as a default.
 */
#include "settings/factory_settings.h"

#include <gtest/gtest.h>

#include "platform/file.h"
#include "settings/profile_file.h"
#include "settings_test_util.h"

namespace zel {
namespace {

// The header a writer puts in front of a newly created factory file. Whole-file byte comparisons
// below convert it to GBK and prepend it, so any change to the writer's header text must be
// mirrored here.
const char kFactoryHeader[] =
    ";这是厂家设置的保存文件，请不要随意修改\r\n"
    ";如果修改后导致程序出错，请删除此文件，软件会自动生成\r\n"
    ";文件删除后，将使用默认设置\r\n"
    "\r\n";

class FactorySettingsTest : public ::testing::Test {
 protected:
  std::string Path() const { return dir_.File("sd1.isd"); }
  // The result of LoadFactorySettings is ignored here, so a failed load would only show up as
  // default values in the returned settings.
  FactorySettings Load(const std::string& utf8_text) {
    WriteGbk(Path(), utf8_text);
    FactorySettings fs;
    LoadFactorySettings(Path(), fs);
    return fs;
  }
  TempFolder dir_;
};

TEST_F(FactorySettingsTest, MissingFileGivesEveryDefault) {
  FactorySettings fs;
  // Loading from a path that does not exist still reports success and leaves every field at its
  // default.
  ASSERT_TRUE(LoadFactorySettings(dir_.File("missing.isd"), fs));
  EXPECT_FALSE(PathExists(dir_.File("missing.isd")));  // nothing is written at load time
  // One expected default name per axis; the loop indexes this table for every d below kAxisCount.
  const char* names[] = {"X轴", "Y轴", "Z轴", "A轴", "B轴", "C轴", "D轴", "E轴",
                         "F轴", "G轴", "H轴", "I轴", "J轴", "K轴", "L轴", "M轴"};
  for (int d = 0; d < kAxisCount; ++d) {
    SCOPED_TRACE(d);
    EXPECT_EQ(fs.usua.axis[d].axisName, names[d]);
    EXPECT_EQ(fs.usua.axis[d].axisMap, d);
    EXPECT_EQ(fs.usua.axis[d].timeF, 1000.0);
    EXPECT_EQ(fs.usua.axis[d].distF, 1000.0);
    EXPECT_EQ(fs.usua.axis[d].unit, "cm");
    EXPECT_EQ(fs.motor.axis[d].steptime, 2.0);
    EXPECT_EQ(fs.motor.axis[d].stepmod, 6);
    EXPECT_EQ(fs.motor.axis[d].encpctr, 32774);
    EXPECT_EQ(fs.aio.axis[d].aioctr, 10);
    EXPECT_EQ(fs.home.axis[d].homeSrstWidth, 8);
    EXPECT_EQ(fs.vel.axis[d].axisvel2, 200.0);
    EXPECT_EQ(fs.vel.axis[d].velhomeH, 50.0);
    EXPECT_EQ(fs.vel.axis[d].velhomeL, 10.0);
  }
  EXPECT_EQ(fs.vel.interVel2, 200.0);
  EXPECT_EQ(fs.term.slaveAddr[2], 1);
  EXPECT_EQ(fs.term.slaveBaud[0], 2);
  EXPECT_EQ(fs.inlock.entry[0].in, 0);
  EXPECT_EQ(fs.outlock.num, 0);
  // 1000 / (2 x 2 us) / 1000 pulses per unit x 1000 ms per unit = 250 units per second.
  EXPECT_DOUBLE_EQ(MaxAxisSpeed(fs, 0), 250.0);
}

TEST_F(FactorySettingsTest, FileWithOneKeyChangesOnlyThatKey) {
  // The file names only a2_axisName, so the other fields of axis 2 and the names of the other axes
  // keep their defaults.
  FactorySettings fs = Load("[USUA]\r\na2_axisName=升降轴\r\n");
  EXPECT_EQ(fs.usua.axis[2].axisName, "升降轴");
  EXPECT_EQ(fs.usua.axis[1].axisName, "Y轴");
  EXPECT_EQ(fs.usua.axis[2].axisMap, 2);
  EXPECT_EQ(fs.usua.axis[2].timeF, 1000.0);
}

TEST_F(FactorySettingsTest, ValueRulesOfKeys) {
  // Each key exercises one value rule. 49152 is 0xC000: the top two bits are set and all lower
  // bits are clear.
  FactorySettings fs = Load(
      "[USUA]\r\na3_timeF=\r\na4_timeF=abc\r\na5_axisName=一二三四五六七八九十一二三四五六\r\n"
      "a6_axisMap=3x\r\n[AIO]\r\na3_plim=\r\na3_aioctr=49152\r\n[MOTOR]\r\na0_encpctr=32774\r\n");
  EXPECT_EQ(fs.usua.axis[3].timeF, 0.0);        // present and empty
  EXPECT_EQ(fs.usua.axis[2].timeF, 1000.0);     // missing
  EXPECT_EQ(fs.usua.axis[4].timeF, 1000.0);     // not a number: the value held before loading
  EXPECT_EQ(fs.usua.axis[5].axisName, "一二三四五六七八九十一二三四");  // cut to 14 characters
  EXPECT_EQ(fs.usua.axis[6].axisMap, 3);
  EXPECT_EQ(fs.aio.axis[3].plim, 0.0);
  const uint16_t aioctr = fs.aio.axis[3].aioctr;
  // SoftLimitsEnabled is expected true for 0xC000 and false for 16383 (0x3FFF, the low fourteen
  // bits set), so its result depends on the top two bits.
  EXPECT_TRUE(SoftLimitsEnabled(aioctr));
  for (uint16_t bit : {kAioPosLimitEnable, kAioNegLimitEnable, kAioAlarmEnable, kAioInPosEnable})
    EXPECT_EQ(aioctr & bit, 0) << bit;
  EXPECT_FALSE(SoftLimitsEnabled(16383));
  // Bit sets are written unsigned.
  ASSERT_TRUE(SaveFactorySection(Path(), fs, FactorySection::kAio));
  ASSERT_TRUE(SaveFactorySection(Path(), fs, FactorySection::kMotor));
  ProfileFile pf(Path());
  EXPECT_EQ(pf.ReadString("AIO", "a3_aioctr", "", 20), "49152");
  EXPECT_EQ(pf.ReadString("MOTOR", "a0_encpctr", "", 20), "32774");
}

TEST_F(FactorySettingsTest, TermBaudRatesBecomeAnIndexAndGoBackAsRates) {
  const struct {
    const char* stored;
    int index;
    const char* written;
  } cases[] = {{"38400", 0, "38400"}, {"57600", 1, "57600"}, {"9600", 2, "115200"},
               {"115200", 2, "115200"}, {"", 2, "115200"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    FactorySettings fs = Load(std::string("[TERM]\r\nSlaveBaud1=") + c.stored + "\r\n");
    EXPECT_EQ(fs.term.slaveBaud[1], c.index);
    // Removing the file first makes the read below see only what the writer produced.
    RemoveFile(Path());
    ASSERT_TRUE(SaveFactorySection(Path(), fs, FactorySection::kTerm));
    EXPECT_EQ(ProfileFile(Path()).ReadString("TERM", "SlaveBaud1", "", 10), c.written);
  }
}

// Only entries before the first all-zero entry are written, and num counts those entries: 2 here.
TEST_F(FactorySettingsTest, RelationListEndsAtTheFirstEmptyEntry) {
  FactorySettings fs;
  fs.inlock.entry[0] = {1, 0, 2, 1};
  fs.inlock.entry[1] = {3, 1, 4, 0};
  fs.inlock.entry[3] = {5, 0, 6, 1};  // behind the gap at entry 2: never written
  ASSERT_TRUE(SaveFactorySection(Path(), fs, FactorySection::kInlock));
  // The keys of each entry come in the order in, inSt, out, outSt, and num comes after the
  // entries.
  EXPECT_EQ(ReadBytes(Path()), ToGbk(std::string(kFactoryHeader) +
                                     "[INLOCK]\r\n"
                                     "ID0_in=1\r\nID0_inSt=0\r\nID0_out=2\r\nID0_outSt=1\r\n"
                                     "ID1_in=3\r\nID1_inSt=1\r\nID1_out=4\r\nID1_outSt=0\r\n"
                                     "num=2\r\n"));
}

// SaveAllFactorySections creates the file first; after the file is removed, a single-section save
// recreates the header and writes only its own section, with nothing from the earlier full save.
TEST_F(FactorySettingsTest, ReplacingWriterAfterTheFileWasDeletedWritesHeaderAndOnlyItsSection) {
  FactorySettings fs;
  fs.outlock.num = 1;
  // Two outputs are set and the rest of the group stays zero; the expected ID0_num is 2.
  fs.outlock.group[0].out = {{7, 8}};
  ASSERT_TRUE(SaveAllFactorySections(Path(), fs));
  RemoveFile(Path());
  ASSERT_TRUE(SaveFactorySection(Path(), fs, FactorySection::kOutlock));
  EXPECT_EQ(ReadBytes(Path()), ToGbk(std::string(kFactoryHeader) +
                                     "[OUTLOCK]\r\nnum=1\r\nID0_out0=7\r\nID0_out1=8\r\nID0_num=2\r\n"));
}

// The backup lists ID0_out1=5 but sets ID0_num=1, so only out[0] is taken. Slots the restore does
// not load are zeroed rather than keeping the 5 and 6 loaded earlier.
TEST_F(FactorySettingsTest, OutputGroupsAreReplacedCompletelyByARestore) {
  FactorySettings fs = Load("[OUTLOCK]\r\nnum=1\r\nID0_num=3\r\nID0_out0=4\r\nID0_out1=5\r\nID0_out2=6\r\n");
  EXPECT_EQ(fs.outlock.num, 1);
  EXPECT_EQ(fs.outlock.group[0].out[2], 6);
  const std::string backup = dir_.File("b.fbak");
  WriteBytes(backup, "[OUTLOCK]\r\nnum=1\r\nID0_num=1\r\nID0_out0=9\r\nID0_out1=5\r\n");
  ASSERT_TRUE(RestoreFactoryBackup(backup, fs));
  EXPECT_EQ(fs.outlock.group[0].out[0], 9);
  EXPECT_EQ(fs.outlock.group[0].out[1], 0);
  EXPECT_EQ(fs.outlock.group[0].out[2], 0);
}

// The stored counts are out of range: 2000000000 with 60 entries, 100 groups, a group of 1000
// outputs, and -5.
TEST_F(FactorySettingsTest, StoredCountsAboveCapacityAreCut) {
  std::string text = "[INLOCK]\r\nnum=2000000000\r\n";
  for (int n = 0; n < 60; ++n) text += "ID" + std::to_string(n) + "_in=" + std::to_string(n + 1) + "\r\n";
  text += "[OUTSAME]\r\nnum=100\r\nID23_num=1000\r\nID23_out47=3\r\nID23_out48=4\r\n[INTRIG]\r\nnum=-5\r\n";
  FactorySettings fs = Load(text);
  // Of the 60 input entries, the last one kept is entry 47, which holds 48.
  EXPECT_EQ(fs.inlock.entry[47].in, 48);
  // A group count above capacity is cut to kOutputGroupCapacity, and output 47 of group 23 is
  // still read.
  EXPECT_EQ(fs.outsame.num, kOutputGroupCapacity);
  EXPECT_EQ(fs.outsame.group[23].out[47], 3);
  // A negative count loads no entries.
  EXPECT_EQ(fs.intrig.entry[0].in, 0);
  // Written back, a full list stays within its capacity.
  ASSERT_TRUE(SaveFactorySection(Path(), fs, FactorySection::kInlock));
  // The saved count is 48 and no ID48_in key exists, so a 2000000000 count read from the file
  // never reaches the writer.
  EXPECT_EQ(ProfileFile(Path()).ReadInt("INLOCK", "num", 0), 48);
  EXPECT_FALSE(ProfileFile(Path()).HasKey("INLOCK", "ID48_in"));
}

// errorClear is written in the HOME section. The compensations read from RECOUP must still be
// present after that section is written back.
TEST_F(FactorySettingsTest, ErrorClearFlagAndReadOnlyCompensationsSurviveASave) {
  FactorySettings fs = Load(
      "[RECOUP]\r\nrecoupH0=1.500\r\nrecoupR3=2.250\r\ndaoX3=-1.000\r\ndaoY4=0.500\r\nrecoupRName3=半径\r\n");
  fs.home.axis[5].errorClear = 1;
  fs.recoup.recoupHName[0] = "长度";
  ASSERT_TRUE(SaveFactorySection(Path(), fs, FactorySection::kHome));
  ASSERT_TRUE(SaveFactorySection(Path(), fs, FactorySection::kRecoup));
  FactorySettings back;
  LoadFactorySettings(Path(), back);
  EXPECT_EQ(back.home.axis[5].errorClear, 1);
  EXPECT_EQ(back.home.axis[4].errorClear, 0);
  EXPECT_EQ(back.recoup.recoupH[0], 1.5);
  EXPECT_EQ(back.recoup.recoupHName[0], "长度");
  EXPECT_EQ(back.recoup.recoupR[3], 2.25);
  EXPECT_EQ(back.recoup.daoX[3], -1.0);
  EXPECT_EQ(back.recoup.daoY[4], 0.5);
  EXPECT_EQ(back.recoup.recoupRName[3], "半径");
  // Empty optional names are left out.
  EXPECT_FALSE(ProfileFile(Path()).HasKey("RECOUP", "recoupHName1"));
}

// Gives every section values that differ from the defaults.
FactorySettings Distinctive() {
  // Per-axis values such as 15 - d and 100.5 + d differ between axes, so values that are read into
  // the wrong axis change the result.
  FactorySettings fs;
  for (int d = 0; d < kAxisCount; ++d) {
    fs.usua.axis[d].axisMap = int16_t(15 - d);
    fs.usua.axis[d].axisName = "轴" + std::to_string(d);
    fs.usua.axis[d].timeF = 60000.0;
    fs.usua.axis[d].distF = 100.5 + d;
    fs.usua.axis[d].smooth = int16_t(d);
    fs.usua.axis[d].unit = "mm";
    fs.motor.axis[d].steptime = 1.25;
    fs.motor.axis[d].stepmod = 7;
    fs.motor.axis[d].encpctr = 0x8007;
    // 0xC000 | 0x0503 gives 0xC503, which is checked after the restore.
    fs.aio.axis[d].aioctr = 0xC000 | 0x0503;
    fs.aio.axis[d].plim = 500.0;
    fs.aio.axis[d].nlim = -500.0;
    fs.aio.axis[d].plimstop = 1;
    fs.aio.axis[d].nlimstop = 1;
    // The checks below read this aggregate back with homeOffset -2.5 and errorClear 1.
    fs.home.axis[d] = {1, 1, 1, 2, 1, 1, 1, 1, 15, -2.5, 1};
    fs.compen.axis[d] = {1, 0.125, 1.0, 2.0, 3.0, 4.0, 5.0};
    fs.vel.axis[d] = {11.0, 22.0, 33.0, 44.0, 55.0, 66.0};
  }
  fs.vel.interVel1 = 1.0;
  fs.vel.interVel2 = 2.0;
  fs.vel.interAccel = 3.0;
  fs.keymap.keyMap[27] = 32;
  fs.keymap.keylat[27] = 1;
  fs.keymap.hwMap[19] = 5;
  fs.keymap.hwLat[0] = 1;
  fs.keymap.jogMap[31] = 7;
  fs.keymap.jogLat[16] = 1;
  // 247 is an address well away from the default, which lets the check below tell the two apart.
  fs.term.slaveAddr = {{247, 2, 3}};
  // Baud values are indexes, and only 0 to 2 are used here.
  fs.term.slaveBaud = {{0, 1, 0}};
  fs.term.b485 = 1;
  fs.recoup.recoupH[31] = 9.5;
  fs.recoup.recoupHName[31] = "刀31";
  fs.recoup.recoupR[1] = 0.75;
  fs.coord.coord[31].a[15] = 123.0;
  fs.coord.coord[1].a[0] = 1.0;
  fs.coord.coord[5].name = "坐标系5";
  fs.workpos.pos[0].a[3] = -7.0;
  fs.workpos.pos[31].name = "位置32";
  fs.other.isStart = {{1, 0}};
  fs.other.isRunLoop = {{0, 1}};
  fs.other.isPwNoSave = 1;
  fs.other.bRunCtrlJog = 1;
  fs.other.irq[3] = "中断4";
  fs.other.emstop = "急停程序";
  fs.other.reset = "复位程序";
  fs.other.power = "上电程序";
  fs.inlock.entry[0] = {1, 1, 2, 1};
  fs.intrig.entry[0] = {3, 0, 4, 1};
  fs.intrig.entry[1] = {32, 1, 48, 0};
  fs.outlock.num = 2;
  fs.outlock.group[1].out = {{10, 11, 12}};
  fs.outsame.num = 1;
  fs.outsame.group[0].out = {{48}};
  return fs;
}

TEST_F(FactorySettingsTest, BackupRoundTripKeepsEverySection) {
  const FactorySettings original = Distinctive();
  const std::string backup = dir_.File("m.fbak");
  ASSERT_TRUE(SaveAllFactorySections(backup, original));
  // The sections appear in table order, behind the header.
  const std::string text = FromGbk(ReadBytes(backup));
  // rfind with position 0 returns 0 only when the text starts with the header.
  EXPECT_EQ(text.rfind(kFactoryHeader, 0), 0u);
  size_t last = 0;
  // Each section's bracketed name must be found, and later than the one before it, which shows the
  // table order. A missing section stops the test at the ASSERT.
  for (int s = 0; s < kFactorySectionCount; ++s) {
    size_t at = text.find(std::string("[") + FactorySectionName(FactorySection(s)) + "]");
    ASSERT_NE(at, std::string::npos) << s;
    EXPECT_GT(at, last) << s;
    last = at;
  }
  FactorySettings restored;
  ASSERT_TRUE(RestoreFactoryBackup(backup, restored));
  // Every key of every section comes back: writing the restored image gives the same bytes.
  const std::string again = dir_.File("again.fbak");
  ASSERT_TRUE(SaveAllFactorySections(again, restored));
  EXPECT_EQ(ReadBytes(again), ReadBytes(backup));
  // And the bytes hold the distinctive values, not the defaults.
  EXPECT_EQ(restored.usua.axis[0].axisMap, 15);
  EXPECT_EQ(restored.motor.axis[3].encpctr, 0x8007);
  EXPECT_EQ(restored.aio.axis[2].aioctr, 0xC503);
  EXPECT_EQ(restored.home.axis[9].homeOffset, -2.5);
  EXPECT_EQ(restored.home.axis[9].errorClear, 1);
  EXPECT_EQ(restored.compen.axis[15].fixDec, 5.0);
  EXPECT_EQ(restored.vel.axis[4].velhomeL, 66.0);
  EXPECT_EQ(restored.vel.interAccel, 3.0);
  EXPECT_EQ(restored.keymap.keyMap[27], 32);
  EXPECT_EQ(restored.keymap.jogLat[16], 1);
  EXPECT_EQ(restored.term.slaveAddr[0], 247);
  EXPECT_EQ(restored.term.slaveBaud[1], 1);
  EXPECT_EQ(restored.recoup.recoupHName[31], "刀31");
  EXPECT_EQ(restored.coord.coord[31].a[15], 123.0);
  EXPECT_EQ(restored.workpos.pos[31].name, "位置32");
  EXPECT_EQ(restored.other.power, "上电程序");
  EXPECT_EQ(restored.intrig.entry[1].out, 48);
  EXPECT_EQ(restored.outlock.group[1].out[2], 12);
  EXPECT_EQ(restored.outsame.group[0].out[0], 48);
}

// The existing file has an unknown section and an unknown key inside USUA.
TEST_F(FactorySettingsTest, BackupIntoAnExistingFileKeepsItsOtherSections) {
  const std::string backup = dir_.File("old.fbak");
  WriteBytes(backup, "[MINE]\r\nnote=keep\r\n\r\n[USUA]\r\nextra=1\r\n");
  ASSERT_TRUE(SaveAllFactorySections(backup, Distinctive()));
  ProfileFile pf(backup);
  EXPECT_EQ(pf.ReadString("MINE", "note", "", 10), "keep");
  // Saving over USUA rewrites its known keys but leaves the foreign key extra in place.
  EXPECT_EQ(pf.ReadInt("USUA", "extra", 0), 1);  // an overwriting section keeps unknown keys
  EXPECT_EQ(pf.ReadInt("USUA", "a0_axisMap", -1), 15);
  // No header is added to a file that existed.
  EXPECT_EQ(ReadBytes(backup).rfind("[MINE]", 0), 0u);
}

// A backup that cannot be read makes the restore return false and leaves the target settings as
// they were.
TEST_F(FactorySettingsTest, RestoreFromAnUnreadableFileChangesNothing) {
  FactorySettings fs = Distinctive();
  EXPECT_FALSE(RestoreFactoryBackup(dir_.File("none.fbak"), fs));
  EXPECT_EQ(fs.usua.axis[0].axisMap, 15);
}

}  // namespace
}  // namespace zel
