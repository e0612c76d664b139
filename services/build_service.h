#pragma once
// Builds of a workspace on a worker thread. The window thread presses the build button: the checks
// run at once, then a snapshot of everything the build reads is taken from the workspace and the
// build runs on that copy, so the window may go on editing. Build messages (the progress codes of
// compile/build_messages.h) reach the hooks' sink on the worker thread, in order; a build can be
// cancelled between programs.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "compile/build.h"

namespace zel {

class Workspace;

// What a build reads, copied from `workspace`: settings, catalogues, selection, the extension expander
// (with the factory settings' distance factors), the connected controller's model (0 when none is
// connected) and the clock (`now`, seconds since 1970).
BuildInput SnapshotBuildInput(const Workspace& workspace, uint32_t connected_model, uint32_t now);

// The line refusing a build while a file it reads (factory settings, variable initial values, the
// catalogues, the extension registrations) was not taken whole by the start-up load: the package would
// hold other values than the file. Empty when there is no such file.
std::string BuildSettingsProblem(const Workspace& workspace);

// What the build button is given.
struct BuildButtonInput {
  std::string package_field;
  std::array<std::string, kSlotCount> program_fields;
  uint32_t connected_model = 0;  // the connected controller's model, 0 when not connected
};

struct BuildButtonHooks {
  BuildMessageSink* sink = nullptr;                       // required: 700..703 and the worker's messages
  std::function<void(const std::string&)> refusal_line;  // a line refusing the build
  std::function<bool()> confirm_overwrite;                // kOverwriteQuestion; true to go on
  std::function<void()> clear_messages;
  // On the worker thread once the build has ended, with the package name when a package was written
  // (empty otherwise).
  std::function<void(BuildOutcome, const std::string& package)> finished;
};

enum class BuildButtonResult {
  kBusy,        // a build is running: nothing done
  kRefused,     // a refusal line or a special-program message was given
  kNotConfirmed,
  kStarted,     // the worker runs; Wait() for its end
};

// One page's builds: at most one at a time, each on its own snapshot.
class BuildService {
 public:
  // The clock a build records (seconds since 1970); the system clock by default.
  using Clock = std::function<uint32_t()>;
  explicit BuildService(Clock clock = {});
  BuildService(const BuildService&) = delete;
  BuildService& operator=(const BuildService&) = delete;
  ~BuildService();

  // The button "生成zelExe文件": checks the name, the overwrite, the programs' models, the empty and
  // shared selections, keeps the selection in the workspace, queues the slot and special programs and
  // starts the build of a snapshot of `workspace` on the worker, which saves the selection once the
  // package is made.
  BuildButtonResult Press(Workspace& workspace, const BuildButtonInput& input, const BuildButtonHooks& hooks);

  bool Busy() const { return busy_.load(); }
  // Asks a running build to stop between programs; it ends kCancelled and leaves no intermediate file.
  void Cancel() { cancel_.store(true); }
  // Waits for a running build to end; the outcome of the last build (kFailed when none ran).
  BuildOutcome Wait();
  // The intermediate files of the last build that was made (empty parts before any), for the trial
  // download.
  PartFiles LastBuildParts() const;

 private:
  mutable std::mutex last_parts_mutex_;
  PartFiles last_parts_;
  std::atomic<bool> busy_{false};
  std::atomic<bool> cancel_{false};
  Clock clock_;
  std::thread thread_;
  BuildOutcome last_ = BuildOutcome::kFailed;
};

}  // namespace zel
