#pragma once
// The variable chooser (CPopup_Gvar): the global variables of a range with their aliases; returns the
// id entered in its digits-only field.
#include <string>

#include "core/number_text.h"
#include "pages/choosers/chooser_list.h"

namespace zel {

struct SystemSettings;

enum class VariableRange {
  kAll,      // "显示全部全局变量"
  kInteger,  // "只显示整型全局变量": 0..511
  kFloat,    // "只显示浮点型全局变量": 512..1023
};

// Reads a variable id field: kOutOfRange for an id of 1024 or more, kNotDigits for anything but 0-9.
DigitsRead ReadVariableId(const std::string& text, int32_t& id);

class VariableChooser : public ListChooser {
 public:
  // Aliases come from `settings`; the chooser opens on all variables.
  explicit VariableChooser(const SystemSettings& settings);

  // Rows "%d(%s)" (id and alias) or "%d", each carrying its id, in ascending order.
  void SetRange(VariableRange range);
  // "只显示有别名的全局变量": skip variables without an alias.
  void SetAliasOnly(bool alias_only);
  VariableRange Range() const { return range_; }
  bool AliasOnly() const { return alias_only_; }

  // A click on a row puts its id into the field; a click outside the rows (-1) empties it.
  void Click(int row) override;

  ChooserOutcome Confirm();
  // The chosen id once the chooser closed; -1 before.
  int Id() const { return id_; }

 private:
  void Fill();

  const SystemSettings& settings_;
  VariableRange range_ = VariableRange::kAll;
  bool alias_only_ = false;
  int id_ = -1;
};

}  // namespace zel
