/*
 * Presents the motion instructions as editable fields: line and point-to-point moves, preset
 * moves, velocity runs, electronic gear, homing, gantry pairs, coordinate systems, position set
 * and save, and tool compensation. Load copies a record's fields into public members and shows
 * reals as text. Store writes the instruction type, then each field, parsing text against the axis
 * that scales it, and returns the first refusal, which can leave earlier fields written. Per-axis
 * loops stop at OfferedAxes. Teach presses copy current axis positions into fields, and
 * PositionNow and SystemNow turn a constant choice into an immediate command.
 */
#include "pages/dialogs/motion_editors.h"

#include <cmath>
#include <cstdio>

#include "core/number_text.h"
#include "pages/gantry_axes.h"
#include "settings/factory_settings.h"
#include "platform/translation.h"

namespace zel {

namespace {

using F = Field;

// Numbers entries from 1: the first name goes to NumberedEntry(1, ...), the second to
// NumberedEntry(2, ...).
std::vector<std::string> NumberedEntries(const std::string* names, size_t count) {
  std::vector<std::string> entries;
  for (size_t i = 0; i < count; ++i) entries.push_back(NumberedEntry(i + 1, names[i]));
  return entries;
}

// Notes for instruction types that have no fields; NullEditor::Note looks up its type here.
struct NullNote {
  int type;
  const char* note;
};
constexpr NullNote kNullNotes[] = {
    {code::kEmpty, "此行没有任何指令！"},
    {code::kProgramEnd,
     "此指令会等待程序中的所有运动结束才会执行完毕，因此程序中有匀速运动时，需要在结束前停止匀速运动。"},
    {code::kReserved178, ""},
};

// The axis whose factors scale a move over the axes of `mask`: its highest.
int HighestAxis(uint16_t mask) {
  // Shifts right until the mask is zero, which gives the highest set bit: 0b1010 gives 3, and both
  // 0 and 1 give 0.
  int k = 0;
  while (mask >>= 1) ++k;
  return k;
}

}  // namespace

int OfferedAxes(const EditorEnvironment& env) {
  // A count of 0 or less falls back to 4 axes, and larger counts are capped at kAxisCountMax.
  if (env.axis_count <= 0) return 4;
  return env.axis_count > kAxisCountMax ? kAxisCountMax : env.axis_count;
}

// One numbered entry for each factory work position, in stored order.
std::vector<std::string> PresetPositionEntries(const FactorySettings& factory) {
  std::vector<std::string> names;
  for (const WorkPosition& p : factory.workpos.pos) names.push_back(p.name);
  return NumberedEntries(names.data(), names.size());
}

std::vector<std::string> ToolCompensationEntries(const FactorySettings& factory) {
  return NumberedEntries(factory.recoup.recoupHName.data(), factory.recoup.recoupHName.size());
}

// ---- CCMD_Null

StoreResult NullEditor::Store(InstructionRecord& record) {
  // Writes whatever type the editor was built for, so this one editor serves each field-less type.
  record.SetType(type_);
  return StoreResult::Ok();
}

std::string NullEditor::Note() const {
  // Types without an entry get an empty note.
  for (const NullNote& n : kNullNotes)
    if (n.type == type_) return n.note;
  return std::string();
}

// ---- CCMD_LineI

void LineEditor::Load(const InstructionRecord& r) {
  // Only the offered axes are loaded; rows past them keep their previous contents.
  const int n = OfferedAxes(env_);
  const auto mask = uint16_t(r.Int(F::kLineAxisMask));
  for (int k = 0; k < n; ++k) {
    AxisRow& row = rows[size_t(k)];
    row.ticked = (mask >> k) & 1;
    // An unticked axis shows the axis's current user position instead of the stored target.
    row.value = FormatNumber(row.ticked ? r.Real(F::kLineTarget, size_t(k)) : AxisUserPosition(env_, k));
  }
  stop = r.Int(F::kLineStopAtEnd) == 1;
  speed.Load(r.Int(F::kLineSpeedMode), r.Int(F::kLineSpeedIndex), r.Real(F::kLineSpeed));
  absolute = r.Int(F::kLineAbsolute) == 1;
}

StoreResult LineEditor::Store(InstructionRecord& r) {
  r.SetType(code::kLine);
  uint16_t mask = 0;
  // Bit k is set for each ticked offered row. A parse failure stops at that axis and returns the
  // result wrapped by AxisRefusal for axis k, with earlier targets already written.
  for (int k = 0; k < OfferedAxes(env_); ++k) {
    if (!rows[size_t(k)].ticked) continue;
    mask = uint16_t(mask | (1u << k));
    double target = 0;
    StoreResult read = ReadField(env_, rows[size_t(k)].value, {F::kLineTarget, k}, target);
    if (!read.ok) return AxisRefusal(env_, k, read);
    r.SetReal(F::kLineTarget, target, size_t(k));
  }
  // The mask is written even when empty, before the refusal.
  r.SetInt(F::kLineAxisMask, mask);
  if (mask == 0) return StoreResult::Refuse("没有选择参与插补的轴！");
  r.SetInt(F::kLineAbsolute, absolute ? 1 : 0);
  r.SetInt(F::kLineStopAtEnd, stop ? 1 : 0);
  // The move is scaled with its highest axis.
  return StoreSpeedChoice(env_, speed, r, F::kLineSpeedMode, F::kLineSpeedIndex, F::kLineSpeed, HighestAxis(mask));
}

TeachAction LineEditor::TeachFor(int press) const {
  // The first press takes positions; every other press confirms.
  return press == 1 ? TeachAction::kTakePositions : TeachAction::kConfirm;
}

void LineEditor::Teach(TeachAction action) {
  if (action == TeachAction::kTakePositions) TakePositions();
}

// Only ticked rows are overwritten with the current positions.
void LineEditor::TakePositions() {
  for (int k = 0; k < OfferedAxes(env_); ++k)
    if (rows[size_t(k)].ticked) rows[size_t(k)].value = FormatNumber(AxisUserPosition(env_, k));
}

// ---- CCMD_P2P

void PointToPointEditor::Load(const InstructionRecord& r) {
  axis = int(r.Int(F::kP2pAxis));
  kind = int(r.Int(F::kP2pTargetKind));
  const std::string value = FormatNumber(r.Real(F::kP2pValue));
  // One stored value feeds length when kind is 0 or position when kind is 1, and the other shows
  // 0; other kinds show both as 0.
  length = kind == 0 ? value : FormatNumber(0);
  position = kind == 1 ? value : FormatNumber(0);
  preset = int(r.Int(F::kP2pPreset));
  speed.Load(r.Int(F::kP2pSpeedMode), r.Int(F::kP2pSpeedIndex), r.Real(F::kP2pSpeed));
  start_speed = FormatNumber(r.Real(F::kP2pStartSpeed));
  end_speed = FormatNumber(r.Real(F::kP2pEndSpeed));
  from_variable = r.Int(F::kP2pFromVariable) == 1;
  variable = int(r.Int(F::kP2pVariable));
}

StoreResult PointToPointEditor::Store(InstructionRecord& r) {
  r.SetType(code::kPointToPoint);
  r.SetInt(F::kP2pAxis, axis);
  r.SetInt(F::kP2pTargetKind, kind);
  r.SetInt(F::kP2pPreset, preset);
  double value = 0, start = 0, end = 0;
  StoreResult read = StoreResult::Ok();
  // For kind above 1 no value is parsed, so 0 is stored as the value.
  if (kind <= 1) read = ReadField(env_, kind == 1 ? position : length, {F::kP2pValue, axis, kind}, value);
  if (read.ok) read = ReadField(env_, start_speed, {F::kP2pStartSpeed, axis}, start);
  if (read.ok) read = ReadField(env_, end_speed, {F::kP2pEndSpeed, axis}, end);
  // All three texts are parsed before any real is written, so one bad field leaves the record's
  // reals unchanged.
  if (!read.ok) return read;
  r.SetReal(F::kP2pValue, value);
  r.SetReal(F::kP2pStartSpeed, start);
  r.SetReal(F::kP2pEndSpeed, end);
  r.SetInt(F::kP2pFromVariable, from_variable ? 1 : 0);
  r.SetInt(F::kP2pVariable, variable);
  StoreResult s = StoreSpeedChoice(env_, speed, r, F::kP2pSpeedMode, F::kP2pSpeedIndex, F::kP2pSpeed, axis);
  if (!s.ok) return s;
  // The variable id is always written but checked only when from_variable is set.
  return from_variable ? CheckVariableId(variable) : StoreResult::Ok();
}

TeachAction PointToPointEditor::TeachFor(int press) const {
  return press == 1 ? TeachAction::kTakePositions : TeachAction::kConfirm;
}

void PointToPointEditor::Teach(TeachAction action) {
  if (action == TeachAction::kTakePositions) TakePosition();
}

// Fills only position, whatever kind is selected.
void PointToPointEditor::TakePosition() { position = FormatNumber(AxisUserPosition(env_, axis)); }

// ---- CCMD_PosMove

void PresetMoveEditor::Load(const InstructionRecord& r) {
  const auto mask = uint16_t(r.Int(F::kPresetAxisMask));
  // Ticks load for all kAxisCountMax axes, but Store reads only the offered ones.
  for (int k = 0; k < kAxisCountMax; ++k) axes[size_t(k)] = (mask >> k) & 1;
  preset.Load(r, F::kPresetFromVariable, F::kPresetNumber);
  // -1 marks no preset chosen, which Store refuses unless a variable supplies the number.
  if (preset.from_variable) preset.constant = -1;
  stop = r.Int(F::kPresetStopAtEnd) == 1;
  speed.Load(r.Int(F::kPresetSpeedMode), r.Int(F::kPresetSpeedIndex), r.Real(F::kPresetSpeed));
}

StoreResult PresetMoveEditor::Store(InstructionRecord& r) {
  r.SetType(code::kPresetMove);
  // Refuses with only the type written.
  if (!preset.from_variable && preset.constant < 0) return StoreResult::Refuse("还没有选择预定位置");
  StoreResult number = preset.Store(r, F::kPresetFromVariable, F::kPresetNumber);
  if (!number.ok) return number;
  r.SetInt(F::kPresetStopAtEnd, stop ? 1 : 0);
  uint16_t mask = 0;
  for (int k = 0; k < OfferedAxes(env_); ++k)
    if (axes[size_t(k)]) mask = uint16_t(mask | (1u << k));
  // Speed is stored before the mask is checked. With no axes ticked, HighestAxis gives 0, so the
  // speed is checked against axis 0 before the empty mask is refused.
  StoreResult s = StoreSpeedChoice(env_, speed, r, F::kPresetSpeedMode, F::kPresetSpeedIndex, F::kPresetSpeed,
                                   HighestAxis(mask));
  if (!s.ok) return s;
  r.SetInt(F::kPresetAxisMask, mask);
  if (mask == 0) return StoreResult::Refuse("还没选择需要移动的轴！");
  return StoreResult::Ok();
}

// ---- CCMD_Vel

void VelocityEditor::Load(const InstructionRecord& r) {
  axis = int(r.Int(F::kVelAxis));
  direction = int(r.Int(F::kVelDirection));
  source = int(r.Int(F::kVelSource));
  index = int(r.Int(F::kVelSpeedIndex));
  value = FormatNumber(r.Real(F::kVelSpeed));
  variable = int(r.Int(F::kVelVariable));
}

StoreResult VelocityEditor::Store(InstructionRecord& r) {
  r.SetType(code::kVelocity);
  r.SetInt(F::kVelAxis, axis);
  r.SetInt(F::kVelDirection, direction);
  r.SetInt(F::kVelSource, source);
  r.SetInt(F::kVelSpeedIndex, index);
  // Source 1 is a constant speed; any other source reads the speed from the variable. The index is
  // written either way.
  if (source == 1) {
    double v = 0;
    StoreResult read = ReadField(env_, value, {F::kVelSpeed, axis}, v);
    if (!read.ok) return read;
    r.SetReal(F::kVelSpeed, v);
    return StoreResult::Ok();
  }
  r.SetInt(F::kVelVariable, variable);
  return CheckVariableId(variable);
}

// ---- CCMD_Elegear

void GearEditor::Load(const InstructionRecord& r) {
  master = int(r.Int(F::kGearMaster));
  slave = int(r.Int(F::kGearSlave));
  couple = r.Int(F::kGearCouple) == 1;
  ratio.Load(r, F::kGearFromVariable, F::kGearVariable, F::kGearRatio);
}

StoreResult GearEditor::Store(InstructionRecord& r) {
  r.SetType(code::kElectronicGear);
  r.SetInt(F::kGearMaster, master);
  r.SetInt(F::kGearSlave, slave);
  // Both axes are written before this refusal.
  if (slave == master) return StoreResult::Refuse("从动轴不能与主动轴相同！");
  r.SetInt(F::kGearCouple, couple ? 1 : 0);
  double v = 0;
  StoreResult stored = ratio.Store(env_, r, F::kGearFromVariable, F::kGearVariable, {F::kGearRatio}, v);
  // A failed store or a variable ratio returns at once. Only a constant ratio in couple mode must
  // be above 0, so without couple a constant of 0 or below is kept.
  if (!stored.ok || ratio.from_variable) return stored;
  if (couple && v <= 0) return StoreResult::Refuse("倍率必须大于0 ！");
  return StoreResult::Ok();
}

// ---- CCMD_Home

bool HomeEditor::MayHome(int axis) const {
  // Out-of-range axes never home; otherwise the factory home setting decides through a nonzero
  // homeAxis.
  return axis >= 0 && axis < kAxisCount && env_.factory->home.axis[size_t(axis)].homeAxis != 0;
}

// True when none of the offered axes may home.
bool HomeEditor::NoAxisMayHome() const {
  for (int k = 0; k < OfferedAxes(env_); ++k)
    if (MayHome(k)) return false;
  return true;
}

void HomeEditor::Load(const InstructionRecord& r) {
  const int count = int(r.Int(F::kHomeCount));
  ticked.fill(false);
  // A count above 0 means several axes are listed in the slots; 0 means one axis held in slot 0.
  // For example, count 2 with slots {1, 3} ticks axes 1 and 3.
  several = count > 0;
  single = several ? -1 : int(r.Int(F::kHomeAxes, 0));
  for (int i = 0; i < count && i < kAxisCountMax; ++i) {
    const int64_t axis = r.Int(F::kHomeAxes, size_t(i));
    // Ids outside 0..kAxisCountMax-1 are skipped.
    if (axis >= 0 && axis < kAxisCountMax) ticked[size_t(axis)] = true;
  }
}

StoreResult HomeEditor::Store(InstructionRecord& r) {
  r.SetType(code::kHome);
  std::vector<int> axes;
  if (several) {
    // Ticked axes that may not home are left out without a refusal.
    for (int k = 0; k < OfferedAxes(env_); ++k)
      if (ticked[size_t(k)] && MayHome(k)) axes.push_back(k);
  } else if (single >= 0) {
    axes.push_back(single);
  }
  if (axes.empty()) return StoreResult::Refuse("请选择搜零的轴！");
  // Single mode stores count 0 with its axis in slot 0. Every slot after the chosen axes, up to
  // kAxisCountMax, is set to 0.
  r.SetInt(F::kHomeCount, several ? int64_t(axes.size()) : 0);
  for (size_t i = 0; i < size_t(kAxisCountMax); ++i) r.SetInt(F::kHomeAxes, i < axes.size() ? axes[i] : 0, i);
  return StoreResult::Ok();
}

// ---- CCMD_Gantry

std::string GantryEditor::DeviationNote() const {
  // The limit is 65536 divided by the slave's distance factor, shown with three decimals: a factor
  // of 1000 gives 65.536, and a zero factor shows 65536.000.
  const double factor = DistanceFactor(env_, slave);
  char limit[64];
  std::snprintf(limit, sizeof limit, "%0.03lf", factor != 0 ? 65536.0 / factor : 65536.0);
  return std::string(Tr("位置偏差最大值取值范围：0 - ")) + limit +
         Tr("\r\n如果主动轴与从动轴之间的位置偏差超过修正值，则控制器开始进行修正。超过最大值，则报错。");
}

void GantryEditor::Load(const InstructionRecord& r) {
  off = r.Int(F::kGantryOff) == 1;
  master = int(r.Int(F::kGantryMaster));
  slave = int(r.Int(F::kGantrySlave));
  for (size_t i = 0; i < stop_on.size(); ++i) stop_on[i] = r.Int(F::kGantryStopOn, i) == 1;
  coefficient = FormatNumber(r.Real(F::kGantryCoefficient));
  max_deviation = FormatNumber(r.Real(F::kGantryMaxDeviation));
  correction = FormatNumber(r.Real(F::kGantryCorrection));
}

StoreResult GantryEditor::Store(InstructionRecord& r) {
  r.SetType(code::kGantry);
  r.SetInt(F::kGantryOff, off ? 1 : 0);
  r.SetInt(F::kGantryMaster, master);
  r.SetInt(F::kGantrySlave, slave);
  // When off, only the flag and the two axes are stored, and the neighbour check is skipped.
  if (off) return StoreResult::Ok();
  if (!GantryAxesAdjacent(env_.factory->usua, master, slave)) return StoreResult::Refuse(kGantryNeighboursText);
  for (size_t i = 0; i < stop_on.size(); ++i) r.SetInt(F::kGantryStopOn, stop_on[i] ? 1 : 0, i);
  double c = 0, m = 0, v = 0;
  // All three values are scaled with the slave axis and parsed before any of them is written.
  StoreResult read = ReadField(env_, coefficient, {F::kGantryCoefficient, slave}, c);
  if (read.ok) read = ReadField(env_, max_deviation, {F::kGantryMaxDeviation, slave}, m);
  if (read.ok) read = ReadField(env_, correction, {F::kGantryCorrection, slave}, v);
  if (!read.ok) return read;
  r.SetReal(F::kGantryCoefficient, c);
  r.SetReal(F::kGantryMaxDeviation, m);
  r.SetReal(F::kGantryCorrection, v);
  return StoreResult::Ok();
}

// ---- CCMD_VelLine

void LineVelocityEditor::Load(const InstructionRecord& r) {
  axis = int(r.Int(F::kLineVelAxis));
  direction = int(r.Int(F::kLineVelDirection));
  // The record keeps the variable's id plus one, 0 for the constant radius.
  const int64_t held = r.Int(F::kLineVelRadiusVariable);
  // A held 5 loads as variable 4, and Store writes 4 + 1 back.
  radius.from_variable = held > 0;
  radius.variable = radius.from_variable ? int(held - 1) : 0;
  radius.constant = FormatNumber(r.Real(F::kLineVelRadius));
}

StoreResult LineVelocityEditor::Store(InstructionRecord& r) {
  r.SetType(code::kLineVelocity);
  r.SetInt(F::kLineVelAxis, axis);
  r.SetInt(F::kLineVelDirection, direction);
  // Variable mode leaves the constant radius field untouched.
  if (radius.from_variable) {
    StoreResult id = CheckVariableId(radius.variable);
    if (!id.ok) return id;
    r.SetInt(F::kLineVelRadiusVariable, radius.variable + 1);
    return StoreResult::Ok();
  }
  r.SetInt(F::kLineVelRadiusVariable, 0);
  double v = 0;
  StoreResult read = radius.ReadConstant(env_, {F::kLineVelRadius, axis}, v);
  if (!read.ok) return read;
  r.SetReal(F::kLineVelRadius, v);
  return StoreResult::Ok();
}

// ---- CCMD_StopVel, CCMD_SetLineVel

void StopVelocityEditor::Load(const InstructionRecord& r) { axis = int(r.Int(F::kStopVelAxis)); }

StoreResult StopVelocityEditor::Store(InstructionRecord& r) {
  r.SetType(code::kStopVelocity);
  r.SetInt(F::kStopVelAxis, axis);
  return StoreResult::Ok();
}

void SetLineVelocityEditor::Load(const InstructionRecord& r) {
  axis = int(r.Int(F::kSetLineVelAxis));
  radius = FormatNumber(r.Real(F::kSetLineVelRadius));
  speed = FormatNumber(r.Real(F::kSetLineVelSpeed));
}

StoreResult SetLineVelocityEditor::Store(InstructionRecord& r) {
  r.SetType(code::kSetLineVelocity);
  r.SetInt(F::kSetLineVelAxis, axis);
  double rad = 0, v = 0;
  // Radius and speed are both parsed with the chosen axis.
  StoreResult read = ReadField(env_, radius, {F::kSetLineVelRadius, axis}, rad);
  if (read.ok) read = ReadField(env_, speed, {F::kSetLineVelSpeed, axis}, v);
  if (!read.ok) return read;
  r.SetReal(F::kSetLineVelRadius, rad);
  r.SetReal(F::kSetLineVelSpeed, v);
  return StoreResult::Ok();
}

// ---- CCMD_Sethome

void SetPositionEditor::Load(const InstructionRecord& r) {
  axis = int(r.Int(F::kSetPosAxis));
  value.Load(r, F::kSetPosFromVariable, F::kSetPosVariable, F::kSetPosValue);
}

StoreResult SetPositionEditor::Store(InstructionRecord& r) {
  r.SetType(code::kSetPosition);
  r.SetInt(F::kSetPosAxis, axis);
  double v = 0;
  return value.Store(env_, r, F::kSetPosFromVariable, F::kSetPosVariable, {F::kSetPosValue, axis}, v);
}

StoreResult SetPositionEditor::PositionNow(AxisPositionNow& command) const {
  // A variable's value is not known in the editor, so only a constant can be applied now.
  if (value.from_variable) return StoreResult::Refuse("无法确定需要改变的目标位置！请选择【使用常量】方式。");
  double v = 0;
  StoreResult read = value.ReadConstant(env_, {F::kSetPosValue, axis}, v);
  if (!read.ok) return read;
  // Converts to pulses with the axis's distance factor and truncates toward zero: 12.5 with factor
  // 100 gives 1250, and -0.019 with factor 100 gives -1.
  const double pulses = std::trunc(v * DistanceFactor(env_, axis));
  command.axis = axis;
  command.pulses = int32_t(pulses);
  return StoreResult::Ok();
}

// ---- CCMD_Coord

void CoordinateEditor::Load(const InstructionRecord& r) { number.Load(r, F::kCoordFromVariable, F::kCoordNumber); }

StoreResult CoordinateEditor::Store(InstructionRecord& r) {
  r.SetType(code::kCoordinateSystem);
  return number.Store(r, F::kCoordFromVariable, F::kCoordNumber);
}

StoreResult CoordinateEditor::SystemNow(int& system) const {
  // A variable number is unknown until the program runs, so only a constant system can be selected
  // now.
  if (number.from_variable) return StoreResult::Refuse("无法确定选择的坐标系！请直接选择坐标系编号。");
  system = number.constant;
  return StoreResult::Ok();
}

// ---- CCMD_Encp2Var

void SavePositionEditor::Load(const InstructionRecord& r) {
  variable = int(r.Int(F::kSavePosVariable));
  axis = int(r.Int(F::kSavePosAxis));
}

StoreResult SavePositionEditor::Store(InstructionRecord& r) {
  r.SetType(code::kSavePosition);
  r.SetInt(F::kSavePosAxis, axis);
  r.SetInt(F::kSavePosVariable, variable);
  // Variable and axis are written before the id check, so an out-of-range id is still in the
  // record when refused.
  return CheckVariableId(variable);
}

// ---- CCMD_RecoupH

void ToolCompensationEditor::Load(const InstructionRecord& r) {
  axis = int(r.Int(F::kToolAxis));
  apply = r.Int(F::kToolApply) == 1;
  number.Load(r, F::kToolFromVariable, F::kToolNumber);
}

StoreResult ToolCompensationEditor::Store(InstructionRecord& r) {
  r.SetType(code::kToolCompensation);
  r.SetInt(F::kToolAxis, axis);
  r.SetInt(F::kToolApply, apply ? 1 : 0);
  // Cancelling keeps no variable.
  ChosenValue stored = number;
  // Works on a copy, so the editor keeps the user's variable choice while a cancel is stored on
  // the constant path.
  stored.from_variable = apply && number.from_variable;
  return stored.Store(r, F::kToolFromVariable, F::kToolNumber);
}

}  // namespace zel
