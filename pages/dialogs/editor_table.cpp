// The editor of each built-in type code, as one table.
#include "pages/dialogs/arc_editor.h"
#include "pages/dialogs/flow_editors.h"
#include "pages/dialogs/io_editors.h"
#include "pages/dialogs/motion_editors.h"

namespace zel {

namespace {

using MakeEditor = std::unique_ptr<InstructionEditor> (*)(const EditorEnvironment&);

// One factory per editor type, each with the signature of MakeEditor, so the table below can hold
// plain function pointers and be constexpr.
template <class Editor>
std::unique_ptr<InstructionEditor> Make(const EditorEnvironment& env) {
  return std::make_unique<Editor>(env);
}

struct EditorRow {
  int type;
  MakeEditor make;
};

// Several type codes share NullEditor, so they count as having an editor; a type code absent from
// this table gets none.
constexpr EditorRow kEditors[] = {
    {code::kEmpty, Make<NullEditor>},
    {code::kLine, Make<LineEditor>},
    {code::kArc, Make<ArcEditor>},
    {code::kPointToPoint, Make<PointToPointEditor>},
    {code::kPresetMove, Make<PresetMoveEditor>},
    {code::kVelocity, Make<VelocityEditor>},
    {code::kElectronicGear, Make<GearEditor>},
    {code::kHome, Make<HomeEditor>},
    {code::kGantry, Make<GantryEditor>},
    {code::kLineVelocity, Make<LineVelocityEditor>},
    {code::kStopVelocity, Make<StopVelocityEditor>},
    {code::kSetLineVelocity, Make<SetLineVelocityEditor>},
    {code::kInput, Make<InputEditor>},
    {code::kOutput, Make<OutputEditor>},
    {code::kAnalogInput, Make<AnalogInputEditor>},
    {code::kAnalogOutput, Make<AnalogOutputEditor>},
    {code::kPwmOutput, Make<PwmEditor>},
    {code::kCompareOutput, Make<CompareOutputEditor>},
    {code::kDelay, Make<DelayEditor>},
    {code::kRunState, Make<RunStateEditor>},
    {code::kLoop, Make<LoopEditor>},
    {code::kCall, Make<CallEditor>},
    {code::kIfVariable, Make<IfVariableEditor>},
    {code::kWaitVariable, Make<WaitVariableEditor>},
    {code::kJump, Make<JumpEditor>},
    {code::kSetVariable, Make<SetVariableEditor>},
    {code::kProgramEnd, Make<NullEditor>},
    {code::kSetPosition, Make<SetPositionEditor>},
    {code::kCoordinateSystem, Make<CoordinateEditor>},
    {code::kSavePosition, Make<SavePositionEditor>},
    {code::kToolCompensation, Make<ToolCompensationEditor>},
    {code::kSlaveWrite, Make<SlaveWriteEditor>},
    {code::kSlaveRead, Make<SlaveReadEditor>},
    {code::kSetParameter, Make<SetParameterEditor>},
    {code::kTimer, Make<TimerEditor>},
    {code::kReserved178, Make<NullEditor>},
};

// A linear scan where the first row with the type wins; unknown types give nullptr.
const EditorRow* RowOf(int type) {
  for (const EditorRow& row : kEditors)
    if (row.type == type) return &row;
  return nullptr;
}

}  // namespace

// Builds a fresh editor on each call; the caller owns it and gets nullptr for an unlisted type.
std::unique_ptr<InstructionEditor> MakeInstructionEditor(int type, const EditorEnvironment& env) {
  const EditorRow* row = RowOf(type);
  return row ? row->make(env) : nullptr;
}

// Shares RowOf with MakeInstructionEditor, so the two always agree.
bool HasInstructionEditor(int type) { return RowOf(type) != nullptr; }

}  // namespace zel
