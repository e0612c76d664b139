/*
 * Edits four relation tables of the factory settings: input lock and input trigger entries, and
 * output interlock and output same-action groups. Each presenter copies its section into a working
 * list in Shown, and every edit changes only that list. LeaveCheck validates the list, then writes
 * it back to the settings and raises dirty_ only when it differs from what is stored. In the
 * stored sections a list ends at the first zero port, so the check must reject incomplete entries
 * before anything is written.
 */
#include "pages/relations/relation_presenters.h"

#include <algorithm>
#include <cstdio>

#include "pages/relations/relation_texts.h"
#include "platform/translation.h"

namespace zel {

namespace {

// The pages' messages mix "%d" and "%s" in their own orders.
template <class... Args>
std::string Format(const char* format, Args... args) {
  char buffer[512];
  // Snprintf cuts text that passes 511 bytes.
  std::snprintf(buffer, sizeof buffer, Tr(format), args...);
  return buffer;
}

// A port by its name, or by its number counted from 1 when it has none (a port the name tables do not
// cover still shows in the lists).
std::string PortName(const PortNamer& namer, uint8_t port) {
  // Ports count from 1 and the namer from 0; for example, port 3 asks namer(2), and if no name
  // comes back the text is "3".
  std::string name = namer ? namer(port - 1) : std::string();
  return name.empty() ? std::to_string(port) : name;
}

// An entry's port: "" when none is chosen.
std::string PortText(const PortNamer& namer, uint8_t port) { return port == 0 ? "" : PortName(namer, port); }

// A port of 0 means none has been chosen.
bool HasBothPorts(const IoRelation& entry) { return entry.in != 0 && entry.out != 0; }

bool SameRelation(const IoRelation& a, const IoRelation& b) {
  // Only these four fields decide whether a stored entry and a working entry are equal.
  return a.in == b.in && a.inSt == b.inSt && a.out == b.out && a.outSt == b.outSt;
}

bool Contains(const std::vector<uint8_t>& group, uint8_t port) {
  return std::find(group.begin(), group.end(), port) != group.end();
}

}  // namespace

// ================================================================ checks

std::vector<IoRelation> RelationList(const IoRelationSection& section) {
  std::vector<IoRelation> list;
  for (const IoRelation& entry : section.entry) {
    // The first entry with no input port ends the list, and any entry stored after it is ignored.
    if (entry.in == 0) break;
    list.push_back(entry);
  }
  return list;
}

void StoreRelationList(const std::vector<IoRelation>& list, IoRelationSection& section) {
  // The whole section is reset, so the slots after the list are zero and end it.
  section = IoRelationSection{};
  // Entries past the section's capacity are dropped.
  std::copy_n(list.begin(), std::min(list.size(), section.entry.size()), section.entry.begin());
}

std::string RelationEntryRefusal(const IoRelation& entry, size_t count, bool adding) {
  // Capacity counts only when adding, because Modify replaces an entry in place.
  if (adding && count >= size_t(kIoRelationCapacity)) return relation_text::kRelationsFull;
  if (!HasBothPorts(entry)) return relation_text::kPortNotChosen;
  return "";
}

std::string MissingPortMessage(const std::vector<IoRelation>& list, IoRelationKind kind) {
  // Only the first incomplete entry is reported; it is numbered from 1, and one with both ports
  // missing gets both messages joined.
  for (size_t i = 0; i < list.size(); ++i) {
    if (HasBothPorts(list[i])) continue;
    const int number = int(i) + 1;
    std::string message;
    if (list[i].in == 0) message += Format(relation_text::kEntryWithoutInput, number);
    if (list[i].out == 0)
      message += Format(kind == IoRelationKind::kInputLock ? relation_text::kLockEntryWithoutOutput
                                                            : relation_text::kTriggerEntryWithoutOutput,
                        number);
    return message;
  }
  return "";
}

OutputGroups GroupList(const OutputGroupSection& section) {
  OutputGroups groups;
  // A negative or oversized stored count is clamped, so a bad num never reads past the array.
  const int count = std::clamp<int>(section.num, 0, kOutputGroupCapacity);
  for (int g = 0; g < count; ++g) {
    std::vector<uint8_t> outputs;
    for (uint8_t port : section.group[size_t(g)].out) {
      // A group's outputs end at its first zero port.
      if (port == 0) break;
      outputs.push_back(port);
    }
    groups.push_back(std::move(outputs));
  }
  return groups;
}

void StoreGroupList(const OutputGroups& groups, OutputGroupSection& section) {
  section = OutputGroupSection{};
  section.num = int16_t(std::min(groups.size(), section.group.size()));
  for (size_t g = 0; g < size_t(section.num); ++g)
    std::copy_n(groups[g].begin(), std::min(groups[g].size(), size_t(kOutputsPerGroup)), section.group[g].out.begin());
}

std::string OutputGroupConflict(const OutputGroups& groups, OutputGroupKind kind, const OutputGroupSection& other,
                                const PortNamer& output_name) {
  const bool interlock = kind == OutputGroupKind::kInterlock;
  const OutputGroups other_groups = GroupList(other);
  for (size_t g = 0; g < groups.size(); ++g) {
    for (uint8_t port : groups[g]) {
      const std::string name = PortName(output_name, port);
      // Contains counts a group once even if the port appears in it twice, so only a port shared
      // by two or more groups is refused; for example, a port in groups 1 and 3 gives a count of
      // 2.
      const auto in_groups = std::count_if(groups.begin(), groups.end(),
                                           [port](const std::vector<uint8_t>& group) { return Contains(group, port); });
      if (in_groups > 1)
        return Format(interlock ? relation_text::kInterlockTwice : relation_text::kSameActionTwice, name.c_str(),
                      int(in_groups));
      // A port that also appears in any group of the other kind is refused, with both group
      // numbers counted from 1; the first conflict found is the one returned.
      for (size_t h = 0; h < other_groups.size(); ++h) {
        if (Contains(other_groups[h], port))
          return Format(interlock ? relation_text::kInterlockAlsoSame : relation_text::kSameAlsoInterlock, int(g) + 1,
                        name.c_str(), int(h) + 1);
      }
    }
  }
  return "";
}

// ================================================================ 输入锁定 / 输入触发

IoRelationPresenter::IoRelationPresenter(FactorySettings& settings, IoRelationKind kind, PortNamer input_name,
                                         PortNamer output_name)
    : settings_(settings), kind_(kind), input_name_(std::move(input_name)), output_name_(std::move(output_name)) {
  // The working list starts as the stored section.
  Shown();
}

IoRelationSection& IoRelationPresenter::Model() const {
  return kind_ == IoRelationKind::kInputLock ? settings_.inlock : settings_.intrig;
}

FactorySection IoRelationPresenter::Section() const {
  return kind_ == IoRelationKind::kInputLock ? FactorySection::kInlock : FactorySection::kIntrig;
}

void IoRelationPresenter::Shown() {
  // Reloading drops any edits that were never accepted by LeaveCheck.
  working_ = RelationList(Model());
  fields_ = IoRelation{};
  selected_ = -1;
  dirty_ = false;
}

std::string IoRelationPresenter::CellText(int row, int column) const {
  if (row < 0 || row >= Count()) return "";
  const IoRelation& e = working_[size_t(row)];
  switch (column) {
    case 0: return std::to_string(row + 1);
    case 1: return PortText(input_name_, e.in);
    case 2: return e.inSt ? relation_text::kInputOpen : relation_text::kInputClosed;
    case 3: return PortText(output_name_, e.out);
    case 4: return e.outSt ? relation_text::kOutputOn : relation_text::kOutputOff;
    default: return "";
  }
}

void IoRelationPresenter::Select(int row) {
  // Any row outside the list clears the selection; the fields keep their last values.
  selected_ = row >= 0 && row < Count() ? row : -1;
  if (selected_ >= 0) fields_ = working_[size_t(selected_)];
}

std::string IoRelationPresenter::FieldInputText() const { return PortText(input_name_, fields_.in); }
std::string IoRelationPresenter::FieldOutputText() const { return PortText(output_name_, fields_.out); }

std::string IoRelationPresenter::Add() {
  // The fields are checked before they are appended, and the new row becomes selected.
  std::string refusal = RelationEntryRefusal(fields_, working_.size(), true);
  if (!refusal.empty()) return refusal;
  working_.push_back(fields_);
  selected_ = Count() - 1;
  return "";
}

std::string IoRelationPresenter::Modify() {
  // Without a selection there is nothing to modify, and no message is given.
  if (selected_ < 0) return "";
  std::string refusal = RelationEntryRefusal(fields_, working_.size(), false);
  if (!refusal.empty()) return refusal;
  working_[size_t(selected_)] = fields_;
  return "";
}

bool IoRelationPresenter::Delete() {
  if (selected_ < 0) return false;
  working_.erase(working_.begin() + selected_);
  // The row that moved into the deleted place is selected, or the new last row; an empty list
  // leaves -1 and the fields unchanged.
  if (selected_ >= Count()) selected_ = Count() - 1;
  if (selected_ >= 0) fields_ = working_[size_t(selected_)];
  return true;
}

std::string IoRelationPresenter::LeaveCheck() {
  // An incomplete entry refuses the leave before anything is stored.
  std::string message = MissingPortMessage(working_, kind_);
  if (!message.empty()) return message;
  const std::vector<IoRelation> stored = RelationList(Model());
  // Writing back only on a real change keeps dirty_ false when the edits cancel out.
  const bool same = stored.size() == working_.size() &&
                    std::equal(stored.begin(), stored.end(), working_.begin(), SameRelation);
  if (!same) {
    StoreRelationList(working_, Model());
    dirty_ = true;
  }
  return "";
}

// ================================================================ 输出互锁 / 输出同动

OutputGroupPresenter::OutputGroupPresenter(FactorySettings& settings, OutputGroupKind kind, PortNamer output_name)
    : settings_(settings), kind_(kind), output_name_(std::move(output_name)) {
  Shown();
}

OutputGroupSection& OutputGroupPresenter::Model() const {
  return kind_ == OutputGroupKind::kInterlock ? settings_.outlock : settings_.outsame;
}

const OutputGroupSection& OutputGroupPresenter::Other() const {
  return kind_ == OutputGroupKind::kInterlock ? settings_.outsame : settings_.outlock;
}

FactorySection OutputGroupPresenter::Section() const {
  return kind_ == OutputGroupKind::kInterlock ? FactorySection::kOutlock : FactorySection::kOutsame;
}

void OutputGroupPresenter::Shown() {
  working_ = GroupList(Model());
  group_ = output_ = -1;
  dirty_ = false;
}

// Groups are numbered from 1 in the label.
std::string OutputGroupPresenter::GroupLabel(int group) const { return TrArgs("组%1", {std::to_string(group + 1)}); }

int OutputGroupPresenter::OutputCount(int group) const {
  return group >= 0 && group < GroupCount() ? int(working_[size_t(group)].size()) : 0;
}

std::string OutputGroupPresenter::OutputText(int group, int index) const {
  if (index < 0 || index >= OutputCount(group)) return "";
  return PortName(output_name_, working_[size_t(group)][size_t(index)]);
}

std::string OutputGroupPresenter::GroupOutputs(int group) const {
  std::string text;
  // Names are joined by the translated "、".
  for (int i = 0; i < OutputCount(group); ++i) text += (i ? Tr("、") : "") + OutputText(group, i);
  return text;
}

void OutputGroupPresenter::SelectGroup(int group) {
  group_ = group >= 0 && group < GroupCount() ? group : -1;
  output_ = -1;
}

void OutputGroupPresenter::SelectOutput(int index) { output_ = index >= 0 && index < OutputCount(group_) ? index : -1; }

std::string OutputGroupPresenter::AddGroup() {
  if (GroupCount() >= kOutputGroupCapacity) return relation_text::kGroupsFull;
  working_.emplace_back();
  SelectGroup(GroupCount() - 1);
  return "";
}

bool OutputGroupPresenter::DeleteGroup() {
  if (group_ < 0) return false;
  working_.erase(working_.begin() + group_);
  // The group that took the deleted group's index is selected, or the last one; with no groups
  // left, -1 clears the selection.
  SelectGroup(std::min(group_, GroupCount() - 1));
  return true;
}

std::string OutputGroupPresenter::AddOutputRefusal() const {
  return group_ < 0 ? relation_text::kChooseGroupToAdd : "";
}

bool OutputGroupPresenter::AddOutput(int code) {
  if (group_ < 0 || code < 0) return false;
  std::vector<uint8_t>& outputs = working_[size_t(group_)];
  // Codes count from 0 and stored ports from 1; a port already in the group, or a full group, is
  // refused.
  const uint8_t port = uint8_t(code + 1);
  if (Contains(outputs, port) || outputs.size() >= size_t(kOutputsPerGroup)) return false;
  outputs.push_back(port);
  return true;
}

std::string OutputGroupPresenter::DeleteOutput() {
  if (group_ < 0) return relation_text::kChooseGroupToDelete;
  if (output_ < 0) return "";
  std::vector<uint8_t>& outputs = working_[size_t(group_)];
  outputs.erase(outputs.begin() + output_);
  // The next output is selected, or the last one; an empty group gives -1.
  output_ = std::min(output_, int(outputs.size()) - 1);
  return "";
}

std::string OutputGroupPresenter::LeaveCheck() {
  // Conflicts are checked against the other kind's stored section, not against any unsaved edits
  // on its page.
  std::string message = OutputGroupConflict(working_, kind_, Other(), output_name_);
  if (!message.empty()) return message;
  if (GroupList(Model()) != working_) {
    StoreGroupList(working_, Model());
    dirty_ = true;
  }
  return "";
}

}  // namespace zel
