/*
 * Checks the short one-line text and the longer description that are rendered for instruction
 * records, along with renaming through name tables and the GBK export of a whole program. Most
 * tests are tables of TextCase: Make turns each case into an InstructionRecord, and Check renders
 * it through ShortText or DescribeInstruction with a FakeNames set to the case's axis count, then
 * compares the result with the expected string. FakeNames answers exactly one index per name kind,
 * so the cases can show both a configured name and the fallback. The export test also writes a
 * file into a temporary folder and compares its bytes with the in-memory text.
 */
#include "core/instruction_text.h"

#include <gtest/gtest.h>

#include <map>

#include "core/name_tables.h"
#include "platform/file.h"
#include "platform/text.h"

namespace zel {
namespace {

using F = Field;

// Names as a configured installation would give them.
class FakeNames : public InstructionTextNames {
 public:
  // The tables supply instruction and port names. The renaming tests change a NameTables after
  // passing it here and still expect the new names in the texts, so the texts depend on the
  // caller's tables rather than on defaults.
  explicit FakeNames(const NameTables& tables = DefaultNameTables()) : InstructionTextNames(tables) {}
  // Public so that Check can set it per case before rendering. The default of 4 matches the axis
  // count assumed when no model is known.
  int axis_count = 4;
  int AxisCount() const override { return axis_count; }
  // Only preset index 2 has a name, which lets one case show a number together with a name. For
  // example, preset number 2 is described as "预定位置 3、换刀点": the number is shown 1-based and the
  // name is added after it.
  std::string PresetName(int n) const override { return n == 2 ? "换刀点" : ""; }
  // Only coordinate system 1 is named. A case with number 1 therefore reads "2、工件坐标", while number
  // 0 reads just "1" with no name part.
  std::string CoordinateSystemName(int n) const override { return n == 1 ? "工件坐标" : ""; }
  // Target 0 is named, so the analog-input case in mode 1 (which leaves the target at 0) names it
  // in the range sentence.
  std::string AnalogInputTargetName(int i) const override { return i == 0 ? "主轴速度" : ""; }
  // Target 1 is named, and the analog-output case sets kDaTarget to 1 to reach this name.
  std::string AnalogOutputTargetName(int i) const override { return i == 1 ? "X轴速度" : ""; }
  // PWM target 0 is named. It is used by the PWM cases whose duty or frequency source is 2, none
  // of which set a target field.
  std::string PwmTargetName(int i) const override { return i == 0 ? "进给速度" : ""; }
  // Parameter entry 3 is named. Only the description of code 176 shows it; the short text for 176
  // is the type name alone.
  std::string ParameterName(int entry) const override { return entry == 3 ? "最大速度" : ""; }
  // Only code 520 counts as a known extension here; it fills `name` and returns true. For any
  // other code the result is false and `name` is left untouched, which is why code 521 gets an
  // empty short text and "无效的指令" as its description.
  bool ExtensionName(int code, std::string& name) const override {
    if (code != 520) return false;
    name = "激光切割";
    return true;
  }
};

// One field assignment for a case. Every value is passed as a double through SetReal, even for
// fields holding integers, masks or flags.
struct Set {
  Field field;
  double value;
  // The element of an array field, such as a per-axis line target, a home axis slot, a gantry stop
  // bit or a sync target. Its default of 0 lets scalar fields be written as two-item braces.
  size_t index = 0;
};

// One expected rendering. The positional fields after `expected` allow the short forms {code,
// fields, text} and {code, fields, text, axes, sub mode, record text}.
struct TextCase {
  int code;
  std::vector<Set> fields;
  std::string expected;
  // Copied into FakeNames by Check. A value of 0 exercises the fallback to 4 axes.
  int axis_count = 4;
  // Given to SetSubMode. The arc cases use 0, 1, 2 and 3 to select the arc-point, radius, angle
  // and centre forms of the description.
  int sub_mode = 0;
  // Left empty, it sets no text at all, so no case can check a present but empty text.
  std::string text = "";  // the record's text field, when the type has one
};

// The fields are applied in list order. The text goes into every kText field that FieldsOfType
// lists for the code, so a case does not need to know which field holds a subroutine name or file
// path.
InstructionRecord Make(const TextCase& c) {
  InstructionRecord r(c.code);
  r.SetSubMode(c.sub_mode);
  for (const Set& s : c.fields) r.SetReal(s.field, s.value, s.index);
  if (!c.text.empty()) {
    for (const FieldLayout* f : FieldsOfType(c.code))
      if (f->type == FieldType::kText) r.SetText(f->field, c.text);
  }
  return r;
}

class InstructionTexts : public ::testing::Test {
 protected:
  // A fresh FakeNames for each case stops one case's axis count from carrying over to the next.
  // `describe` selects DescribeInstruction over ShortText for the whole list.
  void Check(const std::vector<TextCase>& cases, bool describe) {
    for (const TextCase& c : cases) {
      FakeNames names;
      names.axis_count = c.axis_count;
      InstructionRecord r = Make(c);
      std::string got = describe ? DescribeInstruction(r, names) : ShortText(r, names);
      // Many cases share a code, so the code is streamed into the failure message to tell which
      // group failed; the message is only built when the expectation fails.
      EXPECT_EQ(got, c.expected) << "code " << c.code;
    }
  }
};

// Short texts, by code and variant, as the short-text table gives them.
TEST_F(InstructionTexts, ShortTextOfMotionTypes) {
  // Line masks map bit i to letter i, and bits at or above the axis count are dropped: 0b101 on 2
  // axes gives "X", while a count of 0 falls back to 4 axes. Point-to-point targets are prefixed L
  // for kind 0 and left bare for kind 1. Kind 2 shows the preset 1-based as P (P1 from preset 0).
  // A variable source shows as G with the kind's prefix kept (LG7, PG9, MG4). Preset numbers are
  // 1-based as well, so 2 shows as "3". In velocity cases, a speed of 0 with source 1 shows "=",
  // while source 3 drops the parentheses entirely.
  Check({
            // X and Z on a 2-axis model: Z lies beyond the axis count.
            {1, {{F::kLineAxisMask, 0b101}}, "直线插补(X)", 2},
            {1, {{F::kLineAxisMask, 0b101}}, "直线插补(XZ)"},
            {1, {{F::kLineAxisMask, 0xFFFF}}, "直线插补(XYZABCDEFGHIJKLM)", 16},
            {1, {{F::kLineAxisMask, 0b11}}, "直线插补(XY)", 0},  // unknown count: 4 axes
            {2, {{F::kArcFirstAxis, 0}, {F::kArcSecondAxis, 2}}, "圆弧插补(XZ)"},
            {3, {{F::kP2pAxis, 1}, {F::kP2pValue, 12.5}}, "点到点运动(Y=L12.500)"},
            {3, {{F::kP2pAxis, 1}, {F::kP2pFromVariable, 1}, {F::kP2pVariable, 7}}, "点到点运动(Y=LG7)"},
            {3, {{F::kP2pAxis, 1}, {F::kP2pTargetKind, 1}, {F::kP2pValue, -3}}, "点到点运动(Y=-3.000)"},
            {3, {{F::kP2pAxis, 1}, {F::kP2pTargetKind, 1}, {F::kP2pFromVariable, 1}, {F::kP2pVariable, 9}},
             "点到点运动(Y=PG9)"},
            {3, {{F::kP2pTargetKind, 2}, {F::kP2pPreset, 0}}, "点到点运动(X=P1)"},
            {3, {{F::kP2pTargetKind, 2}, {F::kP2pFromVariable, 1}, {F::kP2pVariable, 4}}, "点到点运动(X=MG4)"},
            {4, {{F::kPresetAxisMask, 0b11}, {F::kPresetNumber, 2}}, "定点移动(XY->3)"},
            {4, {{F::kPresetAxisMask, 0b11}, {F::kPresetFromVariable, 1}, {F::kPresetNumber, 12}}, "定点移动(XY->G12)"},
            {4, {{F::kPresetAxisMask, 0b10001}, {F::kPresetNumber, 0}}, "定点移动(X->1)"},
            {5, {{F::kVelSource, 1}, {F::kVelSpeed, 0}}, "匀速运动(X=)"},
            {5, {{F::kVelSource, 1}, {F::kVelSpeed, 5}}, "匀速运动(X+)"},
            {5, {{F::kVelAxis, 3}, {F::kVelSource, 0}, {F::kVelDirection, 1}}, "匀速运动(A-)"},
            {5, {{F::kVelSource, 2}, {F::kVelSpeed, 0}}, "匀速运动(X+)"},
            {5, {{F::kVelSource, 3}, {F::kVelSpeed, 1}}, "匀速运动"},
            {6, {{F::kGearMaster, 0}, {F::kGearSlave, 1}, {F::kGearCouple, 1}}, "电子齿轮(Y->X)"},
            {6, {{F::kGearMaster, 0}, {F::kGearSlave, 1}}, "电子齿轮(Y)"},
            {7, {{F::kHomeAxes, 3}}, "搜寻零点(A)"},
            {7, {{F::kHomeCount, 2}, {F::kHomeAxes, 0, 0}, {F::kHomeAxes, 3, 1}}, "搜寻零点(XA)"},
            {9, {{F::kGantryOff, 1}, {F::kGantrySlave, 0}}, "龙门驱动(X=OFF)"},
            {9, {{F::kGantryMaster, 1}, {F::kGantrySlave, 0}}, "龙门驱动(m=Y,s=X)"},
            {10, {{F::kLineVelAxis, 2}}, "匀速线速度运动(Z+)"},
            {10, {{F::kLineVelAxis, 2}, {F::kLineVelDirection, 1}}, "匀速线速度运动(Z-)"},
            {11, {{F::kStopVelAxis, 1}}, "停止匀速运动(Y)"},
            {12, {{F::kSetLineVelAxis, 2}}, "设置匀速线速度(Z)"},
        },
        false);
}

// Input port 3 shows as X04, and output port 0 as Y01, both 1-based with two digits. Port 37 reads
// "PLIM_Y", which the renaming test shows comes from the axis-port table entry 5. DA and PWM
// values use three decimals. A DA or PWM value taken from a variable shows as G, and source 2
// shows as V. The PWM duty gets a "%" and is joined to the frequency by "、".
TEST_F(InstructionTexts, ShortTextOfPortAndFlowTypes) {
  // Compare values are cut toward zero: 12.7 shows as D12 in mode 0, and -3.9 as P-3 in mode 1.
  // Run states 0 to 9 each have their own text, and state 12 renders like 9. Loop and jump lines
  // are 1-based (2 gives s=3, 9 gives 10). The condition cases show compare 0 as "=", 1 as ">", 2
  // as "<", 3 as ">=", 4 as "<=" and 9 as "!=". An action of 1 gives a 1-based L line after "}",
  // while action 0 quotes the record text. In the wait cases, compare 5 shows as "!=".
  Check({
            {64, {{F::kInputPort, 3}}, "开关量输入(X04)"},
            {64, {{F::kInputPort, 37}}, "开关量输入(PLIM_Y)"},
            {65, {{F::kOutputPort, 0}, {F::kOutputState, 1}}, "开关量输出(Y01=1)"},
            {66, {{F::kAdChannel, 2}, {F::kAdOff, 1}}, "模拟量输入(C2=OFF)"},
            {66, {{F::kAdChannel, 2}}, "模拟量输入(C2=ON)"},
            {67, {{F::kDaChannel, 1}, {F::kDaOff, 1}}, "模拟量输出(C1=OFF)"},
            {67, {{F::kDaChannel, 1}, {F::kDaVoltage, 2.5}}, "模拟量输出(C1=2.500)"},
            {67, {{F::kDaChannel, 1}, {F::kDaSource, 1}, {F::kDaVariable, 8}}, "模拟量输出(C1=G8)"},
            {67, {{F::kDaChannel, 1}, {F::kDaSource, 2}}, "模拟量输出(C1=V)"},
            {68, {{F::kPwmOff, 1}}, "PWM输出(C0=OFF)"},
            {68, {{F::kPwmDuty, 50}, {F::kPwmFrequency, 1000}}, "PWM输出(C0=50%、1000.000)"},
            {68,
             {{F::kPwmDutySource, 1}, {F::kPwmDutyVariable, 3}, {F::kPwmFrequencySource, 1},
              {F::kPwmFrequencyVariable, 4}},
             "PWM输出(C0=G3、G4)"},
            {68, {{F::kPwmDutySource, 2}, {F::kPwmFrequency, 1.5}}, "PWM输出(C0=V、1.500)"},
            {68, {{F::kPwmDuty, 1}, {F::kPwmFrequencySource, 2}}, "PWM输出(C0=1%、V)"},
            {69, {{F::kCmpOff, 1}}, "位置比较输出(X=OFF)"},
            {69, {{F::kCmpFromVariable, 1}, {F::kCmpVariable, 12}}, "位置比较输出(X<>G12)"},
            {69, {{F::kCmpValue, 12.7}}, "位置比较输出(X<>D12)"},
            {69, {{F::kCmpMode, 1}, {F::kCmpValue, -3.9}}, "位置比较输出(X<>P-3)"},
            {80, {{F::kDelaySeconds, 1.5}}, "延时(1.500s)"},
            {81, {{F::kRunStateState, 0}}, "运行状态控制(1启动)"},
            {81, {{F::kRunStateState, 1}}, "运行状态控制(1停止)"},
            {81, {{F::kRunStateState, 2}}, "运行状态控制(1退出)"},
            {81, {{F::kRunStateState, 3}}, "运行状态控制(2启动)"},
            {81, {{F::kRunStateState, 4}}, "运行状态控制(2停止)"},
            {81, {{F::kRunStateState, 5}}, "运行状态控制(2退出)"},
            {81, {{F::kRunStateState, 6}}, "运行状态控制(暂停)"},
            {81, {{F::kRunStateState, 7}}, "运行状态控制(暂停恢复)"},
            {81, {{F::kRunStateState, 8}}, "运行状态控制(急停)"},
            {81, {{F::kRunStateState, 9}}, "运行状态控制(急停恢复)"},
            {81, {{F::kRunStateState, 12}}, "运行状态控制(急停恢复)"},
            {82, {{F::kLoopStartLine, 2}, {F::kLoopCount, 5}}, "循环(s=3,n=5)"},
            {82, {{F::kLoopStartLine, 2}, {F::kLoopFromVariable, 1}, {F::kLoopCount, 5}}, "循环(s=3,n=G5)"},
            {83, {}, "程序调用(SUB1)", 4, 0, "SUB1"},
            {84, {{F::kIfVariable, 1}, {F::kIfWithVariable, 1}, {F::kIfSecondVariable, 2}, {F::kIfAction, 1},
                  {F::kIfLine, 4}},
             "条件判断(G1=G2}L5)"},
            {84, {{F::kIfVariable, 1}, {F::kIfCompare, 3}, {F::kIfConstant, 3.25}}, "条件判断(G1>=3.250}\"P2\")", 4, 0,
             "P2"},
            {84, {{F::kIfVariable, 1}, {F::kIfCompare, 1}, {F::kIfConstant, 0}, {F::kIfAction, 1}}, "条件判断(G1>0.000}L1)"},
            {84, {{F::kIfVariable, 1}, {F::kIfCompare, 2}, {F::kIfConstant, 0}, {F::kIfAction, 1}}, "条件判断(G1<0.000}L1)"},
            {84, {{F::kIfVariable, 1}, {F::kIfCompare, 4}, {F::kIfConstant, 0}, {F::kIfAction, 1}}, "条件判断(G1<=0.000}L1)"},
            {84, {{F::kIfVariable, 1}, {F::kIfCompare, 9}, {F::kIfConstant, 0}, {F::kIfAction, 1}}, "条件判断(G1!=0.000}L1)"},
            {85, {{F::kWaitVariable, 7}, {F::kWaitCompare, 2}, {F::kWaitWithVariable, 1}, {F::kWaitSecondVariable, 8}},
             "等待变量(G7<G8)"},
            {85, {{F::kWaitVariable, 7}, {F::kWaitCompare, 4}, {F::kWaitConstant, 1}}, "等待变量(G7<=1.000)"},
            {85, {{F::kWaitVariable, 7}, {F::kWaitCompare, 5}, {F::kWaitConstant, 1}}, "等待变量(G7!=1.000)"},
            {86, {{F::kJumpLine, 9}}, "跳转(10)"},
        },
        false);
}

TEST_F(InstructionTexts, ShortTextOfVariablesAndSettings) {
  // Every variable case sets target 5, operands A=3 and B=4, and constant k, so only the operation
  // and constant vary between cases. Each operation reads just the operands it needs.
  auto setvar = [](int op, double k) {
    return std::vector<Set>{{F::kSetVarTarget, 5}, {F::kSetVarOperation, double(op)}, {F::kSetVarA, 3},
                            {F::kSetVarB, 4}, {F::kSetVarConstant, k}};
  };
  // Operation 0 shows only the constant, and 1 adds it to A, with a negative constant written as a
  // minus. Operations 2, 3, 4 and 6 combine A with B. Operation 5 multiplies A by the constant,
  // putting a negative in parentheses, and 7 divides the constant by B. Codes 161, 162 and 176
  // show only their type name. Codes 160, 178, 200 and 521 give an empty short text, and 520 takes
  // its name from ExtensionName.
  Check({
            {87, setvar(0, 1.5), "变量设置(G5=1.500)"},
            {87, setvar(1, 2), "变量设置(G5=G3+2.000)"},
            {87, setvar(1, -2.5), "变量设置(G5=G3-2.500)"},
            {87, setvar(2, 0), "变量设置(G5=G3+G4)"},
            {87, setvar(3, 0), "变量设置(G5=G3-G4)"},
            {87, setvar(4, 0), "变量设置(G5=G3×G4)"},
            {87, setvar(5, 2), "变量设置(G5=G3×2.000)"},
            {87, setvar(5, -2), "变量设置(G5=G3×(-2.000))"},
            {87, setvar(6, 0), "变量设置(G5=G3/G4)"},
            {87, setvar(7, 1.5), "变量设置(G5=1.500/G4)"},
            {128, {{F::kSetPosValue, 10}}, "更改位置(X=10.000)"},
            {128, {{F::kSetPosAxis, 1}, {F::kSetPosFromVariable, 1}, {F::kSetPosVariable, 3}}, "更改位置(Y=G3)"},
            {129, {{F::kCoordNumber, 0}}, "设置坐标系(1)"},
            {129, {{F::kCoordFromVariable, 1}, {F::kCoordNumber, 6}}, "设置坐标系(G6)"},
            {130, {{F::kSavePosVariable, 10}, {F::kSavePosAxis, 2}}, "位置保存(G10=Z)"},
            {131, {{F::kToolApply, 1}}, "刀具长度补偿(X+)"},
            {131, {{F::kToolAxis, 2}}, "刀具长度补偿(Z-)"},
            {177, {{F::kTimerNumber, 3}}, "定时器(3)"},
            {0, {}, "空指令"},
            {88, {}, "程序结束"},
            {161, {{F::kSlaveWriteValue, 9}}, "从机控制"},
            {162, {}, "从机状态"},
            {176, {{F::kParamEntry, 3}}, "参数设置"},
            {160, {}, ""},
            {178, {}, ""},
            {200, {}, ""},
            {520, {}, "激光切割"},
            {521, {}, ""},
        },
        false);
}

// Every description begins with this prefix, except the one for code 0 and the "无效的指令" answer
// given to unknown codes.
const std::string kHead = "指令名称：";

TEST_F(InstructionTexts, DescriptionOfMotionTypes) {
  // The first arc axis is left at 0 and the second is set to 1, which gives the pair X and Y. In
  // sub mode 0 the two page values become the arc point. Sync mask 0b1100 selects Z and A, whose
  // targets come from sync slots 0 and 1 in mask order. With an axis count of 3, A is dropped and
  // only Z:7 is listed.
  const std::vector<Set> arc = {{F::kArcSecondAxis, 1}, {F::kArcStopAtEnd, 1}, {F::kArcEndX, 10},
                                {F::kArcPageValue1, 5}, {F::kArcPageValue2, 5}, {F::kArcSyncMask, 0b1100},
                                {F::kArcSyncTarget, 7, 0}, {F::kArcSyncTarget, 8, 1}};
  // No case sets a start point, so it reads 0.000, 0.000 here. The stop-at-end flag adds the
  // "并在终点位置停止" clause.
  const std::string arc_head = kHead + "圆弧插补\r\n  选择（X轴、Y轴）做圆弧运动，并在终点位置停止。\r\n起点坐标为：0.000, 0.000\r\n"
                               "终点坐标为：10.000, 0.000\r\n";
  // Sub mode 1 reads page value 1 as the radius. Choice 1 is described as 劣弧 and direction 1 as
  // 逆时针. Speed mode 1 prints the explicit speed instead of a speed index.
  std::vector<Set> radius = {{F::kArcSecondAxis, 1}, {F::kArcPageValue1, 5}, {F::kArcChoice, 1},
                             {F::kArcDirection, 1}, {F::kArcSpeedMode, 1}, {F::kArcSpeed, 20}};
  // Sub mode 3 gives the centre form. Only the centre X is set, so the centre reads 5.000, 0.000.
  std::vector<Set> centre = {{F::kArcSecondAxis, 1}, {F::kArcCentreX, 5}, {F::kArcDirection, 1}};
  // Speed indexes are shown 1-based, so index 1 is 速度2 and the default 0 is 速度1. The absolute flag
  // switches "移动到位置" to "移动长度". With 2 axes, the 0b101 line lists only X. A velocity case with
  // source 1 or 2 and a speed of 0 describes stopping, while source 2 with a nonzero speed refers
  // to the variable. Gantry stop-on bits at indexes 0 to 5 each add one error line, in index
  // order.
  Check({
            {1,
             {{F::kLineAxisMask, 0b101}, {F::kLineStopAtEnd, 1}, {F::kLineAbsolute, 1}, {F::kLineTarget, 10, 0},
              {F::kLineTarget, -2.5, 2}, {F::kLineSpeedMode, 1}, {F::kLineSpeed, 100}},
             kHead + "直线插补\r\n  选择指定的轴做直线插补，并在插补完成后停止。\r\nX轴移动到位置： 10.000\r\n"
                     "Z轴移动到位置： -2.500\r\n插补的轨迹速度为：100.000\r\n"},
            {1,
             {{F::kLineAxisMask, 0b101}, {F::kLineTarget, 10, 0}, {F::kLineSpeedIndex, 1}},
             kHead + "直线插补\r\n  选择指定的轴做直线插补，\r\nX轴移动长度： 10.000\r\n插补的轨迹速度为系统设定速度： 速度2\r\n",
             2},
            {2, arc,
             arc_head + "弧点坐标为：5.000, 5.000\r\n圆弧的轨迹速度为系统设定速度： 速度1\r\n\r\n同时选择与圆弧运动同步的轴：\r\n"
                        "Z轴：7.000 A轴：8.000 \r\n"},
            {2, arc,
             arc_head + "弧点坐标为：5.000, 5.000\r\n圆弧的轨迹速度为系统设定速度： 速度1\r\n\r\n同时选择与圆弧运动同步的轴：\r\n"
                        "Z轴：7.000 \r\n",
             3},
            {2, radius,
             kHead + "圆弧插补\r\n  选择（X轴、Y轴）做圆弧运动，\r\n起点坐标为：0.000, 0.000\r\n终点坐标为：0.000, 0.000\r\n"
                     "半径为：5.000, 弧面是 劣弧, 方向为 逆时针\r\n圆弧的轨迹速度为：20.000\r\n",
             4, 1},
            {2, {{F::kArcSecondAxis, 1}, {F::kArcPageValue1, 90}},
             kHead + "圆弧插补\r\n  选择（X轴、Y轴）做圆弧运动，\r\n起点坐标为：0.000, 0.000\r\n终点坐标为：0.000, 0.000\r\n"
                     "角度为：90.000, 方向为 顺时针\r\n圆弧的轨迹速度为系统设定速度： 速度1\r\n",
             4, 2},
            {2, centre,
             kHead + "圆弧插补\r\n  选择（X轴、Y轴）做圆弧运动，\r\n起点坐标为：0.000, 0.000\r\n终点坐标为：0.000, 0.000\r\n"
                     "圆心坐标为：5.000, 0.000\r\n方向为 逆时针\r\n圆弧的轨迹速度为系统设定速度： 速度1\r\n",
             4, 3},
            {3, {{F::kP2pAxis, 1}, {F::kP2pValue, 12.5}, {F::kP2pSpeedMode, 1}, {F::kP2pSpeed, 30}},
             kHead + "点到点运动\r\n  启动 Y轴 移动长度 12.500，\r\n速度为：30.000\r\n"},
            {3, {{F::kP2pAxis, 1}, {F::kP2pFromVariable, 1}, {F::kP2pVariable, 7}},
             kHead + "点到点运动\r\n  启动 Y轴 移动长度为ID = 7的全局变量中保存的长度，\r\n速度为系统设定速度： 速度1\r\n"},
            {3, {{F::kP2pAxis, 1}, {F::kP2pTargetKind, 1}, {F::kP2pValue, -3}},
             kHead + "点到点运动\r\n  启动 Y轴 移动到 -3.000，\r\n速度为系统设定速度： 速度1\r\n"},
            {3, {{F::kP2pAxis, 1}, {F::kP2pTargetKind, 1}, {F::kP2pFromVariable, 1}, {F::kP2pVariable, 9},
                 {F::kP2pSpeedIndex, 1}},
             kHead + "点到点运动\r\n  启动 Y轴 移动到 ID = 9的全局变量中保存的位置，\r\n速度为系统设定速度： 速度2\r\n"},
            {3, {{F::kP2pTargetKind, 2}},
             kHead + "点到点运动\r\n  启动 X轴 移动到编号为 1 的预设位置，\r\n速度为系统设定速度： 速度1\r\n"},
            {3, {{F::kP2pTargetKind, 2}, {F::kP2pFromVariable, 1}, {F::kP2pVariable, 4}},
             kHead + "点到点运动\r\n  启动 X轴 移动到ID = 4的全局变量中的编号的预设位置，\r\n速度为系统设定速度： 速度1\r\n"},
            {4, {{F::kPresetAxisMask, 0b11}, {F::kPresetStopAtEnd, 1}, {F::kPresetNumber, 2}, {F::kPresetSpeedMode, 1},
                 {F::kPresetSpeed, 50}},
             kHead + "定点移动\r\n  选择指定的轴做定点移动，并在移动完成后停止。\r\n参与移动的轴有：X轴 Y轴 \r\n"
                     "移动到的定点位置为：预定位置 3、换刀点\r\n移动速度为：50.000\r\n"},
            {4, {{F::kPresetAxisMask, 0b100}, {F::kPresetFromVariable, 1}, {F::kPresetNumber, 12}},
             kHead + "定点移动\r\n  选择指定的轴做定点移动，\r\n参与移动的轴有：Z轴 \r\n"
                     "移动到的定点位置为：ID=12的全局变量设置的预定位置\r\n移动速度为系统设定速度： 速度1\r\n"},
            {5, {{F::kVelSource, 1}}, kHead + "匀速运动\r\n  停止 X轴 的匀速运动"},
            {5, {{F::kVelSource, 2}, {F::kVelVariable, 20}}, kHead + "匀速运动\r\n  停止 X轴 的匀速运动"},
            {5, {{F::kVelDirection, 1}, {F::kVelSpeedIndex, 1}},
             kHead + "匀速运动\r\n  启动 X轴 往 反方向 做匀速运动，其速度为系统设定速度： 速度2\r\n"},
            {5, {{F::kVelSource, 1}, {F::kVelSpeed, 5}},
             kHead + "匀速运动\r\n  启动 X轴 往 正方向 做匀速运动，其速度为：5.000\r\n"},
            {5, {{F::kVelSource, 2}, {F::kVelSpeed, 3}, {F::kVelVariable, 20}},
             kHead + "匀速运动\r\n  启动 X轴 往 正方向 做匀速运动，其速度为ID=20的全局变量设定的速度。\r\n"},
            {6, {{F::kGearSlave, 1}}, kHead + "电子齿轮\r\n  设置从动轴 Y轴 脱离电子齿轮运动\r\n"},
            {6, {{F::kGearSlave, 1}, {F::kGearCouple, 1}, {F::kGearRatio, 2.5}},
             kHead + "电子齿轮\r\n  设置从动轴 Y轴 跟随主动轴 X轴 运动，\r\n其速度比率是主动轴的 2.500倍\r\n"},
            {6, {{F::kGearSlave, 1}, {F::kGearCouple, 1}, {F::kGearFromVariable, 1}, {F::kGearVariable, 30}},
             kHead + "电子齿轮\r\n  设置从动轴 Y轴 跟随主动轴 X轴 运动，\r\n其速度比率由ID=30的全局变量设定。\r\n"},
            {7, {{F::kHomeAxes, 3}}, kHead + "搜寻零点\r\n  启动 A轴 进行搜零。\r\n"},
            {7, {{F::kHomeCount, 2}, {F::kHomeAxes, 0, 0}, {F::kHomeAxes, 3, 1}},
             kHead + "搜寻零点\r\n  同时启动 X轴 A轴 进行搜零。\r\n"},
            {9, {{F::kGantryOff, 1}}, kHead + "龙门驱动\r\n  关闭从动轴(X轴) 的龙门驱动功能。"},
            {9, {{F::kGantryMaster, 1}, {F::kGantryCoefficient, 0.5}, {F::kGantryMaxDeviation, 0.1},
                 {F::kGantryStopOn, 1, 0}, {F::kGantryStopOn, 1, 5}},
             kHead + "龙门驱动\r\n  设置主动轴(Y轴) 从动轴(X轴) 的龙门驱动功能。\r\n位置偏差修正系数：0.500\r\n"
                     "位置偏差最大值：0.100\r\n会导致主动轴停止的从动轴错误有：\r\n正限位输入。\r\n伺服报警。\r\n"},
            {9, {{F::kGantryMaster, 1}, {F::kGantryStopOn, 1, 1}, {F::kGantryStopOn, 1, 2}, {F::kGantryStopOn, 1, 3},
                 {F::kGantryStopOn, 1, 4}},
             kHead + "龙门驱动\r\n  设置主动轴(Y轴) 从动轴(X轴) 的龙门驱动功能。\r\n位置偏差修正系数：0.000\r\n"
                     "位置偏差最大值：0.000\r\n会导致主动轴停止的从动轴错误有：\r\n负限位输入。\r\n位置误差超限。\r\n"
                     "加速度超限。\r\n速度超限。\r\n"},
            {10, {{F::kLineVelAxis, 2}, {F::kLineVelRadius, 12}},
             kHead + "匀速线速度运动\r\n  启动 Z轴 往 正方向 做匀速线速度运动，\r\n其旋转部件的半径为：12.000\r\n"},
            {10, {{F::kLineVelAxis, 2}, {F::kLineVelDirection, 1}, {F::kLineVelRadiusVariable, 6}},
             kHead + "匀速线速度运动\r\n  启动 Z轴 往 反方向 做匀速线速度运动，\r\n其旋转部件的半径为ID=5的全局变量设定的半径。\r\n"},
            {11, {{F::kStopVelAxis, 1}}, kHead + "停止匀速运动\r\n  停止 Y轴 的匀速运动"},
            {12, {{F::kSetLineVelAxis, 2}, {F::kSetLineVelSpeed, 100}, {F::kSetLineVelRadius, 1}},
             kHead + "设置匀速线速度\r\n  设置 Z轴 匀速线速度信息，\r\n线速度为：100.000\r\n旋转部件半径为：1.000\r\n"},
        },
        true);
}

// Input states 0 to 3 read 常开, 常闭, 上升沿 and 下降沿. Detect and timeout actions 0 to 3 read no
// operation, exit, pause and jump, where a jump line is shown 1-based (4 gives 5). With no port
// set, the port shows as X01. Output state 0 reads 常开 and 1 reads 常闭, and port 47 shows as Y48.
TEST_F(InstructionTexts, DescriptionOfPortTypes) {
  // Analog mode 1 and PWM source 2 describe a range mapping from the configured target name. The
  // PWM duty range is written without decimals and cut toward zero (10.7 to 10, 90.2 to 90), while
  // a frequency range keeps three decimals. Compare mode 1 describes a threshold, and mode 0
  // describes a distance and pulse.
  Check({
            {64, {{F::kInputTime, 10}, {F::kInputPort, 3}, {F::kInputState, 2}, {F::kInputDetectAction, 3},
                  {F::kInputDetectLine, 4}, {F::kInputTimeoutAction, 1}},
             kHead + "开关量输入\r\n  在 10.000 秒时间内检测输入端口 X04 的状态是否是 上升沿 ，\r\n"
                     "当在规定时间内检测到输入，则 跳转到目标 5 行执行\r\n当超过规定时间都没有检测到输入，则 退出程序运行： \r\n"},
            {64, {{F::kInputTime, 2.5}, {F::kInputPort, 37}, {F::kInputTimeoutAction, 3}, {F::kInputTimeoutLine, 9}},
             kHead + "开关量输入\r\n  在 2.500 秒时间内检测输入端口 PLIM_Y 的状态是否是 常开 ，\r\n"
                     "当在规定时间内检测到输入，则 无操作，继续执行下一条指令\r\n"
                     "当超过规定时间都没有检测到输入，则 跳转到目标 10 行执行\r\n"},
            {64, {{F::kInputState, 3}, {F::kInputDetectAction, 1}, {F::kInputTimeoutAction, 2}},
             kHead + "开关量输入\r\n  在 0.000 秒时间内检测输入端口 X01 的状态是否是 下降沿 ，\r\n"
                     "当在规定时间内检测到输入，则 退出程序运行\r\n当超过规定时间都没有检测到输入，则 暂停程序\r\n"},
            {64, {{F::kInputState, 1}, {F::kInputDetectAction, 2}},
             kHead + "开关量输入\r\n  在 0.000 秒时间内检测输入端口 X01 的状态是否是 常闭 ，\r\n"
                     "当在规定时间内检测到输入，则 暂停程序\r\n当超过规定时间都没有检测到输入，则 无操作，继续执行下一条指令\r\n"},
            {65, {{F::kOutputPort, 2}, {F::kOutputState, 1}}, kHead + "开关量输出\r\n  控制输出端口 Y03 常闭\r\n"},
            {65, {{F::kOutputPort, 47}}, kHead + "开关量输出\r\n  控制输出端口 Y48 常开\r\n"},
            {66, {{F::kAdChannel, 1}, {F::kAdOff, 1}}, kHead + "模拟量输入\r\n  关闭通道1的模拟量控制功能\r\n"},
            {66, {{F::kAdChannel, 1}, {F::kAdVariable, 100}},
             kHead + "模拟量输入\r\n  开启通道1的模拟量控制功能，\r\n保存输入值到ID=100的全局变量中。\r\n"},
            {66, {{F::kAdChannel, 1}, {F::kAdMode, 1}, {F::kAdInputHigh, 10}, {F::kAdTargetHigh, 3000}},
             kHead + "模拟量输入\r\n  开启通道1的模拟量控制功能，\r\n当模拟量输入值在区间(0.000, 10.000)变化时，"
                     "\r\n控制 主轴速度 跟随模拟量在区间(0.000, 3000.000)变化。\r\n"},
            {67, {{F::kDaOff, 1}}, kHead + "模拟量输出\r\n  关闭通道0的DA输出功能。"},
            {67, {{F::kDaVoltage, 2.5}}, kHead + "模拟量输出\r\n  开启通道0的DA输出控制功能，\r\n输出值为2.500 V"},
            {67, {{F::kDaSource, 1}, {F::kDaVariable, 8}},
             kHead + "模拟量输出\r\n  开启通道0的DA输出控制功能，\r\n输出值为 ID=8的全局变量中的值。"},
            {67, {{F::kDaSource, 2}, {F::kDaTarget, 1}, {F::kDaTargetHigh, 100}, {F::kDaOutputLow, -10},
                  {F::kDaOutputHigh, 10}},
             kHead + "模拟量输出\r\n  开启通道0的DA输出控制功能，\r\nX轴速度 在区间(0.000, 100.000)变化时，"
                     "\r\n模拟量跟随其在区间(-10.000, 10.000)之间变化"},
            {68, {{F::kPwmChannel, 1}, {F::kPwmOff, 1}}, kHead + "PWM输出\r\n  关闭通道1的PWM输出功能。"},
            {68, {{F::kPwmChannel, 1}, {F::kPwmDuty, 50}, {F::kPwmFrequency, 1000}},
             kHead + "PWM输出\r\n  开启通道1的PWM输出\r\n占空比为 50%\r\n频率为 1000.000"},
            {68, {{F::kPwmChannel, 1}, {F::kPwmDutySource, 1}, {F::kPwmDutyVariable, 3}, {F::kPwmFrequencySource, 1},
                  {F::kPwmFrequencyVariable, 4}},
             kHead + "PWM输出\r\n  开启通道1的PWM输出\r\n占空比为 ID=3的全局变量中的值。\r\n频率为 ID=4的全局变量中的值。"},
            {68, {{F::kPwmChannel, 1}, {F::kPwmDutySource, 2}, {F::kPwmTargetHigh, 200}, {F::kPwmOutputLow, 10.7},
                  {F::kPwmOutputHigh, 90.2}, {F::kPwmFrequency, 500}},
             kHead + "PWM输出\r\n  开启通道1的PWM输出\r\n进给速度 在区间(0.000, 200.000)变化时，"
                     "\r\nPWM占空比跟随其在区间(10, 90)之间变化\r\n频率为 500.000"},
            {68, {{F::kPwmChannel, 1}, {F::kPwmDuty, 20}, {F::kPwmFrequencySource, 2}, {F::kPwmTargetHigh, 200},
                  {F::kPwmOutputLow, 100}, {F::kPwmOutputHigh, 5000}},
             kHead + "PWM输出\r\n  开启通道1的PWM输出\r\n占空比为 20%\r\n进给速度 在区间(0.000, 200.000)变化时，"
                     "\r\nPWM频率跟随其在区间(100.000, 5000.000)之间变化"},
            {69, {{F::kCmpOff, 1}}, kHead + "位置比较输出\r\n  关闭位置比较的轴： X轴 。"},
            {69, {{F::kCmpMode, 1}, {F::kCmpValue, 12.5}},
             kHead + "位置比较输出\r\n  开启位置比较的轴： X轴 \r\n该轴的位置“小于”或者 “大于等于” 12.500 时改变输出端口的状态。\r\n"},
            {69, {{F::kCmpMode, 1}, {F::kCmpFromVariable, 1}, {F::kCmpVariable, 12}},
             kHead + "位置比较输出\r\n  开启位置比较的轴： X轴 \r\n"
                     "该轴的位置“小于”或者 “大于等于” ID=12的全局变量中的值 时改变输出端口的状态。\r\n"},
            {69, {{F::kCmpValue, 12.7}, {F::kCmpPulseWidth, 7}},
             kHead + "位置比较输出\r\n  开启位置比较的轴： X轴 \r\n该轴每移动12.700 的距离，"
                     "\r\n则对应的输出端口输出一个有效电平为 1000us 的脉冲\r\n"},
            {69, {{F::kCmpFromVariable, 1}, {F::kCmpVariable, 5}},
             kHead + "位置比较输出\r\n  开启位置比较的轴： X轴 \r\n该轴每移动  ID=5的全局变量中的值 的距离，"
                     "\r\n则对应的输出端口输出一个有效电平为 125us 的脉冲\r\n"},
        },
        true);
}

TEST_F(InstructionTexts, DescriptionOfFlowAndVariableTypes) {
  // The common start of every variable-setting description, where the target ID 5 comes from the
  // setvar lambda below.
  const std::string set5 = kHead + "变量设置\r\n  设置ID = 5 的全局变量的值为 \r\n";
  auto setvar = [](int op, double k) {
    return std::vector<Set>{{F::kSetVarTarget, 5}, {F::kSetVarOperation, double(op)}, {F::kSetVarA, 3},
                            {F::kSetVarB, 4}, {F::kSetVarConstant, k}};
  };
  // Run state 1 reads "停止循环启动" in the description but just "停止" in the short text. Call modes 0, 1
  // and 2 describe waiting for the subroutine, starting it only when no matching thread exists,
  // and always starting it. In condition descriptions, compare 7 reads 不等于. Code 88 has a fixed
  // description and needs no fields.
  Check({
            {80, {{F::kDelaySeconds, 1}}, kHead + "延时\r\n  延时等待 1.000 秒时间\r\n"},
            {81, {{F::kRunStateState, 0}}, kHead + "运行状态控制\r\n  设置 主线程1启动\r\n"},
            {81, {{F::kRunStateState, 1}}, kHead + "运行状态控制\r\n  设置 主线程1停止循环启动\r\n"},
            {81, {{F::kRunStateState, 2}}, kHead + "运行状态控制\r\n  设置 主线程1退出程序运行\r\n"},
            {81, {{F::kRunStateState, 3}}, kHead + "运行状态控制\r\n  设置 主线程2启动\r\n"},
            {81, {{F::kRunStateState, 4}}, kHead + "运行状态控制\r\n  设置 主线程2停止循环启动\r\n"},
            {81, {{F::kRunStateState, 5}}, kHead + "运行状态控制\r\n  设置 主线程2退出程序运行\r\n"},
            {81, {{F::kRunStateState, 6}}, kHead + "运行状态控制\r\n  设置 暂停\r\n"},
            {81, {{F::kRunStateState, 7}}, kHead + "运行状态控制\r\n  设置 暂停恢复\r\n"},
            {81, {{F::kRunStateState, 8}}, kHead + "运行状态控制\r\n  设置 急停\r\n"},
            {81, {{F::kRunStateState, 9}}, kHead + "运行状态控制\r\n  设置 急停恢复\r\n"},
            {82, {{F::kLoopStartLine, 2}, {F::kLoopCount, 5}},
             kHead + "循环\r\n  由第3行开始，直到此循环指令，为循环体，\r\n执行 5 次循环体后，继续执行此循环指令的下一条指令。\r\n"},
            {82, {{F::kLoopStartLine, 0}, {F::kLoopFromVariable, 1}, {F::kLoopCount, 5}},
             kHead + "循环\r\n  由第1行开始，直到此循环指令，为循环体，\r\n"
                     "循环体执行 ID=5 的全局变量指定的次数后，继续执行此循环指令的下一条指令。\r\n"},
            {83, {}, kHead + "程序调用\r\n  子程序 \"SUB1\"执行完毕后主程序才继续执行", 4, 0, "SUB1"},
            {83, {{F::kCallMode, 1}},
             kHead + "程序调用\r\n  当控制器中没有相同的子程序线程时，启动子程序 \"SUB1\" 为子线程\r\n", 4, 0, "SUB1"},
            {83, {{F::kCallMode, 2}},
             kHead + "程序调用\r\n  不管控制器中是否有相同的子程序线程，都启动子程序 \"SUB1\" 为子线程\r\n", 4, 0, "SUB1"},
            {84, {{F::kIfVariable, 1}, {F::kIfWithVariable, 1}, {F::kIfSecondVariable, 2}, {F::kIfAction, 1},
                  {F::kIfLine, 4}},
             kHead + "条件判断\r\n  判断 ID = 1 的全局变量的值 等于  ID = 2 的全局变量的值成立时，跳转到第 5 行执行\r\n"},
            {84, {{F::kIfVariable, 1}, {F::kIfCompare, 3}, {F::kIfConstant, 3.25}},
             kHead + "条件判断\r\n  判断 ID = 1 的全局变量的值 大于等于 3.250 成立时，调用子程序：P2\r\n", 4, 0, "P2"},
            {84, {{F::kIfCompare, 1}, {F::kIfAction, 1}},
             kHead + "条件判断\r\n  判断 ID = 0 的全局变量的值 大于 0.000 成立时，跳转到第 1 行执行\r\n"},
            {84, {{F::kIfCompare, 2}, {F::kIfAction, 1}},
             kHead + "条件判断\r\n  判断 ID = 0 的全局变量的值 小于 0.000 成立时，跳转到第 1 行执行\r\n"},
            {84, {{F::kIfCompare, 4}, {F::kIfAction, 1}},
             kHead + "条件判断\r\n  判断 ID = 0 的全局变量的值 小于等于 0.000 成立时，跳转到第 1 行执行\r\n"},
            {84, {{F::kIfCompare, 7}, {F::kIfAction, 1}},
             kHead + "条件判断\r\n  判断 ID = 0 的全局变量的值 不等于 0.000 成立时，跳转到第 1 行执行\r\n"},
            {85, {{F::kWaitTimeout, 10}, {F::kWaitVariable, 7}, {F::kWaitCompare, 2}, {F::kWaitWithVariable, 1},
                  {F::kWaitSecondVariable, 8}},
             kHead + "等待变量\r\n  在10.000秒时间内等待ID = 7 的全局变量的值 小于  ID = 8 的全局变量的值\r\n"},
            {85, {{F::kWaitTimeout, 10}, {F::kWaitVariable, 7}, {F::kWaitCompare, 4}, {F::kWaitConstant, 1}},
             kHead + "等待变量\r\n  在10.000秒时间内等待ID = 7 的全局变量的值 小于等于 1.000\r\n"},
            {86, {{F::kJumpLine, 9}}, kHead + "跳转\r\n  跳转到第 10 行执行指令\r\n"},
            {87, setvar(0, 1.5), set5 + "常量： 1.500\r\n"},
            {87, setvar(1, -2.5), set5 + "ID = 3的全局变量 加 -2.500所得的值\r\n"},
            {87, setvar(2, 0), set5 + "ID = 3的全局变量 加 ID = 4的全局变量所得的值\r\n"},
            {87, setvar(3, 0), set5 + "ID = 3的全局变量 减 ID = 4的全局变量所得的值\r\n"},
            {87, setvar(4, 0), set5 + "ID = 3的全局变量 乘 ID = 4的全局变量所得的值\r\n"},
            {87, setvar(5, 2), set5 + "ID = 3的全局变量 乘 常量：2.000所得的值\r\n"},
            {87, setvar(6, 0), set5 + "ID = 3的全局变量 除 ID = 4的全局变量所得的值\r\n"},
            {87, setvar(7, 1.5), set5 + "常量：1.500 除 ID = 4的全局变量所得的值\r\n"},
            {88, {},
             kHead + "程序结束\r\n  当执行到此指令时，当前程序执行完毕，并等所有运动结束，\r\n"
                     "如果有启动匀速运动，需在结束前停止匀速运动。\r\n"},
        },
        true);
}

TEST_F(InstructionTexts, DescriptionOfSettingTypesAndSpecialCodes) {
  // Coordinate and tool numbers are shown 1-based. Slave addresses are 1-based too (address 2
  // shows as 3). The register kind selects among coil, discrete-input, holding and input register
  // texts, and kind 7 reads 输入寄存器. Code 0 gives "空指令" without the prefix. Code 178 gives the
  // prefix with an empty name, whereas 160, 200, 8 and 521 give "无效的指令". For 520, the record text
  // appears as the file path.
  Check({
            {128, {{F::kSetPosValue, 10}}, kHead + "更改位置\r\n  改变 X轴 当前位置为 常量：10.000\r\n"},
            {128, {{F::kSetPosAxis, 1}, {F::kSetPosFromVariable, 1}, {F::kSetPosVariable, 3}},
             kHead + "更改位置\r\n  改变 Y轴 当前位置为 ID=3的全局变量所存储的位置\r\n"},
            {129, {{F::kCoordNumber, 1}}, kHead + "设置坐标系\r\n  使用坐标系编号：2、工件坐标\r\n  "},
            {129, {{F::kCoordNumber, 0}}, kHead + "设置坐标系\r\n  使用坐标系编号：1\r\n  "},
            {129, {{F::kCoordFromVariable, 1}, {F::kCoordNumber, 6}},
             kHead + "设置坐标系\r\n  使用由ID=6的全局变量设置的坐标系编号。\r\n  "},
            {130, {{F::kSavePosVariable, 10}, {F::kSavePosAxis, 2}},
             kHead + "位置保存\r\n  将 Z轴 的位置保存到ID = 10 的全局变量中。 \r\n"},
            {131, {{F::kToolAxis, 2}, {F::kToolApply, 1}, {F::kToolNumber, 2}},
             kHead + "刀具长度补偿\r\n  设置刀补的轴：Z轴\r\n  刀补编号：3\r\n  "},
            {131, {{F::kToolAxis, 2}, {F::kToolApply, 1}, {F::kToolFromVariable, 1}, {F::kToolNumber, 9}},
             kHead + "刀具长度补偿\r\n  设置刀补的轴：Z轴\r\n  由ID = 9 的全局变量设置刀补编号\r\n  "},
            {131, {{F::kToolAxis, 2}}, kHead + "刀具长度补偿\r\n  Z轴取消刀补\r\n  "},
            {161, {{F::kSlaveWriteKind, 1}, {F::kSlaveWriteRegister, 5}, {F::kSlaveWriteIsConstant, 1},
                   {F::kSlaveWriteValue, 100}},
             kHead + "从机控制\r\n  设置从机地址为 1 的设备中的 保持寄存器 5，其值为常数 100。\r\n  "},
            {161, {{F::kSlaveWriteAddress, 2}, {F::kSlaveWriteRegister, 2}, {F::kSlaveWriteValue, 7}},
             kHead + "从机控制\r\n  设置从机地址为 3 的设备中的 线圈寄存器 2，其值为ID=7的全局变量值。\r\n  "},
            {162, {{F::kSlaveReadAddress, 1}, {F::kSlaveReadRegister, 4}, {F::kSlaveReadVariable, 11}},
             kHead + "从机状态\r\n  获取从机地址为 2 的设备中的 离散输入寄存器 4 的值，保存到ID=11的全局变量中\r\n  "},
            {162, {{F::kSlaveReadKind, 1}, {F::kSlaveReadRegister, 4}},
             kHead + "从机状态\r\n  获取从机地址为 1 的设备中的 线圈寄存器 4 的值，保存到ID=0的全局变量中\r\n  "},
            {162, {{F::kSlaveReadKind, 2}, {F::kSlaveReadRegister, 4}},
             kHead + "从机状态\r\n  获取从机地址为 1 的设备中的 保持寄存器 4 的值，保存到ID=0的全局变量中\r\n  "},
            {162, {{F::kSlaveReadKind, 7}, {F::kSlaveReadRegister, 4}},
             kHead + "从机状态\r\n  获取从机地址为 1 的设备中的 输入寄存器 4 的值，保存到ID=0的全局变量中\r\n  "},
            {176, {{F::kParamEntry, 3}, {F::kParamAxis, 1}, {F::kParamValue, 500}},
             kHead + "参数设置\r\n  设置控制器 Y轴 的参数 最大速度 的值为 500。\r\n"},
            {177, {{F::kTimerNumber, 2}, {F::kTimerDelay, 1500}},
             kHead + "定时器\r\n  设置定时器 2 在 1500 毫秒之后调用程序：TICK", 4, 0, "TICK"},
            {0, {}, "空指令\r\n"},
            {178, {}, kHead + "\r\n  "},
            {160, {}, "无效的指令"},
            {200, {}, "无效的指令"},
            {8, {}, "无效的指令"},
            {520, {}, kHead + "激光切割\r\n  文件路径：\r\n/p/d.dat\r\n", 4, 0, "/p/d.dat"},
            {521, {}, "无效的指令"},
        },
        true);
}

// The tables start empty of overrides, so only the delay instruction is renamed by the Set call
// below.
TEST_F(InstructionTexts, RenamingChangesTheTextsNotTheCode) {
  NameTables tables;
  FakeNames names(tables);
  InstructionRecord delay(code::kDelay);
  delay.SetReal(F::kDelaySeconds, 1.5);
  // The rename goes into this test's own tables, so the default tables used by other tests stay
  // unchanged.
  ASSERT_TRUE(tables.Set(NameTable::kInstruction, code::kDelay, "等待时间"));
  EXPECT_EQ(ShortText(delay, names), "等待时间(1.500s)");
  EXPECT_EQ(DescribeInstruction(delay, names), kHead + "等待时间\r\n  延时等待 1.500 秒时间\r\n");
  // Renaming leaves the stored type at 80, and InstructionCodeByName maps the new name back to the
  // same code.
  EXPECT_EQ(delay.Type(), 80);
  EXPECT_EQ(tables.InstructionCodeByName("等待时间"), 80);
  // Texts made from another workspace's tables keep the default name.
  EXPECT_EQ(ShortText(delay, FakeNames()), "延时(1.500s)");
}

// Port names come from three separate tables: inputs, axis ports and outputs. Input port 37 is
// named through axis-port entry 5.
TEST_F(InstructionTexts, PortRenamesReachTheTexts) {
  NameTables tables;
  FakeNames names(tables);
  ASSERT_TRUE(tables.Set(NameTable::kInput, 3, "门开关"));
  ASSERT_TRUE(tables.Set(NameTable::kAxisPort, 5, "Y正限位"));
  ASSERT_TRUE(tables.Set(NameTable::kOutput, 0, "报警灯"));
  InstructionRecord in(code::kInput);
  in.SetInt(F::kInputPort, 3);
  EXPECT_EQ(ShortText(in, names), "开关量输入(门开关)");
  in.SetInt(F::kInputPort, 37);
  EXPECT_EQ(ShortText(in, names), "开关量输入(Y正限位)");
  InstructionRecord out(code::kOutput);
  // A fresh output record has port 0 and state 0, so it shows the renamed port followed by "=0".
  EXPECT_EQ(ShortText(out, names), "开关量输出(报警灯=0)");
}

TEST_F(InstructionTexts, DefaultNamesOfAFreshInstallation) {
  // A default InstructionTextNames with no model assumes 4 axes. The five-bit mask below therefore
  // lists only XYZA.
  InstructionTextNames plain;
  InstructionRecord line(code::kLine);
  line.SetInt(F::kLineAxisMask, 0b11111);
  EXPECT_EQ(ShortText(line, plain), "直线插补(XYZA)");  // 4 axes without a model
  InstructionRecord save(code::kSavePosition);
  save.SetInt(F::kSavePosAxis, 15);
  // Axis 15 is described as M even though only 4 axes are assumed. A single axis number is not
  // filtered by the axis count the way a mask is.
  EXPECT_EQ(DescribeInstruction(save, plain), kHead + "位置保存\r\n  将 M轴 的位置保存到ID = 0 的全局变量中。 \r\n");
  InstructionRecord ext(600);
  EXPECT_EQ(ShortText(ext, plain), "");
  // Code 600 has no extension name in the default tables and gives "". Tables built with a
  // callback take the extension name from it, so 600 gives "扩展600".
  const NameTables with_extensions([](int32_t code, std::string& name) {
    name = "扩展" + std::to_string(code);
    return true;
  });
  EXPECT_EQ(ShortText(ext, InstructionTextNames(with_extensions)), "扩展600");
}

// Axis numbers past the sixteen letters do not index past the letter list. In the short text they
// show as "?", and in the description the axis name is empty.
TEST_F(InstructionTexts, AxisNumbersOutsideTheSixteenAxesStayInsideTheTexts) {
  FakeNames names;
  InstructionRecord p2p(code::kPointToPoint);
  p2p.SetInt(F::kP2pAxis, 40);
  EXPECT_EQ(ShortText(p2p, names), "点到点运动(?=L0.000)");
  EXPECT_EQ(DescribeInstruction(p2p, names), kHead + "点到点运动\r\n  启动  移动长度 0.000，\r\n速度为系统设定速度： 速度1\r\n");
  InstructionRecord home(code::kHome);
  // The home axis count is capped at the sixteen slots. Each slot is 0, so all sixteen letters
  // read X.
  home.SetInt(F::kHomeCount, 60000);  // more axes than the list holds
  EXPECT_EQ(ShortText(home, names), "搜寻零点(XXXXXXXXXXXXXXXX)");
}

// Line, preset, speed and coordinate numbers are shown 1-based: a value at the top of its field, as a
// damaged or hand-made file may hold, is shown as its successor, never wrapped or overflowed.
TEST_F(InstructionTexts, NumbersAtTheTopOfTheirFieldsAreShownWidened) {
  // The largest 32-bit signed value. Shown 1-based it becomes 2147483648, which does not fit in 32
  // bits, so the expected texts prove the addition is done in a wider type.
  constexpr double kTop = 2147483647.0;
  Check(
      {
          {86, {{F::kJumpLine, kTop}}, "跳转(2147483648)"},
          {82, {{F::kLoopStartLine, kTop}, {F::kLoopCount, 5}}, "循环(s=2147483648,n=5)"},
          {3, {{F::kP2pTargetKind, 2}, {F::kP2pPreset, kTop}}, "点到点运动(X=P2147483648)"},
          {84, {{F::kIfVariable, 1}, {F::kIfCompare, 1}, {F::kIfAction, 1}, {F::kIfLine, kTop}},
           "条件判断(G1>0.000}L2147483648)"},
      },
      false);
  // The description path is checked separately with the same widened line number.
  Check({{86, {{F::kJumpLine, kTop}}, kHead + "跳转\r\n  跳转到第 2147483648 行执行指令\r\n"}}, true);
}

TEST_F(InstructionTexts, ExportOfATwoLineProgram) {
  FakeNames names;
  std::vector<InstructionRecord> records = {InstructionRecord(code::kDelay), InstructionRecord(code::kProgramEnd)};
  records[0].SetReal(F::kDelaySeconds, 1.5);
  // One attachment per record, holding the comment printed under each line.
  std::vector<LineAttachment> attachments(2);
  attachments[0].comment = "第一行";
  attachments[1].comment = "末行";
  const std::string stars = "//***********************************//\r\n";
  // The layout is a separator, the program name, a separator and a blank line. Each line then gets
  // a separator, its 1-based line number, its description, and "备注：" followed by its comment.
  const std::string expected_utf8 =
      stars + "程序名称：P1\r\n" +
      stars + "\r\n" + stars + "行号：1\r\n" + "指令名称：延时\r\n  延时等待 1.500 秒时间\r\n备注：\r\n第一行\r\n" +
      stars + "\r\n" + stars + "行号：2\r\n" +
      "指令名称：程序结束\r\n  当执行到此指令时，当前程序执行完毕，并等所有运动结束，\r\n"
      "如果有启动匀速运动，需在结束前停止匀速运动。\r\n备注：\r\n末行\r\n";
  // ProgramTextGbk returns GBK bytes. Converting the expected UTF-8 with ToGbk and converting the
  // result back with FromGbk checks both directions of the conversion.
  std::string got = ProgramTextGbk("P1", records, attachments, names);
  EXPECT_EQ(got, ToGbk(expected_utf8));
  EXPECT_EQ(FromGbk(got), expected_utf8);
  // The bytes after the first line: 程 B3CC 序 D0F2 名 C3FB 称 B3C6 ： A3BA, then "P1\r\n".
  const std::string name_line = "\xB3\xCC\xD0\xF2\xC3\xFB\xB3\xC6\xA3\xBAP1\r\n";
  // The separator line is ASCII, so it has the same length in GBK and the name line begins right
  // after it, at byte 41.
  EXPECT_EQ(got.substr(41, name_line.size()), name_line);
  // 行 D0D0 号 BAC5
  EXPECT_NE(got.find("\xD0\xD0\xBA\xC5\xA3\xBA" "2\r\n"), std::string::npos);

  char tmpl[] = "/tmp/zel_export_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string path = std::string(tmpl) + "/p1.txt";
  // ExportProgramText writes the same bytes that ProgramTextGbk returns, as the comparison of the
  // file with `got` shows.
  ASSERT_TRUE(ExportProgramText(path, "P1", records, attachments, names));
  std::vector<uint8_t> file;
  ASSERT_EQ(ReadFileBytes(path, file), ReadResult::kOk);
  EXPECT_EQ(std::string(file.begin(), file.end()), got);
  // Exporting into a folder that does not exist returns false rather than creating that folder.
  EXPECT_FALSE(ExportProgramText(std::string(tmpl) + "/missing/p1.txt", "P1", records, attachments, names));
  // Removes the temporary folder and the exported file it holds.
  std::system(("rm -rf " + std::string(tmpl)).c_str());

  // A line without an attachment entry has no comment.
  std::string short_attachments = ProgramTextGbk("P1", records, {}, names);
  EXPECT_NE(FromGbk(short_attachments).find("备注：\r\n\r\n"), std::string::npos);
}

}  // namespace
}  // namespace zel
