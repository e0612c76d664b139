/*
 * Runs the instruction dialog's state without a UI toolkit: the constructor copies the record,
 * stamps its edit line and builds the type's editor, which Confirm later asks to store back. Poll
 * results come in through ApplyPulses and ApplyHandwheel, which keep the last values so each read
 * reports only changes. Shown pulses go back to the shared HostMemory for the next opening.
 */
#include "pages/dialogs/instruction_host.h"

#include <cstdio>

#include "core/name_tables.h"
#include "core/number_text.h"
#include "platform/text.h"
#include "platform/translation.h"

namespace zel {

std::string LimitComment(const std::string& comment) {
  std::u16string units = Utf8ToUtf16(comment);
  if (units.size() <= size_t(kCommentMaxUnits)) return comment;
  units.resize(size_t(kCommentMaxUnits));
  // Never leave half of a surrogate pair at the cut.
  if (!units.empty() && units.back() >= 0xD800 && units.back() <= 0xDBFF) units.pop_back();
  return Utf16ToUtf8(units);
}

InstructionHost::InstructionHost(EditorEnvironment env, HostMemory& memory, const InstructionRecord& record,
                                 int line, const std::string& comment)
    : env_(std::move(env)), memory_(memory), record_(record), line_(line), comment_(LimitComment(comment)) {
  env_.pulses = memory_.shown_pulses;
  // The edit line is set before the editor loads, since the loop editor reads it in Store.
  record_.SetEditLine(line);
  editor_ = MakeInstructionEditor(record_.Type(), env_);
  if (editor_) editor_->Load(record_);
}

std::string InstructionHost::InstructionLabel() const {
  std::string name;
  if (!NamesOf(env_).Lookup(NameTable::kInstruction, record_.Type(), name)) return Tr("无");
  return name;
}

std::string InstructionHost::LineLabel() const {
  char text[16];
  std::snprintf(text, sizeof text, "%03d", line_ + 1);
  return text;
}

int InstructionHost::AxisCount() const {
  // An unset count of zero or less shows 4 axes; larger counts are capped at kAxisCountMax.
  if (env_.axis_count <= 0) return 4;
  return env_.axis_count > kAxisCountMax ? kAxisCountMax : env_.axis_count;
}

std::string InstructionHost::PositionText(int axis) const { return FormatNumber(AxisUserPosition(env_, axis)); }

std::vector<std::string> InstructionHost::CoordinateEntries() const {
  std::vector<std::string> entries{kTemporaryCoordinateSystem};
  for (std::string& e : CoordinateSystemEntries(*env_.factory)) entries.push_back(std::move(e));
  return entries;
}

std::vector<std::string> InstructionHost::RatioEntries() { return {" x 1", " x 10", " x 100"}; }

std::vector<int> InstructionHost::ApplyPulses(const std::vector<int32_t>& pulses) {
  std::vector<int> changed;
  const size_t n = std::min(size_t(AxisCount()), pulses.size());
  for (size_t k = 0; k < n; ++k) {
    if (pulses[k] == env_.pulses[k]) continue;
    env_.pulses[k] = pulses[k];
    changed.push_back(int(k));
  }
  memory_.shown_pulses = env_.pulses;
  return changed;
}

HandwheelChange InstructionHost::ApplyHandwheel(const std::vector<int32_t>& values) {
  if (values.size() < 3) return HandwheelChange::kNone;
  const int32_t axis = values[0], ratio = values[1], key = values[2];
  // Axis wins over ratio and ratio over the key, and negative axis or ratio readings are ignored;
  // the key teaches only when it changes to a nonzero value.
  if (axis >= 0 && axis != wheel_axis_) {
    wheel_axis_ = axis;
    return HandwheelChange::kShowAxis;
  }
  if (ratio >= 0 && ratio != wheel_ratio_) {
    wheel_ratio_ = ratio;
    return HandwheelChange::kShowRatio;
  }
  if (key == teach_key_) return HandwheelChange::kNone;
  teach_key_ = key;
  return key != 0 ? HandwheelChange::kTeach : HandwheelChange::kNone;
}

void InstructionHost::ChooseHandwheel(int axis, int ratio) {
  wheel_axis_ = axis;
  wheel_ratio_ = ratio;
}

TeachAction InstructionHost::TeachStep() {
  ++teach_presses_;
  // The press count grows before the editor is asked, so the first press is 1; without an editor
  // every press confirms.
  if (!editor_) return TeachAction::kConfirm;
  const TeachAction action = editor_->TeachFor(teach_presses_);
  if (action != TeachAction::kConfirm) editor_->Teach(action);
  return action;
}

StoreResult InstructionHost::Confirm(const std::string& comment) {
  if (editor_) {
    StoreResult stored = editor_->Store(record_);
    if (!stored.ok) return stored;
  }
  // The comment changes only after a successful store.
  comment_ = LimitComment(comment);
  return StoreResult::Ok();
}

}  // namespace zel
