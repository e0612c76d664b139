/*
 * Lists global variable ids with their aliases from the system settings, and reads the chosen id
 * back from the field. Range and alias-only changes each rebuild the rows; a click writes the
 * row's id into the field. Confirm parses the field rather than the selected row, so a typed id
 * that no shown row carries is still accepted if it is below kVariableCount.
 */
#include "pages/choosers/variable_chooser.h"

#include <string>

#include "core/controller_rules.h"
#include "pages/choosers/chooser_texts.h"
#include "settings/system_settings.h"

namespace zel {

VariableChooser::VariableChooser(const SystemSettings& settings)
    : ListChooser(PrefixMatch::kIgnoreLatinCase), settings_(settings) { Fill(); }

void VariableChooser::SetRange(VariableRange range) {
  range_ = range;
  Fill();
}

void VariableChooser::SetAliasOnly(bool alias_only) {
  alias_only_ = alias_only;
  Fill();
}

void VariableChooser::Fill() {
  // kInteger covers [0, kFirstFloatVariable), kFloat covers [kFirstFloatVariable, kVariableCount),
  // kAll covers both.
  int first = range_ == VariableRange::kFloat ? kFirstFloatVariable : 0;
  int end = range_ == VariableRange::kInteger ? kFirstFloatVariable : kVariableCount;
  std::vector<ChooserRow> rows;
  for (int id = first; id < end; ++id) {
    // gvarName is indexed by id, so it needs an entry for each id below end.
    const std::string& alias = settings_.gvarName[size_t(id)];
    if (alias_only_ && alias.empty()) continue;
    std::string text = std::to_string(id);
    // A variable 5 with alias "speed" reads "5(speed)"; one without an alias reads just "5".
    if (!alias.empty()) text += "(" + alias + ")";
    rows.push_back({std::move(text), id});
  }
  list_.SetRows(std::move(rows));
}

void VariableChooser::Click(int row) {
  list_.Select(row);
  const ChooserRow* chosen = list_.SelectedRow();
  list_.SetEntry(chosen ? std::to_string(chosen->value) : std::string());
}

DigitsRead ReadVariableId(const std::string& text, int32_t& id) {
  DigitsRead read = ParseDigits(text, id);
  // The upper bound applies only after a successful parse; every other ParseDigits result is
  // passed on unchanged.
  if (read == DigitsRead::kOk && id >= kVariableCount) return DigitsRead::kOutOfRange;
  return read;
}

ChooserOutcome VariableChooser::Confirm() {
  int32_t id = 0;
  DigitsRead read = ReadVariableId(list_.Entry(), id);
  if (read == DigitsRead::kEmpty) return ChooserOutcome::Stay(chooser_text::kNothingChosen);
  // Non-digit text and too-large ids both get the out-of-range message.
  if (read != DigitsRead::kOk) return ChooserOutcome::Stay(chooser_text::kVariableOutOfRange);
  id_ = id;
  return ChooserOutcome::Close();
}

}  // namespace zel
