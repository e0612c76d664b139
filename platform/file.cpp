#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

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
  std::string tmp = path + ".tmp" + std::to_string(getpid());
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, data, size) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (ok) ok = fchmodat(AT_FDCWD, tmp.c_str(), mode, 0) == 0 && rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(tmp.c_str());
  return ok;
}

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool CopyFile(const std::string& from, const std::string& to) {
  std::vector<uint8_t> bytes;
  if (ReadFileBytes(from, bytes) != ReadResult::kOk) return false;
  return WriteFileAtomic(to, bytes);
}

}  // namespace zel
