/*
 * Maps an instruction type code to a factory that builds the matching view widget over its
 * presenter. Each row's factory downcasts the generic editor to its concrete presenter type, and
 * it constructs the view only when that cast succeeds. An editor whose dynamic type does not match
 * the row therefore yields nullptr, not a view bound to the wrong presenter. MakeEditorView scans
 * the table in order and returns the result of the first row whose type matches.
 */
#include "ui/dialogs/editor_views.h"

namespace zel {

namespace {

using MakeView = CMyCmdDlg* (*)(PageContext&, InstructionEditor&, QWidget*);

// Instantiated once per table row, so the view type and its presenter type are tied at compile
// time. The only runtime check is the dynamic_cast against the editor actually passed in.
template <class View, class Editor>
CMyCmdDlg* Make(PageContext& context, InstructionEditor& editor, QWidget* parent) {
  auto* typed = dynamic_cast<Editor*>(&editor);
  // A failed cast returns nullptr without constructing anything. When parent is non-null, Qt's
  // parent-child ownership deletes the new view with its parent.
  return typed ? new View(context, *typed, parent) : nullptr;
}

// A plain function pointer, not a std::function, so the whole table can be constexpr.
struct ViewRow {
  int type;
  MakeView make;
};

// The view of each type, beside the presenter the editor table makes for it.
constexpr ViewRow kViews[] = {
    {code::kEmpty, Make<CCMD_Null, NullEditor>},
    {code::kLine, Make<CCMD_LineI, LineEditor>},
    {code::kArc, Make<CCMD_Arc, ArcEditor>},
    {code::kPointToPoint, Make<CCMD_P2P, PointToPointEditor>},
    {code::kPresetMove, Make<CCMD_PosMove, PresetMoveEditor>},
    {code::kVelocity, Make<CCMD_Vel, VelocityEditor>},
    {code::kElectronicGear, Make<CCMD_Elegear, GearEditor>},
    {code::kHome, Make<CCMD_Home, HomeEditor>},
    {code::kGantry, Make<CCMD_Gantry, GantryEditor>},
    {code::kLineVelocity, Make<CCMD_VelLine, LineVelocityEditor>},
    {code::kStopVelocity, Make<CCMD_StopVel, StopVelocityEditor>},
    {code::kSetLineVelocity, Make<CCMD_SetLineVel, SetLineVelocityEditor>},
    {code::kInput, Make<CCMD_Input, InputEditor>},
    {code::kOutput, Make<CCMD_Output, OutputEditor>},
    {code::kAnalogInput, Make<CCMD_ADFollow, AnalogInputEditor>},
    {code::kAnalogOutput, Make<CCMD_DA_Follow, AnalogOutputEditor>},
    {code::kPwmOutput, Make<CCMD_PWM_Follow, PwmEditor>},
    {code::kCompareOutput, Make<CCMD_CmpOut, CompareOutputEditor>},
    {code::kDelay, Make<CCMD_Delay, DelayEditor>},
    {code::kRunState, Make<CCMD_SetRunst, RunStateEditor>},
    {code::kLoop, Make<CCMD_Loop, LoopEditor>},
    {code::kCall, Make<CCMD_Callfun, CallEditor>},
    {code::kIfVariable, Make<CCMD_Ifvar, IfVariableEditor>},
    {code::kWaitVariable, Make<CCMD_Waitvar, WaitVariableEditor>},
    {code::kJump, Make<CCMD_Jump, JumpEditor>},
    {code::kSetVariable, Make<CCMD_Setvar, SetVariableEditor>},
    {code::kProgramEnd, Make<CCMD_Null, NullEditor>},
    {code::kSetPosition, Make<CCMD_Sethome, SetPositionEditor>},
    {code::kCoordinateSystem, Make<CCMD_Coord, CoordinateEditor>},
    {code::kSavePosition, Make<CCMD_Encp2Var, SavePositionEditor>},
    {code::kToolCompensation, Make<CCMD_RecoupH, ToolCompensationEditor>},
    {code::kSlaveWrite, Make<CCMD_SynMctr, SlaveWriteEditor>},
    {code::kSlaveRead, Make<CCMD_SynMst, SlaveReadEditor>},
    {code::kSetParameter, Make<CCMD_SetQOR, SetParameterEditor>},
    {code::kTimer, Make<CCMD_Timer, TimerEditor>},
    {code::kReserved178, Make<CCMD_Null, NullEditor>},
};

}  // namespace

// A linear search in which the first matching row wins. Example: for code::kArc with an ArcEditor
// this returns a new CCMD_Arc, and with any other editor it returns nullptr. A type code absent
// from the table also returns nullptr. code::kEmpty, code::kProgramEnd and code::kReserved178 all
// build a CCMD_Null over a NullEditor.
CMyCmdDlg* MakeEditorView(PageContext& context, InstructionEditor& editor, int type, QWidget* parent) {
  for (const ViewRow& row : kViews)
    if (row.type == type) return row.make(context, editor, parent);
  return nullptr;
}

}  // namespace zel
