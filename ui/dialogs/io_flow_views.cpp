// Views of the port, analog, timing, flow, variable, slave-device, parameter and timer editors.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "pages/choosers/port_chooser.h"
#include "settings/catalogues.h"
#include "ui/choosers/choosers.h"
#include "ui/dialogs/editor_views.h"
#include "ui/page_context.h"
#include "ui/qt_text.h"

namespace zel {

namespace {

// Builds count labels by translating pattern and substituting the index for %1. Example: count 3
// with "通道%1" gives 通道0, 通道1, 通道2. A count of zero gives an empty list, so the channel choice then
// has no entries.
QStringList Channels(int count, const char* pattern) {
  QStringList items;
  for (int i = 0; i < count; ++i) items << DlgTr(pattern).arg(i);
  return items;
}

// "选择端口" and the chosen port's name.
void PortRow(CMyCmdDlg& view, Form& form, int& port, PortChooserMode mode, std::function<std::string()> name) {
  // The lambda captures view and port by reference, so both must outlive the form. The chooser
  // edits a local copy, and port is written only when ChoosePort returns true, so cancelling
  // leaves the current port unchanged.
  form.Action("选择端口", [&view, &port, mode] {
    int code = port;
    if (ChoosePort(view.Context(), &view, mode, code)) port = code;
  });
  // The note text is produced by a function, not fixed, so it shows the port number and name
  // current at the time it is evaluated.
  form.Note([&port, name] { return std::to_string(port) + "  " + name(); });
}

// The follow target list, its axis list when the target is per axis, and the two ranges.
void FollowRows(Form& form, FollowChoice& f, const std::vector<FollowTarget>* targets, const QStringList& axes,
                const char* target_range, const char* output_range, std::function<bool()> shown) {
  // Every row is gated by shown. The axis row additionally needs the chosen target to be a
  // per-axis one, so switching to a target that is not per axis hides the axis row while keeping
  // f.axis.
  form.ShowWhen(form.Choice("目标:", f.target, ListItems(FollowTargetNames(targets))), shown);
  form.ShowWhen(form.Choice("轴:", f.axis, axes),
                [&f, targets, shown] { return shown() && FollowTargetPerAxis(targets, f.target); });
  form.ShowWhen(form.Text(target_range, f.target_low), shown);
  // The high-bound rows carry an empty label; the range caption is given only on the matching low
  // row.
  form.ShowWhen(form.Text("", f.target_high), shown);
  form.ShowWhen(form.Text(output_range, f.output_low), shown);
  form.ShowWhen(form.Text("", f.output_high), shown);
}

}  // namespace

// Each constructor in this file follows one order: add the rows and their ShowWhen conditions, add
// a stretch, then call Refresh once after all rows exist.
CCMD_Input::CCMD_Input(PageContext& context, InputEditor& e, QWidget* parent) : CMyCmdDlg(context, e, parent) {
  form_.Caption("根据输入端口的状态，做相应的处理");
  PortRow(*this, form_, e.port, PortChooserMode::kInputsAndAxisPorts, [&e] { return e.PortName(); });
  form_.Radios("输入状态：", e.state, {"常开", "常闭", "上升沿", "下降沿"});
  form_.Text("检测时间：", e.time);
  // One action list serves both the detect and the timeout radios, so their indices mean the same
  // thing. Each jump-line row is gated on its own field equalling kInputJump.
  const std::vector<const char*> actions = {"无操作", "结束当前程序运行", "暂停程序", "跳转，目标行："};
  form_.Radios("有输入时：", e.detect_action, actions);
  form_.ShowWhen(form_.Text("", e.detect_line, true), [&e] { return e.detect_action == kInputJump; });
  form_.Radios("检测超时：", e.timeout_action, actions);
  form_.ShowWhen(form_.Text("", e.timeout_line, true), [&e] { return e.timeout_action == kInputJump; });
  form_.Stretch();
  Refresh();
}

CCMD_Output::CCMD_Output(PageContext& context, OutputEditor& e, QWidget* parent) : CMyCmdDlg(context, e, parent) {
  form_.Caption("控制选定的输出端口输出");
  PortRow(*this, form_, e.port, PortChooserMode::kOutputs, [&e] { return e.PortName(); });
  form_.Radios("输出状态：", e.state, {"常开", "常闭"});
  form_.Stretch();
  Refresh();
}

CCMD_ADFollow::CCMD_ADFollow(PageContext& context, AnalogInputEditor& e, QWidget* parent)
    : CMyCmdDlg(context, e, parent) {
  form_.Caption("开启或关闭模拟量输入（AD）控制功能。模拟量输入的电压范围是0V到10V。");
  // A controller with no AD inputs still gets the channel row, built from an empty list, with this
  // note above it.
  if (e.Env().analog_inputs == 0) form_.Note("（目标控制器没有AD采样功能）");
  form_.Choice("通道:", e.channel, Channels(e.Env().analog_inputs, "通道%1"));
  // QT_TRANSLATE_NOOP only marks the literal for extraction in the "zel::dialogs" context and
  // yields it unchanged.
  form_.Flag("状态:", e.off, "开启", QT_TRANSLATE_NOOP("zel::dialogs", "关闭"));
  // e.control splits the form. When it is false, the storage type and variable rows show; when it
  // is true, the follow rows and the module choice show.
  form_.Flag("功能:", e.control, "输入值保存到全局变量中", "控制指定目标变化");
  form_.ShowWhen(form_.Radios("保存类型:", e.storage, {"浮点型", "整型"}), [&e] { return !e.control; });
  form_.ShowWhen(form_.Variable("", e.variable, VariableStyle::kWithAlias), [&e] { return !e.control; });
  FollowRows(form_, e.follow, e.Targets(), AxisNames(), "目标变化区间:", "模拟量输入的电压变化区间(单位:V):",
             [&e] { return e.control; });
  form_.ShowWhen(form_.Choice("控制模块选择：", e.module, {"0", "1", "2", "3"}), [&e] { return e.control; });
  form_.Note("注意：同一个控制模块只能控制一个目标。如果有多条指令使用同一个控制模块，则只有最后执行的控制有效。");
  form_.Stretch();
  Refresh();
}

CCMD_DA_Follow::CCMD_DA_Follow(PageContext& context, AnalogOutputEditor& e, QWidget* parent)
    : CMyCmdDlg(context, e, parent) {
  form_.Caption("开启或关闭模拟量输出功能。模拟量输出电压的范围是-10V到+10V。");
  if (e.Env().analog_outputs == 0) form_.Note("（目标控制器没有模拟量输出功能）");
  form_.Choice("通道:", e.channel, Channels(e.Env().analog_outputs, "通道%1"));
  form_.Flag("状态:", e.off, "开启", QT_TRANSLATE_NOOP("zel::dialogs", "关闭"));
  // Each of the three output groups is gated on its own source constant, so only the rows of the
  // chosen source are visible.
  form_.Radios("输出值:", e.source, {"常量：", "全局变量中的值", "跟随指定的目标变化而变化"}, true);
  form_.ShowWhen(form_.Text("电压(V):", e.voltage), [&e] { return e.source == kSourceConstant; });
  form_.ShowWhen(form_.Variable("", e.variable, VariableStyle::kWithAlias), [&e] { return e.source == kSourceVariable; });
  FollowRows(form_, e.follow, e.Targets(), AxisNames(), "目标变动区间:", "模拟量输出值变动区间(单位:V):",
             [&e] { return e.source == kSourceFollow; });
  form_.Stretch();
  Refresh();
}

CCMD_PWM_Follow::CCMD_PWM_Follow(PageContext& context, PwmEditor& e, QWidget* parent)
    : CMyCmdDlg(context, e, parent) {
  form_.Caption("开启或关闭PWM输出功能。");
  if (e.Env().pwm_outputs == 0) form_.Note("（目标控制器没有PWM输出功能）");
  form_.Choice("通道:", e.channel, Channels(e.Env().pwm_outputs, "通道%1"));
  form_.Flag("", e.off, "开启PWM功能", "关闭PWM功能");
  form_.Radios("有效极性:", e.level, {"低电平有效", "高电平有效"});
  const std::vector<const char*> sources = {"常量：", "全局变量中的值", "跟随指定的目标变化而变化"};
  // Choosing "follow" for one of the two takes it from the other.
  form_.Radios("占空比:", [&e] { return e.duty_source; }, [&e](int s) { e.SetDutySource(s); }, sources);
  // The getter/setter form routes the choice through the presenter's setter rather than writing
  // the field directly, so the presenter's rule between the two sources is applied on every click.
  form_.Radios("频率:", [&e] { return e.frequency_source; }, [&e](int s) { e.SetFrequencySource(s); }, sources);
  form_.ShowWhen(form_.Text("占空比% (范围 1 — 100)", e.duty), [&e] { return e.duty_source == kSourceConstant; });
  form_.ShowWhen(form_.Variable("占空比变量", e.duty_variable, VariableStyle::kWithAlias),
                 [&e] { return e.duty_source == kSourceVariable; });
  form_.ShowWhen(form_.Text("频率 脉冲/秒(范围0 — 65536K)", e.frequency), [&e] { return e.frequency_source == kSourceConstant; });
  form_.ShowWhen(form_.Variable("频率变量", e.frequency_variable, VariableStyle::kWithAlias),
                 [&e] { return e.frequency_source == kSourceVariable; });
  // Duty and frequency share the follow fields; the rows under the one that follows are shown.
  FollowRows(form_, e.follow, e.Targets(), AxisNames(), "目标变动区间:", "占空比变动区间:",
             [&e] { return e.duty_source == kSourceFollow; });
  FollowRows(form_, e.follow, e.Targets(), AxisNames(), "目标变动区间:", "频率变动区间:",
             [&e] { return e.frequency_source == kSourceFollow; });
  form_.Stretch();
  Refresh();
}

CCMD_CmpOut::CCMD_CmpOut(PageContext& context, CompareOutputEditor& e, QWidget* parent)
    : CMyCmdDlg(context, e, parent) {
  form_.Caption("开启或关闭位置/位移比较输出功能。");
  form_.Flag("功能状态:", e.off, "开启", QT_TRANSLATE_NOOP("zel::dialogs", "关闭"));
  form_.Axis("轴号:", e.axis);
  form_.Value("位置/距离:", e.value, "常量：", "全局变量中的值：", VariableStyle::kWithAlias);
  form_.Radios("比较模式:", e.mode, {"比较距离", "比较位置"});
  // The pulse width row shows only for mode 0, the first radio, "比较距离".
  QWidget* width = form_.Choice("输出端口输出的脉冲有效电平宽度:", e.pulse_width, ListItems(CompareOutputEditor::PulseWidthEntries()));
  form_.ShowWhen(width, [&e] { return e.mode == 0; });
  form_.Stretch();
  Refresh();
}

CCMD_Delay::CCMD_Delay(PageContext& context, DelayEditor& e, QWidget* parent) : CMyCmdDlg(context, e, parent) {
  form_.Caption("设置延时时间，使程序暂停设定的时间");
  form_.Text("延时时间：", e.seconds);
  form_.Stretch();
  Refresh();
}

CCMD_SetRunst::CCMD_SetRunst(PageContext& context, RunStateEditor& e, QWidget* parent)
    : CMyCmdDlg(context, e, parent) {
  form_.Caption("控制程序的状态");
  form_.Radios("", e.state,
               {"主线程1启动", "主线程1停止循环启动", "主线程1退出程序运行", "主线程2启动", "主线程2停止循环启动",
                "主线程2退出程序运行", "暂停", "暂停恢复", "急停", "急停恢复"},
               true);
  // Limits the value text to three characters, for example at most 999 when only digits are typed.
  form_.Text("数值：", e.value, true)->setMaxLength(3);
  form_.Stretch();
  Refresh();
}

CCMD_Loop::CCMD_Loop(PageContext& context, LoopEditor& e, QWidget* parent) : CMyCmdDlg(context, e, parent) {
  form_.Note("循环执行指定次数的循环体。由循环的起始行到此循环指令之间的所有指令为循环体。");
  form_.Value("循环次数：", e.count, "固定次数：", "由全局变量决定：", VariableStyle::kWithAlias, "", true);
  form_.Text("循环的起始行：", e.start, true);
  form_.Note("注，输入的行号必须小于此循环指令所在的行号。");
  form_.Stretch();
  Refresh();
}

CCMD_Callfun::CCMD_Callfun(PageContext& context, CallEditor& e, QWidget* parent) : CMyCmdDlg(context, e, parent) {
  form_.Caption("调用已经编辑好的子程序。启动为子线程的程序中不能编辑有直线插补和圆弧插补指令。");
  form_.Radios("调用方式：", e.mode,
               {"调用的程序执行完毕后再继续运行下一条指令", "将调用程序启动为子线程(仅启动一次)",
                "将调用程序启动为子线程(每次都启动)"},
               true);
  form_.Program("调用程序：", e.program);
  form_.Stretch();
  Refresh();
}

CCMD_Ifvar::CCMD_Ifvar(PageContext& context, IfVariableEditor& e, QWidget* parent) : CMyCmdDlg(context, e, parent) {
  form_.Caption("判断全局变量的值，并在条件成立时执行选择的操作。");
  form_.Variable("全局变量：", e.variable, VariableStyle::kWithAlias);
  form_.Choice("关系：", e.relation, ListItems(RelationEntries()));
  form_.Value("比较值：", e.compared, "常量：", "全局变量ID：", VariableStyle::kWithAlias);
  form_.Flag("当全局变量的值与比较值的关系成立时", e.jump, "调用程序：", "跳转到第");
  form_.ShowWhen(form_.Program("", e.program), [&e] { return !e.jump; });
  form_.ShowWhen(form_.Text("行执行", e.line, true), [&e] { return e.jump; });
  form_.Stretch();
  Refresh();
}

CCMD_Waitvar::CCMD_Waitvar(PageContext& context, WaitVariableEditor& e, QWidget* parent)
    : CMyCmdDlg(context, e, parent) {
  form_.Caption("等待某个全局变量的值达到设定的条件。");
  form_.Variable("全局变量：", e.variable, VariableStyle::kWithAlias);
  form_.Choice("关系：", e.relation, ListItems(RelationEntries()));
  form_.Value("比较值：", e.compared, "常量：", "全局变量 ID：", VariableStyle::kWithAlias);
  form_.Text("等待时间：", e.timeout);
  form_.Note("在指定的等待时间内等待全局变量的值与比较值的关系成立。");
  form_.Note("不管关系是否成立，只要到达等待时间，都继续往下执行指令。");
  form_.Stretch();
  Refresh();
}

CCMD_Jump::CCMD_Jump(PageContext& context, JumpEditor& e, QWidget* parent) : CMyCmdDlg(context, e, parent) {
  form_.Caption("直接跳转到指定的行执行指令。");
  form_.Text("跳转到第", e.line, true);
  form_.Note("行指令开始执行。");
  form_.Stretch();
  Refresh();
}

CCMD_Setvar::CCMD_Setvar(PageContext& context, SetVariableEditor& e, QWidget* parent)
    : CMyCmdDlg(context, e, parent) {
  form_.Caption("设置一个全局变量的值");
  form_.Variable("全局变量：", e.target, VariableStyle::kWithAlias);
  form_.Radios("", e.operation,
               {"设为常量：", "设为变量与常量的加值： 变量1 ID", "设为2个变量的加值： 变量1 ID",
                "设为2个变量的差值： 变量1 ID", "设为2个变量的乘值： 变量1 ID", "设为变量与常量的乘值： 变量1 ID",
                "设为2个变量的除值： 变量1 ID", "设为常量与变量的除值： 常量"},
               true);
  // For each operation k, the form creates only the operand rows OperandsOf(k) reports, each bound
  // to slot k of e.a, e.b or e.constant. Each row is shown only while operation equals k. Because
  // every operation has its own slots, switching operation and back keeps what was typed for each
  // one.
  for (int k = 0; k < SetVariableEditor::kOperations; ++k) {
    const auto uses = SetVariableEditor::OperandsOf(k);
    const auto i = size_t(k);
    if (uses.a) form_.ShowWhen(form_.Text("变量1 ID：", e.a[i], true), [&e, k] { return e.operation == k; });
    if (uses.b) form_.ShowWhen(form_.Text("变量2 ID：", e.b[i], true), [&e, k] { return e.operation == k; });
    if (uses.constant) form_.ShowWhen(form_.Text("常量：", e.constant[i]), [&e, k] { return e.operation == k; });
  }
  // Writes the chosen variable id as decimal text into the first or second operand slot of the
  // current operation, which is the row on screen. A cancelled chooser changes nothing. The two
  // action lambdas each hold a copy of this lambda, which refers to this view and to e.
  auto choose = [this, &e](bool first) {
    int id = 0;
    if (!ChooseVariable(Context(), this, id)) return;
    const auto i = size_t(e.operation);
    (first ? e.a : e.b)[i] = std::to_string(id);
  };
  form_.Action("选择全局变量1", [choose] { choose(true); });
  form_.Action("选择全局变量2", [choose] { choose(false); });
  form_.Note("(全局变量ID范围： 0 - 1023)");
  form_.Stretch();
  Refresh();
}

namespace {

// Device, address and register rows of the slave editors; `kinds` are the register kinds' labels.
void SlaveRows(Form& form, SlaveEditorBase& e, const std::vector<const char*>& kinds) {
  // The device names are copied once at construction, and both lambdas capture this copy, so a
  // list index always refers to the same name. The getter returns -1 when e.device is not in the
  // list, for example a device removed since the instruction was written.
  const std::vector<std::string> devices = e.Devices();
  form.Choice(
      "设备名称：",
      [devices, &e] {
        for (size_t i = 0; i < devices.size(); ++i)
          if (devices[i] == e.device) return int(i);
        return -1;
      },
      [devices, &e](int index) { e.ChooseDevice(devices[size_t(index)]); }, ListItems(devices));
  form.Choice("从机地址：", e.address, ListItems(SlaveEditorBase::AddressEntries()));
  form.Radios("寄存器：", e.kind, kinds);
  // The register list changes with the device and the kind.
  form.Choice("", [&e] { return e.RegisterIndex(); }, [&e](int index) { e.ChooseRegister(index); }, {}, [&e] {
    QStringList numbers;
    for (const SlaveRegisterEntry& entry : e.Registers()) numbers << QString::number(entry.number);
    return numbers;
  });
}

}  // namespace

CCMD_SynMctr::CCMD_SynMctr(PageContext& context, SlaveWriteEditor& e, QWidget* parent)
    : CMyCmdDlg(context, e, parent) {
  // The order of the labels sets the value written to e.kind: here 0 is the coil and 1 is the
  // holding register.
  SlaveRows(form_, e, {"线圈寄存器：", "保持寄存器："});
  // When e.constant is false, only the variable row shows; when it is true, only the constant
  // value row shows.
  form_.Flag("操作：", e.constant, "将全局变量的值赋值给寄存器：", "将常量赋值给寄存器，常量：");
  form_.ShowWhen(form_.Variable("", e.variable, VariableStyle::kWithAlias), [&e] { return !e.constant; });
  form_.ShowWhen(form_.Text("", e.value, true), [&e] { return e.constant; });
  form_.Note("注意：如果从机不存在，程序运行到此指令时将报错。设备列表改变后，需要重新编辑此指令。");
  form_.Stretch();
  Refresh();
}

CCMD_SynMst::CCMD_SynMst(PageContext& context, SlaveReadEditor& e, QWidget* parent)
    : CMyCmdDlg(context, e, parent) {
  SlaveRows(form_, e, {"离散输入寄存器：", "线圈寄存器：", "保持寄存器：", "输入寄存器："});
  form_.Variable("获取的值保存到全局变量：", e.variable, VariableStyle::kWithAlias);
  form_.Stretch();
  Refresh();
}

CCMD_SetQOR::CCMD_SetQOR(PageContext& context, SetParameterEditor& e, QWidget* parent)
    : CMyCmdDlg(context, e, parent) {
  form_.Caption("设置控制器内部参数值。");
  form_.Action("选择参数", [this, &e] {
    // e.entry is kept 1-based while the chooser works 0-based. Example: entry 5 opens the chooser
    // at 4, and picking 7 stores 8. Nothing is stored if the chooser is cancelled.
    int id = e.entry - 1;
    if (ChooseRegister(Context(), this, id)) e.entry = id + 1;
  });
  form_.Note([&e] { return e.EntryText(); });
  form_.Note([&e] { return e.EntryTip(); });
  // The axis row appears only for parameters the presenter reports as per axis.
  form_.ShowWhen(form_.Axis("轴号:", e.axis), [&e] { return e.PerAxis(); });
  form_.Text("参数值:", e.value);
  form_.Stretch();
  Refresh();
}

CCMD_Timer::CCMD_Timer(PageContext& context, TimerEditor& e, QWidget* parent) : CMyCmdDlg(context, e, parent) {
  form_.Caption("启动一个定时器，当定时时间到达时调用指定的子程序。定时到达后，定时器将被关闭。");
  // Four fixed timers are offered, so e.timer takes an index from 0 to 3.
  form_.Choice("定时器ID：", e.timer, {"0", "1", "2", "3"});
  form_.Text("延时时间：", e.delay);
  form_.Program("调用程序：", e.program);
  form_.Note("注意：定时器调用的子程序优先于主线程运行，子程序应尽快执行完毕。");
  form_.Stretch();
  Refresh();
}

}  // namespace zel
