#pragma once
// The global variables page (CED_Gvar): the initial values of the controller's global variables as
// rows of the page, written back to the variable initial-value list and its file when the page is left.
#include <string>
#include <vector>

#include "pages/choosers/chooser_list.h"

namespace zel {

struct SystemSettings;
struct VariableInitList;

struct VariableRow {
  int32_t id = 0;
  double value = 0.0;
  std::string idText;     // "%d " for rows of the list as loaded, "%d" for rows added
  std::string valueText;  // "%0.03lf"
  std::string alias;
};

class VariablesPage {
 public:
  // The rows are made from `list` in its order; `list` and the file at `path` get them back on leaving.
  VariablesPage(VariableInitList& list, const SystemSettings& settings, std::string path);

  const std::vector<VariableRow>& Rows() const { return rows_; }

  // A click on a row: the id and value texts its fields take.
  struct Fields {
    std::string id;
    std::string value;
  };
  Fields RowFields(int row) const;

  // "设置": the value of the variable in `id_text` (a digits-only field) becomes `value_text`; its row
  // changes, or a row is added. Returns the message to show, "" when set. `row` is the row set.
  std::string Set(const std::string& id_text, const std::string& value_text, int* row = nullptr);
  // "删除": removes the first row of the variable in `id_text`; nothing when there is none. Returns the
  // message to show for an empty field, else "".
  std::string Delete(const std::string& id_text);

  bool Changed() const { return changed_; }
  // Leaving the page after a change: the list is rebuilt from the rows and written. False when the
  // file could not be written (the page stays marked changed and writes again next time).
  bool SaveIfChanged();

 private:
  VariableInitList& list_;
  const SystemSettings& settings_;
  std::string path_;
  std::vector<VariableRow> rows_;
  bool changed_ = false;
};

}  // namespace zel
