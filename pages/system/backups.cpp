/*
 * Backs up and restores either the factory or the system settings, choosing the extension, notes
 * and load/save functions by the presenter's kind. Backup writes the workspace's settings to a
 * chosen file. Restore checks the file with Refusal, asks the user, keeps the settings in use
 * through KeepCurrent as a time-stamped file, then loads the file and writes it into the
 * installation's settings file. Message patterns are translated with Tr and their %s slots are
 * filled in order by Filled.
 */
#include "pages/system/backups.h"

#include "pages/system/system_texts.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/translation.h"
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

// The returned text stays untranslated, because KeepCurrent compares it with kBackupDone by value.
std::string BackupPresenter::Backup(const std::string& path) const {
  const bool written = kind_ == BackupKind::kFactory
                           ? SaveAllFactorySections(path, workspace_.Factory())
                           : SaveSystemBackup(path, workspace_.System(), workspace_.Names());
  // A backup that did not reach the disk is not reported as made.
  return written ? sys_text::kBackupDone : sys_text::kBackupFailed;
}

namespace {

// `pattern` with its "%s" replaced by each text in turn.
std::string Filled(const char* pattern, std::initializer_list<std::string> texts) {
  // The pattern is translated before filling, so inserted texts are never translated; an unmatched
  // text is dropped and an unused slot stays "%s".
  std::string out = Tr(pattern);
  size_t from = 0;
  for (const std::string& text : texts) {
    const size_t at = out.find("%s", from);
    if (at == std::string::npos) break;
    out.replace(at, 2, text);
    // The search resumes after the inserted text, so a "%s" inside a file name is left alone: "A
    // %s B %s" with {"x%s", "y"} gives "A x%s B y".
    from = at + text.size();
  }
  return out;
}

std::string FileName(const std::string& path) {
  // Only '/' counts as a separator; a path without one is returned whole.
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string BackupPresenter::AutomaticBackupFolder(const std::string& install_folder) {
  return JoinPath(install_folder, "data/autobak");
}

std::string BackupPresenter::Refusal(const std::string& path) const {
  const BackupCheck check = kind_ == BackupKind::kFactory ? CheckFactoryBackup(path) : CheckSystemBackup(path);
  std::string why;
  // An unreadable file gets the plain restore-failed text; every other fault becomes `why`, which
  // fills the second slot after the file's name.
  switch (check.fault) {
    case BackupFault::kNone: return std::string();
    case BackupFault::kUnreadable: return Tr(sys_text::kRestoreFailed);
    case BackupFault::kHeader: why = Tr(sys_text::kBackupWrongHeader); break;
    case BackupFault::kDamaged: why = Filled(sys_text::kBackupDamagedLine, {check.key}); break;
    case BackupFault::kSection: why = Filled(sys_text::kBackupNoSection, {check.section}); break;
    case BackupFault::kKey: why = Filled(sys_text::kBackupNoKey, {check.section, check.key}); break;
  }
  return Filled(kind_ == BackupKind::kFactory ? sys_text::kNotFactoryBackup : sys_text::kNotSystemBackup,
                {FileName(path), why});
}

bool BackupPresenter::KeepCurrent(std::string& kept) const {
  const std::string folder = AutomaticBackupFolder(workspace_.Folder());
  if (!IsDirectory(folder)) MakeFolder(folder);
  std::tm local{};
  const std::time_t now = clock_();
  // clock_ can be replaced through SetClock, so the stamp comes from whatever that function
  // returns.
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string stem = std::string(kind_ == BackupKind::kFactory ? "factory-" : "system-") + stamp;
  // Two restores within one second keep both copies.
  kept = JoinPath(folder, stem + "." + Extension());
  // When "stem.fbak" exists, "stem-2.fbak", "stem-3.fbak" and so on are tried until a name is
  // free.
  for (int n = 2; PathExists(kept); ++n) kept = JoinPath(folder, stem + "-" + std::to_string(n) + "." + Extension());
  return Backup(kept) == sys_text::kBackupDone;
}

std::string BackupPresenter::Restore(const std::string& path, const std::function<bool(const std::string&)>& ask) const {
  const std::string refusal = Refusal(path);
  if (!refusal.empty()) return refusal;
  if (!ask(Filled(sys_text::kAskRestore, {FileName(path)}))) return std::string();
  std::string kept;
  // A failed keep ends the restore before anything is loaded, so the settings in use stay as they
  // were.
  if (!KeepCurrent(kept)) return Filled(sys_text::kKeepFailed, {kept});
  const std::string folder = workspace_.Folder();
  if (kind_ == BackupKind::kFactory) {
    if (!RestoreFactoryBackup(path, workspace_.Factory())) return Tr(sys_text::kRestoreFailed);
    // The whole restored factory settings are written into the installation's file so that they
    // outlast the editor.
    SaveAllFactorySections(FactorySettingsPath(folder), workspace_.Factory());
    return Filled(sys_text::kRestoreDoneKept, {kept});
  }
  // The connection and the axis signal names are not in a system backup and keep their values.
  if (!RestoreSystemBackup(path, workspace_.System(), workspace_.Names())) return Tr(sys_text::kRestoreFailed);
  // A system restore writes back its four parts separately into the same settings file:
  // instruction names, variable aliases, input names and output names.
  const std::string settings = SystemSettingsPath(folder);
  SaveInstructionNames(settings, workspace_.System(), workspace_.Names());
  SaveVariableAliases(settings, workspace_.System());
  SavePortNames(settings, PortKind::kInput, workspace_.Names());
  SavePortNames(settings, PortKind::kOutput, workspace_.Names());
  return Filled(sys_text::kRestoreDoneKept, {kept});
}

}  // namespace zel
