/*
 * Picks the interface language for one run and installs the Qt translators that carry it.
 * TakeLanguageOption strips the --lang option from the command line before the application object
 * exists. InstallUiLanguage then resolves the choice and loads the program's texts. It installs
 * Qt's own qtbase texts and, for any language but Chinese, a translator that answers from the
 * shared catalogue.
 */
#include "ui/ui_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/translation.h"

#include <cstdio>
#include <cstring>

namespace zel {
namespace {

// Answers Qt's lookups from the catalogue the core reads too, so a text has one translation whether
// a view asks for it with its own context or the core formats it.
class CatalogueTranslator : public QTranslator {
 public:
  using QTranslator::QTranslator;
  // Looks the text up only by context and source; the disambiguation and plural count play no
  // part. An empty QString means no translation here, so Qt moves on to the next installed
  // translator.
  QString translate(const char* context, const char* source, const char* disambiguation = nullptr,
                    int n = -1) const override {
    const std::string* found = ActiveTranslations().Find(context, source);
    return found ? QString::fromStdString(*found) : QString();
  }
  bool isEmpty() const override { return ActiveTranslations().Size() == 0; }
};

}  // namespace

// Starts from the saved choice, then compacts argv in place, with kept as the next free slot. For
// prog --lang en file, "file" moves to slot 1, argc becomes 2 and argv[2] is set to null. A
// missing word returns at once; an unknown word is reported but scanning goes on, so later options
// are still removed.
bool TakeLanguageOption(int& argc, char** argv, const std::string& install_folder, UiLanguage& language) {
  language = ReadSavedUiLanguage(install_folder);
  int kept = 1;
  bool ok = true;
  for (int i = 1; i < argc; ++i) {
    const char* word = nullptr;
    if (std::strcmp(argv[i], "--lang") == 0) {
      if (i + 1 >= argc) {
        std::fputs("--lang needs a language: zh, en or system\n", stderr);
        return false;
      }
      word = argv[++i];
    } else if (std::strncmp(argv[i], "--lang=", 7) == 0) {
      word = argv[i] + 7;
    } else {
      argv[kept++] = argv[i];
      continue;
    }
    if (!ParseUiLanguage(word, language)) {
      std::fprintf(stderr, "unknown language \"%s\" for --lang: zh, en or system\n", word);
      ok = false;
    }
  }
  argv[kept] = nullptr;
  argc = kept;
  return ok;
}

bool LoadQtTranslations(QCoreApplication& app, UiLanguage resolved) {
  auto* qt = new QTranslator(&app);
  // The file name is qtbase_ followed by the locale name, looked for in Qt's own translations
  // folder; the translator is parented to app and deleted again when loading fails.
  if (!qt->load(QStringLiteral("qtbase_") + QString::fromLatin1(UiLocaleName(resolved)),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete qt;
    return false;
  }
  QCoreApplication::installTranslator(qt);
  return true;
}

UiLanguage InstallUiLanguage(QCoreApplication& app, UiLanguage language, const std::string& program_folder) {
  UiLanguage resolved = ResolveUiLanguage(language);
  if (!UseUiLanguage(program_folder, resolved)) {
    std::fprintf(stderr, "cannot read the English texts %s; the interface stays Chinese\n",
                 TranslationFile(program_folder, resolved).c_str());
    resolved = UiLanguage::kChinese;
  }
  // Qt searches translators newest first, so the catalogue translator installed after qtbase
  // answers first and qtbase covers what it leaves empty; the result of the qtbase load is not
  // checked here.
  LoadQtTranslations(app, resolved);
  if (resolved != UiLanguage::kChinese) QCoreApplication::installTranslator(new CatalogueTranslator(&app));
  return resolved;
}

QString UiLanguageChoiceText(UiLanguage language) {
  switch (language) {
    case UiLanguage::kChinese: return QStringLiteral("中文");
    case UiLanguage::kEnglish: return QStringLiteral("English");
    // Only the system entry is translated; the two language names are shown in their own language
    // in every interface.
    case UiLanguage::kSystem: return QCoreApplication::translate("zel::system", "跟随系统");
  }
  return QString();
}

}  // namespace zel
