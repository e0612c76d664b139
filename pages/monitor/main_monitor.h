#pragma once
// The main monitor page (CMonitor_Main) without its window: one poll cycle of nine queries read on the
// link worker, what each shown cell holds, which cells a new cycle changes, and the values the run
// buttons send. The axis positions and the feed rate of every cycle also feed the scope.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/feed_rate_ramp.h"
#include "link/link_session.h"
#include "link/run_status.h"

namespace zel {

class Workspace;

constexpr int kMainThreads = 2;
constexpr int kStartPrograms = 8;

// The nine queries of one cycle, in the order they are sent; each flag tells whether its read
// succeeded (a failed read changes nothing).
struct MainPollResult {
  bool positions_ok = false;
  std::vector<double> positions;
  bool status_ok = false;
  std::vector<uint8_t> status;
  bool coordinate_ok = false;
  int32_t coordinate = 0;
  bool programs_ok = false;
  std::array<int32_t, 2> programs{};
  bool axis_status_ok = false;
  std::vector<uint16_t> axis_status;
  bool pieces_ok = false;
  std::array<int32_t, 2> pieces{};
  bool piece_times_ok = false;
  std::array<uint32_t, 2> piece_times{};
  bool run_times_ok = false;
  std::array<uint32_t, 2> run_times{};
  bool feed_ok = false;
  float feed = 0;
};

// On the link worker: ReadAxisPositions, ReadRunStatus, ReadCoordinateSystem, ReadStartPrograms,
// ReadAxisStatus, ReadPieceCounts, ReadPieceTimes, ReadRunTimes, ReadFeedRate.
void ReadMainPoll(LinkSession& session, MainPollResult& result);

enum class MainCell {
  kPosition,     // index: axis
  kAxisBits,     // index: axis (positive limit, negative limit, servo alarm)
  kCoordinate,
  kStart,        // index: thread
  kStop,         // index: thread
  kPause,
  kEmergencyStop,
  kProgram,      // index: thread
  kPieces,       // index: thread
  kPieceTime,    // index: thread
  kRunTime,      // index: thread
  kFeedRate,
};
struct MainChange {
  MainCell cell;
  int index;
  bool operator==(const MainChange& o) const { return cell == o.cell && index == o.index; }
};

// The picture columns of the axis table and the status bit each shows.
enum class AxisPicture { kPositiveLimit, kNegativeLimit, kServoAlarm };
constexpr int kAxisPictures = 3;

class MainMonitor {
 public:
  // `axes`: the controller in use's axis count. Axis and coordinate-system names, the shared feed
  // rate and coordinate system come from `workspace`.
  MainMonitor(Workspace& workspace, int axes);

  int Axes() const { return axes_; }
  std::string AxisName(int axis) const;
  // The axis's name with its unit, for the plane track's axes ("X轴 mm").
  std::string AxisLabel(int axis) const;

  // The page is shown: every cell is written by the next cycle, the feed rate is read again.
  void Shown();
  // A completed cycle: the cells whose shown state changed.
  std::vector<MainChange> Apply(const MainPollResult& result);

  const std::string& PositionText(int axis) const { return positions_[size_t(axis)]; }
  bool AxisBit(int axis, AxisPicture picture) const;
  std::string CoordinateText() const;
  bool StartPressed(int thread) const { return Status(kStatusThreadRunning + size_t(thread)) != 0; }
  bool StopPressed(int thread) const { return Status(kStatusThreadStopped + size_t(thread)) != 0; }
  const char* PauseText() const;          // "继续" while paused, else "暂停"
  const char* EmergencyStopText() const;  // "急停恢复" while stopped, else "急停"
  int SelectedProgram(int thread) const { return programs_[size_t(thread)]; }  // 0..7, -1 before a read
  const std::string& PiecesText(int thread) const { return pieces_[size_t(thread)]; }
  const std::string& PieceTimeText(int thread) const { return piece_times_[size_t(thread)]; }
  const std::string& RunTimeText(int thread) const { return run_times_[size_t(thread)]; }
  const std::string& FeedRateText() const { return feed_text_; }

  // Buttons. "启动" and "停止" forget the shown state of their status byte, so the next cycle shows
  // the controller's answer even when the click toggled the button.
  void ForgetStart(int thread) { shown_status_[kStatusThreadRunning + size_t(thread)].reset(); }
  void ForgetStop(int thread) { shown_status_[kStatusThreadStopped + size_t(thread)].reset(); }
  bool PauseValue() const { return Status(kStatusPaused) == 0; }          // 1 pauses, 0 continues
  bool EmergencyStopValue() const { return Status(kStatusEmergencyStop) == 0; }  // 1 stops, 0 releases
  // A program button's selection succeeded: the pressed button moves.
  void ProgramSelected(int thread, int program) { programs_[size_t(thread)] = program; }
  FeedRateRamp& Ramp() { return ramp_; }
  // The last polled feed rate (-1 before the first read since the page was shown).
  double PolledFeedRate() const;

  static std::string PieceTimeText(uint32_t seconds);  // "%02d:%02d" minutes and seconds
  static std::string RunTimeText(uint32_t seconds);    // "%02d:%02d:%02d"
  static std::string StartTip(int thread);
  static std::string StopTip(int thread);
  static std::string ProgramTip(int thread, int program);
  // The caption of start program `program` (from 0): "程序1".
  static std::string ProgramButtonText(int program);

 private:
  int Status(size_t byte) const { return shown_status_[byte].value_or(0); }

  Workspace& workspace_;
  int axes_;
  std::vector<std::string> positions_;
  std::vector<std::optional<uint16_t>> axis_bits_;
  std::array<std::optional<uint8_t>, kRunStatusBytes> shown_status_{};
  std::optional<int32_t> coordinate_;
  std::array<int, kMainThreads> programs_{};
  std::array<std::string, kMainThreads> pieces_, piece_times_, run_times_;
  std::string feed_text_;
  FeedRateRamp ramp_;
};

}  // namespace zel
