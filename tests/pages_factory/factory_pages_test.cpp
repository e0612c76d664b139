// The other factory pages through their presenters: key mapping, serial ports, tool compensation,
// coordinate systems and preset positions, others and maker information.
#include <gtest/gtest.h>

#include <string>

#include "pages/factory/factory_checks.h"
#include "pages/factory/keymap_presenter.h"
#include "pages/factory/places_presenter.h"
#include "pages/factory/settings_presenters.h"

namespace zel {
namespace {

// Names input port k as "IN" plus k, so port texts in the tests can be predicted exactly.
std::string FakeInputName(int k) { return "IN" + std::to_string(k); }

class KeymapTest : public ::testing::Test {
 protected:
  FactorySettings fs;
  // Declared after `fs`, so the settings exist when the presenter is built on them.
  KeymapPresenter page{fs, &FakeInputName};
  // Row indices in the key table: emergency stop at 6, pause at 7, and the first jog row at 50.
  static constexpr int kEmergencyStop = 6, kPause = 7, kFirstJog = 50;
};

// Rows 28 and 49 are blank separators. Selecting one leaves nothing selected (-1), and binding an
// input then fails.
TEST_F(KeymapTest, RowsInTheirGroupsWithBlankRowsBetween) {
  struct Row { int row; const char* name; };
  for (const Row& r : {Row{0, "复位"}, Row{6, "急停"}, Row{10, "主线程1的程序1选择"}, Row{17, "主线程1的程序8选择"},
                       Row{18, "主线程2启动"}, Row{27, "主线程2的程序8选择"}, Row{28, ""}, Row{29, "手轮倍率 1 X"},
                       Row{32, "手轮确定按钮"}, Row{33, "手轮轴选 X轴"}, Row{48, "手轮轴选 M轴"}, Row{49, ""},
                       Row{50, "正方向点动 X轴"}, Row{66, "负方向点动 X轴"}, Row{81, "负方向点动 M轴"}})
    EXPECT_EQ(KeymapPresenter::FunctionName(r.row), r.name) << r.row;
  EXPECT_EQ(KeymapPresenter::kRows, 82);
  page.Select(28);
  EXPECT_EQ(page.Selected(), -1);
  EXPECT_FALSE(page.BindInput(3));
}

// Binding port 4 to two rows shows IN4 on both and makes `LeaveCheck` refuse, with the model still
// unbound and the page clean. Once the pause row is unbound, the check passes and the
// emergency-stop binding and level reach the model.
TEST_F(KeymapTest, PortBoundTwiceKeepsThePageAndTheModel) {
  page.Select(kEmergencyStop);
  page.BindInput(4);
  page.SetLevel(1);
  page.Select(kPause);
  page.BindInput(4);
  EXPECT_EQ(page.PortText(kPause), "IN4");
  EXPECT_EQ(page.LevelText(kEmergencyStop), "高电平有效");
  EXPECT_EQ(page.LeaveCheck(), "输入端口IN4不能映射到多个功能上！");
  EXPECT_EQ(fs.keymap.keyMap[kEmergencyStop], 0);
  EXPECT_FALSE(page.Dirty());

  page.Unbind();
  EXPECT_EQ(page.PortText(kPause), "无");
  EXPECT_EQ(page.LeaveCheck(), "");
  EXPECT_EQ(fs.keymap.keyMap[kEmergencyStop], 5);  // ports are counted from 1 in the file
  EXPECT_EQ(fs.keymap.keylat[kEmergencyStop], 1);
  EXPECT_TRUE(page.Dirty());
}

// `PortBoundTwice` checks keyMap, jogMap and hwMap together and returns the repeated port, or 0
// when none repeats. The all-zero defaults count as unbound, not as repeats.
TEST_F(KeymapTest, PortsAreUniqueAcrossTheThreeGroups) {
  KeymapSection k;
  EXPECT_EQ(PortBoundTwice(k), 0);
  k.keyMap[0] = 3;
  k.jogMap[31] = 3;
  EXPECT_EQ(PortBoundTwice(k), 3);
  k.jogMap[31] = 0;
  k.hwMap[19] = 3;
  EXPECT_EQ(PortBoundTwice(k), 3);
  k.hwMap[19] = 4;
  EXPECT_EQ(PortBoundTwice(k), 0);
}

// Only whole numbers from 1 to 247 are stored, with surrounding spaces allowed. Each refusal keeps
// the previous value, and slave 0 keeps its default 1.
TEST(FactoryTermPage, SlaveIdsOutsideOneTo247AreRefusedAndKept) {
  FactorySettings fs;
  TermPresenter page(fs);
  const std::string refused = "设备号应为 1 到 247 之间的整数";
  struct Case { const char* typed; int16_t stored; std::string refusal; };
  fs.term.slaveAddr[1] = 9;
  for (const Case& c : {Case{"0", 9, refused}, Case{"-5", 9, refused}, Case{"1", 1, ""}, Case{"17", 17, ""},
                        Case{"247", 247, ""}, Case{"248", 247, refused}, Case{"99999999999", 247, refused},
                        Case{"abc", 247, refused}, Case{"", 247, refused}, Case{"12.7", 247, refused},
                        Case{"12abc", 247, refused}, Case{" 12 ", 12, ""}}) {
    EXPECT_EQ(page.SetAddressText(1, c.typed), c.refusal) << c.typed;
    EXPECT_EQ(fs.term.slaveAddr[1], c.stored) << c.typed;
  }
  EXPECT_EQ(fs.term.slaveAddr[0], 1);
  page.SetBaudIndex(2, 0);
  page.SetMasterType(1);
  EXPECT_EQ(fs.term.slaveBaud[2], 0);
  EXPECT_EQ(fs.term.b485, 1);
}

// The 20-character limit counts characters: twenty CJK characters (60 UTF-8 bytes) pass, while 21
// ASCII letters are refused along with the value.
TEST(FactoryRecoupPage, NameOfTwentyCharactersAtMost) {
  FactorySettings fs;
  RecoupPresenter page(fs);
  page.Select(31);
  EXPECT_EQ(page.Modify(std::string(21, 'n'), "5"), "名称超过20个字符");
  EXPECT_EQ(fs.recoup.recoupH[31], 0.0);
  EXPECT_FALSE(page.Dirty());
  EXPECT_EQ(page.Modify("二十个字二十个字二十个字二十个字二十个字", "-1.25"), "");
  EXPECT_EQ(fs.recoup.recoupH[31], -1.25);
  // Row 31 is numbered 32, and values show three decimals.
  EXPECT_EQ(page.NumberText(31), "32");
  EXPECT_EQ(page.ValueText(31), "-1.250");
  EXPECT_TRUE(page.Dirty());
}

// A tool length shifts positions in pulses: beyond what the axes hold, or no number at all, it is refused.
TEST(FactoryRecoupPage, ValuesAreReadWholeWithinThePulsesOfTheAxes) {
  FactorySettings fs;
  fs.usua.axis[3].distF = 10000;  // the finest axis bounds every length
  RecoupPresenter page(fs);
  page.Select(2);
  const std::string refused = "补偿值应在 -214748.364 到 214748.364 cm 之间";
  struct Case { const char* typed; std::string refusal; double stored; };
  for (const Case& c : {Case{"12.5", "", 12.5}, Case{"abc", refused, 12.5}, Case{"", refused, 12.5},
                        Case{"3mm", refused, 12.5}, Case{"nan", refused, 12.5}, Case{"214748.365", refused, 12.5},
                        Case{"-214748.364", "", -214748.364}}) {
    EXPECT_EQ(page.Modify("T", c.typed), c.refusal) << c.typed;
    EXPECT_EQ(fs.recoup.recoupH[2], c.stored) << c.typed;
  }
}

// Coordinate systems have 32 rows and work positions 33. Coordinate rows 0 and 1 cannot be edited,
// so neither a cell nor an alias row there can be selected.
TEST(FactoryPlacesPage, MachineCoordinateSystemIsNotEditable) {
  FactorySettings fs;
  PlacesPresenter coords(PlaceKind::kCoordinateSystems, fs);
  PlacesPresenter positions(PlaceKind::kWorkPositions, fs);
  EXPECT_EQ(coords.Rows(), 32);
  EXPECT_EQ(positions.Rows(), 33);
  EXPECT_FALSE(coords.Editable(0));
  EXPECT_FALSE(coords.Editable(1));
  EXPECT_FALSE(coords.SelectCell(1, 0));
  EXPECT_FALSE(coords.SelectAliasRow(1));
  EXPECT_TRUE(coords.Editable(2));
  EXPECT_TRUE(coords.Editable(31));
  EXPECT_TRUE(positions.Editable(1));
  EXPECT_TRUE(positions.Editable(32));
}

// Row 2 edits pos[1] and its caption shows that entry's name; row 5 has no name and shows only its
// number. The alias of row 4 is pos[3].name, limited to 20 characters.
TEST(FactoryPlacesPage, CellCaptionModifyAndAlias) {
  FactorySettings fs;
  fs.workpos.pos[1].name = "上料";
  PlacesPresenter page(PlaceKind::kWorkPositions, fs);
  EXPECT_EQ(page.CellCaption(), "");
  ASSERT_TRUE(page.SelectCell(2, 3));
  EXPECT_EQ(page.CellCaption(), "编号 2(上料):");
  EXPECT_EQ(page.Modify("12.5"), "");
  EXPECT_EQ(fs.workpos.pos[1].a[3], 12.5);
  // A preset the pulse counter cannot hold (it was once sent as -2147483648), garbage and an empty
  // field are refused, and the stored value stays.
  for (const char* typed : {"9999999999", "abc", "", "1,5"}) {
    EXPECT_EQ(page.Modify(typed), "定点 A轴应在 -2147483.647 到 2147483.647 cm 之间") << typed;
    EXPECT_EQ(fs.workpos.pos[1].a[3], 12.5) << typed;
  }
  ASSERT_TRUE(page.SelectCell(5, 0));
  EXPECT_EQ(page.CellCaption(), "编号 5:");
  EXPECT_TRUE(page.TakePosition({1.5, 2.0}));
  // Taking a live position fills the value field with the selected column's coordinate, here
  // column 0 with 1.5 shown as 1.500.
  EXPECT_EQ(page.ValueField(), "1.500");
  EXPECT_EQ(PlacesPresenter::ReadFailureText(""), "获取失败！");
  EXPECT_EQ(PlacesPresenter::ReadFailureText("超时"), "超时");

  ASSERT_TRUE(page.SelectAliasRow(4));
  EXPECT_EQ(page.ModifyAlias(std::string(21, 'a')), "别名长度超过20个字符");
  EXPECT_EQ(fs.workpos.pos[3].name, "");
  EXPECT_EQ(page.ModifyAlias(std::string(20, 'a')), "");
  EXPECT_EQ(fs.workpos.pos[3].name, std::string(20, 'a'));
}

// `SetLivePositions` returns the columns whose three-decimal text changed: 1.0004 still shows
// 1.000, so only column 2 is rewritten.
TEST(FactoryPlacesPage, OnlyChangedLiveCellsAreRewritten) {
  FactorySettings fs;
  PlacesPresenter page(PlaceKind::kCoordinateSystems, fs);
  EXPECT_EQ(page.SetLivePositions({0.0, 1.0, 2.0}), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(page.SetLivePositions({0.0, 1.0004, 2.5}), (std::vector<int>{2}));
  EXPECT_EQ(page.ValueText(0, 2), "2.500");
}

// Deleting with nothing selected does nothing. Row 0 holds irq[0] and row 4 the emergency-stop
// program, and deleting one clears only it. Flag 2 is isStart[1].
TEST(FactoryOtherPage, DeletingOneProgramLeavesTheOthers) {
  FactorySettings fs;
  int start_page = 0;
  OtherPresenter page(fs, start_page);
  EXPECT_FALSE(page.DeleteProgram());
  page.Select(0);
  page.SetProgram("IRQ_A");
  page.Select(4);
  page.SetProgram("STOP");
  EXPECT_EQ(page.ProgramText(4), "STOP");
  EXPECT_TRUE(page.DeleteProgram());
  EXPECT_EQ(fs.other.emstop, "");
  EXPECT_EQ(page.ProgramText(4), "无");
  EXPECT_EQ(fs.other.irq[0], "IRQ_A");
  page.SetFlag(2, true);
  EXPECT_EQ(fs.other.isStart[1], 1);
  EXPECT_EQ(fs.other.isStart[0], 0);
}

// Rows 0 and 4 allow 60 characters and row 3 allows 120. A refused text is not stored, and the
// accepted edits mark the texts changed.
TEST(FactoryMakerInfoPage, TextLimits) {
  DisplayTexts texts;
  MakerInfoPresenter page(texts);
  struct Case { int row; size_t length; bool refused; };
  for (const Case& c : {Case{0, 60, false}, Case{0, 61, true}, Case{3, 120, false}, Case{3, 121, true},
                        Case{4, 61, true}}) {
    page.Select(c.row);
    const std::string text(c.length, 'x');
    EXPECT_EQ(page.Modify(text), c.refused ? "输入的字符太多！" : "") << c.row << " " << c.length;
    EXPECT_EQ(page.Text(c.row) == text, !c.refused);
  }
  EXPECT_TRUE(page.Changed());
  EXPECT_EQ(MakerInfoPresenter::Label(3), "厂家地址");
}

}  // namespace
}  // namespace zel
