#include "pages/system/backups.h"

#include "pages/system/system_texts.h"
#include "services/workspace.h"
#include "settings/factory_settings.h"
#include "settings/system_settings.h"

namespace zel {

const char* BackupPresenter::Extension() const { return kind_ == BackupKind::kFactory ? "fbak" : "sbak"; }

std::string BackupPresenter::Filter() const { return std::string("Bak Files (*.") + Extension() + ")"; }

const char* BackupPresenter::BackupNote() const {
  return kind_ == BackupKind::kFactory ? sys_text::kFactoryBackupNote : sys_text::kSystemBackupNote;
}

const char* BackupPresenter::RestoreNote() const {
  return kind_ == BackupKind::kFactory ? sys_text::kFactoryRestoreNote : sys_text::kSystemRestoreNote;
}

std::string BackupPresenter::Backup(const std::string& path) const {
  const bool written = kind_ == BackupKind::kFactory
                           ? SaveAllFactorySections(path, workspace_.Factory())
                           : SaveSystemBackup(path, workspace_.System(), workspace_.Names());
  // A backup that did not reach the disk is not reported as made.
  return written ? sys_text::kBackupDone : sys_text::kBackupFailed;
}

std::string BackupPresenter::Restore(const std::string& path) const {
  const std::string folder = workspace_.Folder();
  if (kind_ == BackupKind::kFactory) {
    if (!RestoreFactoryBackup(path, workspace_.Factory())) return sys_text::kRestoreFailed;
    SaveAllFactorySections(FactorySettingsPath(folder), workspace_.Factory());
    return sys_text::kRestoreDone;
  }
  // The connection and the axis signal names are not in a system backup and keep their values.
  if (!RestoreSystemBackup(path, workspace_.System(), workspace_.Names())) return sys_text::kRestoreFailed;
  const std::string settings = SystemSettingsPath(folder);
  SaveInstructionNames(settings, workspace_.System(), workspace_.Names());
  SaveVariableAliases(settings, workspace_.System());
  SavePortNames(settings, PortKind::kInput, workspace_.Names());
  SavePortNames(settings, PortKind::kOutput, workspace_.Names());
  return sys_text::kRestoreDone;
}

}  // namespace zel
