#include "platform/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <cstdio>
#include <string>

namespace zel {

namespace {

template <typename Buffer>
ReadResult ReadWhole(const std::string& path, Buffer& out, size_t max_bytes) {
  out.clear();
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ReadResult::kCannotOpen;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return ReadResult::kCannotOpen;
  }
  if (size_t(st.st_size) > max_bytes) {
    close(fd);
    return ReadResult::kTooLarge;
  }
  out.resize(size_t(st.st_size));
  size_t got = 0;
  while (got < out.size()) {
    ssize_t n = read(fd, &out[got], out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += size_t(n);
  }
  out.resize(got);
  close(fd);
  return ReadResult::kOk;
}

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= size_t(n);
  }
  return true;
}

}  // namespace

ReadResult ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, size_t max_bytes) {
  return ReadWhole(path, out, max_bytes);
}

ReadResult ReadFileText(const std::string& path, std::string& out, size_t max_bytes) {
  return ReadWhole(path, out, max_bytes);
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t size) {
  mode_t mode = 0644;
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return false;
    mode = st.st_mode & 07777;
  }
  const size_t slash = path.rfind('/');
  const std::string tmp = slash == std::string::npos ? OwnTemporaryPath(".", path)
                                                     : OwnTemporaryPath(path.substr(0, slash), path.substr(slash + 1));
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, data, size) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (ok) ok = fchmodat(AT_FDCWD, tmp.c_str(), mode, 0) == 0 && rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(tmp.c_str());
  return ok;
}

namespace {
constexpr char kOwnTemporaryPrefix[] = ".zelw-";
std::atomic<unsigned> g_temporary_counter{0};
}  // namespace

std::string OwnTemporaryPath(const std::string& folder, const std::string& name) {
  return folder + "/" + kOwnTemporaryPrefix + std::to_string(getpid()) + "-" + std::to_string(g_temporary_counter++) +
         "." + name;
}

long OwnTemporaryOwner(const std::string& name) {
  const size_t prefix = sizeof kOwnTemporaryPrefix - 1;
  if (name.compare(0, prefix, kOwnTemporaryPrefix) != 0) return 0;
  const size_t dash = name.find('-', prefix), dot = name.find('.', prefix);
  if (dash == std::string::npos || dot == std::string::npos || dash > dot || dot + 1 == name.size()) return 0;
  const std::string pid = name.substr(prefix, dash - prefix), count = name.substr(dash + 1, dot - dash - 1);
  for (const std::string* digits : {&pid, &count})
    if (digits->empty() || digits->size() > 9 || digits->find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stol(pid);
}

bool ProcessRuns(long pid) { return pid > 0 && (kill(pid_t(pid), 0) == 0 || errno != ESRCH); }

int RemoveStaleTemporaryFiles(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    const long pid = OwnTemporaryOwner(name);
    if (pid <= 0 || ProcessRuns(pid)) continue;
    std::error_code error;
    const std::filesystem::path path = std::filesystem::path(folder) / name;
    if (!std::filesystem::is_symlink(path, error) && std::filesystem::remove_all(path, error) > 0 && !error) ++removed;
  }
  closedir(dir);
  return removed;
}

FileLock::FileLock(const std::string& path) {
  fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A folder is locked through a read-only handle of its own.
  if (fd_ < 0 && errno == EISDIR) fd_ = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  while (flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    close(fd_);
    fd_ = -1;
    return;
  }
}

FileLock::~FileLock() {
  if (fd_ >= 0) close(fd_);  // closing releases the lock
}

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool CopyFile(const std::string& from, const std::string& to) {
  std::vector<uint8_t> bytes;
  if (ReadFileBytes(from, bytes) != ReadResult::kOk) return false;
  return WriteFileAtomic(to, bytes);
}

}  // namespace zel
