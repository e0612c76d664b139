// tool/update: checks for a newer version of the editor and installs it into the installation folder,
// the parent of the folder that holds this program.
#include <QApplication>

#include "platform/paths.h"
#include "platform/program_version.h"
#include "platform/user_folder.h"
#include "ui/ui_language.h"
#include "ui/update_window.h"
#include "update/update_journal.h"

int main(int argc, char** argv) {
  if (zel::PrintVersionIfAsked(argc, argv, "update")) return 0;
  zel::EnsureRuntimeFolder();
  std::string own_folder = zel::ProgramFolder();
  size_t slash = own_folder.rfind('/');
  zel::UpdaterOptions options;
  options.install_folder = slash == std::string::npos || slash == 0 ? std::string("/") : own_folder.substr(0, slash);
  zel::SetInstallFolder(options.install_folder);
  // An update killed while replacing files is finished or rolled back before anything else reads them.
  zel::FinishInterruptedUpdate(options.install_folder);
  zel::UiLanguage language;
  if (!zel::TakeLanguageOption(argc, argv, options.install_folder, language)) return 2;
  QApplication app(argc, argv);
  // The updater lies in tool/; its texts are the installation's, one folder up.
  zel::InstallUiLanguage(app, language, options.install_folder);
  UpdateWindow window(options);
  window.show();
  window.Start();
  return app.exec();
}
