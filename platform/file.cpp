/*
 * Whole-file reads, atomic replacing writes, the suite's own temporary names and an inter-process
 * lock, all built on POSIX calls. WriteFileAtomic names its temporary through OwnTemporaryPath.
 * Because of that, a temporary left behind by a killed process can later be found by
 * RemoveStaleTemporaryFiles, which reads the PID back through OwnTemporaryOwner and keeps the file
 * while ProcessRuns. FileLock takes a snapshot of the process-wide LockWaitPolicy set by
 * SetLockWaitPolicy and polls a non-blocking flock. It reports the wait through the policy's
 * callbacks, naming the holder from its lock file or, for a folder, from /proc/locks.
 */
#include "platform/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace zel {

namespace {

// Shared by the byte and text reads: fstat gives the size, so the buffer is sized once; anything
// other than a regular file counts as unopenable.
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
    // An early end, such as a file that shrank after fstat, stops the loop, and the buffer is cut
    // to the bytes actually read.
    if (n <= 0) break;
    got += size_t(n);
  }
  out.resize(got);
  close(fd);
  return ReadResult::kOk;
}

// Loops because write may take fewer bytes than given; EINTR retries, and a zero or failing write
// returns false.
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
  // A new file gets 0644; an existing file keeps its permission bits.
  mode_t mode = 0644;
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return false;
    mode = st.st_mode & 07777;
    // A file made read-only (mode 0444) is the user's word not to change it, whoever runs this.
    if ((mode & 0222) == 0) {
      errno = EACCES;
      return false;
    }
  }
  // The temporary lies in the target's folder so the rename stays inside one file system and
  // replaces the target in one step: "a/b.txt" gives "a/.zelw-<PID>-<n>.b.txt", and a bare "b.txt"
  // gives "./.zelw-<PID>-<n>.b.txt".
  const size_t slash = path.rfind('/');
  const std::string tmp = slash == std::string::npos ? OwnTemporaryPath(".", path)
                                                     : OwnTemporaryPath(path.substr(0, slash), path.substr(slash + 1));
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return false;
  // Syncing before the rename keeps the new name from pointing at unwritten data; a failing close
  // also fails the write.
  bool ok = WriteAll(fd, data, size) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  // open's mode is narrowed by the umask, so fchmodat sets the intended bits exactly before the
  // file takes the target's name.
  if (ok) ok = fchmodat(AT_FDCWD, tmp.c_str(), mode, 0) == 0 && rename(tmp.c_str(), path.c_str()) == 0;
  // Any failure removes the temporary and leaves the target as it was.
  if (!ok) unlink(tmp.c_str());
  return ok;
}

namespace {
constexpr char kOwnTemporaryPrefix[] = ".zelw-";
// Counts within the process, so two writes of the same name get different temporaries; it is
// atomic so several threads can draw numbers at once.
std::atomic<unsigned> g_temporary_counter{0};
}  // namespace

std::string OwnTemporaryPath(const std::string& folder, const std::string& name) {
  return folder + "/" + kOwnTemporaryPrefix + std::to_string(getpid()) + "-" + std::to_string(g_temporary_counter++) +
         "." + name;
}

long OwnTemporaryOwner(const std::string& name) {
  const size_t prefix = sizeof kOwnTemporaryPrefix - 1;
  if (name.compare(0, prefix, kOwnTemporaryPrefix) != 0) return 0;
  // For ".zelw-1234-7.settings" the dash follows "1234" and the first dot follows "7", giving
  // 1234; a dot before the dash, nothing after the dot, or non-digits give 0.
  const size_t dash = name.find('-', prefix), dot = name.find('.', prefix);
  if (dash == std::string::npos || dot == std::string::npos || dash > dot || dot + 1 == name.size()) return 0;
  const std::string pid = name.substr(prefix, dash - prefix), count = name.substr(dash + 1, dot - dash - 1);
  // At most 9 digits keeps std::stol in range, so it never throws; a PID of 0 comes back as 0,
  // meaning "not own".
  for (const std::string* digits : {&pid, &count})
    if (digits->empty() || digits->size() > 9 || digits->find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stol(pid);
}

// Signal 0 sends nothing and only checks that the process exists; any error but ESRCH, such as
// EPERM, means it exists.
bool ProcessRuns(long pid) { return pid > 0 && (kill(pid_t(pid), 0) == 0 || errno != ESRCH); }

int RemoveStaleTemporaryFiles(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    const long pid = OwnTemporaryOwner(name);
    // "." and "..", other names and temporaries whose maker still runs are all skipped.
    if (pid <= 0 || ProcessRuns(pid)) continue;
    std::error_code error;
    const std::filesystem::path path = std::filesystem::path(folder) / name;
    // A symbolic link is left alone so removal never follows it elsewhere; remove_all also takes
    // folders with their contents, and only a removal without error is counted.
    if (!std::filesystem::is_symlink(path, error) && std::filesystem::remove_all(path, error) > 0 && !error) ++removed;
  }
  closedir(dir);
  return removed;
}

namespace {
std::mutex g_lock_policy_mutex;
LockWaitPolicy g_lock_policy;

// Copies the policy under the mutex, so a lock waits by one snapshot even if SetLockWaitPolicy
// runs meanwhile.
LockWaitPolicy CurrentLockPolicy() {
  std::lock_guard<std::mutex> hold(g_lock_policy_mutex);
  return g_lock_policy;
}

// The PID a lock file names; 0 for a file that names none.
long LockFileHolder(int fd) {
  // Reads at most 23 bytes from the start and keeps the leading number; empty text or a
  // non-positive number gives 0.
  char text[24] = {};
  const ssize_t n = pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return 0;
  char* end = nullptr;
  const long pid = std::strtol(text, &end, 10);
  return end != text && pid > 0 ? pid : 0;
}

// The process holding a flock on the folder open at `fd`, from the system's lock table, whose lines read
// "1: FLOCK  ADVISORY  WRITE 1234 08:02:5678 0 EOF" (waiters are marked "->"); 0 when none is listed.
long FolderLockHolder(int fd) {
  struct stat st;
  std::ifstream table("/proc/locks");  // its size reads as 0: read to its end
  if (fstat(fd, &st) != 0 || !table) return 0;
  for (std::string line; std::getline(table, line);) {
    char kind[16] = {}, mode[16] = {}, access[16] = {};
    long pid = 0;
    unsigned major_dev = 0, minor_dev = 0;
    unsigned long inode = 0;
    // Waiters' lines are skipped so only the holder's PID is returned.
    if (line.find("->") != std::string::npos) continue;
    // The lock id before the colon is skipped; the device numbers are read as hex and, with the
    // inode, matched against the folder's fstat.
    if (std::sscanf(line.c_str(), "%*d: %15s %15s %15s %ld %x:%x:%lu", kind, mode, access, &pid, &major_dev,
                    &minor_dev, &inode) == 7 &&
        std::string(kind) == "FLOCK" && major_dev == major(st.st_dev) && minor_dev == minor(st.st_dev) &&
        inode == st.st_ino && pid > 0)
      return pid;
  }
  return 0;
}
}  // namespace

void SetLockWaitPolicy(LockWaitPolicy policy) {
  std::lock_guard<std::mutex> hold(g_lock_policy_mutex);
  g_lock_policy = std::move(policy);
}

FileLock::FileLock(const std::string& path) {
  bool is_file = true;
  // Opened read-write so the holder's PID can be written into it; a folder fails with EISDIR and
  // is opened again as a directory.
  fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A folder is locked through a read-only handle of its own.
  if (fd_ < 0 && errno == EISDIR) {
    fd_ = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    is_file = false;
  }
  if (fd_ < 0) return;
  const LockWaitPolicy policy = CurrentLockPolicy();
  // Reads fd_ only when called, so the holder is looked up only when a callback is told.
  auto holder = [this, is_file] { return is_file ? LockFileHolder(fd_) : FolderLockHolder(fd_); };
  const auto start = std::chrono::steady_clock::now();
  bool told = false;
  // A non-blocking try every 20 ms lets the loop count the time, tell the policy and give up,
  // which a blocking flock could not; EINTR retries at once, and any error other than EWOULDBLOCK
  // ends the wait without the lock.
  while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      close(fd_);
      fd_ = -1;
      return;
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    // `told` limits kWaiting to one call and decides whether kGot follows; with notice_after at
    // 1000 ms, it fires on the first failed try at or after one second.
    if (!told && waited >= policy.notice_after) {
      told = true;
      if (policy.waiting) policy.waiting(LockWaitEvent::kWaiting, holder());
    }
    if (policy.give_up_after.count() > 0 && waited >= policy.give_up_after) {
      if (policy.waiting) policy.waiting(LockWaitEvent::kGaveUp, holder());
      close(fd_);
      fd_ = -1;
      gave_up_ = true;
      return;
    }
    if (policy.between_tries) policy.between_tries();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (told && policy.waiting) policy.waiting(LockWaitEvent::kGot, 0);
  if (is_file) {
    // Who holds it, for anyone who waits.
    const std::string pid = std::to_string(getpid()) + "\n";
    // Truncating first leaves no digits of an earlier, longer PID behind the new one; the write's
    // result is ignored because the PID only informs waiters.
    if (ftruncate(fd_, 0) == 0) (void)!pwrite(fd_, pid.data(), pid.size(), 0);
  }
}

FileLock::~FileLock() {
  if (fd_ >= 0) close(fd_);  // closing releases the lock
}

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool CopyFile(const std::string& from, const std::string& to) {
  std::vector<uint8_t> bytes;
  if (ReadFileBytes(from, bytes) != ReadResult::kOk) return false;
  // Copies through memory, up to ReadFileBytes' default of 256 MiB; the copy keeps the bits of a
  // file it replaces, or 0644, never those of `from`.
  return WriteFileAtomic(to, bytes);
}

}  // namespace zel
