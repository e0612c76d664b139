/*
 * Finds the folders the suite works from and builds paths below them. The executable's own folder
 * is read once from /proc/self/exe and cached. The working folder is chosen from it on first use,
 * unless SetInstallFolder stored one before. The remaining helpers join names with '/' and wrap
 * stat and mkdir to test for and create folders.
 */
#include "platform/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "platform/user_folder.h"

namespace zel {

namespace {

std::string& Folder() {
  static std::string folder;
  return folder;
}

std::string ExecutableFolder() {
  char buf[PATH_MAX];
  // One byte is kept spare because readlink does not add a terminator. A failed or empty result
  // falls back to ".".
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string path(buf, size_t(n));
  size_t slash = path.rfind('/');
  // An executable directly under the root, such as "/prog", has its slash at position 0, so its
  // folder is "/" and not an empty string.
  return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

const std::string& ProgramFolder() {
  static const std::string folder = ExecutableFolder();
  return folder;
}

const std::string& InstallFolder() {
  // An empty cached folder means none has been chosen yet, so the choice is made here. After
  // SetInstallFolder(""), the next call chooses again.
  if (Folder().empty()) Folder() = ChooseInstallFolder(ProgramFolder());
  return Folder();
}

void SetInstallFolder(const std::string& folder) {
  // Trailing slashes are dropped so the "/"-prefixed relative paths of InstallPath never double
  // up. A lone "/" is kept. For example, "/opt/zel//" becomes "/opt/zel".
  std::string f = folder;
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  Folder() = f;
}

std::string InstallPath(const std::string& relative) { return InstallPath(InstallFolder(), relative); }

std::string InstallPath(const std::string& folder, const std::string& relative) {
  std::string rel = relative;
  for (char& c : rel)
    if (c == '\\') c = '/';
  // A relative path gains a leading '/', so "data\x.isd" becomes "/data/x.isd". An empty relative
  // path yields the folder itself.
  if (!rel.empty() && rel.front() != '/') rel.insert(rel.begin(), '/');
  return folder + rel;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

bool PathExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolder(const std::string& path) { return mkdir(path.c_str(), 0755) == 0; }

bool IsSafeFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Control characters would make a file whose name differs from what the settings files record
  // (they cannot hold CR, LF or TAB in a value) and from what a listing shows.
  for (char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace zel
