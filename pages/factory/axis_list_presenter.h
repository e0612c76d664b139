#pragma once
// The presenter of the six per-axis factory pages, driven by the page's field table: the list's rows
// and cell texts, the edit controls of a selected axis with "修改" and "应用到所有轴", cells edited in
// place, and the check run when the page is left.
#include <string>
#include <vector>

#include "pages/factory/axis_table.h"

namespace zel {

class AxisListPresenter {
 public:
  AxisListPresenter(const AxisPageTable& table, FactorySettings& settings);

  const AxisPageTable& Table() const { return table_; }
  int Rows() const { return table_.rows; }
  std::string RowName(int row) const { return AxisRowName(settings_, row); }
  // The row's values as the model holds them, and each cell's text.
  CellRow ReadRow(int row) const;
  std::string CellTextAt(int row, int field) const;

  // Page shown: nothing edited yet.
  void Shown();
  bool Dirty() const { return dirty_; }
  void ClearDirty() { dirty_ = false; }

  // ---- edit controls (kEditPanel) ----
  // Selects a row (-1: none) and fills the edit controls with its values.
  void Select(int row);
  int Selected() const { return selected_; }
  // The value of each edit control: the choice index, the tick, or the text typed.
  const CellRow& Panel() const { return panel_; }
  std::vector<std::string> PanelChoices(int field) const;
  void SetPanelChoice(int field, int index);
  void SetPanelText(int field, const std::string& text);
  // "修改", or "修改 %s" with the selected axis's name where the page names it.
  std::string ModifyLabel() const;
  // Stores the edit controls into the selected axis. Returns the refusal text, "" when stored.
  std::string Modify();
  // "修改", then the apply-to-all fields of the selected axis copied to the 15 others.
  std::string ApplyToAll();

  // ---- cells edited in place (kInPlace) ----
  bool Editable(int row, int field) const;
  // Stores the text typed into a cell. Returns the refusal text, "" when stored (or unchanged).
  std::string EditCell(int row, int field, const std::string& text);
  // A toggle cell steps to its next entry; false when the cell does not toggle.
  bool ToggleCell(int row, int field);

  // "" when the user may leave the page, else the text to show (the page stays).
  std::string LeaveCheck() const;

 private:
  std::string ParsePanel(CellRow& row) const;
  void StoreRow(int axis, const CellRow& row);

  const AxisPageTable& table_;
  FactorySettings& settings_;
  int selected_ = -1;
  CellRow panel_;
  bool dirty_ = false;
};

}  // namespace zel
