/*
 * Presenters for the port name, variable alias and instruction selection pages. Each edits the
 * shared NameTables or SystemSettings through the User* functions, which mark DirtyFlags. Shown
 * clears the page's flag, and Leave writes that page's part of the settings file only while the
 * flag is set, then clears it. The port and instruction pages both use Dirty::kPortNames.
 */
#include "pages/system/naming_presenters.h"

#include <algorithm>
#include <cstdio>

#include "ext/ext_registry.h"
#include "platform/text.h"

namespace zel {
namespace {

// Where a row of the port page lies: its table and the index within it.
struct PortRow {
  PortKind kind;
  NameTable table;
  int index;
};

PortRow PortRowOf(int row) {
  // Rows 0–31 are inputs, 32–79 are outputs and 80 onward are axis signals; for example, row 40 is
  // output index 8.
  if (row < 32) return {PortKind::kInput, NameTable::kInput, row};
  if (row < 80) return {PortKind::kOutput, NameTable::kOutput, row - 32};
  return {PortKind::kAxisSignal, NameTable::kAxisPort, row - 80};
}

// A variable number as typed: decimal digits only, else -1 (out of range for the page).
int ParseVariableNumber(const std::string& text) {
  // Texts longer than 9 characters are refused before summing, so 999999999 is the largest
  // accepted value and int cannot overflow; -1 is passed on to UserSetVariableAlias.
  if (text.empty() || text.size() > 9) return -1;
  int number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}

}  // namespace

// ---------------------------------------------------------------- port names

PortNamesPresenter::PortNamesPresenter(NameTables& names, DirtyFlags& dirty, std::string settings_path)
    : names_(names), dirty_(dirty), path_(std::move(settings_path)) {}

void PortNamesPresenter::Shown() { dirty_.Set(Dirty::kPortNames, false); }

std::string PortNamesPresenter::DefaultText(int row) const {
  const PortRow p = PortRowOf(row);
  return DefaultName(p.table, p.index);
}

std::string PortNamesPresenter::NameText(int row) const {
  const PortRow p = PortRowOf(row);
  std::string name;
  names_.Lookup(p.table, p.index, name);
  return name;
}

NamingResult PortNamesPresenter::Modify(const std::string& name) {
  if (selected_ < 0) return NamingResult::kNoPortSelected;
  const PortRow p = PortRowOf(selected_);
  return UserRenamePort(names_, dirty_, p.kind, p.index, name);
}

NamingResult PortNamesPresenter::RestoreDefault() {
  if (selected_ < 0) return NamingResult::kNoPortSelected;
  const PortRow p = PortRowOf(selected_);
  return UserRestorePortName(names_, dirty_, p.kind, p.index);
}

void PortNamesPresenter::Leave() {
  if (!dirty_.IsSet(Dirty::kPortNames)) return;
  // A change to any one port name writes all three kinds.
  for (PortKind kind : {PortKind::kInput, PortKind::kOutput, PortKind::kAxisSignal}) SavePortNames(path_, kind, names_);
  dirty_.Set(Dirty::kPortNames, false);
}

// ---------------------------------------------------------------- variable aliases

AliasPresenter::AliasPresenter(SystemSettings& settings, DirtyFlags& dirty, std::string settings_path)
    : settings_(settings), dirty_(dirty), path_(std::move(settings_path)) {}

void AliasPresenter::Shown() { dirty_.Set(Dirty::kVariableAliasesChanged, false); }

std::vector<int> AliasPresenter::Listed() const {
  std::vector<int> numbers;
  for (int n = 0; n < kGlobalVariableCount; ++n)
    if (!only_aliased_ || !settings_.gvarName[size_t(n)].empty()) numbers.push_back(n);
  return numbers;
}

std::string AliasPresenter::RowText(int number) const {
  const std::string alias = Alias(number);
  // Variable 5 with alias "speed" shows as "5(speed)"; without an alias it shows as "5".
  return alias.empty() ? std::to_string(number) : std::to_string(number) + "(" + alias + ")";
}

NamingResult AliasPresenter::Modify(const std::string& number_text, const std::string& alias) {
  return UserSetVariableAlias(settings_, dirty_, ParseVariableNumber(number_text), alias);
}

void AliasPresenter::Leave() {
  if (!dirty_.IsSet(Dirty::kVariableAliasesChanged)) return;
  SaveVariableAliases(path_, settings_);
  dirty_.Set(Dirty::kVariableAliasesChanged, false);
}

// ---------------------------------------------------------------- instruction selection

InstructionSelectionPresenter::InstructionSelectionPresenter(SystemSettings& settings, NameTables& names,
                                                             ExtensionRegistry& extensions, DirtyFlags& dirty,
                                                             std::string settings_path)
    : settings_(settings), names_(names), extensions_(extensions), dirty_(dirty), path_(std::move(settings_path)) {}

void InstructionSelectionPresenter::Shown() {
  auto is_shown = [this](int type) {
    for (uint16_t t : settings_.showID) {
      // A zero entry ends showID, so a type stored after it counts as not shown.
      if (t == 0) return false;
      if (t == type) return true;
    }
    return false;
  };
  rows_.clear();
  // Instruction code 0 is skipped, and extension rows follow the built-in ones.
  for (const NameEntry& e : names_.Table(NameTable::kInstruction))
    if (e.code != 0) rows_.push_back({e.code, false, e.name, is_shown(e.code)});
  for (const RegisteredExtension& x : extensions_.Entries()) rows_.push_back({x.code, true, x.name, is_shown(x.code)});
  selected_ = -1;
  dirty_.Set(Dirty::kPortNames, false);
}

void InstructionSelectionPresenter::RefreshExtensions() {
  std::vector<InstructionRow> rows;
  for (const InstructionRow& row : rows_)
    if (!row.extension) rows.push_back(row);
  for (const RegisteredExtension& x : extensions_.Entries()) {
    bool shown = false;
    for (const InstructionRow& old : rows_)
      if (old.extension && old.type == x.code) shown = old.shown;
    rows.push_back({x.code, true, x.name, shown});
  }
  // A removed extension that was ticked leaves the shown list: that is a change to write.
  for (const InstructionRow& old : rows_) {
    if (!old.extension || !old.shown) continue;
    if (!extensions_.Find(old.type)) dirty_.Set(Dirty::kPortNames);
  }
  rows_ = std::move(rows);
  if (selected_ >= int(rows_.size())) selected_ = -1;
}

void InstructionSelectionPresenter::SetShown(int row, bool shown) {
  if (row < 0 || row >= int(rows_.size())) return;
  rows_[size_t(row)].shown = shown;
  dirty_.Set(Dirty::kPortNames);
}

void InstructionSelectionPresenter::RefreshNames() {
  for (InstructionRow& row : rows_) row.name = names_.InstructionName(row.type);
}

NamingResult InstructionSelectionPresenter::Modify(const std::string& name) {
  if (selected_ < 0) return NamingResult::kNoInstructionSelected;
  const InstructionRow& row = rows_[size_t(selected_)];
  NamingResult result = NamingResult::kOk;
  if (!row.extension) {
    result = UserRenameInstruction(names_, dirty_, row.type, name);
  } else if (Utf16Length(name) > size_t(kInstructionRenameChars)) {
    result = NamingResult::kInstructionNameTooLong;
  } else if (!name.empty()) {
    // An extension instruction keeps its name in the registrations file; an empty name keeps the
    // library's registered name.
    extensions_.Rename(row.type, name);
  }
  // Names are reread after either kind of rename so that the rows show the stored name.
  RefreshNames();
  return result;
}

NamingResult InstructionSelectionPresenter::RestoreDefault() {
  if (selected_ < 0) return NamingResult::kNoInstructionSelected;
  const InstructionRow& row = rows_[size_t(selected_)];
  // An extension has no default name here, so restoring it changes nothing and reports kOk.
  if (row.extension) return NamingResult::kOk;
  const NamingResult result = UserRestoreInstructionName(names_, dirty_, row.type);
  RefreshNames();
  return result;
}

void InstructionSelectionPresenter::Leave() {
  if (rows_.empty()) return;  // never shown: there is no selection to take over
  std::array<uint16_t, kShownInstructionCapacity> list{};
  size_t count = 0;
  for (const InstructionRow& row : rows_)
    if (row.shown && count < list.size()) list[count++] = uint16_t(row.type);
  // The list takes the page's order even when nothing was ticked; only a change is written.
  settings_.showID = list;
  if (!dirty_.IsSet(Dirty::kPortNames)) return;
  SaveInstructionNames(path_, settings_, names_);
  dirty_.Set(Dirty::kPortNames, false);
}

}  // namespace zel
