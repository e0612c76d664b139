/*
 * Carries the homing page's link work and button checks. EnterHoming and LeaveHoming bracket the
 * page's visible time: the first fills a HomingEntry that the second reads back. ReadHomingPoll
 * feeds HomingMonitor::Apply, which keeps the position texts and the run state that Press
 * consults. Shown empties the texts, so the first Apply after it rewrites every cell.
 */
#include "pages/monitor/homing_monitor.h"

#include <cstdio>

#include "link/commands.h"
#include "link/connection.h"
#include "pages/monitor/monitor_texts.h"
#include "services/workspace.h"
#include "settings/factory_settings.h"

namespace zel {
namespace {

constexpr size_t kRunningLow = 14;
constexpr size_t kRunningHigh = 15;
constexpr int32_t kFirstNumberedSystem = 1;
constexpr int32_t kLastSystem = 31;

}  // namespace

bool ThreadRunning(const std::vector<uint8_t>& status) {
  // A status shorter than 16 bytes counts as not running.
  return status.size() > kRunningHigh && (status[kRunningLow] != 0 || status[kRunningHigh] != 0);
}

void EnterHoming(LinkSession& s, HomingEntry& entry) {
  // Cleared first, so an earlier entry's system is never sent back after a failed or skipped
  // switch.
  entry.left_system.reset();
  entry.link_ok = CheckLink(s);
  if (!entry.link_ok) return;
  std::vector<uint8_t> status;
  int32_t system = 0;
  if (!ReadRunStatus(s, status) || ThreadRunning(status)) return;
  // A failed read, or a controller already in system 0, leaves nothing to switch back to.
  if (!ReadCoordinateSystem(s, system) || system == 0) return;
  // The system is remembered only after the switch to 0 succeeded.
  if (SelectCoordinateSystem(s, 0)) entry.left_system = system;
}

void LeaveHoming(LinkSession& s, const HomingEntry& entry) {
  if (!entry.left_system) return;
  const int32_t system = *entry.left_system;
  // Example: a remembered -1 falls outside 1..31 and sends nothing.
  if (system < kFirstNumberedSystem || system > kLastSystem) return;
  SelectCoordinateSystem(s, system);
}

void ReadHomingPoll(LinkSession& s, HomingPollResult& r) {
  r.positions_ok = ReadAxisPositions(s, r.positions);
  // Both reads are tried even when the first fails, and each has its own flag.
  r.status_ok = ReadRunStatus(s, r.status);
}

HomingMonitor::HomingMonitor(const Workspace& workspace, int axes)
    : workspace_(workspace), axes_(axes), positions_(size_t(axes)) {}

std::string HomingMonitor::AxisName(int axis) const { return workspace_.Factory().usua.axis[size_t(axis)].axisName; }
bool HomingMonitor::CanHome(int axis) const { return workspace_.Factory().home.axis[size_t(axis)].homeAxis != 0; }
std::string HomingMonitor::CanHomeText(int axis) const { return CanHome(axis) ? monitor_text::kYes : monitor_text::kNo; }

void HomingMonitor::Shown() {
  for (std::string& p : positions_) p.clear();
}

std::vector<int> HomingMonitor::Apply(const HomingPollResult& r) {
  std::vector<int> changed;
  // A failed status read keeps the previous run state.
  if (r.status_ok) running_ = ThreadRunning(r.status);
  if (!r.positions_ok) return changed;
  for (int axis = 0; axis < axes_ && size_t(axis) < r.positions.size(); ++axis) {
    char text[64];
    // Three decimals: 12.3456 becomes "12.346". Equal text is skipped, so only changed axes are
    // returned.
    std::snprintf(text, sizeof text, "%0.03lf", r.positions[size_t(axis)]);
    if (positions_[size_t(axis)] == text) continue;
    positions_[size_t(axis)] = text;
    changed.push_back(axis);
  }
  return changed;
}

void HomingMonitor::SelectAxis(int axis) {
  if (axis >= 0 && axis < axes_) axis_ = axis;
}

HomingAction HomingMonitor::Press(HomingAction button, std::string& refusal) const {
  refusal.clear();
  struct Rule {
    HomingAction button;
    const char* running;
  };
  static constexpr Rule kRules[] = {
      {HomingAction::kStartHoming, monitor_text::kRunningNoHoming},
      {HomingAction::kStopHoming, monitor_text::kRunningNoOperation},
      {HomingAction::kSetZero, monitor_text::kRunningNoSetting},
      {HomingAction::kJog, monitor_text::kRunningNoJog},
  };
  for (const Rule& rule : kRules) {
    if (rule.button != button) continue;
    if (running_) {
      refusal = rule.running;
      return HomingAction::kNone;
    }
    // Start homing also needs the selected axis to be allowed to home.
    if (button == HomingAction::kStartHoming && !CanHome(axis_)) {
      refusal = monitor_text::kAxisCannotHome;
      return HomingAction::kNone;
    }
    return button;
  }
  // kNone, or any button without a rule, gives kNone with an empty refusal.
  return HomingAction::kNone;
}

}  // namespace zel
