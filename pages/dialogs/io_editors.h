#pragma once
// Presenters of the port and analog editors: wait for an input, set an output, analog input, analog
// output, PWM output and position-compare output.
#include <string>
#include <vector>

#include "pages/dialogs/editor_base.h"

namespace zel {

struct FollowTarget;

// CCMD_Input, type 64.
class InputEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  int port = 0;                    // 0..31 general input, 32 + k axis port k
  int state = 0;
  int detect_action = 0;
  std::string detect_line;  // 1-based, digits
  int timeout_action = 0;
  std::string timeout_line;
  std::string time;

  // The chosen port's name: the input name, or the axis port name for 32 and above.
  std::string PortName() const;
  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
};

// CCMD_Output, type 65.
class OutputEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  int port = 0;
  int state = 0;

  std::string PortName() const;
  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
};

// What the follow editors share: a target of a follow list, its axis and two ranges.
struct FollowChoice {
  int target = -1;  // -1 none chosen
  int axis = 0;
  std::string target_low;
  std::string target_high;
  std::string output_low;  // voltage, duty or frequency
  std::string output_high;
};

// Names of a follow list, and whether its entry refers to an axis.
std::vector<std::string> FollowTargetNames(const std::vector<FollowTarget>* list);
bool FollowTargetPerAxis(const std::vector<FollowTarget>* list, int target);

// CCMD_ADFollow, type 66.
class AnalogInputEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  int channel = -1;
  bool off = false;
  bool control = false;  // false: store the input in a variable
  int storage = 0;       // 0 "浮点型", 1 "整型"
  int variable = 0;
  int module = 0;
  FollowChoice follow;

  const std::vector<FollowTarget>* Targets() const;
  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
};

// CCMD_DA_Follow, type 67.
class AnalogOutputEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  int channel = -1;
  bool off = false;
  int source = 0;  // 0 constant voltage, 1 variable, 2 follow
  int variable = 0;
  std::string voltage;
  FollowChoice follow;

  const std::vector<FollowTarget>* Targets() const;
  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
};

// CCMD_PWM_Follow, type 68. Only one of duty and frequency can follow a target; both use `follow`.
class PwmEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  int channel = -1;
  bool off = false;
  int level = 0;
  int duty_source = 0;  // 0 constant, 1 variable, 2 follow
  int frequency_source = 0;
  int duty_variable = 0;
  int frequency_variable = 0;
  std::string duty;
  std::string frequency;
  FollowChoice follow;

  // Choosing "follow" for one of the two takes it away from the other.
  void SetDutySource(int source);
  void SetFrequencySource(int source);
  const std::vector<FollowTarget>* Targets() const;
  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
};

// CCMD_CmpOut, type 69.
class CompareOutputEditor : public InstructionEditor {
 public:
  using InstructionEditor::InstructionEditor;
  bool off = false;
  int axis = 0;
  TypedValue value;
  int mode = 0;         // 0 distance, 1 position
  int pulse_width = 7;  // 125 us steps, index 0..14

  // "125 us" ... "1875 us".
  static std::vector<std::string> PulseWidthEntries();
  void Load(const InstructionRecord& record) override;
  StoreResult Store(InstructionRecord& record) override;
};

}  // namespace zel
