#pragma once
// Entering and leaving the controller's debug environment, and one poll of what the debug page
// shows. These run on the link worker thread (the page hands them over as jobs), so they never meet
// the page's own polls on the line. Lines for the page's message list come out of `lines` on that
// thread, in order.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "compile/build.h"
#include "link/link_session.h"
#include "services/download.h"

namespace zel {

class Workspace;

// The throw-away package a debug start builds and deletes again.
constexpr const char* kDebugPackageName = "__debug__";

using DebugLineSink = std::function<void(const std::string& line)>;

// What the build of a debug start reads: the workspace's snapshot with the package "__debug__" and
// `program` as the one program of main thread 1. The user's build selection is left as it is, in
// the workspace and in its file, so nothing has to be restored afterwards.
BuildInput DebugBuildInput(const Workspace& workspace, const std::string& program, uint32_t connected_model,
                           uint32_t now);

struct DebugEnterRequest {
  BuildInput build;              // DebugBuildInput
  DownloadPassword password{};  // eight zero bytes when none
  DebugLineSink lines;
  int settle_ms = 1000;          // after the download, before the controller is asked to enter
};

// The enter worker: the special programs checked, the program built for its own model, the build
// downloaded as a trial, then DebugMode(1). Always deletes the package "__debug__" again. True when
// the controller is in its debug environment.
bool EnterDebug(LinkSession& session, DebugEnterRequest& request);

// The leave worker: DebugMode(0), sent twice when the first is accepted. True when it was accepted.
bool LeaveDebug(LinkSession& session, const DebugLineSink& lines);

// One poll of the debug page, in the order the controller is asked. A read that failed leaves its
// flag false and its value as it was.
struct DebugPoll {
  bool positions_ok = false;
  std::vector<double> positions;
  bool inputs_ok = false;
  std::array<uint16_t, 2> inputs{};
  bool axis_status_ok = false;
  std::vector<uint16_t> axis_status;
  bool outputs_ok = false;
  std::array<uint16_t, 3> outputs{};
  bool debug_line_ok = false;
  int32_t debug_line = 0;
  bool status_ok = false;
  std::vector<uint8_t> status;
  bool coordinate_ok = false;
  int32_t coordinate = -1;
  bool feed_rate_ok = false;
  float feed_rate = 0;
};
void PollDebug(LinkSession& session, DebugPoll& poll);

}  // namespace zel
