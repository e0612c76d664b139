/*
 * Declares the view class of each instruction type, each deriving from CMyCmdDlg and bound to one
 * concrete presenter passed to its constructor. A macro stamps out the views whose only member is
 * that constructor. The macro is undefined at the end so it does not reach files that include this
 * header. The arc view is written out by hand because it also keeps the presenter, a stacked
 * widget and the forms of its pages. MakeEditorView, defined alongside, is the one function that
 * picks and builds a view from a type code.
 */
#pragma once
#include <memory>
#include <vector>

// One view per built-in instruction type, each a thin layer over its presenter (pages/dialogs/).
#include "pages/dialogs/arc_editor.h"
#include "pages/dialogs/flow_editors.h"
#include "pages/dialogs/io_editors.h"
#include "pages/dialogs/motion_editors.h"
#include "ui/dialogs/cmd_dlg.h"

// A forward declaration is enough because CCMD_Arc holds only a pointer to it.
class QStackedWidget;

namespace zel {

// The view of the editor of `type`; nullptr for a type without one.
CMyCmdDlg* MakeEditorView(PageContext& context, InstructionEditor& editor, int type, QWidget* parent);

// The constructor is only declared here. Each view's body, which builds its form rows, lives in
// the .cpp files, and every view of this kind adds no state beyond what CMyCmdDlg has.
#define ZEL_EDITOR_VIEW(View, Editor)                                         \
  class View : public CMyCmdDlg {                                             \
   public:                                                                    \
    View(PageContext& context, Editor& editor, QWidget* parent = nullptr);    \
  };

ZEL_EDITOR_VIEW(CCMD_Null, NullEditor)
ZEL_EDITOR_VIEW(CCMD_LineI, LineEditor)
ZEL_EDITOR_VIEW(CCMD_P2P, PointToPointEditor)
ZEL_EDITOR_VIEW(CCMD_PosMove, PresetMoveEditor)
ZEL_EDITOR_VIEW(CCMD_Vel, VelocityEditor)
ZEL_EDITOR_VIEW(CCMD_Elegear, GearEditor)
ZEL_EDITOR_VIEW(CCMD_Home, HomeEditor)
ZEL_EDITOR_VIEW(CCMD_Gantry, GantryEditor)
ZEL_EDITOR_VIEW(CCMD_VelLine, LineVelocityEditor)
ZEL_EDITOR_VIEW(CCMD_StopVel, StopVelocityEditor)
ZEL_EDITOR_VIEW(CCMD_SetLineVel, SetLineVelocityEditor)
ZEL_EDITOR_VIEW(CCMD_Sethome, SetPositionEditor)
ZEL_EDITOR_VIEW(CCMD_Coord, CoordinateEditor)
ZEL_EDITOR_VIEW(CCMD_Encp2Var, SavePositionEditor)
ZEL_EDITOR_VIEW(CCMD_RecoupH, ToolCompensationEditor)
ZEL_EDITOR_VIEW(CCMD_Input, InputEditor)
ZEL_EDITOR_VIEW(CCMD_Output, OutputEditor)
ZEL_EDITOR_VIEW(CCMD_ADFollow, AnalogInputEditor)
ZEL_EDITOR_VIEW(CCMD_DA_Follow, AnalogOutputEditor)
ZEL_EDITOR_VIEW(CCMD_PWM_Follow, PwmEditor)
ZEL_EDITOR_VIEW(CCMD_CmpOut, CompareOutputEditor)
ZEL_EDITOR_VIEW(CCMD_Delay, DelayEditor)
ZEL_EDITOR_VIEW(CCMD_SetRunst, RunStateEditor)
ZEL_EDITOR_VIEW(CCMD_Loop, LoopEditor)
ZEL_EDITOR_VIEW(CCMD_Callfun, CallEditor)
ZEL_EDITOR_VIEW(CCMD_Ifvar, IfVariableEditor)
ZEL_EDITOR_VIEW(CCMD_Waitvar, WaitVariableEditor)
ZEL_EDITOR_VIEW(CCMD_Jump, JumpEditor)
ZEL_EDITOR_VIEW(CCMD_Setvar, SetVariableEditor)
ZEL_EDITOR_VIEW(CCMD_SynMctr, SlaveWriteEditor)
ZEL_EDITOR_VIEW(CCMD_SynMst, SlaveReadEditor)
ZEL_EDITOR_VIEW(CCMD_SetQOR, SetParameterEditor)
ZEL_EDITOR_VIEW(CCMD_Timer, TimerEditor)

#undef ZEL_EDITOR_VIEW

// The arc editor: four page forms over the presenter's four pages; the buttons under "方式：" switch.
class CCMD_Arc : public CMyCmdDlg {
 public:
  // Takes the concrete ArcEditor, so MakeEditorView's dynamic_cast must succeed before this can be
  // called.
  CCMD_Arc(PageContext& context, ArcEditor& editor, QWidget* parent = nullptr);
  // Public, so the page can be switched from outside the view as well as by its own buttons.
  void ShowPage(int page);

 private:
  // A reference, so the presenter must outlive this view.
  ArcEditor& arc_;
  // A raw widget pointer; the pages it stacks correspond one to one with page_forms_.
  QStackedWidget* pages_;
  // Owns each page's Form, so the forms are destroyed together with the view.
  std::vector<std::unique_ptr<Form>> page_forms_;
};

}  // namespace zel
