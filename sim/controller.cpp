/*
 * Simulates a motion controller's reaction to decoded link commands, keeping axes, registers,
 * variables, outputs, analog channels, slave devices, block transfers and thread state in memory.
 * Execute first advances simulated time: it moves jogging and homing axes, steps the program
 * runner and adds up run times. It then finds the command's handler in kHandlers and refreshes the
 * thread status bytes. Transfers gather numbered blocks per part until a finish packet, then apply
 * parameters, system factors, program initial values or the password. A reload, or leaving the
 * debug mode, drops unkept downloads and re-applies the kept ones.
 */
#include "sim/controller.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/program_image.h"
#include "link/frame.h"
#include "link/register_map.h"
#include "platform/bytes.h"

namespace zel::sim {

namespace {

// A reply that carries only a result code; its item fields keep the Outcome defaults.
Outcome Result(uint8_t code) {
  Outcome out;
  out.result = code;
  return out;
}

// Data reply builder: items appended little-endian, counted by the caller's item size.
class Items {
 public:
  // writer_ is bound to out_.items, so out_ must stay declared before writer_ for the members to
  // be constructed in that order.
  Items() : writer_(out_.items) {}
  ByteWriter& w() { return writer_; }
  // The item count is the byte count divided by the item size, e.g. three F64 positions give 24
  // bytes / 8 = 3 items; it is stored in a uint8_t. Done moves out_ away, so it ends the builder's
  // use.
  Outcome Done(size_t item_size) {
    out_.item_count = uint8_t(out_.items.size() / item_size);
    return std::move(out_);
  }

 private:
  Outcome out_;
  ByteWriter writer_;
};

uint32_t FloatBits(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// A data reply of 4-byte items.
Outcome Words(std::initializer_list<uint32_t> words) {
  // Each value goes out as a little-endian u32, and the item count is the number of values given.
  Items items;
  for (uint32_t w : words) items.w().U32(w);
  return items.Done(4);
}

// Reads the second and third hex digits of the model as two decimal digits, e.g. 0x0160 gives high
// 1 and low 6, so 16.
int HexDigitPair(uint16_t model) {
  int high = (model >> 8) & 0xF;
  int low = (model >> 4) & 0xF;
  return high * 10 + low;
}

// Converts any clock duration to fractional seconds.
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

// The axis count comes from the model's digit pair, and a pair outside 1..kMaxAxes falls back to
// 4; e.g. model 0x0000 gives 0 and so 4 axes. Analog and PWM counts are set only for models with
// analog; the analog handlers below treat a count of 0 as absent hardware.
ModelResources ResourcesOf(uint16_t model) {
  ModelResources r;
  int axes = HexDigitPair(model);
  r.axes = (axes >= 1 && axes <= kMaxAxes) ? axes : 4;
  if (ModelHasAnalog(model)) {
    r.analog_inputs = 8;
    r.analog_outputs = 4;
    r.pwm_outputs = 4;
  }
  return r;
}

// Maps a transfer command code to its part; for an unknown code it returns false and leaves `part`
// untouched.
bool PartOfTransferCode(uint8_t code, Part& part) {
  static const struct {
    uint8_t code;
    Part part;
  } kTransfers[] = {{0x81, Part::kProgram}, {0x82, Part::kParameters}, {0x83, Part::kSystem},
                    {0x86, Part::kPassword}};
  for (const auto& t : kTransfers) {
    if (t.code == code) {
      part = t.part;
      return true;
    }
  }
  return false;
}

// One row per command; Execute scans the rows in order for the command id. Several setting
// commands share Accept, which only answers ok.
const Controller::HandlerRow Controller::kHandlers[] = {
    {Cmd::kReadAxisPositions, &Controller::AxisPositions},
    {Cmd::kReadAxisPulsePositions, &Controller::AxisPulsePositions},
    {Cmd::kReadPulseCounters, &Controller::PulseCounters},
    {Cmd::kReadRunStatus, &Controller::RunStatus},
    {Cmd::kReadAxisErrors, &Controller::AxisErrors},
    {Cmd::kReadInputs, &Controller::Inputs},
    {Cmd::kReadAxisStatus, &Controller::AxisStatus},
    {Cmd::kReadOutputs, &Controller::Outputs},
    {Cmd::kReadStartPrograms, &Controller::StartPrograms},
    {Cmd::kReadRegister, &Controller::ReadRegister},
    {Cmd::kReadVariable, &Controller::ReadVariable},
    {Cmd::kReadDeviceInfo, &Controller::DeviceInfo},
    {Cmd::kReadSystemError, &Controller::SystemError},
    {Cmd::kReadHandwheel, &Controller::Handwheel},
    {Cmd::kReadPieceCounts, &Controller::PieceCounts},
    {Cmd::kReadPieceTimes, &Controller::PieceTimes},
    {Cmd::kReadRunTimes, &Controller::RunTimes},
    {Cmd::kReadJogSettings, &Controller::JogSettings},
    {Cmd::kReadCoordinateSystem, &Controller::CoordinateSystem},
    {Cmd::kReadFeedRate, &Controller::FeedRate},
    {Cmd::kReadVariableBlock, &Controller::VariableBlock},
    {Cmd::kReadAnalogInputs, &Controller::AnalogInputs},
    {Cmd::kReadAnalogOutputs, &Controller::AnalogOutputs},
    {Cmd::kReadAnalogInputEnable, &Controller::AnalogInputEnable},
    {Cmd::kReadSlaveRegister, &Controller::ReadSlave},
    {Cmd::kReadDebugLine, &Controller::DebugLine},
    {Cmd::kTransferProgram, &Controller::TransferProgram},
    {Cmd::kTransferParameters, &Controller::TransferParameters},
    {Cmd::kTransferSystemConfig, &Controller::TransferSystem},
    {Cmd::kTransferDownloadPassword, &Controller::TransferPassword},
    {Cmd::kStartThread, &Controller::StartThread},
    {Cmd::kPause, &Controller::Pause},
    {Cmd::kStopThread, &Controller::StopThread},
    {Cmd::kEmergencyStop, &Controller::EmergencyStop},
    {Cmd::kReset, &Controller::Reset},
    {Cmd::kReload, &Controller::Reload},
    {Cmd::kSelectStartProgram, &Controller::SelectStartProgram},
    {Cmd::kWriteVariable, &Controller::WriteVariable},
    {Cmd::kJogContinuous, &Controller::JogContinuous},
    {Cmd::kJogStep, &Controller::JogStep},
    {Cmd::kJogMoveTo, &Controller::JogMoveTo},
    {Cmd::kStartHoming, &Controller::StartHoming},
    {Cmd::kSetAxisPosition, &Controller::SetAxisPosition},
    {Cmd::kWriteRegister, &Controller::WriteRegister},
    {Cmd::kClearCounters1, &Controller::ClearPieceCounts},
    {Cmd::kClearCounters2, &Controller::ClearPieceTimes},
    {Cmd::kClearCounters3, &Controller::ClearRunTimes},
    {Cmd::kSelectHandwheel, &Controller::SelectHandwheel},
    {Cmd::kSetOutput, &Controller::SetOutput},
    {Cmd::kOutputHoldMode, &Controller::Accept},
    {Cmd::kSelectCoordinateSystem, &Controller::SelectCoordinateSystem},
    {Cmd::kSetFeedRate, &Controller::SetFeedRate},
    {Cmd::kAnalogTestMode, &Controller::AcceptAnalog},
    {Cmd::kEnableAnalogOutput, &Controller::EnableAnalogOutput},
    {Cmd::kEnablePwm, &Controller::EnablePwm},
    {Cmd::kSetAnalogOutput, &Controller::SetAnalogOutput},
    {Cmd::kSetPwm, &Controller::SetPwm},
    {Cmd::kSetGantry, &Controller::Accept},
    {Cmd::kSetBacklashTest, &Controller::Accept},
    {Cmd::kCancelLinearCompensation, &Controller::Accept},
    {Cmd::kWriteSlaveRegister, &Controller::WriteSlave},
    {Cmd::kDebugMode, &Controller::DebugMode},
    {Cmd::kDebugRun, &Controller::DebugRun},
};
// The static_assert checks only that the row count equals Cmd::kCount. Both threads start marked
// stopped, and UpdateThreadStatus runs so the status bytes agree with thread_running_ before the
// first command.
Controller::Controller(const Identity& identity) : identity_(identity), resources_(ResourcesOf(identity.model)) {
  static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == size_t(Cmd::kCount), "every command row has a handler");
  for (int t = 0; t < 2; ++t) status_[kStatusThreadStopped + size_t(t)] = 1;
  // Drives enabled, so the error page's ENA column shows no error.
  for (int a = 0; a < kMaxAxes; ++a) axis_registers_[size_t(a)][0x226] = 0xFFFF;
  UpdateThreadStatus();
}

// Time advances before the handler runs, so handlers see positions as of `now`. The status bytes
// are refreshed afterwards because handlers and the runner change thread_running_. An id with no
// row answers kResultBadCommand.
Outcome Controller::Execute(const CommandRow& row, const uint8_t* payload, size_t payload_size,
                            Clock::time_point now) {
  Advance(now);
  for (const HandlerRow& h : kHandlers) {
    if (h.id == row.id) {
      Outcome out = (this->*h.handler)(payload, payload_size, now);
      UpdateThreadStatus();
      return out;
    }
  }
  return Result(kResultBadCommand);
}

// ---- Time ----------------------------------------------------------------------------------------

void Controller::Advance(Clock::time_point now) {
  // The first call only records the reference time, so time before the first command never moves
  // anything.
  if (!advanced_once_) {
    advanced_once_ = true;
    last_advance_ = now;
    return;
  }
  // A timestamp that does not move forward is ignored.
  if (now <= last_advance_) return;
  // Real elapsed time is scaled by the runner's time scale; e.g. 0.5 s at scale 2 gives dt = 1 s.
  double dt = Seconds(now - last_advance_) * runner_.time_scale();
  last_advance_ = now;
  // last_advance_ is already updated here, so time spent paused or in emergency stop is dropped,
  // not made up later.
  if (status_[kStatusPaused] || status_[kStatusEmergencyStop]) return;

  for (int i = 0; i < resources_.axes; ++i) {
    Axis& a = axes_[size_t(i)];
    switch (a.motion) {
      case Axis::Motion::kIdle:
        break;
      case Axis::Motion::kContinuous:
        // Position is in pulses and speed in pulses per second (StartMove converts), e.g. speed
        // 1000, dt 0.1 and direction -1 move the axis by -100 pulses.
        a.position += a.direction * a.speed * dt;
        break;
      case Axis::Motion::kToTarget:
      case Axis::Motion::kHoming: {
        double step = a.speed * dt;
        double gap = a.target - a.position;
        // When the remaining gap fits in this step, the axis lands exactly on the target and goes
        // idle, so it never overshoots; e.g. position 95, target 100 and step 10 end at 100.
        // Homing uses the same path towards target 0.
        if (std::fabs(gap) <= step) {
          a.position = a.target;
          a.motion = Axis::Motion::kIdle;
        } else {
          a.position += gap > 0 ? step : -step;
        }
        break;
      }
    }
  }
  // The runner steps after the jog and homing motion, using the same scaled dt.
  runner_.Advance(*this, dt);
  // Piece and run times grow only for threads that are running.
  for (size_t t = 0; t < 2; ++t) {
    if (!thread_running_[t]) continue;
    piece_seconds_[t] += dt;
    run_seconds_[t] += dt;
  }
}

// An axis counts as moving if it has its own jog or homing motion or if the program engine moves
// it.
bool Controller::AxisMoving(int index) const {
  return axes_[size_t(index)].motion != Axis::Motion::kIdle || runner_.engine().AxisMoving(index);
}

bool Controller::AnyThreadRunning() const { return thread_running_[0] || thread_running_[1]; }

// Writes one byte per thread plus a 16-bit word that is 1 while either thread runs.
void Controller::UpdateThreadStatus() {
  for (size_t t = 0; t < 2; ++t) status_[kStatusThreadRunning + t] = thread_running_[t] ? 1 : 0;
  PutU16(&status_[kStatusAnyRunning], AnyThreadRunning() ? 1 : 0);
}

// True when any password byte is nonzero; otherwise Transfer skips the password check for ordinary
// downloads.
bool Controller::HasPassword() const {
  return std::any_of(password_.begin(), password_.end(), [](uint8_t b) { return b != 0; });
}

// ---- Registers -----------------------------------------------------------------------------------

// An address is kept once for the whole controller when the register map lists it as global (or not
// at all); per-axis addresses have one copy per axis. Reads of all axes (a = 5) always use the
// per-axis copies.
bool Controller::IsGlobalAddress(uint16_t address) const {
  // Every map entry with this address is checked: one global entry makes it global, per-axis
  // entries alone make it per-axis, and an address absent from the map counts as global.
  bool per_axis = false;
  for (int i = 0; i < kRegisterCount; ++i) {
    const RegisterEntry& e = RegisterAt(i);
    if (e.address != address) continue;
    if (e.IsGlobal()) return true;
    per_axis = true;
  }
  return !per_axis;
}

namespace {

// Registers whose value is the controller's live state rather than a stored word.
struct LiveRegister {
  // Register address that is computed on read.
  uint16_t address;
  // Reader given the controller and the axis to report.
  int64_t (*read)(const Controller& c, int axis);
};

// A read of these addresses ignores the stored words, while writes still land in storage and are
// never seen. Positions are rounded to the nearest pulse, and firmware gives its upper 16 bits.
const LiveRegister kLiveRegisters[] = {
    {0x03b, [](const Controller& c, int axis) { return int64_t(std::llround(c.axis(axis).position)); }},  // logicpos
    {0x0e1, [](const Controller& c, int axis) { return int64_t(std::llround(c.axis(axis).position)); }},  // curpos
    {0x27a, [](const Controller& c, int) { return int64_t(c.resources().axes); }},                        // naxis
    {0x1ff, [](const Controller& c, int) { return int64_t(c.identity().firmware >> 16); }},               // fwversion
};

}  // namespace

// An address beyond the register space reads 0; a negative axis selects the global copy, and any
// other axis is masked to its low four bits.
uint16_t Controller::register_word(int axis, uint16_t address) const {
  if (address >= kRegisterWords) return 0;
  if (axis < 0) return global_registers_[address];
  return axis_registers_[size_t(axis & 15)][address];
}

// An out-of-range address is dropped without error, with the same global and axis choice as
// register_word.
void Controller::set_register_word(int axis, uint16_t address, uint16_t value) {
  if (address >= kRegisterWords) return;
  if (axis < 0)
    global_registers_[address] = value;
  else
    axis_registers_[size_t(axis & 15)][address] = value;
}

// Value of `words` 16-bit registers from `address` upwards, low word first; axis -1 = global copy.
uint64_t Controller::RegisterValue(int axis, uint16_t address, int words) const {
  // Live registers take precedence whatever the word count; for the global copy (axis -1) they
  // report axis 0.
  for (const LiveRegister& live : kLiveRegisters) {
    if (live.address == address) return uint64_t(live.read(*this, axis < 0 ? 0 : axis));
  }
  uint64_t v = 0;
  // Words combine low first, e.g. words 0x2345 at address and 0x0001 at address+1 give 0x00012345.
  for (int w = 0; w < words; ++w) v |= uint64_t(register_word(axis, uint16_t(address + w))) << (16 * w);
  return v;
}

// Payload: u16 address, then a and b. When a is 5, b is the word count and every configured axis
// is reported. Otherwise a is the word count and b the axis, e.g. a=2, b=1 reads two words for
// axis 1, or from the global copy.
Outcome Controller::ReadRegister(const uint8_t* p, size_t, Clock::time_point) {
  uint16_t address = GetU16(p);
  uint8_t a = p[2], b = p[3];
  bool all_axes = a == 5;
  int words = all_axes ? b : a;
  // Counts of 1..3 words are accepted, and the whole range must lie inside the register space.
  if (words < 1 || words > 3 || size_t(address) + size_t(words) > kRegisterWords) return Result(kResultFailed);
  // Only the single-axis form checks the axis, and only against kMaxAxes, not the model's axis
  // count.
  if (!all_axes && b >= kMaxAxes) return Result(kResultFailed);
  Items items;
  auto put = [&](int axis) {
    uint64_t v = RegisterValue(axis, address, words);
    for (int w = 0; w < words; ++w) items.w().U16(uint16_t(v >> (16 * w)));
  };
  if (all_axes) {
    // Every axis gets `words` 16-bit items, e.g. 4 axes × 3 words give 12 items.
    for (int axis = 0; axis < resources_.axes; ++axis) put(axis);
  } else {
    put(IsGlobalAddress(address) ? -1 : b);
  }
  return items.Done(2);
}

// Payload: u16 address, u8 length code, u8 axis, then the value. The code sets how many 16-bit
// words are stored, low first. E.g. code 1 with value 0x00012345 stores only 0x2345; code 2 also
// stores 0x0001 at address+1.
Outcome Controller::WriteRegister(const uint8_t* p, size_t size, Clock::time_point) {
  uint16_t address = GetU16(p);
  uint8_t length_code = p[2], axis = p[3];
  size_t value_bytes = size - 4;
  // Length codes 1 and 2 come with a 4-byte value, 3 with an 8-byte one.
  if (length_code < 1 || length_code > 3 || (length_code == 3) != (value_bytes == 8) || axis >= kMaxAxes ||
      size_t(address) + length_code > kRegisterWords)
    return Result(kResultFailed);
  uint64_t value = value_bytes == 8 ? GetU64(p + 4) : GetU32(p + 4);
  // Global addresses ignore the axis byte and update the shared copy.
  int target = IsGlobalAddress(address) ? -1 : axis;
  for (int w = 0; w < length_code; ++w) set_register_word(target, uint16_t(address + w), uint16_t(value >> (16 * w)));
  // gohome: 0 stops a running homing, anything else starts one.
  if (address == 0x098 && AxisIndexValid(axis)) {
    Axis& ax = axes_[axis];
    if (value == 0 && ax.motion == Axis::Motion::kHoming) ax.motion = Axis::Motion::kIdle;
    if (value != 0) StartMove(axis, 0, kHomingSpeed, Axis::Motion::kHoming);
  }
  // The analog diagnosis page restores the input enable word through this address.
  if (address == 0x266) analog_input_enable_ = uint16_t(value);
  return Result(kResultOk);
}

// Items that fail a check are skipped one by one, not failing the block, and a trailing part
// shorter than 8 bytes is ignored. Only length codes 1 and 2 are accepted because the value is 32
// bits.
void Controller::ApplyParameters(const std::vector<uint8_t>& items) {
  // 8-byte register writes: u8 axis, u8 length code, u16 address, i32 value.
  for (size_t off = 0; off + 8 <= items.size(); off += 8) {
    const uint8_t* item = items.data() + off;
    uint8_t axis = item[0], length_code = item[1];
    uint16_t address = GetU16(item + 2);
    uint32_t value = GetU32(item + 4);
    if (axis >= kMaxAxes || length_code < 1 || length_code > 2 || size_t(address) + length_code > kRegisterWords)
      continue;
    int target = IsGlobalAddress(address) ? -1 : axis;
    for (int w = 0; w < length_code; ++w) set_register_word(target, uint16_t(address + w), uint16_t(value >> (16 * w)));
  }
}

// System block offsets the simulator takes its unit factors from: the controller axis of each set-up
// axis (u16[16]) and its pulses per user unit (f64[16]).
constexpr size_t kSystemAxisMap = 0x0020;
constexpr size_t kSystemDistanceFactors = 0x0110;

// A block too short to hold every factor is ignored as a whole. Slot k's factor goes to the
// controller axis named in slot k of the map, e.g. slot 0 naming axis 2 with factor 1000 gives
// axis 2 1000 pulses per unit.
void Controller::ApplySystemBlock(const std::vector<uint8_t>& block) {
  if (block.size() < kSystemDistanceFactors + 8 * kMaxAxes) return;
  for (int k = 0; k < kMaxAxes; ++k) {
    double factor = GetF64(block.data() + kSystemDistanceFactors + 8 * size_t(k));
    uint16_t axis = GetU16(block.data() + kSystemAxisMap + 2 * size_t(k));
    // Axes the block leaves empty keep their factor.
    if (!std::isfinite(factor) || factor <= 0 || axis >= kMaxAxes) continue;
    axes_[axis].pulses_per_unit = factor;
  }
}

// ---- Queries -------------------------------------------------------------------------------------

Outcome Controller::AxisPositions(const uint8_t*, size_t, Clock::time_point) {
  // Positions are reported in user units: pulses divided by pulses per unit, e.g. 5000 pulses at
  // 1000 gives 5.0.
  Items items;
  for (int i = 0; i < resources_.axes; ++i) items.w().F64(axes_[i].position / axes_[i].pulses_per_unit);
  return items.Done(8);
}

Outcome Controller::AxisPulsePositions(const uint8_t*, size_t, Clock::time_point) {
  Items items;
  for (int i = 0; i < resources_.axes; ++i) items.w().I32(int32_t(std::llround(axes_[i].position)));
  return items.Done(4);
}

// Three runs of one value per axis, so there are 3 × axes items; only the feedback run adds the
// axis's feedback offset.
Outcome Controller::PulseCounters(const uint8_t*, size_t, Clock::time_point) {
  Items items;
  int n = resources_.axes;
  for (int i = 0; i < n; ++i) items.w().I32(int32_t(std::llround(axes_[i].position)));  // command
  for (int i = 0; i < n; ++i)
    items.w().I32(int32_t(std::llround(axes_[i].position)) + axes_[i].feedback_offset);  // feedback
  for (int i = 0; i < n; ++i) items.w().I32(int32_t(std::llround(axes_[i].position)));  // logic
  return items.Done(4);
}

// The raw status bytes, one item per byte.
Outcome Controller::RunStatus(const uint8_t*, size_t, Clock::time_point) {
  Items items;
  items.w().Bytes(status_.data(), status_.size());
  return items.Done(1);
}

Outcome Controller::AxisErrors(const uint8_t*, size_t, Clock::time_point) {
  Items items;
  for (int i = 0; i < resources_.axes; ++i) items.w().U16(axes_[i].errors);
  return items.Done(2);
}

// Inputs go out as two 16-bit items, bits 0..15 first, then bits 16..31.
Outcome Controller::Inputs(const uint8_t*, size_t, Clock::time_point) {
  Items items;
  items.w().U16(uint16_t(inputs));
  items.w().U16(uint16_t(inputs >> 16));
  return items.Done(2);
}

// The stored in-position bit is replaced by one computed now, so it is set exactly when neither
// jog motion nor the engine moves the axis.
Outcome Controller::AxisStatus(const uint8_t*, size_t, Clock::time_point) {
  Items items;
  for (int i = 0; i < resources_.axes; ++i) {
    const Axis& a = axes_[i];
    uint16_t word = uint16_t(a.status & ~kAxisInPosition);
    if (!AxisMoving(i)) word |= kAxisInPosition;
    items.w().U16(word);
  }
  return items.Done(2);
}

// The 48 outputs go out as three 16-bit words, lowest bits first.
Outcome Controller::Outputs(const uint8_t*, size_t, Clock::time_point) {
  Items items;
  for (int w = 0; w < 3; ++w) items.w().U16(uint16_t(outputs >> (16 * w)));
  return items.Done(2);
}

Outcome Controller::StartPrograms(const uint8_t*, size_t, Clock::time_point) {
  return Words({uint32_t(start_program_[0]), uint32_t(start_program_[1])});
}

// Payload: u16 variable id; ids at or beyond kVariableCount fail.
Outcome Controller::ReadVariable(const uint8_t* p, size_t, Clock::time_point) {
  uint16_t id = GetU16(p);
  if (id >= kVariableCount) return Result(kResultFailed);
  Items items;
  items.w().U32(variables_[id]);
  return items.Done(4);
}

// Firmware, date and model, as three 4-byte items.
Outcome Controller::DeviceInfo(const uint8_t*, size_t, Clock::time_point) {
  return Words({identity_.firmware, identity_.date, identity_.model});
}

Outcome Controller::SystemError(const uint8_t*, size_t, Clock::time_point) {
  return Words({uint32_t(system_error)});
}

// The handwheel axis goes out as u32, so "none" (-1) is sent as 0xFFFFFFFF.
Outcome Controller::Handwheel(const uint8_t*, size_t, Clock::time_point) {
  return Words({uint32_t(handwheel_axis_), uint32_t(handwheel_ratio_), uint32_t(teach_key)});
}

// Fails when no valid handwheel axis is selected. Ratio 0..2 selects 1, 10 or 100 pulses per
// detent, e.g. 3 detents at ratio 1 add 30 pulses. The position changes directly, with no motion
// state.
bool Controller::TurnHandwheel(int32_t detents) {
  static constexpr int32_t kPulsesPerDetent[] = {1, 10, 100};
  if (!AxisIndexValid(handwheel_axis_)) return false;
  axis(handwheel_axis_).position += double(detents) * kPulsesPerDetent[handwheel_ratio_];
  return true;
}

Outcome Controller::PieceCounts(const uint8_t*, size_t, Clock::time_point) {
  return Words({uint32_t(piece_count_[0]), uint32_t(piece_count_[1])});
}

// Seconds are truncated to whole numbers by the integer conversion.
Outcome Controller::PieceTimes(const uint8_t*, size_t, Clock::time_point) {
  return Words({uint32_t(piece_seconds_[0]), uint32_t(piece_seconds_[1])});
}

Outcome Controller::RunTimes(const uint8_t*, size_t, Clock::time_point) {
  return Words({uint32_t(run_seconds_[0]), uint32_t(run_seconds_[1])});
}

// Mode as an integer, then speed, step and target as raw float bits.
Outcome Controller::JogSettings(const uint8_t*, size_t, Clock::time_point) {
  return Words({uint32_t(jog_mode_), FloatBits(jog_speed_), FloatBits(jog_step_), FloatBits(jog_target_)});
}

Outcome Controller::CoordinateSystem(const uint8_t*, size_t, Clock::time_point) {
  return Words({uint32_t(coordinate_system_)});
}

Outcome Controller::FeedRate(const uint8_t*, size_t, Clock::time_point) {
  return Words({FloatBits(feed_rate_)});
}

// Block b returns variables b·32 to b·32+31, e.g. block 2 gives ids 64..95; only whole blocks are
// served.
Outcome Controller::VariableBlock(const uint8_t* p, size_t, Clock::time_point) {
  uint8_t block = p[0];
  if (block >= kVariableCount / 32) return Result(kResultFailed);
  Items items;
  for (int i = 0; i < 32; ++i) items.w().U32(variables_[size_t(block) * 32 + size_t(i)]);
  return items.Done(4);
}

// Each reading is masked to its low 12 bits.
Outcome Controller::AnalogInputs(const uint8_t*, size_t, Clock::time_point) {
  if (resources_.analog_inputs == 0) return Result(kResultBadCommand);
  Items items;
  for (int i = 0; i < resources_.analog_inputs; ++i) items.w().U16(uint16_t(analog_inputs[size_t(i)] & 0x0FFF));
  return items.Done(2);
}

// Every stored output word is sent, whatever the channel count.
Outcome Controller::AnalogOutputs(const uint8_t*, size_t, Clock::time_point) {
  if (resources_.analog_outputs == 0) return Result(kResultBadCommand);
  Items items;
  for (uint16_t w : analog_outputs_) items.w().U16(w);
  return items.Done(2);
}

Outcome Controller::AnalogInputEnable(const uint8_t*, size_t, Clock::time_point) {
  if (resources_.analog_inputs == 0) return Result(kResultBadCommand);
  Items items;
  items.w().U16(analog_input_enable_);
  return items.Done(2);
}

// Payload: u16 address, u16 type, u16 register at offset 6. An unknown address reports status 1
// and value 0, and a known device reports its value only when its status is 0. The reply is always
// two 4-byte items.
Outcome Controller::ReadSlave(const uint8_t* p, size_t, Clock::time_point) {
  uint16_t address = GetU16(p), type = GetU16(p + 2), reg = GetU16(p + 6);
  Items items;
  auto it = slaves.find(address);
  int status = it == slaves.end() ? 1 : it->second.status;
  items.w().I32(status);
  uint32_t value = 0;
  if (status == 0) {
    auto v = it->second.values.find({type, reg});
    if (v != it->second.values.end()) value = v->second;
  }
  items.w().U32(value);
  return items.Done(4);
}

Outcome Controller::DebugLine(const uint8_t*, size_t, Clock::time_point) {
  return Words({uint32_t(debug_line_)});
}

// ---- Block transfers -----------------------------------------------------------------------------

Outcome Controller::TransferProgram(const uint8_t* p, size_t n, Clock::time_point) { return Transfer(p, n, Part::kProgram); }
Outcome Controller::TransferParameters(const uint8_t* p, size_t n, Clock::time_point) {
  return Transfer(p, n, Part::kParameters);
}
Outcome Controller::TransferSystem(const uint8_t* p, size_t n, Clock::time_point) { return Transfer(p, n, Part::kSystem); }
Outcome Controller::TransferPassword(const uint8_t* p, size_t n, Clock::time_point) {
  return Transfer(p, n, Part::kPassword);
}

// Payload offsets (packet offset - 5) of block and finish packets.
constexpr size_t kBlockIndexAt = kBlkIndex - kPktPayload;
constexpr size_t kBlockLengthAt = kBlkDataLength - kPktPayload;
constexpr size_t kBlockHeaderAt = kBlkHeader - kPktPayload;
constexpr size_t kBlockDataAt = kBlkData - kPktPayload;
// A payload of exactly this length is taken as a finish packet rather than a block.
constexpr size_t kFinishPayload = kFinishPacketLength - 6;
constexpr size_t kPasswordBlockSize = 12;  // u8 flag, 3 zero bytes, 8 bytes new password

// Each block payload holds its index, a length byte, a header (the password) and the data. The
// length byte must equal the data length plus kBlockHeaderSize.
Outcome Controller::Transfer(const uint8_t* p, size_t size, Part part) {
  if (size == kFinishPayload) return Finish(p, size, part);
  if (size <= kBlockDataAt) return Result(kResultFailed);
  size_t n = size - kBlockDataAt;
  if (p[kBlockLengthAt] != n + kBlockHeaderSize) return Result(kResultFailed);
  const uint8_t* header = p + kBlockHeaderAt;
  // The password change carries the old password; other transfers must carry the set one.
  bool header_matches = std::equal(password_.begin(), password_.end(), header);
  // A password change must always match the stored password, whether or not one is set. Other
  // parts are checked only while HasPassword is true.
  if (part == Part::kPassword ? !header_matches : (HasPassword() && !header_matches))
    return Result(kResultPassword);
  // Each password block must hold exactly 12 data bytes.
  if (part == Part::kPassword && n != kPasswordBlockSize) return Result(kResultFailed);

  TransferPart& t = parts_[size_t(part)];
  size_t index = GetU16(p + kBlockIndexAt);
  std::vector<uint8_t> data(p + kBlockDataAt, p + size);
  // Index 0 starts the part over, dropping unfinished blocks from an earlier attempt.
  if (index == 0) t.pending.clear();
  if (index < t.pending.size()) {
    // A block sent again because our acknowledgement was lost: it replaces its first copy.
    t.pending[index] = std::move(data);
    // Blocks after the repeated one are dropped too, e.g. three pending blocks and a repeated
    // index 1 leave two.
    t.pending.resize(index + 1);
  } else if (index == t.pending.size()) {
    t.pending.push_back(std::move(data));
  } else {
    return Result(kResultFailed);  // a gap: an earlier block never arrived
  }
  return Result(kResultOk);
}

// Payload: keep flag (0xFF keeps, 0x00 is a trial), then 0xFF and 0x00. The pending blocks are
// joined in index order and become the current copy; a kept finish also becomes the lasting copy
// that reloads restore.
Outcome Controller::Finish(const uint8_t* p, size_t, Part part) {
  uint8_t keep_byte = p[0];
  if ((keep_byte != 0xFF && keep_byte != 0x00) || p[1] != 0xFF || p[2] != 0x00) return Result(kResultFailed);
  bool keep = keep_byte == 0xFF;
  TransferPart& t = parts_[size_t(part)];
  // With nothing pending, the finish is ok only if this part has finished before.
  if (t.pending.empty()) {
    // A finish repeated because its answer was lost closes the same transfer again.
    return Result(t.finishes > 0 ? kResultOk : kResultFailed);
  }
  std::vector<uint8_t> whole;
  for (const auto& block : t.pending) whole.insert(whole.end(), block.begin(), block.end());
  t.pending.clear();
  ++t.finishes;
  t.current = std::move(whole);
  t.have_current = true;
  t.current_kept = keep;
  if (keep) {
    t.lasting = t.current;
    t.have_lasting = true;
  }
  // Each part is put to use right away; a trial download takes effect too until the next reload.
  if (part == Part::kParameters) ApplyParameters(t.current);
  if (part == Part::kSystem) ApplySystemBlock(t.current);
  if (part == Part::kProgram) ApplyInitialValues(t.current);
  // Only a kept password change takes effect. First byte 1 sets the new password from bytes 4..11;
  // any other value clears it.
  if (part == Part::kPassword && keep) {
    const std::vector<uint8_t>& block = t.current;
    if (block[0] == 1)
      std::copy(block.begin() + 4, block.begin() + 12, password_.begin());
    else
      password_.fill(0);
  }
  return Result(kResultOk);
}

// ---- Threads, pause, emergency stop, reload ------------------------------------------------------

Outcome Controller::StartThread(const uint8_t* p, size_t, Clock::time_point) {
  // The checks run in this order: thread range, emergency stop, debug mode, downloaded program,
  // already running, then the runner.
  int32_t thread = GetI32(p);
  if (thread < 0 || thread > 1) return Result(kResultFailed);
  if (status_[kStatusEmergencyStop]) return Result(kResultFailed);
  if (status_[kStatusDebugActive]) return Result(kResultDebugging);
  if (!parts_[size_t(Part::kProgram)].have_current) return Result(kResultNothingToRun);
  if (thread_running_[thread]) return Result(kResultMainRunning);
  if (!runner_.Start(*this, thread)) return Result(kResultNothingToRun);
  // Piece time starts over for the new run, and the thread's stopped byte is cleared.
  piece_seconds_[thread] = 0;
  status_[kStatusThreadStopped + size_t(thread)] = 0;
  return Result(kResultOk);
}

// Only the stopped byte is set here; thread_running_ is not cleared by this handler.
Outcome Controller::StopThread(const uint8_t* p, size_t, Clock::time_point) {
  int32_t thread = GetI32(p);
  if (thread < 0 || thread > 1) return Result(kResultFailed);
  if (!thread_running_[thread]) return Result(kResultNotRunning);
  runner_.Stop(thread);  // the thread finishes its piece
  status_[kStatusThreadStopped + size_t(thread)] = 1;
  return Result(kResultOk);
}

// Any nonzero byte pauses and zero resumes; Advance does no motion and keeps no time while paused.
Outcome Controller::Pause(const uint8_t* p, size_t, Clock::time_point) {
  status_[kStatusPaused] = p[0] ? 1 : 0;
  runner_.Pause(p[0] != 0);
  return Result(kResultOk);
}

void Controller::StopAllMotion() {
  for (Axis& a : axes_) a.motion = Axis::Motion::kIdle;
}

// Setting the stop halts all motion and marks running threads stopped. Releasing it only clears
// the flag and tells the runner, and nothing restarts.
Outcome Controller::EmergencyStop(const uint8_t* p, size_t, Clock::time_point) {
  if (p[0]) {
    status_[kStatusEmergencyStop] = 1;
    StopAllMotion();
    runner_.EmergencyStop(true);
    status_[kStatusDebugRangeDone] = 1;  // a debug range stops where it is
    for (size_t t = 0; t < 2; ++t) {
      if (thread_running_[t]) status_[kStatusThreadStopped + t] = 1;
      thread_running_[t] = false;
    }
  } else {
    status_[kStatusEmergencyStop] = 0;
    runner_.EmergencyStop(false);
  }
  return Result(kResultOk);
}

// Only answers whether a thread is running; no state changes.
Outcome Controller::Reset(const uint8_t*, size_t, Clock::time_point) {
  return Result(AnyThreadRunning() ? kResultMainRunning : kResultOk);
}

// Threads and motion stop, the runner and debug mode are cleared, then the kept parts come back.
Outcome Controller::Reload(const uint8_t*, size_t, Clock::time_point) {
  for (size_t t = 0; t < 2; ++t) {
    if (thread_running_[t]) status_[kStatusThreadStopped + t] = 1;
    thread_running_[t] = false;
  }
  StopAllMotion();
  runner_.Reset();
  status_[kStatusDebugActive] = 0;
  RestoreLastingParts();
  return Result(kResultOk);
}

// Each part whose current copy was not kept falls back to its lasting copy, or to none if nothing
// was kept. Parameters and system are then re-applied whenever a current copy exists; program
// initial values only when the program was replaced. E.g. kept program A, then trial B: a reload
// makes A current again and reloads A's initial values.
void Controller::RestoreLastingParts() {
  // A trial download lives only until the next reload; the lasting parts come back.
  bool program_taken = false;
  for (size_t p = 0; p < parts_.size(); ++p) {
    TransferPart& t = parts_[p];
    t.pending.clear();
    if (t.have_current && !t.current_kept) {
      t.have_current = t.have_lasting;
      t.current = t.lasting;
      t.current_kept = t.have_lasting;
      program_taken = program_taken || (Part(p) == Part::kProgram && t.have_current);
    }
  }
  if (parts_[size_t(Part::kParameters)].have_current) ApplyParameters(parts_[size_t(Part::kParameters)].current);
  if (parts_[size_t(Part::kSystem)].have_current) ApplySystemBlock(parts_[size_t(Part::kSystem)].current);
  if (program_taken) ApplyInitialValues(parts_[size_t(Part::kProgram)].current);
  ++reloads_;
}

// An image that fails to parse leaves the variables unchanged, and ids outside the variable table
// are skipped.
void Controller::ApplyInitialValues(const std::vector<uint8_t>& image) {
  ProgramImageData data;
  if (ParseProgramImage(image, data) != ImageResult::kOk) return;
  for (const ImageVariable& v : data.variables) {
    if (v.id >= 0 && v.id < int(kVariableCount)) variables_[size_t(v.id)] = VariableBits(v.id, v.value);
  }
}

// Payload: i32 thread 0..1 and i32 program 0..7.
Outcome Controller::SelectStartProgram(const uint8_t* p, size_t, Clock::time_point) {
  int32_t thread = GetI32(p), program = GetI32(p + 4);
  if (thread < 0 || thread > 1 || program < 0 || program > 7) return Result(kResultFailed);
  start_program_[thread] = program;
  return Result(kResultOk);
}

Outcome Controller::ClearPieceCounts(const uint8_t*, size_t, Clock::time_point) {
  piece_count_.fill(0);
  return Result(kResultOk);
}

Outcome Controller::ClearPieceTimes(const uint8_t*, size_t, Clock::time_point) {
  piece_seconds_.fill(0);
  return Result(kResultOk);
}

Outcome Controller::ClearRunTimes(const uint8_t*, size_t, Clock::time_point) {
  run_seconds_.fill(0);
  return Result(kResultOk);
}

// ---- Variables, outputs, settings ----------------------------------------------------------------

Outcome Controller::WriteVariable(const uint8_t* p, size_t, Clock::time_point) {
  // Payload: u16 id, then a u32 value stored as raw bits.
  uint16_t id = GetU16(p);
  if (id >= kVariableCount) return Result(kResultFailed);
  variables_[id] = GetU32(p + 2);
  return Result(kResultOk);
}

// Payload: u16 output index 0..47 and u16 state; any nonzero state sets the bit.
Outcome Controller::SetOutput(const uint8_t* p, size_t, Clock::time_point) {
  uint16_t index = GetU16(p), state = GetU16(p + 2);
  if (index >= 48) return Result(kResultFailed);
  if (state)
    outputs |= uint64_t(1) << index;
  else
    outputs &= ~(uint64_t(1) << index);
  return Result(kResultOk);
}

// Axis -1 turns the handwheel off; ratio 0..2 picks the TurnHandwheel step.
Outcome Controller::SelectHandwheel(const uint8_t* p, size_t, Clock::time_point) {
  int32_t axis = GetI32(p), ratio = GetI32(p + 4);
  if ((axis != -1 && !AxisIndexValid(axis)) || ratio < 0 || ratio > 2) return Result(kResultFailed);
  handwheel_axis_ = axis;
  handwheel_ratio_ = ratio;
  return Result(kResultOk);
}

Outcome Controller::Accept(const uint8_t*, size_t, Clock::time_point) { return Result(kResultOk); }

// Ok only on models with analog outputs.
Outcome Controller::AcceptAnalog(const uint8_t*, size_t, Clock::time_point) {
  return Result(resources_.analog_outputs ? kResultOk : kResultBadCommand);
}

// Accepts indices 0..31.
Outcome Controller::SelectCoordinateSystem(const uint8_t* p, size_t, Clock::time_point) {
  int32_t index = GetI32(p);
  if (index < 0 || index > 31) return Result(kResultFailed);
  coordinate_system_ = index;
  return Result(kResultOk);
}

// Negative or non-finite feed rates are refused, and zero is accepted.
Outcome Controller::SetFeedRate(const uint8_t* p, size_t, Clock::time_point) {
  float rate = GetF32(p);
  if (!std::isfinite(rate) || rate < 0) return Result(kResultFailed);
  feed_rate_ = rate;
  return Result(kResultOk);
}

// Analog and PWM output commands: u8 1, their fields, then the u16 channel 0..3 last. Each field lands
// in the ReadAnalogOutputs words at base + stride * channel (32-bit fields take two words).
struct AnalogField {
  size_t offset;  // in the payload
  int bytes;      // 2 or 4; 0 ends the list
  size_t base;
  size_t stride;
  bool as_flag;   // stored as 1/0
};
// Which channel count applies, and up to two fields to store.
struct AnalogCommand {
  bool pwm;
  AnalogField fields[2];
};
constexpr AnalogCommand kEnableAnalogOutputFields{false, {{1, 2, 16, 1, true}, {}}};
constexpr AnalogCommand kEnablePwmFields{true, {{1, 2, 20, 1, true}, {}}};
constexpr AnalogCommand kSetAnalogOutputFields{false, {{1, 2, 0, 1, false}, {}}};
constexpr AnalogCommand kSetPwmFields{true, {{1, 2, 4, 1, false}, {3, 4, 8, 2, false}}};

// The channel comes from the last two payload bytes. Models without the hardware answer
// kResultBadCommand and channels beyond the count fail. The list stops at a field with zero bytes,
// such as the value-initialised second entry.
Outcome Controller::AnalogWrite(const AnalogCommand& command, const uint8_t* p, size_t size) {
  int channels = command.pwm ? resources_.pwm_outputs : resources_.analog_outputs;
  if (channels == 0) return Result(kResultBadCommand);
  uint16_t channel = GetU16(p + size - 2);
  if (channel >= channels) return Result(kResultFailed);
  for (const AnalogField& f : command.fields) {
    if (f.bytes == 0) break;
    uint32_t value = f.bytes == 4 ? GetU32(p + f.offset) : GetU16(p + f.offset);
    if (f.as_flag) value = value ? 1 : 0;
    size_t word = f.base + f.stride * channel;
    analog_outputs_[word] = uint16_t(value);
    if (f.bytes == 4) analog_outputs_[word + 1] = uint16_t(value >> 16);
  }
  return Result(kResultOk);
}

Outcome Controller::EnableAnalogOutput(const uint8_t* p, size_t n, Clock::time_point) {
  return AnalogWrite(kEnableAnalogOutputFields, p, n);
}
Outcome Controller::EnablePwm(const uint8_t* p, size_t n, Clock::time_point) { return AnalogWrite(kEnablePwmFields, p, n); }
Outcome Controller::SetAnalogOutput(const uint8_t* p, size_t n, Clock::time_point) {
  return AnalogWrite(kSetAnalogOutputFields, p, n);
}
Outcome Controller::SetPwm(const uint8_t* p, size_t n, Clock::time_point) { return AnalogWrite(kSetPwmFields, p, n); }

// Same payload as ReadSlave plus a u32 value at offset 8. The value is stored only when the device
// exists with status 0, and the reply is that status as one item.
Outcome Controller::WriteSlave(const uint8_t* p, size_t, Clock::time_point) {
  uint16_t address = GetU16(p), type = GetU16(p + 2), reg = GetU16(p + 6);
  uint32_t value = GetU32(p + 8);
  auto it = slaves.find(address);
  int status = it == slaves.end() ? 1 : it->second.status;
  if (status == 0) it->second.values[{type, reg}] = value;
  Items items;
  items.w().I32(status);
  return items.Done(4);
}

// ---- Motion --------------------------------------------------------------------------------------

void Controller::StartMove(int axis, double target_pulses, double speed_units, Axis::Motion motion) {
  Axis& a = axes_[size_t(axis)];
  a.speed = std::fabs(speed_units) * a.pulses_per_unit;
  a.target = target_pulses;
  a.motion = motion;
}

// Payload: u8 axis, u8 direction (nonzero is positive), f32 speed. A speed of 0 stops only
// continuous motion and keeps the last jog speed.
Outcome Controller::JogContinuous(const uint8_t* p, size_t, Clock::time_point) {
  uint8_t axis = p[0], direction = p[1];
  float speed = GetF32(p + 2);
  if (!AxisIndexValid(axis) || !std::isfinite(speed)) return Result(kResultFailed);
  if (status_[kStatusEmergencyStop]) return Result(kResultFailed);
  jog_mode_ = 0;
  Axis& a = axes_[axis];
  if (speed == 0) {
    if (a.motion == Axis::Motion::kContinuous) a.motion = Axis::Motion::kIdle;
    return Result(kResultOk);
  }
  jog_speed_ = std::fabs(speed);
  a.direction = direction ? 1 : -1;
  StartMove(axis, 0, speed, Axis::Motion::kContinuous);
  return Result(kResultOk);
}

// Payload: f32 step, f32 speed, u8 direction, u8 axis. The target is relative to the current
// position, e.g. step 2.5 units at 400 pulses per unit, direction 0, gives position −1000.
Outcome Controller::JogStep(const uint8_t* p, size_t, Clock::time_point) {
  float step = GetF32(p), speed = GetF32(p + 4);
  uint8_t direction = p[8], axis = p[9];
  if (!AxisIndexValid(axis) || !std::isfinite(step) || !std::isfinite(speed)) return Result(kResultFailed);
  if (status_[kStatusEmergencyStop]) return Result(kResultFailed);
  jog_mode_ = 1;
  jog_step_ = std::fabs(step);
  jog_speed_ = std::fabs(speed);
  const Axis& a = axes_[axis];
  double delta = std::fabs(step) * a.pulses_per_unit * (direction ? 1 : -1);
  StartMove(axis, a.position + delta, speed, Axis::Motion::kToTarget);
  return Result(kResultOk);
}

// Payload: f32 target in user units, f32 speed, u8 axis; the target is absolute, converted with
// the axis's factor.
Outcome Controller::JogMoveTo(const uint8_t* p, size_t, Clock::time_point) {
  float target = GetF32(p), speed = GetF32(p + 4);
  uint8_t axis = p[8];
  if (!AxisIndexValid(axis) || !std::isfinite(target) || !std::isfinite(speed)) return Result(kResultFailed);
  if (status_[kStatusEmergencyStop]) return Result(kResultFailed);
  jog_mode_ = 2;
  jog_target_ = target;
  jog_speed_ = std::fabs(speed);
  StartMove(axis, double(target) * axes_[axis].pulses_per_unit, speed, Axis::Motion::kToTarget);
  return Result(kResultOk);
}

// Refused during emergency stop or while any thread runs; homing always heads for pulse 0.
Outcome Controller::StartHoming(const uint8_t* p, size_t, Clock::time_point) {
  int32_t axis = GetI32(p);
  if (!AxisIndexValid(axis) || status_[kStatusEmergencyStop]) return Result(kResultFailed);
  if (AnyThreadRunning()) return Result(kResultMainRunning);
  StartMove(axis, 0, kHomingSpeed, Axis::Motion::kHoming);
  return Result(kResultOk);
}

// Payload: i32 position, u16 axis, u16 mode. Mode 0 zeroes the axis, mode 1 sets the given pulse
// count, and either cancels the axis's jog motion.
Outcome Controller::SetAxisPosition(const uint8_t* p, size_t, Clock::time_point) {
  int32_t position = GetI32(p);
  uint16_t axis = GetU16(p + 4), mode = GetU16(p + 6);
  if (!AxisIndexValid(axis) || mode > 1) return Result(kResultFailed);
  if (AnyThreadRunning()) return Result(kResultMainRunning);
  Axis& a = axes_[axis];
  a.motion = Axis::Motion::kIdle;
  a.position = mode == 0 ? 0.0 : double(position);
  return Result(kResultOk);
}

// ---- Debug environment ---------------------------------------------------------------------------

Outcome Controller::DebugMode(const uint8_t* p, size_t, Clock::time_point) {
  if (!p[0]) {
    runner_.Reset();
    // Leaving brings back the package the debug build replaced, as a reload does.
    if (status_[kStatusDebugActive]) RestoreLastingParts();
    status_[kStatusDebugActive] = 0;
    return Result(kResultOk);
  }
  if (AnyThreadRunning()) return Result(kResultMainRunning);
  if (!parts_[size_t(Part::kProgram)].have_current) return Result(kResultNothingToRun);
  status_[kStatusDebugActive] = 1;
  status_[kStatusDebugRangeDone] = 1;
  debug_line_ = 0;
  return Result(kResultOk);
}

// Refused outside debug mode, and with kResultDebugging while a range is still running.
Outcome Controller::DebugRun(const uint8_t* p, size_t, Clock::time_point) {
  int32_t first = GetI32(p), second = GetI32(p + 4), mode = GetI32(p + 8);
  if (!status_[kStatusDebugActive]) return Result(kResultFailed);
  if (!status_[kStatusDebugRangeDone]) return Result(kResultDebugging);
  int32_t last;
  // `last` serves only for checking; e.g. mode 2 with first 10 and count 3 gives last 12. The
  // runner still receives the original second value and mode.
  switch (mode) {
    case 0: last = first; break;
    case 1: last = second; break;
    case 2: last = second - 1; break;  // the second value is the line count
    default: return Result(kResultFailed);
  }
  if (first < 0 || last < first) return Result(kResultFailed);
  // The range runs the real lines; one outside the downloaded program is refused.
  if (!runner_.StartRange(*this, first, second, mode)) return Result(kResultFailed);
  return Result(kResultOk);
}

}  // namespace zel::sim
