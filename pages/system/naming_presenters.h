#pragma once
// The three naming pages of the system settings: port names ("IO改名"), variable aliases ("变量别名")
// and the instruction selection ("指令"). Each edits the workspace's tables through the naming rules of
// settings/system_settings.h and writes its sections of "\data\sd2.isd" when it is left after a change.
#include <string>
#include <vector>

#include "core/dirty_flags.h"
#include "core/name_tables.h"
#include "settings/system_settings.h"

namespace zel {

class ExtensionRegistry;

// "IO改名": the 32 input names, then the 48 output names, then the 80 axis signal names.
class PortNamesPresenter {
 public:
  static constexpr int kRows = 32 + 48 + 80;
  PortNamesPresenter(NameTables& names, DirtyFlags& dirty, std::string settings_path);

  // The page is shown: its change flag starts clear.
  void Shown();
  std::string DefaultText(int row) const;
  std::string NameText(int row) const;
  void Select(int row) { selected_ = row >= 0 && row < kRows ? row : -1; }
  int Selected() const { return selected_; }
  // Renames the selected port; an empty name restores its default.
  NamingResult Modify(const std::string& name);
  NamingResult RestoreDefault();
  // Writes INPUT_NAME, OUTPUT_NAME and AIO_NAME when a name changed since the page was shown.
  void Leave();

 private:
  NameTables& names_;
  DirtyFlags& dirty_;
  std::string path_;
  int selected_ = -1;
};

// "变量别名": every global variable as "%d(%s)" or "%d", or only those with an alias.
class AliasPresenter {
 public:
  AliasPresenter(SystemSettings& settings, DirtyFlags& dirty, std::string settings_path);

  void Shown();
  void SetOnlyAliased(bool only) { only_aliased_ = only; }
  bool OnlyAliased() const { return only_aliased_; }
  // The variable numbers the list shows, in order.
  std::vector<int> Listed() const;
  std::string RowText(int number) const;
  std::string Alias(int number) const { return VariableAlias(settings_, number); }
  // Stores the alias of the variable typed in the number field (an empty alias removes it).
  NamingResult Modify(const std::string& number_text, const std::string& alias);
  // Writes GVAR_NAME when an alias changed since the page was shown.
  void Leave();

 private:
  SystemSettings& settings_;
  DirtyFlags& dirty_;
  std::string path_;
  bool only_aliased_ = false;
};

// One row of the instruction selection: a built-in instruction or a registered extension instruction.
struct InstructionRow {
  int type = 0;
  bool extension = false;
  std::string name;
  bool shown = false;  // ticked: offered by the program editor's palette
};

// "指令": every built-in instruction but the empty one, then the extension instructions, each ticked
// when the program editor offers it.
class InstructionSelectionPresenter {
 public:
  InstructionSelectionPresenter(SystemSettings& settings, NameTables& names, ExtensionRegistry& extensions,
                                DirtyFlags& dirty, std::string settings_path);

  // Fills the rows from the tables and the shown-instruction list; the change flag starts clear.
  void Shown();
  // After the extension dialog: the extension rows again, ticks of rows still there kept.
  void RefreshExtensions();
  const std::vector<InstructionRow>& Rows() const { return rows_; }
  void Select(int row) { selected_ = row >= 0 && row < int(rows_.size()) ? row : -1; }
  int Selected() const { return selected_; }
  // Ticking or clearing a box counts as a change.
  void SetShown(int row, bool shown);
  // Renames the selected instruction (at most 10 characters; empty restores the default name).
  NamingResult Modify(const std::string& name);
  NamingResult RestoreDefault();
  // Rebuilds the shown-instruction list from the ticked rows in list order and writes CMD when
  // anything changed.
  void Leave();

 private:
  void RefreshNames();

  SystemSettings& settings_;
  NameTables& names_;
  ExtensionRegistry& extensions_;
  DirtyFlags& dirty_;
  std::string path_;
  std::vector<InstructionRow> rows_;
  int selected_ = -1;
};

}  // namespace zel
