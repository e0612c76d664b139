#pragma once
// The host of the instruction dialog, without Qt: the working record with its line, the comment, the
// position list, the hand-wheel and teach-key state read by the poll, and the one editor of the
// record's type. The view runs the controller exchanges on the link worker and hands their results
// here; what to show and what to do next is decided here.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pages/dialogs/editor_base.h"

namespace zel {

inline constexpr int kHostPollMilliseconds = 40;
inline constexpr char kTemporaryCoordinateSystem[] = "临时坐标系";

// What the host keeps from one opening to the next: the pulse positions it last showed.
struct HostMemory {
  std::array<int32_t, 16> shown_pulses{};
};

// What a hand-wheel reading asks the view to do.
enum class HandwheelChange { kNone, kShowAxis, kShowRatio, kTeach };

class InstructionHost {
 public:
  // `memory` outlives the host; `env.pulses` starts from it.
  InstructionHost(EditorEnvironment env, HostMemory& memory, const InstructionRecord& record, int line,
                  const std::string& comment);
  InstructionHost(const InstructionHost&) = delete;
  InstructionHost& operator=(const InstructionHost&) = delete;

  InstructionEditor* Editor() const { return editor_.get(); }
  const InstructionRecord& Record() const { return record_; }
  const EditorEnvironment& Env() const { return env_; }
  int Line() const { return line_; }

  // "当前指令：" and "指令所在行：".
  std::string InstructionLabel() const;
  std::string LineLabel() const;
  // Rows of the position list: axes 0..n-1 with their names and positions.
  int AxisCount() const;
  std::string PositionText(int axis) const;
  // The coordinate-system list: "临时坐标系", then systems 1..32.
  std::vector<std::string> CoordinateEntries() const;
  static std::vector<std::string> RatioEntries();

  // A position read: stores the changed pulses and returns the rows to redraw.
  std::vector<int> ApplyPulses(const std::vector<int32_t>& pulses);

  // A hand-wheel read {axis, ratio, teach key}: what the view shows next. Only one change per read.
  HandwheelChange ApplyHandwheel(const std::vector<int32_t>& values);
  int HandwheelAxis() const { return wheel_axis_; }
  int HandwheelRatio() const { return wheel_ratio_; }
  // The user's choice in the two hand-wheel lists.
  void ChooseHandwheel(int axis, int ratio);

  // One press of the teach key: the editor's action for this press (kConfirm: confirm the dialog).
  TeachAction TeachStep();
  int TeachPresses() const { return teach_presses_; }

  // "确定": the editor's store; on success the comment is cut to its limit.
  StoreResult Confirm(const std::string& comment);
  const std::string& Comment() const { return comment_; }

 private:
  EditorEnvironment env_;
  HostMemory& memory_;
  InstructionRecord record_;
  int line_;
  std::string comment_;
  std::unique_ptr<InstructionEditor> editor_;
  int wheel_axis_ = 0;
  int wheel_ratio_ = 0;
  int32_t teach_key_ = 0;
  int teach_presses_ = 0;
};

// Cuts a comment to the 509 UTF-16 units a line keeps.
std::string LimitComment(const std::string& comment);

}  // namespace zel
