/*
 * Keeps the list position of the saved interface language and saves a new choice through
 * SaveUiLanguage.
 */
#include "pages/system/language_setting.h"

namespace zel {

namespace {

int IndexOf(UiLanguage language) {
  const std::vector<UiLanguage>& choices = LanguageSetting::Choices();
  for (size_t i = 0; i < choices.size(); ++i)
    if (choices[i] == language) return int(i);
  // A saved language not in the list shows as position 0, Chinese.
  return 0;
}

}  // namespace

LanguageSetting::LanguageSetting(std::string install_folder)
    : folder_(std::move(install_folder)), selected_(IndexOf(ReadSavedUiLanguage(folder_))) {}

const std::vector<UiLanguage>& LanguageSetting::Choices() {
  static const std::vector<UiLanguage> choices = {UiLanguage::kChinese, UiLanguage::kEnglish, UiLanguage::kSystem};
  return choices;
}

std::string LanguageSetting::Choose(int index) {
  // Bad indices and the current choice return without writing; selected_ moves only after a
  // successful save.
  if (index < 0 || size_t(index) >= Choices().size() || index == selected_) return std::string();
  if (!SaveUiLanguage(folder_, Choices()[size_t(index)])) return language_text::kSaveFailed;
  selected_ = index;
  return std::string();
}

}  // namespace zel
