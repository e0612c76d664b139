/*
 * Edits a table of per-axis factory settings in two ways: directly in a list cell (EditCell,
 * ToggleCell), or through a panel that holds a copy of the selected row (Select, SetPanelChoice,
 * SetPanelText, Modify, ApplyToAll). Each column is an AxisField whose read and write callbacks
 * move Cells between the FactorySettings and the presenter. Typed text is parsed by ParseTyped and
 * then passed to the field's accept check. Panel edits reach the settings only in Modify. Every
 * store sets dirty_, which Shown clears.
 */
#include "pages/factory/axis_list_presenter.h"

#include <cmath>

#include "core/checked_value.h"
#include "pages/factory/factory_checks.h"
#include "pages/factory/factory_texts.h"
#include "platform/text.h"
#include "platform/translation.h"

namespace zel {
namespace {

// Only these editors take typed text; toggles and choices are set by index instead.
bool Typed(CellEditor e) { return e == CellEditor::kReal || e == CellEditor::kInteger || e == CellEditor::kText; }

// The field's name in a refusal: its header without the unit in brackets ("脉冲宽度(us)").
std::string FieldName(const std::string& header) { return header.substr(0, header.find('(')); }

// A typed text into the cell's value; the refusal text, or "".
std::string ParseTyped(const AxisField& field, const FactorySettings& fs, int row, const std::string& text,
                       Cell& cell) {
  if (field.editor == CellEditor::kText) {
    cell.text = text;
    // The limit counts UTF-16 units, not UTF-8 bytes, and the cut is made on the UTF-16 form so
    // that a multi-byte character is not split in its bytes.
    if (field.max_chars > 0 && Utf16Length(text) > size_t(field.max_chars)) {
      cell.text = Utf16ToUtf8(Utf8ToUtf16(text).substr(0, size_t(field.max_chars)));
    }
    return "";
  }
  // Without a range of its own the field's accept check bounds the value; the text must still be a number.
  const ValueRange range = field.range ? field.range(fs, row) : ValueRange{-1e15, 1e15, false, ""};
  double value = 0.0;
  if (CheckValueText(text, range, value) != ValueCheck::kOk)
    return field.range ? ValueRefusal(FieldName(field.header), range) : TrArgs("%1应为数字", {Tr(FieldName(field.header))});
  // An integer field is truncated only when it has no accept check (3.7 becomes 3); with a check,
  // the check sees the fraction as typed.
  cell.number = field.editor == CellEditor::kInteger && !field.accept ? std::trunc(value) : value;
  // A parsed cell carries its number; the text is cleared.
  cell.text.clear();
  return "";
}

}  // namespace

AxisListPresenter::AxisListPresenter(const AxisPageTable& table, FactorySettings& settings)
    : table_(table), settings_(settings), panel_(table.fields.size()) {}

CellRow AxisListPresenter::ReadRow(int row) const {
  CellRow cells;
  for (const AxisField& f : table_.fields) cells.push_back(f.read(settings_, row));
  return cells;
}

std::string AxisListPresenter::CellTextAt(int row, int field) const {
  return CellText(table_.fields[size_t(field)], ReadRow(row), field);
}

void AxisListPresenter::Shown() {
  dirty_ = false;
  // Refills the panel from the settings for a selection kept from before.
  if (selected_ >= 0) Select(selected_);
}

void AxisListPresenter::Select(int row) {
  // A row out of range clears the selection and leaves one default Cell per field in the panel.
  selected_ = row >= 0 && row < table_.rows ? row : -1;
  if (selected_ < 0) {
    panel_.assign(table_.fields.size(), Cell{});
    return;
  }
  panel_ = ReadRow(selected_);
  for (size_t i = 0; i < table_.fields.size(); ++i) {
    const AxisField& f = table_.fields[i];
    // Numeric typed fields get their display text, so the panel edits what the list shows; text
    // fields already hold their text.
    if (Typed(f.editor) && f.editor != CellEditor::kText) panel_[i].text = CellText(f, panel_, int(i));
  }
}

std::vector<std::string> AxisListPresenter::PanelChoices(int field) const {
  const AxisField& f = table_.fields[size_t(field)];
  // choices_for can derive the list from the current panel values; otherwise the fixed list is
  // used.
  return f.choices_for ? f.choices_for(panel_) : f.choices;
}

void AxisListPresenter::SetPanelChoice(int field, int index) {
  // The cell's number is the choice index; panel_changed may then adjust other panel cells.
  panel_[size_t(field)].number = index;
  if (table_.panel_changed) table_.panel_changed(field, panel_);
}

void AxisListPresenter::SetPanelText(int field, const std::string& text) {
  // The text is parsed only when Modify runs.
  panel_[size_t(field)].text = text;
}

std::string AxisListPresenter::ModifyLabel() const {
  // The label names the axis only when the table asks for it and a row is selected.
  if (!table_.modify_names_axis || selected_ < 0) return fact_text::kModify;
  return FormatText(fact_text::kModifyAxis, RowName(selected_));
}

std::string AxisListPresenter::ParsePanel(CellRow& row) const {
  for (size_t i = 0; i < table_.fields.size(); ++i) {
    const AxisField& f = table_.fields[i];
    if (Typed(f.editor)) {
      // row[i] starts as the panel copy and is overwritten by the parsed value; the first refusal
      // stops the loop and nothing is stored.
      const std::string refused = ParseTyped(f, settings_, selected_, panel_[i].text, row[i]);
      if (!refused.empty()) return refused;
    }
    if (f.accept) {
      const std::string refused = f.accept(selected_, row[i]);
      if (!refused.empty()) return refused;
    }
  }
  return "";
}

void AxisListPresenter::StoreRow(int axis, const CellRow& row) {
  // Either the table stores the whole row, or each field with a write callback stores its own
  // cell.
  if (table_.store_row) {
    table_.store_row(settings_, axis, row);
  } else {
    for (size_t i = 0; i < table_.fields.size(); ++i) {
      if (table_.fields[i].write) table_.fields[i].write(settings_, axis, row[i]);
    }
  }
  // dirty_ is set even when the stored values equal the old ones.
  dirty_ = true;
}

std::string AxisListPresenter::Modify() {
  if (selected_ < 0) return table_.no_axis_to_modify;
  CellRow row = panel_;
  const std::string refused = ParsePanel(row);
  if (!refused.empty()) return refused;
  StoreRow(selected_, row);
  // Reselecting reads the row back, so the panel shows the stored values (for example, truncated
  // integers).
  Select(selected_);
  return "";
}

std::string AxisListPresenter::ApplyToAll() {
  if (selected_ < 0) return table_.no_axis_to_apply;
  // The selected row is stored first, and a refusal stops before any other axis is touched.
  const std::string refused = Modify();
  if (!refused.empty()) return refused;
  // The source is read back after the store, so the other axes receive stored values, not panel
  // text.
  const CellRow source = ReadRow(selected_);
  for (int axis = 0; axis < kAxisCount; ++axis) {
    if (axis == selected_) continue;
    CellRow row = ReadRow(axis);
    for (size_t i = 0; i < table_.fields.size(); ++i) {
      // Only fields marked apply_to_all are copied; the rest keep each axis's own values.
      if (table_.fields[i].apply_to_all) row[i] = source[i];
    }
    StoreRow(axis, row);
  }
  return "";
}

bool AxisListPresenter::Editable(int row, int field) const {
  const AxisField& f = table_.fields[size_t(field)];
  // Shown-only fields and fields without a write are never editable; the editable callback can
  // refuse individual rows.
  if (f.editor == CellEditor::kShown || !f.write) return false;
  return !f.editable || f.editable(row);
}

std::string AxisListPresenter::EditCell(int row, int field, const std::string& text) {
  // A cell that is not editable is left unchanged and yields no refusal.
  if (!Editable(row, field)) return "";
  const AxisField& f = table_.fields[size_t(field)];
  Cell cell = f.read(settings_, row);
  const Cell before = cell;
  std::string refused = ParseTyped(f, settings_, row, text, cell);
  if (refused.empty() && f.accept) refused = f.accept(row, cell);
  if (!refused.empty()) return refused;
  // The value is written only when it changed, so retyping the same value does not set dirty_.
  if (!(cell == before)) {
    f.write(settings_, row, cell);
    dirty_ = true;
  }
  return "";
}

bool AxisListPresenter::ToggleCell(int row, int field) {
  const AxisField& f = table_.fields[size_t(field)];
  if (f.editor != CellEditor::kToggle || !Editable(row, field) || f.choices.empty()) return false;
  Cell cell = f.read(settings_, row);
  // The value cycles through the choices: with two choices, 0 becomes 1 and 1 becomes 0.
  cell.number = double((int(cell.number) + 1) % int(f.choices.size()));
  f.write(settings_, row, cell);
  dirty_ = true;
  return true;
}

std::string AxisListPresenter::LeaveCheck() const {
  // Empty when the table has no leave check.
  return table_.leave_check ? table_.leave_check(settings_) : "";
}

}  // namespace zel
