#pragma once
// The updater's sequence, apart from its window: the start, the handling of a check result, and the
// download and installation of a package. The window implements UpdaterView and forwards its buttons.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/elf_version.h"
#include "update/update_check.h"
#include "update/update_package.h"
#include "update/update_texts.h"

namespace zel {

// What the updater shows. Every call may come from a worker thread; a window hands them on to its own
// thread in the order they arrive.
class UpdaterView {
 public:
  virtual ~UpdaterView() = default;
  virtual void AppendLog(const std::string& text) = 0;
  virtual void SetUpdateEnabled(bool enabled) = 0;
  virtual void SetCancelEnabled(bool enabled) = 0;
  virtual void SetProgressVisible(bool visible) = 0;
  virtual void SetProgress(uint64_t done, uint64_t total) = 0;
  // The check found a release other than the installed one; the window answers on its own thread
  // with Updater::HandleCheckResult().
  virtual void PostCheckResult() = 0;
};

struct UpdaterOptions {
  std::string install_folder;  // the parent of the folder that holds the updater
  HttpOptions http = UpdateCheckHttpOptions();  // the check's; package downloads keep no total limit
  std::function<LocalDate()> today = TodayLocalDate;
};

class Updater {
 public:
  Updater(UpdaterOptions options, UpdaterView& view);
  ~Updater();  // waits for its workers
  Updater(const Updater&) = delete;
  Updater& operator=(const Updater&) = delete;

  // Reads the installed editor's version; then logs that the check runs and starts it on a worker, or
  // logs that the main program is missing and returns false.
  bool Start();
  // The result of a check: already the latest, a new version (enables "更新") or none that suits.
  void HandleCheckResult();
  // "更新": logs the download and starts the installation on a worker; false while one runs.
  bool StartInstall();
  // "取消": the download stops at its next progress report.
  void Cancel() { cancel_ = true; }
  // True from "更新" until the installation worker has finished; closing is refused meanwhile.
  bool Busy() const { return busy_; }

  const FourPartVersion& InstalledVersion() const { return installed_; }

 private:
  void StartCheck();
  void Install();
  void Log(UpdateText text);

  UpdaterOptions options_;
  UpdaterView& view_;
  FourPartVersion installed_;
  std::atomic<bool> busy_{false};
  std::atomic<bool> cancel_{false};
  std::mutex threads_mutex_;
  std::thread check_worker_;
  std::thread install_worker_;
};

// The log text that tells the installation result (none for kOk, which logs the completion).
UpdateText InstallResultText(InstallResult result);

}  // namespace zel
