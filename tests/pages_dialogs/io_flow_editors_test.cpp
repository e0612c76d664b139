// The port, analog, timing, flow, variable, slave-device, parameter and timer editors: checks in
// order with their texts, the mended refusals, and what loads back.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "dialog_fixture.h"
#include "pages/dialogs/flow_editors.h"
#include "pages/dialogs/io_editors.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace zel::test {
namespace {

using F = Field;

// The shared refusal for an out-of-range variable ID. In these cases 1024 draws it, while 5000
// passes on to later checks, as the condition cases show.
const std::string kId = kVariableIdOutOfRange;
// The text for equal follow ends, used whether the equal pair is the target's or the output's.
const std::string kEqualEnds = "区间取值不能相等！";

// A follow choice with distinct ends; tests spoil one part at a time.
void Follow(FollowChoice& f, const char* out_low, const char* out_high) {
  // Target ends of 0 and 100 always differ, so a case can make only the output ends equal or out
  // of range, or spoil a target end afterwards, as the equal-target case does.
  f.target = 0;
  f.target_low = "0";
  f.target_high = "100";
  f.output_low = out_low;
  f.output_high = out_high;
}

// Each row gives a trace label, an editor prepared by Filled (sometimes with the instruction's
// line index), the expected message ("" when accepted) and, for some, a CheckTitle.
std::vector<CheckCase> Cases() {
  return {
      {"input: jump on detection to line 0", Filled<InputEditor>(code::kInput, [](InputEditor& e) {
         e.detect_action = kInputJump;
         // Lines are typed from one, so 0 cannot name a line and is refused once the detection
         // action is a jump.
         e.detect_line = "0";
       }), "跳转的行号需大于0！"},
      {"input: jump on time-out to an empty line", Filled<InputEditor>(code::kInput, [](InputEditor& e) {
         e.timeout_action = kInputJump;
         // Nothing typed draws the same text as 0.
         e.timeout_line = "";
       }), "跳转的行号需大于0！"},
      {"input: line 0 with no jump", Filled<InputEditor>(code::kInput, [](InputEditor& e) {
         // Action 2 is not a jump, so the line field is not checked and 0 passes.
         e.detect_action = 2;
         e.detect_line = "0";
       }), ""},
      {"analog in: no channel first", Filled<AnalogInputEditor>(code::kAnalogInput, [](AnalogInputEditor& e) {
         // The missing channel is what is reported; the channel check comes before anything about
         // the variable.
         e.channel = -1;
         e.variable = 5000;
       }), "请选择通道！"},
      {"analog in: store into variable 1024", Filled<AnalogInputEditor>(code::kAnalogInput, [](AnalogInputEditor& e) {
         e.variable = 1024;
       }), kId},
      {"analog in: control without target", Filled<AnalogInputEditor>(code::kAnalogInput, [](AnalogInputEditor& e) {
         e.control = true;
         e.follow.target = -1;
       }), "请选择模拟量输入的控制目标！"},
      {"analog in: equal target ends", Filled<AnalogInputEditor>(code::kAnalogInput, [](AnalogInputEditor& e) {
         e.control = true;
         Follow(e.follow, "0", "20");
         // The target's high end is reset after Follow to equal its low end of 0.
         e.follow.target_high = "0";
       }), kEqualEnds},
      {"analog in: equal voltage ends before their range", Filled<AnalogInputEditor>(code::kAnalogInput, [](AnalogInputEditor& e) {
         e.control = true;
         // Both ends of 20 lie above 10 V, yet the equality text is reported, so ends are compared
         // before their range is checked.
         Follow(e.follow, "20", "20");
       }), kEqualEnds},
      {"analog in: voltage above 10", Filled<AnalogInputEditor>(code::kAnalogInput, [](AnalogInputEditor& e) {
         e.control = true;
         // 10 itself is accepted in the next case, so the top of the range is inclusive and 10.5
         // is past it.
         Follow(e.follow, "0", "10.5");
       }), "模拟量输入区间取值超出取值范围！"},
      {"analog in: 0..10 V", Filled<AnalogInputEditor>(code::kAnalogInput, [](AnalogInputEditor& e) {
         e.control = true;
         Follow(e.follow, "0", "10");
       }), ""},
      {"analog out: no channel", Filled<AnalogOutputEditor>(code::kAnalogOutput, [](AnalogOutputEditor& e) {
         e.channel = -1;
       }), "请选择通道！"},
      {"analog out: constant -10.5 V", Filled<AnalogOutputEditor>(code::kAnalogOutput, [](AnalogOutputEditor& e) {
         e.voltage = "-10.5";
       }), "模拟量输出超出范围！"},
      {"analog out: variable 1024", Filled<AnalogOutputEditor>(code::kAnalogOutput, [](AnalogOutputEditor& e) {
         e.source = 1;
         e.variable = 1024;
       }), kId},
      {"analog out: follow without target", Filled<AnalogOutputEditor>(code::kAnalogOutput, [](AnalogOutputEditor& e) {
         // Follow is chosen without calling Follow; the refusal shows the editor starts with no
         // follow target.
         e.source = 2;
       }), "请选择模拟量输出的跟随目标！"},
      {"analog out: follow to -11 V", Filled<AnalogOutputEditor>(code::kAnalogOutput, [](AnalogOutputEditor& e) {
         e.source = 2;
         // -11 is below the output range and draws the output text, not the input one.
         Follow(e.follow, "-11", "5");
       }), "模拟量输出区间取值超出取值范围！"},
      {"pwm: off stores without a channel", Filled<PwmEditor>(code::kPwmOutput, [](PwmEditor& e) {
         // With PWM off, neither the missing channel nor a duty of 500 is checked.
         e.off = true;
         e.channel = -1;
         e.duty = "500";
       }), ""},
      {"pwm: no channel", Filled<PwmEditor>(code::kPwmOutput, [](PwmEditor& e) { e.channel = -1; }), "请选择通道！"},
      {"pwm: duty 0", Filled<PwmEditor>(code::kPwmOutput, [](PwmEditor& e) { e.duty = "0"; }), "PWM占空比输出超出范围！"},
      {"pwm: duty before frequency", Filled<PwmEditor>(code::kPwmOutput, [](PwmEditor& e) {
         e.duty = "101";
         // Both duty and frequency are wrong; the duty text shows duty is checked first.
         e.frequency = "-1";
       }), "PWM占空比输出超出范围！"},
      {"pwm: duty variable", Filled<PwmEditor>(code::kPwmOutput, [](PwmEditor& e) {
         e.duty_source = 1;
         // A bad duty variable gets its own text naming duty, rather than kId.
         e.duty_variable = 1024;
       }), "占空比的全局变量ID超出范围！"},
      {"pwm: duty follows no target", Filled<PwmEditor>(code::kPwmOutput, [](PwmEditor& e) {
         e.duty_source = 2;
       }), "请选择PWM占空比的跟随目标！"},
      {"pwm: duty follows to 101 %", Filled<PwmEditor>(code::kPwmOutput, [](PwmEditor& e) {
         e.duty_source = 2;
         // A followed duty's upper end is checked against 0 to 100 % with a range text unlike the
         // typed duty's.
         Follow(e.follow, "0", "101");
       }), "占空比区间上限应在 0 到 100 % 之间"},
      {"pwm: frequency variable", Filled<PwmEditor>(code::kPwmOutput, [](PwmEditor& e) {
         // Duty is set to 50 in each frequency case so the duty checks pass and the frequency
         // check is reached.
         e.duty = "50";
         e.frequency_source = 1;
         e.frequency_variable = -1;
       }), "频率的全局变量ID超出范围！"},
      {"pwm: frequency follows no target", Filled<PwmEditor>(code::kPwmOutput, [](PwmEditor& e) {
         e.duty = "50";
         e.frequency_source = 2;
       }), "请选择PWM频率的跟随目标！"},
      {"pwm: frequency follows with equal ends", Filled<PwmEditor>(code::kPwmOutput, [](PwmEditor& e) {
         e.duty = "50";
         e.frequency_source = 2;
         Follow(e.follow, "500", "500");
       }), kEqualEnds},
      {"pwm: frequency above the dialog's range", Filled<PwmEditor>(code::kPwmOutput, [](PwmEditor& e) {
         e.duty = "50";
         // 65536001 is past the dialog's own range and gets that text rather than the encoding
         // range text.
         e.frequency = "65536001";
       }), "PWM频率超出范围！"},
      // Mended: trunc(f x 65536 / 1000) must fit a signed 32-bit field.
      {"pwm: frequency the code cannot carry", Filled<PwmEditor>(code::kPwmOutput, [](PwmEditor& e) {
         e.duty = "50";
         // 32768000 x 65536 / 1000 = 2147483648, one past the largest signed 32-bit value, so it
         // is refused with the largest range that fits.
         e.frequency = "32768000";
       }), "频率应在 0 到 32767999.999 Hz 之间"},
      {"pwm: the largest frequency the code carries", Filled<PwmEditor>(code::kPwmOutput, [](PwmEditor& e) {
         e.duty = "50";
         // 32767999.99 x 65.536 = 2147483647.34..., which truncates to 2147483647 and fits.
         e.frequency = "32767999.99";
       }), ""},
      {"pwm: followed frequency the code cannot carry", Filled<PwmEditor>(code::kPwmOutput, [](PwmEditor& e) {
         e.duty = "50";
         e.frequency_source = 2;
         // A followed frequency's upper end of 40000000 is held to the same encoding limit, with a
         // text naming the range's upper end.
         Follow(e.follow, "0", "40000000");
       }), "频率区间上限应在 0 到 32767999.999 Hz 之间"},
      {"compare output: variable 1024", Filled<CompareOutputEditor>(code::kCompareOutput, [](CompareOutputEditor& e) {
         e.value.from_variable = true;
         e.value.variable = 1024;
       }), kId},
      {"delay: negative", Filled<DelayEditor>(code::kDelay, [](DelayEditor& e) { e.seconds = "-0.001"; }),
       "延时时间不能小于0！"},
      {"delay: 0", Filled<DelayEditor>(code::kDelay, [](DelayEditor& e) { e.seconds = "0"; }), ""},
      {"delay: nothing typed is no delay of 0", Filled<DelayEditor>(code::kDelay, [](DelayEditor& e) { e.seconds = ""; }),
       "延时时间应在 0 到 2147483.647 秒 之间"},
      {"run state: a value beyond one byte", Filled<RunStateEditor>(code::kRunState, [](RunStateEditor& e) {
         // 256 needs more than one byte; the text gives 0 to 255.
         e.value = "256";
       }), "状态值应为 0 到 255 之间的整数"},
      // The loop on line 5 (index 4): start lines 1..4 pass.
      {"loop: variable first, as a warning", Filled<LoopEditor>(code::kLoop, [](LoopEditor& e) {
         e.count.from_variable = true;
         e.count.variable = 1024;
         e.start = "0";
       }, 4), kId, CheckTitle::kWarning},
      {"loop: count 0", Filled<LoopEditor>(code::kLoop, [](LoopEditor& e) {
         e.count.constant = "0";
         // A count of 0 is also a warning, while the start-line refusals below use the default
         // title.
         e.start = "0";
       }, 4), "循环次数必须大于0！", CheckTitle::kWarning},
      {"loop: start 0", Filled<LoopEditor>(code::kLoop, [](LoopEditor& e) {
         e.count.constant = "3";
         e.start = "0";
       }, 4), "开始的行号需大于0！"},
      {"loop: start on its own line", Filled<LoopEditor>(code::kLoop, [](LoopEditor& e) {
         e.count.constant = "3";
         // 5 is the loop's own line typed from one and is refused; 4, the line before, passes.
         e.start = "5";
       }, 4), "开始循环的行号必须小于此循环指令所在的行号！"},
      {"loop: start on the line before", Filled<LoopEditor>(code::kLoop, [](LoopEditor& e) {
         e.count.constant = "3";
         e.start = "4";
       }, 4), ""},
      {"call: no program", Filled<CallEditor>(code::kCall, [](CallEditor& e) { e.mode = 1; }),
       "还没有选择调用的程序！"},
      {"condition: call without a program", Filled<IfVariableEditor>(code::kIfVariable, [](IfVariableEditor& e) {
         // Without jump the condition calls a sub-program, and none is chosen; variable 5000
         // passes its ID check.
         e.variable = 5000;
       }), "请选择子程序！"},
      {"condition: jump to line 0", Filled<IfVariableEditor>(code::kIfVariable, [](IfVariableEditor& e) {
         e.jump = true;
         e.line = "0";
         e.variable = 5000;
       }), "跳转的行号需大于0！"},
      {"condition: tested variable", Filled<IfVariableEditor>(code::kIfVariable, [](IfVariableEditor& e) {
         e.jump = true;
         e.line = "1";
         e.variable = 1024;
       }), kId},
      {"condition: second variable", Filled<IfVariableEditor>(code::kIfVariable, [](IfVariableEditor& e) {
         e.jump = true;
         e.line = "1";
         e.compared.from_variable = true;
         e.compared.variable = 1024;
       }), kId},
      {"wait: waited variable", Filled<WaitVariableEditor>(code::kWaitVariable, [](WaitVariableEditor& e) {
         e.variable = 1024;
         e.compared.from_variable = true;
         // With both variables out of range, the waited one is reported first with kId; the next
         // case shows the compared one has its own text.
         e.compared.variable = 1024;
       }), kId},
      {"wait: compared variable", Filled<WaitVariableEditor>(code::kWaitVariable, [](WaitVariableEditor& e) {
         e.compared.from_variable = true;
         e.compared.variable = 1024;
       }), "比较值的全局变量ID超出范围！"},
      {"jump: line 0", Filled<JumpEditor>(code::kJump, [](JumpEditor& e) { e.line = "0"; }), "行号必须大于0！"},
      {"set variable: target", Filled<SetVariableEditor>(code::kSetVariable, [](SetVariableEditor& e) {
         e.target = 1024;
       }), kId},
      {"set variable: B of A - B", Filled<SetVariableEditor>(code::kSetVariable, [](SetVariableEditor& e) {
         e.operation = 3;
         e.a[3] = "1";
         // Operation 3 uses B, so a B of 1024 is refused.
         e.b[3] = "1024";
       }), kId},
      {"set variable: constant / B does not use A", Filled<SetVariableEditor>(code::kSetVariable, [](SetVariableEditor& e) {
         e.operation = 7;
         // Operation 7 does not use A, so 5000 there is not checked and the entry passes.
         e.a[7] = "5000";
         e.b[7] = "3";
       }), ""},
      {"slave write: variable 1024", Filled<SlaveWriteEditor>(code::kSlaveWrite, [](SlaveWriteEditor& e) {
         e.variable = 1024;
       }), kId},
      {"slave read: variable 1024", Filled<SlaveReadEditor>(code::kSlaveRead, [](SlaveReadEditor& e) {
         e.variable = 1024;
       }), kId},
      {"parameter: none chosen", Filled<SetParameterEditor>(code::kSetParameter, [](SetParameterEditor&) {}),
       "请选择控制器参数！"},
      {"timer: no program", Filled<TimerEditor>(code::kTimer, [](TimerEditor& e) { e.delay = "100"; }),
       "还没有选择调用的程序！"},
  };
}

TEST(IoFlowEditorTest, ChecksRunInOrderWithTheirTexts) { ExpectChecks(Cases()); }

// Sub-threads, started once or every time, may not hold linear, arc or preset moves; a program that
// cannot be read passes, and a sub-program call is never checked.
TEST(IoFlowEditorTest, ProgramCallRefusesInterpolatingSubThreadsInBothModes) {
  const std::string kRefused = "选择调用的程序中有直线插补或圆弧插补指令！";
  struct Case {
    int mode;
    int line_type;  // of the called program; -1: cannot be read
    std::string message;
  };
  // Mode 0 passes even with a linear move, as it is not checked. Modes 1 and 2 refuse linear
  // moves, and mode 2 also refuses arc and preset moves, while point-to-point passes. In mode 1 an
  // unreadable program passes.
  const std::vector<Case> cases = {
      {0, code::kLine, ""},          {1, code::kLine, kRefused}, {2, code::kLine, kRefused},
      {2, code::kArc, kRefused},     {2, code::kPresetMove, kRefused}, {2, code::kPointToPoint, ""},
      {1, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " type " << c.line_type);
    DialogEnv d;
    // Stands in for program reading: the editor must ask for "SUB" by name. Returning false makes
    // the file unreadable; otherwise the program is a delay followed by the tested type, so the
    // scan must look past the first line.
    d.env.read_program = [&](const std::string& name, std::vector<InstructionRecord>& lines) {
      EXPECT_EQ(name, "SUB");
      if (c.line_type < 0) return false;
      lines = {InstructionRecord(code::kDelay), InstructionRecord(c.line_type)};
      return true;
    };
    // Built directly rather than loaded, so mode and program are set on the editor just before
    // Store.
    CallEditor e(d.env);
    e.mode = c.mode;
    e.program = "SUB";
    InstructionRecord r(code::kCall);
    EXPECT_EQ(e.Store(r).message, c.message);
    // The program name is in the record after every case, refused ones included.
    EXPECT_EQ(r.Text(F::kCallProgram), "SUB");
  }
}

TEST(IoFlowEditorTest, LinesAreShownFromOneAndStoredFromZero) {
  DialogEnv d;
  InstructionRecord input(code::kInput);
  input.SetInt(F::kInputDetectAction, kInputJump);
  input.SetInt(F::kInputDetectLine, 9);
  auto e = d.Loaded<InputEditor>(input);
  // The stored 9 is shown as 10, and a typed 3 is stored as 2.
  EXPECT_EQ(e->detect_line, "10");
  e->detect_line = "3";
  ASSERT_TRUE(e->Store(input).ok);
  EXPECT_EQ(input.Int(F::kInputDetectLine), 2);

  InstructionRecord jump(code::kJump);
  jump.SetInt(F::kJumpLine, 36);
  // The stored 36 is shown as 37.
  EXPECT_EQ(d.Loaded<JumpEditor>(jump)->line, "37");

  InstructionRecord loop(code::kLoop);
  loop.SetEditLine(9);
  auto l = d.Loaded<LoopEditor>(loop);
  l->count.constant = "2";
  l->start = "9";
  ASSERT_TRUE(l->Store(loop).ok);
  EXPECT_EQ(loop.Int(F::kLoopStartLine), 8);
}

TEST(IoFlowEditorTest, PwmFollowBelongsToDutyOrFrequencyNotBoth) {
  DialogEnv d;
  PwmEditor e(d.env);
  // The follow choice is single, so giving it to frequency takes it from duty, whose source drops
  // back to 0. Setting duty to a variable afterwards leaves frequency following.
  e.SetDutySource(kSourceFollow);
  e.SetFrequencySource(kSourceFollow);
  EXPECT_EQ(e.duty_source, 0);
  EXPECT_EQ(e.frequency_source, kSourceFollow);
  e.SetDutySource(1);
  EXPECT_EQ(e.frequency_source, kSourceFollow);
}

TEST(IoFlowEditorTest, SetVariableShowsTheOperandsOfItsOperationOnly) {
  DialogEnv d;
  InstructionRecord r(code::kSetVariable);
  // Operation 6 is A / B, so A 11 and B 12 are shown, while the stored constant 9.5 does not reach
  // this operation's constant slot.
  r.SetInt(F::kSetVarOperation, 6);
  r.SetInt(F::kSetVarA, 11);
  r.SetInt(F::kSetVarB, 12);
  r.SetReal(F::kSetVarConstant, 9.5);
  auto e = d.Loaded<SetVariableEditor>(r);
  EXPECT_EQ(e->a[6], "11");
  EXPECT_EQ(e->b[6], "12");
  EXPECT_EQ(e->constant[6], "0.000");  // A / B has no constant
  // Slots of other operations keep the default text "0".
  EXPECT_EQ(e->a[1], "0");
}

// Each test gets a fresh temporary install folder. It holds one device definition, dini/Servo.ini,
// written in GBK, and secret.ini one level above dini, outside the devices' folder.
class SlaveDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place and returns null on failure, which stops SetUp through
    // ASSERT_NE.
    char tmpl[] = "/tmp/zel_dialogs_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    MakeFolder(root_ + "/dini");
    // The holding-register entry declares 100 to 104 followed by 2. The test below reads it as
    // three registers, 100, 102 and 104, each of width 2.
    std::ofstream(root_ + "/dini/Servo.ini") << ToGbk("[COIL]\r\nnum=1\r\nC_0=(1,3)\r\n[Hold_REG]\r\nnum=1\r\nHR_0=(100,104) 2\r\n");
    // Holds one coil, so any device name that reached this file would show a non-empty register
    // list.
    std::ofstream(root_ + "/secret.ini") << "[COIL]\r\nnum=1\r\nC_0=(7,7)\r\n";
    d_.env.install_folder = root_;
  }
  // Removes the whole temporary tree; the path is quoted for the shell.
  void TearDown() override { std::system(("rm -rf '" + root_ + "'").c_str()); }
  std::string root_;
  DialogEnv d_;
};

TEST_F(SlaveDeviceTest, RegistersComeFromTheChosenDefinitionWithTheirStep) {
  SlaveWriteEditor e(d_.env);
  // Only the file in dini is listed, by its name without the extension; secret.ini is not.
  EXPECT_EQ(e.Devices(), std::vector<std::string>{"Servo"});
  e.ChooseDevice("Servo");
  e.kind = 1;  // holding registers
  const std::vector<SlaveRegisterEntry> regs = e.Registers();
  ASSERT_EQ(regs.size(), 3u);
  EXPECT_EQ(regs[2].number, 104);
  EXPECT_EQ(regs[2].width, 2);
  // Index 1 in the list 100, 102, 104 gives 102.
  e.ChooseRegister(1);
  EXPECT_EQ(e.register_number, 102);
  e.variable = 3;
  InstructionRecord r(code::kSlaveWrite);
  // Store writes the chosen device, the register number and the width taken from the definition.
  ASSERT_TRUE(e.Store(r).ok);
  EXPECT_EQ(r.Text(F::kSlaveWriteDevice), "Servo");
  EXPECT_EQ(r.Int(F::kSlaveWriteRegister), 102);
  EXPECT_EQ(r.Int(F::kSlaveWriteWidth), 2);

  // Reopened, the register is found again in the list.
  auto reloaded = d_.Loaded<SlaveWriteEditor>(r);
  // The stored 102 is found again at index 1 of the reloaded list.
  EXPECT_EQ(reloaded->RegisterIndex(), 1);
}

// A device name read from a program file never leaves the devices' folder.
TEST_F(SlaveDeviceTest, ADeviceNameCannotNameAFileOutsideTheFolder) {
  // A parent path, the parent alone, a subfolder and an empty name are each tried as a stored
  // device name.
  for (const char* name : {"../secret", "..", "a/b", ""}) {
    SCOPED_TRACE(name);
    InstructionRecord r(code::kSlaveRead);
    r.SetText(F::kSlaveReadDevice, name);
    auto e = d_.Loaded<SlaveReadEditor>(r);
    e->kind = 1;  // coils
    // Each gives no registers, including "../secret", whose file does exist one level up and holds
    // a coil.
    EXPECT_TRUE(e->Registers().empty());
  }
}

}  // namespace
}  // namespace zel::test
