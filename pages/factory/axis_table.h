#pragma once
// The per-axis factory pages as data: a row per axis (the speed page adds the interpolation path), a
// column per field, and for each field how it is read from and written to the factory settings, which
// editor it takes, its choices and its range. One list view and one presenter serve all six pages.
#include <string>
#include <vector>

#include "compile/setting_ranges.h"
#include "settings/factory_settings.h"

namespace zel {

// One cell's value: a number (a real, an integer, a choice index, a flag) or a text.
struct Cell {
  double number = 0.0;
  std::string text;
  bool operator==(const Cell& o) const { return number == o.number && text == o.text; }
};
using CellRow = std::vector<Cell>;

enum class CellEditor {
  kShown,    // derived, never edited
  kText,     // a line of text
  kReal,     // a real number typed in
  kInteger,  // a number typed in and truncated
  kChoice,   // one entry of a list
  kToggle,   // a double click steps to the next entry of the list
  kCheck,    // a check box; the list shows choices[1] when ticked, choices[0] when not
};

struct AxisField {
  std::string header;
  CellEditor editor = CellEditor::kReal;
  std::vector<std::string> choices;  // kChoice and kToggle
  int decimals = 3;                  // kReal and kShown
  int max_chars = 0;                 // kText: longest text the editor takes
  bool listed = true;                // false: only in the edit controls (the axis name is the row's)
  bool apply_to_all = false;         // copied by "应用到所有轴"
  std::string help;                  // shown in "说明" when the column is selected
  Cell (*read)(const FactorySettings& fs, int row) = nullptr;
  void (*write)(FactorySettings& fs, int row, const Cell& cell) = nullptr;
  // The range a typed number must lie in (kReal and kInteger), with the settings as they are; null:
  // any number.
  ValueRange (*range)(const FactorySettings& fs, int row) = nullptr;
  // Checks (and may normalise) a value before it is stored; the refusal text, or "" to accept.
  std::string (*accept)(int row, Cell& cell) = nullptr;
  // Rows where the field can be edited (null: every row).
  bool (*editable)(int row) = nullptr;
  // Choices that depend on the other fields of the row (null: `choices`).
  std::vector<std::string> (*choices_for)(const CellRow& row) = nullptr;
};

enum class AxisPageStyle {
  kEditPanel,  // a row fills the edit controls; "修改" and "应用到所有轴" store them
  kInPlace,    // cells are edited where they are
};

struct AxisPageTable {
  FactorySection section;
  AxisPageStyle style;
  int rows = kAxisCount;
  std::vector<AxisField> fields;
  std::string intro;               // the page's own note under the list
  std::string no_axis_to_modify;   // "修改" without a selected row
  std::string no_axis_to_apply;    // "应用到所有轴" without a selected row
  bool modify_names_axis = false;  // the button reads "修改 %s" with the axis name
  bool toggle_on_click = false;    // toggle cells step on one click (else on a double click)
  // Stores a whole row of the panel (null: each field's write). Pages whose fields share a bit set
  // rebuild it here from zero.
  void (*store_row)(FactorySettings& fs, int axis, const CellRow& row) = nullptr;
  // Runs when the page is left: the refusal text, or "" to let the user go.
  std::string (*leave_check)(const FactorySettings& fs) = nullptr;
  // Reacts to a panel change of field `field` (the motor page re-fills the feedback direction).
  void (*panel_changed)(int field, CellRow& row) = nullptr;
};

// The six pages.
const AxisPageTable& UsuallyTable();  // "常规"
const AxisPageTable& MotorTable();    // "电机"
const AxisPageTable& AioTable();      // "轴IO"
const AxisPageTable& VelTable();      // "速度"
const AxisPageTable& HomeTable();     // "搜零"
const AxisPageTable& CompenTable();   // "间隙补偿"

// The name the row is shown with: the axis name, or "插补轨迹" for the speed page's last row.
std::string AxisRowName(const FactorySettings& fs, int row);
// The text a cell is shown with.
std::string CellText(const AxisField& field, const CellRow& row, int index);

}  // namespace zel
