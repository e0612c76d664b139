/*
 * Carries out entering and leaving the controller's debug environment, plus one debug-page poll,
 * over a LinkSession. Entering checks the build selection, builds the chosen program into a
 * throw-away package with build messages routed to the page as lines, downloads it as a trial,
 * waits, then switches debug mode on, and deletes the package whatever the outcome. Leaving
 * switches debug mode off. A poll reads each value the page shows and records, for each read,
 * whether it succeeded.
 */
#include "pages/debug/debug_environment.h"

#include <chrono>
#include <thread>

#include "compile/build_messages.h"
#include "compile/package.h"
#include "link/commands.h"
#include "pages/debug/debug_texts.h"
#include "platform/file.h"
#include "services/build_service.h"

namespace zel {

namespace {

// Build messages as lines; the link's last-result text is read when a line asks for it.
class LineSink : public BuildMessageSink {
 public:
  LineSink(const LinkSession& session, const std::string& folder, const DebugLineSink& lines)
      : session_(session), folder_(folder), lines_(lines) {}
  // The link's last-result text is fetched for each message, so it reflects the result current at
  // that moment; empty texts are dropped.
  void Send(int code, const BuildMessageJob* job) override {
    const std::string line = BuildMessageText(code, job, {folder_, session_.LastResultText()});
    if (!line.empty() && lines_) lines_(line);
  }

 private:
  // Held by reference: the sink must not outlive the session, folder string and line callback it
  // was built from.
  const LinkSession& session_;
  const std::string& folder_;
  const DebugLineSink& lines_;
};

bool BuildAndDownload(LinkSession& session, DebugEnterRequest& request) {
  // The sink refers to this local copy, which stays valid until the function returns.
  const std::string folder = request.build.install_folder;
  LineSink sink(session, folder, request.lines);
  Build build(request.build);
  BuildRefusal refusal{};
  // A refused selection stops before anything is queued, with the refusal reported as one line.
  if (!build.CheckSelection(refusal)) {
    if (request.lines) request.lines(BuildRefusalText(refusal));
    return false;
  }
  if (!build.QueuePrograms(sink)) return false;
  // Any outcome other than kMade stops here; the build's own messages have already gone out
  // through the sink.
  if (build.Run(sink) != BuildOutcome::kMade) return false;

  std::atomic<bool> busy{false};
  DownloadRequest download;
  std::string refused;
  if (!PrepareTrialDownload(session, kDebugPackageName, build.Output(), busy, download, refused)) {
    if (request.lines) request.lines(refused);
    return false;
  }
  // The password and progress callback are set on the request after PrepareTrialDownload has
  // filled it in.
  download.password = request.password;
  // The progress number is ignored; only non-empty lines reach the page.
  download.progress = [&request](int, const std::string& line) {
    if (!line.empty() && request.lines) request.lines(line);
  };
  return DownloadWorker(session, download);
}

}  // namespace

BuildInput DebugBuildInput(const Workspace& workspace, const std::string& program, uint32_t connected_model,
                           uint32_t now) {
  // Only slot 0 keeps a program; every other slot is emptied so that the build holds just the
  // chosen program.
  BuildInput input = SnapshotBuildInput(workspace, connected_model, now);
  input.selection.package_name = kDebugPackageName;
  input.selection.slot_programs.fill(std::string());
  input.selection.slot_programs[0] = program;
  input.write_package = false;
  return input;
}

bool EnterDebug(LinkSession& session, DebugEnterRequest& request) {
  auto line = [&request](const std::string& text) {
    if (request.lines) request.lines(text);
  };
  bool entered = false;
  if (BuildAndDownload(session, request)) {
    line(debug_text::kPreparing);
    // settle_ms separates the finished download from the request to enter debug mode.
    std::this_thread::sleep_for(std::chrono::milliseconds(request.settle_ms));
    entered = DebugMode(session, true);
    // On failure the page gets the session's failure text instead of the ready line.
    line(entered ? debug_text::kReady : FailureText(session));
  }
  // The package was only the way into the controller; it never stays in the build folder.
  RemoveFile(PackagePath(request.build.install_folder, kDebugPackageName));
  return entered;
}

bool LeaveDebug(LinkSession& session, const DebugLineSink& lines) {
  if (lines) lines(debug_text::kLeaving);
  if (DebugMode(session, false)) {
    // The controller is asked twice: the first answer may come before it has left.
    DebugMode(session, false);
    return true;
  }
  if (lines) lines(FailureText(session));
  return false;
}

// Each read is attempted even when an earlier one failed, always in this fixed order.
void PollDebug(LinkSession& s, DebugPoll& p) {
  p.positions_ok = ReadAxisPositions(s, p.positions);
  p.inputs_ok = ReadInputs(s, p.inputs);
  p.axis_status_ok = ReadAxisStatus(s, p.axis_status);
  p.outputs_ok = ReadOutputs(s, p.outputs);
  p.debug_line_ok = ReadDebugLine(s, p.debug_line);
  p.status_ok = ReadRunStatus(s, p.status);
  p.coordinate_ok = ReadCoordinateSystem(s, p.coordinate);
  p.feed_rate_ok = ReadFeedRate(s, p.feed_rate);
}

}  // namespace zel
