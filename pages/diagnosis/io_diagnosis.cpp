/*
 * Implements the inputs, outputs, axes and errors diagnosis pages without their windows. Each Read
 * fills a Poll over the link. Apply turns that poll into texts or states and returns only the
 * cells or outputs that changed, so the page redraws just those. Outputs also turns user actions
 * into OutputSwitch values: in latch mode a click asks for the opposite of the last polled state.
 * In momentary mode a press switches the output on, and Release switches the held one off again.
 */
#include "pages/diagnosis/io_diagnosis.h"

#include <cstdio>

#include "link/commands.h"

namespace zel {

namespace {

const char* Flag(bool on) { return on ? "1" : "0"; }


}  // namespace

// ---- Inputs ----------------------------------------------------------------------------------------

bool InputsPresenter::Read(LinkSession& session, Poll& poll) {
  // && stops at the first failure: a failed input read skips the axis status read and returns
  // false.
  return ReadInputs(session, poll.inputs) && ReadAxisStatus(session, poll.status);
}

std::vector<GridCell> InputsPresenter::Apply(const Poll& poll) {
  std::vector<GridCell> changed;
  for (int i = 0; i < kInputs; ++i)
    if (grid_.Set(0, i, Flag((poll.inputs[size_t(i / 16)] >> (i % 16)) & 1))) changed.push_back({0, i});
  for (int axis = 0; axis < axes_ && size_t(axis) < poll.status.size(); ++axis)
    for (size_t column = 0; column < kAxisStatusBits.size(); ++column)
      if (grid_.Set(1 + axis, int(column), Flag((poll.status[size_t(axis)] >> kAxisStatusBits[column]) & 1)))
        changed.push_back({1 + axis, int(column)});
  return changed;
}

// ---- Outputs ---------------------------------------------------------------------------------------

OutputsPresenter::OutputsPresenter(int outputs, bool& momentary)
    : outputs_(outputs < 0 ? 0 : outputs > kOutputs ? kOutputs : outputs), momentary_(momentary), on_(kOutputs, false) {}

std::vector<int> OutputsPresenter::Apply(const std::array<uint16_t, 3>& words) {
  std::vector<int> changed;
  for (int n = 0; n < kOutputs; ++n) {
    const bool on = (words[size_t(n / 16)] >> (n % 16)) & 1;
    // Before the first Apply, known_ is false, so every output is reported as changed once.
    if (!known_ || on != on_[size_t(n)]) changed.push_back(n);
    on_[size_t(n)] = on;
  }
  known_ = true;
  return changed;
}

bool OutputsPresenter::ChooseMode(OutputMode mode) {
  // Any mode other than momentary first clears the held output.
  if (mode != OutputMode::kMomentary) Release();
  momentary_ = mode == OutputMode::kMomentary;
  return mode == OutputMode::kMomentary;
}

OutputSwitch OutputsPresenter::Click(int output) const {
  // An empty switch is returned in the wrong mode or for an output outside 0..outputs_-1; the
  // constructor keeps outputs_ within 0..kOutputs.
  if (Mode() != OutputMode::kLatch || output < 0 || output >= outputs_) return {};
  // An output polled as on yields the value 0, and one polled as off yields 1.
  return {output, uint16_t(on_[size_t(output)] ? 0 : 1)};
}

OutputSwitch OutputsPresenter::Press(int output) {
  if (Mode() != OutputMode::kMomentary || output < 0 || output >= outputs_) return {};
  // Remembers the pressed output so that Release can switch it off.
  held_ = output;
  return {output, 1};
}

OutputSwitch OutputsPresenter::Release() {
  // Once released, held_ is -1, so a second Release returns the empty switch.
  if (held_ < 0) return {};
  OutputSwitch off{held_, 0};
  held_ = -1;
  return off;
}

// ---- Axes ------------------------------------------------------------------------------------------

bool AxesPresenter::Read(LinkSession& session, Poll& poll) {
  return ReadPulseCounters(session, poll.counters) &&
         ReadRegister(session, kHandwheelRegister, 2, 0, poll.handwheel);
}

std::vector<GridCell> AxesPresenter::Apply(const Poll& poll) {
  std::vector<GridCell> changed;
  const size_t n = size_t(axes_);
  // The counters come as three groups of axes_ values, and group g fills column g. With four axes,
  // group 2 axis 1 is counter 9.
  for (int group = 0; group < 3; ++group)
    for (size_t axis = 0; axis < n && group * n + axis < poll.counters.size(); ++axis)
      if (grid_.Set(int(axis), group, std::to_string(poll.counters[group * n + axis])))
        changed.push_back({int(axis), group});
  if (poll.handwheel.size() >= 2) {
    // The low word comes first and the pair is read as signed, so 0xFFFF, 0xFFFF shows -1. This
    // value goes in the row after the last axis.
    const int32_t counter = int32_t(uint32_t(poll.handwheel[0]) | uint32_t(poll.handwheel[1]) << 16);
    if (grid_.Set(axes_, 1, std::to_string(counter))) changed.push_back({axes_, 1});
  }
  return changed;
}

// ---- Errors ----------------------------------------------------------------------------------------

const std::array<ErrorsPresenter::ErrorColumn, 11>& ErrorsPresenter::AxisColumns() {
  // Each column pairs a heading with the bit of the axis error word it shows. ENA has -1 because
  // it comes from the enable register instead.
  static const std::array<ErrorColumn, 11> kColumns = {{{"ACCLIM", 14},
                                                        {"VELLIM", 13},
                                                        {"PERLIM", 7},
                                                        {"ALM", 6},
                                                        {"STOP", 4},
                                                        {"NSOF", 3},
                                                        {"PSOF", 2},
                                                        {"NLIM", 1},
                                                        {"PLIM", 0},
                                                        {"GERLIM", 8},
                                                        {"ENA", -1}}};
  return kColumns;
}

const std::array<ErrorsPresenter::SystemColumn, 6>& ErrorsPresenter::SystemColumns() {
  // Each column pairs a heading with the system error code that marks it.
  static const std::array<SystemColumn, 6> kColumns = {
      {{"Flash", 1}, {"Coord id", 3}, {"zel CMD", 4}, {"Thread Mem", 255}, {"Recoup id", 5}, {"Pos id", 6}}};
  return kColumns;
}

const std::vector<const char*>& ErrorsPresenter::Meanings() {
  static const std::vector<const char*> kMeanings = {
      "ACCLIM：表示加速度超限错误。",
      "VELLIM：表示速度超限错误。",
      "PERLIM：表示位置误差超限。控制器启用了外部编码器，但没有将外部编码器接入控制器；或者速度超过了控制器所能发脉冲的最大频率。需重启或者重载控制器才能清除此错误。",
      "ALM：表示伺服报警。",
      "STOP：表示急停。",
      "NSOF：表示负软限位。",
      "PSOF：表示正软限位。",
      "NLIM：表示负限位。",
      "PLIM：表示正限位。",
      "GERLIM：龙门驱动主从轴偏差超限。",
      "ENA：表示控制器没有对相应的驱动器使能。",
      "zel CMD：ZEL指令错误。",
  };
  return kMeanings;
}

void ErrorsPresenter::Read(LinkSession& session, Poll& poll) {
  // Each read has its own flag, so one failed read does not hide the others.
  poll.errors_ok = ReadAxisErrors(session, poll.errors);
  poll.enable_ok = ReadRegister(session, kEnableRegister, 5, 1, poll.enable);
  poll.system_ok = ReadSystemError(session, poll.system);
  // corrections carries the session's total failure count into the page.
  poll.corrections = session.TotalFailures();
}

std::vector<GridCell> ErrorsPresenter::Apply(const Poll& poll) {
  std::vector<GridCell> changed;
  const auto& columns = AxisColumns();
  for (int axis = 0; axis < axes_; ++axis)
    for (size_t c = 0; c < columns.size(); ++c) {
      const int bit = columns[c].bit;
      // A cell whose read failed keeps its previous text.
      if (bit >= 0 && poll.errors_ok && size_t(axis) < poll.errors.size()) {
        if (grid_.Set(axis, int(c), Flag((poll.errors[size_t(axis)] >> bit) & 1))) changed.push_back({axis, int(c)});
      } else if (bit < 0 && poll.enable_ok && size_t(axis) < poll.enable.size()) {
        // ENA shows 1 when the axis's enable word is 0.
        if (grid_.Set(axis, int(c), Flag(poll.enable[size_t(axis)] == 0))) changed.push_back({axis, int(c)});
      }
    }
  if (poll.system_ok) {
    char text[16];
    // A code of 0x1F shows as "0x0000001F".
    std::snprintf(text, sizeof text, "0x%08X", unsigned(poll.system));
    code_text_ = text;
    // The mark is -1 when no column has this code. After a failed read, both the code and the mark
    // keep their previous values.
    marked_ = -1;
    for (size_t c = 0; c < SystemColumns().size(); ++c)
      if (SystemColumns()[c].code == poll.system) marked_ = int(c);
  }
  corrections_ = poll.corrections;
  return changed;
}

}  // namespace zel
