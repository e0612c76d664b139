#pragma once
// The homing page (CMonitor_Home) without its window. While the page is shown the controller works in
// coordinate system 0: showing the page switches to it and remembers the system it left, hiding it
// switches back. The switch is left out while a thread runs (a running program keeps its system),
// and the way back never sends a system outside 1..31: not the temporary system -1, and nothing when
// the system could not be read.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/link_session.h"

namespace zel {

class Workspace;

// Status bytes 14..15: a thread runs.
bool ThreadRunning(const std::vector<uint8_t>& status);

// What showing the page did on the link worker.
struct HomingEntry {
  bool link_ok = false;
  // The system to go back to when the page is hidden; none when nothing was switched.
  std::optional<int32_t> left_system;
};
// On the link worker: the link check, ReadRunStatus, ReadCoordinateSystem, and when no thread runs
// and the controller is not in system 0, SelectCoordinateSystem(0).
void EnterHoming(LinkSession& session, HomingEntry& entry);
// On the link worker: back to `entry.left_system` when there is one within 1..31.
void LeaveHoming(LinkSession& session, const HomingEntry& entry);

struct HomingPollResult {
  bool positions_ok = false;
  std::vector<double> positions;
  bool status_ok = false;
  std::vector<uint8_t> status;
};
// On the link worker: ReadAxisPositions, ReadRunStatus.
void ReadHomingPoll(LinkSession& session, HomingPollResult& result);

// What a button asks for after its checks.
enum class HomingAction { kNone, kStartHoming, kStopHoming, kSetZero, kJog };

class HomingMonitor {
 public:
  HomingMonitor(const Workspace& workspace, int axes);

  int Axes() const { return axes_; }
  std::string AxisName(int axis) const;
  bool CanHome(int axis) const;
  std::string CanHomeText(int axis) const;  // "能" / "否"
  const std::string& PositionText(int axis) const { return positions_[size_t(axis)]; }

  void Shown();
  // A poll: the axes whose position text changed; the run state is kept for the buttons.
  std::vector<int> Apply(const HomingPollResult& result);
  bool Running() const { return running_; }

  // A row was selected: that axis is the page's axis.
  void SelectAxis(int axis);
  int Axis() const { return axis_; }

  // A button: the action to run, or kNone with the refusal in `refusal`.
  HomingAction Press(HomingAction button, std::string& refusal) const;

 private:
  const Workspace& workspace_;
  int axes_;
  int axis_ = 0;
  bool running_ = false;
  std::vector<std::string> positions_;
};

}  // namespace zel
