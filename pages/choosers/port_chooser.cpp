/*
 * Builds a port chooser's rows from the controller counts and name tables, and turns a confirmed
 * entry into the selected port's code. The mode picks which tables fill the list. Confirm keeps
 * the chooser open until the entry fits the length limit, is non-empty and matches a row.
 */
#include "pages/choosers/port_chooser.h"

#include "core/name_tables.h"
#include "pages/choosers/chooser_texts.h"
#include "platform/text.h"
#include "settings/model_counts.h"

namespace zel {
namespace {

// Codes run from first_code upward, and a code whose name lookup fails gets no row, so row index
// and code can differ: count 3, first_code 32, no name for k=1 gives rows carrying 32 and 34.
void AddNamed(std::vector<ChooserRow>& rows, const NameTables& names, NameTable table, int count, int first_code) {
  for (int k = 0; k < count; ++k) {
    std::string name;
    if (names.Lookup(table, k, name)) rows.push_back({std::move(name), first_code + k});
  }
}

}  // namespace

PortChooser::PortChooser(PortChooserMode mode, const ControllerCounts& counts, const NameTables& names)
    : ListChooser(PrefixMatch::kIgnoreLatinCase) {
  std::vector<ChooserRow> rows;
  if (mode == PortChooserMode::kOutputs) {
    AddNamed(rows, names, NameTable::kOutput, counts.outputs, 0);
  } else {
    AddNamed(rows, names, NameTable::kInput, counts.inputs, 0);
    if (mode == PortChooserMode::kInputsAndAxisPorts)
      AddNamed(rows, names, NameTable::kAxisPort, kAxisPortsPerAxis * counts.axes, kFirstAxisPortCode);
  }
  list_.SetRows(std::move(rows));
}

ChooserOutcome PortChooser::Confirm() {
  // The length is counted in UTF-16 units and is checked before emptiness, so an over-long entry
  // is refused for its length even if it matches a row.
  if (Utf16Length(list_.Entry()) > size_t(kMaxPortChoiceChars))
    return ChooserOutcome::Stay(TextWithNumber(chooser_text::kNameTooLong, kMaxPortChoiceChars));
  if (list_.Entry().empty()) return ChooserOutcome::Stay(chooser_text::kNothingChosen);
  const ChooserRow* row = list_.SelectedRow();
  if (row == nullptr) return ChooserOutcome::Stay(chooser_text::kWrongChoice);
  code_ = row->value;
  return ChooserOutcome::Close();
}

}  // namespace zel
