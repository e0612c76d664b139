#pragma once
// "备份" of the factory and of the system settings: copy the settings to a file anywhere and load them
// back. A restore takes effect at once (the build uses it) and is written into the installation's
// settings file, so it is not lost when no page is edited before the editor closes.
#include <ctime>
#include <functional>
#include <string>

namespace zel {

class Workspace;

enum class BackupKind { kFactory, kSystem };

class BackupPresenter {
 public:
  BackupPresenter(Workspace& workspace, BackupKind kind) : workspace_(workspace), kind_(kind) {}

  // "fbak" or "sbak", and the file dialogs' filter "Bak Files (*.fbak)".
  const char* Extension() const;
  std::string Filter() const;
  const char* BackupNote() const;
  const char* RestoreNote() const;

  // Each returns the text the page shows.
  std::string Backup(const std::string& path) const;
  // A restore: the file is checked to be a backup of this kind, the user is asked "是否用 X 还原？",
  // the settings it replaces are kept as an automatic backup named with the time (in `data/autobak`),
  // then it is loaded and written into the installation. A file that is no such backup is refused
  // naming what it lacks; a "no" gives an empty text; either way nothing changes.
  std::string Restore(const std::string& path, const std::function<bool(const std::string&)>& ask) const;
  // The automatic backups' folder, and the time its names carry ("20261214-211530").
  static std::string AutomaticBackupFolder(const std::string& install_folder);
  void SetClock(std::function<std::time_t()> clock) { clock_ = std::move(clock); }

 private:
  // Why `path` is no backup of this kind; empty when it is one.
  std::string Refusal(const std::string& path) const;
  // Keeps the settings in use as an automatic backup at `kept`; false when it could not be written.
  bool KeepCurrent(std::string& kept) const;

  Workspace& workspace_;
  BackupKind kind_;
  std::function<std::time_t()> clock_ = [] { return std::time(nullptr); };
};

}  // namespace zel
