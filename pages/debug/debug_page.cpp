/*
 * Keeps the debug page's state: the loaded program with its short texts and breakpoints, the last
 * polled controller values, and the progress of a run range. The Press methods check that state
 * and turn field texts into requests for the caller to send; RunAnswered records the range once
 * the controller has accepted it. ApplyPoll merges each poll, watches the status bytes for edges,
 * and returns the message lines plus which fields and buttons need redrawing. The feed-rate
 * methods check typed values and ramp ticks against the polled rate held in the workspace, which
 * other pages share.
 */
#include "pages/debug/debug_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/checked_value.h"
#include "core/instruction_text.h"
#include "core/program_file.h"
#include "pages/debug/debug_texts.h"
#include "services/workspace.h"
#include "settings/catalogues.h"
#include "settings/instruction_text_names.h"
#include "platform/translation.h"
#include "core/number_text.h"

namespace zel {

namespace {

// The format is passed through Tr before use; results longer than 255 characters are cut off.
template <typename... Args>
std::string Format(const char* format, Args... args) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, Tr(format), args...);
  return buffer;
}

// A line field as the page reads it: nothing typed or 0 is the first line; otherwise one whole number
// up to the program's last line, so a typo never starts the run somewhere the user did not mean.
bool LineField(const char* name, const std::string& text, int32_t count, int32_t& number, std::string& refusal) {
  if (text.find_first_not_of(" \t") == std::string::npos) {
    number = 0;
    return true;
  }
  double read = 0;
  // Numbers from 0 to count are accepted and truncated to an integer: with 10 lines, "4" gives 4
  // and "11" is refused.
  if (CheckValueText(text, ValueRange{0, double(count), true, ""}, read) == ValueCheck::kOk) {
    number = int32_t(read);
    return true;
  }
  // The refusal shows the range as 1 to count (at least 1), although 0 was accepted.
  refusal = ValueRefusal(name, ValueRange{1, double(std::max(count, 1)), true, ""});
  return false;
}

// Bits outside 0..31 read as off.
bool Bit(uint32_t word, int bit) { return bit >= 0 && bit < 32 && ((word >> bit) & 1u) != 0; }

}  // namespace

DebugPage::DebugPage(Workspace& workspace) : ws_(workspace) {}

// ---- The program ------------------------------------------------------------------------------

std::string DebugPage::ChooseRefusal() const { return DebugActive() ? debug_text::kDebugging : std::string(); }

bool DebugPage::LoadProgram(const std::string& name, int system_axes, std::string& line) {
  ProgramData data;
  const ProgramReadResult read = ReadProgram(ws_.Folder(), name, true, data);
  if (read == ProgramReadResult::kCannotOpen) {
    line = debug_text::kCannotOpen;
    return false;
  }
  if (read != ProgramReadResult::kOk) {
    line = debug_text::kWrongVersion;
    return false;
  }
  // A program model of 0 or below skips the axis-count check.
  if (data.model > 0 && ws_.Models().Axes(uint32_t(data.model)) > system_axes) {
    line = debug_text::kTooManyAxes;
    return false;
  }
  // Breakpoints are cleared because they are line indexes into the previous program.
  lines_.Load(data);
  program_name_ = name;
  program_model_ = data.model;
  breakpoints_.clear();
  const SettingsTextNames names = TextNamesOf(ws_, program_model_);
  short_texts_.clear();
  // One short text per line, so short_texts_ shares its indexes with lines_.
  for (size_t i = 0; i < lines_.Count(); ++i) short_texts_.push_back(ShortText(lines_.Line(i).record, names));
  return true;
}

// Line indexes are 0-based and shown 1-based with three digits: 0 gives "001", 1234 gives "1235".
std::string DebugPage::LineNumberText(size_t line) const { return Format("%03d", int(line + 1)); }

std::string DebugPage::Details(size_t line) const {
  if (line >= lines_.Count()) return std::string();
  const ProgramLine& l = lines_.Line(line);
  std::string text = DescribeInstruction(l.record, TextNamesOf(ws_, program_model_));
  // A line's comment follows the remark label and ends with CRLF.
  if (!l.attachment.comment.empty()) text += debug_text::kRemark + l.attachment.comment + "\r\n";
  return text;
}

void DebugPage::ToggleBreakpoint(size_t line) {
  if (line >= lines_.Count()) return;
  // erase returns 0 when the line was not marked, and the line is then marked instead, so each
  // call toggles it.
  if (!breakpoints_.erase(line)) breakpoints_.insert(line);
}

// ---- Start and leave ----------------------------------------------------------------------------

DebugPage::StartAction DebugPage::PressStart(uint32_t connected_model, const std::string& password_field,
                                             DownloadPassword& password, std::string& line) {
  // A start in progress is checked first; when debug is active the button means leave, and no
  // other check applies.
  if (starting_) {
    line = debug_text::kStarting;
    return StartAction::kRefused;
  }
  if (DebugActive()) return StartAction::kLeave;
  if (lines_.Count() == 0) {
    line = debug_text::kChooseProgram;
    return StartAction::kRefused;
  }
  // The program must have been built for the model that is connected.
  if (uint32_t(program_model_) != connected_model) {
    line = debug_text::kWrongModel;
    return StartAction::kRefused;
  }
  if (!PasswordFromField(password_field, password)) {
    line = debug_text::kPasswordLength;
    return StartAction::kRefused;
  }
  // While starting_ is set, every Press method on this page refuses with the starting message.
  starting_ = true;
  return StartAction::kEnter;
}

// ---- Commands -----------------------------------------------------------------------------------

bool DebugPage::PressPause(bool& pause, std::string& line) const {
  if (starting_) {
    line = debug_text::kStarting;
    return false;
  }
  // Pause is requested when the status byte shows not paused, and resume otherwise.
  pause = status_[kStatusPaused] == 0;
  return true;
}

bool DebugPage::PressEmergencyStop(bool& stop, std::string& line) const {
  if (starting_) {
    line = debug_text::kStarting;
    return false;
  }
  // A stop is requested when none is active; otherwise the stop is released.
  stop = status_[kStatusEmergencyStop] == 0;
  return true;
}

bool DebugPage::PressRun(RunButton button, const std::string& start_field, const std::string& end_field,
                         DebugRunRequest& request, std::string& line) const {
  if (starting_) {
    line = debug_text::kStarting;
    return false;
  }
  if (!DebugActive()) {
    line = debug_text::kStartFirst;
    return false;
  }
  const int32_t count = int32_t(lines_.Count());
  int32_t typed_first = 0, typed_last = 0;
  if (!LineField(kStartName, start_field, count, typed_first, line)) return false;
  if (button == RunButton::kRange && !LineField(kEndName, end_field, count, typed_last, line)) return false;
  // The field is 1-based and converted to an index: "5" gives 4, while blank or 0 both give 0.
  const int32_t first = std::max(typed_first - 1, 0);
  switch (button) {
    case RunButton::kOneLine:
      // A single line uses mode 0, with first and last equal.
      request = {first, first, 0};
      break;
    case RunButton::kRange:
    case RunButton::kToEnd: {
      // A marked line after the first one ends the run before it: a plain range up to the line above.
      const bool to_end = button == RunButton::kToEnd;
      // last is an index: to the end it is count − 1; for a range it is the typed end minus one.
      const int32_t last = to_end ? count - 1 : typed_last - 1;
      // upper_bound finds the first mark strictly after first, so a mark on the first line does
      // not stop the run. With first 2, marks {2,6} and last 9, the request is {2,5,1,6}.
      auto mark = breakpoints_.upper_bound(size_t(first));
      if (mark != breakpoints_.end() && int32_t(*mark) <= last) {
        request = {first, int32_t(*mark) - 1, 1, int32_t(*mark)};
      } else {
        // A run to the end uses mode 2 with last = count, one past the last index; a plain range
        // uses mode 1.
        request = to_end ? DebugRunRequest{first, count, 2} : DebugRunRequest{first, last, 1};
      }
      break;
    }
  }
  return true;
}

DebugPollChanges DebugPage::RunAnswered(RunButton button, const DebugRunRequest& request, bool ok) {
  DebugPollChanges changes;
  if (!ok) return changes;
  // An accepted run is remembered by its button until its end is reported or debug mode is left.
  active_run_ = int(button);
  // A range or run to the end resets the shown line, so the next polled line counts as new and
  // rewrites the fields.
  if (button != RunButton::kOneLine) last_shown_line_ = -1;
  // Clearing the done byte locally lets the next poll that reads it set register as an edge.
  status_[kStatusDebugRangeDone] = 0;
  range_first_ = request.first;
  // Each mode's last becomes an index: mode 0 uses first, mode 1 uses last, and mode 2 takes count
  // back to count − 1, so 10 lines give 9.
  range_last_ = request.mode == 0 ? request.first : request.mode == 1 ? request.last : request.last - 1;
  range_breakpoint_ = request.breakpoint;
  range_seen_line_ = -1;
  end_pending_ = false;
  changes.buttons = true;
  changes.lines.push_back(debug_text::kStarted);
  return changes;
}

void DebugPage::RangeEndLines(std::vector<std::string>& lines) const {
  // An emergency stop ended the range where it was, not its lines.
  if (status_[kStatusEmergencyStop] != 0) {
    lines.push_back(debug_text::kFinished);
    return;
  }
  // The line finished: the only line of a step; else the line before the one the controller stands
  // on, when the range holds it (no jump left the range), or the last line seen executing.
  const int32_t stand = debug_line_;
  int32_t finished = -1;
  if (range_first_ == range_last_) {
    finished = range_first_;
  } else if (stand - 1 >= range_first_ && stand - 1 <= range_last_) {
    finished = stand - 1;
  } else {
    finished = range_seen_line_;
  }
  lines.push_back(finished >= 0 ? Format(debug_text::kLineFinished, int(finished + 1)) : debug_text::kFinished);
  // The breakpoint line is added only when the controller stands exactly on the marked line.
  if (range_breakpoint_ >= 0 && stand == range_breakpoint_)
    lines.push_back(Format(debug_text::kBreakpointStop, int(stand + 1)));
}

// ---- Polls --------------------------------------------------------------------------------------

DebugPollChanges DebugPage::ApplyPoll(const DebugPoll& poll) {
  DebugPollChanges changes;
  if (poll.positions_ok) positions_ = poll.positions;
  if (poll.inputs_ok) inputs_ = poll.inputs;
  if (poll.axis_status_ok) axis_status_ = poll.axis_status;
  if (poll.outputs_ok) outputs_ = poll.outputs;

  if (poll.debug_line_ok) {
    debug_line_ = poll.debug_line;
    // A run counts as going on while the done byte is clear.
    const bool running = status_[kStatusDebugRangeDone] == 0;
    // Only lines inside the range, seen during a page-started run, become the fallback finished
    // line.
    if (running && active_run_ != kNoRunButton && debug_line_ >= range_first_ && debug_line_ <= range_last_)
      range_seen_line_ = debug_line_;
    if (debug_line_ != last_shown_line_) {
      last_shown_line_ = debug_line_;
      // The start field follows the controller only while no range is running.
      if (!running) start_field_ = std::to_string(debug_line_ + 1);
      changes.fields = true;
    }
    // end_pending_ is set in the status part of an earlier poll. A poll reads the line before the
    // status, so the end lines are written from the next poll's line.
    if (end_pending_ && !running) {
      // Read after the end was seen: the line the controller will run next.
      end_pending_ = false;
      RangeEndLines(changes.lines);
      start_field_ = std::to_string(debug_line_ + 1);
      active_run_ = kNoRunButton;
      changes.fields = changes.buttons = true;
    }
    // While debug is active, the executing line follows each line read.
    if (DebugActive()) ShowExecutingLine(debug_line_, changes);
  }

  if (poll.status_ok) {
    std::array<uint8_t, kRunStatusBytes> now{};
    // A short status vector leaves the remaining bytes 0, and bytes beyond kRunStatusBytes are
    // ignored.
    for (size_t i = 0; i < now.size() && i < poll.status.size(); ++i) now[i] = poll.status[i];
    // Edges compare against status_ as it was before this poll; status_ is overwritten only at the
    // end of this block.
    auto became = [&](size_t byte) { return now[byte] != 0 && status_[byte] == 0; };
    auto cleared = [&](size_t byte) { return now[byte] == 0 && status_[byte] != 0; };
    // Leaving debug mode clears the highlighted line and drops any run still waiting for its end
    // lines.
    if (cleared(kStatusDebugActive)) {
      changes.lines.push_back(debug_text::kLeft);
      ShowExecutingLine(-1, changes);
      end_pending_ = false;
      active_run_ = kNoRunButton;
    } else if (became(kStatusDebugActive) && poll.debug_line_ok) {
      ShowExecutingLine(debug_line_, changes);
    }
    if (became(kStatusDebugRangeDone)) {
      start_field_ = std::to_string(debug_line_ + 1);
      // End lines wait only for a run started from this page while debug is still active;
      // otherwise the run is forgotten at once.
      end_pending_ = active_run_ != kNoRunButton && now[kStatusDebugActive] != 0;
      if (!end_pending_) active_run_ = kNoRunButton;
      changes.fields = true;
    } else if (cleared(kStatusDebugRangeDone)) {
      changes.lines.push_back(debug_text::kStarted);
      changes.fields = true;
    }
    // Buttons are redrawn when any of the four bytes they depend on changes.
    for (size_t byte : {kStatusPaused, kStatusEmergencyStop, kStatusDebugActive, kStatusDebugRangeDone})
      if (now[byte] != status_[byte]) changes.buttons = true;
    status_ = now;
  }

  // The coordinate system and feed rate live in the workspace, so changes are written there and
  // flagged for redrawing.
  if (poll.coordinate_ok && poll.coordinate != ws_.CurrentCoordinateSystem()) {
    ws_.CurrentCoordinateSystem() = poll.coordinate;
    changes.coordinate = true;
  }
  if (poll.feed_rate_ok && double(poll.feed_rate) != ws_.PolledFeedRate()) {
    ws_.PolledFeedRate() = double(poll.feed_rate);
    changes.feed_rate = true;
  }
  return changes;
}

void DebugPage::ShowExecutingLine(int32_t line, DebugPollChanges& changes) {
  // An unchanged line causes no field update.
  if (line == executing_line_) return;
  executing_line_ = line;
  current_field_ = line >= 0 ? std::to_string(line + 1) : std::string();
  changes.fields = true;
}

std::string DebugPage::StartButtonText() const { return DebugActive() ? debug_text::kLeaveButton : debug_text::kStartButton; }
std::string DebugPage::PauseButtonText() const { return Paused() ? debug_text::kContinueButton : debug_text::kPauseButton; }
std::string DebugPage::EmergencyStopButtonText() const {
  return EmergencyStopped() ? debug_text::kReleaseButton : debug_text::kStopButton;
}

std::string DebugPage::PositionText(int axis) const {
  // Positions are shown with three decimals; an axis outside the polled list gives an empty text.
  return axis >= 0 && size_t(axis) < positions_.size() ? Format("%0.03lf", positions_[size_t(axis)]) : std::string();
}
// Inputs are two 16-bit words: input 20 is bit 4 of word 1.
bool DebugPage::InputOn(int input) const { return input >= 0 && input < 32 && Bit(inputs_[size_t(input / 16)], input % 16); }
bool DebugPage::OutputOn(int output) const {
  // Outputs are three 16-bit words, giving 48.
  return output >= 0 && output < 48 && Bit(outputs_[size_t(output / 16)], output % 16);
}
bool DebugPage::AxisStatusBit(int axis, int bit) const {
  return axis >= 0 && size_t(axis) < axis_status_.size() && Bit(axis_status_[size_t(axis)], bit);
}

std::string DebugPage::CoordinateText() const {
  const int32_t system = ws_.CurrentCoordinateSystem();
  // A negative system number means temporary coordinates; otherwise it is shown numbered from 1.
  if (system < 0) return debug_text::kTemporaryCoordinates;
  return NumberedEntry(system + 1, TextNamesOf(ws_, program_model_).CoordinateSystemName(system));
}

std::string DebugPage::FeedRateText() const {
  // A negative polled rate means no rate is known, shown as empty; ForgetFeedRate sets it to −1.
  return ws_.PolledFeedRate() < 0 ? std::string() : Format("%0.2lf", ws_.PolledFeedRate());
}

// ---- Feed rate ----------------------------------------------------------------------------------

bool DebugPage::RampTick(float& value) {
  double next = 0;
  // The ramp steps from the polled rate; false means there is nothing to send this tick.
  if (!ramp_.Tick(ws_.PolledFeedRate(), next)) return false;
  value = float(next);
  return true;
}

void DebugPage::FeedRateEdited() {
  // An edit is noted only when the ramp lets typed changes be sent.
  if (ramp_.TypedChangeSends()) feed_rate_typed_ = true;
}

bool DebugPage::FeedRateEntered(const std::string& text, float& value, std::string& line) {
  line.clear();
  // The flag is cleared before the text is checked, so a refused value is sent only after another
  // edit.
  if (!feed_rate_typed_) return false;
  feed_rate_typed_ = false;
  char* end = nullptr;
  const double typed = std::strtod(text.c_str(), &end);
  // The whole text must parse as a finite number within range: "12x", empty text, inf and nan are
  // all refused.
  if (text.empty() || *end != '\0' || !std::isfinite(typed) || typed < kFeedRateMin || typed > kFeedRateMax) {
    line = Format(debug_text::kFeedRateRange, kFeedRateMin, kFeedRateMax);
    return false;
  }
  value = float(typed);
  return true;
}

void DebugPage::ForgetFeedRate() { ws_.PolledFeedRate() = -1; }

}  // namespace zel
