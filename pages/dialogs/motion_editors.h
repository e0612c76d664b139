#pragma once
// Presenters of the motion and position editors: the empty instruction, linear interpolation,
// point-to-point, preset move, constant speed, electronic gear, homing, gantry, line speed, change
// position, coordinate system, save position and tool length compensation. Public members are the
// controls' state; fields typed by the user are kept as text and read with the lenient number rule.
#include <array>
#include <string>
#include <vector>

#include "pages/dialogs/editor_base.h"

namespace zel {

inline constexpr char kDeviceNotConnected[] = "设备没有连接！";

// Axes offered: the model's axis count, 4 when it gives none.
int OfferedAxes(const EditorEnvironment& env);
// Work positions as "%d、%s" (1-based) for the preset lists.
std::vector<std::string> PresetPositionEntries(const FactorySettings& factory);
// Tool length compensations as "%d、%s" (1-based).
std::vector<std::string> ToolCompensationEntries(const FactorySettings& factory);

// CCMD_Null: types 0, 88 and 178 show a note and store nothing but their type.
class NullEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  void Load(const InstructionRecord& record) override { type_ = record.Type(); }
  StoreResult Store(InstructionRecord& record) override;
  std::string Note() const;

 private:
  int type_ = code::kEmpty;
};

// One row of an axis list with a check box and a value column.
struct AxisRow {
  bool ticked = false;
  std::string value;
};

// CCMD_LineI, type 1.
class LineEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  std::array<AxisRow, kAxisCountMax> rows;
  bool absolute = false;  // "移动到指定位置"
  bool stop = false;
  SpeedChoice speed;

  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
  TeachAction TeachFor(int press) const override;
  void Teach(TeachAction action) override;
  // "获取位置": every ticked row takes its axis's current position.
  void TakePositions();
};

// CCMD_P2P, type 3.
class PointToPointEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  int axis = 0;
  int kind = 0;  // 0 length, 1 position, 2 preset
  std::string length;
  std::string position;
  int preset = 0;
  SpeedChoice speed;
  std::string start_speed;
  std::string end_speed;
  bool from_variable = false;
  int variable = 0;

  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
  TeachAction TeachFor(int press) const override;
  void Teach(TeachAction action) override;
  // "获取位置": the chosen axis's current position into the position field.
  void TakePosition();
};

// CCMD_PosMove, type 4.
class PresetMoveEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  std::array<bool, kAxisCountMax> axes{};
  ChosenValue preset{{false, -1, 0}};  // list choice, -1 none
  bool stop = false;
  SpeedChoice speed;

  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
};

// CCMD_Vel, type 5.
class VelocityEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  int axis = 0;
  int direction = 0;
  int source = 0;  // 0 system speed, 1 custom value, 2 variable
  int index = 0;
  std::string value;
  int variable = 0;

  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
};

// CCMD_Elegear, type 6.
class GearEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  int master = 0;
  int slave = 1;
  bool couple = false;
  TypedValue ratio;

  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
};

// CCMD_Home, type 7.
class HomeEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  bool several = false;
  int single = -1;  // the one axis, -1 none chosen
  std::array<bool, kAxisCountMax> ticked{};

  // An axis may be homed when the factory settings allow it.
  bool MayHome(int axis) const;
  bool NoAxisMayHome() const;
  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
};

// CCMD_Gantry, type 9.
class GantryEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  bool off = false;
  int master = 1;
  int slave = 0;
  std::array<bool, 6> stop_on{};
  std::string coefficient;
  std::string max_deviation;
  std::string correction;

  // The note under the deviation fields, with the largest deviation the slave axis allows.
  std::string DeviationNote() const;
  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
};

// CCMD_VelLine, type 10.
class LineVelocityEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  int axis = 0;
  int direction = 0;
  TypedValue radius;

  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
};

// CCMD_StopVel, type 11.
class StopVelocityEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  int axis = 0;

  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
};

// CCMD_SetLineVel, type 12.
class SetLineVelocityEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  int axis = 0;
  std::string radius;
  std::string speed;

  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
};

// What an immediate action sends: SetAxisPosition(pulses, axis, mode 1).
struct AxisPositionNow {
  int axis = 0;
  int32_t pulses = 0;
};

// CCMD_Sethome, type 128.
class SetPositionEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  int axis = 0;
  TypedValue value;

  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
  // "立即改变控制器中轴的位置": what to send, or why nothing can be.
  StoreResult PositionNow(AxisPositionNow& command) const;
};

// CCMD_Coord, type 129.
class CoordinateEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  ChosenValue number;  // 0-based; list entry k shows system k + 1

  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
  // "立即设置控制器中的坐标系为选择的坐标系": the system to select, or why it cannot be known.
  StoreResult SystemNow(int& system) const;
};

// CCMD_Encp2Var, type 130.
class SavePositionEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  int variable = 0;
  int axis = 0;

  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
};

// CCMD_RecoupH, type 131.
class ToolCompensationEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  bool apply = false;
  int axis = 0;
  ChosenValue number;

  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
};

}  // namespace zel
