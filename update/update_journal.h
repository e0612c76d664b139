#pragma once
// Replacing the files of an update all or none, even when the updater is killed half-way: each new
// content is written beside its target, a journal in tool/ names every target, and the targets are
// then replaced by rename within their own folder, the old file kept under a second name until every
// target is in place. Whoever starts next (the updater or the editor) reads the journal and finishes
// the interrupted replacement, or rolls it back when it had not yet begun to replace, and removes the
// files it left beside the targets.
#include <functional>
#include <string>
#include <vector>

namespace zel {

struct PackageEntry;  // update/update_package.h

std::string UpdateJournalPath(const std::string& install_folder);  // <inst>/tool/update.journal
std::string UpdateLockPath(const std::string& install_folder);     // <inst>/tool/update.lock

// Puts every entry in place or none. Every target is checked first (its folder writable and, with
// every symbolic link resolved, inside the installation); a replacement left by a killed updater is
// finished first. A replaced file keeps its permission bits. False when a target could not be written:
// then every file is as it was.
bool ReplaceInstallationFiles(const std::string& install_folder, const std::vector<PackageEntry>& entries);

enum class UpdateRecovery {
  kNone,        // no interrupted replacement
  kFinished,    // every file of the interrupted update is in place
  kRolledBack,  // every file is as before the interrupted update
  kFailed,      // the files could not be brought to either state; the journal is kept for the next start
};

// Run at the start of the updater and the editor before anything else reads the installation.
UpdateRecovery FinishInterruptedUpdate(const std::string& install_folder);

// Called at each step of a replacement of n files: 0..n-1 before each new content is written, n..2n-1
// before each target is replaced, 2n once all are in place. Tests stop the installer there.
void SetReplaceStepHook(std::function<void(size_t step)> hook);

}  // namespace zel
