/*
 * Maps the interface language to and from its saved word through one table. It resolves kSystem
 * from the environment's locale variables, and it reads and writes the saved choice in the
 * installation's data/ui.ini.
 */
#include "platform/ui_language.h"

#include <cstdlib>
#include <cstring>

#include "platform/profile_file.h"

namespace zel {
namespace {

constexpr const char* kSettingFile = "/data/ui.ini";
constexpr const char* kSection = "UI";
constexpr const char* kKey = "Language";

struct LanguageRow {
  UiLanguage language;
  const char* word;
};
constexpr LanguageRow kLanguages[] = {
    {UiLanguage::kChinese, "zh"},
    {UiLanguage::kEnglish, "en"},
    {UiLanguage::kSystem, "system"},
};

// The language part of a locale name such as "zh_CN.UTF-8" or "en_US:zh".
bool ChineseLocale(const char* value) { return std::strncmp(value, "zh", 2) == 0; }

}  // namespace

bool ParseUiLanguage(const std::string& word, UiLanguage& language) {
  for (const LanguageRow& row : kLanguages)
    if (word == row.word) {
      language = row.language;
      return true;
    }
  return false;
}

const char* UiLanguageWord(UiLanguage language) {
  for (const LanguageRow& row : kLanguages)
    if (row.language == language) return row.word;
  // A value missing from the table falls back to the first row's word, "zh".
  return kLanguages[0].word;
}

UiLanguage ResolveUiLanguage(UiLanguage language) {
  if (language != UiLanguage::kSystem) return language;
  // The first of these that is set names the locale of messages, as the C library takes it.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) {
      // A C or POSIX locale names no language, so the search moves on to LANGUAGE.
      if (std::strcmp(value, "C") == 0 || std::strcmp(value, "POSIX") == 0) break;
      return ChineseLocale(value) ? UiLanguage::kChinese : UiLanguage::kEnglish;
    }
  }
  const char* list = std::getenv("LANGUAGE");
  // Only the start of the list is tested: "zh_CN:en" gives Chinese and "en:zh" gives English.
  if (list && *list) return ChineseLocale(list) ? UiLanguage::kChinese : UiLanguage::kEnglish;
  return UiLanguage::kChinese;
}

const char* UiLocaleName(UiLanguage resolved) { return resolved == UiLanguage::kEnglish ? "en" : "zh_CN"; }

UiLanguage ReadSavedUiLanguage(const std::string& install_folder) {
  ProfileFile file(install_folder + kSettingFile);
  UiLanguage language = UiLanguage::kChinese;
  // A missing file, a missing key or an unknown word leaves the default Chinese in place.
  ParseUiLanguage(file.ReadString(kSection, kKey, "", 16), language);
  return language;
}

bool SaveUiLanguage(const std::string& install_folder, UiLanguage language) {
  ProfileFile file(install_folder + kSettingFile);
  if (!file.Writable()) return false;
  // Save runs only if WriteValue succeeded.
  return file.WriteValue(kSection, kKey, UiLanguageWord(language)) && file.Save();
}

}  // namespace zel
