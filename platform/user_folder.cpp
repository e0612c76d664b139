/*
 * Picks the folder that holds an installation's writable files. That is the program folder when
 * this user can write it; otherwise it is a per-user folder whose data/ is filled from the
 * delivered data/. The file also supplies a private runtime folder when the environment has none.
 */
#include "platform/user_folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/file.h"
#include "platform/paths.h"

namespace zel {

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// Creates `path` and the folders above it that are missing.
bool MakeFolders(const std::string& path) {
  if (IsDirectory(path)) return true;
  size_t slash = path.rfind('/');
  // Makes the parents first by recursion; for "/a/b/c", /a/b is made before c. The check slash > 0
  // stops the recursion at a root-level path.
  if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) return false;
  // EEXIST is accepted when a directory has appeared in the meantime.
  return mkdir(path.c_str(), 0755) == 0 || (errno == EEXIST && IsDirectory(path));
}

}  // namespace

std::string UserDataFolder() {
  std::string base = Env("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is treated as unset.
  if (base.empty() || base.front() != '/') {
    const std::string home = Env("HOME");
    if (home.empty()) return std::string();
    base = JoinPath(home, ".local/share");
  }
  return JoinPath(base, "zelworks");
}

bool PrepareUserInstallation(const std::string& program_folder, const std::string& folder) {
  const std::string data = JoinPath(folder, "data");
  if (!MakeFolders(data)) return false;
  const std::string delivered = JoinPath(program_folder, "data");
  DIR* dir = opendir(delivered.c_str());
  if (!dir) return true;
  bool ok = true;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    const std::string from = JoinPath(delivered, name);
    const std::string to = JoinPath(data, name);
    struct stat st {};
    // Skips ".", "..", other non-regular entries and files already present. stat follows links, so
    // a link to a regular file is copied.
    if (stat(from.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || PathExists(to)) continue;
    // The copy comes before && so every file is tried, even after a failure.
    ok = CopyFile(from, to) && ok;
  }
  closedir(dir);
  return ok;
}

std::string ChooseInstallFolder(const std::string& program_folder) {
  if (access(program_folder.c_str(), W_OK) == 0) return program_folder;
  const std::string user = UserDataFolder();
  if (user.empty() || !PrepareUserInstallation(program_folder, user)) return program_folder;
  return user;
}

void EnsureRuntimeFolder() {
  if (!Env("XDG_RUNTIME_DIR").empty()) return;
  const std::string folder = "/tmp/zelworks-runtime-" + std::to_string(getuid());
  mkdir(folder.c_str(), 0700);
  struct stat st {};
  // Only a real folder of this user that nobody else can enter is used; anything else is left alone
  // and the windowing library picks its own.
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
      (st.st_mode & 0777) != 0700)
    return;
  // Passing 0 keeps any value that was set in the meantime.
  setenv("XDG_RUNTIME_DIR", folder.c_str(), 0);
}

}  // namespace zel
