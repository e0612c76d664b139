#pragma once
// The four input/output relation pages: input lock and input trigger (an input in a state sets an
// output), output interlock and output same action (groups of outputs). Each edits a working copy
// that reaches the factory settings only when the page is left and its check passes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "settings/factory_settings.h"

namespace zel {

// The name of port `code` (0-based, as the port chooser returns it).
using PortNamer = std::function<std::string(int)>;

enum class IoRelationKind { kInputLock, kInputTrigger };
enum class OutputGroupKind { kInterlock, kSameAction };

// ---- the checks

// The entries of a relation section: those before the first without an input port.
std::vector<IoRelation> RelationList(const IoRelationSection& section);
void StoreRelationList(const std::vector<IoRelation>& list, IoRelationSection& section);
// Adding (`adding`) or replacing with `entry` in a list of `count` entries: "" when allowed, else the
// refusal ("已达最大设置数量，无法再增加！" when adding to a full list, "输入端口或者输出端口没有选择！"
// when a port is missing).
std::string RelationEntryRefusal(const IoRelation& entry, size_t count, bool adding);
// The leave check: "" when every entry has both ports, else the message for the first that lacks one.
std::string MissingPortMessage(const std::vector<IoRelation>& list, IoRelationKind kind);

using OutputGroups = std::vector<std::vector<uint8_t>>;  // ports counted from 1
OutputGroups GroupList(const OutputGroupSection& section);
void StoreGroupList(const OutputGroups& groups, OutputGroupSection& section);
// The leave check of a group page: "" when no output is in two of its groups nor in a group of the
// other relation `other`, else the message for the first such output.
std::string OutputGroupConflict(const OutputGroups& groups, OutputGroupKind kind, const OutputGroupSection& other,
                                const PortNamer& output_name);

// ---- "输入锁定" and "输入触发"

class IoRelationPresenter {
 public:
  static constexpr int kColumns = 5;  // "组", "输入端", "状态", "输出端", "状态"

  IoRelationPresenter(FactorySettings& settings, IoRelationKind kind, PortNamer input_name, PortNamer output_name);
  IoRelationKind Kind() const { return kind_; }

  // Page shown: the working copy becomes the model's list, nothing selected, the fields empty.
  void Shown();
  int Count() const { return int(working_.size()); }
  std::string CellText(int row, int column) const;

  // The entry the fields hold: selecting a row copies it there; the choosers and radio buttons edit it.
  void Select(int row);
  int Selected() const { return selected_; }
  const IoRelation& Fields() const { return fields_; }
  std::string FieldInputText() const;
  std::string FieldOutputText() const;
  void ChooseInput(int code) { fields_.in = uint8_t(code + 1); }
  void ChooseOutput(int code) { fields_.out = uint8_t(code + 1); }
  void SetInputState(int state) { fields_.inSt = uint8_t(state ? 1 : 0); }
  void SetOutputState(int state) { fields_.outSt = uint8_t(state ? 1 : 0); }

  // "新增", "修改", "删除": "" when done, else the refusal. Adding selects the new entry.
  std::string Add();
  std::string Modify();
  bool Delete();

  // "" and the working copy stored into the model, or the message (the page stays).
  std::string LeaveCheck();
  bool Dirty() const { return dirty_; }
  void ClearDirty() { dirty_ = false; }
  FactorySection Section() const;

 private:
  IoRelationSection& Model() const;

  FactorySettings& settings_;
  IoRelationKind kind_;
  PortNamer input_name_, output_name_;
  std::vector<IoRelation> working_;
  IoRelation fields_;
  int selected_ = -1;
  bool dirty_ = false;
};

// ---- "输出互锁" and "输出同动"

class OutputGroupPresenter {
 public:
  OutputGroupPresenter(FactorySettings& settings, OutputGroupKind kind, PortNamer output_name);
  OutputGroupKind Kind() const { return kind_; }

  void Shown();
  int GroupCount() const { return int(working_.size()); }
  std::string GroupLabel(int group) const;     // "组1"...
  std::string GroupOutputs(int group) const;   // the outputs' names, "、" between them
  int OutputCount(int group) const;
  std::string OutputText(int group, int index) const;

  void SelectGroup(int group);
  int SelectedGroup() const { return group_; }
  void SelectOutput(int index);
  int SelectedOutput() const { return output_; }

  // "新增一组": "" or "最多只能增加24组". The new group is selected.
  std::string AddGroup();
  bool DeleteGroup();
  // Asked before the output chooser opens: "" or "请先选择一个组来向其增加输出端口".
  std::string AddOutputRefusal() const;
  // The chosen output into the selected group, unless it is there already or the group is full.
  bool AddOutput(int code);
  // "删除输出端口": "" or "请先选择一个组来删除其中的输出端口！"; removes the selected output.
  std::string DeleteOutput();

  std::string LeaveCheck();
  bool Dirty() const { return dirty_; }
  void ClearDirty() { dirty_ = false; }
  FactorySection Section() const;

 private:
  OutputGroupSection& Model() const;
  const OutputGroupSection& Other() const;

  FactorySettings& settings_;
  OutputGroupKind kind_;
  PortNamer output_name_;
  OutputGroups working_;
  int group_ = -1;
  int output_ = -1;
  bool dirty_ = false;
};

}  // namespace zel
