#pragma once
// "备份" of the factory and of the system settings: copy the settings to a file anywhere and load them
// back. A restore takes effect at once (the build uses it) and is written into the installation's
// settings file, so it is not lost when no page is edited before the editor closes.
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
  std::string Restore(const std::string& path) const;

 private:
  Workspace& workspace_;
  BackupKind kind_;
};

}  // namespace zel
