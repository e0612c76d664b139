#pragma once
// The Qt-free side of the instruction dialogs: every type-specific editor is a presenter holding the
// state of its controls (as the user typed them), loading it from an instruction record and storing it
// back with its checks in their fixed order. The views bind widgets to the public state and show the
// message of a failed store; tests fill the state and read the record back.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compile/instruction_ranges.h"
#include "core/instruction_record.h"

namespace zel {

struct FactorySettings;
struct SystemSettings;
struct FollowTargets;
class RegisterCatalogue;
class NameTables;

// How a refusal is captioned in the message box.
enum class CheckTitle { kNotice, kWarning, kError };

struct StoreResult {
  bool ok = true;
  std::string message;  // the refusal shown to the user; empty when ok
  CheckTitle title = CheckTitle::kNotice;

  static StoreResult Ok() { return {}; }
  static StoreResult Refuse(const std::string& message, CheckTitle title = CheckTitle::kNotice) {
    return {false, message, title};
  }
};

// What the editors read besides the record. The host owns it and keeps `pulses` current while the
// dialog runs, so "take position" buttons see the last positions read.
struct EditorEnvironment {
  const FactorySettings* factory = nullptr;  // required
  const SystemSettings* system = nullptr;    // variable aliases; none: no alias is shown
  int axis_count = 4;                        // of the program's controller model
  std::array<int32_t, 16> pulses{};          // last axis pulse positions read
  const FollowTargets* follow = nullptr;
  const RegisterCatalogue* registers = nullptr;
  int analog_inputs = 0;
  int analog_outputs = 0;
  int pwm_outputs = 0;
  // Reads a saved program's lines (program call check); false when it cannot be read.
  std::function<bool(const std::string& program, std::vector<InstructionRecord>& records)> read_program;
  // The installation: its "\dini" folder holds the slave device definitions.
  std::string install_folder;
  // Instruction and port names; none: the built-in names.
  const NameTables* names = nullptr;
};

// The host's teach key asks the editor for one of these; the rest confirm the dialog.
enum class TeachAction { kTakePositions, kTakeArcPoint, kTakeEndPoint, kConfirm };

class InstructionEditor {
 public:
  explicit InstructionEditor(const EditorEnvironment& env) : env_(env) {}
  virtual ~InstructionEditor() = default;

  // Sets every control's state from the record.
  virtual void Load(const InstructionRecord& record) = 0;
  // Writes the type code and the fields as they are read, running the checks in order; the first
  // failed check ends the store with its message (fields written before it stay written).
  virtual StoreResult Store(InstructionRecord& record) = 0;
  // What the teach key does on its n-th press (1-based) while this editor is shown.
  virtual TeachAction TeachFor(int press) const { (void)press; return TeachAction::kConfirm; }
  // Performs a non-confirming teach action.
  virtual void Teach(TeachAction action) { (void)action; }

  const EditorEnvironment& Env() const { return env_; }

 protected:
  const EditorEnvironment& env_;
};

// The editor of a built-in type code; nullptr for a type without an editor (reserved 160, extension
// codes, unknown codes).
std::unique_ptr<InstructionEditor> MakeInstructionEditor(int type, const EditorEnvironment& env);
bool HasInstructionEditor(int type);

// ---- shared helpers of the editors

std::string FormatInt(int64_t value);
// A digits-only field (variable ids, lines); empty gives 0.
StoreResult ReadDigits(const std::string& text, int64_t& value);

// Where a typed number goes: the record field it fills, the axis whose factors scale it and the
// field's variant (see compile/instruction_ranges.h).
struct FieldSpot {
  Field field;
  int axis = 0;
  int variant = 0;
};
// A number field read whole: one plain decimal number and nothing else. The instruction's own checks
// of the field come first, with their texts; then its range, whose refusal names the field, the range
// and the unit. `title` captions either refusal.
StoreResult ReadField(const EditorEnvironment& env, const std::string& text, FieldSpot spot, double& value,
                      CheckTitle title = CheckTitle::kNotice);
StoreResult ReadField(const EditorEnvironment& env, const std::string& text, FieldSpot spot, int64_t& value,
                      CheckTitle title = CheckTitle::kNotice);
// The two halves of ReadField, for editors whose checks between fields come before the ranges: the
// text alone, then the instruction's own checks and the range (also for values computed from typed
// ones, such as an arc's centre).
StoreResult ParseField(const EditorEnvironment& env, const std::string& text, FieldSpot spot, double& value,
                       CheckTitle title = CheckTitle::kNotice);
StoreResult CheckField(const EditorEnvironment& env, double value, FieldSpot spot,
                       CheckTitle title = CheckTitle::kNotice);
// A refusal of one axis's field (a line's target) with the axis name before it.
StoreResult AxisRefusal(const EditorEnvironment& env, int axis, StoreResult refusal);
// The range check of every stored variable id ("全局变量ID超出范围！" unless another text is given).
StoreResult CheckVariableId(int64_t id, const char* message = kVariableIdOutOfRange,
                            CheckTitle title = CheckTitle::kNotice);
// Axis name of the factory settings.
std::string AxisName(const EditorEnvironment& env, int axis);
// The last pulse position of an axis in user units (pulses ÷ displacement factor).
double AxisUserPosition(const EditorEnvironment& env, int axis);
double DistanceFactor(const EditorEnvironment& env, int axis);
// The name tables the editors show names from.
const NameTables& NamesOf(const EditorEnvironment& env);
// Alias of a global variable, "" when none.
std::string VariableAliasOf(const EditorEnvironment& env, int id);

// How a chosen variable is shown beside its chooser button.
enum class VariableStyle { kWithAlias, kPlain, kAliasNote };
// "%d(%s)" (or "%d" without alias), "%d", "%d， 别名：%s".
std::string VariableText(const EditorEnvironment& env, int id, VariableStyle style);

// Coordinate systems 1..32 as "%d、%s"; names exist for 1..31 only, so 32 is always unnamed.
std::vector<std::string> CoordinateSystemEntries(const FactorySettings& factory);
// What an entry of a coordinate system without a name shows after its number.
inline constexpr char kUnnamedCoordinateSystem[] = "（未命名）";

// The speed choice of the motion editors: preset speed 1/2 or a custom value.
struct SpeedChoice {
  bool custom = false;  // speed mode 1
  int index = 0;        // 0 = "速度1", 1 = "速度2"
  std::string value;    // the custom value field

  void Load(int64_t mode, int64_t speed_index, double speed);
};
// Stores the speed trio: the mode, then the preset index or the custom value, read as the field of
// `axis`, the axis whose factors scale the move.
StoreResult StoreSpeedChoice(const EditorEnvironment& env, const SpeedChoice& speed, InstructionRecord& r, Field mode,
                             Field index, Field value, int axis, CheckTitle title = CheckTitle::kNotice);

// A value the instruction takes either as a constant given in the dialog or from a global variable at
// run time (the "常量" / "全局变量" choice of many editors). `Constant` is the text typed into a number
// field, or the entry chosen from a list.
template <class Constant>
struct ConstantOrVariable {
  bool from_variable = false;
  Constant constant{};
  int variable = 0;
};

// A typed constant.
struct TypedValue : ConstantOrVariable<std::string> {
  // A record that keeps the flag (1: from the variable), the variable's id and a real constant in
  // fields of their own.
  void Load(const InstructionRecord& r, Field flag, Field variable_field, Field constant_field);
  // Writes the flag, then the variable's id (checked) or the constant read as the field `constant`
  // names, which `value` gets for the editor's own checks.
  StoreResult Store(const EditorEnvironment& env, InstructionRecord& r, Field flag, Field variable_field,
                    FieldSpot constant_spot, double& value) const;
  // The constant field read: the one place it is parsed.
  StoreResult ReadConstant(const EditorEnvironment& env, FieldSpot spot, double& value,
                           CheckTitle title = CheckTitle::kNotice) const;
  StoreResult ReadConstant(const EditorEnvironment& env, FieldSpot spot, int64_t& value,
                           CheckTitle title = CheckTitle::kNotice) const;
};

// A constant chosen from a list; the record keeps the flag (1: from the variable) and one number, the
// variable's id or the chosen entry.
struct ChosenValue : ConstantOrVariable<int> {
  void Load(const InstructionRecord& r, Field flag, Field number);
  StoreResult Store(InstructionRecord& r, Field flag, Field number) const;
};

}  // namespace zel
