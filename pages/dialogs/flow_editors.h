#pragma once
// Presenters of the timing, flow, variable, slave-device, parameter and timer editors.
#include <array>
#include <string>
#include <vector>

#include "pages/dialogs/editor_base.h"
#include "settings/slave_device.h"

namespace zel {

// CCMD_Delay, type 80.
class DelayEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  std::string seconds;

  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
};

// CCMD_SetRunst, type 81.
class RunStateEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  int state = 0;      // 0..9
  std::string value;  // digits, 0..255

  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
};

// CCMD_Loop, type 82. The loop's own line comes from the record (the host writes it on opening).
class LoopEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  TypedValue count;   // digits
  std::string start;  // 1-based, digits

  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
};

// CCMD_Callfun, type 83.
class CallEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  int mode = 0;  // 0 sub-program, 1 sub-thread once, 2 sub-thread every time
  std::string program;

  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
};

// The six relations of the condition editors.
std::vector<std::string> RelationEntries();

// CCMD_Ifvar, type 84.
class IfVariableEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  int variable = 0;
  int relation = 0;
  TypedValue compared;  // the value the variable is compared with
  bool jump = false;  // false: call the program
  std::string line;   // 1-based, digits
  std::string program;

  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
};

// CCMD_Waitvar, type 85.
class WaitVariableEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  int variable = 0;
  int relation = 0;
  TypedValue compared;  // the value the variable is compared with
  std::string timeout;

  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
};

// CCMD_Jump, type 86.
class JumpEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  std::string line;  // 1-based, digits

  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
};

// CCMD_Setvar, type 87: each operation row keeps its own fields.
class SetVariableEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  static constexpr int kOperations = 8;
  struct Operands {
    bool a;
    bool b;
    bool constant;
  };
  // Which operands operation k uses.
  static Operands OperandsOf(int operation);

  int target = 0;
  int operation = 0;
  std::array<std::string, kOperations> a;  // digits
  std::array<std::string, kOperations> b;
  std::array<std::string, kOperations> constant;

  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
};

// One register entry of a slave device's list: the number shown and the range's step, stored as the
// width marker.
struct SlaveRegisterEntry {
  int number = 0;
  int width = 1;
};

// What the two slave editors share: the device, its definition and the chosen register.
class SlaveEditorBase : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  std::string device;
  int address = 0;  // index: slave address - 1
  int kind = 0;     // the editor's own numbering of register kinds
  int register_number = 0;
  int width = 1;

  std::vector<std::string> Devices() const;
  // Picks a device and reads its definition through the safe slave-file path.
  void ChooseDevice(const std::string& name);
  std::vector<SlaveRegisterEntry> Registers() const;  // of the chosen kind
  void ChooseRegister(int index);                     // an index into Registers()
  int RegisterIndex() const;                          // of the chosen number, -1 when not listed
  static std::vector<std::string> AddressEntries();   // "1" .. "247"

 protected:
  virtual SlaveRegisterKind KindOf(int kind) const = 0;
  SlaveDeviceDefinition definition_;
};

// CCMD_SynMctr, type 161: kind 0 coil, 1 holding register.
class SlaveWriteEditor : public SlaveEditorBase {
 public:
  using SlaveEditorBase::SlaveEditorBase;
  bool constant = false;  // false: the value is held in `variable`
  std::string value;      // digits
  int variable = 0;

  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;

 protected:
  SlaveRegisterKind KindOf(int kind) const override;
};

// CCMD_SynMst, type 162: kind 0 discrete input, 1 coil, 2 holding register, 3 input register.
class SlaveReadEditor : public SlaveEditorBase {
 public:
  using SlaveEditorBase::SlaveEditorBase;
  int variable = 0;

  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;

 protected:
  SlaveRegisterKind KindOf(int kind) const override;
};

// CCMD_SetQOR, type 176.
class SetParameterEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  int entry = 0;  // 1-based entry of the register catalogue, 0 none
  int axis = 0;
  std::string value;

  // "%d、%s" of the chosen entry, its tip, and whether it is a per-axis register.
  std::string EntryText() const;
  std::string EntryTip() const;
  bool PerAxis() const;
  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
};

// CCMD_Timer, type 177.
class TimerEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  int timer = 0;  // 0..3
  std::string delay;
  std::string program;

  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
};

}  // namespace zel
