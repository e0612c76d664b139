/*
 * Turns the analog page's reads into field texts and its edits into link commands. ReadOnShow runs
 * on the link worker and fills a ShowRead, which Show then copies into the four channels.
 * ApplyInputs updates the input grid on each poll and returns only the cells that changed. Each
 * tick, edit or step first updates the channel's text or flag, then builds the AnalogCommand list
 * for SendAnalogCommand. Without analog functions, or for a channel outside 0..3, the list is
 * empty.
 */
#include "pages/diagnosis/analog_diagnosis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/fixed_point.h"
#include "link/commands.h"
#include "pages/diagnosis/motion_diagnosis.h"

namespace zel {

namespace {

std::string Volts(double volts) {
  char text[32];
  std::snprintf(text, sizeof text, "%0.03lf", volts);
  return text;
}

}  // namespace

bool SendAnalogCommand(LinkSession& session, const AnalogCommand& c) {
  const uint16_t channel = uint16_t(c.channel);
  switch (c.kind) {
    case AnalogCommand::kEnableOutput: return EnableAnalogOutput(session, c.enable, channel);
    case AnalogCommand::kSetOutput: return SetAnalogOutput(session, c.raw, channel);
    case AnalogCommand::kEnablePwm: return EnablePwm(session, c.enable, c.level, channel);
    case AnalogCommand::kSetPwm: return SetPwm(session, c.duty, c.frequency, channel);
  }
  // Reached only for a kind outside the enum.
  return false;
}

void AnalogPresenter::ReadOnShow(LinkSession& session, ShowRead& read) {
  read.enable_ok = ReadAnalogInputEnable(session, read.input_enable);
  AnalogTestMode(session);
  read.outputs_ok = ReadAnalogOutputs(session, read.outputs);
}

std::vector<GridCell> AnalogPresenter::ApplyInputs(const std::vector<uint16_t>& raw) {
  std::vector<GridCell> changed;
  for (int row = 0; row < inputs_ && size_t(row) < raw.size(); ++row) {
    // Column 0 holds the raw count and column 1 the volts. Inputs are taken as unsigned counts
    // here.
    if (grid_.Set(row, 0, std::to_string(raw[size_t(row)]))) changed.push_back({row, 0});
    if (grid_.Set(row, 1, Volts(CountsToVolts(raw[size_t(row)])))) changed.push_back({row, 1});
  }
  return changed;
}

void AnalogPresenter::Show(const ShowRead& read) {
  // Cleared first, so a failed read leaves nothing to write back on hiding.
  saved_enable_.reset();
  if (read.enable_ok) saved_enable_ = read.input_enable;
  // With a failed read or fewer than 24 words, the channels keep their previous texts.
  if (!read.outputs_ok || read.outputs.size() < 24) return;
  const std::vector<uint16_t>& w = read.outputs;
  for (int n = 0; n < kChannels; ++n) {
    Channel& c = channels_[size_t(n)];
    // The output word is read as signed, so 0xFFFF gives -1 counts.
    c.volts = Volts(CountsToVolts(int16_t(w[size_t(n)])));
    c.duty = std::to_string(PwmDutyPercent(w[size_t(4 + n)]));
    // Word layout: words 0..3 hold the volts, 4..7 the duty, 8..15 the frequency pairs with the
    // low word first, 16..19 the output enables and 20..23 the PWM enables. For channel 1, the
    // frequency is word 10 plus word 11 shifted up 16 bits.
    const uint32_t frequency = uint32_t(w[size_t(8 + 2 * n)]) | uint32_t(w[size_t(9 + 2 * n)]) << 16;
    c.frequency = std::to_string(PwmFrequencyValue(frequency));
    c.output_enabled = w[size_t(16 + n)] != 0;
    c.pwm_enabled = w[size_t(20 + n)] != 0;
  }
}

std::vector<AnalogCommand> AnalogPresenter::SetOutputOf(int n) const {
  double volts = 0;
  // A field that is not a number sends nothing.
  if (!ReadNumberField(channels_[size_t(n)].volts, volts)) return {};
  AnalogCommand set{AnalogCommand::kSetOutput};
  set.channel = n;
  // Negative counts become their two's complement in the 16-bit word.
  set.raw = uint16_t(AnalogOutputCounts(volts));
  return {set};
}

std::vector<AnalogCommand> AnalogPresenter::SetPwmOf(int n) const {
  double duty = 0, frequency = 0;
  if (!ReadNumberField(channels_[size_t(n)].duty, duty) || !ReadNumberField(channels_[size_t(n)].frequency, frequency))
    return {};
  AnalogCommand set{AnalogCommand::kSetPwm};
  set.channel = n;
  set.duty = PwmDutyWord(duty);
  set.frequency = PwmFrequencyWord(frequency);
  return {set};
}

std::vector<AnalogCommand> AnalogPresenter::OutputTick(int n, bool on) {
  if (!Valid(n)) return {};
  channels_[size_t(n)].output_enabled = on;
  AnalogCommand enable{AnalogCommand::kEnableOutput};
  enable.channel = n;
  enable.enable = on ? 1 : 0;
  std::vector<AnalogCommand> out{enable};
  // Turning the output on also sends the field's volts, right after the enable command.
  if (on) {
    std::vector<AnalogCommand> set = SetOutputOf(n);
    out.insert(out.end(), set.begin(), set.end());
  }
  return out;
}

std::vector<AnalogCommand> AnalogPresenter::VoltsEdited(int n, const std::string& text) {
  if (!Valid(n)) return {};
  Channel& c = channels_[size_t(n)];
  double volts = 0;
  c.volts = text;
  // The field keeps the typed text. Only an out-of-range value is rewritten, and SetOutputOf then
  // sends the rewritten field: "12" becomes "10.000" and sends 10 V.
  if (!ReadNumberField(text, volts)) return {};
  if (volts > 10) c.volts = "10.000";
  if (volts < -10) c.volts = "-10.000";
  return SetOutputOf(n);
}

std::vector<AnalogCommand> AnalogPresenter::VoltsStep(int n, bool up) {
  if (!Valid(n)) return {};
  double volts = 0;
  // An unreadable field counts as 0. For example, "1.000" stepped up gives 1.1, which shows as
  // "1.100".
  ReadNumberField(channels_[size_t(n)].volts, volts);
  volts = std::clamp(volts + (up ? 0.1 : -0.1), -10.0, 10.0);
  return VoltsEdited(n, Volts(volts));
}

std::vector<AnalogCommand> AnalogPresenter::PwmTick(int n, bool on) {
  if (!Valid(n)) return {};
  Channel& c = channels_[size_t(n)];
  c.pwm_enabled = on;
  AnalogCommand enable{AnalogCommand::kEnablePwm};
  enable.channel = n;
  enable.enable = on ? 1 : 0;
  enable.level = uint16_t(c.level);
  std::vector<AnalogCommand> out{enable};
  if (on) {
    std::vector<AnalogCommand> set = SetPwmOf(n);
    out.insert(out.end(), set.begin(), set.end());
  }
  return out;
}

std::vector<AnalogCommand> AnalogPresenter::DutyEdited(int n, const std::string& text) {
  if (!Valid(n)) return {};
  Channel& c = channels_[size_t(n)];
  double duty = 0;
  c.duty = text;
  if (!ReadNumberField(text, duty)) return {};
  // A negative duty is replaced by "1" and one above 100 by "100". SetPwmOf sends whatever the
  // field then holds.
  if (duty < 0) c.duty = "1";
  if (duty > 100) c.duty = "100";
  return SetPwmOf(n);
}

std::vector<AnalogCommand> AnalogPresenter::DutyStep(int n, bool up) {
  if (!Valid(n)) return {};
  double duty = 0;
  ReadNumberField(channels_[size_t(n)].duty, duty);
  // Truncates the duty first, so "2.7" stepped down gives 1. Stepping down from 0 gives -1, which
  // the next lines turn into 1.
  int next = int(duty) + (up ? 1 : -1);
  if (next > 100) next = 100;
  if (next < 0) next = 1;
  return DutyEdited(n, std::to_string(next));
}

std::vector<AnalogCommand> AnalogPresenter::FrequencyEdited(int n, const std::string& text) {
  if (!Valid(n)) return {};
  Channel& c = channels_[size_t(n)];
  double frequency = 0;
  c.frequency = text;
  if (!ReadNumberField(text, frequency)) return {};
  // Out of the word's range the value would wrap: the field shows the nearest limit and sends that.
  if (frequency < 0) c.frequency = "0";
  // The limit text matches kPwmFrequencyMax.
  if (frequency > kPwmFrequencyMax) c.frequency = "32768000";
  return SetPwmOf(n);
}

std::vector<AnalogCommand> AnalogPresenter::LevelChosen(int n, int level) {
  if (!Valid(n)) return {};
  Channel& c = channels_[size_t(n)];
  // Any nonzero level becomes 1.
  c.level = level ? 1 : 0;
  AnalogCommand enable{AnalogCommand::kEnablePwm};
  enable.channel = n;
  // Resends the current enable state with the new level, so choosing a level neither starts nor
  // stops the PWM.
  enable.enable = c.pwm_enabled ? 1 : 0;
  enable.level = uint16_t(c.level);
  return {enable};
}

}  // namespace zel
