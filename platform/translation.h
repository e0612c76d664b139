#pragma once
// The texts of the interface. Every text the suite shows is written in Chinese, the source language;
// Tr() gives its translation in the language chosen for this run, read from the Qt Linguist release
// file (.qm) of the installation, or the Chinese text itself when there is none. The catalogue is
// chosen once at start, before any worker runs, and only read afterwards.
#include <initializer_list>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/ui_language.h"

namespace zel {

// The texts of one .qm file: translations by context and source, and by source alone.
class TranslationCatalogue {
 public:
  // False (and the catalogue left empty) when the file cannot be read or is no .qm file.
  bool Load(const std::string& path);
  // The translation of `source` in `context`, else in any context; nullptr when there is none.
  const std::string* Find(const char* context, const char* source) const;
  size_t Size() const { return by_source_.size(); }

 private:
  std::map<std::pair<std::string, std::string>, std::string> by_context_;
  std::unordered_map<std::string, std::string> by_source_;
};

// The release file of `language` in the installation whose programs lie in `program_folder`:
// program_folder/translations/zelworks_en.qm; empty for Chinese.
std::string TranslationFile(const std::string& program_folder, UiLanguage resolved);

// Chooses the texts of this run: `resolved` Chinese uses none; English loads its release file. False
// when that file is missing or damaged (the Chinese texts stay).
bool UseUiLanguage(const std::string& program_folder, UiLanguage resolved);
// The catalogue in use (empty for Chinese).
const TranslationCatalogue& ActiveTranslations();

// `source` in the language of this run.
const char* Tr(const char* source);
std::string Tr(const std::string& source);

// `source`, a whole sentence, in the language of this run with %1 … %9 replaced by `args`, so each
// language places the values where its own word order wants them. The markers are replaced in one
// pass: a value that itself holds "%2" stays as it is; a marker without a value stays too.
std::string TrArgs(const char* source, std::initializer_list<std::string> args);

}  // namespace zel
