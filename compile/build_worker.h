#pragma once
// The build: compile the queued programs, encode the parameter and system blocks and join the three
// files into a package, on a worker thread that reports every step to a message sink, in order and
// synchronously. Also the build button's checks that run before the worker starts, shared by the
// build page and the command-line tool.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "compile/build_message_sink.h"
#include "compile/build_selection.h"

namespace zel {

struct BuildRequest {
  BuildMessageSink* sink = nullptr;
  uint32_t target_model = 0;
  bool write_package = true;             // false from the debug page: no package lines
  std::atomic<bool>* busy = nullptr;     // cleared when the build ends, whatever the outcome
  std::string package_name;
  // Called on the worker thread with the package name once a package is written (the page shows it in
  // its package field).
  std::function<void(const std::string&)> package_written;
};

// The worker procedure: compile (on failure 201), parameter block, system block, then 200 and the
// package (202, 204, 203 when written and `write_package`). The queue must already hold the slot and
// special programs. True when the programs and both blocks were made. A failed build leaves none of
// the intermediate files behind, so nothing of it can be packaged or downloaded.
bool RunBuild(const BuildRequest& request);

// What the build button is given and may ask.
struct BuildButtonInput {
  std::string package_field;
  std::array<std::string, kSlotCount> program_fields;
};

struct BuildButtonHooks {
  BuildMessageSink* sink = nullptr;                       // required: 700..703 and the worker's messages
  std::function<void(const std::string&)> refusal_line;  // a line refusing the build
  std::function<bool()> confirm_overwrite;                // kOverwriteQuestion; true to go on
  std::function<void()> clear_messages;
  std::function<void(const std::string&)> package_written;
};

enum class BuildButtonResult {
  kBusy,        // a build is running: nothing done
  kRefused,     // a refusal line or a special-program message was given
  kNotConfirmed,
  kStarted,     // the worker runs; Wait() for its end
};

// One page's build: its busy flag and its worker thread.
class BuildWorker {
 public:
  BuildWorker() = default;
  BuildWorker(const BuildWorker&) = delete;
  BuildWorker& operator=(const BuildWorker&) = delete;
  ~BuildWorker() { Wait(); }

  // The button "生成zelExe文件": checks the name, the overwrite, the programs' models, the empty and
  // shared selections, queues the slot programs, saves the build selection, checks the special
  // programs and starts RunBuild on a worker thread.
  BuildButtonResult Press(const BuildButtonInput& input, const BuildButtonHooks& hooks);

  bool Busy() const { return busy_.load(); }
  // Waits for a running worker to end; the result of the last build.
  bool Wait();

 private:
  std::atomic<bool> busy_{false};
  std::thread thread_;
  bool last_result_ = false;
};

}  // namespace zel
