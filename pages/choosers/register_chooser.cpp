/*
 * Lists the register catalogue's entries as numbered rows, optionally limited to axis or global
 * entries, and returns the identifier of the row matching the typed entry. Every filter change
 * rebuilds the rows from the catalogue.
 */
#include "pages/choosers/register_chooser.h"

#include "pages/choosers/chooser_texts.h"
#include "settings/catalogues.h"
#include "core/number_text.h"

namespace zel {

RegisterChooser::RegisterChooser(const RegisterCatalogue& catalogue)
    : ListChooser(PrefixMatch::kIgnoreLatinCase), catalogue_(catalogue) { Fill(); }

void RegisterChooser::SetFilter(RegisterFilter filter) {
  filter_ = filter;
  Fill();
}

void RegisterChooser::Fill() {
  std::vector<ChooserRow> rows;
  const std::vector<RegisterInfo>& entries = catalogue_.Entries();
  for (size_t id = 0; id < entries.size(); ++id) {
    const RegisterInfo& entry = entries[id];
    // The first unnamed entry ends the list, so named entries after it are never shown.
    if (entry.name.empty()) break;
    bool global = entry.isG != 0;
    if ((filter_ == RegisterFilter::kAxis && global) || (filter_ == RegisterFilter::kGlobal && !global)) continue;
    // The shown number is id + 1 but the row carries the raw index: entry 0 reads "1、…" and yields
    // identifier 0.
    rows.push_back({NumberedEntry(id + 1, entry.name), int32_t(id)});
  }
  list_.SetRows(std::move(rows));
}

ChooserOutcome RegisterChooser::Confirm() {
  // Confirm goes by the first row whose text begins with the typed entry, not by a highlighted
  // row; no such row keeps the chooser open.
  int row = list_.FirstRowBeginningWith(list_.Entry());
  if (row < 0) return ChooserOutcome::Stay(chooser_text::kNothingChosen);
  id_ = list_.Rows()[size_t(row)].value;
  return ChooserOutcome::Close();
}

}  // namespace zel
