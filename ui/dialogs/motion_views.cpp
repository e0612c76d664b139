// Views of the motion and position editors.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "link/commands.h"
#include "settings/factory_settings.h"
#include "ui/dialogs/editor_views.h"
#include "ui/link_client.h"
#include "ui/page_context.h"
#include "ui/qt_text.h"

namespace zel {

namespace {

// "系统预设:" with "速度1"/"速度2", or "自定义速度:" with its value.
void SpeedRows(Form& form, SpeedChoice& speed) {
  // Both rows are always created, and speed.custom picks which one is visible. When it is false,
  // the preset index choice (speed 1 or 2) shows; when it is true, the typed value shows.
  form.Flag("速度：", speed.custom, "系统预设:", "自定义速度:");
  QWidget* index = form.Choice("", speed.index, {DlgTr("速度1"), DlgTr("速度2")});
  form.ShowWhen(index, [&speed] { return !speed.custom; });
  QWidget* value = form.Text("", speed.value);
  form.ShowWhen(value, [&speed] { return speed.custom; });
}

// Sends a command of an immediate action when the controller is connected.
void RunNow(CMyCmdDlg& view, std::function<void(LinkSession&)> job) {
  // With no link or a link that is not connected, only kDeviceNotConnected is shown and the job is
  // dropped without being run.
  LinkClient* link = view.Context().link;
  if (link == nullptr || !link->Connected()) {
    view.ShowMessage(kDeviceNotConnected);
    return;
  }
  link->Run(link, std::move(job));
}

}  // namespace

CCMD_Null::CCMD_Null(PageContext& context, NullEditor& e, QWidget* parent) : CMyCmdDlg(context, e, parent) {
  // The view is only a note whose text comes from the presenter. The table uses it for the empty,
  // program-end and reserved type codes.
  form_.Note([&e] { return e.Note(); });
  form_.Stretch();
  Refresh();
}

CCMD_LineI::CCMD_LineI(PageContext& context, LineEditor& e, QWidget* parent) : CMyCmdDlg(context, e, parent) {
  form_.Caption("选择指定的轴做直线插补运动");
  form_.AxisRows("", &e.rows, nullptr, "位置或长度");
  form_.Flag("选择运动模式：", e.absolute, "移动相对距离", "移动到指定位置");
  // Reading the current positions is offered only in absolute mode, where the rows hold target
  // positions rather than distances.
  QWidget* take = form_.Action("获取位置", [&e] { e.TakePositions(); });
  form_.ShowWhen(take, [&e] { return e.absolute; });
  form_.Check("运动到位后停止", e.stop);
  SpeedRows(form_, e.speed);
  form_.Stretch();
  Refresh();
}

CCMD_P2P::CCMD_P2P(PageContext& context, PointToPointEditor& e, QWidget* parent) : CMyCmdDlg(context, e, parent) {
  form_.Caption("选择一个轴移动到指定的位置，或移动指定的长度");
  form_.Axis("轴：", e.axis);
  form_.Radios("", e.kind, {"移动指定的长度:", "移动到指定位置:", "移动到预设的位置:"});
  // e.kind 0, 1 and 2 gate the length row, the position row with its read button, and the preset
  // choice respectively.
  form_.ShowWhen(form_.Text("长度：", e.length), [&e] { return e.kind == 0; });
  form_.ShowWhen(form_.Text("位置：", e.position), [&e] { return e.kind == 1; });
  form_.ShowWhen(form_.Action("获取位置", [&e] { e.TakePosition(); }), [&e] { return e.kind == 1; });
  // Dereferences e.Env().factory, so the factory settings must be present when this view is built.
  form_.ShowWhen(form_.Choice("预设位置：", e.preset, ListItems(PresetPositionEntries(*e.Env().factory))),
                 [&e] { return e.kind == 2; });
  SpeedRows(form_, e.speed);
  form_.Text("起始速度：", e.start_speed);
  form_.Text("终点速度：", e.end_speed);
  form_.Check("使用全局变量来指定长度、位置或预设位置的编号", e.from_variable);
  form_.ShowWhen(form_.Variable("ID：", e.variable, VariableStyle::kWithAlias), [&e] { return e.from_variable; });
  form_.Stretch();
  Refresh();
}

CCMD_PosMove::CCMD_PosMove(PageContext& context, PresetMoveEditor& e, QWidget* parent)
    : CMyCmdDlg(context, e, parent) {
  form_.Caption("使用直线插补运动方式将选定的轴移动到预定的位置。");
  form_.AxisRows("选择移动的轴：", nullptr, &e.axes, "");
  form_.Value("", e.preset, "预设的定点位置编号：", "使用全局变量设置的预设编号:", VariableStyle::kAliasNote,
              "选择位置：", ListItems(PresetPositionEntries(*e.Env().factory)));
  form_.Note("注意：全局变量的取值范围是1 - 32，如果取的是其他值，控制器将停止程序运行。");
  form_.Check("运动到位后停止", e.stop);
  SpeedRows(form_, e.speed);
  form_.Stretch();
  Refresh();
}

CCMD_Vel::CCMD_Vel(PageContext& context, VelocityEditor& e, QWidget* parent) : CMyCmdDlg(context, e, parent) {
  form_.Caption("启动或者停止指定的轴做匀速运动，速度为0，表示停止匀速运动");
  form_.Axis("匀速运动的轴：", e.axis);
  form_.Radios("运动方向：", e.direction, {"正方向", "反方向"});
  form_.Radios("速度：", e.source, {"系统预设:", "自定义速度:", "全局变量设定的速度："}, true);
  // source 0 shows the preset speed index, 1 the custom value, and 2 the variable.
  form_.ShowWhen(form_.Choice("", e.index, {DlgTr("速度1"), DlgTr("速度2")}), [&e] { return e.source == 0; });
  form_.ShowWhen(form_.Text("", e.value), [&e] { return e.source == 1; });
  form_.ShowWhen(form_.Variable("", e.variable, VariableStyle::kPlain), [&e] { return e.source == 2; });
  form_.Stretch();
  Refresh();
}

CCMD_Elegear::CCMD_Elegear(PageContext& context, GearEditor& e, QWidget* parent) : CMyCmdDlg(context, e, parent) {
  form_.Caption("启用电子齿轮，设置从动轴跟随主动轴运动或停止跟随");
  form_.Axis("主动轴：", e.master);
  form_.Axis("从动轴：", e.slave);
  form_.Flag("方式：", e.couple, "脱离齿合", "齿合");
  form_.Value("", e.ratio, "指定倍率：", "全局变量设定的倍率：", VariableStyle::kWithAlias, "倍率：");
  form_.Note("注意：从动轴一旦执行了其他运动指令，将自动脱离电子齿轮运动。");
  form_.Stretch();
  Refresh();
}

CCMD_Home::CCMD_Home(PageContext& context, HomeEditor& e, QWidget* parent) : CMyCmdDlg(context, e, parent) {
  form_.Caption("启动一个或多个轴按设定的搜零方式搜寻零点开关并重新确定当前坐标系的零点。");
  form_.Flag("", e.several, "只启动一个轴搜零：", "同时启动多个轴搜零：");
  // labels holds c_str pointers into name_texts, so name_texts is filled completely first (no
  // later reallocation can move the strings) and stays alive until the constructor returns.
  QStringList names = AxisNames();
  std::vector<std::string> name_texts;
  for (const QString& n : names) name_texts.push_back(n.toStdString());
  std::vector<const char*> labels;
  for (const std::string& n : name_texts) labels.push_back(n.c_str());
  QWidget* one = form_.Radios("", e.single, labels);
  form_.ShowWhen(one, [&e] { return !e.several; });
  QWidget* several = form_.AxisRows("", nullptr, &e.ticked, "");
  form_.ShowWhen(several, [&e] { return e.several; });
  // Radio k is taken to be axis k in creation order. An axis that MayHome rejects keeps its radio
  // but cannot be clicked.
  const auto radios = one->findChildren<QAbstractButton*>();
  for (int k = 0; k < radios.size(); ++k) radios[k]->setEnabled(e.MayHome(k));
  QLabel* none = form_.Note("注意，系统设置所有轴都不能进行搜零操作。如要搜零，请设备厂家先设置可搜零的轴。");
  form_.ShowWhen(none, [&e] { return e.NoAxisMayHome(); });
  form_.Stretch();
  Refresh();
  // If AxisRows did not return a QTableWidget, the cast yields null and the loop does nothing.
  // Otherwise, column 0 of each axis that cannot home loses all item flags, so it cannot be
  // ticked.
  auto* table = qobject_cast<QTableWidget*>(several);
  for (int k = 0; table && k < table->rowCount(); ++k)
    if (!e.MayHome(k)) table->item(k, 0)->setFlags(Qt::NoItemFlags);
}

CCMD_Gantry::CCMD_Gantry(PageContext& context, GantryEditor& e, QWidget* parent) : CMyCmdDlg(context, e, parent) {
  form_.Caption("设置龙门驱动功能。主动轴和从动轴的电机的所有设置必须相同。");
  form_.Axis("主动轴：", e.master);
  form_.Axis("从动轴：", e.slave);
  form_.Flag("方式：", e.off, "启用", "禁用");
  form_.Text("位置偏差修正系数：", e.coefficient);
  form_.Note("位置偏差修正系数的取值范围：0 - 1.0。\r\n如果系数取值为0则禁用位置偏差修正功能。");
  form_.Text("位置偏差最大值：", e.max_deviation);
  form_.Text("位置偏差修正值：", e.correction);
  form_.Note([&e] { return e.DeviationNote(); });
  form_.Caption("选择从轴会导致主轴停止运动的错误：");
  // The six labels are indexed by the loop over e.stop_on, so e.stop_on must not hold more than
  // six flags.
  static const char* const kStops[] = {"正限位输入", "负限位输入", "位置误差超限", "加速度超限", "速度超限", "伺服报警"};
  for (size_t i = 0; i < e.stop_on.size(); ++i) form_.Check(kStops[i], e.stop_on[i]);
  form_.Stretch();
  Refresh();
}

CCMD_VelLine::CCMD_VelLine(PageContext& context, LineVelocityEditor& e, QWidget* parent)
    : CMyCmdDlg(context, e, parent) {
  form_.Caption("启动指定的轴做匀速线速度运动。");
  form_.Axis("启动线速度的轴：", e.axis);
  form_.Radios("运动方向：", e.direction, {"正方向", "反方向"});
  form_.Value("", e.radius, "指定半径：", "全局变量设置的半径", VariableStyle::kPlain, "半径：");
  form_.Note("指定轴的线速度由【设置匀速线速度】指令设置。");
  form_.Note("启动时，根据设置的线速度和半径来计算旋转轴的旋转速度。");
  form_.Stretch();
  Refresh();
}

CCMD_StopVel::CCMD_StopVel(PageContext& context, StopVelocityEditor& e, QWidget* parent)
    : CMyCmdDlg(context, e, parent) {
  form_.Caption("停止指定轴的匀速运动或者线速度运动。");
  form_.Axis("需要停止的轴：", e.axis);
  form_.Stretch();
  Refresh();
}

CCMD_SetLineVel::CCMD_SetLineVel(PageContext& context, SetLineVelocityEditor& e, QWidget* parent)
    : CMyCmdDlg(context, e, parent) {
  form_.Caption("设置指定轴的线速度信息。");
  form_.Axis("轴：", e.axis);
  form_.Text("基准线速度：", e.speed);
  form_.Text("旋转部件的半径：", e.radius);
  form_.Stretch();
  Refresh();
}

CCMD_Sethome::CCMD_Sethome(PageContext& context, SetPositionEditor& e, QWidget* parent)
    : CMyCmdDlg(context, e, parent) {
  form_.Caption("将选定轴的位置设置为指定值。");
  form_.Axis("轴：", e.axis);
  form_.Value("设置当前位置：", e.value, "使用常量：", "使用全局变量，ID：", VariableStyle::kWithAlias);
  form_.Note("注意：更改位置只改变当前坐标系中的位置。在临时坐标系中更改位置，不会影响其他坐标系。");
  // PositionNow checks the entry and fills command. On failure its message is shown and nothing is
  // sent. On success the command is captured by value and sent with the axis narrowed to uint16_t,
  // and RunNow still refuses it when the controller is not connected.
  form_.Action("立即改变控制器中轴的位置", [this, &e] {
    AxisPositionNow command;
    StoreResult r = e.PositionNow(command);
    if (!r.ok) return ShowMessage(r.message, r.title);
    RunNow(*this, [command](LinkSession& s) { SetAxisPosition(s, command.pulses, uint16_t(command.axis), 1); });
  });
  form_.Stretch();
  Refresh();
}

CCMD_Coord::CCMD_Coord(PageContext& context, CoordinateEditor& e, QWidget* parent) : CMyCmdDlg(context, e, parent) {
  form_.Caption("设置系统使用新的坐标系。");
  form_.Value("", e.number, "坐标系编号：", "使用全局变量设置的编号：", VariableStyle::kAliasNote, "",
              ListItems(CoordinateSystemEntries(*e.Env().factory)));
  form_.Note("注意：全局变量的取值范围是1 - 10，如果取的是其他值，控制器将停止程序运行。");
  // The same check-then-send order applies: SystemNow must succeed before the system number is
  // captured by value and sent.
  form_.Action("立即设置控制器中的坐标系为选择的坐标系", [this, &e] {
    int system = 0;
    StoreResult r = e.SystemNow(system);
    if (!r.ok) return ShowMessage(r.message, r.title);
    RunNow(*this, [system](LinkSession& s) { SelectCoordinateSystem(s, system); });
  });
  form_.Stretch();
  Refresh();
}

CCMD_Encp2Var::CCMD_Encp2Var(PageContext& context, SavePositionEditor& e, QWidget* parent)
    : CMyCmdDlg(context, e, parent) {
  form_.Caption("将指定轴的位置保存到一个全局变量中。");
  form_.Axis("需要保存位置的轴：", e.axis);
  form_.Variable("", e.variable, VariableStyle::kPlain);
  // The alias note is recomputed from e.variable each time it is evaluated, so it follows the
  // variable row.
  form_.Note([&e] { return "全局变量别名：" + VariableAliasOf(e.Env(), e.variable); });
  form_.Stretch();
  Refresh();
}

CCMD_RecoupH::CCMD_RecoupH(PageContext& context, ToolCompensationEditor& e, QWidget* parent)
    : CMyCmdDlg(context, e, parent) {
  form_.Caption("设置和取消刀具长度补偿。");
  form_.Flag("操作：", e.apply, "取消刀补", "使用刀补：");
  form_.Axis("使用刀补的轴：", e.axis);
  form_.Value("", e.number, "选择长度刀补编号：", "全局变量设置刀补编号：", VariableStyle::kWithAlias, "",
              ListItems(ToolCompensationEntries(*e.Env().factory)), [&e] { return e.apply; });
  form_.Note("注意：全局变量的取值范围是1 - 32，如果取的是其他值，控制器将停止程序运行。");
  form_.Stretch();
  Refresh();
}

}  // namespace zel
