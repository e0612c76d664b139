// The motion and position editors: each check in its order with its text and title, what a record
// loads as, the teach actions and the immediate actions.
#include <gtest/gtest.h>

#include <functional>

#include "core/number_text.h"
#include "dialog_fixture.h"
#include "pages/dialogs/motion_editors.h"

namespace zel::test {
namespace {

using F = Field;

// Expected text for every case below whose variable number is rejected, whether it is 1024, 2000
// or -1.
const std::string kId = kVariableIdOutOfRange;

// Each case gives a name, an editor of the given type built by Filled for its instruction code and
// changed by the lambda, and the text the first failing check must give; an empty text means every
// check passes.
std::vector<CheckCase> Cases() {
  return {
      // Linear interpolation: the axis check comes before the speed check.
      {"line: no axis and speed 0", Filled<LineEditor>(code::kLine, [](LineEditor& e) {
         // The custom flag makes the editor's own speed count. In the case at 37 the same 0 is
         // left alone because a system speed is chosen.
         e.speed.custom = true;
         e.speed.value = "0";
       }), "没有选择参与插补的轴！"},
      {"line: own speed 0", Filled<LineEditor>(code::kLine, [](LineEditor& e) {
         // Ticking row 1 gets past the axis check, so the speed check is the one that fails.
         e.rows[1].ticked = true;
         e.speed.custom = true;
         e.speed.value = "0";
       }), "直线插补速度不能为0！"},
      {"line: own speed no number", Filled<LineEditor>(code::kLine, [](LineEditor& e) {
         e.rows[1].ticked = true;
         e.speed.custom = true;
         // Text that is not a number gets the range message, not the zero message.
         e.speed.value = "abc";
       }), "直线插补速度应在 0.001 到 32767.999 cm/秒 之间"},
      {"line: speed 0 but a system speed chosen", Filled<LineEditor>(code::kLine, [](LineEditor& e) {
         e.rows[1].ticked = true;
         e.speed.value = "0";
       }), ""},
      {"line: a target beyond the pulses of its axis", Filled<LineEditor>(code::kLine, [](LineEditor& e) {
         // Fifteen digits lie far outside the X range the message gives, so this fails even though
         // the row is ticked.
         e.rows[0] = {true, "123456789012345"};
       }), "X轴 目标位置应在 -2147483.647 到 2147483.647 cm 之间"},
      {"p2p: speed 0 before a bad variable", Filled<PointToPointEditor>(code::kPointToPoint, [](PointToPointEditor& e) {
         // Speed 0 together with variable 1024 shows that the speed check runs before the variable
         // check.
         e.speed.custom = true;
         e.speed.value = "0";
         e.from_variable = true;
         e.variable = 1024;
       }), "点到点运动速度不能为0！"},
      {"p2p: variable 1024", Filled<PointToPointEditor>(code::kPointToPoint, [](PointToPointEditor& e) {
         e.from_variable = true;
         e.variable = 1024;
       }), kId},
      {"p2p: variable 1024 not used", Filled<PointToPointEditor>(code::kPointToPoint, [](PointToPointEditor& e) {
         // from_variable stays false, so the out-of-range variable number is never looked at.
         e.variable = 1024;
       }), ""},
      {"preset move: variable form checks the id first", Filled<PresetMoveEditor>(code::kPresetMove, [](PresetMoveEditor& e) {
         // With the variable form and variable 2000, the id check fails before the check for a
         // chosen preset is reached.
         e.preset.from_variable = true;
         e.preset.variable = 2000;
       }), kId},
      {"preset move: no preset", Filled<PresetMoveEditor>(code::kPresetMove, [](PresetMoveEditor& e) {
         // A constant of -1 means no preset has been picked.
         e.preset.constant = -1;
       }), "还没有选择预定位置"},
      {"preset move: own speed 0", Filled<PresetMoveEditor>(code::kPresetMove, [](PresetMoveEditor& e) {
         // Preset 0 counts as picked, so the next check, the speed, is reached.
         e.preset.constant = 0;
         e.speed.custom = true;
         e.speed.value = "0";
       }), "运动速度不能为0！"},
      {"preset move: no axis last", Filled<PresetMoveEditor>(code::kPresetMove, [](PresetMoveEditor& e) {
         // With a preset and a system speed, only the axis check is left to fail.
         e.preset.constant = 0;
       }), "还没选择需要移动的轴！"},
      {"velocity: negative own speed", Filled<VelocityEditor>(code::kVelocity, [](VelocityEditor& e) {
         // Source 1 uses the typed value. Negatives are refused, while 0 (case at 76) passes.
         e.source = 1;
         e.value = "-0.5";
       }), "匀速运动的速度不能为负数！"},
      {"velocity: own speed 0 stops", Filled<VelocityEditor>(code::kVelocity, [](VelocityEditor& e) {
         e.source = 1;
         e.value = "0";
       }), ""},
      {"velocity: variable 1024", Filled<VelocityEditor>(code::kVelocity, [](VelocityEditor& e) {
         e.source = 2;
         e.variable = 1024;
       }), kId},
      {"velocity: the kept variable is checked for a system speed too", Filled<VelocityEditor>(code::kVelocity, [](VelocityEditor& e) {
         // With source 0 (system speed) the kept variable is still checked, so -1 fails with the
         // id text.
         e.source = 0;
         e.variable = -1;
       }), kId},
      {"gear: slave is master", Filled<GearEditor>(code::kElectronicGear, [](GearEditor& e) {
         // Master and slave are compared before the ratio variable 5000 is checked.
         e.slave = e.master = 2;
         e.ratio.variable = 5000;
         e.ratio.from_variable = true;
       }), "从动轴不能与主动轴相同！"},
      {"gear: variable 1024", Filled<GearEditor>(code::kElectronicGear, [](GearEditor& e) {
         e.slave = 1;
         e.ratio.from_variable = true;
         e.ratio.variable = 1024;
       }), kId},
      {"gear: coupling with ratio 0", Filled<GearEditor>(code::kElectronicGear, [](GearEditor& e) {
         e.slave = 1;
         // A ratio of 0 is refused only while coupling; the release case at 103 passes with the
         // same ratio.
         e.couple = true;
         e.ratio.constant = "0";
       }), "倍率必须大于0 ！"},
      {"gear: releasing with ratio 0", Filled<GearEditor>(code::kElectronicGear, [](GearEditor& e) {
         e.slave = 1;
         e.couple = false;
         e.ratio.constant = "0";
       }), ""},
      {"home: several, none ticked", Filled<HomeEditor>(code::kHome, [](HomeEditor& e) { e.several = true; }),
       "请选择搜零的轴！"},
      {"home: several, only axes that may not home", Filled<HomeEditor>(code::kHome, [](HomeEditor& e) {
         // Axis 2 is the axis the setup at 186 leaves unable to home, so ticking only it fails
         // like ticking nothing.
         e.several = true;
         e.ticked[2] = true;
       }), "请选择搜零的轴！"},
      {"home: one, none chosen", Filled<HomeEditor>(code::kHome, [](HomeEditor& e) { e.single = -1; }),
       "请选择搜零的轴！"},
      {"gantry: off stores without checks", Filled<GantryEditor>(code::kGantry, [](GantryEditor& e) {
         // With off set, non-neighbour axes and a coefficient of 5 still store.
         e.off = true;
         e.master = 0;
         e.slave = 3;
         e.coefficient = "5";
       }), ""},
      {"gantry: axes not neighbours", Filled<GantryEditor>(code::kGantry, [](GantryEditor& e) {
         // Axes 2 and 0 are not neighbours, so the axis rule fails before the negative coefficient
         // is checked.
         e.master = 2;
         e.slave = 0;
         e.coefficient = "-1";
       }), "    需要相邻的2个轴作为主从轴，且从动轴需小于主动轴的轴号！\r\n"
           "    注意：轴号不是轴名称，轴名称对应的轴号在厂家设置中设置。"},
      {"gantry: slave above master", Filled<GantryEditor>(code::kGantry, [](GantryEditor& e) {
         // Axes 0 and 1 are neighbours, but the slave's number is above the master's.
         e.master = 0;
         e.slave = 1;
       }), "    需要相邻的2个轴作为主从轴，且从动轴需小于主动轴的轴号！\r\n"
           "    注意：轴号不是轴名称，轴名称对应的轴号在厂家设置中设置。"},
      {"gantry: negative coefficient", Filled<GantryEditor>(code::kGantry, [](GantryEditor& e) {
         e.master = 1;
         e.slave = 0;
         e.coefficient = "-0.1";
       }), "位置偏差修正系数和最大值必须大于等于0 ！"},
      {"gantry: negative maximum", Filled<GantryEditor>(code::kGantry, [](GantryEditor& e) {
         e.master = 1;
         e.slave = 0;
         e.coefficient = "0.5";
         // A valid coefficient of 0.5 shows that a negative maximum gives the same text as a
         // negative coefficient.
         e.max_deviation = "-1";
       }), "位置偏差修正系数和最大值必须大于等于0 ！"},
      {"gantry: coefficient above 1", Filled<GantryEditor>(code::kGantry, [](GantryEditor& e) {
         e.master = 1;
         e.slave = 0;
         e.coefficient = "1.5";
       }), "位置偏差修正系数必须小于等于1 ！"},
      // The correction goes out as pulses in a 16-bit word: below 0 it would wrap.
      {"gantry: negative correction value", Filled<GantryEditor>(code::kGantry, [](GantryEditor& e) {
         e.master = 1;
         e.slave = 0;
         // A coefficient of exactly 1 passes its upper bound, so the correction check is reached.
         e.coefficient = "1";
         e.correction = "-3";
       }), "位置偏差修正值应在 0 到 65.535 cm 之间"},
      {"line speed: variable 1024", Filled<LineVelocityEditor>(code::kLineVelocity, [](LineVelocityEditor& e) {
         e.radius.from_variable = true;
         e.radius.variable = 1024;
       }), kId},
      {"line speed: radius 0", Filled<LineVelocityEditor>(code::kLineVelocity, [](LineVelocityEditor& e) {
         // Without the variable form, the constant radius is checked, and 0 is refused.
         e.radius.constant = "0";
       }), "半径必须大于0！"},
      {"change position: variable 1024", Filled<SetPositionEditor>(code::kSetPosition, [](SetPositionEditor& e) {
         e.value.from_variable = true;
         e.value.variable = 1024;
       }), kId},
      {"coordinate system: variable 1024", Filled<CoordinateEditor>(code::kCoordinateSystem, [](CoordinateEditor& e) {
         e.number.from_variable = true;
         e.number.variable = 1024;
       }), kId},
      {"save position: variable 1024", Filled<SavePositionEditor>(code::kSavePosition, [](SavePositionEditor& e) {
         e.variable = 1024;
       }), kId},
      {"tool compensation: variable 1024", Filled<ToolCompensationEditor>(code::kToolCompensation, [](ToolCompensationEditor& e) {
         e.apply = true;
         e.number.from_variable = true;
         e.number.variable = 1024;
       }), kId},
      {"tool compensation: cancelling ignores the variable", Filled<ToolCompensationEditor>(code::kToolCompensation, [](ToolCompensationEditor& e) {
         // When cancelling, the number source is ignored, so variable 1024 passes.
         e.apply = false;
         e.number.from_variable = true;
         e.number.variable = 1024;
       }), ""},
  };
}

// ExpectChecks runs every case, and the lambda prepares each DialogEnv first.
TEST(MotionEditorTest, ChecksRunInOrderWithTheirTexts) {
  // Axis 0 may home, axis 2 may not.
  ExpectChecks(Cases(), [](DialogEnv& d) { d.factory.home.axis[0].homeAxis = 1; });
}

TEST(MotionEditorTest, LoadingShowsTheRecordAndCurrentPositionsForOtherRows) {
  DialogEnv d;
  // At the fixture's scale, 1500 pulses show as 1.500 and -250 as -0.250.
  d.env.pulses[0] = 1500;  // X at 1.5
  d.env.pulses[1] = -250;  // Y at -0.25
  InstructionRecord r(code::kLine);
  // Mask 0b10 ticks only axis 1 (Y); index 1 of the target is Y's.
  r.SetInt(F::kLineAxisMask, 0b10);
  r.SetReal(F::kLineTarget, 7.0, 1);
  // Speed mode 1 loads as the editor's own speed.
  r.SetInt(F::kLineSpeedMode, 1);
  r.SetReal(F::kLineSpeed, 12.25);
  auto e = d.Loaded<LineEditor>(r);
  EXPECT_FALSE(e->rows[0].ticked);
  // The unticked X row shows where X stands now, not a stored target.
  EXPECT_EQ(e->rows[0].value, "1.500");
  EXPECT_TRUE(e->rows[1].ticked);
  EXPECT_EQ(e->rows[1].value, "7.000");
  EXPECT_TRUE(e->speed.custom);
  EXPECT_EQ(e->speed.value, "12.250");

  // A store keeps the targets of unticked axes as they were.
  r.SetReal(F::kLineTarget, 42.0, 3);
  ASSERT_TRUE(e->Store(r).ok);
  EXPECT_EQ(r.Real(F::kLineTarget, 3), 42.0);
  EXPECT_EQ(r.Int(F::kLineAxisMask), 0b10);
}

TEST(MotionEditorTest, TeachingFillsTicksFirstThenConfirms) {
  DialogEnv d;
  InstructionRecord r(code::kLine);
  auto line = d.Loaded<LineEditor>(r);
  // The pulses change after the load, so teaching must read them when Teach runs.
  d.env.pulses = {2000, 3000, 4000};  // the host's poll moves on after the opening
  line->rows[0].ticked = line->rows[2].ticked = true;
  // Asking with 1 takes the positions; asking with 2 (226) confirms.
  EXPECT_EQ(line->TeachFor(1), TeachAction::kTakePositions);
  line->Teach(TeachAction::kTakePositions);
  EXPECT_EQ(line->rows[0].value, "2.000");
  // Row 1 keeps the 0.000 from the load, when every pulse count was 0.
  EXPECT_EQ(line->rows[1].value, "0.000");  // unticked: as loaded
  EXPECT_EQ(line->rows[2].value, "4.000");
  EXPECT_EQ(line->TeachFor(2), TeachAction::kConfirm);

  auto p2p = d.Loaded<PointToPointEditor>(InstructionRecord(code::kPointToPoint));
  // Axis 1 stands at 3000 pulses, so the taught position reads 3.000.
  p2p->axis = 1;
  p2p->Teach(p2p->TeachFor(1));
  EXPECT_EQ(p2p->position, "3.000");

  auto delay = d.Loaded<PointToPointEditor>(InstructionRecord(code::kPointToPoint));
  EXPECT_EQ(delay->TeachFor(3), TeachAction::kConfirm);
}

TEST(MotionEditorTest, ImmediateActionsRefuseTheVariableForms) {
  DialogEnv d;
  // With distF 400 on axis 2, -2.5 gives -2.5 × 400 = -1000 pulses, which is what command must
  // hold.
  d.factory.usua.axis[2].distF = 400;
  SetPositionEditor position(d.env);
  position.axis = 2;
  position.value.constant = "-2.5";
  AxisPositionNow command;
  ASSERT_TRUE(position.PositionNow(command).ok);
  EXPECT_EQ(command.axis, 2);
  EXPECT_EQ(command.pulses, -1000);
  // 9e12 × 400 is far beyond the counter, so PositionNow fails.
  position.value.constant = "9e12";  // more pulses than the controller's counter holds: nothing is sent
  EXPECT_FALSE(position.PositionNow(command).ok);
  position.value.from_variable = true;
  // The variable form is refused because the value can't be known now.
  EXPECT_EQ(position.PositionNow(command).message, "无法确定需要改变的目标位置！请选择【使用常量】方式。");

  CoordinateEditor coordinate(d.env);
  // The constant is handed back as given.
  coordinate.number.constant = 4;
  int system = -1;
  ASSERT_TRUE(coordinate.SystemNow(system).ok);
  EXPECT_EQ(system, 4);
  coordinate.number.from_variable = true;
  EXPECT_EQ(coordinate.SystemNow(system).message, "无法确定选择的坐标系！请直接选择坐标系编号。");
}

TEST(MotionEditorTest, CoordinateSystemThirtyTwoShowsItsNumberOnly) {
  DialogEnv d;
  // Entry i shows the name of coord[i + 1], so coord[1] is entry 0 and coord[31] is entry 30.
  d.factory.coord.coord[1].name = "机床";
  d.factory.coord.coord[31].name = "最后";
  const std::vector<std::string> entries = CoordinateSystemEntries(d.factory);
  ASSERT_EQ(entries.size(), 32u);
  EXPECT_EQ(entries[0], "1、机床");
  EXPECT_EQ(entries[30], "31、最后");
  // The 32nd entry has no name behind it and shows the unnamed text with its number.
  EXPECT_EQ(entries[31], "32、（未命名）");
}

TEST(MotionEditorTest, VariableHeldFormsKeepTheirIdsAcrossALoad) {
  // Each case builds a stored record and reads back the variable number the loaded editor shows.
  struct Held {
    const char* what;
    std::function<InstructionRecord()> record;
    std::function<int(DialogEnv&, const InstructionRecord&)> variable;
  };
  const std::vector<Held> cases = {
      {"line speed radius in variable n - 1",
       [] {
         InstructionRecord r(code::kLineVelocity);
         // The radius variable is stored one higher, so 8 loads as 7.
         r.SetInt(F::kLineVelRadiusVariable, 8);
         return r;
       },
       [](DialogEnv& d, const InstructionRecord& r) { return d.Loaded<LineVelocityEditor>(r)->radius.variable; }},
      {"preset number in a variable",
       [] {
         InstructionRecord r(code::kPresetMove);
         r.SetInt(F::kPresetFromVariable, 1);
         // The preset and coordinate numbers load unchanged, so 7 stays 7.
         r.SetInt(F::kPresetNumber, 7);
         return r;
       },
       [](DialogEnv& d, const InstructionRecord& r) { return d.Loaded<PresetMoveEditor>(r)->preset.variable; }},
      {"coordinate system in a variable",
       [] {
         InstructionRecord r(code::kCoordinateSystem);
         r.SetInt(F::kCoordFromVariable, 1);
         r.SetInt(F::kCoordNumber, 7);
         return r;
       },
       [](DialogEnv& d, const InstructionRecord& r) { return d.Loaded<CoordinateEditor>(r)->number.variable; }},
  };
  for (const Held& c : cases) {
    SCOPED_TRACE(c.what);
    DialogEnv d;
    EXPECT_EQ(c.variable(d, c.record()), 7);
  }
  // A line speed from variable 7 is stored as 8.
  DialogEnv d;
  // The store runs the other way: variable 7 on screen is written as 8.
  LineVelocityEditor e(d.env);
  e.radius.from_variable = true;
  e.radius.variable = 7;
  InstructionRecord r(code::kLineVelocity);
  ASSERT_TRUE(e.Store(r).ok);
  EXPECT_EQ(r.Int(F::kLineVelRadiusVariable), 8);
}

TEST(MotionEditorTest, GantryNoteNamesTheSlavesLargestDeviation) {
  DialogEnv d;
  // The note's range uses the slave axis's distF, here 2048 on axis 0.
  d.factory.usua.axis[0].distF = 2048;
  GantryEditor e(d.env);
  e.slave = 0;
  // Only the text before the first CRLF, the note's first line, is compared.
  EXPECT_EQ(e.DeviationNote().substr(0, e.DeviationNote().find("\r\n")), "位置偏差最大值取值范围：0 - 32.000");
}

}  // namespace
}  // namespace zel::test
