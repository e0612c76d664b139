// The per-axis factory pages driven through their presenter: the bit sets they build, the checks that
// refuse an edit or keep the user on the page, and the cells edited in place.
#include <gtest/gtest.h>

#include <string>

#include "pages/factory/axis_list_presenter.h"
#include "pages/factory/factory_checks.h"

namespace zel {
namespace {

// Linear search for the first field with this header. On a miss it records a non-fatal failure and
// returns 0, so the test goes on against field 0 instead of indexing out of range.
int FieldIndex(const AxisPageTable& table, const std::string& header) {
  for (size_t i = 0; i < table.fields.size(); ++i)
    if (table.fields[i].header == header) return int(i);
  ADD_FAILURE() << "no field " << header;
  return 0;
}

// Bit sets against values worked out by hand from the bit tables.
TEST(FactoryBitSets, StepmodEncpctrAndAioctr) {
  // The expected sets follow mode = bit 0, pulse = bit 1 and direction = bit 2; for example {0, 1,
  // 1} gives 2 + 4 = 6 and {1, 1, 1} gives 7.
  struct Step { int mode, pulse, dir; uint16_t expected; };
  for (const Step& s : {Step{0, 0, 0, 0}, Step{1, 0, 0, 1}, Step{0, 1, 1, 6}, Step{1, 1, 1, 7}, Step{0, 0, 1, 4}})
    EXPECT_EQ(BuildStepmod(s.mode, s.pulse, s.dir), s.expected) << s.mode << s.pulse << s.dir;

  // Bit 2 (4) is set in every case and bit 15 (32768) is set when external feedback is not used;
  // mode adds 1 and direction adds 2. For example {false, 1, 0} gives 32768 + 4 + 1 = 32773.
  struct Enc { bool use; int mode, dir; uint16_t expected; };
  for (const Enc& e : {Enc{false, 0, 1, 32774}, Enc{false, 0, 0, 32772}, Enc{true, 0, 0, 4}, Enc{true, 1, 1, 7},
                       Enc{false, 1, 0, 32773}})
    EXPECT_EQ(BuildEncpctr(e.use, e.mode, e.dir), e.expected) << e.use << e.mode << e.dir;

  AxisSignals limits;
  limits.pos_limit = limits.neg_limit = 1;
  EXPECT_EQ(BuildAioctr(limits), 10);  // the delivered default
  // The nine flags yield ten bits, because soft limits alone set both 16384 and 32768, as the next
  // check shows.
  AxisSignals all{1, 1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(BuildAioctr(all), 1 + 2 + 4 + 8 + 128 + 256 + 512 + 1024 + 16384 + 32768);
  AxisSignals soft;
  soft.soft_limits = 1;
  EXPECT_EQ(BuildAioctr(soft), 49152);
  const AxisSignals read = DecodeAioctr(49152);
  EXPECT_TRUE(read.soft_limits);
  EXPECT_FALSE(read.pos_limit || read.neg_limit || read.alarm || read.in_position);
  // Bit 14 alone is enough for decoding to report soft limits as on.
  EXPECT_TRUE(DecodeAioctr(16384).soft_limits);  // any value from 16384 reads as enabled
}

// Each test gets a fresh `FactorySettings`, and the tests lean on its defaults: distF 1000, axis
// names such as X轴, axisMap equal to the axis index, and encpctr 32774.
class AxisPageTest : public ::testing::Test {
 protected:
  FactorySettings fs;
};

// The limit counts characters, not bytes: eight CJK characters take 24 UTF-8 bytes and are still
// accepted. An empty name stores the axis's default name.
TEST_F(AxisPageTest, AxisNameUpToEightCharactersEmptyGivesDefault) {
  AxisListPresenter page(UsuallyTable(), fs);
  const int name = FieldIndex(UsuallyTable(), "轴名称");
  struct Case { int axis; std::string typed; std::string stored; std::string message; };
  const Case cases[] = {
      {0, "ABCDEFGH", "ABCDEFGH", ""},
      {1, "一二三四五六七八", "一二三四五六七八", ""},
      {2, "ABCDEFGHI", "Z轴", "轴名称最多8个字符"},
      {3, "", "A轴", ""},
      {5, "", "C轴", ""},
  };
  for (const Case& c : cases) {
    // Storing "Old" first shows that an empty entry is replaced by the default A轴 rather than
    // keeping what was there.
    if (c.axis == 3) fs.usua.axis[3].axisName = "Old";
    page.Select(c.axis);
    page.SetPanelText(name, c.typed);
    EXPECT_EQ(page.Modify(), c.message) << c.typed;
    EXPECT_EQ(fs.usua.axis[size_t(c.axis)].axisName, c.stored) << c.typed;
  }
}

// A refused name refuses the whole row: the displacement factor typed alongside it is not stored,
// and the page stays clean.
TEST_F(AxisPageTest, RefusedNameStoresNothingOfTheRow) {
  AxisListPresenter page(UsuallyTable(), fs);
  page.Select(4);
  page.SetPanelText(FieldIndex(UsuallyTable(), "轴名称"), "123456789");
  page.SetPanelText(FieldIndex(UsuallyTable(), "位移因子"), "555");
  EXPECT_EQ(page.Modify(), "轴名称最多8个字符");
  EXPECT_EQ(fs.usua.axis[4].distF, 1000.0);
  EXPECT_FALSE(page.Dirty());
}

// `Modify` accepts a duplicate controller axis; only `LeaveCheck` reports it. Moving axis 3 to 0
// makes the mapping a swap, and the check passes again.
TEST_F(AxisPageTest, SameControllerAxisKeepsThePage) {
  AxisListPresenter page(UsuallyTable(), fs);
  EXPECT_EQ(page.LeaveCheck(), "");
  const int number = FieldIndex(UsuallyTable(), "控制器轴号");
  page.Select(0);
  page.SetPanelChoice(number, 3);  // axis 3 already drives controller axis 3
  EXPECT_EQ(page.Modify(), "");
  EXPECT_EQ(fs.usua.axis[0].axisMap, 3);
  EXPECT_EQ(page.LeaveCheck(), "轴号之间不能选择相同的数值！");
  page.Select(3);
  page.SetPanelChoice(number, 0);
  page.Modify();
  EXPECT_EQ(page.LeaveCheck(), "");
}

// Without a selection, `ApplyToAll` and `Modify` refuse with two different texts. `ApplyToAll`
// copies displacement factor, time unit, smoothing and unit to every axis. It leaves axisMap and
// axisName per axis, and a refused field stores nothing on any axis.
TEST_F(AxisPageTest, ApplyToAllCopiesOnlyItsFields) {
  AxisListPresenter page(UsuallyTable(), fs);
  EXPECT_EQ(page.ApplyToAll(), "请先选择一个轴进行修改！");
  EXPECT_EQ(page.Modify(), "请选择一个轴进行修改！");
  page.Select(1);
  page.SetPanelText(FieldIndex(UsuallyTable(), "位移因子"), "2.778");
  page.SetPanelChoice(FieldIndex(UsuallyTable(), "时间单位"), 2);
  page.SetPanelText(FieldIndex(UsuallyTable(), "平滑因子"), "7.9");
  page.SetPanelText(FieldIndex(UsuallyTable(), "位移单位"), "度");
  page.SetPanelText(FieldIndex(UsuallyTable(), "轴名称"), "旋转");
  // The smoothing factor is a whole number: 7.9 is refused, not cut to 7.
  EXPECT_EQ(page.ApplyToAll(), "平滑因子应为 0 到 32767 之间的整数");
  EXPECT_EQ(fs.usua.axis[0].smooth, 0);
  page.SetPanelText(FieldIndex(UsuallyTable(), "平滑因子"), "7");
  EXPECT_EQ(page.ApplyToAll(), "");
  for (int a = 0; a < kAxisCount; ++a) {
    EXPECT_DOUBLE_EQ(fs.usua.axis[size_t(a)].distF, 2.778);
    // Time-unit entry 2 is stored as a factor of 60000.
    EXPECT_EQ(fs.usua.axis[size_t(a)].timeF, 60000.0);
    EXPECT_EQ(fs.usua.axis[size_t(a)].smooth, 7);
    EXPECT_EQ(fs.usua.axis[size_t(a)].unit, "度");
    EXPECT_EQ(fs.usua.axis[size_t(a)].axisMap, a);
  }
  // The typed name reaches only the selected axis 1; axis 0 keeps its default.
  EXPECT_EQ(fs.usua.axis[1].axisName, "旋转");
  EXPECT_EQ(fs.usua.axis[0].axisName, "X轴");
  EXPECT_TRUE(page.Dirty());
}

// A 15-digit factor is refused with some non-empty text, and the stored 1000 stays.
TEST_F(AxisPageTest, BadNumberIsRefusedWithItsText) {
  AxisListPresenter page(UsuallyTable(), fs);
  page.Select(0);
  page.SetPanelText(FieldIndex(UsuallyTable(), "位移因子"), "123456789012345");
  EXPECT_NE(page.Modify(), "");
  EXPECT_EQ(fs.usua.axis[0].distF, 1000.0);
}

// What machine builders typed and the pages once stored: every numeric cell now refuses it with the
// field's range and unit and keeps the stored value.
TEST_F(AxisPageTest, EveryNumericCellRefusesGarbageEmptyAndValuesItsEncodingCannotCarry) {
  // The soft-limit range is 2147483647 pulses over the axis's pulses per cm: 1e6 on Z gives
  // ±2147.483 cm, while row 0 at the default 1000 gives ±2147483.647, as in the home-offset case.
  fs.usua.axis[2].distF = 1e6;  // Z: positions overflow the pulse counter a thousand times sooner
  struct Case {
    const AxisPageTable& table;
    const char* field;
    int row;
    const char* typed;
    const char* refusal;
  } cases[] = {
      {MotorTable(), "脉冲宽度(us)", 0, "abc", "脉冲宽度应在 0.016 到 1000.064 µs 之间"},
      {MotorTable(), "脉冲宽度(us)", 0, "-5", "脉冲宽度应在 0.016 到 1000.064 µs 之间"},
      {MotorTable(), "脉冲宽度(us)", 0, "", "脉冲宽度应在 0.016 到 1000.064 µs 之间"},
      {VelTable(), "加速度", 0, "abc", "加速度应在 0.016 到 32767999.984 cm/秒² 之间"},
      {VelTable(), "减速度", 1, "", "减速度应在 0.016 到 32767999.984 cm/秒² 之间"},
      {VelTable(), "速度1", 0, "0", "速度1应在 0.001 到 32767.999 cm/秒 之间"},
      {VelTable(), "速度1", kAxisCount, "1e9", "速度1应在 0.001 到 32767.999 cm/秒 之间"},  // interpolation
      {AioTable(), "正软限位", 2, "2147.484", "正软限位应在 -2147.483 到 2147.483 cm 之间"},
      {HomeTable(), "零点偏移", 0, "12abc", "零点偏移应在 -2147483.647 到 2147483.647 cm 之间"},
      {CompenTable(), "起始速度", 0, "-1", "起始速度应在 0 到 32767.999 cm/秒 之间"},
      {UsuallyTable(), "位移因子", 0, "0", "位移因子应在 0.001 到 10000000 脉冲/cm 之间"},
  };
  // Each case gets its own presenter. Edit-panel tables go through Select, SetPanelText and
  // Modify, and the other tables edit the cell in place, so both paths are checked to refuse and
  // keep the value.
  for (const Case& c : cases) {
    AxisListPresenter page(c.table, fs);
    const int field = FieldIndex(c.table, c.field);
    // The cell is read before the edit so that the check after it proves the stored value did not
    // move, whatever its type.
    const Cell before = c.table.fields[size_t(field)].read(fs, c.row);
    std::string refusal;
    if (c.table.style == AxisPageStyle::kEditPanel) {
      page.Select(c.row);
      page.SetPanelText(field, c.typed);
      refusal = page.Modify();
    } else {
      refusal = page.EditCell(c.row, field, c.typed);
    }
    EXPECT_EQ(refusal, c.refusal) << c.field << " " << c.typed;
    EXPECT_TRUE(c.table.fields[size_t(field)].read(fs, c.row) == before) << c.field << " " << c.typed << ": kept";
    EXPECT_FALSE(page.Dirty()) << c.field;
  }
}

// On this page `ApplyToAll` with no axis selected gives the same text as `Modify` without a
// selection. The feedback-direction list is refilled when the feedback mode changes, and it shows
// entry 1 although entry 0 was chosen before the change.
TEST_F(AxisPageTest, MotorPageBuildsBothBitSetsAndRefillsFeedbackDirection) {
  AxisListPresenter page(MotorTable(), fs);
  const AxisPageTable& t = MotorTable();
  EXPECT_EQ(page.ModifyLabel(), "修改");
  EXPECT_EQ(page.ApplyToAll(), "请选择一个轴进行修改！");
  page.Select(2);
  EXPECT_EQ(page.ModifyLabel(), "修改 Z轴");
  const int fb_mode = FieldIndex(t, "反馈模式"), fb_dir = FieldIndex(t, "反馈方向");
  EXPECT_EQ(page.PanelChoices(fb_dir), (std::vector<std::string>{"B相超前A相", "A相超前B相"}));
  EXPECT_EQ(page.Panel()[size_t(fb_dir)].number, 1);  // default 32774 has bit 1
  page.SetPanelChoice(fb_dir, 0);
  page.SetPanelChoice(fb_mode, 1);
  EXPECT_EQ(page.PanelChoices(fb_dir), (std::vector<std::string>{"低电平", "高电平"}));
  EXPECT_EQ(page.Panel()[size_t(fb_dir)].number, 1);  // the second entry is selected
  page.SetPanelChoice(FieldIndex(t, "使用外部反馈"), 1);
  page.SetPanelChoice(FieldIndex(t, "脉冲模式"), 1);
  page.SetPanelChoice(FieldIndex(t, "脉冲信号"), 0);
  page.SetPanelChoice(FieldIndex(t, "方向信号"), 1);
  page.SetPanelText(FieldIndex(t, "脉冲宽度(us)"), "3.5");
  EXPECT_EQ(page.Modify(), "");
  // Pulse mode 1, pulse signal 0 and direction 1 give 1 + 4 = 5, per the step bit table above.
  EXPECT_EQ(fs.motor.axis[2].stepmod, 1 + 4);
  // 4 + 1 + 2 = 7 stores direction 1, the entry shown after the refill, not the 0 chosen earlier.
  EXPECT_EQ(fs.motor.axis[2].encpctr, 4 + 1 + 2);
  EXPECT_EQ(fs.motor.axis[2].steptime, 3.5);
  EXPECT_EQ(page.CellTextAt(2, FieldIndex(t, "脉冲宽度(us)")), "3.50");
  // Axis 3 keeps its default until `ApplyToAll` copies the row to every axis, up to axis 15.
  EXPECT_EQ(fs.motor.axis[3].encpctr, 32774);
  EXPECT_EQ(page.ApplyToAll(), "");
  EXPECT_EQ(fs.motor.axis[15].encpctr, 7);
  EXPECT_EQ(fs.motor.axis[15].stepmod, 5);
  EXPECT_EQ(fs.motor.axis[15].steptime, 3.5);
}

// `Modify` with no edits rebuilds aioctr from the listed flags. 0xFFFF becomes 1935 + 49152: 1935
// is 1 + 2 + 4 + 8 + 128 + 256 + 512 + 1024, so the unlisted bits 4 to 6 and 11 to 13 are dropped.
TEST_F(AxisPageTest, AxisSignalBitSetIsRebuiltFromZero) {
  fs.aio.axis[6].aioctr = 0xFFFF;  // bits no list shows
  AxisListPresenter page(AioTable(), fs);
  page.Select(6);
  EXPECT_EQ(page.Modify(), "");
  EXPECT_EQ(fs.aio.axis[6].aioctr, 1935 + 49152);
  page.SetPanelChoice(FieldIndex(AioTable(), "软限位"), 0);
  page.SetPanelChoice(FieldIndex(AioTable(), "正限位极性"), 0);
  page.SetPanelText(FieldIndex(AioTable(), "正软限位"), "250");
  page.SetPanelChoice(FieldIndex(AioTable(), "负限位停止"), 1);
  EXPECT_EQ(page.ApplyToAll(), "");
  // Turning soft limits off removes 49152, and positive-limit polarity 0 removes bit value 1,
  // leaving 1934.
  EXPECT_EQ(fs.aio.axis[0].aioctr, 1935 - 1);
  EXPECT_EQ(fs.aio.axis[0].plim, 250.0);
  EXPECT_EQ(fs.aio.axis[0].nlimstop, 1);
  EXPECT_EQ(page.ApplyToAll(), "");
}

// The typed text is cut to a whole number before the single range check of 1 to 15. So "15.9"
// stores 15 and "0.5" becomes 0 and is refused as outside. Text that is not entirely a number,
// such as "8x", gets the other message.
TEST_F(AxisPageTest, HomingPulseWidthIsOneRuleOnTheTruncatedValue) {
  AxisListPresenter page(HomeTable(), fs);
  const int width = FieldIndex(HomeTable(), "脉冲宽度");
  struct Case { const char* typed; int16_t stored; const char* refusal; };
  const char* const kOutside = "脉冲宽度值超出范围";
  const Case cases[] = {
      {"0", 8, kOutside}, {"0.5", 8, kOutside}, {"-1", 8, kOutside}, {"16", 8, kOutside},
      {"abc", 8, "脉冲宽度应为数字"}, {"", 8, "脉冲宽度应为数字"}, {"8x", 8, "脉冲宽度应为数字"},
      {"1", 1, ""}, {"15", 15, ""}, {"15.9", 15, ""}, {"1.99", 1, ""},
  };
  for (const Case& c : cases) {
    // Each case starts from 8, so a refusal is seen as the stored value staying 8.
    fs.home.axis[0].homeSrstWidth = 8;
    const std::string message = page.EditCell(0, width, c.typed);
    EXPECT_EQ(message, c.refusal) << c.typed;
    EXPECT_EQ(fs.home.axis[0].homeSrstWidth, c.stored) << c.typed;
  }
}

// Each `ToggleCell` on a choice cell moves to the next entry, and three toggles of the homing
// switch show three different entries. On a numeric field such as the zero offset it returns
// false.
TEST_F(AxisPageTest, DoubleClickCellsCycleTheirEntries) {
  AxisListPresenter page(HomeTable(), fs);
  const int sw = FieldIndex(HomeTable(), "原点开关"), clear = FieldIndex(HomeTable(), "误差清零");
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(page.ToggleCell(4, sw));
    seen.push_back(page.CellTextAt(4, sw));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"正限位输入端", "负限位输入端", "ORG输入端"}));
  EXPECT_TRUE(page.ToggleCell(4, clear));
  EXPECT_EQ(fs.home.axis[4].errorClear, 1);
  EXPECT_FALSE(page.ToggleCell(4, FieldIndex(HomeTable(), "零点偏移")));
}

// The speed page has one row per axis plus the interpolation row at index 16, where only speed 1,
// speed 2 and acceleration can be edited.
TEST_F(AxisPageTest, SpeedPageInterpolationRowAndMaximumSpeed) {
  AxisListPresenter page(VelTable(), fs);
  ASSERT_EQ(page.Rows(), 17);
  EXPECT_EQ(page.RowName(16), "插补轨迹");
  const AxisPageTable& t = VelTable();
  for (size_t f = 0; f < t.fields.size(); ++f) {
    const bool expected = t.fields[f].header == "速度1" || t.fields[f].header == "速度2" || t.fields[f].header == "加速度";
    EXPECT_EQ(page.Editable(16, int(f)), expected) << t.fields[f].header;
  }
  const int max = FieldIndex(t, "速度最大值");
  EXPECT_FALSE(page.Editable(0, max));
  // 1000 / (2 x 2 us) / 1000 pulses per unit x 1000 ms per second
  EXPECT_EQ(page.CellTextAt(0, max), "250.000");
  // The maximum speed is derived per axis, so the interpolation row has none.
  EXPECT_EQ(page.CellTextAt(16, max), "");
  // Acceleration on the interpolation row goes to vel.interAccel; axis 15 keeps its default 100.
  EXPECT_EQ(page.EditCell(16, FieldIndex(t, "加速度"), "150"), "");
  EXPECT_EQ(fs.vel.interAccel, 150.0);
  EXPECT_EQ(fs.vel.axis[15].accel, 100.0);
  EXPECT_EQ(page.EditCell(3, FieldIndex(t, "搜零低速"), "12.5"), "");
  EXPECT_EQ(fs.vel.axis[3].velhomeL, 12.5);
  EXPECT_TRUE(page.Dirty());
}

// Storing a value equal to the current one leaves the page clean, while toggling a choice cell
// marks it dirty.
TEST_F(AxisPageTest, UnchangedCellLeavesThePageClean) {
  AxisListPresenter page(CompenTable(), fs);
  EXPECT_EQ(page.EditCell(0, FieldIndex(CompenTable(), "间隙大小"), "0"), "");
  EXPECT_FALSE(page.Dirty());
  EXPECT_TRUE(page.ToggleCell(0, FieldIndex(CompenTable(), "间隙补偿")));
  EXPECT_EQ(page.CellTextAt(0, FieldIndex(CompenTable(), "间隙补偿")), "启用");
  EXPECT_TRUE(page.Dirty());
}

}  // namespace
}  // namespace zel
