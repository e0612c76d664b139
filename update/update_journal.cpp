#include "update/update_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <sstream>

#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "update/update_package.h"

namespace zel {

namespace {

constexpr char kJournalTitle[] = "zelworks update journal";

// Stage: new contents are being written beside the targets, no target has changed. Commit: every new
// content is whole; targets are being replaced, so a start goes on. Rollback: replaced targets are
// being put back.
enum class Phase { kStage, kCommit, kRollback };
constexpr const char* kPhaseNames[] = {"stage", "commit", "rollback"};

struct Target {
  std::string path;  // below the installation folder
  bool existed = false;
};

struct Journal {
  long pid = 0;  // of the updater that wrote it: part of the names beside the targets
  Phase phase = Phase::kStage;
  std::vector<Target> targets;
};

std::mutex g_hook_mutex;
std::function<void(size_t)> g_step_hook;

void Step(size_t step) {
  std::function<void(size_t)> hook;
  {
    std::lock_guard<std::mutex> hold(g_hook_mutex);
    hook = g_step_hook;
  }
  if (hook) hook(step);
}

// The names beside target i: its new content, and the second name of its old file.
std::string Beside(const std::string& folder, const Journal& j, size_t i, const char* what) {
  return JoinPath(folder, j.targets[i].path) + ".update" + std::to_string(j.pid) + "_" + std::to_string(i) + what;
}
std::string TargetPath(const std::string& folder, const Journal& j, size_t i) {
  return JoinPath(folder, j.targets[i].path);
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Paths are written with their length, so any name a package may hold (spaces, line ends) reads back.
bool SaveJournal(const std::string& folder, const Journal& j) {
  std::string text = std::string(kJournalTitle) + "\npid " + std::to_string(j.pid) + "\nphase " +
                     kPhaseNames[int(j.phase)] + "\n";
  for (const Target& t : j.targets)
    text += std::string(t.existed ? "1 " : "0 ") + std::to_string(t.path.size()) + ":" + t.path + "\n";
  return WriteFileAtomic(UpdateJournalPath(folder), text);
}

// False for a journal that is not one of ours or names a path that could leave the installation.
bool ParseJournal(const std::string& text, Journal& j) {
  std::istringstream in(text);
  std::string line, word;
  if (!std::getline(in, line) || line != kJournalTitle) return false;
  if (!(in >> word >> j.pid) || word != "pid" || j.pid <= 0) return false;
  if (!(in >> word) || word != "phase" || !(in >> word)) return false;
  bool known = false;
  for (int p = 0; p < 3; ++p)
    if (word == kPhaseNames[p]) j.phase = Phase(p), known = true;
  if (!known) return false;
  in.get();  // the line end after the phase
  int existed = 0;
  while (in >> existed) {
    size_t length = 0;
    char colon = 0;
    if ((existed != 0 && existed != 1) || !(in >> length) || !in.get(colon) || colon != ':' || length > 4096)
      return false;
    Target t;
    t.existed = existed == 1;
    t.path.resize(length);
    if (!in.read(&t.path[0], std::streamsize(length)) || in.get() != '\n') return false;
    std::string safe;
    if (!PackageEntryPath(Utf8ToUtf16(t.path), safe) || safe != t.path) return false;
    j.targets.push_back(std::move(t));
  }
  return in.eof();
}

bool RemoveJournal(const std::string& folder) {
  return unlink(UpdateJournalPath(folder).c_str()) == 0 || errno == ENOENT;
}

// Writes a new content under the name beside its target, with the target's permission bits.
bool WriteNewContent(const std::string& path, const PackageEntry& entry, mode_t mode) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const uint8_t* p = entry.data;
  size_t left = entry.size;
  bool ok = true;
  while (ok && left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) p += n, left -= size_t(n);
  }
  ok = ok && fchmod(fd, mode) == 0 && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  return ok;
}

// The stage did not finish: no target changed; only the names beside them go.
void DiscardStage(const std::string& folder, const Journal& j) {
  for (size_t i = 0; i < j.targets.size(); ++i) {
    unlink(Beside(folder, j, i, "new").c_str());
    unlink(Beside(folder, j, i, "old").c_str());
  }
}

// Every new content is whole, so a target whose new content is gone from beside it has been replaced.
// Goes on in order from the first target not yet replaced; may run again after a kill.
bool RollForward(const std::string& folder, const Journal& j) {
  const size_t n = j.targets.size();
  for (size_t i = 0; i < n; ++i) {
    const std::string fresh = Beside(folder, j, i, "new"), kept = Beside(folder, j, i, "old");
    if (!Exists(fresh)) continue;
    const std::string target = TargetPath(folder, j, i);
    // The old file gets its second name first, so the target is never missing.
    if (j.targets[i].existed && !Exists(kept) && link(target.c_str(), kept.c_str()) != 0 && !CopyFile(target, kept))
      return false;
    Step(n + i);
    if (rename(fresh.c_str(), target.c_str()) != 0) return false;
  }
  return true;
}

// Backwards, so that a file named twice gets its first content back. May run again after a kill: a
// target whose old file has its name back is passed over.
bool RollBack(const std::string& folder, const Journal& j) {
  bool ok = true;
  for (size_t i = j.targets.size(); i-- > 0;) {
    const std::string fresh = Beside(folder, j, i, "new"), kept = Beside(folder, j, i, "old");
    const std::string target = TargetPath(folder, j, i);
    if (Exists(fresh)) {  // never replaced
      unlink(fresh.c_str());
      unlink(kept.c_str());
    } else if (!j.targets[i].existed) {
      if (unlink(target.c_str()) != 0 && errno != ENOENT) ok = false;
    } else if (Exists(kept) && rename(kept.c_str(), target.c_str()) != 0) {
      ok = false;
    }
  }
  return ok;
}

void RemoveKept(const std::string& folder, const Journal& j) {
  for (size_t i = 0; i < j.targets.size(); ++i) unlink(Beside(folder, j, i, "old").c_str());
}

// From the commit on: forward, else back. Keeps the journal when neither could be done.
UpdateRecovery Complete(const std::string& folder, Journal& j) {
  if (j.phase == Phase::kCommit) {
    if (RollForward(folder, j)) {
      Step(2 * j.targets.size());
      RemoveKept(folder, j);
      RemoveJournal(folder);
      return UpdateRecovery::kFinished;
    }
    j.phase = Phase::kRollback;
    SaveJournal(folder, j);  // a kill from here on rolls back too; the journal as it was would go forward
  }
  if (!RollBack(folder, j)) return UpdateRecovery::kFailed;
  RemoveJournal(folder);
  return UpdateRecovery::kRolledBack;
}

// With the update lock held.
UpdateRecovery FinishLocked(const std::string& folder) {
  std::string text;
  if (ReadFileText(UpdateJournalPath(folder), text) != ReadResult::kOk) return UpdateRecovery::kNone;
  Journal j;
  if (!ParseJournal(text, j)) {
    // Not one this updater wrote: it names nothing that could be acted on safely.
    RemoveJournal(folder);
    return UpdateRecovery::kFailed;
  }
  if (j.phase == Phase::kStage) {
    DiscardStage(folder, j);
    RemoveJournal(folder);
    return UpdateRecovery::kRolledBack;
  }
  return Complete(folder, j);
}

std::string RealPath(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return std::string();
  std::string out = real;
  free(real);
  return out;
}

bool IsBelow(const std::string& real_root, const std::string& real) {
  return !real.empty() && (real == real_root || real.compare(0, real_root.size() + 1, real_root + "/") == 0);
}

// A target can be replaced when its folder exists inside the installation once every symbolic link is
// resolved, the folder may be written, and the target is no folder, no link leading out and not the
// journal or the lock of the replacement itself.
bool CanReplace(const std::string& real_root, const std::string& target) {
  const size_t slash = target.rfind('/');
  const std::string folder = target.substr(0, slash), real_folder = RealPath(folder);
  if (!IsBelow(real_root, real_folder) || access(folder.c_str(), W_OK | X_OK) != 0) return false;
  const std::string real_target = real_folder + target.substr(slash);
  if (real_target == UpdateJournalPath(real_root) || real_target == UpdateLockPath(real_root)) return false;
  struct stat st;
  if (lstat(target.c_str(), &st) != 0) return errno == ENOENT;
  if (S_ISLNK(st.st_mode)) return IsBelow(real_root, RealPath(target)) && !IsDirectory(target);
  return !S_ISDIR(st.st_mode);
}

}  // namespace

std::string UpdateJournalPath(const std::string& f) { return JoinPath(f, "tool/update.journal"); }
std::string UpdateLockPath(const std::string& f) { return JoinPath(f, "tool/update.lock"); }

void SetReplaceStepHook(std::function<void(size_t step)> hook) {
  std::lock_guard<std::mutex> hold(g_hook_mutex);
  g_step_hook = std::move(hook);
}

UpdateRecovery FinishInterruptedUpdate(const std::string& folder) {
  if (!PathExists(UpdateJournalPath(folder))) return UpdateRecovery::kNone;
  FileLock lock(UpdateLockPath(folder));
  if (!lock.Held()) return UpdateRecovery::kFailed;
  const UpdateRecovery result = FinishLocked(folder);
  // A journal write killed half-way leaves its own temporary file in tool/.
  RemoveStaleTemporaryFiles(JoinPath(folder, "tool"));
  return result;
}

bool ReplaceInstallationFiles(const std::string& folder, const std::vector<PackageEntry>& entries) {
  const std::string real_root = RealPath(folder);
  if (real_root.empty()) return false;
  MakeFolder(JoinPath(folder, "tool"));
  FileLock lock(UpdateLockPath(folder));
  if (!lock.Held() || FinishLocked(folder) == UpdateRecovery::kFailed) return false;

  Journal j;
  j.pid = long(getpid());
  std::vector<mode_t> modes;
  for (const PackageEntry& entry : entries) {
    Target t;
    t.path = entry.path;
    const std::string target = JoinPath(folder, t.path);
    if (!CanReplace(real_root, target)) return false;
    struct stat st;
    t.existed = stat(target.c_str(), &st) == 0;
    modes.push_back(t.existed ? st.st_mode & 07777 : 0644);
    // A file named twice exists for its second entry once the first is in place.
    for (const Target& earlier : j.targets) t.existed = t.existed || earlier.path == t.path;
    j.targets.push_back(std::move(t));
  }
  if (!SaveJournal(folder, j)) return false;
  for (size_t i = 0; i < entries.size(); ++i) {
    Step(i);
    if (!WriteNewContent(Beside(folder, j, i, "new"), entries[i], modes[i])) {
      DiscardStage(folder, j);
      RemoveJournal(folder);
      return false;
    }
  }
  j.phase = Phase::kCommit;
  if (!SaveJournal(folder, j)) {
    DiscardStage(folder, j);
    RemoveJournal(folder);
    return false;
  }
  return Complete(folder, j) == UpdateRecovery::kFinished;
}

}  // namespace zel
