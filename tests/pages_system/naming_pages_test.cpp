// The naming pages through their presenters: port names, variable aliases and the instruction
// selection, each refusing what its rules refuse and writing only its own sections when left.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/name_tables.h"
#include "ext/ext_registry.h"
#include "pages/system/naming_presenters.h"
#include "platform/file.h"
#include "platform/text.h"
#include "services/workspace.h"
#include "settings/profile_file.h"
#include "tests/support/temp_install.h"

namespace zel {
namespace {

// A system settings file as a user might have it: a renamed input, an alias, a short instruction list.
const char kSystemFile[] =
    ";system\r\n\r\n"
    "[DEVICE]\r\ncom=3\r\nbaud=1\r\ndevID=7\r\ndevType=0\r\n"
    "[CMD]\r\nshowNum=2\r\nshowID_0=65\r\nshowID_1=64\r\n"
    "[GVAR_NAME]\r\nid_5=计数\r\n"
    "[INPUT_NAME]\r\ninput_3=启动按钮\r\n"
    "[AIO_NAME]\r\naio_0=正限位X\r\n";

// The settings file is written as GBK the way a user's would be. Extensions and system settings
// are loaded into the workspace the presenters share, and the raw bytes are kept in before_ so a
// leave that should write nothing can be compared byte for byte.
class NamingPagesTest : public TempInstall {
 protected:
  void SetUp() override {
    TempInstall::SetUp();
    for (const char* folder : {"data", "Ext", "libs"}) MakeWorkingFolder(folder);
    path_ = root_ + "/data/sd2.isd";
    ASSERT_TRUE(WriteFileAtomic(path_, ToGbk(kSystemFile)));
    ws_ = std::make_unique<Workspace>(root_);
    ws_->Extensions().Load();
    ASSERT_TRUE(LoadSystemSettings(path_, ws_->System(), ws_->Names()));
    ReadFileText(path_, before_);
  }

  std::string FileBytes() const {
    std::string bytes;
    // The file is reread on each call, so checks after a Leave see what it wrote.
    ReadFileText(path_, bytes);
    return bytes;
  }
  // The text of one section of the settings file ("" when it is missing).
  std::string Section(const std::string& name) const {
    const std::string text = FromGbk(FileBytes());
    const size_t start = text.find("[" + name + "]");
    if (start == std::string::npos) return std::string();
    // The slice ends just after the newline before the next header (end + 1 - start). The last
    // section runs to the end of the file.
    const size_t end = text.find("\n[", start);
    std::string section = text.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
    // A blank line before the next section is the writer's layout.
    while (section.size() >= 4 && section.compare(section.size() - 4, 4, "\r\n\r\n") == 0)
      section.resize(section.size() - 2);
    return section;
  }
  // These six sections are captured before a leave so each test can check the sections its page
  // must not touch. OUTPUT_NAME is absent from the start file and comes back as "".
  std::map<std::string, std::string> SectionsBefore() const {
    std::map<std::string, std::string> s;
    for (const char* name : {"DEVICE", "CMD", "GVAR_NAME", "INPUT_NAME", "OUTPUT_NAME", "AIO_NAME"})
      s[name] = Section(name);
    return s;
  }

  std::string path_, before_;
  std::unique_ptr<Workspace> ws_;
};

// ---------------------------------------------------------------- port names

TEST_F(NamingPagesTest, PortRowsRunInputsOutputsAxisSignals) {
  // Rows 0–31 are the inputs X01–X32, 32–79 the outputs Y01–Y48, and 80 on the axis signals.
  // input_3 and aio_0 in the file rename rows 3 and 80.
  PortNamesPresenter page(ws_->Names(), ws_->Dirty(), path_);
  struct Row { int row; const char* def; const char* name; };
  for (const Row& r : {Row{0, "X01", "X01"}, Row{3, "X04", "启动按钮"}, Row{31, "X32", "X32"},
                       Row{32, "Y01", "Y01"}, Row{79, "Y48", "Y48"}, Row{80, "PLIM_X", "正限位X"},
                       Row{84, "INP_X", "INP_X"}, Row{159, "INP_M", "INP_M"}}) {
    EXPECT_EQ(page.DefaultText(r.row), r.def) << r.row;
    EXPECT_EQ(page.NameText(r.row), r.name) << r.row;
  }
}

TEST_F(NamingPagesTest, PortRenameRulesAndTheirMessages) {
  PortNamesPresenter page(ws_->Names(), ws_->Dirty(), path_);
  page.Shown();
  struct Case { int row; std::string name; NamingResult result; const char* after; };
  // Row -1 means nothing is selected, and 30 characters pass while 31 are refused. After a refusal
  // the name must be what it was before; after must be the text the row shows next.
  const Case cases[] = {
      {-1, "无选择", NamingResult::kNoPortSelected, nullptr},
      {33, std::string(30, 'a'), NamingResult::kOk, nullptr},
      {33, std::string(31, 'a'), NamingResult::kPortNameTooLong, nullptr},
      {3, "", NamingResult::kOk, "X04"},                // empty restores the default
      {40, "夹紧气缸", NamingResult::kOk, "夹紧气缸"},
      {81, "负限位", NamingResult::kOk, "负限位"},
  };
  for (const Case& c : cases) {
    page.Select(c.row);
    const std::string before = c.row >= 0 ? page.NameText(c.row) : "";
    EXPECT_EQ(page.Modify(c.name), c.result) << c.row << " " << c.name;
    if (c.result != NamingResult::kOk && c.row >= 0) {
      EXPECT_EQ(page.NameText(c.row), before);
    }
    if (c.after) {
      EXPECT_EQ(page.NameText(c.row), c.after);
    }
  }
  EXPECT_EQ(NamingMessage(NamingResult::kPortNameTooLong), "多于30个字符！");
  EXPECT_EQ(NamingMessage(NamingResult::kNoPortSelected), "请先选择需要改名的端口！");
  page.Select(80);
  EXPECT_EQ(page.RestoreDefault(), NamingResult::kOk);
  EXPECT_EQ(page.NameText(80), "PLIM_X");
}

TEST_F(NamingPagesTest, PortPageWritesItsThreeSectionsOnlyAfterAChange) {
  PortNamesPresenter page(ws_->Names(), ws_->Dirty(), path_);
  page.Shown();
  // A leave with no rename leaves the file byte-identical.
  page.Leave();
  EXPECT_EQ(FileBytes(), before_);

  const auto before = SectionsBefore();
  page.Shown();
  page.Select(32);
  ASSERT_EQ(page.Modify("报警灯"), NamingResult::kOk);
  // Renaming row 32, the first output, makes the leave rewrite all three name sections, keep the
  // existing input and axis names, leave the other sections alone and clear kPortNames. The reload
  // shows the name reaches the file.
  page.Leave();
  EXPECT_NE(Section("OUTPUT_NAME").find("output_0=报警灯\r\n"), std::string::npos);
  EXPECT_NE(Section("INPUT_NAME").find("input_3=启动按钮\r\n"), std::string::npos);
  EXPECT_NE(Section("AIO_NAME").find("aio_0=正限位X\r\n"), std::string::npos);
  for (const char* name : {"DEVICE", "CMD", "GVAR_NAME"}) EXPECT_EQ(Section(name), before.at(name)) << name;
  EXPECT_FALSE(ws_->Dirty().IsSet(Dirty::kPortNames));

  SystemSettings ss;
  NameTables names;
  LoadSystemSettings(path_, ss, names);
  EXPECT_EQ(names.OutputName(0), "报警灯");
}

// ---------------------------------------------------------------- variable aliases

TEST_F(NamingPagesTest, AliasRulesAndListing) {
  AliasPresenter page(ws_->System(), ws_->Dirty(), path_);
  page.Shown();
  // Rows show the number with the alias in brackets. All 1024 variables are listed until the
  // filter keeps only the aliased ones.
  EXPECT_EQ(page.RowText(5), "5(计数)");
  EXPECT_EQ(page.RowText(6), "6");
  EXPECT_EQ(page.Listed().size(), 1024u);
  page.SetOnlyAliased(true);
  EXPECT_EQ(page.Listed(), std::vector<int>{5});

  struct Case { const char* number; std::string alias; NamingResult result; };
  // Numbers must parse within 0–1023; text, empty and negative numbers all count as out of range.
  // 62 characters pass and 63 are refused, and an empty alias removes one.
  const Case cases[] = {
      {"1023", std::string(62, 'v'), NamingResult::kOk},
      {"1022", std::string(63, 'v'), NamingResult::kAliasTooLong},
      {"1024", "越界", NamingResult::kVariableOutOfRange},
      {"-1", "负数", NamingResult::kVariableOutOfRange},
      {"abc", "非数字", NamingResult::kVariableOutOfRange},
      {"", "空", NamingResult::kVariableOutOfRange},
      {"5", "", NamingResult::kOk},  // removes the alias
      {"600", "速度", NamingResult::kOk},
  };
  for (const Case& c : cases) EXPECT_EQ(page.Modify(c.number, c.alias), c.result) << c.number;
  // The filter stays on and lists by number, not by the order added: 600 before 1023. The refused
  // 1022 got nothing.
  EXPECT_EQ(page.Listed(), (std::vector<int>{600, 1023}));
  EXPECT_EQ(page.Alias(1022), "");
  EXPECT_EQ(NamingMessage(NamingResult::kAliasTooLong), "输入的别名超过62个字符！");
  EXPECT_EQ(NamingMessage(NamingResult::kVariableOutOfRange), "全局变量ID超出范围！");

  const auto before = SectionsBefore();
  page.Leave();
  // Leaving rewrites GVAR_NAME with only the remaining aliases, in ascending order.
  EXPECT_EQ(Section("GVAR_NAME"), "[GVAR_NAME]\r\nid_600=速度\r\nid_1023=" + std::string(62, 'v') + "\r\n");
  for (const char* name : {"DEVICE", "CMD", "INPUT_NAME", "AIO_NAME"}) EXPECT_EQ(Section(name), before.at(name));
}

// ---------------------------------------------------------------- instruction selection

class InstructionSelectionTest : public NamingPagesTest {
 protected:
  // Each call builds a new presenter over the workspace's shared state. RowOf finds the row of an
  // instruction type, or -1.
  InstructionSelectionPresenter Page() {
    return InstructionSelectionPresenter(ws_->System(), ws_->Names(), ws_->Extensions(), ws_->Dirty(), path_);
  }
  static int RowOf(const InstructionSelectionPresenter& page, int type) {
    for (size_t i = 0; i < page.Rows().size(); ++i)
      if (page.Rows()[i].type == type) return int(i);
    return -1;
  }
};

TEST_F(InstructionSelectionTest, RowsAreTheBuiltInsButTheEmptyOneTickedFromTheShownList) {
  auto page = Page();
  page.Shown();
  // The 34 built-in rows are ticked exactly for types 64 and 65, the two in the file's shown list.
  ASSERT_EQ(page.Rows().size(), 34u);
  EXPECT_EQ(page.Rows()[0].name, "直线插补");
  EXPECT_EQ(page.Rows()[33].name, "程序结束");
  for (const InstructionRow& row : page.Rows())
    EXPECT_EQ(row.shown, row.type == 64 || row.type == 65) << row.type;
}

TEST_F(InstructionSelectionTest, RenameRules) {
  auto page = Page();
  page.Shown();
  // arc is found by type 2, so the rows checked below stay the same row whatever is selected.
  const int arc = RowOf(page, 2);
  struct Case { int row; std::string name; NamingResult result; const char* after; };
  const Case cases[] = {
      {-1, "新名", NamingResult::kNoInstructionSelected, nullptr},
      {arc, "直线插补", NamingResult::kDuplicateInstruction, "圆弧插补"},
      {arc, "一二三四五六七八九十", NamingResult::kOk, "一二三四五六七八九十"},
      {arc, "一二三四五六七八九十一", NamingResult::kInstructionNameTooLong, "一二三四五六七八九十"},
      {arc, "", NamingResult::kOk, "圆弧插补"},
      {arc, "圆弧", NamingResult::kOk, "圆弧"},
  };
  for (const Case& c : cases) {
    page.Select(c.row);
    EXPECT_EQ(page.Modify(c.name), c.result) << c.name;
    if (c.after) {
      EXPECT_EQ(page.Rows()[size_t(arc)].name, c.after) << c.name;
    }
  }
  // Renames go straight into the workspace's name table without waiting for a leave, and
  // RestoreDefault acts on the selected row.
  EXPECT_EQ(ws_->Names().InstructionName(2), "圆弧");
  EXPECT_EQ(page.RestoreDefault(), NamingResult::kOk);
  EXPECT_EQ(ws_->Names().InstructionName(2), "圆弧插补");
  page.Select(-1);
  EXPECT_EQ(page.RestoreDefault(), NamingResult::kNoInstructionSelected);
  EXPECT_EQ(NamingMessage(NamingResult::kInstructionNameTooLong), "多于10个字符！");
  EXPECT_EQ(NamingMessage(NamingResult::kDuplicateInstruction), "此指令名称已存在！");
}

TEST_F(InstructionSelectionTest, LeavingRebuildsTheListInListOrderAndWritesCmd) {
  auto page = Page();
  page.Shown();
  // Even an unchanged leave rebuilds showID in row order, so 64 now comes before the file's first
  // 65.
  page.Leave();  // nothing changed: the list takes the page's order, the file stays
  EXPECT_EQ(FileBytes(), before_);
  EXPECT_EQ(ws_->System().showID[0], 64);

  page.Shown();
  page.SetShown(RowOf(page, 3), true);  // point-to-point comes before the stored 65, 64
  page.Select(RowOf(page, 80));
  ASSERT_EQ(page.Modify("等待"), NamingResult::kOk);
  const auto before = SectionsBefore();
  page.Leave();
  // Ticking type 3 puts it first, as its row comes before 64 and 65, and the list ends with 0. CMD
  // is written with the showID keys, then showNum, then the Name_ keys. The 18 characters compared
  // below are exactly "[CMD]", showNum=0 and their two CRLFs.
  EXPECT_EQ(ws_->System().showID[0], 3);
  EXPECT_EQ(ws_->System().showID[1], 64);
  EXPECT_EQ(ws_->System().showID[2], 65);
  EXPECT_EQ(ws_->System().showID[3], 0);
  const std::string cmd = Section("CMD");
  EXPECT_EQ(cmd.substr(0, cmd.find("Name_")), "[CMD]\r\nshowID_0=3\r\nshowID_1=64\r\nshowID_2=65\r\nshowNum=3\r\n");
  EXPECT_NE(cmd.find("Name_80=等待\r\n"), std::string::npos);
  for (const char* name : {"DEVICE", "GVAR_NAME", "INPUT_NAME", "AIO_NAME"}) EXPECT_EQ(Section(name), before.at(name));

  // Ticking a box and clearing it again still counts as a change, and an empty list is written empty.
  page.Shown();
  for (size_t row = 0; row < page.Rows().size(); ++row) page.SetShown(int(row), false);
  page.Leave();
  EXPECT_EQ(ws_->System().showID[0], 0);
  EXPECT_EQ(Section("CMD").substr(0, 18), "[CMD]\r\nshowNum=0\r\n");
}

TEST_F(InstructionSelectionTest, ExtensionRowsFollowTheRegistry) {
  // The sample library is copied under libs and registered only after the page is shown.
  // RefreshExtensions then appends it as a 35th row of type 512, unticked.
  const std::string lib = root_ + "/libs/weld.so";
  ASSERT_TRUE(CopyFile(ZEL_SAMPLE_EXT, lib));
  auto page = Page();
  page.Shown();
  ASSERT_EQ(ws_->Extensions().Register(lib, "焊接"), RegisterResult::kOk);
  page.RefreshExtensions();
  ASSERT_EQ(page.Rows().size(), 35u);
  const InstructionRow& row = page.Rows().back();
  EXPECT_TRUE(row.extension);
  EXPECT_EQ(row.type, 512);
  EXPECT_FALSE(row.shown);

  page.SetShown(34, true);
  page.Select(34);
  // A rename of an extension row is written into data/sd9.isd at once. Since that replaces the
  // registered name, the empty name then keeps the renamed one.
  EXPECT_EQ(page.Modify("点焊一二三四五六七八"), NamingResult::kOk);
  EXPECT_EQ(page.Modify("点焊一二三四五六七八九"), NamingResult::kInstructionNameTooLong);
  EXPECT_EQ(page.Modify(""), NamingResult::kOk);  // keeps the registered name
  EXPECT_EQ(page.Rows()[34].name, "点焊一二三四五六七八");
  EXPECT_EQ(ProfileFile(root_ + "/data/sd9.isd").ReadString("DLL_0", "cmdname", "", 31), "点焊一二三四五六七八");
  page.Leave();
  // Extension rows follow the built-ins, so 512 comes after 64 and 65.
  EXPECT_EQ(ws_->System().showID[2], 512);
  EXPECT_NE(Section("CMD").find("showID_2=512\r\n"), std::string::npos);

  // Unregistered while ticked: the code leaves the shown list on the next leave.
  page.Shown();
  // Unregistering by file and current name and refreshing drops the row. The next leave removes
  // 512 from showID and from CMD.
  ASSERT_TRUE(ws_->Extensions().Unregister("weld.so", "点焊一二三四五六七八"));
  page.RefreshExtensions();
  EXPECT_EQ(page.Rows().size(), 34u);
  page.Leave();
  EXPECT_EQ(ws_->System().showID[2], 0);
  EXPECT_EQ(Section("CMD").find("512"), std::string::npos);
}

}  // namespace
}  // namespace zel
