/*
 * Builds the tables for the six per-axis factory pages, plus the helpers that turn settings into
 * cells and cells into shown text. Each Make function fills an AxisPageTable with fields whose
 * read and write lambdas reach into one section of FactorySettings. The motor and axis signal
 * pages leave write unset. Instead they give a store_row that rebuilds the packed bit sets from a
 * whole row through the factory_checks builders. The public accessors build each table once and
 * hand out a reference that lasts for the program, and CellText formats a cell according to its
 * field's editor.
 */
#include "pages/factory/axis_table.h"

#include <cmath>
#include <cstdio>

#include "pages/factory/factory_checks.h"
#include "pages/factory/factory_texts.h"

namespace zel {
namespace {

// The range of a factory value on an axis row; the speed page's last row is the interpolation path.
template <FactoryValue kAxisValue, FactoryValue kInterValue = kAxisValue>
ValueRange RangeOf(const FactorySettings& fs, int row) {
  // Rows below kAxisCount are axes and use kAxisValue. The speed page's extra row, numbered
  // kAxisCount, uses kInterValue. When kInterValue is left out it equals kAxisValue, so a
  // single-value field gets its range the same way on every row.
  return FactoryValueRange(fs, row < kAxisCount ? kAxisValue : kInterValue, row);
}

// Copied takes no range, so the axis signal page wraps its soft limit fields in this to give them
// one. The field is taken by value and returned with only range changed.
AxisField Ranged(AxisField f, ValueRange (*range)(const FactorySettings&, int)) {
  f.range = range;
  return f;
}

constexpr int kInterpolationRow = kAxisCount;  // the speed page's last row

// A number cell leaves its text empty and a text cell leaves its number at 0, so Cell's equality
// only tells apart the part that the editor uses.
Cell Num(double v) { return Cell{v, {}}; }
Cell Text(const std::string& t) { return Cell{0.0, t}; }
// A cell without a value (the maximum speed of the interpolation path), shown empty.
Cell NoValue() { return Cell{std::nan(""), {}}; }
// Truncates the number toward zero to get a choice index or flag: 1.0 gives 1 and -1.0 gives -1.
int Index(const Cell& c) { return int(c.number); }

// In these shared lists, index 0 is stored as 0 and index 1 as 1, so each list's order must follow
// the stored bit or flag.
const std::vector<std::string> kOffOn = {"不启用", "启用"};
const std::vector<std::string> kLowHighActive = {"低电平有效", "高电平有效"};
const std::vector<std::string> kLowHigh = {"低电平", "高电平"};
const std::vector<std::string> kNoYes = {"否", "是"};
const std::vector<std::string> kUnusedUsed = {"不使用", "使用"};

// Time units and the milliseconds each stores.
const std::vector<std::string> kTimeUnits = {"毫秒", "秒", "分", "小时"};
// This order matches kTimeUnits, so one choice index picks both the unit name and its size: choice
// 2 ("分") stores 60000.
constexpr double kTimeUnitMs[] = {1.0, 1000.0, 60000.0, 3600000.0};

// Entry i is the text of i, so the choice index that the axis number field stores is the
// controller axis number itself.
std::vector<std::string> AxisNumbers() {
  std::vector<std::string> numbers;
  for (int i = 0; i < kAxisCount; ++i) numbers.push_back(std::to_string(i));
  return numbers;
}

// AcceptAxisName may rewrite an empty text to the default name in place, which is why the cell is
// taken by reference. Only a name that is too long is refused.
std::string AcceptName(int row, Cell& cell) {
  return AcceptAxisName(row, cell.text) ? "" : fact_text::kAxisNameTooLong;
}

// The truncated width is written back into the cell so that the integer is what gets stored. A
// typed 8.7 is stored as 8, while 0.4 or 16 is refused.
std::string AcceptPulseWidth(int, Cell& cell) {
  int16_t width = 0;
  if (!AcceptHomePulseWidth(cell.number, width)) return fact_text::kPulseWidthOutOfRange;
  cell.number = width;
  return "";
}

// This is the leave check of the 常规 page: the user stays on the page while two axes share one
// controller axis number.
std::string CheckAxisNumbers(const FactorySettings& fs) {
  return HasDuplicateAxisNumber(fs.usua) ? fact_text::kSameAxisNumber : "";
}

// ---- 常规 ----

AxisPageTable MakeUsually() {
  // This page sets no store_row, so each field's own write stores it, and every field here has
  // one.
  AxisPageTable t;
  t.section = FactorySection::kUsua;
  t.style = AxisPageStyle::kEditPanel;
  t.no_axis_to_modify = fact_text::kSelectAxis;
  t.no_axis_to_apply = fact_text::kSelectAxisFirst;
  t.leave_check = &CheckAxisNumbers;
  AxisField name;
  name.header = "轴名称";
  name.editor = CellEditor::kText;
  name.listed = false;
  name.help = "轴名称：系统中显示的轴的名称，最多8个字符。为空时使用默认名称。";
  name.read = [](const FactorySettings& fs, int r) { return Text(fs.usua.axis[r].axisName); };
  name.write = [](FactorySettings& fs, int r, const Cell& c) { fs.usua.axis[r].axisName = c.text; };
  // The accept hook runs before the value is stored, so an empty name is stored as the default
  // name.
  name.accept = &AcceptName;
  AxisField number;
  number.header = "控制器轴号";
  number.editor = CellEditor::kChoice;
  number.choices = AxisNumbers();
  number.help = "控制器轴号：此轴在控制器上对应的轴号，不同的轴不能选择相同的轴号。";
  number.read = [](const FactorySettings& fs, int r) { return Num(fs.usua.axis[r].axisMap); };
  number.write = [](FactorySettings& fs, int r, const Cell& c) { fs.usua.axis[r].axisMap = int16_t(c.number); };
  AxisField dist;
  dist.header = "位移因子";
  dist.apply_to_all = true;
  dist.help = "位移因子：决定系统中使用的位移单位。设置每单位位移所需要的脉冲数。如电机1000个脉冲转1圈，"
              "如单位为圈，则设为1000，单位为度则设为2.778";
  dist.range = &RangeOf<FactoryValue::kDistF>;
  dist.read = [](const FactorySettings& fs, int r) { return Num(fs.usua.axis[r].distF); };
  dist.write = [](FactorySettings& fs, int r, const Cell& c) { fs.usua.axis[r].distF = c.number; };
  AxisField time;
  time.header = "时间单位";
  time.editor = CellEditor::kChoice;
  time.choices = kTimeUnits;
  time.apply_to_all = true;
  time.help = "时间单位：速度和加速度使用的时间单位。";
  // Compares timeF exactly against the four unit sizes, so 1000.0 gives index 1 ("秒"). Any other
  // stored value reads as -1, which CellText shows as empty text.
  time.read = [](const FactorySettings& fs, int r) {
    for (int i = 0; i < 4; ++i)
      if (fs.usua.axis[r].timeF == kTimeUnitMs[i]) return Num(i);
    return Num(-1);  // a stored value none of the units has
  };
  time.write = [](FactorySettings& fs, int r, const Cell& c) {
    // An index outside 0..3, such as the -1 read for an unknown unit, leaves timeF as it was.
    if (Index(c) >= 0 && Index(c) < 4) fs.usua.axis[r].timeF = kTimeUnitMs[Index(c)];
  };
  AxisField smooth;
  smooth.header = "平滑因子";
  smooth.editor = CellEditor::kInteger;
  smooth.apply_to_all = true;
  smooth.help = "平滑因子：数值越大运动越平滑，但插补运动的轨迹偏差越大。";
  smooth.range = &RangeOf<FactoryValue::kSmooth>;
  smooth.read = [](const FactorySettings& fs, int r) { return Num(fs.usua.axis[r].smooth); };
  smooth.write = [](FactorySettings& fs, int r, const Cell& c) { fs.usua.axis[r].smooth = int16_t(c.number); };
  AxisField unit;
  unit.header = "位移单位";
  unit.editor = CellEditor::kText;
  // The editor takes at most kAxisNameChars characters for the unit text; this field sets no
  // accept hook.
  unit.max_chars = kAxisNameChars;
  unit.apply_to_all = true;
  unit.help = "位移单位：位移的单位名称，最多14个字符。";
  unit.read = [](const FactorySettings& fs, int r) { return Text(fs.usua.axis[r].unit); };
  unit.write = [](FactorySettings& fs, int r, const Cell& c) { fs.usua.axis[r].unit = c.text; };
  // This order is the column order of both the list and the edit controls.
  t.fields = {name, number, dist, time, smooth, unit};
  return t;
}

// A field of a page whose store rebuilds the whole row; "应用到所有轴" copies it.
AxisField Copied(const char* header, CellEditor editor, const std::vector<std::string>& choices, const char* help,
                 Cell (*read)(const FactorySettings&, int)) {
  // No write and no range are set. These fields are stored only through the table's store_row, and
  // Ranged adds a range where one is needed.
  AxisField f;
  f.header = header;
  f.editor = editor;
  f.choices = choices;
  f.apply_to_all = true;
  f.help = help;
  f.read = read;
  return f;
}

// ---- 电机 ----

template <int kBit>
Cell StepmodBit(const FactorySettings& fs, int r) { return Num((fs.motor.axis[r].stepmod >> kBit) & 1); }
// Reads one bit of the packed word as a 0 or 1 choice index. With encpctr 0x8006, bit 0 reads 0
// and bit 1 reads 1; StepmodBit does the same for stepmod.
template <int kBit>
Cell EncpctrBit(const FactorySettings& fs, int r) { return Num((fs.motor.axis[r].encpctr >> kBit) & 1); }

// These are the motor page's column indices and must follow the order of t.fields in MakeMotor,
// because store_row and panel_changed index the row by these names.
enum MotorField { kStepTime, kPulseMode, kPulseLevel, kDirectionLevel, kUseFeedback, kFeedbackMode, kFeedbackDir };

// Feedback mode 1 ("脉冲+方向") makes the direction a signal level; any other mode gives the phase
// names. Both lists have two entries, so a stored index stays in range when the mode changes.
std::vector<std::string> FeedbackDirections(const CellRow& row) {
  if (Index(row[kFeedbackMode]) == 1) return kLowHigh;
  return {"B相超前A相", "A相超前B相"};
}

AxisPageTable MakeMotor() {
  AxisPageTable t;
  t.section = FactorySection::kMotor;
  t.style = AxisPageStyle::kEditPanel;
  t.no_axis_to_modify = fact_text::kSelectAxis;
  t.no_axis_to_apply = fact_text::kSelectAxis;
  t.modify_names_axis = true;
  AxisField width = Copied("脉冲宽度(us)", CellEditor::kReal, {}, "脉冲宽度：驱动器能识别的最小脉冲宽度，单位为微秒。",
                           [](const FactorySettings& fs, int r) { return Num(fs.motor.axis[r].steptime); });
  // The pulse width shows two decimals instead of the default three.
  width.decimals = 2;
  width.range = &RangeOf<FactoryValue::kStepTime>;
  AxisField fb_dir = Copied("反馈方向", CellEditor::kChoice, {},
                            "反馈方向：正交信号时为A、B相的相位关系，脉冲+方向时为方向信号的电平。", &EncpctrBit<1>);
  // CellText calls choices_for with the whole row, so the direction text follows the feedback mode
  // in that same row.
  fb_dir.choices_for = &FeedbackDirections;
  // The column order matches MotorField. The 使用外部反馈 read inverts bit 15: a set bit means no
  // external feedback and reads as 0 ("不使用").
  t.fields = {
      width,
      Copied("脉冲模式", CellEditor::kChoice, {"脉冲+方向", "正负脉冲"}, "脉冲模式：控制器输出给驱动器的脉冲形式。",
             &StepmodBit<0>),
      Copied("脉冲信号", CellEditor::kChoice, kLowHigh, "脉冲信号：脉冲信号的有效电平。", &StepmodBit<1>),
      Copied("方向信号", CellEditor::kChoice, kLowHigh, "方向信号：方向信号的有效电平。", &StepmodBit<2>),
      Copied("使用外部反馈", CellEditor::kCheck, kUnusedUsed, "使用外部反馈：控制器接入外部编码器作为位置反馈。",
             [](const FactorySettings& fs, int r) { return Num(((fs.motor.axis[r].encpctr >> 15) & 1) ? 0 : 1); }),
      Copied("反馈模式", CellEditor::kChoice, {"正交信号", "脉冲+方向"}, "反馈模式：外部编码器信号的形式。",
             &EncpctrBit<0>),
      fb_dir,
  };
  // Rebuilds stepmod and encpctr from zero out of the whole row, so bits that no column shows are
  // not carried over, except encpctr bit 2, which BuildEncpctr always sets. The width is copied as
  // typed.
  t.store_row = [](FactorySettings& fs, int a, const CellRow& row) {
    MotorAxis& m = fs.motor.axis[a];
    m.steptime = row[kStepTime].number;
    m.stepmod = BuildStepmod(Index(row[kPulseMode]), Index(row[kPulseLevel]), Index(row[kDirectionLevel]));
    m.encpctr = BuildEncpctr(Index(row[kUseFeedback]) != 0, Index(row[kFeedbackMode]), Index(row[kFeedbackDir]));
  };
  // Changing the feedback mode swaps the direction list, so the direction is reset to index 1
  // rather than keeping an index whose meaning has changed.
  t.panel_changed = [](int field, CellRow& row) {
    if (field == kFeedbackMode) row[kFeedbackDir].number = 1;
  };
  return t;
}

// ---- 轴IO ----

enum AioField {
  // These are the axis signal page's column indices, in the order of t.fields in MakeAio;
  // store_row reads the row by them.
  kPosLimit, kPosLevel, kNegLimit, kNegLevel, kAlarm, kAlarmLevel, kInPos, kInPosLevel,
  kSoftLimits, kPlim, kNlim, kPlimStop, kNlimStop,
};

// Each read decodes the whole aioctr and picks one member through the member pointer, so every
// signal column reads the same word.
template <int AxisSignals::*kSignal>
Cell Signal(const FactorySettings& fs, int r) { return Num(DecodeAioctr(fs.aio.axis[r].aioctr).*kSignal); }

AxisPageTable MakeAio() {
  AxisPageTable t;
  t.section = FactorySection::kAio;
  t.style = AxisPageStyle::kEditPanel;
  t.no_axis_to_modify = fact_text::kSelectAxis;
  t.no_axis_to_apply = fact_text::kSelectAxisFirst;
  t.modify_names_axis = true;
  t.fields = {
      Copied("正限位", CellEditor::kChoice, kOffOn, "正限位：是否启用硬件正限位输入。", &Signal<&AxisSignals::pos_limit>),
      Copied("正限位极性", CellEditor::kChoice, kLowHighActive, "正限位极性：正限位输入的有效电平。",
             &Signal<&AxisSignals::pos_limit_level>),
      Copied("负限位", CellEditor::kChoice, kOffOn, "负限位：是否启用硬件负限位输入。", &Signal<&AxisSignals::neg_limit>),
      Copied("负限位极性", CellEditor::kChoice, kLowHighActive, "负限位极性：负限位输入的有效电平。",
             &Signal<&AxisSignals::neg_limit_level>),
      Copied("伺服报警", CellEditor::kChoice, kOffOn, "伺服报警：是否启用驱动器的报警输入。", &Signal<&AxisSignals::alarm>),
      Copied("报警极性", CellEditor::kChoice, kLowHighActive, "报警极性：报警输入的有效电平。",
             &Signal<&AxisSignals::alarm_level>),
      Copied("伺服到位", CellEditor::kChoice, kOffOn, "伺服到位：是否启用驱动器的到位输入。",
             &Signal<&AxisSignals::in_position>),
      Copied("到位极性", CellEditor::kChoice, kLowHighActive, "到位极性：到位输入的有效电平。",
             &Signal<&AxisSignals::in_position_level>),
      Copied("软限位", CellEditor::kChoice, kOffOn, "软限位：是否启用正、负软限位。", &Signal<&AxisSignals::soft_limits>),
      Ranged(Copied("正软限位", CellEditor::kReal, {}, "正软限位：软限位启用时，轴不能运动到大于此位置的地方。",
                    [](const FactorySettings& fs, int r) { return Num(fs.aio.axis[r].plim); }),
             &RangeOf<FactoryValue::kPlim>),
      Ranged(Copied("负软限位", CellEditor::kReal, {}, "负软限位：软限位启用时，轴不能运动到小于此位置的地方。",
                    [](const FactorySettings& fs, int r) { return Num(fs.aio.axis[r].nlim); }),
             &RangeOf<FactoryValue::kNlim>),
      Copied("正限位停止", CellEditor::kChoice, kOffOn, "正限位停止：正限位开关作为正方向的急停，开关释放后可继续运动。",
             [](const FactorySettings& fs, int r) { return Num(fs.aio.axis[r].plimstop); }),
      Copied("负限位停止", CellEditor::kChoice, kOffOn, "负限位停止：负限位开关作为负方向的急停，开关释放后可继续运动。",
             [](const FactorySettings& fs, int r) { return Num(fs.aio.axis[r].nlimstop); }),
  };
  // Rebuilds aioctr from zero out of the nine signal columns through BuildAioctr, so any aioctr
  // bit without a column is cleared. The soft limit positions and the stop flags are stored as
  // separate members.
  t.store_row = [](FactorySettings& fs, int a, const CellRow& row) {
    AxisSignals s;
    s.pos_limit = Index(row[kPosLimit]);
    s.pos_limit_level = Index(row[kPosLevel]);
    s.neg_limit = Index(row[kNegLimit]);
    s.neg_limit_level = Index(row[kNegLevel]);
    s.alarm = Index(row[kAlarm]);
    s.alarm_level = Index(row[kAlarmLevel]);
    s.in_position = Index(row[kInPos]);
    s.in_position_level = Index(row[kInPosLevel]);
    s.soft_limits = Index(row[kSoftLimits]);
    AioAxis& x = fs.aio.axis[a];
    x.aioctr = BuildAioctr(s);
    x.plim = row[kPlim].number;
    x.nlim = row[kNlim].number;
    x.plimstop = int16_t(Index(row[kPlimStop]));
    x.nlimstop = int16_t(Index(row[kNlimStop]));
  };
  return t;
}

// ---- 速度 ----

// A speed field of the axes; `kInter` is the interpolation path's value, null where that row has none.
template <double VelAxis::*kAxis, double VelSection::*kInter, FactoryValue kAxisValue,
          FactoryValue kInterValue = kAxisValue>
AxisField SpeedField(const char* header, const char* help) {
  AxisField f;
  f.header = header;
  f.help = help;
  f.range = &RangeOf<kAxisValue, kInterValue>;
  // An axis row reads its own member. The interpolation row reads the section value when the field
  // has one, and otherwise a NaN that CellText shows as empty.
  f.read = [](const FactorySettings& fs, int r) {
    if (r < kAxisCount) return Num(fs.vel.axis[r].*kAxis);
    if constexpr (kInter != nullptr) return Num(fs.vel.*kInter);
    return NoValue();
  };
  // On the interpolation row, a field without kInter writes nothing.
  f.write = [](FactorySettings& fs, int r, const Cell& c) {
    if (r < kAxisCount) {
      fs.vel.axis[r].*kAxis = c.number;
    } else if constexpr (kInter != nullptr) {
      fs.vel.*kInter = c.number;
    }
  };
  // Only fields without an interpolation value are closed on the last row; the others stay
  // editable on every row.
  if constexpr (kInter == nullptr) f.editable = [](int r) { return r < kAxisCount; };
  return f;
}

AxisField MaxSpeedField() {
  AxisField f;
  f.header = "速度最大值";
  f.editor = CellEditor::kShown;
  f.help = "速度最大值：由脉冲宽度、位移因子和时间单位决定的轴的最大速度。";
  // MaxAxisSpeed computes this on each read and the column is never written. The interpolation row
  // has no maximum.
  f.read = [](const FactorySettings& fs, int r) { return r < kAxisCount ? Num(MaxAxisSpeed(fs, r)) : NoValue(); };
  f.editable = [](int) { return false; };
  return f;
}

AxisPageTable MakeVel() {
  AxisPageTable t;
  t.section = FactorySection::kVel;
  t.style = AxisPageStyle::kInPlace;
  // One row per axis, plus the interpolation path at index kAxisCount.
  t.rows = kAxisCount + 1;
  t.fields = {
      SpeedField<&VelAxis::axisvel1, &VelSection::interVel1, FactoryValue::kVel1, FactoryValue::kInterVel1>(
          "速度1", "速度1：轴的预设速度1。"),
      SpeedField<&VelAxis::axisvel2, &VelSection::interVel2, FactoryValue::kVel2, FactoryValue::kInterVel2>(
          "速度2", "速度2：轴的预设速度2。"),
      SpeedField<&VelAxis::velhomeH, nullptr, FactoryValue::kVelHomeH>("搜零高速", "搜零高速：搜索原点时的高速。"),
      SpeedField<&VelAxis::velhomeL, nullptr, FactoryValue::kVelHomeL>("搜零低速", "搜零低速：搜索原点时的低速。"),
      SpeedField<&VelAxis::accel, &VelSection::interAccel, FactoryValue::kAccel, FactoryValue::kInterAccel>(
          "加速度", "加速度：轴的加速度；插补轨迹行为插补运动的加速度。"),
      SpeedField<&VelAxis::decel, nullptr, FactoryValue::kDecel>("减速度", "减速度：轴的减速度。"),
      MaxSpeedField(),
  };
  return t;
}

// ---- 搜零 ----

template <int16_t HomeAxis::*kMember>
AxisField HomeToggle(const char* header, const std::vector<std::string>& choices, const char* help) {
  AxisField f;
  f.header = header;
  f.editor = CellEditor::kToggle;
  f.choices = choices;
  f.help = help;
  // The stored int16 is used directly as the index into choices, so a stored 0 shows the first
  // entry.
  f.read = [](const FactorySettings& fs, int r) { return Num(fs.home.axis[r].*kMember); };
  f.write = [](FactorySettings& fs, int r, const Cell& c) { fs.home.axis[r].*kMember = int16_t(c.number); };
  return f;
}

AxisPageTable MakeHome() {
  AxisPageTable t;
  t.section = FactorySection::kHome;
  t.style = AxisPageStyle::kInPlace;
  AxisField width;
  width.header = "脉冲宽度";
  width.editor = CellEditor::kInteger;
  width.help = "脉冲宽度：清除驱动器误差计数器的SRST脉冲宽度，单位为125微秒，范围1到15（8为1毫秒）。";
  width.read = [](const FactorySettings& fs, int r) { return Num(fs.home.axis[r].homeSrstWidth); };
  width.write = [](FactorySettings& fs, int r, const Cell& c) { fs.home.axis[r].homeSrstWidth = int16_t(c.number); };
  // The width is checked by the accept hook rather than by a range, because the hook also
  // truncates the value before it is stored.
  width.accept = &AcceptPulseWidth;
  AxisField offset;
  offset.header = "零点偏移";
  offset.help = "零点偏移：找到原点后赋给原点的位置值。";
  offset.range = &RangeOf<FactoryValue::kHomeOffset>;
  offset.read = [](const FactorySettings& fs, int r) { return Num(fs.home.axis[r].homeOffset); };
  offset.write = [](FactorySettings& fs, int r, const Cell& c) { fs.home.axis[r].homeOffset = c.number; };
  t.fields = {
      HomeToggle<&HomeAxis::homeAxis>("是否搜零", kNoYes, "是否搜零：此轴是否可以搜索原点。双击修改。"),
      HomeToggle<&HomeAxis::homeStopMode>("停止方式", {"立即停止", "减速停止"},
                                          "停止方式：立即停止时停在原点；减速停止时最终位置不在原点。双击修改。"),
      HomeToggle<&HomeAxis::homeDir>("搜零方向", {"正方向", "负方向"}, "搜零方向：开始搜索原点的方向。双击修改。"),
      HomeToggle<&HomeAxis::homeSwitch>("原点开关", {"ORG输入端", "正限位输入端", "负限位输入端"},
                                        "原点开关：作为原点开关的输入端。双击修改。"),
      HomeToggle<&HomeAxis::homeDec>("减速开关", kUnusedUsed, "减速开关：是否把原点开关作为减速开关。双击修改。"),
      HomeToggle<&HomeAxis::homeIndex>("索引信号", kUnusedUsed, "索引信号：是否使用编码器的索引信号作为原点。双击修改。"),
      HomeToggle<&HomeAxis::homeEdgeDir>("边沿方向", {"正方向", "负方向"},
                                         "边沿方向：检测原点边沿时的运动方向。双击修改。"),
      HomeToggle<&HomeAxis::homeEdge>("检测边沿", {"下降沿", "上升沿"},
                                      "检测边沿：下降沿为开关闭合，上升沿为开关断开。双击修改。"),
      HomeToggle<&HomeAxis::errorClear>("误差清零", kNoYes, "误差清零：设置原点时在SRST输出脉冲，清除驱动器的误差计数器。双击修改。"),
      width,
      offset,
  };
  return t;
}

// ---- 间隙补偿 ----

template <double CompenAxis::*kMember, FactoryValue kValue>
AxisField CompenValue(const char* header, const char* help) {
  AxisField f;
  f.header = header;
  f.help = help;
  f.range = &RangeOf<kValue>;
  f.read = [](const FactorySettings& fs, int r) { return Num(fs.compen.axis[r].*kMember); };
  f.write = [](FactorySettings& fs, int r, const Cell& c) { fs.compen.axis[r].*kMember = c.number; };
  return f;
}

AxisPageTable MakeCompen() {
  AxisPageTable t;
  t.section = FactorySection::kCompen;
  t.style = AxisPageStyle::kInPlace;
  // On this page, toggle cells step on one click; the 搜零 page keeps the double click that its help
  // texts mention.
  t.toggle_on_click = true;
  AxisField enable;
  enable.header = "间隙补偿";
  enable.editor = CellEditor::kToggle;
  enable.choices = {"禁用", "启用"};
  enable.help = "间隙补偿：单击切换启用或禁用。";
  enable.read = [](const FactorySettings& fs, int r) { return Num(fs.compen.axis[r].compenEna); };
  enable.write = [](FactorySettings& fs, int r, const Cell& c) { fs.compen.axis[r].compenEna = int16_t(c.number); };
  // This page reuses the derived maximum speed column. Its table keeps the default kAxisCount
  // rows, so MaxSpeedField's NoValue branch is never reached here.
  t.fields = {
      enable,
      CompenValue<&CompenAxis::compenSize, FactoryValue::kCompenSize>("间隙大小", "间隙大小：反向间隙的大小，单位为轴的位移单位。"),
      CompenValue<&CompenAxis::fixStartVel, FactoryValue::kFixStartVel>("起始速度", "起始速度：补偿运动的起始速度。"),
      CompenValue<&CompenAxis::fixEndVel, FactoryValue::kFixEndVel>("终止速度", "终止速度：补偿运动的终止速度。"),
      CompenValue<&CompenAxis::fixMaxVel, FactoryValue::kFixMaxVel>("最大速度", "最大速度：补偿运动的最大速度。"),
      CompenValue<&CompenAxis::fixAcc, FactoryValue::kFixAcc>("加速度", "加速度：补偿运动的加速度。"),
      CompenValue<&CompenAxis::fixDec, FactoryValue::kFixDec>("减速度", "减速度：补偿运动的减速度。"),
      MaxSpeedField(),
  };
  return t;
}

}  // namespace

// Each table is built on the first call and kept in a function-local static, which C++ initialises
// once even across threads. AxisListPresenter keeps the returned reference.
const AxisPageTable& UsuallyTable() { static const AxisPageTable t = MakeUsually(); return t; }
const AxisPageTable& MotorTable() { static const AxisPageTable t = MakeMotor(); return t; }
const AxisPageTable& AioTable() { static const AxisPageTable t = MakeAio(); return t; }
const AxisPageTable& VelTable() { static const AxisPageTable t = MakeVel(); return t; }
const AxisPageTable& HomeTable() { static const AxisPageTable t = MakeHome(); return t; }
const AxisPageTable& CompenTable() { static const AxisPageTable t = MakeCompen(); return t; }

std::string AxisRowName(const FactorySettings& fs, int row) {
  // Only the speed page has a row numbered kAxisCount. Every other row indexes the axis array
  // directly, so it must be a valid axis index.
  if (row == kInterpolationRow) return fact_text::kInterpolationPath;
  return fs.usua.axis[row].axisName;
}

std::string CellText(const AxisField& field, const CellRow& row, int index) {
  const Cell& cell = row[index];
  switch (field.editor) {
    case CellEditor::kText:
      return cell.text;
    case CellEditor::kChoice:
    case CellEditor::kToggle:
    case CellEditor::kCheck: {
      // Choices that depend on the row win over the fixed list. An index outside the list, such as
      // the -1 of an unknown time unit, shows as empty text.
      const std::vector<std::string> choices = field.choices_for ? field.choices_for(row) : field.choices;
      const int i = Index(cell);
      return i >= 0 && i < int(choices.size()) ? choices[size_t(i)] : "";
    }
    case CellEditor::kInteger:
      // Truncates toward zero, so 7.9 shows as 7.
      return std::to_string(long(cell.number));
    case CellEditor::kReal:
    case CellEditor::kShown:
      break;
  }
  // NaN marks a cell without a value and shows as empty. Otherwise the field's decimals set the
  // precision, so distF 2.7777 with the default 3 shows as 2.778.
  if (std::isnan(cell.number)) return "";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%0.*f", field.decimals, cell.number);
  return buffer;
}

}  // namespace zel
