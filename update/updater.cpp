/*
 * Drives one update from the updater window. Start reads the installed editor's version and begins
 * a check on a worker thread. The check's result is posted to the view, and HandleCheckResult
 * turns the stored update state into an offer. StartInstall runs the download and installation on
 * a second worker, which ends by starting a fresh check. The two thread objects are guarded by
 * threads_mutex_. cancel_ is read by the download's progress callback, and busy_ keeps to one
 * installation at a time.
 */
#include "update/updater.h"

#include <cstdio>

#include "platform/file.h"

namespace zel {

namespace {

// Progress is passed on when it moves by a thousandth, not for every network read.
constexpr uint64_t kProgressSteps = 1000;

// Results missing from this table are shown as kUpdateFailed.
struct ResultTextRow {
  InstallResult result;
  UpdateText text;
};
constexpr ResultTextRow kResultTexts[] = {
    {InstallResult::kOk, UpdateText::kUpdateComplete},
    {InstallResult::kCannotOpen, UpdateText::kCannotOpenPackage},
    {InstallResult::kChecksum, UpdateText::kPackageChecksumError},
    {InstallResult::kFormat, UpdateText::kPackageFormatError},
    {InstallResult::kCannotWrite, UpdateText::kCannotReplaceFiles},
};

}  // namespace

UpdateText InstallResultText(InstallResult result) {
  for (const ResultTextRow& row : kResultTexts)
    if (row.result == result) return row.text;
  return UpdateText::kUpdateFailed;
}

Updater::Updater(UpdaterOptions options, UpdaterView& view) : options_(std::move(options)), view_(view) {}

// Setting cancel_ makes the progress callback of a running download return false. An installation
// can replace check_worker_ through StartCheck, so it is joined first; check_worker_ then holds
// the last check started.
Updater::~Updater() {
  cancel_ = true;
  // The installation may start a check, so it is waited for first.
  std::thread install, check;
  {
    std::lock_guard<std::mutex> lock(threads_mutex_);
    install = std::move(install_worker_);
  }
  if (install.joinable()) install.join();
  {
    std::lock_guard<std::mutex> lock(threads_mutex_);
    check = std::move(check_worker_);
  }
  if (check.joinable()) check.join();
}

void Updater::Log(UpdateText text) { view_.AppendLog(UpdateTextOf(text)); }

bool Updater::Start() {
  if (!ReadElfVersion(InstalledEditorPath(options_.install_folder), installed_)) {
    Log(UpdateText::kMainProgramMissing);
    return false;
  }
  Log(UpdateText::kChecking);
  StartCheck();
  return true;
}

// The previous thread is moved out under the lock and joined without it. A joinable std::thread is
// never assigned over, which would call std::terminate.
void Updater::StartCheck() {
  std::thread previous;
  {
    std::lock_guard<std::mutex> lock(threads_mutex_);
    previous = std::move(check_worker_);
  }
  if (previous.joinable()) previous.join();
  std::lock_guard<std::mutex> lock(threads_mutex_);
  check_worker_ = std::thread([this] {
    UpdateCheckResult result =
        RunUpdateCheck(options_.install_folder, DateRule::kUpdater, options_.today(), options_.http);
    // Every check ends its log: why it failed, or what it found (the latest version too). A release
    // announced by an earlier check is still offered after a failed one.
    if (result.failure != UpdateCheckFailure::kNone) view_.AppendLog(UpdateCheckFailureText(result));
    if (result.failure == UpdateCheckFailure::kNone || result.newer_announced) view_.PostCheckResult();
  });
}

// Reads the update state saved by the check rather than the check's result, comparing it with
// installed_, which Start filled in.
void Updater::HandleCheckResult() {
  UpdateState state = LoadUpdateState(options_.install_folder);
  switch (DecideUpdateOffer(state, installed_)) {
    case UpdateOffer::kAlreadyLatest:
      Log(UpdateText::kAlreadyLatest);
      break;
    case UpdateOffer::kOffer: {
      char text[256];
      std::snprintf(text, sizeof text, UpdateTextOf(UpdateText::kNewVersionFormat), state.ver[0], state.ver[1],
                    state.ver[2], state.ver[3]);
      view_.AppendLog(text);
      if (!state.tips.empty()) {
        Log(UpdateText::kUpdateContents);
        for (const std::string& line : state.tips) view_.AppendLog(line + UpdateTextOf(UpdateText::kLineEnd));
      }
      Log(UpdateText::kLineEnd);
      view_.SetUpdateEnabled(true);
      break;
    }
    case UpdateOffer::kNoneSuits:
      Log(UpdateText::kNoSuitableVersion);
      break;
  }
}

// exchange returns the old flag, so a call made while an installation runs returns false at once.
// Install clears busy_ as its last step.
bool Updater::StartInstall() {
  if (busy_.exchange(true)) return false;
  cancel_ = false;
  Log(UpdateText::kDownloading);
  std::thread previous;
  {
    std::lock_guard<std::mutex> lock(threads_mutex_);
    previous = std::move(install_worker_);
  }
  if (previous.joinable()) previous.join();
  std::lock_guard<std::mutex> lock(threads_mutex_);
  install_worker_ = std::thread([this] { Install(); });
  return true;
}

void Updater::Install() {
  const std::string& folder = options_.install_folder;
  view_.SetProgressVisible(true);
  view_.SetCancelEnabled(true);
  view_.SetUpdateEnabled(false);

  UpdateState state = LoadUpdateState(folder);
  std::string package = KeptPackagePath(folder);
  bool have_package = true;
  // A package kept after an earlier kCannotWrite is installed again without downloading it.
  if (state.package_kept != 1) {
    // Starts one above kProgressSteps, a step that done ≤ total never produces, so the first read
    // is always reported. With total 2,000,000, the step moves every 2,000 bytes, giving at most
    // 1,001 SetProgress calls.
    uint64_t shown = kProgressSteps + 1;
    DownloadProgress progress = [this, &shown](uint64_t done, uint64_t total) {
      uint64_t step = total ? done * kProgressSteps / total : 0;
      if (step != shown) {
        shown = step;
        view_.SetProgress(done, total);
      }
      return !cancel_;
    };
    // A release without a package name has nothing to fetch. A package may be large: only a stall
    // ends its download, never its length.
    HttpOptions whole = options_.http;
    whole.download_seconds = 0;
    have_package = !state.package_name.empty() &&
                   DownloadToFile(PackageUrl(state.server_url, state.package_name, TickCountMs()), package,
                                  progress, whole) == DownloadStatus::kOk;
  }
  view_.SetCancelEnabled(false);

  if (!have_package) {
    view_.SetUpdateEnabled(true);
    Log(UpdateText::kDownloadFailed);
  } else {
    Log(UpdateText::kDownloadDone);
    InstallResult result = InstallPackage(package, folder, state.package_sha256);
    // The kept flag is cleared before the result is examined. It is set again only on
    // kCannotWrite, where the package itself passed every check; any other failure deletes the
    // package.
    SaveKeptPackageFlag(folder, false);
    if (result == InstallResult::kOk) {
      SaveInstalledRelease(folder, LoadUpdateState(folder).get);
      Log(UpdateText::kUpdateComplete);
      Log(UpdateText::kChecking);
      view_.SetUpdateEnabled(false);
      // Starts the new check from this install thread; StartCheck joins any earlier check first.
      StartCheck();
      RemoveFile(package);
    } else {
      if (result == InstallResult::kCannotWrite)
        SaveKeptPackageFlag(folder, true);  // the next "更新" installs this package again
      else
        RemoveFile(package);
      Log(InstallResultText(result));
      Log(UpdateText::kUpdateFailed);
      view_.SetUpdateEnabled(true);
    }
  }
  view_.SetProgressVisible(false);
  // Cleared only after the view's controls are set, so the next StartInstall sees a finished
  // installation.
  busy_ = false;
}

}  // namespace zel
