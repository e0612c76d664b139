/*
 * Connects the Controller's state to an Engine that executes the current program image. Each entry
 * point first copies the controller's axes, variables, I/O, analog words and answering slaves into
 * the engine's machine state (MirrorIn). It then lets the engine run and copies the results back
 * (MirrorOut). Time advances in whole 1 ms engine steps, with the remainder carried over, and the
 * engine is rebuilt only when the program image changes. The Dump methods format engine and axis
 * state as space-separated text.
 */
#include "sim/program_runner.h"

#include <cstdio>

#include "core/instruction_record.h"
#include "link/register_map.h"
#include "sim/controller.h"

namespace zel::sim {

namespace {

// The words of ReadAnalogOutputs.
constexpr size_t kAnalogValueWord = 0;
// Each block holds one word per channel, except the PWM frequency block, which holds two; for
// example, channel 1's frequency sits in words 10 (low) and 11 (high).
constexpr size_t kPwmDutyWord = 4;
constexpr size_t kPwmFrequencyWord = 8;  // two words per channel, low word first
constexpr size_t kAnalogEnableWord = 16;
constexpr size_t kPwmEnableWord = 20;

// A debug range is reported done only after this much simulated time since it started, even if the
// engine finished it sooner.
constexpr double kRangeShownRunningMs = 20;

// A linear search of the register map; it returns -1 when no entry has this address.
int RegisterIndexAt(uint16_t address) {
  for (int i = 0; i < kRegisterCount; ++i) {
    if (RegisterAt(i).address == address) return i;
  }
  return -1;
}

const char* KindName(ThreadKind kind) {
  switch (kind) {
    case ThreadKind::kMain1: return "main1";
    case ThreadKind::kMain2: return "main2";
    case ThreadKind::kSub: break;
  }
  return "sub";
}

const char* WaitName(WaitKind wait) {
  switch (wait) {
    case WaitKind::kNone: return "none";
    case WaitKind::kDelay: return "delay";
    case WaitKind::kMotion: return "motion";
    case WaitKind::kAxesFree: return "axes";
    case WaitKind::kInput: return "input";
    case WaitKind::kVariable: return "variable";
    case WaitKind::kProgramEnd: return "end";
  }
  return "none";
}

}  // namespace

bool ProgramRunner::LoadCurrent(Controller& c) {
  const TransferPart& part = c.parts_[size_t(Part::kProgram)];
  if (!part.have_current) return false;
  // The same image keeps the running engine and its threads; a failed load leaves loaded_ false,
  // so the next call tries again.
  if (loaded_ && part.current == image_) return true;
  EngineSettings settings;
  for (int k = 0; k < kEngineAxes; ++k) settings.distance[size_t(k)] = c.axes_[size_t(k)].pulses_per_unit;
  settings.home_speed = Controller::kHomingSpeed;
  // A fresh engine takes each axis's pulses per unit as its distance setting, plus the
  // controller's homing speed.
  engine_ = Engine(settings);
  loaded_ = engine_.Load(part.current) == ImageResult::kOk;
  image_ = part.current;
  pieces_seen_ = {};
  pending_ms_ = 0;
  return loaded_;
}

bool ProgramRunner::Start(Controller& c, int thread) {
  if (!LoadCurrent(c)) return false;
  MirrorIn(c);
  engine_.SelectStartProgram(thread, c.start_program_[size_t(thread)]);
  // The baseline is the engine's current count, so MirrorOut does not credit again any pieces
  // finished before this start.
  pieces_seen_[size_t(thread)] = engine_.counters(thread).pieces;
  if (!engine_.StartMain(thread)) return false;
  engine_.Step(0);  // the first lines run as the command arrives
  MirrorOut(c);
  return true;
}

void ProgramRunner::Reset() {
  // Passes the engine through emergency stop and back out, and drops any pending range report.
  engine_.SetEmergencyStop(true);
  engine_.SetEmergencyStop(false);
  range_unreported_ = false;
}

bool ProgramRunner::StartRange(Controller& c, int first, int second, int mode) {
  if (!LoadCurrent(c)) return false;
  MirrorIn(c);
  if (!engine_.StartRange(first, second, mode)) return false;
  range_unreported_ = true;
  range_ms_ = 0;
  engine_.Step(0);
  MirrorOut(c);
  return true;
}

void ProgramRunner::Advance(Controller& c, double dt_seconds) {
  // Axes a program set moving go on after its thread has ended (a stepped point-to-point line, a
  // program that ran past its moves), so the engine's clock runs while anything moves.
  auto busy = [&] { return engine_.AnyThreadAlive() || engine_.AnyMotion(); };
  // With nothing running and no range left to report, the controller is not mirrored at all and
  // leftover time is thrown away.
  if (!busy() && !range_unreported_) {
    pending_ms_ = 0;
    return;
  }
  MirrorIn(c);
  pending_ms_ += dt_seconds * 1000;
  // range_ms_ grows even when the engine is idle; that is how a finished range still reaches
  // kRangeShownRunningMs and gets reported.
  range_ms_ += dt_seconds * 1000;
  // Steps are whole milliseconds: with nothing carried over, a dt of 0.0025 s adds 2.5 ms, runs
  // two steps and carries 0.5 ms to the next call.
  while (pending_ms_ >= 1 && busy()) {
    engine_.Step(1);
    pending_ms_ -= 1;
  }
  if (!busy()) pending_ms_ = 0;  // time without a program is not owed to the next one
  MirrorOut(c);
}

void ProgramRunner::MirrorIn(const Controller& c) {
  MachineState& m = engine_.machine();
  for (int k = 0; k < kEngineAxes; ++k) m.position[size_t(k)] = c.axes_[size_t(k)].position;
  m.variable_bits = c.variables_;
  m.inputs = c.inputs;
  m.outputs = c.outputs;
  m.analog_in = c.analog_inputs;
  m.coordinate_system = c.coordinate_system_;
  for (size_t ch = 0; ch < kEngineAnalogChannels; ++ch) {
    m.analog_out[ch] = int16_t(c.analog_outputs_[kAnalogValueWord + ch]);
    m.pwm_duty[ch] = c.analog_outputs_[kPwmDutyWord + ch];
    m.pwm_frequency[ch] = uint32_t(c.analog_outputs_[kPwmFrequencyWord + 2 * ch]) |
                          uint32_t(c.analog_outputs_[kPwmFrequencyWord + 2 * ch + 1]) << 16;
  }
  m.analog_out_enabled = 0;
  m.pwm_enabled = 0;
  for (size_t ch = 0; ch < kEngineAnalogChannels; ++ch) {
    if (c.analog_outputs_[kAnalogEnableWord + ch]) m.analog_out_enabled = uint16_t(m.analog_out_enabled | (1u << ch));
    if (c.analog_outputs_[kPwmEnableWord + ch]) m.pwm_enabled = uint16_t(m.pwm_enabled | (1u << ch));
  }
  // Rebuilt on every call, so a slave whose status turns nonzero leaves the program's bus at once;
  // MirrorOut writes values back only to slaves still on the controller.
  m.slaves.clear();
  for (const auto& [address, device] : c.slaves) {
    if (device.status != 0) continue;  // a slave that does not answer is not on the program's bus
    auto& registers = m.slaves[address];
    for (const auto& [key, value] : device.values) registers[key] = int32_t(value);
  }
  engine_.SetFeedRate(c.feed_rate_);
}

void ProgramRunner::MirrorOut(Controller& c) {
  const MachineState& m = engine_.machine();
  for (int k = 0; k < kEngineAxes; ++k) c.axes_[size_t(k)].position = m.position[size_t(k)];
  c.variables_ = m.variable_bits;
  c.outputs = m.outputs;
  c.coordinate_system_ = m.coordinate_system;
  for (size_t ch = 0; ch < kEngineAnalogChannels; ++ch) {
    c.analog_outputs_[kAnalogValueWord + ch] = uint16_t(m.analog_out[ch]);
    c.analog_outputs_[kPwmDutyWord + ch] = m.pwm_duty[ch];
    c.analog_outputs_[kPwmFrequencyWord + 2 * ch] = uint16_t(m.pwm_frequency[ch]);
    c.analog_outputs_[kPwmFrequencyWord + 2 * ch + 1] = uint16_t(m.pwm_frequency[ch] >> 16);
    c.analog_outputs_[kAnalogEnableWord + ch] = (m.analog_out_enabled >> ch) & 1;
    c.analog_outputs_[kPwmEnableWord + ch] = (m.pwm_enabled >> ch) & 1;
  }
  for (const auto& [address, registers] : m.slaves) {
    auto device = c.slaves.find(address);
    if (device == c.slaves.end()) continue;
    for (const auto& [key, value] : registers) device->second.values[key] = uint32_t(value);
  }
  for (const RegisterWrite& w : engine_.TakeRegisterWrites()) {
    // As WriteRegister stores it: the register map's width, one copy for a register of the whole
    // controller; an address the map lacks takes the 32 bits the instruction carries.
    const int index = RegisterIndexAt(w.address);
    const int words = index >= 0 ? RegisterAt(index).length_code : 2;
    const int target = c.IsGlobalAddress(w.address) ? -1 : w.axis;
    // Writes aimed at an axis beyond kMaxAxes, or running past the register words, are dropped.
    if (target >= kMaxAxes || size_t(w.address) + size_t(words) > kRegisterWords) continue;
    // Word k takes bits 16k and up: for two words, 0x12345678 stores 0x5678 at the address and
    // 0x1234 at the next; -1 stores 0xFFFF in both, through the sign-extending int64 cast.
    for (int k = 0; k < words; ++k) {
      c.set_register_word(target, uint16_t(w.address + k), uint16_t(uint64_t(int64_t(w.value)) >> (16 * k)));
    }
  }
  for (int t = 0; t < 2; ++t) {
    c.thread_running_[size_t(t)] = engine_.MainRunning(t);
    const int32_t pieces = engine_.counters(t).pieces;
    if (pieces != pieces_seen_[size_t(t)]) {
      // Only the increase since the last look is added, so the controller's own running count is
      // not overwritten.
      c.piece_count_[size_t(t)] += pieces - pieces_seen_[size_t(t)];
      c.piece_seconds_[size_t(t)] = engine_.counters(t).piece_ms / 1000;
      pieces_seen_[size_t(t)] = pieces;
    }
  }
  // This applies only while debugging is active; once done has been reported, later calls leave
  // the debug line and flag alone.
  if (c.status_[kStatusDebugActive] && range_unreported_) {
    c.debug_line_ = engine_.RangeLine();
    const bool done = !engine_.RangeRunning() && range_ms_ >= kRangeShownRunningMs;
    c.status_[kStatusDebugRangeDone] = done ? 1 : 0;
    range_unreported_ = !done;
  }
  // Called last, after the running flags above have been updated.
  c.UpdateThreadStatus();
}

std::string ProgramRunner::DumpThreads() const {
  std::string text;
  char buffer[160];
  for (const ThreadView& t : engine_.Threads()) {
    // Entries look like "T0=main1,program=3,line=12,wait=delay,error=<name>,alive=1" and are
    // joined by single spaces; snprintf truncates anything longer than the buffer.
    std::snprintf(buffer, sizeof buffer, "%sT%d=%s,program=%u,line=%d,wait=%s,error=%s,alive=%d",
                  text.empty() ? "" : " ", t.index, KindName(t.kind), t.program_id, t.line, WaitName(t.wait),
                  EngineErrorName(t.error), t.alive ? 1 : 0);
    text += buffer;
  }
  return text;
}

std::string ProgramRunner::DumpAxes(const Controller& c) const {
  std::string text;
  char buffer[48];
  for (int k = 0; k < c.resources().axes; ++k) {
    // Each axis prints as its kAxisLetters letter, '=' and the position rounded to a whole unit,
    // separated by spaces.
    std::snprintf(buffer, sizeof buffer, "%s%c=%.0f", k ? " " : "", kAxisLetters[k], c.axis(k).position);
    text += buffer;
  }
  return text;
}

std::string ProgramRunner::DumpOutputs() const {
  std::string text;
  char buffer[80];
  for (const OutputEvent& e : engine_.output_history()) {
    // Each entry is time_ms:output:on:thread:line, for example "1500:3:1:0:12".
    std::snprintf(buffer, sizeof buffer, "%s%.0f:%d:%d:%d:%d", text.empty() ? "" : " ", e.time_ms, e.output,
                  e.on ? 1 : 0, e.thread, e.line);
    text += buffer;
  }
  return text;
}

}  // namespace zel::sim
