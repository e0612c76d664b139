#pragma once
// The debug page "程序调试" without its window: the program it debugs and its lines, the checks of its
// buttons, the state it takes from each poll of the controller (the executing line, the run-state
// bytes 16, 17, 19 and 20, ports, axes, coordinate system and feed rate) and the message list. The
// view runs what this decides on the link worker (debug_environment.h) and shows what it holds.
//
// Beyond the plain page: lines may be marked as breakpoints; "执行一段" and "执行到结束" then run only
// up to the line before the next marked line, and the range stops there. The page shows where the
// controller stands: the executing line it reports (and, once a range has ended, the line it will
// run next) is marked in the list apart from the selection, and the end of a range names its lines.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/feed_rate_ramp.h"
#include "core/program_lines.h"
#include "link/run_status.h"
#include "pages/debug/debug_environment.h"
#include "services/download.h"

namespace zel {

class Workspace;

enum class RunButton : int { kOneLine = 0, kRange = 1, kToEnd = 2 };
constexpr int kNoRunButton = -1;

// A DebugRun to send.
struct DebugRunRequest {
  int32_t first = 0;
  int32_t last = 0;  // last line, or the line count for mode 2
  int32_t mode = 0;  // 0 one line, 1 first to last, 2 first to the end
  int32_t breakpoint = -1;  // the marked line the range stops before, -1 when none cut it short
};

// What a poll changed that the view shows outside the state table.
struct DebugPollChanges {
  bool fields = false;       // start line field or current line field
  bool buttons = false;      // start, pause, emergency-stop or run buttons
  bool coordinate = false;
  bool feed_rate = false;
  std::vector<std::string> lines;  // message lines to add
};

class DebugPage {
 public:
  // Lowest and highest feed-rate factor a typed value may have.
  static constexpr double kFeedRateMin = 0.1;
  static constexpr double kFeedRateMax = 100.0;

  explicit DebugPage(Workspace& workspace);

  // ---- The program ------------------------------------------------------------------------
  // "选择": the line that refuses a choice while the debug environment is active, else "".
  std::string ChooseRefusal() const;
  // Loads the program `name` of the save folder. `system_axes` is the axis count of the controller
  // in use. False with the line to add; on success the list shows its lines and line 1 is selected.
  bool LoadProgram(const std::string& name, int system_axes, std::string& line);
  const std::string& ProgramName() const { return program_name_; }
  int32_t ProgramModel() const { return program_model_; }
  size_t LineCount() const { return lines_.Count(); }
  std::string LineNumberText(size_t line) const;  // "%03d", 1-based
  const std::string& LineText(size_t line) const { return short_texts_[line]; }
  // The listing text of a line, with its remark.
  std::string Details(size_t line) const;

  // ---- Breakpoints ------------------------------------------------------------------------
  void ToggleBreakpoint(size_t line);
  bool IsBreakpoint(size_t line) const { return breakpoints_.count(line) != 0; }

  // ---- Start and leave --------------------------------------------------------------------
  enum class StartAction { kRefused, kLeave, kEnter };
  // "启动调试" / "退出调试". kEnter sets the starting flag before it returns, so a second press is
  // refused while the enter worker has not ended; `password` then holds the field's eight bytes.
  // Leaving is checked before the program, so the environment can be left with no program or with
  // one of another model.
  StartAction PressStart(uint32_t connected_model, const std::string& password_field, DownloadPassword& password,
                         std::string& line);
  void EnterEnded() { starting_ = false; }
  void LeaveStarted() { polling_enabled_ = false; }
  void LeaveEnded() { polling_enabled_ = true; }
  bool Starting() const { return starting_; }
  bool PollingEnabled() const { return polling_enabled_; }
  bool DebugActive() const { return status_[kStatusDebugActive] != 0; }
  bool Paused() const { return status_[kStatusPaused] != 0; }
  bool EmergencyStopped() const { return status_[kStatusEmergencyStop] != 0; }

  // ---- Commands ---------------------------------------------------------------------------
  // "暂停" / "急停": false with the line while starting; else the value to send.
  bool PressPause(bool& pause, std::string& line) const;
  bool PressEmergencyStop(bool& stop, std::string& line) const;
  // A run button with the texts of the start and end line fields: false with the line (a line field
  // that is no line of the program is named with its range), else the range to send.
  static constexpr char kStartName[] = "开始行";
  static constexpr char kEndName[] = "结束行";
  bool PressRun(RunButton button, const std::string& start_field, const std::string& end_field,
                DebugRunRequest& request, std::string& line) const;
  // The controller's answer to `request`. Accepted, the button becomes the active one and the range
  // counts as started at once: a range shorter than a poll may be over before the next poll, which
  // then still sees byte 20 set, so waiting for byte 20 to clear would miss both the start and the end.
  DebugPollChanges RunAnswered(RunButton button, const DebugRunRequest& request, bool ok);
  int ActiveRunButton() const { return active_run_; }
  // The line (0-based) where the controller stands in the debug environment, as its executing-line
  // register says: the line being executed while a range runs, the line it runs next once a range
  // has ended. -1 outside the debug environment and before the register was read.
  int32_t ExecutingLine() const { return executing_line_; }

  // ---- Polls ------------------------------------------------------------------------------
  DebugPollChanges ApplyPoll(const DebugPoll& poll);
  // The fields and texts the poll keeps up to date.
  const std::string& StartLineField() const { return start_field_; }
  const std::string& CurrentLineField() const { return current_field_; }
  std::string StartButtonText() const;
  std::string PauseButtonText() const;
  std::string EmergencyStopButtonText() const;
  // Texts of the state table.
  std::string PositionText(int axis) const;  // "%0.03lf", "" before the first read
  bool InputOn(int input) const;
  bool OutputOn(int output) const;
  // Bit of the axis status word (0 positive limit, 1 negative limit, 2 home, 4 alarm, 5 in position).
  bool AxisStatusBit(int axis, int bit) const;
  // "临时坐标系" for -1, else "%d、%s" with the number + 1 and its name.
  std::string CoordinateText() const;
  // "%0.2lf"; "" until a rate was polled.
  std::string FeedRateText() const;

  // ---- Feed rate --------------------------------------------------------------------------
  FeedRateRamp& Ramp() { return ramp_; }
  // One ramp tick from the last polled rate: true with the value to send.
  bool RampTick(float& value);
  // The field's text changed, by the user or by a poll.
  void FeedRateEdited();
  // The user finished typing (Enter or leaving the field): true with the value to send when the user
  // changed the text to a number in range; false with `line` set when the typed value is refused,
  // with `line` empty when there is nothing to send. Sending only a finished entry keeps "0" on the
  // way to "0.5" from reaching the controller.
  bool FeedRateEntered(const std::string& text, float& value, std::string& line);
  // The page was shown: the feed rate is read and written to the field again.
  void ForgetFeedRate();

 private:
  Workspace& ws_;
  ProgramLines lines_;
  std::vector<std::string> short_texts_;
  std::string program_name_;
  int32_t program_model_ = 0;
  std::set<size_t> breakpoints_;

  // The lines that end a range: which line finished, and the breakpoint it stopped at.
  void RangeEndLines(std::vector<std::string>& lines) const;
  // The executing line and the current line field; -1 shows none.
  void ShowExecutingLine(int32_t line, DebugPollChanges& changes);

  bool starting_ = false;
  bool polling_enabled_ = true;
  int active_run_ = kNoRunButton;
  int32_t last_shown_line_ = -1;
  int32_t debug_line_ = 0;
  int32_t executing_line_ = -1;
  // The range sent last (lines first..last, 0-based), the marked line it was cut before (-1: none),
  // and the last line seen executing in it (-1: none yet).
  int32_t range_first_ = 0;
  int32_t range_last_ = 0;
  int32_t range_breakpoint_ = -1;
  int32_t range_seen_line_ = -1;
  // The end of a range was seen; its lines wait for an executing-line read made after that, since a
  // poll reads the register before the run state.
  bool end_pending_ = false;
  std::array<uint8_t, kRunStatusBytes> status_{};
  std::string start_field_ = "1";
  std::string current_field_;

  std::vector<double> positions_;
  std::array<uint16_t, 2> inputs_{};
  std::array<uint16_t, 3> outputs_{};
  std::vector<uint16_t> axis_status_;
  FeedRateRamp ramp_;
  bool feed_rate_typed_ = false;
};

}  // namespace zel
