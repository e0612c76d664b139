/*
 * Keeps an editable copy of the variable initial-value list as display rows. Set and Delete change
 * only the rows and mark the page changed; SaveIfChanged rebuilds the list from the rows and
 * writes it to the file. The list itself is touched only when the page is built and when it is
 * saved, so after a failed write the edits remain in rows_ for the next attempt.
 */
#include "pages/choosers/variables_page.h"

#include <algorithm>
#include <utility>

#include "core/checked_value.h"
#include "core/number_text.h"
#include "pages/choosers/chooser_texts.h"
#include "pages/choosers/variable_chooser.h"
#include "settings/system_settings.h"
#include "platform/translation.h"

namespace zel {

VariablesPage::VariablesPage(VariableInitList& list, const SystemSettings& settings, std::string path)
    : list_(list), settings_(settings), path_(std::move(path)) {
  for (const VariableInit& entry : list_.entries) {
    rows_.push_back({entry.id, entry.value, std::to_string(entry.id) + " ", FormatNumber(entry.value),
                     VariableAlias(settings_, entry.id)});
  }
}

VariablesPage::Fields VariablesPage::RowFields(int row) const {
  // A row outside the list gives empty id and value texts.
  if (row < 0 || size_t(row) >= rows_.size()) return {};
  const VariableRow& r = rows_[size_t(row)];
  return {std::to_string(r.id), FormatNumber(r.value)};
}

std::string VariablesPage::Set(const std::string& id_text, const std::string& value_text, int* row) {
  int32_t id = 0;
  DigitsRead read_id = ReadVariableId(id_text, id);
  // An empty field would name variable 0, which the user never chose.
  if (read_id == DigitsRead::kEmpty) return chooser_text::kEnterVariableId;
  if (read_id != DigitsRead::kOk) return chooser_text::kVariableOutOfRange;
  double value = 0.0;
  // The allowed range depends on the id; the value is checked before any row is touched, so a
  // refused value leaves the page unchanged.
  const ValueRange range = VariableValueRange(id);
  if (CheckValueText(value_text, range, value) != ValueCheck::kOk)
    return ValueRefusal(TrArgs("变量%1的值", {std::to_string(id)}), range);

  // Only the first row with this id is updated; a new id is appended at the end, not placed in id
  // order.
  auto it = std::find_if(rows_.begin(), rows_.end(), [id](const VariableRow& r) { return r.id == id; });
  if (it == rows_.end()) {
    rows_.push_back({id, value, std::to_string(id), FormatNumber(value), VariableAlias(settings_, id)});
    it = rows_.end() - 1;
  } else {
    it->value = value;
    it->valueText = FormatNumber(value);
  }
  // The reported index is that of the updated or appended row.
  if (row != nullptr) *row = int(it - rows_.begin());
  changed_ = true;
  return std::string();
}

std::string VariablesPage::Delete(const std::string& id_text) {
  int32_t id = 0;
  DigitsRead read_id = ReadVariableId(id_text, id);
  if (read_id == DigitsRead::kEmpty) return chooser_text::kEnterVariableId;
  // Non-digit or out-of-range ids delete nothing and show no message.
  if (read_id != DigitsRead::kOk) return std::string();
  auto it = std::find_if(rows_.begin(), rows_.end(), [id](const VariableRow& r) { return r.id == id; });
  if (it != rows_.end()) {
    rows_.erase(it);
    changed_ = true;
  }
  return std::string();
}

bool VariablesPage::SaveIfChanged() {
  if (!changed_) return true;
  // The list is rebuilt wholesale in row order, so deleted rows disappear and appended rows come
  // last.
  list_.entries.clear();
  for (const VariableRow& r : rows_) list_.entries.push_back({r.id, r.value});
  if (!SaveVariableInitList(path_, list_)) return false;
  // The changed mark is cleared only after a successful write.
  changed_ = false;
  return true;
}

}  // namespace zel
