// zelload: downloads an existing package into one controller, without the editor. `zelload FILE.zelExe`
// opens with that package chosen.
#include <QApplication>
#include <QDir>
#include <QStringList>

#include "platform/lock_wait.h"
#include "platform/paths.h"
#include "platform/program_version.h"
#include "platform/user_folder.h"
#include "ui/lock_wait_notice.h"
#include "ui/page_context.h"
#include "ui/ui_language.h"
#include "ui/zelload/download_dlg.h"

int main(int argc, char** argv) {
  if (zel::PrintVersionIfAsked(argc, argv, "zelload")) return 0;
  zel::EnsureRuntimeFolder();
  zel::UiLanguage language;
  if (!zel::TakeLanguageOption(argc, argv, zel::InstallFolder(), language)) return 2;
  QApplication app(argc, argv);
  zel::InstallUiLanguage(app, language, zel::ProgramFolder());
  zel::LockWaitNotice lock_waits(zel::kDefaultLockWaitSeconds);  // a held lock is waited for aloud
  const QStringList args = QApplication::arguments();
  const QString package = args.size() > 1 ? QDir::current().absoluteFilePath(args.at(1)) : QString();
  const QString simulator = QString::fromStdString(zel::ProgramFolder()) + "/zelsim";
  zel::PopupMessageBox messages;
  zel::CQorCtr_DownloadDlg dialog(messages, zel::InstallFolder(), package, simulator);
  dialog.resize(1000, 560);
  dialog.show();
  return app.exec();
}
