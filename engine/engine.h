#pragma once
// The execution engine: runs a downloaded program image the way the controller does — two main
// threads and any number of sub-threads side by side, each at its own current instruction, with
// trapezoidal motion of up to 16 axes, waits, loops, calls, timers and variables. Time is a parameter
// (Step), so zelsim drives it from its 1 ms tick and the preview as fast as it can.
//
// Units inside: positions in pulses, time in milliseconds, speeds and accelerations as the code
// carries them (16.16 pulses per millisecond, per millisecond squared). Line numbers are instruction
// indices of a program (the editor's lines, 0-based).
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/motion_profile.h"
#include "engine/program_image.h"

namespace zel {

inline constexpr int kEngineAxes = 16;
inline constexpr int kEngineVariables = 1024;
inline constexpr int kEngineFloatVariableFirst = 512;
inline constexpr int kEngineOutputs = 48;
inline constexpr int kEngineInputs = 32;
inline constexpr int kEngineAxisPorts = 80;  // inputs 32 + k: the axes' signal ports
inline constexpr int kEngineAnalogChannels = 4;
inline constexpr int kEngineTimers = 4;

// Why a thread stopped before its end. Shown by zelsim's control channel and by the preview.
enum class EngineError : int {
  kNone = 0,
  kUnknownOpcode = 1,    // an opcode this controller does not execute
  kBadAxis = 2,          // an axis number above 15
  kBadVariable = 3,      // a variable ID above 1023
  kBadPort = 4,          // an input or output number out of range
  kLineOutside = 5,      // a jump, loop or input action to a line the program does not have
  kProgramMissing = 6,   // a call, condition or timer naming a program the image lacks
  kDivideByZero = 7,
  kNoSpeed = 8,          // a move with speed 0 would never arrive
  kNoPreset = 9,         // a preset position or coordinate system the settings do not define
  kSlaveNoAnswer = 10,   // a slave device that does not answer
  kCallTooDeep = 11,     // calls in wait mode nested deeper than the controller's stack
  kBadArc = 12,          // an arc that starts at its own centre
  kBadTimer = 13,        // a timer number above 3
  kBadOperation = 14,    // a variable operation or run state the controller does not know
};
const char* EngineErrorName(EngineError error);

// The bits a variable holds for `value`: truncated into an integer variable (ids below 512), rounded
// into a float one.
uint32_t VariableBits(int id, double value);

// Everything the engine needs from the factory settings; the defaults make a bare image run.
struct EngineSettings {
  std::array<double, kEngineAxes> distance;  // pulses per user unit
  std::array<double, kEngineAxes> time;      // milliseconds per time unit
  // Work positions in user units, [preset][axis]; coordinate-system origins, [system][axis]
  // (system 0 is the machine's own); tool lengths by compensation number.
  std::vector<std::array<double, kEngineAxes>> presets;
  std::vector<std::array<double, kEngineAxes>> coordinate_origins;
  std::vector<double> tool_lengths;
  double home_speed = 20.0;  // user units per time unit, toward position 0
  std::array<bool, 2> run_loop{{true, true}};  // a main thread starts its program again at each end
  int instructions_per_step = 1000;  // per thread and Step: a loop without waits cannot hang a tick

  EngineSettings();
};

// The machine the program acts on: what zelsim mirrors to and from its own state every tick.
struct MachineState {
  std::array<double, kEngineAxes> position{};  // pulses
  std::array<uint32_t, kEngineVariables> variable_bits{};  // i32 below 512, f32 bits from 512
  uint32_t inputs = 0;
  std::array<uint8_t, kEngineAxisPorts> axis_ports{};
  uint64_t outputs = 0;                      // bit i = output i
  std::array<uint16_t, 8> analog_in{};       // 12-bit raw
  std::array<int32_t, kEngineAnalogChannels> analog_out{};  // raw, -4095..4095
  uint16_t analog_out_enabled = 0;
  std::array<uint16_t, kEngineAnalogChannels> pwm_duty{};
  std::array<uint32_t, kEngineAnalogChannels> pwm_frequency{};
  uint16_t pwm_enabled = 0;
  int32_t coordinate_system = 0;
  std::array<int32_t, kEngineAxes> tool_compensation{};  // number + 1, 0 = none
  std::array<bool, kEngineAxes> compare_on{};
  // Simulated slave devices: address -> (register kind 0 coil, 1 discrete input, 2 holding, 3 input;
  // register number from 0) -> value. Only listed addresses answer.
  std::map<uint16_t, std::map<std::pair<uint16_t, uint16_t>, int32_t>> slaves;
  bool slaves_all_answer = false;  // the preview's slaves: every address answers

  double Variable(int id) const;
  void SetVariable(int id, double value);  // truncated into an integer variable, rounded into a float one
};

// A controller parameter the program set: the register's address, its axis (0 for a register of the
// whole controller), the parameter's bit and the value as coded.
struct RegisterWrite {
  uint16_t address;
  uint16_t axis;
  uint32_t bit;
  int32_t value;
};

struct OutputEvent {
  double time_ms;
  int thread;
  int line;
  int output;
  bool on;
};

enum class ThreadKind : int { kMain1 = 0, kMain2 = 1, kSub = 2 };

enum class WaitKind : int {
  kNone,
  kDelay,
  kMotion,     // the instruction's own move
  kAxesFree,   // axes the instruction commands are still moving; it runs once they stand
  kInput,
  kVariable,
  kProgramEnd, // all motion the thread started has to end
};

// Where the work of a thread comes from in the program the user wrote: its main program's line, or
// for lines of a called program the line that called it. A sub-thread started by a call takes the
// calling line of the thread that started it; one started by a timer stands on its own program.
struct CallerLine {
  uint32_t program_id = 0;
  int line = 0;
};

// A thread as the status shows it.
struct ThreadView {
  int index;
  ThreadKind kind;
  uint32_t program_id;
  int line;
  WaitKind wait;
  EngineError error;
  bool alive;
  CallerLine caller;
};

// The moves in progress, for the preview: which line drives which axes.
struct MoveView {
  uint16_t axes;
  int thread;
  uint32_t program_id;
  int line;
  bool rapid;  // point-to-point, preset and homing moves; interpolation is not rapid
  CallerLine caller;
};

// The line that paused the program (an input action or a run-state line), for a preview that stops
// there: the thread's program counter has already gone on to the next line.
struct PauseOrigin {
  bool known = false;
  int thread = 0;
  uint32_t program_id = 0;
  int line = 0;
  CallerLine caller;
};

struct MainThreadCounters {
  int32_t pieces = 0;
  double piece_ms = 0;
  double run_ms = 0;
};

class Engine {
 public:
  explicit Engine(EngineSettings settings = EngineSettings());

  // Takes a new image: every thread and motion ends, variables take their initial values.
  ImageResult Load(const std::vector<uint8_t>& image_bytes);
  void Load(const ProgramImageData& image);
  const ProgramImageData& image() const { return image_; }

  // The main threads (0, 1). Start runs the thread's chosen start program (slot 1..8) from its first
  // line and repeats it at each end until Stop asks it to finish the piece; Exit ends it at once.
  bool StartMain(int thread);
  void StopMain(int thread);
  void ExitMain(int thread);
  void SelectStartProgram(int thread, int index) { start_program_[thread & 1] = index & 7; }
  int start_program(int thread) const { return start_program_[thread & 1]; }
  bool MainRunning(int thread) const;
  bool MainStopRequested(int thread) const;
  const MainThreadCounters& counters(int thread) const { return counters_[thread & 1]; }
  void ResetCounters();

  // A debug range in the program of main thread 1, slot 1: one line (mode 0), first..last (mode 1) or
  // first to the end (mode 2, `last` then gives the line count). False when the range lies outside
  // the program. Once it has ended, RangeLine is the line that would run next.
  bool StartRange(int first, int last, int mode);
  bool RangeRunning() const;
  int RangeLine() const { return range_line_; }

  void SetPaused(bool paused) {
    paused_ = paused;
    pause_origin_ = PauseOrigin{};
  }
  bool paused() const { return paused_; }
  // Stops all motion and every thread; while set, nothing starts.
  void SetEmergencyStop(bool on);
  bool emergency_stop() const { return emergency_; }
  void SetFeedRate(double factor) { feed_rate_ = factor < 0 ? 0 : factor; }
  double feed_rate() const { return feed_rate_; }

  // Advances motion, delays and timers by `dt_ms`, then lets every thread run until it waits. While
  // paused, nothing moves and the clock stands, so delays and piece times stand too.
  void Step(double dt_ms);
  double now_ms() const { return now_ms_; }

  MachineState& machine() { return machine_; }
  const MachineState& machine() const { return machine_; }
  std::vector<ThreadView> Threads() const;
  std::vector<MoveView> Moves() const;
  bool AnyThreadAlive() const;
  // True while any axis moves: a move, constant speed, or an axis following another. Motion goes on
  // after the thread that started it has ended.
  bool AnyMotion() const;
  const PauseOrigin& pause_origin() const { return pause_origin_; }
  bool AxisMoving(int axis) const;
  // True when no live thread can go on without a change from outside (an input, a start, a
  // variable written over the line): nothing moves, no delay or time-out or timer is pending.
  bool Stuck() const;
  const std::deque<OutputEvent>& output_history() const { return output_history_; }
  // The parameter writes since the last call, oldest first, for the controller's register space.
  std::vector<RegisterWrite> TakeRegisterWrites();

 private:
  struct Frame {
    int program;
    uint32_t pc;
  };
  struct LoopCounter {
    int program;
    uint32_t pc;
    int32_t remaining;
  };
  struct Thread {
    ThreadKind kind = ThreadKind::kSub;
    int program = -1;  // index into image_.programs
    uint32_t pc = 0;
    std::vector<Frame> returns;
    std::vector<LoopCounter> loops;
    bool alive = false;
    bool stop_requested = false;
    EngineError error = EngineError::kNone;
    WaitKind wait = WaitKind::kNone;
    double deadline = 0;
    uint16_t wait_axes = 0;
    uint16_t owned_axes = 0;  // axes this thread set moving
    uint8_t input_last = 0;   // for edge detection
    double carry_speed = 0;   // path speed a move without a stop leaves to the next one
    int root_program = -1;
    // A sub-thread started by a call: the calling line of the thread that called (program -1: none).
    int origin_program = -1;
    int origin_line = 0;
    bool in_range = false;    // runs a debug range
    int range_begun = 0;      // instructions begun in the range
  };
  enum class AxisMode : uint8_t { kIdle, kMove, kVelocity, kGear, kGantry };
  struct Axis {
    AxisMode mode = AxisMode::kIdle;
    int move = -1;           // index into moves_
    double speed = 0;        // kVelocity: pulses per ms, signed
    int master = -1;         // kGear, kGantry
    double ratio = 1;        // kGear
    double line_speed = 0;   // set by "set line speed": 16.16 pulses per ms
    double line_radius = 1;
  };
  enum class PathKind : uint8_t { kLinear, kArc };
  struct Move {
    bool active = false;
    uint16_t axes = 0;
    int thread = -1;
    int line = 0;
    CallerLine caller;
    bool rapid = false;
    bool stops = true;
    PathKind path = PathKind::kLinear;
    std::array<double, kEngineAxes> from{};
    std::array<double, kEngineAxes> delta{};
    int arc_a = 0, arc_b = 0;
    double cx = 0, cy = 0, radius = 0, angle0 = 0, sweep = 0;
    MotionProfile profile;
    double elapsed = 0;
  };
  struct Timer {
    bool armed = false;
    double deadline = 0;
    int program = -1;
  };

  // Runs thread `t` until it waits, ends or uses its instruction budget.
  void RunThread(int t);
  // Executes the instruction at the thread's pc; false when the thread must wait or has stopped.
  bool Execute(Thread& th, int t);
  bool ResumeWait(Thread& th, int t);
  // Stops the thread with `error`; false, for a handler to return.
  bool Fail(Thread& th, EngineError error);
  void EndProgram(Thread& th, int t);
  bool Jump(Thread& th, int32_t line);
  bool Call(Thread& th, uint32_t program_id);
  int StartSub(int program, int root, const Thread* caller);
  CallerLine CallerOf(const Thread& th) const;
  void PauseAt(const Thread& th, int t, uint32_t line);
  // Moves of `axes` still under way (constant-speed motion is not counted: it has no end).
  bool AxesTravelling(uint16_t axes) const;
  void FinishMainPiece(Thread& th, int t);

  void AdvanceMotion(double dt);
  void StopAxis(int axis);
  void EndMove(int m);
  int NewMove(Thread& th, int t, uint16_t axes, bool rapid, bool stops);
  void SettleMove(Move& mv, double distance);
  // Starts a straight move of `axes` to `target` (pulses); false with the thread failed.
  bool StartLinear(Thread& th, int t, uint16_t axes, const std::array<double, kEngineAxes>& target,
                   double speed, double accel, double decel, double v_start, double v_end, bool rapid,
                   bool stops);
  bool AxesBusy(uint16_t axes) const;
  // True, with the thread set to wait, while any of `axes` still moves.
  bool AxesBusyWait(Thread& th, uint16_t axes);
  bool HoldForMotion(Thread& th, int t, uint16_t axes);

  // One handler per instruction kind, found by the record's type code: `p` is the instruction's
  // code; the result is Execute's.
  using InstructionHandler = bool (Engine::*)(Thread& th, int t, const uint8_t* p);
  struct InstructionRow {
    int code;
    InstructionHandler handler;
  };
  static const InstructionRow kInstructionRows[];
  // The line is done: the thread goes on with the next one.
  bool NextLine(Thread& th);
  bool ExecEmpty(Thread& th, int t, const uint8_t* p);
  bool ExecLine(Thread& th, int t, const uint8_t* p);
  bool ExecArc(Thread& th, int t, const uint8_t* p);
  bool ExecPointToPoint(Thread& th, int t, const uint8_t* p);
  bool ExecPresetMove(Thread& th, int t, const uint8_t* p);
  bool ExecVelocity(Thread& th, int t, const uint8_t* p);  // also the line velocity
  bool ExecCoupling(Thread& th, int t, const uint8_t* p);  // electronic gear and gantry
  bool ExecHome(Thread& th, int t, const uint8_t* p);
  bool ExecStopVelocity(Thread& th, int t, const uint8_t* p);
  bool ExecSetLineVelocity(Thread& th, int t, const uint8_t* p);
  bool ExecInput(Thread& th, int t, const uint8_t* p);
  bool ExecOutput(Thread& th, int t, const uint8_t* p);
  bool ExecAnalogInput(Thread& th, int t, const uint8_t* p);
  bool ExecAnalogOutput(Thread& th, int t, const uint8_t* p);
  bool ExecPwmOutput(Thread& th, int t, const uint8_t* p);
  bool ExecCompareOutput(Thread& th, int t, const uint8_t* p);
  bool ExecDelay(Thread& th, int t, const uint8_t* p);
  bool ExecRunState(Thread& th, int t, const uint8_t* p);
  bool ExecLoop(Thread& th, int t, const uint8_t* p);
  bool ExecCall(Thread& th, int t, const uint8_t* p);
  bool ExecIfVariable(Thread& th, int t, const uint8_t* p);
  bool ExecWaitVariable(Thread& th, int t, const uint8_t* p);
  bool ExecJump(Thread& th, int t, const uint8_t* p);
  bool ExecSetVariable(Thread& th, int t, const uint8_t* p);
  bool ExecProgramEnd(Thread& th, int t, const uint8_t* p);
  bool ExecSetPosition(Thread& th, int t, const uint8_t* p);
  bool ExecCoordinateSystem(Thread& th, int t, const uint8_t* p);
  bool ExecSavePosition(Thread& th, int t, const uint8_t* p);
  bool ExecToolCompensation(Thread& th, int t, const uint8_t* p);
  bool ExecSlaveAccess(Thread& th, int t, const uint8_t* p);  // slave write and read
  bool ExecSetParameter(Thread& th, int t, const uint8_t* p);
  bool ExecTimer(Thread& th, int t, const uint8_t* p);

  double UnitToPulses(int axis, double units) const { return units * settings_.distance[size_t(axis)]; }
  double SpeedOf(int axis, double units_per_time) const;  // 16.16 pulses per ms
  double CoordinateOffset(int axis) const;
  bool VariableOk(int64_t id) const { return id >= 0 && id < kEngineVariables; }
  void RecordOutput(int thread, int line, int output, bool on);

  EngineSettings settings_;
  ProgramImageData image_;
  MachineState machine_;
  std::deque<Thread> threads_;  // [0], [1]: the main threads; a deque keeps references valid
  std::vector<Move> moves_;
  std::array<Axis, kEngineAxes> axes_{};
  std::array<Timer, kEngineTimers> timers_{};
  std::array<int, 2> start_program_{};
  std::array<MainThreadCounters, 2> counters_{};
  std::deque<OutputEvent> output_history_;
  std::vector<RegisterWrite> register_writes_;
  double now_ms_ = 0;
  double feed_rate_ = 1.0;
  bool paused_ = false;
  PauseOrigin pause_origin_;
  bool emergency_ = false;
  // Debug range: thread 0 runs lines range_first_..range_last_ and stops when it leaves them.
  bool range_active_ = false;
  int range_first_ = 0, range_last_ = 0, range_line_ = 0;
  bool range_single_ = false;
};

}  // namespace zel
