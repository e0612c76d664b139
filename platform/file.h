#pragma once
// Whole-file reads and crash-safe writes.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zel {

enum class ReadResult { kOk, kCannotOpen, kTooLarge };

// Reads a whole file; files above max_bytes are refused without reading them.
ReadResult ReadFileBytes(const std::string& path, std::vector<uint8_t>& out,
                         size_t max_bytes = size_t(256) << 20);
ReadResult ReadFileText(const std::string& path, std::string& out, size_t max_bytes = size_t(64) << 20);

// Writes a temporary file beside `path`, flushes it and renames it over `path`, so a crash or a full
// disk never leaves half a file. Keeps the permission bits of a file it replaces; a file without any
// write permission (made read-only) is not replaced.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size);
inline bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes) {
  return WriteFileAtomic(path, bytes.data(), bytes.size());
}
inline bool WriteFileAtomic(const std::string& path, const std::string& text) {
  return WriteFileAtomic(path, text.data(), text.size());
}

// Temporary files and folders of this suite carry its prefix and the maker's PID, so that they can
// never be mistaken for a user's: "<folder>/.zelw-<PID>-<n>.<name>", n counting within the process.
std::string OwnTemporaryPath(const std::string& folder, const std::string& name);
// The PID in an own temporary name, or 0 when `name` is not one.
long OwnTemporaryOwner(const std::string& name);
// True while the process `pid` runs (or cannot be signalled for lack of permission, which also means
// it runs).
bool ProcessRuns(long pid);

// Removes the own temporary files and folders (above) that processes no longer running left in
// `folder` (not below it) when they were killed. Everything else stays. The number removed.
int RemoveStaleTemporaryFiles(const std::string& folder);

// What a FileLock tells of a wait: it has waited `notice_after` (kWaiting); it gives up (kGaveUp);
// it got the lock after kWaiting was told (kGot).
enum class LockWaitEvent { kWaiting, kGaveUp, kGot };

// How a FileLock waits while another process (or another lock object) holds its lock: `waiting` is
// told after `notice_after`, with the holder's PID when it can be read (the PID its lock file names, or
// for a folder the holder the system's lock table lists; else 0); after `give_up_after` (zero: never)
// the wait ends without the lock. `between_tries` runs on the waiting thread between tries (every
// 20 ms), so a window thread that waits can keep its window drawn.
struct LockWaitPolicy {
  std::chrono::milliseconds notice_after{1000};
  std::chrono::milliseconds give_up_after{0};
  std::function<void(LockWaitEvent event, long holder_pid)> waiting;
  std::function<void()> between_tries;
};
// The policy of every FileLock of this process made from now on (the command-line tool sets it from
// its --wait option); by default locks wait without a word and without end.
void SetLockWaitPolicy(LockWaitPolicy policy);

// An exclusive advisory lock (flock) on a lock file, created when missing, or on an existing folder,
// held until destruction. The constructor waits as the process's LockWaitPolicy says; a lock file
// names the PID of its holder.
class FileLock {
 public:
  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  // False when the lock file could not be opened or the wait was given up (then nothing is held).
  bool Held() const { return fd_ >= 0; }
  // True when another holder kept the lock past the policy's time.
  bool GaveUp() const { return gave_up_; }

 private:
  int fd_ = -1;
  bool gave_up_ = false;
};

bool RemoveFile(const std::string& path);
bool CopyFile(const std::string& from, const std::string& to);

}  // namespace zel
