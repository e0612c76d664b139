#pragma once
// The interface language: Chinese (the language every text is written in), English, or the one of the
// system's locale; chosen on the system settings page or by --lang for one run.
#include <string>

namespace zel {

// The interface language as saved ("界面语言") and as given by --lang.
enum class UiLanguage { kChinese, kEnglish, kSystem };

// "zh", "en" or "system" (as saved and as --lang takes it); false for any other word.
bool ParseUiLanguage(const std::string& word, UiLanguage& language);
const char* UiLanguageWord(UiLanguage language);
// The language a run shows: Chinese or English; kSystem follows the locale of the environment
// (LC_ALL, LC_MESSAGES, LANG, LANGUAGE): Chinese for a "zh" locale or none, English otherwise.
UiLanguage ResolveUiLanguage(UiLanguage language);
// "zh_CN" or "en", the locale name of a resolved language (Qt's own translations use it).
const char* UiLocaleName(UiLanguage resolved);

// The saved choice of an installation: data/ui.ini, [UI] Language=zh|en|system; Chinese when the file
// or the key is missing or holds another word. Saving keeps the other lines of the file.
UiLanguage ReadSavedUiLanguage(const std::string& install_folder);
bool SaveUiLanguage(const std::string& install_folder, UiLanguage language);

}  // namespace zel
