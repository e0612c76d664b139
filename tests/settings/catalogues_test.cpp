/*
 * Tests the settings catalogues read from GBK text files in sections: model series, registers,
 * follow targets and menu options, against both the delivered data files and small hand-written
 * ones. Other tests cover the password text format, the rotation scramble and the password checks.
 * The installation record is kept in a registry-like store found through ZEL_REGISTRY, which
 * RegistryTest points into a temporary folder. The access-profile tests use profiles and record
 * together: loading compares each profile password with the first unit kept in the record, and
 * saving writes both.
 */
#include "settings/catalogues.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <vector>

#include "platform/registry_store.h"
#include "settings/profile_file.h"
#include "settings_test_util.h"

namespace zel {
namespace {

class CatalogueTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& utf8) {
    std::string path = dir_.File(name);
    // The catalogue files are read as GBK, so the UTF-8 test text is converted before it is
    // written.
    WriteGbk(path, utf8);
    return path;
  }
  TempFolder dir_;
};

TEST_F(CatalogueTest, DeliveredModelCatalogue) {
  ModelCatalogue models;
  ASSERT_TRUE(models.Load(ZEL_SOURCE_DIR "/data/sd8.isd"));
  ASSERT_EQ(models.Series().size(), 1u);
  // The series is named with lower-case letters; its section is the upper-case name.
  EXPECT_EQ(models.SeriesName(0), "ZEL8xxKB");
  // A series index past the end gives an empty name rather than failing.
  EXPECT_EQ(models.SeriesName(1), "");
  const struct {
    uint32_t code;
    int axes;
    bool analog;
  } cases[] = {{0x804A, 4, true},  {0x804E, 4, false},  {0x806A, 6, true},  {0x806E, 6, false},
               {0x808A, 8, true},  {0x808E, 8, false},  {0x810A, 10, true}, {0x810E, 10, false},
               {0x812A, 12, true}, {0x812E, 12, false}, {0x814A, 14, true}, {0x814E, 14, false},
               {0x816A, 16, true}, {0x816E, 16, false}};
  EXPECT_EQ(models.Series()[0].models.size(), std::size(cases));
  // Every delivered model has 32 inputs and 48 outputs; the table gives each code's axis count and
  // says whether it has analog and PWM channels.
  for (const auto& c : cases) {
    SCOPED_TRACE(ModelDisplayName(c.code));
    EXPECT_EQ(models.Axes(c.code), c.axes);
    EXPECT_EQ(models.Inputs(c.code), 32);
    EXPECT_EQ(models.Outputs(c.code), 48);
    EXPECT_EQ(models.AnalogInputs(c.code) > 0, c.analog);
    EXPECT_EQ(models.AnalogOutputs(c.code) > 0, c.analog);
    EXPECT_EQ(models.PwmOutputs(c.code) > 0, c.analog);
  }
  // A code the catalogue does not list gives 0 axes and no entry.
  EXPECT_EQ(models.Axes(0x1234), 0);
  EXPECT_EQ(models.Find(0x1234), nullptr);
}

TEST_F(CatalogueTest, ModelCodesAreHexadecimalAndNamedWithFourDigits) {
  ModelCatalogue models;
  // Series "abc" is read from section [ABC]; type values are hexadecimal with or without 0x, an
  // empty one gives 0, and model 0x5A0 is read from section ZEL05A0.
  ASSERT_TRUE(models.Load(Write("sd8.isd",
                                "[TYPEINFO]\r\nnum=1\r\nxilie0=abc\r\n[ABC]\r\nnum=3\r\ntype0=5a0\r\ntype1=\r\n"
                                "type2=0x10\r\n[ZEL05A0]\r\nnaxis=3\r\nin=8\r\nout=9\r\nad=1\r\nda=2\r\npwm=5\r\n")));
  const auto& list = models.Series()[0].models;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].code, 0x5A0u);
  EXPECT_EQ(list[1].code, 0u);
  EXPECT_EQ(list[2].code, 0x10u);
  EXPECT_EQ(ModelSectionName(0x5A0), "ZEL05A0");
  // The display name is the section name with a lower-case first letter.
  EXPECT_EQ(ModelDisplayName(0x5A0), "zEL05A0");
  EXPECT_EQ(ModelDisplayName(0x816E), "zEL816E");
  EXPECT_EQ(models.Axes(0x5A0), 3);
  EXPECT_EQ(models.Inputs(0x5A0), 8);
  EXPECT_EQ(models.Outputs(0x5A0), 9);
  EXPECT_EQ(models.AnalogInputs(0x5A0), 1);
  EXPECT_EQ(models.AnalogOutputs(0x5A0), 2);
  EXPECT_EQ(models.PwmOutputs(0x5A0), 5);
}

TEST_F(CatalogueTest, ModelCatalogueWithoutSeriesFails) {
  const struct {
    const char* what;
    const char* text;
  } cases[] = {{"no num", "[TYPEINFO]\r\nxilie0=A\r\n"},
               {"zero", "[TYPEINFO]\r\nnum=0\r\n"},
               {"negative", "[TYPEINFO]\r\nnum=-1\r\n"},
               {"letters", "[TYPEINFO]\r\nnum=many\r\n"}};
  // A series count that is missing, zero, negative or not a number fails the load and leaves the
  // series list empty.
  for (const auto& c : cases) {
    ModelCatalogue models;
    EXPECT_FALSE(models.Load(Write("sd8.isd", c.text))) << c.what;
    EXPECT_TRUE(models.Series().empty()) << c.what;
  }
  ModelCatalogue models;
  EXPECT_FALSE(models.Load(dir_.File("missing.isd")));
  // A huge count is cut; the catalogue still loads.
  EXPECT_TRUE(models.Load(Write("sd8.isd", "[TYPEINFO]\r\nnum=2000000000\r\n[A]\r\nnum=2000000000\r\n")));
  // The list fills up to kMaxModelSeries even though the file names no series, so a series without
  // a name still takes a slot.
  EXPECT_EQ(models.Series().size(), size_t(kMaxModelSeries));
}

TEST_F(CatalogueTest, RegisterCatalogue) {
  RegisterCatalogue regs;
  // This file, which has a ver=2 line, is refused and leaves no entries.
  EXPECT_FALSE(regs.Load(Write("sd6.isd", "[RegInfo]\r\nver=2\r\nnum=1\r\n[Reg_ID_0]\r\naddr=5\r\nname=x\r\n")));
  EXPECT_TRUE(regs.Entries().empty());
  EXPECT_EQ(regs.Find(0), nullptr);

  // Reg_ID_1 has no isG line and an empty fac value; the checks below expect 1 and 0.0 for them.
  ASSERT_TRUE(regs.Load(Write("sd6.isd", "[RegInfo]\r\nnum=2\r\n[Reg_ID_0]\r\nbit=2\r\naddr=158\r\nisG=0\r\n"
                                         "fac=65536\r\nname=速度极限\r\ntip=提示\r\n[Reg_ID_1]\r\nfac=\r\n")));
  ASSERT_EQ(regs.Entries().size(), 2u);
  const RegisterInfo* r = regs.Find(0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->bit, 2);
  EXPECT_EQ(r->addr, 158);
  EXPECT_EQ(r->isG, 0);
  EXPECT_EQ(r->fac, 65536.0);
  EXPECT_EQ(r->name, "速度极限");
  EXPECT_EQ(r->tip, "提示");
  EXPECT_EQ(regs.Find(1)->isG, 1);
  EXPECT_EQ(regs.Find(1)->fac, 0.0);
  EXPECT_EQ(regs.Find(2), nullptr);
  // Negative indices and indices past the end find nothing.
  EXPECT_EQ(regs.Find(-1), nullptr);
}

TEST_F(CatalogueTest, DeliveredRegisterAndFollowCataloguesUseRegisterMapAddresses) {
  RegisterCatalogue regs;
  ASSERT_TRUE(regs.Load(ZEL_SOURCE_DIR "/data/sd6.isd"));
  // Entry 0 is "smooth": per-axis register 0x084.
  EXPECT_EQ(regs.Find(0)->addr, 0x084);
  EXPECT_EQ(regs.Find(0)->isG, 0);
  for (const RegisterInfo& r : regs.Entries()) {
    EXPECT_FALSE(r.name.empty());
    EXPECT_FALSE(r.tip.empty());
    // Every delivered entry has a name, a tip and a positive factor.
    EXPECT_GT(r.fac, 0.0);
  }
  FollowTargets targets;
  ASSERT_TRUE(LoadFollowTargets(ZEL_SOURCE_DIR "/data/sd5.isd", targets));
  EXPECT_FALSE(targets.analogInput.empty());
  EXPECT_FALSE(targets.analogOutput.empty());
  EXPECT_FALSE(targets.pwm.empty());
  // The first analog output target is the actual axis speed, register curvel 0x0e3, per axis.
  EXPECT_EQ(targets.analogOutput[0].addr, 0x0E3);
  EXPECT_EQ(targets.analogOutput[0].isG, 0);
  // The delivered follow targets use only the flag values 0, 1 and 3.
  for (const auto* list : {&targets.analogInput, &targets.analogOutput, &targets.pwm})
    for (const FollowTarget& t : *list) EXPECT_TRUE(t.flag == 0 || t.flag == 1 || t.flag == 3) << t.name;
}

TEST_F(CatalogueTest, FollowTargetLists) {
  FollowTargets targets;
  // The AD entry has no isG and gets 1; reg_1=70000 is kept in 16 bits (70000 − 65536 = 4464); PWM
  // num=2 gives two entries though only PWM_ID_1 is written; the analog output list has no section
  // and stays empty.
  ASSERT_TRUE(LoadFollowTargets(
      Write("sd5.isd", "[ADfollowInfo]\r\nnum=1\r\n[AD_ID_0]\r\naddr=6\r\nflag=3\r\nregNum=2\r\nreg_0=10\r\n"
                       "reg_1=70000\r\nname=速度\r\n[PWMfollowInfo]\r\nnum=2\r\n[PWM_ID_1]\r\nisG=0\r\n"),
      targets));
  ASSERT_EQ(targets.analogInput.size(), 1u);
  EXPECT_EQ(targets.analogInput[0].addr, 6);
  EXPECT_EQ(targets.analogInput[0].isG, 1);
  EXPECT_EQ(targets.analogInput[0].flag, 3);
  EXPECT_EQ(targets.analogInput[0].reg, (std::vector<uint16_t>{10, uint16_t(70000)}));
  EXPECT_EQ(targets.analogInput[0].name, "速度");
  EXPECT_TRUE(targets.analogOutput.empty());
  ASSERT_EQ(targets.pwm.size(), 2u);
  EXPECT_EQ(targets.pwm[1].isG, 0);
  // A missing file still succeeds and clears the lists the earlier load filled.
  ASSERT_TRUE(LoadFollowTargets(dir_.File("missing.isd"), targets));
  EXPECT_TRUE(targets.analogInput.empty() && targets.pwm.empty());
}

TEST_F(CatalogueTest, MenuCountsOnlyHideExceptOneRegisterPage) {
  MenuOptions m;
  // Read from the cases: factor=3 becomes 0 and hand=5 becomes 1, while -2 and 0 are kept and the
  // absent system key gives 0.
  ASSERT_TRUE(LoadMenuOptions(Write("zelCtr.ini", "[ITEMMENU]\r\nfactor=3\r\nhand=5\r\nmonitor=-2\r\nprog=0\r\n"), m));
  EXPECT_EQ(m.factor, 0);
  EXPECT_EQ(m.hand, 1);
  EXPECT_EQ(m.monitor, -2);
  EXPECT_EQ(m.prog, 0);
  EXPECT_EQ(m.system, 0);
  // Return values are ignored here; each load replaces the earlier values, so hand is now -3.
  LoadMenuOptions(Write("zelCtr.ini", "[ITEMMENU]\r\nhand=-3\r\n"), m);
  EXPECT_EQ(m.hand, -3);
  LoadMenuOptions(ZEL_SOURCE_DIR "/data/zelCtr.ini", m);
  EXPECT_EQ(m.hand, 0);
}

TEST(PasswordTextTest, DigitsStandLeastSignificantFirst) {
  const struct {
    const char* text;
    std::u16string units;
  } decode[] = {
      {"1000", u"\x0001"},       {"0100", u"\x0010"},     {"4321", u"\x1234"},  {"abcd", u"\xDCBA"},
      {"ABCD", u"\xDCBA"},       {"1G00", u"\x0001"},     {"21", u"\x0012"},    {"10001", u"\x0001\x0001"},
      {"", u""},                 {"00001000", u""},  // a zero unit ends the password
      {"100010001000100010001000100010001000100010001000", u"\x0001\x0001\x0001\x0001\x0001\x0001\x0001\x0001\x0001"},
  };
  // Each group of four hex digits is one unit, least significant digit first, so "4321" gives
  // 0x1234; letters of either case work, the G in "1G00" counts as 0, a short group such as "21"
  // gives 0x12, and twelve groups keep only nine units.
  for (const auto& c : decode) EXPECT_EQ(DecodePasswordText(c.text), c.units) << c.text;
  // Encoding writes four upper-case digits per unit, least significant first.
  EXPECT_EQ(EncodePasswordText(u"\x0001\x0010\x1234\xDCBA"), "10000100" "4321" "ABCD");
  EXPECT_EQ(EncodePasswordText(u""), "");
}

TEST(PasswordTextTest, ScrambleRotatesEachUnitRight) {
  const struct {
    int32_t profile;
    bool with_installation;
    uint32_t installation;
    char16_t expected;  // of 'A' = 0x0041
  } cases[] = {
      {3, false, 5, 0x2008},   // r = 3: 0x0041 >> 3 = 0x0008, low bits 001 become 0x2000
      {3, true, 5, 0x4100},    // r = 8
      {16, false, 0, 0x8020},  // r = 0 is taken as 1
      {-1, false, 0, 0x0082},  // r = 15: one to the left
      {1, true, 31, 0x8020},   // (1 + 31) mod 16 = 0 -> 1
  };
  for (const auto& c : cases) {
    std::u16string out = PasswordScramble(u"A", c.profile, c.with_installation, c.installation);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], c.expected) << c.profile << " " << c.installation;
  }
  // A zero unit ends the input, so "AB\0CD" gives two units.
  EXPECT_EQ(PasswordScramble(std::u16string(u"AB\0CD", 5), 3, false, 0).size(), 2u);
  // The result keeps at most ten units.
  EXPECT_EQ(PasswordScramble(u"ABCDEFGHIJKL", 3, false, 0).size(), 10u);
  // Matching compares only the first eight units, so the ninth character makes no difference; a
  // shorter password does not match, and two empty ones do.
  EXPECT_TRUE(PasswordMatches(u"12345678X", u"12345678Y"));
  EXPECT_FALSE(PasswordMatches(u"1234", u"1235"));
  EXPECT_FALSE(PasswordMatches(u"123", u"1234"));
  EXPECT_TRUE(PasswordMatches(u"", u""));
}

class RegistryTest : public CatalogueTest {
 protected:
  // Each test gets its own store file in its temporary folder.
  void SetUp() override { setenv("ZEL_REGISTRY", dir_.File("registry.ini").c_str(), 1); }
  void TearDown() override { unsetenv("ZEL_REGISTRY"); }
};

TEST_F(RegistryTest, InstallationsAreRegisteredOnceAndFoundWithoutRegardToCase) {
  InstallationRecord a, b, a_again;
  LoadInstallationRecord("/opt/zel/A", a);
  LoadInstallationRecord("/opt/zel/B", b);
  // Paths match without regard to case, so this reuses index 0 instead of adding a third
  // registration.
  LoadInstallationRecord("/OPT/ZEL/a", a_again);
  EXPECT_EQ(a.index, 0u);
  EXPECT_EQ(b.index, 1u);
  EXPECT_EQ(a_again.index, 0u);
  EXPECT_EQ(a.mask, 0xFFFFFFFFu);
  EXPECT_EQ(a.offset, kDefaultInstallationOffset);
  EXPECT_EQ(a.pef, (std::array<uint32_t, 4>{}));
  RegistryStore store;
  // Key and value names match without regard to case; AppNum counts the registrations and AppDirN
  // holds the path registered at index N.
  EXPECT_EQ(store.ReadDword("SOFTWARE\\Kelvane\\Param", "AppNum"), 2u);
  EXPECT_EQ(store.ReadString("software\\kelvane\\param", "appdir1"), "/opt/zel/B");
}

TEST_F(RegistryTest, TwentyFirstStartsAtOnceKeepTwentyRegistrations) {
  // Twenty programs on twenty installations start together on a store that does not exist yet.
  setenv("ZEL_REGISTRY", dir_.File("Kelvane/registry.ini").c_str(), 1);
  // The pipe holds the children back: each blocks in read until the parent closes the write end,
  // which makes read return 0.
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  std::vector<pid_t> children;
  for (int n = 0; n < 20; ++n) {
    pid_t pid = fork();
    if (pid == 0) {
      // Each child closes its own copy of the write end; an open copy would keep read from ever
      // returning 0.
      close(start[1]);
      char go;
      // A byte or an error in place of the end of the pipe exits with 2, which fails the check at
      // the end.
      if (read(start[0], &go, 1) != 0) _exit(2);
      InstallationRecord record;
      LoadInstallationRecord("/opt/zel/" + std::to_string(n), record);
      // _exit ends the child without running the test framework's exit code in the forked copy.
      _exit(0);
    }
    children.push_back(pid);
  }
  close(start[0]);
  close(start[1]);  // the end of the pipe starts them all
  for (pid_t pid : children) {
    int status = -1;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  RegistryStore store;
  // Twenty registrations, each with its own non-empty folder, show that none was lost when all the
  // children created the store at once.
  ASSERT_EQ(store.ReadDword("SOFTWARE\\Kelvane\\Param", "AppNum"), 20u);
  std::set<std::string> folders;
  for (int n = 0; n < 20; ++n)
    folders.insert(store.ReadString("SOFTWARE\\Kelvane\\Param", "AppDir" + std::to_string(n)).value_or(""));
  EXPECT_EQ(folders.size(), 20u);
  EXPECT_EQ(folders.count(""), 0u);
}

TEST_F(RegistryTest, RecordIsWrittenOnlyWhenChangedAndReadBack) {
  InstallationRecord r;
  LoadInstallationRecord("/opt/zel", r);
  const std::string before = ReadBytes(dir_.File("registry.ini"));
  ASSERT_TRUE(SaveInstallationRecord(r));
  // With changed false, saving leaves the store's bytes exactly as they were.
  EXPECT_EQ(ReadBytes(dir_.File("registry.ini")), before);
  r.mask = 6;
  r.offset = 9;
  r.pef = {{1, 2, 3, 4}};
  r.changed = true;
  ASSERT_TRUE(SaveInstallationRecord(r));
  // A successful save clears changed.
  EXPECT_FALSE(r.changed);
  InstallationRecord back;
  LoadInstallationRecord("/opt/zel", back);
  EXPECT_EQ(back.mask, 6u);
  EXPECT_EQ(back.offset, 9u);
  EXPECT_EQ(back.pef, (std::array<uint32_t, 4>{{1, 2, 3, 4}}));
  // A value that is not a DWORD keeps its default.
  RegistryStore store;
  // Offset is written as a string, not a DWORD, so the load below falls back to the default.
  ASSERT_TRUE(store.WriteString("SOFTWARE\\Kelvane\\PInfo0", "Offset", "7"));
  LoadInstallationRecord("/opt/zel", back);
  EXPECT_EQ(back.offset, kDefaultInstallationOffset);
}

TEST_F(RegistryTest, UnusableStoreGivesDefaults) {
  // The store's folder cannot be created under /proc, so loading resets the index to 0 with
  // defaults and saving fails.
  setenv("ZEL_REGISTRY", "/proc/zel-no-such-place/registry.ini", 1);
  InstallationRecord r;
  r.index = 3;
  LoadInstallationRecord("/opt/zel", r);
  EXPECT_EQ(r.index, 0u);
  EXPECT_EQ(r.offset, kDefaultInstallationOffset);
  r.changed = true;
  EXPECT_FALSE(SaveInstallationRecord(r));
}

TEST_F(RegistryTest, StoreValuesAreTypedAndOneLineEach) {
  RegistryStore store;
  // Opening without create fails for an absent key; with create it makes the key and reports
  // through existed that it was new.
  EXPECT_FALSE(store.OpenKey("A\\B", false));
  bool existed = true;
  ASSERT_TRUE(store.OpenKey("A\\B", true, &existed));
  EXPECT_FALSE(existed);
  ASSERT_TRUE(store.WriteDword("A\\B", "n", 0xDEADBEEF));
  ASSERT_TRUE(store.WriteString("A\\B", "s", "路径 /x"));
  // A value holding line breaks and a name holding '=' are both refused, which keeps each value on
  // one line.
  EXPECT_FALSE(store.WriteString("A\\B", "t", "a\r\n[X]"));
  EXPECT_FALSE(store.WriteDword("A\\B", "x=y", 1));
  RegistryStore back;
  EXPECT_EQ(back.ReadDword("a\\b", "N"), 0xDEADBEEFu);
  EXPECT_EQ(back.ReadString("A\\B", "s"), "路径 /x");
  // Reading a value with the wrong type gives no value.
  EXPECT_FALSE(back.ReadDword("A\\B", "s").has_value());
  EXPECT_FALSE(back.ReadString("A\\B", "n").has_value());
  EXPECT_FALSE(back.ReadString("A\\B", "t").has_value());
  EXPECT_TRUE(back.OpenKey("a\\B", false, &existed));
  EXPECT_TRUE(existed);
}

TEST_F(RegistryTest, AccessProfilesAreCheckedAgainstTheRecord) {
  const std::string path = dir_.File("sd7.isd");
  InstallationRecord record;
  AccessProfiles profiles;
  // Missing file: one profile with every permission and no passwords; agrees with a fresh record.
  EXPECT_EQ(LoadAccessProfiles(path, record, profiles), ProfileCheck::kOk);
  ASSERT_EQ(profiles.profiles.size(), 1u);
  EXPECT_EQ(GetActiveProfile(profiles).mk, -1);
  EXPECT_EQ(GetActiveProfile(profiles).offset, int32_t(kDefaultProfileOffset));

  WriteBytes(path, "[SOFTINFO]\r\nID=1\r\nnum=2\r\n[INFO_ID0]\r\ninfo0=9000\r\n"
                   "[INFO_ID1]\r\nmk=5\r\noffset=4\r\ninfo0=1000\r\ninfo1=2000\r\ninfo2=3000\r\ninfo3=4000\r\n");
  const struct {
    std::array<uint32_t, 4> pef;
    ProfileCheck expected;
  } cases[] = {
      {{{1, 2, 3, 0}}, ProfileCheck::kOk},
      {{{1, 2, 3, 9}}, ProfileCheck::kOk},  // the fourth slot is not compared
      {{{0, 0, 0, 0}}, ProfileCheck::kSystemMismatch},
      {{{1, 0, 0, 0}}, ProfileCheck::kFactoryMismatch},
      {{{1, 2, 0, 0}}, ProfileCheck::kProgramMismatch},
  };
  // The record's first three slots are compared with the first unit of info0, info1 and info2 of
  // profile ID 1 ("1000" gives 1, and so on); the first slot that differs names the result.
  for (const auto& c : cases) {
    record.pef = c.pef;
    EXPECT_EQ(LoadAccessProfiles(path, record, profiles), c.expected);
  }
  EXPECT_EQ(GetActiveProfile(profiles).mk, 5);
  EXPECT_EQ(GetActiveProfile(profiles).info[3], u"\x0004");
  // A stored ID that names no profile: profile 0 acts as the active one and the ID is kept.
  WriteBytes(path, "[SOFTINFO]\r\nID=7\r\nnum=1\r\n[INFO_ID0]\r\ninfo0=1000\r\n");
  record.pef = {};
  // ID 7 names no profile, so profile 0 is checked: its info0 gives 1, which a zero record does
  // not match.
  EXPECT_EQ(LoadAccessProfiles(path, record, profiles), ProfileCheck::kSystemMismatch);
  record.pef = {{1, 0, 0, 0}};
  EXPECT_EQ(LoadAccessProfiles(path, record, profiles), ProfileCheck::kOk);
  EXPECT_EQ(profiles.id, 7);
  // No profiles at all still gives one default profile.
  WriteBytes(path, "[SOFTINFO]\r\nnum=0\r\n");
  record.pef = {};
  // With num=0 a default profile is still made, and it agrees with a zero record.
  EXPECT_EQ(LoadAccessProfiles(path, record, profiles), ProfileCheck::kOk);
  EXPECT_EQ(profiles.profiles.size(), 1u);
}

TEST_F(RegistryTest, SavingProfilesWritesTheFileAndAChangedRecord) {
  const std::string path = dir_.File("sd7.isd");
  InstallationRecord record;
  LoadInstallationRecord("/opt/zel", record);
  AccessProfiles profiles;
  AccessProfile p = GetActiveProfile(profiles);
  // The default profile rotation 3 without the installation rotation turns 'A' into 0x2008, as in
  // ScrambleRotatesEachUnitRight.
  p.info[0] = PasswordScramble(u"A", p.offset, false, record.offset);  // 0x2008
  SetActiveProfile(profiles, p);
  record.pef[0] = p.info[0][0];
  record.changed = true;
  ASSERT_TRUE(SaveAccessProfiles(path, profiles, record));
  // 0x2008 least significant digit first: 8, 0, 0, 2.
  EXPECT_EQ(ReadBytes(path), ToGbk(";这是重要文件，请不要随意修改或删除，否则会导致程序出错\r\n\r\n"
                                   "[SOFTINFO]\r\nID=0\r\nnum=1\r\n\r\n[INFO_ID0]\r\nmk=-1\r\noffset=3\r\ninfo0=8002\r\n"));
  EXPECT_FALSE(record.changed);
  InstallationRecord back;
  LoadInstallationRecord("/opt/zel", back);
  EXPECT_EQ(back.pef[0], 0x2008u);
  AccessProfiles loaded;
  EXPECT_EQ(LoadAccessProfiles(path, back, loaded), ProfileCheck::kOk);
}

TEST_F(RegistryTest, PasswordChangeAndGate) {
  AccessProfiles profiles;
  InstallationRecord record;  // all Mask bits, rotation 5; the profile's rotation is 3
  // While a password is empty, any text is accepted.
  EXPECT_TRUE(PasswordAccepted(profiles, record, PasswordSlot::kFactory, "anything"));

  const struct {
    const char* what;
    const char* old_password;
    const char* new_password;
    const char* confirm;
    PasswordChange expected;
  } refused[] = {
      {"old given for an empty password", "x", "abc", "abc", PasswordChange::kWrongOld},
      {"new too long", "", "123456789", "123456789", PasswordChange::kTooLong},
      {"confirm too long", "", "1", "123456789", PasswordChange::kTooLong},
      {"confirm differs", "", "abc", "abd", PasswordChange::kMismatch},
      {"confirm shorter", "", "abc", "ab", PasswordChange::kMismatch},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(ChangePassword(profiles, record, PasswordSlot::kFactory, c.old_password, c.new_password, c.confirm),
              c.expected)
        << c.what;
  }
  // A refused change leaves the record unchanged.
  EXPECT_FALSE(record.changed);

  ASSERT_EQ(ChangePassword(profiles, record, PasswordSlot::kFactory, "", "abc", "abc"), PasswordChange::kOk);
  // Rotation (3 + 5) mod 16 = 8: 'a' 0x0061 becomes 0x6100.
  EXPECT_EQ(GetActiveProfile(profiles).info[1], u"\x6100\x6200\x6300");
  EXPECT_EQ(record.pef[1], 0x6100u);
  EXPECT_TRUE(record.changed);
  EXPECT_TRUE(PasswordAccepted(profiles, record, PasswordSlot::kFactory, "abc"));
  EXPECT_FALSE(PasswordAccepted(profiles, record, PasswordSlot::kFactory, "abd"));
  EXPECT_TRUE(PasswordAccepted(profiles, record, PasswordSlot::kSystem, ""));
  // Nine characters as the old password are refused as wrong, not as too long.
  EXPECT_EQ(ChangePassword(profiles, record, PasswordSlot::kFactory, "abd", "x", "x"), PasswordChange::kWrongOld);
  EXPECT_EQ(ChangePassword(profiles, record, PasswordSlot::kFactory, "abcabcabc", "x", "x"),
            PasswordChange::kWrongOld);

  // Saved, the profiles agree with the record at the next start.
  ASSERT_TRUE(SaveAccessProfiles(dir_.File("sd7.isd"), profiles, record));
  InstallationRecord loaded_record;
  LoadInstallationRecord("/opt/zel", loaded_record);
  AccessProfiles loaded;
  EXPECT_EQ(LoadAccessProfiles(dir_.File("sd7.isd"), loaded_record, loaded), ProfileCheck::kOk);
  EXPECT_TRUE(PasswordAccepted(loaded, loaded_record, PasswordSlot::kFactory, "abc"));

  // Both empty clears the password and its Mask bit.
  ASSERT_EQ(ChangePassword(profiles, record, PasswordSlot::kFactory, "abc", "", ""), PasswordChange::kOk);
  EXPECT_TRUE(GetActiveProfile(profiles).info[1].empty());
  // Clearing removes the slot's Mask bit and zeroes its record slot.
  EXPECT_EQ(record.mask & PasswordBit(PasswordSlot::kFactory), 0u);
  EXPECT_EQ(record.pef[1], 0u);
  // Without the Mask bit a password is scrambled with the profile rotation alone (r = 3).
  profiles.profiles[0].info[1] = PasswordScramble(u"A", 3, false, 0);
  EXPECT_TRUE(PasswordAccepted(profiles, record, PasswordSlot::kFactory, "A"));
}

TEST(PasswordChangeTest, MessageTexts) {
  EXPECT_EQ(PasswordChangeMessage(PasswordChange::kOk), "密码设置成功！");
  EXPECT_EQ(PasswordChangeMessage(PasswordChange::kWrongOld), "密码错误， 请重新输入旧密码！");
  EXPECT_EQ(PasswordChangeMessage(PasswordChange::kTooLong), "密码太长，请重新设置！");
  EXPECT_EQ(PasswordChangeMessage(PasswordChange::kMismatch), "2次设置的密码不同，请重新设置！");
  // Each slot has its own Mask bit: system 1, factory 2, program 4.
  EXPECT_EQ(PasswordBit(PasswordSlot::kSystem), 1u);
  EXPECT_EQ(PasswordBit(PasswordSlot::kFactory), 2u);
  EXPECT_EQ(PasswordBit(PasswordSlot::kProgram), 4u);
}

}  // namespace
}  // namespace zel
