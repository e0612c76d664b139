/*
 * Keeps the watched-variable list of the debug page's variables popup. Rows are added at most once
 * per id, can be ticked, and ticked rows are removed together. Refreshing reads one group of up to
 * kGroupSize ids at a time: NextGroup picks the ids, ReadVariableGroup reads them over the link,
 * and Apply writes the changed value texts into the rows with those ids. PressSet checks the id
 * field before a value is written.
 */
#include "pages/debug/debug_watch.h"

#include <cstdio>
#include <cstdlib>

#include "link/commands.h"
#include "pages/choosers/variable_chooser.h"
#include "pages/debug/debug_texts.h"
#include "settings/system_settings.h"
#include "platform/translation.h"

namespace zel {

namespace {

// Translates the format with Tr, then formats into a 128-byte buffer; snprintf cuts off any longer
// result.
template <typename... Args>
std::string Format(const char* format, Args... args) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, Tr(format), args...);
  return buffer;
}

}  // namespace

bool VariableWatch::Add(int id) {
  for (const WatchedVariable& row : rows_)
    if (row.id == id) return false;
  const std::string alias = VariableAlias(settings_, id);
  WatchedVariable row;
  row.id = id;
  // Id 5 with the alias "x" gives "5(x):"; without an alias it gives "5 ".
  row.label = alias.empty() ? Format("%d ", id) : Format("%d(%s):", id, alias.c_str());
  rows_.push_back(row);
  return true;
}

void VariableWatch::RemoveTicked() {
  std::vector<WatchedVariable> kept;
  for (const WatchedVariable& row : rows_)
    if (!row.ticked) kept.push_back(row);
  rows_ = std::move(kept);
}

void VariableWatch::SetTicked(size_t row, bool ticked) {
  if (row < rows_.size()) rows_[row].ticked = ticked;
}

void VariableWatch::HeaderClicked() {
  bool all = true;
  // all starts true, so with no rows nothing changes. When every row is ticked, all ticks clear;
  // otherwise every row becomes ticked.
  for (const WatchedVariable& row : rows_) all = all && row.ticked;
  for (WatchedVariable& row : rows_) row.ticked = !all;
}

std::string VariableWatch::IdField(size_t row) const { return row < rows_.size() ? std::to_string(rows_[row].id) : std::string(); }

bool VariableWatch::PressSet(const std::string& id_field, const std::string& value_field, uint16_t& id, double& value,
                             std::string& notice) const {
  // An empty or mistyped id names no variable, rather than variable 0.
  int32_t typed = 0;
  if (ReadVariableId(id_field, typed) != DigitsRead::kOk) {
    notice = debug_text::kInvalidVariable;
    return false;
  }
  id = uint16_t(typed);
  // strtod with no end pointer turns text that is not a number into 0 without any notice.
  value = std::strtod(value_field.c_str(), nullptr);
  return true;
}

std::vector<int> VariableWatch::NextGroup() {
  // Starts over when rows were removed since the last call and the group now lies past the end.
  if (group_ * kGroupSize >= rows_.size()) group_ = 0;
  std::vector<int> ids;
  for (size_t i = group_ * kGroupSize; i < rows_.size() && ids.size() < kGroupSize; ++i) ids.push_back(rows_[i].id);
  ++group_;
  // With 10 rows, the first call gives rows 0..7 and moves group_ to 1. The next call gives rows 8
  // and 9, and 16 >= 10 brings group_ back to 0.
  if (group_ * kGroupSize >= rows_.size()) group_ = 0;
  return ids;
}

bool VariableWatch::Apply(const std::vector<int>& ids, const std::vector<std::optional<double>>& values) {
  bool changed = false;
  for (size_t i = 0; i < ids.size() && i < values.size(); ++i) {
    // A failed read leaves the row's previous text in place.
    if (!values[i]) continue;
    for (WatchedVariable& row : rows_) {
      if (row.id != ids[i]) continue;
      std::string text = ValueText(row.id, *values[i]);
      if (text != row.value) {
        row.value = std::move(text);
        changed = true;
      }
    }
  }
  return changed;
}

std::string VariableWatch::ValueText(int id, double value) {
  // Below 512 the value is truncated toward zero, so 3.7 shows "3"; from 512 it shows three
  // decimals, so 1.5 shows "1.500".
  return id < kFirstFloatId ? Format("%d", int(value)) : Format("%0.03lf", value);
}

std::vector<std::optional<double>> ReadVariableGroup(LinkSession& session, const std::vector<int>& ids) {
  std::vector<std::optional<double>> values;
  for (int id : ids) {
    double value = 0;
    // Yields one entry per id, in the same order, so Apply can pair ids and values by index.
    values.push_back(ReadVariable(session, uint16_t(id), value) ? std::optional<double>(value) : std::nullopt);
  }
  return values;
}

}  // namespace zel
