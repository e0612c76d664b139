#pragma once
// The interface language of the Qt programs: "--lang zh|en|system" for one run, else the choice saved
// on the system settings page. The texts of the views and of the core come from the installation's
// .qm file; Qt's own texts (the standard dialogs' buttons) follow the same language.
#include <QString>

#include <string>

#include "platform/ui_language.h"

class QCoreApplication;

namespace zel {

// Takes "--lang WORD" / "--lang=WORD" out of argc/argv (call before the application object is made,
// so no program sees the option as an argument). `language` is the word's language, or the saved
// choice of `install_folder` when there is no option. False (with a line on standard error) for a
// word other than zh, en or system, or a missing word.
bool TakeLanguageOption(int& argc, char** argv, const std::string& install_folder, UiLanguage& language);

// Loads the texts of `language` (resolved against the environment when it is kSystem) from the
// installation whose programs lie in `program_folder` and installs the translators into `app`; Chinese
// loads no texts of ours. When the English file cannot be read the run stays Chinese and a line on
// standard error says why. The language shown.
UiLanguage InstallUiLanguage(QCoreApplication& app, UiLanguage language, const std::string& program_folder);

// Qt's own translations (qtbase) of `resolved`, from Qt's translations folder, installed into `app`.
// False when Qt ships none for it.
bool LoadQtTranslations(QCoreApplication& app, UiLanguage resolved);

// The texts the system settings page shows for the choice, in the order of its list.
QString UiLanguageChoiceText(UiLanguage language);

}  // namespace zel
