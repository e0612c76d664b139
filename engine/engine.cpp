/*
 * Simulates a controller running a loaded program image. Load parses the image, resets the two
 * main threads and seeds variables; each Step advances the clock, moves axes by the scaled time,
 * fires armed timers as sub threads, then lets every thread run up to instructions_per_step
 * instructions. Execute finds a handler by type code in a compile-time table and the handler reads
 * its fields through the shared Layout. A handler returns true to keep the thread running this
 * turn and false when it waits, fails or ends. Waits are rechecked by ResumeWait on later turns.
 * Moves hold planned profiles, and axes refer to them by index.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "compile/opcode_layout.h"
#include "platform/bytes.h"

namespace zel {

namespace {

using F = Field;

constexpr double kPi = 3.14159265358979323846;
constexpr double kFixed = 65536.0;     // 16.16 speeds and accelerations
// Call keeps at most this many return addresses; one more nested call fails the thread with
// kCallTooDeep.
constexpr int kCallDepth = 32;
// RecordOutput keeps only this many latest output changes and drops the oldest first.
constexpr size_t kOutputHistory = 4096;

// Where the engine finds each field, read once from the encoder's layout table.
struct Layout {
  // Finds a field by its name in the opcode's layout; a missing field aborts, so no pointer in a
  // built Layout is null.
  const FieldRule* Of(int code, Field f) {
    const FieldRule* r = OpcodeFieldFrom(code, f);
    if (!r) Missing(code);
    return r;
  }
  // Same as Of, but finds the field by the rule that fills it, which is how the speed and
  // acceleration fields are found.
  const FieldRule* By(int code, Rule rule) {
    const FieldRule* r = OpcodeFieldByRule(code, rule);
    if (!r) Missing(code);
    return r;
  }
  // Aborting instead of returning null lets every handler read fields without checking them.
  [[noreturn]] static void Missing(int code) {
    std::fprintf(stderr, "engine: the layout table lacks a field of opcode %d\n", code);
    std::abort();
  }

  // Each member is looked up when the single Layout is built in L(), so one missing field stops
  // the process before any instruction runs.
  const FieldRule *line_mask = Of(code::kLine, F::kLineAxisMask), *line_abs = Of(code::kLine, F::kLineAbsolute),
                  *line_stop = Of(code::kLine, F::kLineStopAtEnd),
                  *line_speed = By(code::kLine, Rule::kSelectedSpeed),
                  *line_accel = By(code::kLine, Rule::kInterAccel);
  const FieldRule *arc_a = Of(code::kArc, F::kArcFirstAxis), *arc_b = Of(code::kArc, F::kArcSecondAxis),
                  *arc_stop = Of(code::kArc, F::kArcStopAtEnd), *arc_dir = Of(code::kArc, F::kArcDirection),
                  *arc_sync = Of(code::kArc, F::kArcSyncMask), *arc_speed = By(code::kArc, Rule::kSelectedSpeed),
                  *arc_accel = By(code::kArc, Rule::kInterAccel);
  const FieldRule *p2p_axis = Of(code::kPointToPoint, F::kP2pAxis),
                  *p2p_kind = Of(code::kPointToPoint, F::kP2pTargetKind),
                  *p2p_var = Of(code::kPointToPoint, F::kP2pFromVariable),
                  *p2p_speed = By(code::kPointToPoint, Rule::kSelectedSpeed),
                  *p2p_vstart = Of(code::kPointToPoint, F::kP2pStartSpeed),
                  *p2p_vend = Of(code::kPointToPoint, F::kP2pEndSpeed),
                  *p2p_accel = By(code::kPointToPoint, Rule::kAxisAccel),
                  *p2p_decel = By(code::kPointToPoint, Rule::kAxisDecel);
  const FieldRule *pre_mask = Of(code::kPresetMove, F::kPresetAxisMask),
                  *pre_stop = Of(code::kPresetMove, F::kPresetStopAtEnd),
                  *pre_speed = By(code::kPresetMove, Rule::kSelectedSpeed),
                  *pre_accel = By(code::kPresetMove, Rule::kAxisAccel),
                  *pre_var = Of(code::kPresetMove, F::kPresetFromVariable),
                  *pre_number = Of(code::kPresetMove, F::kPresetNumber);
  const FieldRule *vel_axis = Of(code::kVelocity, F::kVelAxis), *vel_dir = Of(code::kVelocity, F::kVelDirection);
  const FieldRule *gear_master = Of(code::kElectronicGear, F::kGearMaster),
                  *gear_slave = Of(code::kElectronicGear, F::kGearSlave),
                  *gear_couple = Of(code::kElectronicGear, F::kGearCouple);
  const FieldRule *gantry_on = Of(code::kGantry, F::kGantryOff), *gantry_master = Of(code::kGantry, F::kGantryMaster),
                  *gantry_slave = Of(code::kGantry, F::kGantrySlave);
  const FieldRule *lv_axis = Of(code::kLineVelocity, F::kLineVelAxis),
                  *lv_dir = Of(code::kLineVelocity, F::kLineVelDirection),
                  *lv_radius_var = Of(code::kLineVelocity, F::kLineVelRadiusVariable),
                  *lv_radius = Of(code::kLineVelocity, F::kLineVelRadius);
  const FieldRule* stop_axis = Of(code::kStopVelocity, F::kStopVelAxis);
  const FieldRule *slv_axis = Of(code::kSetLineVelocity, F::kSetLineVelAxis),
                  *slv_radius = Of(code::kSetLineVelocity, F::kSetLineVelRadius),
                  *slv_speed = By(code::kSetLineVelocity, Rule::kAxisPresetSpeed);
  const FieldRule *in_port = Of(code::kInput, F::kInputPort), *in_state = Of(code::kInput, F::kInputState),
                  *in_timeout_action = Of(code::kInput, F::kInputTimeoutAction),
                  *in_detect_action = Of(code::kInput, F::kInputDetectAction),
                  *in_time = Of(code::kInput, F::kInputTime);
  const FieldRule *out_port = Of(code::kOutput, F::kOutputPort), *out_state = Of(code::kOutput, F::kOutputState);
  const FieldRule *ad_channel = Of(code::kAnalogInput, F::kAdChannel), *ad_mode = Of(code::kAnalogInput, F::kAdMode);
  const FieldRule *da_channel = Of(code::kAnalogOutput, F::kDaChannel), *da_on = Of(code::kAnalogOutput, F::kDaOff),
                  *da_source = Of(code::kAnalogOutput, F::kDaSource),
                  *da_var = Of(code::kAnalogOutput, F::kDaVariable),
                  *da_voltage = Of(code::kAnalogOutput, F::kDaVoltage);
  const FieldRule *pwm_channel = Of(code::kPwmOutput, F::kPwmChannel), *pwm_on = Of(code::kPwmOutput, F::kPwmOff),
                  *pwm_duty_source = Of(code::kPwmOutput, F::kPwmDutySource),
                  *pwm_freq_source = Of(code::kPwmOutput, F::kPwmFrequencySource),
                  *pwm_duty_var = Of(code::kPwmOutput, F::kPwmDutyVariable),
                  *pwm_freq_var = Of(code::kPwmOutput, F::kPwmFrequencyVariable),
                  *pwm_duty = Of(code::kPwmOutput, F::kPwmDuty), *pwm_freq = Of(code::kPwmOutput, F::kPwmFrequency);
  const FieldRule *cmp_axis = Of(code::kCompareOutput, F::kCmpAxis), *cmp_on = Of(code::kCompareOutput, F::kCmpOff);
  const FieldRule* delay = Of(code::kDelay, F::kDelaySeconds);
  const FieldRule* run_state = Of(code::kRunState, F::kRunStateState);
  const FieldRule *loop_var = Of(code::kLoop, F::kLoopFromVariable), *loop_count = Of(code::kLoop, F::kLoopCount);
  const FieldRule* call_mode = Of(code::kCall, F::kCallMode);
  const FieldRule *if_var = Of(code::kIfVariable, F::kIfVariable), *if_cmp = Of(code::kIfVariable, F::kIfCompare),
                  *if_with_var = Of(code::kIfVariable, F::kIfWithVariable),
                  *if_action = Of(code::kIfVariable, F::kIfAction), *if_line = Of(code::kIfVariable, F::kIfLine);
  const FieldRule *wait_var = Of(code::kWaitVariable, F::kWaitVariable),
                  *wait_cmp = Of(code::kWaitVariable, F::kWaitCompare),
                  *wait_timeout = Of(code::kWaitVariable, F::kWaitTimeout),
                  *wait_with_var = Of(code::kWaitVariable, F::kWaitWithVariable);
  const FieldRule* jump_line = Of(code::kJump, F::kJumpLine);
  const FieldRule *sv_target = Of(code::kSetVariable, F::kSetVarTarget),
                  *sv_op = Of(code::kSetVariable, F::kSetVarOperation), *sv_a = Of(code::kSetVariable, F::kSetVarA),
                  *sv_b = Of(code::kSetVariable, F::kSetVarB), *sv_const = Of(code::kSetVariable, F::kSetVarConstant);
  const FieldRule *sp_axis = Of(code::kSetPosition, F::kSetPosAxis),
                  *sp_var = Of(code::kSetPosition, F::kSetPosFromVariable);
  const FieldRule *coord_var = Of(code::kCoordinateSystem, F::kCoordFromVariable),
                  *coord_number = Of(code::kCoordinateSystem, F::kCoordNumber);
  const FieldRule *save_var = Of(code::kSavePosition, F::kSavePosVariable),
                  *save_axis = Of(code::kSavePosition, F::kSavePosAxis);
  const FieldRule *tool_axis = Of(code::kToolCompensation, F::kToolAxis),
                  *tool_apply = Of(code::kToolCompensation, F::kToolApply),
                  *tool_var = Of(code::kToolCompensation, F::kToolFromVariable),
                  *tool_number = Of(code::kToolCompensation, F::kToolNumber);
  const FieldRule *sw_addr = Of(code::kSlaveWrite, F::kSlaveWriteAddress),
                  *sw_kind = Of(code::kSlaveWrite, F::kSlaveWriteKind),
                  *sw_reg = Of(code::kSlaveWrite, F::kSlaveWriteRegister),
                  *sw_const = Of(code::kSlaveWrite, F::kSlaveWriteIsConstant),
                  *sw_value = Of(code::kSlaveWrite, F::kSlaveWriteValue);
  const FieldRule *sr_addr = Of(code::kSlaveRead, F::kSlaveReadAddress),
                  *sr_kind = Of(code::kSlaveRead, F::kSlaveReadKind),
                  *sr_reg = Of(code::kSlaveRead, F::kSlaveReadRegister),
                  *sr_var = Of(code::kSlaveRead, F::kSlaveReadVariable);
  const FieldRule *timer_number = Of(code::kTimer, F::kTimerNumber), *timer_delay = Of(code::kTimer, F::kTimerDelay);
};

// A function-local static built on the first call, which the Engine constructor makes, and shared
// by every engine afterwards.
const Layout& L() {
  static const Layout layout;
  return layout;
}

// The integer value of a field as the table writes it.
int64_t Int(const uint8_t* p, const FieldRule* r) {
  const uint8_t* at = p + r->offset;
  switch (r->put) {
    case Put::kU8: return at[0];
    case Put::kU16: return GetU16(at);
    case Put::kI32: return GetI32(at);
    // Floating fields are truncated toward zero by the conversion: 2.9 reads as 2 and -2.9 as -2.
    case Put::kF32: return int64_t(GetF32(at));
    case Put::kF64: return int64_t(GetF64(at));
  }
  // Reached only for a put kind the switch does not list.
  return 0;
}

// Floating fields keep their fraction here; integer fields go through Int and convert exactly.
double Real(const uint8_t* p, const FieldRule* r) {
  const uint8_t* at = p + r->offset;
  if (r->put == Put::kF32) return GetF32(at);
  if (r->put == Put::kF64) return GetF64(at);
  return double(Int(p, r));
}

// Axis numbers are 0-based and must be below kEngineAxes.
bool IsAxis(int64_t axis) { return axis >= 0 && axis < kEngineAxes; }

// Comparison codes as instructions carry them: 0 equal, 1 greater, 2 less, 3 at least, 4 at most;
// any other code tests inequality.
bool Compare(int64_t op, double a, double b) {
  switch (op) {
    case 0: return a == b;
    case 1: return a > b;
    case 2: return a < b;
    case 3: return a >= b;
    case 4: return a <= b;
    default: return a != b;
  }
}

// The kind a write's kind 1 is mapped to, so writes and reads meet on the same holding registers.
constexpr uint16_t kSlaveHolding = 2;

// The 16-bit type code at kOpCodeOffset of an instruction's bytes.
int OpCodeOf(const uint8_t* p) { return GetU16(p + kOpCodeOffset); }

// Instruction handlers are found by type code in a table of this many slots.
constexpr size_t kTypeCodeSlots = size_t(code::kTimer) + 1;

// Checked at compile time: strictly ascending codes rule out two rows for one code, and the range
// test keeps every code a valid index of the handler table.
template <typename Row, size_t N>
constexpr bool CodesAscend(const Row (&rows)[N]) {
  for (size_t i = 1; i < N; ++i)
    if (rows[i].code <= rows[i - 1].code) return false;
  return rows[0].code >= 0 && size_t(rows[N - 1].code) < kTypeCodeSlots;
}

// Spreads the rows into a table indexed by type code; codes without a row stay null, which Execute
// reports as an unknown opcode.
template <typename Row, size_t N>
constexpr auto HandlersByCode(const Row (&rows)[N]) {
  std::array<decltype(Row::handler), kTypeCodeSlots> table{};
  for (const Row& row : rows) table[size_t(row.code)] = row.handler;
  return table;
}

// Run-state codes as the code carries them (the dialog's state + 1).
enum RunStateCode : int64_t {
  // kRunStart1 is 1 and the rest follow in order, up to kRunEmergencyRelease at 10.
  kRunStart1 = 1, kRunStop1, kRunExit1, kRunStart2, kRunStop2, kRunExit2,
  kRunPause, kRunResume, kRunEmergency, kRunEmergencyRelease,
};

struct ErrorName {
  EngineError error;
  const char* name;
};
// The names EngineErrorName gives; an error missing from this list reads as "unknown".
constexpr ErrorName kErrorNames[] = {
    {EngineError::kNone, "none"},
    {EngineError::kUnknownOpcode, "unknown-opcode"},
    {EngineError::kBadAxis, "bad-axis"},
    {EngineError::kBadVariable, "bad-variable"},
    {EngineError::kBadPort, "bad-port"},
    {EngineError::kLineOutside, "line-outside-program"},
    {EngineError::kProgramMissing, "program-missing"},
    {EngineError::kDivideByZero, "divide-by-zero"},
    {EngineError::kNoSpeed, "no-speed"},
    {EngineError::kNoPreset, "no-preset"},
    {EngineError::kSlaveNoAnswer, "slave-no-answer"},
    {EngineError::kCallTooDeep, "call-too-deep"},
    {EngineError::kBadArc, "bad-arc"},
    {EngineError::kBadTimer, "bad-timer"},
    {EngineError::kBadOperation, "bad-operation"},
};

}  // namespace

const char* EngineErrorName(EngineError error) {
  for (const ErrorName& e : kErrorNames) {
    if (e.error == error) return e.name;
  }
  return "unknown";
}

// Every axis starts with distance and time factors of 1000, which cancel in SpeedOf: 1 unit per
// time gives 65536, that is 1.0 in 16.16.
EngineSettings::EngineSettings() {
  distance.fill(1000.0);
  time.fill(1000.0);
}

// Variables below kEngineFloatVariableFirst hold a signed 32-bit integer, the rest the bits of a
// float; the id indexes the array directly, and handlers check it with VariableOk first.
double MachineState::Variable(int id) const {
  const uint32_t bits = variable_bits[size_t(id)];
  if (id < kEngineFloatVariableFirst) return double(int32_t(bits));
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Integer variables truncate toward zero and keep values that fit int32; NaN, infinities and
// values out of range become 0x80000000. Example: -3.7 stores -3 and 3e9 stores 0x80000000. Float
// variables round to float.
uint32_t VariableBits(int id, double value) {
  uint32_t bits;
  if (id < kEngineFloatVariableFirst) {
    double t = std::trunc(value);
    bits = (std::isfinite(t) && t >= -2147483648.0 && t <= 2147483647.0) ? uint32_t(int32_t(t)) : 0x80000000u;
  } else {
    float f = float(value);
    std::memcpy(&bits, &f, sizeof bits);
  }
  return bits;
}

void MachineState::SetVariable(int id, double value) { variable_bits[size_t(id)] = VariableBits(id, value); }

// ---- loading and control

Engine::Engine(EngineSettings settings) : settings_(std::move(settings)) {
  L();  // a table without a field the engine reads stops here, not in the middle of a program
  // Slots 0 and 1 are the two main threads; sub threads take slots from 2 on.
  threads_.resize(2);
  threads_[0].kind = ThreadKind::kMain1;
  threads_[1].kind = ThreadKind::kMain2;
}

// Only a parse that returns kOk replaces the image; a failed parse leaves the engine running what
// it had.
ImageResult Engine::Load(const std::vector<uint8_t>& image_bytes) {
  ProgramImageData image;
  ImageResult result = ParseProgramImage(image_bytes, image);
  if (result == ImageResult::kOk) Load(image);
  return result;
}

void Engine::Load(const ProgramImageData& image) {
  // The emergency stop halts every axis, thread and timer and ends a range run before the image
  // changes; the flag is then cleared so the new image can be started.
  SetEmergencyStop(true);
  emergency_ = false;
  // Threads of the old image end with it: none may point into programs the new one lacks.
  threads_.resize(2);
  threads_[0] = Thread{};
  threads_[0].kind = ThreadKind::kMain1;
  threads_[1] = Thread{};
  threads_[1].kind = ThreadKind::kMain2;
  // The engine keeps its own copy of the image, so the caller's may go away.
  image_ = image;
  // Initial variable values of the image; ids VariableOk rejects are skipped without an error.
  for (const ImageVariable& v : image_.variables) {
    if (VariableOk(v.id)) machine_.SetVariable(v.id, v.value);
  }
}

bool Engine::StartMain(int thread) {
  // Only the low bit counts: any even number selects the first main thread, any odd number the
  // second.
  thread &= 1;
  Thread& th = threads_[size_t(thread)];
  // A thread already running, or an emergency stop, refuses the start and the caller gets false.
  if (emergency_ || th.alive) return false;
  // image_.threads holds eight program ids per main thread; start_program_ picks which of the
  // thread's eight this start runs.
  const int program = image_.IndexOf(image_.threads[size_t(thread * 8 + start_program_[size_t(thread)])]);
  if (program < 0) return false;
  // Resetting to a default Thread drops pc, loops, returns, waits and errors left from the
  // previous run.
  th = Thread{};
  th.kind = ThreadKind(thread);
  th.program = th.root_program = program;
  th.alive = true;
  // Only the piece timer restarts; run time and the piece count keep accumulating.
  counters_[size_t(thread)].piece_ms = 0;
  return true;
}

// A stop request lets the current piece finish: FinishMainPiece then ends the thread instead of
// starting the program again.
void Engine::StopMain(int thread) {
  Thread& th = threads_[size_t(thread & 1)];
  if (th.alive) th.stop_requested = true;
}

// Ends the thread at once: every axis it has set moving is stopped, and a range run it carries is
// ended.
void Engine::ExitMain(int thread) {
  Thread& th = threads_[size_t(thread & 1)];
  for (int k = 0; k < kEngineAxes; ++k) {
    if (th.owned_axes & (1u << k)) StopAxis(k);
  }
  th.alive = false;
  th.wait = WaitKind::kNone;
  if (th.in_range) range_active_ = false;
}

bool Engine::MainRunning(int thread) const { return threads_[size_t(thread & 1)].alive; }
bool Engine::MainStopRequested(int thread) const { return threads_[size_t(thread & 1)].stop_requested; }

void Engine::ResetCounters() { counters_ = {}; }

// Runs lines of the first main thread's program on thread 0: mode 0 one line, mode 1 lines first
// to last, mode 2 from first with `last` taken as the program's line count.
bool Engine::StartRange(int first, int last, int mode) {
  const int program = image_.IndexOf(image_.threads[0]);
  if (emergency_ || program < 0 || range_active_ || threads_[0].alive) return false;
  const int count = int(image_.programs[size_t(program)].starts.size());
  if (first < 0 || first >= count) return false;
  if (mode == 0) {
    last = first;
  } else if (mode == 2) {
    last = std::min(last, count) - 1;  // the second value is the program's line count
    if (last < first) return false;
  } else if (mode != 1 || last < first || last >= count) {
    return false;
  }
  Thread& th = threads_[0];
  th = Thread{};
  th.kind = ThreadKind::kMain1;
  th.program = th.root_program = program;
  th.pc = uint32_t(first);
  th.alive = true;
  // in_range makes RunThread check the bounds and keeps Step from adding the time to the thread's
  // counters.
  th.in_range = true;
  range_active_ = true;
  range_first_ = first;
  range_last_ = last;
  // range_line_ follows the line being run; after the range ends it holds the line where the run
  // stopped.
  range_line_ = first;
  // A single-line run ends once one instruction has begun, wherever that line leaves pc.
  range_single_ = mode == 0;
  return true;
}

bool Engine::RangeRunning() const { return range_active_; }

// Turning the stop off only clears the flag: axes, threads and timers stay halted until something
// starts them again.
void Engine::SetEmergencyStop(bool on) {
  emergency_ = on;
  if (!on) return;
  for (int k = 0; k < kEngineAxes; ++k) {
    StopAxis(k);
    // Setting idle also releases gear and gantry couplings, which StopAxis leaves alone.
    axes_[size_t(k)].mode = AxisMode::kIdle;
  }
  for (Thread& th : threads_) {
    th.alive = false;
    th.wait = WaitKind::kNone;
  }
  // Armed timers are dropped, so no sub thread starts after the stop.
  for (Timer& timer : timers_) timer.armed = false;
  range_active_ = false;
}

// ---- time

void Engine::Step(double dt_ms) {
  // During an emergency stop the clock itself stands: now_ms_, motion and counters do not advance.
  if (emergency_) return;
  // A pause stops the clock, motion and counters, and no thread runs.
  if (!paused_) {
    now_ms_ += dt_ms;
    // Motion sees time scaled by feed_rate_: at 0.5 a 10 ms step advances moves by 5 ms, while
    // delays and timeouts still count unscaled now_ms_.
    AdvanceMotion(dt_ms * feed_rate_);
    for (int t = 0; t < 2; ++t) {
      // Counters count only main threads that are alive and not in a range run.
      if (!threads_[size_t(t)].alive || threads_[size_t(t)].in_range) continue;
      counters_[size_t(t)].piece_ms += dt_ms;
      counters_[size_t(t)].run_ms += dt_ms;
    }
    // A timer fires once per arming: it is disarmed, then its program starts as a sub thread with
    // no caller.
    for (Timer& timer : timers_) {
      if (timer.armed && now_ms_ >= timer.deadline) {
        timer.armed = false;
        StartSub(timer.program, timer.program, nullptr);
      }
    }
  }
  // Threads run after motion, in slot order, so main threads go first; the size is read on each
  // pass, so a sub thread started earlier in this step also runs now, and a pause or stop raised
  // by one thread keeps the later ones waiting.
  for (size_t t = 0; t < threads_.size() && !paused_ && !emergency_; ++t) RunThread(int(t));
}

// Runs instructions until the thread waits, ends, fails or spends its budget; a finished wait that
// lets the thread go on also costs one unit of budget.
void Engine::RunThread(int t) {
  Thread& th = threads_[size_t(t)];
  int budget = settings_.instructions_per_step;
  while (th.alive && !paused_ && budget-- > 0) {
    if (th.wait != WaitKind::kNone) {
      if (!ResumeWait(th, t)) return;
      continue;
    }
    // The bounds apply only to the range's own program: inside a called program the lines run
    // freely.
    if (th.in_range && th.returns.empty()) {
      const bool outside = int(th.pc) < range_first_ || int(th.pc) > range_last_;
      if (outside || (range_single_ && th.range_begun > 0)) {
        // A range ends when the moves its lines started have reached their targets: a stepped
        // point-to-point line is done when its axis stands.
        if (AxesTravelling(th.owned_axes)) return;
        range_line_ = int(th.pc);
        th.alive = false;
        th.in_range = false;
        range_active_ = false;
        return;
      }
      range_line_ = int(th.pc);
      ++th.range_begun;
    }
    // Execute returns false when the thread must stop for this step: a wait, a failure or its end.
    if (!Execute(th, t)) return;
  }
}

// ---- threads

bool Engine::Fail(Thread& th, EngineError error) {
  th.error = error;
  th.alive = false;
  th.wait = WaitKind::kNone;
  if (th.in_range) {
    range_active_ = false;
    th.in_range = false;
  }
  return false;
}

// Line numbers are 0-based indices into the running program's lines; one past the end fails the
// thread with kLineOutside.
bool Engine::Jump(Thread& th, int32_t line) {
  const auto& starts = image_.programs[size_t(th.program)].starts;
  if (line < 0 || size_t(line) >= starts.size()) return Fail(th, EngineError::kLineOutside);
  th.pc = uint32_t(line);
  return true;
}

bool Engine::Call(Thread& th, uint32_t program_id) {
  const int program = image_.IndexOf(program_id);
  if (program < 0) return Fail(th, EngineError::kProgramMissing);
  if (th.returns.size() >= size_t(kCallDepth)) return Fail(th, EngineError::kCallTooDeep);
  // The return address is the line after the call, so EndProgram resumes the caller past it.
  th.returns.push_back({th.program, th.pc + 1});
  th.program = program;
  th.pc = 0;
  return true;
}

// Reuses the first dead slot from 2 on, or appends one, and returns the slot, or -1 for a missing
// program. `root` is what ExecCall's running check and the thread's view compare against.
int Engine::StartSub(int program, int root, const Thread* caller) {
  if (program < 0) return -1;
  // Taken before the deque grows: `caller` is one of its threads.
  const CallerLine origin = caller ? CallerOf(*caller) : CallerLine{};
  size_t slot = 2;
  while (slot < threads_.size() && threads_[slot].alive) ++slot;
  if (slot == threads_.size()) threads_.emplace_back();
  Thread& th = threads_[slot];
  th = Thread{};
  th.kind = ThreadKind::kSub;
  th.program = program;
  th.root_program = root;
  // A sub thread remembers where its caller stood, so CallerOf reports the calling line instead of
  // its own.
  if (caller) {
    th.origin_program = image_.IndexOf(origin.program_id);
    th.origin_line = origin.line;
  }
  th.alive = true;
  return int(slot);
}

// The line shown for a thread: a sub thread's stored origin first; otherwise the current line when
// no call is open, else the call line in the thread's outermost program.
CallerLine Engine::CallerOf(const Thread& th) const {
  // A thread with no program gives id 0.
  auto id = [&](int program) { return program >= 0 ? image_.programs[size_t(program)].id : 0u; };
  if (th.origin_program >= 0) return {id(th.origin_program), th.origin_line};
  if (th.returns.empty()) return {id(th.program), int(th.pc)};
  // The first return address is the line after the call in the thread's own program.
  return {id(th.returns.front().program), int(th.returns.front().pc) - 1};
}

// Pauses the whole engine and records where: the thread's slot, its program id, the line and the
// caller line.
void Engine::PauseAt(const Thread& th, int t, uint32_t line) {
  paused_ = true;
  const uint32_t id = th.program >= 0 ? image_.programs[size_t(th.program)].id : 0;
  CallerLine caller = CallerOf(th);
  // With no call open and no origin CallerOf would give pc, which may have moved on already; the
  // paused line is used instead.
  if (th.returns.empty() && th.origin_program < 0) caller.line = int(line);
  pause_origin_ = {true, t, id, int(line), caller};
}

void Engine::FinishMainPiece(Thread& th, int t) {
  MainThreadCounters& c = counters_[size_t(t)];
  ++c.pieces;
  c.piece_ms = 0;
  if (th.stop_requested || !settings_.run_loop[size_t(t)]) {
    th.alive = false;
    return;
  }
  th.program = th.root_program;
  th.pc = 0;
  th.loops.clear();
}

// The end of the running program: back to the caller, or the end of the thread's piece.
void Engine::EndProgram(Thread& th, int t) {
  // Loop counters of the ending program are dropped, so a later run of it starts its loops afresh.
  th.loops.erase(std::remove_if(th.loops.begin(), th.loops.end(),
                                [&](const LoopCounter& c) { return c.program == th.program; }),
                 th.loops.end());
  // A pending call return comes first: the caller goes on at its saved line.
  if (!th.returns.empty()) {
    th.program = th.returns.back().program;
    th.pc = th.returns.back().pc;
    th.returns.pop_back();
    return;
  }
  // A range run ends with its program, and range_line_ keeps the pc where it ended.
  if (th.in_range) {
    range_line_ = int(th.pc);
    range_active_ = false;
    th.in_range = false;
    th.alive = false;
    return;
  }
  if (th.kind == ThreadKind::kSub) {
    th.alive = false;
    return;
  }
  FinishMainPiece(th, t);
}

// Rechecks the thread's wait, each turn and right after a handler sets one: true when it is over
// and the thread may run on, false while it must wait or after it ended. Inputs and variables are
// read again from the instruction at pc.
bool Engine::ResumeWait(Thread& th, int t) {
  const uint8_t* p = nullptr;
  const ImageProgram& program = image_.programs[size_t(th.program)];
  // pc lies past the last line only for a program-end wait, which needs no instruction bytes, so p
  // stays null then.
  if (th.pc < program.starts.size()) p = program.code.data() + program.starts[th.pc];
  switch (th.wait) {
    case WaitKind::kNone: return true;
    case WaitKind::kDelay:
      // now_ms_ stands still in pause and emergency, so a delay does not run down then; a delay of
      // 0 ends on its first check.
      if (now_ms_ < th.deadline) return false;
      ++th.pc;
      break;
    // kMotion holds the line until its axes stand, then steps past it; kAxesFree leaves pc so the
    // blocked instruction runs again.
    case WaitKind::kMotion:
      if (AxesBusy(th.wait_axes)) return false;
      ++th.pc;
      break;
    case WaitKind::kAxesFree:
      if (AxesBusy(th.wait_axes)) return false;
      break;  // the instruction runs again
    case WaitKind::kProgramEnd:
      // A program waits for every axis its thread set moving, point-to-point moves included,
      // before it ends; an axis left in constant-speed motion keeps this wait pending.
      if (AxesBusy(th.owned_axes)) return false;
      th.wait = WaitKind::kNone;
      EndProgram(th, t);
      // EndProgram either returns to a caller, which keeps the thread alive, or ends the thread.
      return th.alive;
    case WaitKind::kInput: {
      const int64_t port = Int(p, L().in_port);
      // Ports below kEngineInputs are bits of the input word, those above are axis ports;
      // ExecInput checked the range when the wait began.
      const uint8_t now = port < kEngineInputs ? uint8_t((machine_.inputs >> port) & 1)
                                               : machine_.axis_ports[size_t(port - kEngineInputs)];
      const int64_t state = Int(p, L().in_state);
      bool detected = false;
      // Levels are tested as they are; edges compare with the value of the previous check, so a
      // rising edge needs 0 and then 1 on two checks.
      switch (state) {
        case kInputNormallyOpen: detected = now == 1; break;
        case kInputNormallyClosed: detected = now == 0; break;
        case kInputRising: detected = th.input_last == 0 && now == 1; break;
        default: detected = th.input_last == 1 && now == 0; break;
      }
      th.input_last = now;
      // Without detection the wait lasts until the deadline, and then the timeout action runs.
      if (!detected && now_ms_ < th.deadline) return false;
      th.wait = WaitKind::kNone;
      // Detection and timeout each carry their own action and their own jump target.
      const int64_t action = Int(p, detected ? L().in_detect_action : L().in_timeout_action);
      const int32_t target = GetI32(p + (detected ? op::kInputDetectTarget : op::kInputTimeoutTarget));
      if (action == kInputEnd) {
        EndProgram(th, t);
        return th.alive;
      }
      // A pause still steps past the line: the engine stops, and the next line runs after
      // resuming.
      if (action == kInputPause) PauseAt(th, t, th.pc);
      if (action == kInputJump) return Jump(th, target);
      ++th.pc;
      return true;
    }
    case WaitKind::kVariable: {
      const int64_t id = Int(p, L().wait_var);
      // The operand is a double: a constant, or with wait_with_var a variable id carried as a
      // number.
      const double operand = GetF64(p + op::kWaitOperand);
      double b = operand;
      if (Int(p, L().wait_with_var) > 0) b = machine_.Variable(int(operand));
      // A timeout lets the thread go on just as a met condition does; the line is left either way.
      if (!Compare(Int(p, L().wait_cmp), machine_.Variable(int(id)), b) && now_ms_ < th.deadline) return false;
      ++th.pc;
      break;
    }
  }
  th.wait = WaitKind::kNone;
  return true;
}

// One row per instruction kind the engine runs, in the order of the type codes.
constexpr Engine::InstructionRow Engine::kInstructionRows[] = {
    {code::kEmpty, &Engine::ExecEmpty},
    {code::kLine, &Engine::ExecLine},
    {code::kArc, &Engine::ExecArc},
    {code::kPointToPoint, &Engine::ExecPointToPoint},
    {code::kPresetMove, &Engine::ExecPresetMove},
    {code::kVelocity, &Engine::ExecVelocity},
    {code::kElectronicGear, &Engine::ExecCoupling},
    {code::kHome, &Engine::ExecHome},
    {code::kGantry, &Engine::ExecCoupling},
    {code::kLineVelocity, &Engine::ExecVelocity},
    {code::kStopVelocity, &Engine::ExecStopVelocity},
    {code::kSetLineVelocity, &Engine::ExecSetLineVelocity},
    {code::kInput, &Engine::ExecInput},
    {code::kOutput, &Engine::ExecOutput},
    {code::kAnalogInput, &Engine::ExecAnalogInput},
    {code::kAnalogOutput, &Engine::ExecAnalogOutput},
    {code::kPwmOutput, &Engine::ExecPwmOutput},
    {code::kCompareOutput, &Engine::ExecCompareOutput},
    {code::kDelay, &Engine::ExecDelay},
    {code::kRunState, &Engine::ExecRunState},
    {code::kLoop, &Engine::ExecLoop},
    {code::kCall, &Engine::ExecCall},
    {code::kIfVariable, &Engine::ExecIfVariable},
    {code::kWaitVariable, &Engine::ExecWaitVariable},
    {code::kJump, &Engine::ExecJump},
    {code::kSetVariable, &Engine::ExecSetVariable},
    {code::kProgramEnd, &Engine::ExecProgramEnd},
    {code::kSetPosition, &Engine::ExecSetPosition},
    {code::kCoordinateSystem, &Engine::ExecCoordinateSystem},
    {code::kSavePosition, &Engine::ExecSavePosition},
    {code::kToolCompensation, &Engine::ExecToolCompensation},
    {code::kSlaveWrite, &Engine::ExecSlaveAccess},
    {code::kSlaveRead, &Engine::ExecSlaveAccess},
    {code::kSetParameter, &Engine::ExecSetParameter},
    {code::kTimer, &Engine::ExecTimer},
};

bool Engine::Execute(Thread& th, int t) {
  // A row out of order, or with a code outside the table, fails the build here.
  static_assert(CodesAscend(kInstructionRows), "one row per type code, in the order of the codes");
  // Built once at compile time from the rows.
  static constexpr auto kHandlers = HandlersByCode(kInstructionRows);
  const ImageProgram& program = image_.programs[size_t(th.program)];
  if (th.pc >= program.starts.size()) {  // ran past the last line: the program ends there
    th.wait = WaitKind::kProgramEnd;
    return ResumeWait(th, t);
  }
  const uint8_t* p = program.code.data() + program.starts[th.pc];
  const int code = OpCodeOf(p);
  // carry_speed is the end speed of the previous non-stopping line, arc or preset move; any other
  // instruction between them clears it, so the next path starts from rest.
  if (code != code::kLine && code != code::kArc && code != code::kPresetMove) th.carry_speed = 0;
  // Codes outside the table, or without a row, fail the thread with kUnknownOpcode.
  const InstructionHandler handler = code >= 0 && size_t(code) < kHandlers.size() ? kHandlers[size_t(code)] : nullptr;
  if (handler == nullptr) return Fail(th, EngineError::kUnknownOpcode);
  return (this->*handler)(th, t, p);
}

// Steps to the next line and returns true, so the thread keeps running this turn.
bool Engine::NextLine(Thread& th) {
  ++th.pc;
  return true;
}

bool Engine::ExecEmpty(Thread& th, int t, const uint8_t* p) {
  return NextLine(th);
}

// The program ends only once its thread's axes stand; see ResumeWait.
bool Engine::ExecProgramEnd(Thread& th, int t, const uint8_t* p) {
  th.wait = WaitKind::kProgramEnd;
  return ResumeWait(th, t);
}

bool Engine::ExecInput(Thread& th, int t, const uint8_t* p) {
  const Layout& l = L();
  const int64_t port = Int(p, l.in_port);
  // Valid ports cover the inputs first and the axis ports after them.
  if (port < 0 || port >= kEngineInputs + kEngineAxisPorts) return Fail(th, EngineError::kBadPort);
  // The port's present value is the reference for edge detection.
  th.input_last = port < kEngineInputs ? uint8_t((machine_.inputs >> port) & 1)
                                       : machine_.axis_ports[size_t(port - kEngineInputs)];
  const int64_t state = Int(p, l.in_state);
  // The time field, in ms, sets the timeout deadline.
  th.deadline = now_ms_ + double(Int(p, l.in_time));
  th.wait = WaitKind::kInput;
  // A level is tested at once; an edge needs a change after the line has started.
  if (state < kInputRising) return ResumeWait(th, t);
  // An edge wait returns false and is first checked on the thread's next turn.
  return false;
}

bool Engine::ExecOutput(Thread& th, int t, const uint8_t* p) {
  const Layout& l = L();
  const int64_t port = Int(p, l.out_port);
  if (port < 0 || port >= kEngineOutputs) return Fail(th, EngineError::kBadPort);
  const bool on = Int(p, l.out_state) != 0;
  if (on) {
    // Output n is bit n of the 64-bit output word.
    machine_.outputs |= uint64_t(1) << port;
  } else {
    machine_.outputs &= ~(uint64_t(1) << port);
  }
  // Each change is logged with the thread and line that made it.
  RecordOutput(t, int(th.pc), int(port), on);
  return NextLine(th);
}

bool Engine::ExecAnalogInput(Thread& th, int t, const uint8_t* p) {
  const Layout& l = L();
  const int64_t channel = Int(p, l.ad_channel);
  if (channel < 0 || channel >= int64_t(machine_.analog_in.size())) return Fail(th, EngineError::kBadPort);
  // Only the low byte of this word is the on flag.
  const bool on = (GetU16(p + op::kAdOnAndModule) & 0xFF) != 0;
  const int64_t id = GetU16(p + op::kAdVariable);
  if (on && Int(p, l.ad_mode) == 0) {
    if (!VariableOk(id)) return Fail(th, EngineError::kBadVariable);
    // Raw channel values scale by 10/4096: a reading of 2048 stores 5.0. Off, or a mode other than
    // 0, leaves the variable untouched.
    machine_.SetVariable(int(id), machine_.analog_in[size_t(channel)] * 10.0 / 4096.0);
  }
  return NextLine(th);
}

bool Engine::ExecAnalogOutput(Thread& th, int t, const uint8_t* p) {
  const Layout& l = L();
  const int64_t channel = Int(p, l.da_channel);
  if (channel < 0 || channel >= kEngineAnalogChannels) return Fail(th, EngineError::kBadPort);
  // One enable bit per channel.
  const uint16_t bit = uint16_t(1u << channel);
  // Off clears both the channel's enable bit and its output value.
  if (Int(p, l.da_on) == 0) {
    machine_.analog_out_enabled &= uint16_t(~bit);
    machine_.analog_out[size_t(channel)] = 0;
    return NextLine(th);
  }
  machine_.analog_out_enabled |= bit;
  const int64_t source = Int(p, l.da_source);
  if (source == kSourceConstant) {
    machine_.analog_out[size_t(channel)] = int32_t(Int(p, l.da_voltage));
  } else if (source == kSourceVariable) {
    const int64_t id = Int(p, l.da_var);
    if (!VariableOk(id)) return Fail(th, EngineError::kBadVariable);
    // The variable scales by 4096/10, truncates and clamps to ±4095: 5.0 gives 2048 and 12.0 gives
    // 4095. A source other than constant or variable leaves the value as it was.
    const double raw = std::trunc(machine_.Variable(int(id)) * 4096 / 10);
    machine_.analog_out[size_t(channel)] = int32_t(std::clamp(raw, -4095.0, 4095.0));
  }
  return NextLine(th);
}

bool Engine::ExecPwmOutput(Thread& th, int t, const uint8_t* p) {
  const Layout& l = L();
  const int64_t channel = Int(p, l.pwm_channel);
  if (channel < 0 || channel >= kEngineAnalogChannels) return Fail(th, EngineError::kBadPort);
  const uint16_t bit = uint16_t(1u << channel);
  if (Int(p, l.pwm_on) == 0) {
    machine_.pwm_enabled &= uint16_t(~bit);
    return NextLine(th);
  }
  machine_.pwm_enabled |= bit;
  const int64_t duty_source = Int(p, l.pwm_duty_source), freq_source = Int(p, l.pwm_freq_source);
  const int64_t duty_var = Int(p, l.pwm_duty_var), freq_var = Int(p, l.pwm_freq_var);
  // Both ids are checked before any value is written, so a bad id leaves duty and frequency
  // unchanged, though the enable bit is already set.
  if ((duty_source == kSourceVariable && !VariableOk(duty_var)) ||
      (freq_source == kSourceVariable && !VariableOk(freq_var))) {
    return Fail(th, EngineError::kBadVariable);
  }
  if (duty_source == kSourceConstant) machine_.pwm_duty[size_t(channel)] = uint16_t(Int(p, l.pwm_duty));
  if (duty_source == kSourceVariable) {
    // Duty variables scale by 65536/100 and clamp to 0..65535: 25 gives 16384 and 100 gives 65535.
    const double raw = std::trunc(machine_.Variable(int(duty_var)) * 65536 / 100);
    machine_.pwm_duty[size_t(channel)] = uint16_t(std::clamp(raw, 0.0, 65535.0));
  }
  if (freq_source == kSourceConstant) machine_.pwm_frequency[size_t(channel)] = uint32_t(Int(p, l.pwm_freq));
  if (freq_source == kSourceVariable) {
    // Frequency variables scale by 65536/1000 and negatives become 0: 1000 gives 65536.
    const double raw = std::trunc(machine_.Variable(int(freq_var)) * 65536 / 1000);
    machine_.pwm_frequency[size_t(channel)] = uint32_t(std::max(raw, 0.0));
  }
  return NextLine(th);
}

bool Engine::ExecCompareOutput(Thread& th, int t, const uint8_t* p) {
  const Layout& l = L();
  const int64_t axis = Int(p, l.cmp_axis);
  if (!IsAxis(axis)) return Fail(th, EngineError::kBadAxis);
  machine_.compare_on[size_t(axis)] = Int(p, l.cmp_on) != 0;
  return NextLine(th);
}

// The delay field in ms sets the deadline; ResumeWait ends a delay of 0 at once.
bool Engine::ExecDelay(Thread& th, int t, const uint8_t* p) {
  const Layout& l = L();
  th.deadline = now_ms_ + double(Int(p, l.delay));
  th.wait = WaitKind::kDelay;
  return ResumeWait(th, t);
}

bool Engine::ExecRunState(Thread& th, int t, const uint8_t* p) {
  const Layout& l = L();
  const int64_t state = Int(p, l.run_state);
  ++th.pc;  // a state change may end this very thread; it goes on after the line
  switch (state) {
    case kRunStart1: StartMain(0); break;
    case kRunStop1: StopMain(0); break;
    case kRunExit1: ExitMain(0); break;
    case kRunStart2: StartMain(1); break;
    case kRunStop2: StopMain(1); break;
    case kRunExit2: ExitMain(1); break;
    // pc has already moved on, so the pause records the run-state line itself.
    case kRunPause: PauseAt(th, t, th.pc - 1); break;
    case kRunResume: paused_ = false; break;
    case kRunEmergency: SetEmergencyStop(true); break;
    // Releasing only clears the flag; whatever the stop halted stays halted.
    case kRunEmergencyRelease: emergency_ = false; break;
    default:
      return Fail(th, EngineError::kBadOperation);
  }
  // A thread that ended itself here, by exiting its own main thread or by an emergency stop,
  // reports false.
  return th.alive;
}

bool Engine::ExecLoop(Thread& th, int t, const uint8_t* p) {
  const Layout& l = L();
  int64_t count = Int(p, l.loop_count);
  // With loop_var the count field is a variable id and the count is that variable's value,
  // truncated.
  if (Int(p, l.loop_var) != 0) {
    if (!VariableOk(count)) return Fail(th, EngineError::kBadVariable);
    count = int64_t(machine_.Variable(int(count)));
  }
  // The loop line closes its body: start is the body's first line, and the loop line jumps back to
  // it.
  const int32_t start = GetI32(p + op::kLoopStart);
  // Counters are keyed by program and loop line, so nested loops and loops in called programs
  // count apart.
  auto it = std::find_if(th.loops.begin(), th.loops.end(), [&](const LoopCounter& c) {
    return c.program == th.program && c.pc == th.pc;
  });
  // The body has run once when the loop line is first reached: count - 1 more runs.
  if (it == th.loops.end()) {
    if (count <= 1) return NextLine(th);
    // Example, count 3: the first arrival stores remaining 1 and jumps back for the second run;
    // the next sees 1, drops it to 0 and jumps for the third; the next sees 0, erases the counter
    // and goes on.
    th.loops.push_back({th.program, th.pc, int32_t(count - 2)});
    return Jump(th, start);
  }
  if (it->remaining > 0) {
    --it->remaining;
    return Jump(th, start);
  }
  th.loops.erase(it);
  return NextLine(th);
}

bool Engine::ExecCall(Thread& th, int t, const uint8_t* p) {
  const Layout& l = L();
  // The called program's id is 16 bits in this instruction.
  const uint32_t id = GetU16(p + op::kCallProgram);
  const int64_t mode = Int(p, l.call_mode);
  // Mode 0 calls within this thread; other modes start the program as its own sub thread and go on
  // at once.
  if (mode == 0) return Call(th, id);
  const int program = image_.IndexOf(id);
  if (program < 0) {
    return Fail(th, EngineError::kProgramMissing);
  }
  bool running = false;
  // Running means any live thread, main or sub, whose root is that program.
  for (const Thread& other : threads_) running = running || (other.alive && other.root_program == program);
  // Mode 1 starts it only when it is not running yet; any other nonzero mode starts another thread
  // every time.
  if (mode != 1 || !running) StartSub(program, program, &th);
  return NextLine(th);
}

bool Engine::ExecIfVariable(Thread& th, int t, const uint8_t* p) {
  const Layout& l = L();
  const int64_t id = Int(p, l.if_var);
  const double operand = GetF64(p + op::kIfOperand);
  const bool with_var = Int(p, l.if_with_var) != 0;
  // With if_with_var the operand is a variable id stored as a double.
  if (!VariableOk(id) || (with_var && !VariableOk(int64_t(operand)))) return Fail(th, EngineError::kBadVariable);
  const double b = with_var ? machine_.Variable(int(operand)) : operand;
  if (!Compare(Int(p, l.if_cmp), machine_.Variable(int(id)), b)) return NextLine(th);
  const int64_t action = Int(p, l.if_action);
  // Action 0 calls a program, by a 32-bit id here, and action 1 jumps to a line; any other action,
  // like a false condition, goes to the next line.
  if (action == 0) return Call(th, GetU32(p + op::kIfProgram));
  if (action == 1) return Jump(th, int32_t(Int(p, l.if_line)));
  return NextLine(th);
}

bool Engine::ExecWaitVariable(Thread& th, int t, const uint8_t* p) {
  const Layout& l = L();
  const int64_t id = Int(p, l.wait_var);
  const bool with_var = Int(p, l.wait_with_var) > 0;
  if (!VariableOk(id) || (with_var && !VariableOk(int64_t(GetF64(p + op::kWaitOperand))))) {
    return Fail(th, EngineError::kBadVariable);
  }
  // wait_timeout in ms bounds the wait; ResumeWait makes the test.
  th.deadline = now_ms_ + double(Int(p, l.wait_timeout));
  th.wait = WaitKind::kVariable;
  return ResumeWait(th, t);
}

bool Engine::ExecJump(Thread& th, int t, const uint8_t* p) {
  const Layout& l = L();
  return Jump(th, int32_t(Int(p, l.jump_line)));
}

bool Engine::ExecSetVariable(Thread& th, int t, const uint8_t* p) {
  const Layout& l = L();
  const int64_t target = Int(p, l.sv_target), a_id = Int(p, l.sv_a), b_id = Int(p, l.sv_b);
  const int64_t operation = Int(p, l.sv_op);
  const double c = Real(p, l.sv_const);
  // The operation decides which ids must be valid: a for operations 1 to 6, b for 2, 3, 4, 6 and
  // 7; the rest are neither checked nor read.
  const bool uses_a = operation >= 1 && operation <= 6;
  const bool uses_b = operation == 2 || operation == 3 || operation == 4 || operation == 6 || operation == 7;
  if (!VariableOk(target) || (uses_a && !VariableOk(a_id)) || (uses_b && !VariableOk(b_id))) {
    return Fail(th, EngineError::kBadVariable);
  }
  const double a = uses_a ? machine_.Variable(int(a_id)) : 0;
  const double b = uses_b ? machine_.Variable(int(b_id)) : 0;
  double value = 0;
  switch (operation) {
    case 0: value = c; break;
    case 1: value = a + c; break;
    case 2: value = a + b; break;
    case 3: value = a - b; break;
    case 4: value = a * b; break;
    case 5: value = a * c; break;
    case 6:
    case 7:
      // A division by zero stops the thread rather than leave an undefined value behind.
      if (b == 0) return Fail(th, EngineError::kDivideByZero);
      value = (operation == 6 ? a : c) / b;
      // When target, a and b are all integer variables, a ÷ b truncates toward zero: 7 ÷ 2 gives 3
      // and -7 ÷ 2 gives -3.
      if (target < kEngineFloatVariableFirst && a_id < kEngineFloatVariableFirst && operation == 6 &&
          b_id < kEngineFloatVariableFirst) {
        value = std::trunc(value);
      }
      break;
    // Unknown operation codes fail the thread with kBadOperation.
    default:
      return Fail(th, EngineError::kBadOperation);
  }
  machine_.SetVariable(int(target), value);
  return NextLine(th);
}

bool Engine::ExecSetPosition(Thread& th, int t, const uint8_t* p) {
  const Layout& l = L();
  const int64_t axis = Int(p, l.sp_axis);
  if (!IsAxis(axis)) return Fail(th, EngineError::kBadAxis);
  // The value is pulses, or with sp_var a variable id whose value in units converts to pulses.
  const int32_t value = GetI32(p + op::kSetPosValue);
  double pulses = value;
  if (Int(p, l.sp_var) != 0) {
    if (!VariableOk(value)) return Fail(th, EngineError::kBadVariable);
    pulses = UnitToPulses(int(axis), machine_.Variable(value));
  }
  // A moving axis cannot have its position set: the line waits and runs again once the axis
  // stands.
  if (AxesBusyWait(th, uint16_t(1u << axis))) return false;
  // No coordinate offset is applied: the value is set as raw pulses.
  machine_.position[size_t(axis)] = pulses;
  return NextLine(th);
}

bool Engine::ExecCoordinateSystem(Thread& th, int t, const uint8_t* p) {
  const Layout& l = L();
  int64_t number = Int(p, l.coord_number);
  if (Int(p, l.coord_var) != 0) {
    if (!VariableOk(number)) return Fail(th, EngineError::kBadVariable);
    number = int64_t(machine_.Variable(int(number))) - 1;  // variables count systems from 1
  }
  // Without configured origins numbers 0 to 31 are accepted, otherwise they must index an origin;
  // a variable holding 3 selects system 2.
  const bool known = settings_.coordinate_origins.empty()
                         ? number >= 0 && number < 32
                         : number >= 0 && size_t(number) < settings_.coordinate_origins.size();
  if (!known) return Fail(th, EngineError::kNoPreset);
  // CoordinateOffset adds only a system that indexes coordinate_origins, so with none configured
  // the offset stays 0.
  machine_.coordinate_system = int32_t(number);
  return NextLine(th);
}

bool Engine::ExecSavePosition(Thread& th, int t, const uint8_t* p) {
  const Layout& l = L();
  const int64_t id = Int(p, l.save_var), axis = Int(p, l.save_axis);
  if (!IsAxis(axis)) return Fail(th, EngineError::kBadAxis);
  if (!VariableOk(id)) return Fail(th, EngineError::kBadVariable);
  // Stores the position in units relative to the active coordinate and tool offset: 5000 pulses,
  // an offset of 1000 and distance 1000 store 4.0.
  machine_.SetVariable(int(id), machine_.position[size_t(axis)] / settings_.distance[size_t(axis)] -
                                    CoordinateOffset(int(axis)) / settings_.distance[size_t(axis)]);
  return NextLine(th);
}

bool Engine::ExecToolCompensation(Thread& th, int t, const uint8_t* p) {
  const Layout& l = L();
  const int64_t axis = Int(p, l.tool_axis);
  if (!IsAxis(axis)) return Fail(th, EngineError::kBadAxis);
  int64_t number = Int(p, l.tool_number);
  // Apply off clears the axis's compensation.
  if (Int(p, l.tool_apply) == 0) {
    machine_.tool_compensation[size_t(axis)] = 0;
    return NextLine(th);
  }
  if (Int(p, l.tool_var) != 0) {
    if (!VariableOk(number)) return Fail(th, EngineError::kBadVariable);
    number = int64_t(machine_.Variable(int(number))) - 1;
  }
  if (number < 0 || size_t(number) >= settings_.tool_lengths.size()) return Fail(th, EngineError::kNoPreset);
  // Stored 1-based so that 0 means none: tool 0 is stored as 1, and CoordinateOffset takes 1 off
  // again.
  machine_.tool_compensation[size_t(axis)] = int32_t(number + 1);
  return NextLine(th);
}

bool Engine::ExecSlaveAccess(Thread& th, int t, const uint8_t* p) {
  const Layout& l = L();
  const bool write = OpCodeOf(p) == code::kSlaveWrite;
  const uint16_t address = uint16_t(Int(p, write ? l.sw_addr : l.sr_addr));
  // Register kinds as the slave bus numbers them: 0 coil, 1 discrete input, 2 holding, 3 input. A
  // write names a coil (0) or a holding register (1).
  uint16_t kind = uint16_t(Int(p, write ? l.sw_kind : l.sr_kind));
  if (write && kind == 1) kind = kSlaveHolding;
  const uint16_t reg = uint16_t(Int(p, write ? l.sw_reg : l.sr_reg));
  auto device = machine_.slaves.find(address);
  // An unknown address fails unless slaves_all_answer is set; then an empty device is made on
  // first access.
  if (device == machine_.slaves.end()) {
    if (!machine_.slaves_all_answer) {
      return Fail(th, EngineError::kSlaveNoAnswer);
    }
    device = machine_.slaves.emplace(address, std::map<std::pair<uint16_t, uint16_t>, int32_t>{}).first;
  }
  if (write) {
    int64_t value = Int(p, l.sw_value);
    if (Int(p, l.sw_const) == 0) {
      if (!VariableOk(value)) {
        return Fail(th, EngineError::kBadVariable);
      }
      value = int64_t(machine_.Variable(int(value)));
    }
    // Writes land in the device's map under kind and register, cut to 32 bits.
    device->second[{kind, reg}] = int32_t(value);
  } else {
    const int64_t id = Int(p, l.sr_var);
    if (!VariableOk(id)) return Fail(th, EngineError::kBadVariable);
    auto value = device->second.find({kind, reg});
    // A register never written reads 0.
    machine_.SetVariable(int(id), value == device->second.end() ? 0 : value->second);
  }
  return NextLine(th);
}

// Parameter writes are not applied here: they queue until TakeRegisterWrites hands them out.
bool Engine::ExecSetParameter(Thread& th, int t, const uint8_t* p) {
  register_writes_.push_back({GetU16(p + op::kParamAddr), GetU16(p + op::kParamAxis), GetU32(p + op::kParamBit),
                              GetI32(p + op::kParamValue)});
  return NextLine(th);
}

// Arms timer `number` to start the program as a sub thread timer_delay ms from now; arming it
// again replaces its deadline and program.
bool Engine::ExecTimer(Thread& th, int t, const uint8_t* p) {
  const Layout& l = L();
  const int64_t number = Int(p, l.timer_number);
  if (number < 0 || number >= kEngineTimers) return Fail(th, EngineError::kBadTimer);
  const int program = image_.IndexOf(GetU16(p + op::kTimerProgram));
  if (program < 0) return Fail(th, EngineError::kProgramMissing);
  timers_[size_t(number)] = {true, now_ms_ + double(Int(p, l.timer_delay)), program};
  return NextLine(th);
}

// ---- motion instructions

double Engine::SpeedOf(int axis, double units_per_time) const {
  return units_per_time * settings_.distance[size_t(axis)] * kFixed / settings_.time[size_t(axis)];
}

// The pulse offset of the active coordinate system's origin plus the axis's tool length, added in
// units and converted together; a system or tool out of range adds nothing.
double Engine::CoordinateOffset(int axis) const {
  double offset = 0;
  const int32_t system = machine_.coordinate_system;
  if (system >= 0 && size_t(system) < settings_.coordinate_origins.size()) {
    offset += settings_.coordinate_origins[size_t(system)][size_t(axis)];
  }
  const int32_t tool = machine_.tool_compensation[size_t(axis)];
  if (tool > 0 && size_t(tool) <= settings_.tool_lengths.size()) offset += settings_.tool_lengths[size_t(tool - 1)];
  return UnitToPulses(axis, offset);
}

// Busy means a path move or constant-speed motion; geared and gantry axes follow their master and
// do not count.
bool Engine::AxesBusy(uint16_t axes) const {
  for (int k = 0; k < kEngineAxes; ++k) {
    if (!(axes & (1u << k))) continue;
    const AxisMode mode = axes_[size_t(k)].mode;
    if (mode == AxisMode::kMove || mode == AxisMode::kVelocity) return true;
  }
  return false;
}

bool Engine::AxisMoving(int axis) const { return AxesBusy(uint16_t(1u << axis)); }

// Like AxesBusy but ignores constant-speed motion, so a range run can end while a velocity axis
// still turns.
bool Engine::AxesTravelling(uint16_t axes) const {
  for (int k = 0; k < kEngineAxes; ++k) {
    if ((axes & (1u << k)) && axes_[size_t(k)].mode == AxisMode::kMove) return true;
  }
  return false;
}

// Every non-idle mode counts here, couplings included.
bool Engine::AnyMotion() const {
  for (const Axis& ax : axes_) {
    if (ax.mode != AxisMode::kIdle) return true;
  }
  return false;
}

// Reuses the first inactive slot or appends one; axes refer to the move by this index while it is
// active.
int Engine::NewMove(Thread& th, int t, uint16_t axes, bool rapid, bool stops) {
  size_t m = 0;
  while (m < moves_.size() && moves_[m].active) ++m;
  if (m == moves_.size()) moves_.emplace_back();
  Move& mv = moves_[m];
  mv = Move{};
  mv.active = true;
  mv.axes = axes;
  mv.thread = t;
  mv.line = int(th.pc);
  mv.caller = CallerOf(th);
  mv.rapid = rapid;
  mv.stops = stops;
  // The start positions: SettleMove places the axes at from + delta × fraction.
  mv.from = machine_.position;
  for (int k = 0; k < kEngineAxes; ++k) {
    if (!(axes & (1u << k))) continue;
    axes_[size_t(k)].mode = AxisMode::kMove;
    axes_[size_t(k)].move = int(m);
  }
  // Program end and ExitMain use these bits to know which axes the thread moved.
  th.owned_axes |= axes;
  return int(m);
}

bool Engine::StartLinear(Thread& th, int t, uint16_t axes, const std::array<double, kEngineAxes>& target,
                         double speed, double accel, double decel, double v_start, double v_end, bool rapid,
                         bool stops) {
  // Speed must be positive; zero or below fails the thread with kNoSpeed.
  if (speed <= 0) return Fail(th, EngineError::kNoSpeed);
  double length2 = 0;
  std::array<double, kEngineAxes> delta{};
  for (int k = 0; k < kEngineAxes; ++k) {
    if (!(axes & (1u << k))) continue;
    delta[size_t(k)] = target[size_t(k)] - machine_.position[size_t(k)];
    length2 += delta[size_t(k)] * delta[size_t(k)];
  }
  // A move of zero length starts nothing and counts as done, so the caller's motion wait ends at
  // once.
  if (length2 == 0) return true;
  const int m = NewMove(th, t, axes, rapid, stops);
  Move& mv = moves_[size_t(m)];
  mv.delta = delta;
  // The path length is Euclidean over every moved axis: deltas 3000 and 4000 give 5000, and the
  // profile's speeds apply along that path.
  mv.profile = PlanProfile(std::sqrt(length2), v_start, speed, v_end, accel, decel);
  return true;
}

// Commands a moving axis cannot take yet wait until it stands.
bool Engine::AxesBusyWait(Thread& th, uint16_t axes) {
  // True means the thread must wait: the handler returns false and runs again once ResumeWait
  // finds the axes free.
  if (!AxesBusy(axes)) return false;
  th.wait_axes = axes;
  th.wait = WaitKind::kAxesFree;
  return true;
}

// The line stays current until its move has ended.
bool Engine::HoldForMotion(Thread& th, int t, uint16_t axes) {
  th.wait_axes = axes;
  th.wait = WaitKind::kMotion;
  return ResumeWait(th, t);
}

bool Engine::ExecLine(Thread& th, int t, const uint8_t* p) {
  const Layout& l = L();
  const uint16_t mask = uint16_t(Int(p, l.line_mask));
  if (AxesBusyWait(th, mask)) return false;
  const bool absolute = Int(p, l.line_abs) != 0;
  const bool stops = Int(p, l.line_stop) != 0;
  std::array<double, kEngineAxes> target = machine_.position;
  size_t j = 0;
  for (int k = 0; k < kEngineAxes; ++k) {
    if (!(mask & (1u << k))) continue;
    // Targets are packed, one 32-bit value per set mask bit, lowest axis first: mask 0b101 reads
    // axis 0 from the first slot and axis 2 from the second.
    const double value = GetI32(p + op::kLineTargets + 4 * j++);
    // Absolute targets count from the active coordinate and tool offset, relative ones from where
    // the axis stands.
    target[size_t(k)] = absolute ? value + CoordinateOffset(k) : machine_.position[size_t(k)] + value;
  }
  // Speed and acceleration are stored as 16.16: a field of 131072 reads as 2.0.
  const double speed = Int(p, l.line_speed) / kFixed, accel = Int(p, l.line_accel) / kFixed;
  // A stopping line ends at speed 0; otherwise it ends at full speed and hands that speed to the
  // next path line as carry_speed.
  if (!StartLinear(th, t, mask, target, speed, accel, accel, th.carry_speed, stops ? 0 : speed, false, stops)) {
    return false;
  }
  return HoldForMotion(th, t, mask);
}

bool Engine::ExecArc(Thread& th, int t, const uint8_t* p) {
  const Layout& l = L();
  const int64_t a = Int(p, l.arc_a), b = Int(p, l.arc_b);
  if (!IsAxis(a) || !IsAxis(b) || a == b) return Fail(th, EngineError::kBadAxis);
  const uint16_t sync = uint16_t(Int(p, l.arc_sync));
  // The two arc axes and any sync axes move together, so all of them must be free.
  const uint16_t axes = uint16_t(sync | (1u << a) | (1u << b));
  if (AxesBusyWait(th, axes)) return false;
  const double speed = Int(p, l.arc_speed) / kFixed, accel = Int(p, l.arc_accel) / kFixed;
  if (speed <= 0) {
    return Fail(th, EngineError::kNoSpeed);
  }
  const double cx = GetI32(p + op::kArcCentre), cy = GetI32(p + op::kArcCentre + 4);
  const double ex = GetI32(p + op::kArcEnd), ey = GetI32(p + op::kArcEnd + 4);
  // The arc starts where the axes stand and turns about the coded centre to the coded end.
  const double sx = machine_.position[size_t(a)], sy = machine_.position[size_t(b)];
  const double radius = std::hypot(sx - cx, sy - cy);
  // A start closer than half a pulse to the centre has no direction and fails with kBadArc.
  if (radius < 0.5) return Fail(th, EngineError::kBadArc);
  const double angle0 = std::atan2(sy - cy, sx - cx);
  double sweep = std::atan2(ey - cy, ex - cx) - angle0;
  // Direction 1 takes a positive sweep and any other a negative one; an end on the start angle
  // makes a full turn. Start at angle 0 and end at a quarter turn give π/2 for direction 1, -3π/2
  // otherwise.
  if (Int(p, l.arc_dir) == 1) {
    while (sweep <= 1e-12) sweep += 2 * kPi;
  } else {
    while (sweep >= -1e-12) sweep -= 2 * kPi;
  }
  const bool stops = Int(p, l.arc_stop) != 0;
  const int m = NewMove(th, t, axes, false, stops);
  Move& mv = moves_[size_t(m)];
  mv.path = PathKind::kArc;
  mv.arc_a = int(a);
  mv.arc_b = int(b);
  mv.cx = cx;
  mv.cy = cy;
  mv.radius = radius;
  mv.angle0 = angle0;
  mv.sweep = sweep;
  // The two arc deltas give the exact end; SettleMove uses them only at the end and the angle
  // before it.
  mv.delta[size_t(a)] = ex - sx;
  mv.delta[size_t(b)] = ey - sy;
  size_t j = 0;
  for (int k = 0; k < kEngineAxes; ++k) {
    if (!(sync & (1u << k))) continue;
    // Sync axes move linearly alongside the arc, their targets packed like a line's.
    mv.delta[size_t(k)] = GetI32(p + op::kArcSyncTargets + 4 * j++) - machine_.position[size_t(k)];
  }
  // The length along the arc is radius × |sweep|: radius 1000 and a quarter turn give about 1571.
  mv.profile = PlanProfile(radius * std::fabs(sweep), th.carry_speed, speed, stops ? 0 : speed, accel, accel);
  return HoldForMotion(th, t, axes);
}

bool Engine::ExecPointToPoint(Thread& th, int t, const uint8_t* p) {
  const Layout& l = L();
  const int64_t axis = Int(p, l.p2p_axis);
  if (!IsAxis(axis)) return Fail(th, EngineError::kBadAxis);
  const uint16_t bit = uint16_t(1u << axis);
  if (AxesBusyWait(th, bit)) return false;
  const int k = int(axis);
  const int64_t kind = Int(p, l.p2p_kind);
  const bool from_var = Int(p, l.p2p_var) != 0;
  const int32_t coded = GetI32(p + op::kP2pTarget);
  double value = coded;
  if (from_var) {
    if (!VariableOk(coded)) return Fail(th, EngineError::kBadVariable);
    // From a variable, kind 2 reads a preset number counted from 1 and the other kinds a distance
    // in units.
    value = kind == 2 ? machine_.Variable(coded) - 1 : UnitToPulses(k, machine_.Variable(coded));
  }
  std::array<double, kEngineAxes> target = machine_.position;
  // Kind 0 moves by the value, kind 1 to it from the coordinate offset, any other kind to a
  // preset's position on this axis.
  if (kind == 0) {
    target[size_t(k)] += value;
  } else if (kind == 1) {
    target[size_t(k)] = value + CoordinateOffset(k);
  } else {
    const int64_t preset = int64_t(value);
    if (preset < 0 || size_t(preset) >= settings_.presets.size()) {
      return Fail(th, EngineError::kNoPreset);
    }
    target[size_t(k)] = UnitToPulses(k, settings_.presets[size_t(preset)][size_t(k)]) + CoordinateOffset(k);
  }
  const double speed = Int(p, l.p2p_speed) / kFixed;
  // A point-to-point move has its own start and end speeds and separate accel and decel, and it
  // always stops, so it passes on no carry speed.
  if (!StartLinear(th, t, bit, target, speed, Int(p, l.p2p_accel) / kFixed, Int(p, l.p2p_decel) / kFixed,
                   Int(p, l.p2p_vstart) / kFixed, Int(p, l.p2p_vend) / kFixed, true, true)) {
    return false;
  }
  return NextLine(th);  // the axis moves on while the program goes on
}

bool Engine::ExecPresetMove(Thread& th, int t, const uint8_t* p) {
  const Layout& l = L();
  const uint16_t mask = uint16_t(Int(p, l.pre_mask));
  if (AxesBusyWait(th, mask)) return false;
  int64_t preset = Int(p, l.pre_number);
  if (Int(p, l.pre_var) != 0) {
    if (!VariableOk(preset)) return Fail(th, EngineError::kBadVariable);
    preset = int64_t(machine_.Variable(int(preset))) - 1;  // variables count presets from 1
  }
  if (preset < 0 || size_t(preset) >= settings_.presets.size()) return Fail(th, EngineError::kNoPreset);
  std::array<double, kEngineAxes> target = machine_.position;
  for (int k = 0; k < kEngineAxes; ++k) {
    if (mask & (1u << k)) {
      // Each masked axis goes to its value in the preset plus the active offset; the other axes
      // stay.
      target[size_t(k)] = UnitToPulses(k, settings_.presets[size_t(preset)][size_t(k)]) + CoordinateOffset(k);
    }
  }
  const bool stops = Int(p, l.pre_stop) != 0;
  const double speed = Int(p, l.pre_speed) / kFixed, accel = Int(p, l.pre_accel) / kFixed;
  if (!StartLinear(th, t, mask, target, speed, accel, accel, th.carry_speed, stops ? 0 : speed, false, stops)) {
    return false;
  }
  return HoldForMotion(th, t, mask);
}

bool Engine::ExecHome(Thread& th, int t, const uint8_t* p) {
  const uint16_t value = GetU16(p + op::kHomeAxes);
  uint16_t axes = value;
  // List form 0 codes a single axis number; any other value codes a mask of axes.
  if (GetU16(p + op::kHomeListForm) == 0) {
    if (!IsAxis(value)) {
      return Fail(th, EngineError::kBadAxis);
    }
    axes = uint16_t(1u << value);
  }
  if (AxesBusyWait(th, axes)) return false;
  // Each axis runs to its zero point at the homing speed, all of them at once.
  for (int k = 0; k < kEngineAxes; ++k) {
    if (!(axes & (1u << k))) continue;
    std::array<double, kEngineAxes> target = machine_.position;
    target[size_t(k)] = 0;
    // The home target is raw pulse 0 with no coordinate offset; SpeedOf gives 16.16, so the speed
    // is divided back to the scale StartLinear takes.
    if (!StartLinear(th, t, uint16_t(1u << k), target, SpeedOf(k, settings_.home_speed) / kFixed, 0, 0, 0, 0,
                     true, true)) {
      return false;
    }
  }
  return HoldForMotion(th, t, axes);
}

bool Engine::ExecVelocity(Thread& th, int t, const uint8_t* p) {
  const Layout& l = L();
  const bool line_speed = OpCodeOf(p) == code::kLineVelocity;
  const int64_t axis = Int(p, line_speed ? l.lv_axis : l.vel_axis);
  if (!IsAxis(axis)) return Fail(th, EngineError::kBadAxis);
  const int k = int(axis);
  Axis& ax = axes_[size_t(k)];
  // Only a path move blocks; an axis already in constant-speed motion changes speed at once.
  if (ax.mode == AxisMode::kMove && AxesBusyWait(th, uint16_t(1u << k))) return false;
  double speed;  // 16.16 pulses per ms
  if (line_speed) {
    const int32_t variable = int32_t(Int(p, l.lv_radius_var));
    double radius = Real(p, l.lv_radius);
    // Variable numbers here are 1-based and 0 means the coded value: variable 5 reads id 4.
    if (variable > 0) {
      if (!VariableOk(variable - 1)) {
        return Fail(th, EngineError::kBadVariable);
      }
      radius = machine_.Variable(variable - 1);
    }
    if (radius == 0) return Fail(th, EngineError::kDivideByZero);
    // Line velocity divides the axis's set line speed by the radius.
    speed = ax.line_speed / radius;
  } else {
    const int32_t variable = GetI32(p + op::kVelVariable);
    speed = GetI32(p + op::kVelSpeed);
    if (variable > 0) {
      if (!VariableOk(variable - 1)) {
      return Fail(th, EngineError::kBadVariable);
    }
      speed = SpeedOf(k, machine_.Variable(variable - 1));
    }
  }
  const bool reverse = Int(p, line_speed ? l.lv_dir : l.vel_dir) != 0;
  if (speed == 0) {  // speed 0 stops the axis's constant-speed motion
    if (ax.mode == AxisMode::kVelocity) ax.mode = AxisMode::kIdle;
    return NextLine(th);
  }
  ax.mode = AxisMode::kVelocity;
  // The sign of the speed is dropped and the direction field alone sets it; the 16.16 scale is
  // removed so AdvanceMotion adds speed × dt.
  ax.speed = (reverse ? -1 : 1) * std::fabs(speed) / kFixed;
  th.owned_axes |= uint16_t(1u << k);
  return NextLine(th);
}

bool Engine::ExecStopVelocity(Thread& th, int t, const uint8_t* p) {
  const Layout& l = L();
  const int64_t axis = Int(p, l.stop_axis);
  if (!IsAxis(axis)) return Fail(th, EngineError::kBadAxis);
  if (axes_[size_t(axis)].mode == AxisMode::kVelocity) axes_[size_t(axis)].mode = AxisMode::kIdle;
  return NextLine(th);
}

// Stores the line speed that a later line-velocity instruction divides by its radius; nothing
// moves here.
bool Engine::ExecSetLineVelocity(Thread& th, int t, const uint8_t* p) {
  const Layout& l = L();
  const int64_t axis = Int(p, l.slv_axis);
  if (!IsAxis(axis)) return Fail(th, EngineError::kBadAxis);
  axes_[size_t(axis)].line_speed = double(Int(p, l.slv_speed));
  axes_[size_t(axis)].line_radius = Real(p, l.slv_radius);
  return NextLine(th);
}

bool Engine::ExecCoupling(Thread& th, int t, const uint8_t* p) {
  const Layout& l = L();
  const bool gear = OpCodeOf(p) == code::kElectronicGear;
  const int64_t master = Int(p, gear ? l.gear_master : l.gantry_master);
  const int64_t slave = Int(p, gear ? l.gear_slave : l.gantry_slave);
  if (!IsAxis(master) || !IsAxis(slave) || master == slave) return Fail(th, EngineError::kBadAxis);
  // Only the slave must stand; the master may be moving.
  if (AxesBusyWait(th, uint16_t(1u << slave))) return false;
  Axis& ax = axes_[size_t(slave)];
  const bool couple = Int(p, gear ? l.gear_couple : l.gantry_on) != 0;
  if (!couple) {
    if (ax.mode == AxisMode::kGear || ax.mode == AxisMode::kGantry) ax.mode = AxisMode::kIdle;
    return NextLine(th);
  }
  double ratio = 1;
  if (gear) {
    const uint16_t variable = GetU16(p + op::kGearVariable);
    // The coded ratio is a 64-bit integer divided by 2^32; a variable, numbered from 1, replaces
    // it.
    ratio = double(GetI64(p + op::kGearRatio)) / 4294967296.0;
    if (variable > 0) {
      if (!VariableOk(variable - 1)) {
        return Fail(th, EngineError::kBadVariable);
      }
      ratio = machine_.Variable(variable - 1);
    }
  }
  // Gantry followers move 1:1 with their master; the ratio applies only to gear coupling, in
  // AdvanceMotion.
  ax.mode = gear ? AxisMode::kGear : AxisMode::kGantry;
  ax.master = int(master);
  ax.ratio = ratio;
  return NextLine(th);
}

// ---- motion

void Engine::SettleMove(Move& mv, double distance) {
  const double length = mv.profile.length;
  const double fraction = length > 0 ? distance / length : 1;
  for (int k = 0; k < kEngineAxes; ++k) {
    if (!(mv.axes & (1u << k))) continue;
    machine_.position[size_t(k)] = mv.from[size_t(k)] + mv.delta[size_t(k)] * fraction;
  }
  if (mv.path == PathKind::kArc && fraction < 1) {
    const double angle = mv.angle0 + mv.sweep * fraction;
    machine_.position[size_t(mv.arc_a)] = mv.cx + mv.radius * std::cos(angle);
    machine_.position[size_t(mv.arc_b)] = mv.cy + mv.radius * std::sin(angle);
  }
}

void Engine::EndMove(int m) {
  Move& mv = moves_[size_t(m)];
  for (int k = 0; k < kEngineAxes; ++k) {
    // An axis already given to a newer move keeps it: only axes still tied to this move are freed.
    if ((mv.axes & (1u << k)) && axes_[size_t(k)].move == m && axes_[size_t(k)].mode == AxisMode::kMove) {
      axes_[size_t(k)].mode = AxisMode::kIdle;
      axes_[size_t(k)].move = -1;
    }
  }
  // A move that does not stop hands its end speed to its thread as the next path's start speed.
  if (!mv.stops && mv.thread >= 0 && size_t(mv.thread) < threads_.size()) {
    threads_[size_t(mv.thread)].carry_speed = mv.profile.v1;
  }
  mv.active = false;
}

void Engine::StopAxis(int axis) {
  Axis& ax = axes_[size_t(axis)];
  if (ax.mode == AxisMode::kMove && ax.move >= 0) {
    // An interpolation stops as a whole: its other axes stand where they are.
    Move& mv = moves_[size_t(ax.move)];
    const int m = ax.move;
    // Marked as stopping so EndMove hands on no carry speed and the next path starts from rest.
    mv.stops = true;
    EndMove(m);
  }
  if (ax.mode == AxisMode::kVelocity) ax.mode = AxisMode::kIdle;
}

void Engine::AdvanceMotion(double dt) {
  if (dt <= 0) return;
  // Positions before the step, so couplings follow only what their master moved in this step.
  const std::array<double, kEngineAxes> before = machine_.position;
  for (size_t m = 0; m < moves_.size(); ++m) {
    Move& mv = moves_[m];
    if (!mv.active) continue;
    mv.elapsed += dt;
    SettleMove(mv, mv.profile.DistanceAt(mv.elapsed));
    // A move ends on the step whose elapsed time reaches its profile's duration.
    if (mv.elapsed >= mv.profile.Duration()) EndMove(int(m));
  }
  for (int k = 0; k < kEngineAxes; ++k) {
    Axis& ax = axes_[size_t(k)];
    // Velocity axes move by speed × dt, with speed per ms.
    if (ax.mode == AxisMode::kVelocity) machine_.position[size_t(k)] += ax.speed * dt;
  }
  // Followers go last, after moves and velocity axes; with ratio 0.5 a master moving 200 pulses
  // moves its gear follower 100. A master that is itself a follower passes on its change only if
  // it comes earlier in axis order.
  for (int k = 0; k < kEngineAxes; ++k) {
    const Axis& ax = axes_[size_t(k)];
    if (ax.mode != AxisMode::kGear && ax.mode != AxisMode::kGantry) continue;
    const double moved = machine_.position[size_t(ax.master)] - before[size_t(ax.master)];
    machine_.position[size_t(k)] += (ax.mode == AxisMode::kGear ? ax.ratio : 1.0) * moved;
  }
}

// ---- views

void Engine::RecordOutput(int thread, int line, int output, bool on) {
  if (output_history_.size() >= kOutputHistory) output_history_.pop_front();
  output_history_.push_back({now_ms_, thread, line, output, on});
}

// Hands out the queued writes and leaves the queue empty.
std::vector<RegisterWrite> Engine::TakeRegisterWrites() {
  std::vector<RegisterWrite> writes;
  writes.swap(register_writes_);
  return writes;
}

std::vector<ThreadView> Engine::Threads() const {
  std::vector<ThreadView> views;
  for (size_t t = 0; t < threads_.size(); ++t) {
    const Thread& th = threads_[t];
    // Both main threads always appear; sub threads only while alive or after they ended with an
    // error.
    if (t >= 2 && !th.alive && th.error == EngineError::kNone) continue;
    const uint32_t id = th.program >= 0 ? image_.programs[size_t(th.program)].id : 0;
    views.push_back({int(t), th.kind, id, int(th.pc), th.wait, th.error, th.alive, CallerOf(th)});
  }
  return views;
}

// The program id is the one the moving thread runs now, which may differ from the program that
// started the move; line and caller are those of the start.
std::vector<MoveView> Engine::Moves() const {
  std::vector<MoveView> views;
  for (const Move& mv : moves_) {
    if (!mv.active) continue;
    const Thread& th = threads_[size_t(mv.thread)];
    const uint32_t id = th.program >= 0 ? image_.programs[size_t(th.program)].id : 0;
    views.push_back({mv.axes, mv.thread, id, mv.line, mv.rapid, mv.caller});
  }
  return views;
}

bool Engine::AnyThreadAlive() const {
  for (const Thread& th : threads_) {
    if (th.alive) return true;
  }
  return false;
}

// True when threads are alive but nothing can change: paused, or no active move, no armed timer
// and every live thread waiting on motion, free axes or program end. Delay, input and variable
// waits end at their deadlines, so they never count as stuck.
bool Engine::Stuck() const {
  if (!AnyThreadAlive()) return false;
  if (paused_) return true;
  for (const Move& mv : moves_) {
    if (mv.active) return false;
  }
  for (const Timer& timer : timers_) {
    if (timer.armed) return false;
  }
  for (const Thread& th : threads_) {
    if (!th.alive) continue;
    switch (th.wait) {
      case WaitKind::kNone:
      case WaitKind::kDelay:
      case WaitKind::kInput:
      case WaitKind::kVariable:
        return false;
      case WaitKind::kMotion:
      case WaitKind::kAxesFree:
      case WaitKind::kProgramEnd:
        break;  // nothing moves that could end them but constant-speed motion, which never ends
    }
  }
  return true;
}

}  // namespace zel
