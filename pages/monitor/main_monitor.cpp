/*
 * Turns the controller's main poll cycle into the main monitor page's cell texts and reports which
 * cells changed. ReadMainPoll runs nine independent reads on the link worker and records a success
 * flag for each. Apply then compares every successful value with what the page last showed and
 * returns one MainChange per differing cell. Shown empties that shown state so the next Apply
 * reports every cell again. The coordinate system and the feed rate are also written to the
 * Workspace, which is where PolledFeedRate and the coordinate names are read back from.
 */
#include "pages/monitor/main_monitor.h"

#include <cstdio>

#include "link/commands.h"
#include "pages/monitor/monitor_texts.h"
#include "pages/preview/preview_pane.h"
#include "services/workspace.h"
#include "settings/factory_settings.h"
#include "settings/instruction_text_names.h"
#include "platform/translation.h"
#include "core/number_text.h"

namespace zel {
namespace {

// Status bit shown by each AxisPicture column, in enum order: positive limit bit 0, negative limit
// bit 1, servo alarm bit 4.
constexpr int kPictureBit[kAxisPictures] = {0, 1, 4};

// The format is passed through Tr before use; output longer than 63 characters is truncated by
// snprintf.
std::string Printf(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, Tr(format), value);
  return text;
}

// Writes `text` into `cell` and records the change when it differs.
void Put(std::string& cell, std::string text, MainCell which, int index, std::vector<MainChange>& changes) {
  // An unchanged text adds no change. A cell cleared by Shown differs from any non-empty text, so
  // it is reported on the next cycle.
  if (cell == text) return;
  cell = std::move(text);
  changes.push_back({which, index});
}

}  // namespace

// Each read is attempted even when an earlier one failed, so one bad query only leaves its own
// cells stale.
void ReadMainPoll(LinkSession& s, MainPollResult& r) {
  r.positions_ok = ReadAxisPositions(s, r.positions);
  r.status_ok = ReadRunStatus(s, r.status);
  r.coordinate_ok = ReadCoordinateSystem(s, r.coordinate);
  r.programs_ok = ReadStartPrograms(s, r.programs);
  r.axis_status_ok = ReadAxisStatus(s, r.axis_status);
  r.pieces_ok = ReadPieceCounts(s, r.pieces);
  r.piece_times_ok = ReadPieceTimes(s, r.piece_times);
  r.run_times_ok = ReadRunTimes(s, r.run_times);
  r.feed_ok = ReadFeedRate(s, r.feed);
}

MainMonitor::MainMonitor(Workspace& workspace, int axes)
    : workspace_(workspace), axes_(axes), positions_(size_t(axes)), axis_bits_(size_t(axes)) {
  // -1 is never a masked program number (0..7), so the first successful read always reports every
  // program cell.
  programs_.fill(-1);
}

std::string MainMonitor::AxisName(int axis) const { return workspace_.Factory().usua.axis[size_t(axis)].axisName; }
std::string MainMonitor::AxisLabel(int axis) const { return AxisLabelOf(workspace_.Factory(), axis); }

void MainMonitor::Shown() {
  for (std::string& p : positions_) p.clear();
  for (auto& bits : axis_bits_) bits.reset();
  for (auto& byte : shown_status_) byte.reset();
  coordinate_.reset();
  programs_.fill(-1);
  for (int t = 0; t < kMainThreads; ++t) pieces_[size_t(t)].clear(), piece_times_[size_t(t)].clear(), run_times_[size_t(t)].clear();
  feed_text_.clear();
  // -1 marks the feed rate as unknown until a new read arrives after the page is shown again.
  workspace_.PolledFeedRate() = -1;
}

std::vector<MainChange> MainMonitor::Apply(const MainPollResult& r) {
  std::vector<MainChange> changes;
  // Limited by both the axis count and the reply length: extra positions are ignored, and axes
  // missing from a short reply keep their old text. For example, 12.3456 becomes "12.346".
  if (r.positions_ok)
    for (int axis = 0; axis < axes_ && size_t(axis) < r.positions.size(); ++axis)
      Put(positions_[size_t(axis)], Printf("%0.03lf", r.positions[size_t(axis)]), MainCell::kPosition, axis, changes);

  if (r.status_ok) {
    // A byte past the end of the reply counts as unchanged. A byte forgotten by Shown or
    // ForgetStart/ForgetStop holds nullopt, which never equals a read byte, so it is reported.
    auto byte_changed = [&](size_t byte) {
      if (byte >= r.status.size()) return false;
      std::optional<uint8_t>& shown = shown_status_[byte];
      if (shown == r.status[byte]) return false;
      shown = r.status[byte];
      return true;
    };
    for (int t = 0; t < kMainThreads; ++t) {
      if (byte_changed(kStatusThreadRunning + size_t(t))) changes.push_back({MainCell::kStart, t});
      if (byte_changed(kStatusThreadStopped + size_t(t))) changes.push_back({MainCell::kStop, t});
    }
    if (byte_changed(kStatusPaused)) changes.push_back({MainCell::kPause, 0});
    if (byte_changed(kStatusEmergencyStop)) changes.push_back({MainCell::kEmergencyStop, 0});
  }

  if (r.coordinate_ok) {
    // The workspace gets the coordinate system on every successful read, even when the shown value
    // is unchanged.
    workspace_.CurrentCoordinateSystem() = r.coordinate;
    if (coordinate_ != r.coordinate) {
      coordinate_ = r.coordinate;
      changes.push_back({MainCell::kCoordinate, 0});
    }
  }

  if (r.programs_ok)
    for (int t = 0; t < kMainThreads; ++t) {
      // The mask relies on kStartPrograms being a power of two and keeps the low three bits, so a
      // raw 10 shows as program 2.
      const int program = r.programs[size_t(t)] & (kStartPrograms - 1);
      if (programs_[size_t(t)] == program) continue;
      programs_[size_t(t)] = program;
      changes.push_back({MainCell::kProgram, t});
    }

  if (r.axis_status_ok)
    for (int axis = 0; axis < axes_ && size_t(axis) < r.axis_status.size(); ++axis) {
      std::optional<uint16_t>& shown = axis_bits_[size_t(axis)];
      uint16_t bits = 0;
      // Only the three shown bits are kept, so changes in other status bits report nothing. For
      // example, 0x0025 (bits 0, 2, 5) becomes 0x0001.
      for (int p = 0; p < kAxisPictures; ++p) bits |= uint16_t(r.axis_status[size_t(axis)] & (1u << kPictureBit[p]));
      if (shown == bits) continue;
      shown = bits;
      changes.push_back({MainCell::kAxisBits, axis});
    }

  for (int t = 0; t < kMainThreads; ++t) {
    const size_t i = size_t(t);
    if (r.pieces_ok) Put(pieces_[i], std::to_string(r.pieces[i]), MainCell::kPieces, t, changes);
    if (r.piece_times_ok) Put(piece_times_[i], PieceTimeText(r.piece_times[i]), MainCell::kPieceTime, t, changes);
    if (r.run_times_ok) Put(run_times_[i], RunTimeText(r.run_times[i]), MainCell::kRunTime, t, changes);
  }

  if (r.feed_ok) {
    // The raw rate goes to the workspace before formatting, so PolledFeedRate holds the full value
    // while the cell shows two decimals.
    workspace_.PolledFeedRate() = r.feed;
    Put(feed_text_, Printf("%0.2lf", r.feed), MainCell::kFeedRate, 0, changes);
  }
  return changes;
}

bool MainMonitor::AxisBit(int axis, AxisPicture picture) const {
  const std::optional<uint16_t>& bits = axis_bits_[size_t(axis)];
  // False before the first axis-status read since Shown.
  return bits && (*bits & (1u << kPictureBit[int(picture)])) != 0;
}

std::string MainMonitor::CoordinateText() const {
  if (!coordinate_) return std::string();
  // A negative number means the temporary coordinate system. Otherwise numbering is 1-based:
  // system 0 shows as entry 1 with its configured name.
  if (*coordinate_ < 0) return monitor_text::kTemporaryCoordinates;
  const std::string name = TextNamesOf(workspace_, 0).CoordinateSystemName(*coordinate_);
  return NumberedEntry(*coordinate_ + 1, name);
}

// Status yields 0 for a byte not yet read, so the button shows the pause caption until the
// controller reports otherwise.
const char* MainMonitor::PauseText() const { return Status(kStatusPaused) ? monitor_text::kContinue : monitor_text::kPause; }
const char* MainMonitor::EmergencyStopText() const {
  return Status(kStatusEmergencyStop) ? monitor_text::kReleaseEmergencyStop : monitor_text::kEmergencyStop;
}

double MainMonitor::PolledFeedRate() const { return workspace_.PolledFeedRate(); }

std::string MainMonitor::PieceTimeText(uint32_t seconds) {
  char text[32];
  // Minutes are not capped at 60: 125 s gives "02:05", 3725 s gives "62:05".
  std::snprintf(text, sizeof text, "%02u:%02u", seconds / 60, seconds % 60);
  return text;
}

std::string MainMonitor::RunTimeText(uint32_t seconds) {
  char text[32];
  // Hours are unbounded: 3725 s gives "01:02:05".
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

std::string MainMonitor::ProgramButtonText(int program) {
  char text[64];
  // Program numbers are 0-based internally and 1-based on the caption: program 0 shows as 1.
  std::snprintf(text, sizeof text, Tr("程序%d"), program + 1);
  return text;
}

// The thread number in each tip is 1-based.
std::string MainMonitor::StartTip(int thread) { return TrArgs("启动主线程%1选择的程序", {std::to_string(thread + 1)}); }
std::string MainMonitor::StopTip(int thread) { return TrArgs("停止主线程%1的循环启动", {std::to_string(thread + 1)}); }
std::string MainMonitor::ProgramTip(int thread, int program) {
  return TrArgs("选择主线程%1启动程序为程序%2", {std::to_string(thread + 1), std::to_string(program + 1)});
}

}  // namespace zel
