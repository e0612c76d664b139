#pragma once
// The interface language of the system settings ("界面语言"): 中文, English or 跟随系统, saved in the
// installation's data/ui.ini and taken at the next start of the programs.
#include <string>
#include <vector>

#include "platform/ui_language.h"

namespace zel {

namespace language_text {
inline constexpr const char* kCaption = "界面语言";
inline constexpr const char* kNote = "选择的界面语言在下次启动软件后生效。";
inline constexpr const char* kSaveFailed = "界面语言保存失败！";
}  // namespace language_text

class LanguageSetting {
 public:
  explicit LanguageSetting(std::string install_folder);

  // The choices in list order: Chinese, English, following the system.
  static const std::vector<UiLanguage>& Choices();
  // The list position of the saved choice.
  int Selected() const { return selected_; }
  // Saves the choice at `index`; empty, or the refusal text when the file cannot be written (the saved
  // choice then stays).
  std::string Choose(int index);

 private:
  std::string folder_;
  int selected_ = 0;
};

}  // namespace zel
