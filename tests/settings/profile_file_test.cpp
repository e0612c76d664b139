/*
 * Checks ProfileFile, the sectioned key=value reader and writer behind the settings files. The
 * cases cover its number and string parsing rules and its case-insensitive names. They also cover
 * its tolerance of LF-only, commented and broken lines, and byte-exact saves that keep untouched
 * lines. Further cases cover headers added by EnsureSettingsFile, GBK-aware parsing, size and
 * damage states, and load-problem reports. Each case writes raw bytes or GBK text into a temporary
 * folder and then opens a ProfileFile on it.
 */
#include "settings/profile_file.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/file.h"
#include "platform/paths.h"
#include "settings_test_util.h"

namespace zel {
namespace {

class ProfileFileTest : public ::testing::Test {
 protected:
  std::string Path() const { return dir_.File("t.isd"); }
  TempFolder dir_;
};

TEST_F(ProfileFileTest, ReadIntRules) {
  WriteBytes(Path(),
             "[Num]\r\nplain=12\r\nspaced=  42  \r\nneg=-7\r\nplus=+5\r\ntrail=12abc\r\nletters=abc\r\n"
             "empty=\r\nbig=99999999999\r\nsmall=-99999999999\r\nhex=0x10\r\n");
  ProfileFile pf(Path());
  // Surrounding spaces are trimmed, a leading sign is accepted, and digits are read up to the
  // first other character. A value with no digits gives 0 even though it is present; only empty or
  // missing values give the default 77. Out-of-range values clamp to the int32 limits. 0x10 reads
  // as 0 because parsing stops at the x.
  const struct {
    const char* key;
    int32_t expected;
  } cases[] = {
      {"plain", 12}, {"spaced", 42},        {"neg", -7},          {"plus", 5},
      {"trail", 12}, {"letters", 0},        {"empty", 77},        {"missing", 77},
      {"big", INT32_MAX}, {"small", INT32_MIN}, {"hex", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(pf.ReadInt("Num", c.key, 77), c.expected) << c.key;
  EXPECT_EQ(pf.ReadInt("NoSection", "plain", 77), 77);
}

TEST_F(ProfileFileTest, ReadRealRules) {
  // "1,5" must read as 1 whatever decimal separator the user's locale has.
  WriteBytes(Path(), "[R]\r\nplain=1.5\r\nempty=\r\nword=abc\r\nunit=2.5mm\r\nneg=-3\r\nfrac=.5\r\n"
                     "exp=1e3\r\ncomma=1,5\r\nsign=-\r\n");
  ProfileFile pf(Path());
  // current is returned when the text holds no number, for example "abc" or a lone "-". A missing
  // key parses the default text, and an empty value reads as 0.
  const double current = 7.25;
  const struct {
    const char* key;
    double expected;
  } cases[] = {
      {"plain", 1.5}, {"empty", 0.0}, {"word", current}, {"unit", 2.5},  {"neg", -3.0},
      {"frac", 0.5},  {"exp", 1000.0}, {"comma", 1.0},   {"sign", current}, {"missing", 1000.0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(pf.ReadReal("R", c.key, "1000.0", current), c.expected) << c.key;
  // A missing key with an empty default text gives 0, not current.
  EXPECT_DOUBLE_EQ(pf.ReadReal("R", "missing", "", current), 0.0);
}

// The section and key names match whatever their case, and the value is trimmed. The length limit
// counts characters, not bytes: 3 keeps three Chinese characters and 7 keeps five plus AB. A
// default is cut to the limit too.
TEST_F(ProfileFileTest, ReadStringTrimsCutsAndIgnoresCase) {
  WriteGbk(Path(), "[Text]\r\nName =  hello world  \r\nlong=中文字符串ABC\r\nempty=\r\n");
  ProfileFile pf(Path());
  EXPECT_EQ(pf.ReadString("TEXT", "name", "d", 30), "hello world");
  EXPECT_EQ(pf.ReadString("text", "LONG", "d", 3), "中文字");
  EXPECT_EQ(pf.ReadString("Text", "long", "d", 7), "中文字符串AB");
  EXPECT_EQ(pf.ReadString("Text", "empty", "d", 30), "");
  EXPECT_EQ(pf.ReadString("Text", "missing", "default", 30), "default");
  EXPECT_EQ(pf.ReadString("Text", "missing", "default", 3), "def");
}

TEST_F(ProfileFileTest, ReadsLfOnlyFilesAndSkipsCommentsAndBrokenLines) {
  // The semicolon line is a comment, the unclosed bracket line and the line without '=' are
  // skipped, and the spaces around [B] and around z are trimmed.
  WriteBytes(Path(), ";[A]\nx=0\n[A]\nx=1\n[Broken\ny=2\n  [B]  \n z = 3 \nnoequals\n");
  ProfileFile pf(Path());
  EXPECT_EQ(pf.ReadInt("A", "x", -1), 1);
  // The unterminated section line names nothing: y still belongs to A.
  EXPECT_EQ(pf.ReadInt("A", "y", -1), 2);
  EXPECT_FALSE(pf.HasSection("Broken"));
  EXPECT_EQ(pf.ReadInt("B", "z", -1), 3);
}

TEST_F(ProfileFileTest, FirstSaveWritesHeaderThenSectionByteForByte) {
  // On a new path EnsureSettingsFile writes only the factory header, and Save then appends the
  // section and its keys with CRLF line ends.
  ASSERT_TRUE(EnsureSettingsFile(Path(), SettingsHeader::kFactory));
  {
    ProfileFile pf(Path());
    pf.WriteValue("USUA", "a0_timeF", "1000.000");
    pf.WriteValue("USUA", "a0_axisName", "X轴");
    ASSERT_TRUE(pf.Save());
  }
  const std::string expected = ToGbk(
      ";这是厂家设置的保存文件，请不要随意修改\r\n"
      ";如果修改后导致程序出错，请删除此文件，软件会自动生成\r\n"
      ";文件删除后，将使用默认设置\r\n"
      "\r\n"
      "[USUA]\r\n"
      "a0_timeF=1000.000\r\n"
      "a0_axisName=X轴\r\n");
  EXPECT_EQ(ReadBytes(Path()), expected);
  // X轴 in GBK: 'X' then D6 E1.
  EXPECT_NE(ReadBytes(Path()).find("a0_axisName=X\xD6\xE1\r\n"), std::string::npos);
}

// Each header kind is written once to a new file. Calling EnsureSettingsFile again on an existing
// file succeeds and changes no byte. A path in a folder that does not exist gives false.
TEST_F(ProfileFileTest, HeadersAreWrittenOnceAndNeverOverAnExistingFile) {
  const struct {
    SettingsHeader header;
    const char* text;
  } cases[] = {
      {SettingsHeader::kSystem,
       ";这是系统设置的保存文件，请不要随意修改\r\n;如果修改后导致程序出错，请删除此文件，软件会自动生成\r\n;"
       "文件删除后，将使用默认设置\r\n\r\n"},
      {SettingsHeader::kVariable,
       ";这是全局变量初始化的保存文件，请不要随意修改\r\n;如果修改后导致程序出错，请删除此文件，软件会自动生成\r\n;"
       "文件删除后，将使用默认设置\r\n\r\n"},
      {SettingsHeader::kBuild,
       ";这是编译信息的保存文件，请不要随意修改\r\n;如果修改后导致程序出错，请删除此文件，软件会自动生成\r\n;"
       "文件删除后，将使用默认设置\r\n\r\n"},
      {SettingsHeader::kShortA, ";这是重要文件，请不要随意修改，否则将导致程序出错\r\n\r\n"},
      {SettingsHeader::kShortB, ";这是重要文件，请不要随意修改或删除，否则会导致程序出错\r\n\r\n"},
  };
  for (const auto& c : cases) {
    const std::string path = dir_.File("h.isd");
    RemoveFile(path);
    ASSERT_TRUE(EnsureSettingsFile(path, c.header));
    EXPECT_EQ(ReadBytes(path), ToGbk(c.text));
    WriteBytes(path, "[KEEP]\r\nx=1\r\n");
    EXPECT_TRUE(EnsureSettingsFile(path, c.header));
    EXPECT_EQ(ReadBytes(path), "[KEEP]\r\nx=1\r\n");
  }
  EXPECT_FALSE(EnsureSettingsFile(dir_.File("no/such/folder.isd"), SettingsHeader::kFactory));
}

// A match on a differently cased name updates the existing line and keeps the file's spelling. A
// new key goes after the last key of its section, before the blank line. A new section is written
// after a blank line at the end.
TEST_F(ProfileFileTest, WriteValueReplacesAppendsAndAddsSections) {
  const std::string original = "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n";
  const struct {
    const char* what;
    const char* section;
    const char* key;
    const char* value;
    const char* expected;
  } cases[] = {
      {"replace in place", "a", "X", "9", "[A]\r\nx=9\r\ny=2\r\n\r\n[B]\r\nz=3\r\n"},
      {"append to section", "A", "w", "4", "[A]\r\nx=1\r\ny=2\r\nw=4\r\n\r\n[B]\r\nz=3\r\n"},
      {"append to last section", "B", "w", "4", "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\nw=4\r\n"},
      {"append section", "C", "k", "v", "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n\r\n[C]\r\nk=v\r\n"},
  };
  for (const auto& c : cases) {
    WriteBytes(Path(), original);
    ProfileFile pf(Path());
    EXPECT_TRUE(pf.WriteValue(c.section, c.key, c.value));
    ASSERT_TRUE(pf.Save());
    EXPECT_EQ(ReadBytes(Path()), c.expected) << c.what;
  }
}

// Both [A] and [a] are removed, and the value written afterwards creates a new [A] at the end of
// the file.
TEST_F(ProfileFileTest, DeleteSectionRemovesEveryCopyAndLaterReadsSeeIt) {
  WriteBytes(Path(), "[A]\r\nx=1\r\n\r\n[B]\r\nz=3\r\n\r\n[a]\r\nx=2\r\n");
  ProfileFile pf(Path());
  EXPECT_EQ(pf.ReadInt("A", "x", 0), 1);  // the first section of a name is the one read
  pf.DeleteSection("A");
  EXPECT_FALSE(pf.HasSection("a"));
  pf.WriteValue("A", "x", "5");
  EXPECT_EQ(pf.ReadInt("A", "x", 0), 5);
  ASSERT_TRUE(pf.Save());
  EXPECT_EQ(ReadBytes(Path()), "[B]\r\nz=3\r\n\r\n[A]\r\nx=5\r\n");
}

// WriteValue strips CR and LF from values but refuses section or key names that hold brackets,
// '=', line breaks, a leading ';' or nothing at all.
TEST_F(ProfileFileTest, LineBreaksInValuesNeverAddKeysOrSections) {
  WriteBytes(Path(), "[A]\r\nx=1\r\n");
  ProfileFile pf(Path());
  // A value: CR and LF are stripped.
  EXPECT_TRUE(pf.WriteValue("A", "x", "a\r\n[B]\r\ny=2\n"));
  // Names that could not be read back as themselves are refused.
  EXPECT_FALSE(pf.WriteValue("A]\r\n[B", "x", "1"));
  EXPECT_FALSE(pf.WriteValue("A", "k=v", "1"));
  EXPECT_FALSE(pf.WriteValue("A", "k\ny", "1"));
  EXPECT_FALSE(pf.WriteValue("A", ";k", "1"));
  EXPECT_FALSE(pf.WriteValue("", "k", "1"));
  ASSERT_TRUE(pf.Save());
  // Only the stripped value changed. The refused writes left no trace.
  EXPECT_EQ(ReadBytes(Path()), "[A]\r\nx=a[B]y=2\r\n");
  ProfileFile back(Path());
  EXPECT_FALSE(back.HasSection("B"));
  EXPECT_EQ(back.ReadString("A", "x", "", 100), "a[B]y=2");
}

TEST_F(ProfileFileTest, GbkTrailBytesAreNotTakenForBracketsOrLetters) {
  // 乚 is 81 5D in GBK (its trail byte is ']'); 丄 and 乤 are 81 41 and 81 61 (trail 'A' and 'a').
  WriteGbk(Path(), "[乚名]\r\nk=1\r\n[S]\r\n丄=1\r\n乤=2\r\n");
  // Lookups by these names must still find their values; a trail byte must not end a section name
  // or be matched as a letter.
  ProfileFile pf(Path());
  EXPECT_EQ(pf.ReadInt("乚名", "k", 0), 1);
  EXPECT_EQ(pf.ReadInt("S", "丄", 0), 1);
  EXPECT_EQ(pf.ReadInt("S", "乤", 0), 2);
}

// The new key's line is encoded as GBK while every untouched line, including invalid GBK bytes, is
// saved exactly as read.
TEST_F(ProfileFileTest, UntouchedLinesKeepTheirBytesEvenWhenNotValidGbk) {
  const std::string bad = "[A]\r\nraw=\x81\x20\xFF bad\r\n; comment \xA1\r\nfree=text \xFE\r\n";
  WriteBytes(Path(), bad);
  ProfileFile pf(Path());
  pf.WriteValue("A", "new", "值");
  ASSERT_TRUE(pf.Save());
  EXPECT_EQ(ReadBytes(Path()), "[A]\r\nraw=\x81\x20\xFF bad\r\n; comment \xA1\r\nfree=text \xFE\r\nnew=" +
                                   ToGbk("值") + "\r\n");
  // Reading the damaged value still gives text (the bad bytes replaced).
  EXPECT_FALSE(ProfileFile(Path()).ReadString("A", "raw", "", 60).empty());
}

// Values always get three decimals and no exponent. 1.0005 shows as 1.000, and a nine-digit
// integer part is kept whole.
TEST_F(ProfileFileTest, FormatRealHasThreeDecimals) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{1000.0, "1000.000"}, {2.0, "2.000"}, {-0.5, "-0.500"}, {1.0005, "1.000"}, {0.0, "0.000"},
               {123456789.125, "123456789.125"}};
  for (const auto& c : cases) EXPECT_EQ(FormatReal(c.value), c.text) << c.value;
}

TEST_F(ProfileFileTest, DamagedOrHugeFilesLoadAsEmptyOrPartial) {
  // Binary garbage: parses without crashing; whatever it holds, lookups of our keys give defaults.
  std::string garbage;
  // 100000 bytes cycling through every byte value, with no meaningful lines.
  for (int i = 0; i < 100000; ++i) garbage += char((i * 7919) % 256);
  WriteBytes(Path(), garbage);
  EXPECT_EQ(ProfileFile(Path()).ReadInt("USUA", "a0_axisMap", 5), 5);
  // Above the size limit the file is not read at all.
  WriteBytes(Path(), "[A]\r\nx=1\r\n" + std::string(kMaxSettingsFileBytes, ';'));
  ProfileFile huge(Path());
  EXPECT_FALSE(huge.Loaded());
  EXPECT_EQ(huge.ReadInt("A", "x", 9), 9);
  // A 10 MB file of real entries loads.
  std::string big = "[A]\r\n";
  const std::string padding(90, 'v');
  // Lines of roughly 100 bytes are added until the text reaches 10 MiB, so the size cap must lie
  // above that.
  for (int i = 0; big.size() < (size_t(10) << 20); ++i)
    big += "k" + std::to_string(i) + "=" + std::to_string(i) + padding + "\r\n";
  WriteBytes(Path(), big);
  ProfileFile ten(Path());
  EXPECT_TRUE(ten.Loaded());
  EXPECT_EQ(ten.ReadInt("A", "k12345", 0), 12345);
}

TEST_F(ProfileFileTest, FilesNotReadWholeAreNeverSavedOver) {
  struct Case {
    const char* what;
    std::string bytes;  // empty: no file
    ProfileState state;
    size_t damaged_line;
  } cases[] = {
      {"missing", "", ProfileState::kMissing, 0},
      {"sound", ";c\r\n\r\n[USUA]\r\na0_distF=1.000\r\n", ProfileState::kRead, 0},
      {"bad section line", ";c\r\n[USUA]\r\na0_distF=1.000\r\n[MOTOR}\r\na0_x=1\r\n", ProfileState::kDamaged, 4},
      {"cut entry", "[USUA]\r\na0_distF=1.000\r\na1_dis", ProfileState::kDamaged, 3},
      {"over the size cap", "[A]\r\nx=1\r\n" + std::string(kMaxSettingsFileBytes, ';'), ProfileState::kTooLarge, 0},
  };
  for (const Case& c : cases) {
    RemoveFile(Path());
    if (!c.bytes.empty()) WriteBytes(Path(), c.bytes);
    ProfileFile pf(Path());
    EXPECT_EQ(pf.State(), c.state) << c.what;
    EXPECT_EQ(pf.DamagedLine(), c.damaged_line) << c.what;
    // EditSettingsFile must succeed only for a file read whole or one that does not exist. For the
    // other states, the file's bytes must stay exactly as they were.
    const bool writable = c.state == ProfileState::kRead || c.state == ProfileState::kMissing;
    EXPECT_EQ(EditSettingsFile(Path(), SettingsHeader::kFactory,
                               [](ProfileFile& f) { f.WriteValue("USUA", "a0_distF", "2.000"); }),
              writable) << c.what;
    if (!writable) EXPECT_EQ(ReadBytes(Path()), c.bytes) << c.what;
    else EXPECT_EQ(ProfileFile(Path()).ReadString("USUA", "a0_distF", "", 30), "2.000") << c.what;
  }
  // A folder in the file's place cannot be read, and stays.
  RemoveFile(Path());
  // A folder at the path gives the state kUnreadable, and Save refuses to write there.
  ASSERT_TRUE(MakeFolder(Path()));
  EXPECT_EQ(ProfileFile(Path()).State(), ProfileState::kUnreadable);
  EXPECT_FALSE(ProfileFile(Path()).Save());
}

TEST_F(ProfileFileTest, LoadProblemsNameTheFileAndWhy) {
  WriteBytes(Path(), "[USUA]\r\n[USUA}\r\n");
  SettingsProblems problems;
  NoteLoadProblem(ProfileFile(Path()), problems);
  NoteLoadProblem(ProfileFile(dir_.File("none.isd")), problems);  // a missing file is no problem
  // Only the damaged file is reported; the missing file adds no entry.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(SettingsProblemText(problems[0]), "设置文件有误：" + Path() + "（第2行损坏，不会保存覆盖此文件）");
}

}  // namespace
}  // namespace zel
