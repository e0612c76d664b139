#pragma once
// The key mapping page: 82 rows (28 system functions, a blank row, 20 handwheel functions, a blank
// row, 32 jog functions) bound to input ports on a working copy that reaches the factory settings only
// when the page is left and no port is bound twice.
#include <functional>
#include <string>

#include "settings/factory_settings.h"

namespace zel {

class KeymapPresenter {
 public:
  // `input_name` gives the name of general input k (0-based), as the port names of the system
  // settings have it.
  KeymapPresenter(FactorySettings& settings, std::function<std::string(int)> input_name);

  static constexpr int kRows = kKeyMapCount + 1 + kHandwheelMapCount + 1 + kJogMapCount;

  // Page shown: the working copy becomes the model's bindings.
  void Shown();
  const KeymapSection& Working() const { return working_; }

  static bool IsSeparator(int row);
  static std::string FunctionName(int row);  // "" for a blank row
  static std::string HelpText(int row);
  std::string PortText(int row) const;       // the input's name, "无" when unbound
  std::string LevelText(int row) const;      // "低电平有效" / "高电平有效", "" when unbound
  int Level(int row) const;

  void Select(int row);  // blank rows select nothing
  int Selected() const { return selected_; }
  // Binds general input `input` (0-based, as the port chooser returns it) to the selected row.
  bool BindInput(int input);
  bool Unbind();
  bool SetLevel(int level);

  // "" and the working copy stored into the model, or the text naming a port bound twice (the page
  // stays).
  std::string LeaveCheck();
  bool Dirty() const { return dirty_; }
  void ClearDirty() { dirty_ = false; }

 private:
  // The port and level of a function row; false for a blank row.
  bool Slot(int row, int16_t*& port, int16_t*& level);
  int16_t* Port(int row);
  int16_t* LevelOf(int row);
  const int16_t* Port(int row) const { return const_cast<KeymapPresenter*>(this)->Port(row); }
  const int16_t* LevelOf(int row) const { return const_cast<KeymapPresenter*>(this)->LevelOf(row); }

  FactorySettings& settings_;
  std::function<std::string(int)> input_name_;
  KeymapSection working_;
  int selected_ = -1;
  bool dirty_ = false;
};

}  // namespace zel
