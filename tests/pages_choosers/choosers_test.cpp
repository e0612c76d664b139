// The choosers' rules without their windows: what they list, what typing and clicking select, what
// confirming refuses and what it returns.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "pages/choosers/chooser_list.h"
#include "pages/choosers/file_chooser.h"
#include "pages/choosers/register_chooser.h"
#include "pages/choosers/variable_chooser.h"
#include "platform/paths.h"
#include "settings/catalogues.h"
#include "settings/system_settings.h"

namespace zel {
namespace {

// The texts of the list's rows, in list order.
std::vector<std::string> Texts(const ChooserList& list) {
  std::vector<std::string> texts;
  for (const ChooserRow& r : list.Rows()) texts.push_back(r.text);
  return texts;
}

// "程" takes three bytes in UTF-8, so Repeat("程", 64) is 64 characters but 192 bytes; the tests use
// it to check that the limit counts characters.
std::string Repeat(const std::string& unit, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += unit;
  return s;
}

// A unique folder made by mkdtemp and removed with everything in it, through the shell, when the
// object goes.
class TempFolder {
 public:
  TempFolder() {
    char tmpl[] = "/tmp/zel_choosers_XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempFolder() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  const std::string& Path() const { return path_; }
  void Touch(const std::string& relative) const { std::ofstream(JoinPath(path_, relative)) << "x"; }
  void Folder(const std::string& relative) const { MakeFolder(JoinPath(path_, relative)); }

 private:
  std::string path_;
};

// ---- the shared list -------------------------------------------------------------------------------

TEST(ChooserList, TypingSelectsTheFirstRowBeginningWithTheText) {
  // With kIgnoreLatinCase, "x11" matches "X11". "X1" selects row 1 ("X10"), the first row
  // beginning with it, not "X11"; "" and "X011" select nothing, while Entry still keeps what was
  // typed.
  ChooserList list(PrefixMatch::kIgnoreLatinCase);
  list.SetRows({{"X01", 0}, {"X10", 9}, {"X11", 10}, {"限位", 11}});
  const struct {
    const char* typed;
    int selected;
  } cases[] = {{"X1", 1}, {"x11", 2}, {"X", 0}, {"限", 3}, {"Y", -1}, {"", -1}, {"X011", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    list.Click(0);  // a previous selection is cleared by typing
    list.Type(c.typed);
    EXPECT_EQ(list.Selected(), c.selected);
    EXPECT_EQ(list.Entry(), c.typed);
  }
  // kExact compares letters as they are, so "prog" does not select "Prog".
  ChooserList exact(PrefixMatch::kExact);
  exact.SetRows({{"Prog", 0}});
  exact.Type("prog");
  EXPECT_EQ(exact.Selected(), -1);
}

// A click copies the row's text into the field; a click outside the rows drops the selection, and
// so does SetRows, but neither changes the field.
TEST(ChooserList, ClickCopiesTheRowAndNewRowsDropTheSelection) {
  ChooserList list(PrefixMatch::kExact);
  list.SetRows({{"a", 0}, {"b", 1}});
  list.Click(1);
  EXPECT_EQ(list.Entry(), "b");
  list.Click(5);  // outside the rows: nothing selected, the field keeps its text
  EXPECT_EQ(list.Selected(), -1);
  EXPECT_EQ(list.Entry(), "b");
  list.Click(0);
  list.SetRows({{"c", 2}});
  EXPECT_EQ(list.Selected(), -1);
  EXPECT_EQ(list.Entry(), "a");
}

// ---- program and package chooser ---------------------------------------------------------------------

class FileChooserTest : public ::testing::Test {
 protected:
  // Only the three files in save ending in .ilc should be listed as programs: not notes.txt, not
  // old.ilc.bak whose name only contains .ilc, not the folder folder.ilc, and not build/abc.ilc;
  // build/pkg.zelExe is the only package.
  void SetUp() override {
    inst_.Folder("save");
    inst_.Folder("build");
    for (const char* f : {"save/abc.ilc", "save/abd.ilc", "save/x.y.ilc", "save/notes.txt", "save/old.ilc.bak",
                          "build/pkg.zelExe", "build/abc.ilc"})
      inst_.Touch(f);
    inst_.Folder("save/folder.ilc");
  }
  // Confirms with `typed` in the field; `answer` is the reply to a question, which is recorded.
  ChooserOutcome ConfirmTyped(FileChooser& chooser, const std::string& typed, bool answer = true) {
    // asked_ is cleared first, so it stays empty when Confirm asks nothing; the callback records
    // the question and returns `answer`.
    chooser.Type(typed);
    asked_.clear();
    return chooser.Confirm([&](const std::string& q) {
      asked_ = q;
      return answer;
    });
  }
  TempFolder inst_;
  std::string asked_;
};

TEST_F(FileChooserTest, ListsTheFilesOfTheTypeWithoutTheirExtension) {
  FileChooser programs(ChooserFileType::kProgram, FilePurpose::kOpen, inst_.Path());
  // Only the final extension is dropped, so "x.y.ilc" is listed as "x.y".
  EXPECT_EQ(Texts(programs.List()), (std::vector<std::string>{"abc", "abd", "x.y"}));
  FileChooser packages(ChooserFileType::kPackage, FilePurpose::kOpen, inst_.Path());
  EXPECT_EQ(Texts(packages.List()), (std::vector<std::string>{"pkg"}));
  // A root without a save folder lists no rows at all.
  TempFolder empty;
  FileChooser none(ChooserFileType::kProgram, FilePurpose::kOpen, empty.Path());
  EXPECT_TRUE(none.List().Rows().empty());
}

// The text-file type is offered only when choosing a name or saving as; choosing it closes the
// chooser at once, while choosing the program type keeps it open.
TEST_F(FileChooserTest, TypeListByTypeAndPurpose) {
  const struct {
    ChooserFileType type;
    FilePurpose purpose;
    std::vector<std::string> texts;
  } cases[] = {
      {ChooserFileType::kProgram, FilePurpose::kOpen, {"程序文件"}},
      {ChooserFileType::kProgram, FilePurpose::kNewName, {"程序文件"}},
      {ChooserFileType::kProgram, FilePurpose::kChooseName, {"程序文件", "文本文件(*.txt)"}},
      {ChooserFileType::kProgram, FilePurpose::kSaveAs, {"程序文件", "文本文件(*.txt)"}},
      {ChooserFileType::kPackage, FilePurpose::kOpen, {"zelExe文件"}},
  };
  for (const auto& c : cases) {
    FileChooser chooser(c.type, c.purpose, inst_.Path());
    std::vector<std::string> texts;
    for (const FileTypeEntry& t : chooser.Types()) texts.push_back(t.text);
    EXPECT_EQ(texts, c.texts);
  }
  FileChooser save_as(ChooserFileType::kProgram, FilePurpose::kSaveAs, inst_.Path());
  EXPECT_FALSE(save_as.ChooseType(0));
  EXPECT_TRUE(save_as.ChooseType(1));  // the text file closes the chooser at once
  EXPECT_EQ(save_as.FileType(), ChooserFileType::kTextFile);
}

TEST_F(FileChooserTest, ConfirmRefusesAndKeepsTheChooserOpen) {
  const std::string too_long = Repeat("程", 64);
  const struct {
    FilePurpose purpose;
    std::string typed;
    std::string message;
  } cases[] = {
      {FilePurpose::kOpen, "", "没有任何选择！"},
      {FilePurpose::kOpen, "zz", "没有此文件！"},
      {FilePurpose::kOpen, too_long, "名称不能多于63个字符！"},
      {FilePurpose::kChooseName, too_long, "名称不能多于63个字符！"},
      {FilePurpose::kChooseName, "", "没有任何选择！"},
      {FilePurpose::kNewName, "../abc", "文件名不能含有“/”“\\”或控制字符，也不能是“.”或“..”！"},
      {FilePurpose::kSaveAs, "a/b", "文件名不能含有“/”“\\”或控制字符，也不能是“.”或“..”！"},
      {FilePurpose::kChooseName, "..", "文件名不能含有“/”“\\”或控制字符，也不能是“.”或“..”！"},
      {FilePurpose::kNewName, "a\tb", "文件名不能含有“/”“\\”或控制字符，也不能是“.”或“..”！"},
  };
  // Each refusal keeps the chooser open with its message and sets no name; with kOpen, "zz" is
  // refused because no listed program begins with it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    FileChooser chooser(ChooserFileType::kProgram, c.purpose, inst_.Path());
    ChooserOutcome outcome = ConfirmTyped(chooser, c.typed);
    EXPECT_FALSE(outcome.closes);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(chooser.Name(), "");
  }
}

// Opening accepts "ab" because typing selected "abc", yet the chooser returns the typed text, so
// the missing file "ab" is left for the caller to find.
TEST_F(FileChooserTest, ResultIsTheEnteredTextNotTheSelectedRow) {
  FileChooser chooser(ChooserFileType::kProgram, FilePurpose::kOpen, inst_.Path());
  ChooserOutcome outcome = ConfirmTyped(chooser, "ab");
  EXPECT_EQ(chooser.List().Selected(), 0);  // "abc" is selected ...
  EXPECT_TRUE(outcome.closes);
  EXPECT_EQ(chooser.Name(), "ab");  // ... but the caller gets what was typed and fails its own open
  EXPECT_EQ(chooser.FileType(), ChooserFileType::kProgram);

  FileChooser longest(ChooserFileType::kProgram, FilePurpose::kChooseName, inst_.Path());
  const std::string fits = Repeat("程", 63);  // 63 characters, 189 bytes
  EXPECT_TRUE(ConfirmTyped(longest, fits).closes);
  EXPECT_EQ(longest.Name(), fits);
}

// The question is asked only for kNewName and kSaveAs, and only when the typed name is exactly an
// existing program; "ab" only begins "abc" and asks nothing.
TEST_F(FileChooserTest, OverwriteQuestion) {
  const struct {
    const char* what;
    FilePurpose purpose;
    const char* typed;
    bool asked;
  } cases[] = {
      {"new name of an existing program", FilePurpose::kNewName, "abc", true},
      {"new name only begins an existing one", FilePurpose::kNewName, "ab", false},
      {"save-as onto an existing program", FilePurpose::kSaveAs, "abd", true},
      {"save-as under a free name", FilePurpose::kSaveAs, "abe", false},
      {"a program for an instruction", FilePurpose::kChooseName, "abc", false},
      {"opening", FilePurpose::kOpen, "abc", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both answers are tried: the chooser closes unless it asked and the answer was no, and only a
    // closing chooser sets the name.
    for (bool answer : {true, false}) {
      FileChooser chooser(ChooserFileType::kProgram, c.purpose, inst_.Path());
      ChooserOutcome outcome = ConfirmTyped(chooser, c.typed, answer);
      EXPECT_EQ(asked_, c.asked ? "是否覆盖当前选择的文件！" : "");
      bool closes = !c.asked || answer;
      EXPECT_EQ(outcome.closes, closes);
      EXPECT_EQ(outcome.message, "");  // "否" keeps the chooser open without a further message
      EXPECT_EQ(chooser.Name(), closes ? c.typed : "");
    }
  }
}

// ---- variable chooser -------------------------------------------------------------------------------

class VariableChooserTest : public ::testing::Test {
 protected:
  // Aliases at both ends of the float range and one in the integer range; the cases below show
  // integers as ids 0–511 and floats as 512–1023.
  VariableChooserTest() {
    settings_.gvarName[3] = "count";
    settings_.gvarName[512] = "speed";
    settings_.gvarName[1023] = "last";
  }
  SystemSettings settings_;
};

TEST_F(VariableChooserTest, RowsOfTheRangeWithTheirAliases) {
  VariableChooser chooser(settings_);
  const ChooserList& list = chooser.List();
  ASSERT_EQ(list.Rows().size(), 1024u);  // opens on all
  EXPECT_EQ(list.Rows()[3].text, "3(count)");
  EXPECT_EQ(list.Rows()[4].text, "4");

  const struct {
    VariableRange range;
    bool alias_only;
    std::vector<std::string> first_rows;
    size_t count;
  } cases[] = {
      {VariableRange::kInteger, false, {"0", "1", "2", "3(count)"}, 512},
      {VariableRange::kFloat, false, {"512(speed)", "513"}, 512},
      {VariableRange::kFloat, true, {"512(speed)", "1023(last)"}, 2},
      {VariableRange::kAll, true, {"3(count)", "512(speed)", "1023(last)"}, 3},
      {VariableRange::kInteger, true, {"3(count)"}, 1},
  };
  for (const auto& c : cases) {
    chooser.SetRange(c.range);
    chooser.SetAliasOnly(c.alias_only);
    std::vector<std::string> texts = Texts(list);
    ASSERT_EQ(texts.size(), c.count);
    texts.resize(c.first_rows.size());
    EXPECT_EQ(texts, c.first_rows);
  }
  // After the last case (integer, aliases only), the only row is "3(count)": a row's value is the
  // variable id, not its position.
  EXPECT_EQ(list.Rows()[0].value, 3);
}

TEST_F(VariableChooserTest, ClickPutsTheIdAndConfirmChecksTheRange) {
  VariableChooser chooser(settings_);
  chooser.SetRange(VariableRange::kFloat);
  chooser.SetAliasOnly(true);
  // In the float list with aliases only, row 1 is "1023(last)"; the field gets just the id,
  // "1023".
  chooser.Click(1);
  EXPECT_EQ(chooser.Entry(), "1023");
  chooser.Click(-1);  // a click beside the rows empties the field
  EXPECT_EQ(chooser.Entry(), "");

  const struct {
    const char* typed;
    bool closes;
    const char* message;
    int id;
  } cases[] = {
      {"", false, "没有任何选择！", -1},
      {"1024", false, "全局变量ID超出范围！", -1},
      {"99999999999", false, "全局变量ID超出范围！", -1},
      {"7", true, "", 7},  // any id in range, even one the filter hides
      {"1023", true, "", 1023},
  };
  // Each case uses a fresh chooser; 1024 and a number too large for a 32-bit int are both out of
  // range, and a refused confirm leaves Id at -1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    VariableChooser fresh(settings_);
    fresh.Type(c.typed);
    ChooserOutcome outcome = fresh.Confirm();
    EXPECT_EQ(outcome.closes, c.closes);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(fresh.Id(), c.id);
  }
}

// ---- register chooser ---------------------------------------------------------------------------------

TEST(RegisterChooser, ListsTheCatalogueUpToTheFirstUnnamedEntry) {
  // num=5, but Reg_ID_3 has no name, so only ids 0–2 are listed and "hidden" never appears. isG=1
  // puts an entry under the global filter and 0 under the axis filter.
  TempFolder dir;
  const std::string path = JoinPath(dir.Path(), "sd6.isd");
  std::ofstream(path) << "[RegInfo]\r\nver=1\r\nnum=5\r\n"
                         "[Reg_ID_0]\r\nisG=1\r\nname=fwversion\r\n"
                         "[Reg_ID_1]\r\nisG=0\r\nname=mcstgvel\r\n"
                         "[Reg_ID_2]\r\nisG=1\r\nname=gohome\r\n"
                         "[Reg_ID_3]\r\nisG=0\r\n"
                         "[Reg_ID_4]\r\nisG=0\r\nname=hidden\r\n";
  RegisterCatalogue catalogue;
  ASSERT_TRUE(catalogue.Load(path));

  RegisterChooser chooser(catalogue);
  EXPECT_EQ(chooser.Id(), -1);
  // Rows are numbered from 1 while their value is the id from 0: "2、mcstgvel" has the value 1.
  EXPECT_EQ(Texts(chooser.List()), (std::vector<std::string>{"1、fwversion", "2、mcstgvel", "3、gohome"}));
  chooser.SetFilter(RegisterFilter::kAxis);
  EXPECT_EQ(Texts(chooser.List()), (std::vector<std::string>{"2、mcstgvel"}));
  EXPECT_EQ(chooser.List().Rows()[0].value, 1);
  chooser.SetFilter(RegisterFilter::kGlobal);
  EXPECT_EQ(Texts(chooser.List()), (std::vector<std::string>{"1、fwversion", "3、gohome"}));

  const struct {
    RegisterFilter filter;
    const char* typed;
    int id;  // -1: "没有任何选择！"
  } cases[] = {
      {RegisterFilter::kAll, "3", 2},
      {RegisterFilter::kAll, "2、MCST", 1},  // Latin letters in either case
      {RegisterFilter::kGlobal, "2", -1},   // the entry the filter hides
      {RegisterFilter::kAll, "9", -1},
      {RegisterFilter::kAll, "", -1},
  };
  // "3" selects "3、gohome", which has id 2; under the global filter, "2" matches no row, so
  // confirming refuses with the no-selection message.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    RegisterChooser fresh(catalogue);
    fresh.SetFilter(c.filter);
    fresh.Type(c.typed);
    ChooserOutcome outcome = fresh.Confirm();
    EXPECT_EQ(outcome.closes, c.id >= 0);
    EXPECT_EQ(outcome.message, c.id >= 0 ? "" : "没有任何选择！");
    EXPECT_EQ(fresh.Id(), c.id);
  }
  // The chooser still has the global filter from above, so row 1 is "3、gohome".
  chooser.Click(1);
  EXPECT_EQ(chooser.Entry(), "3、gohome");
}

}  // namespace
}  // namespace zel
