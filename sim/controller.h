#pragma once
// The simulated controller: everything the command set reads and changes, and what a command does to
// it. No I/O and no clock of its own: the caller passes the time of each request, and motion, thread
// run times and debug ranges advance to that time lazily, so a test can drive it without sleeping.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/controller_rules.h"
#include "link/command_table.h"
#include "link/run_status.h"
#include "sim/program_runner.h"

namespace zel::sim {

using Clock = std::chrono::steady_clock;

struct Identity {
  uint16_t model = 0x804A;
  uint8_t device_id = 1;
  uint32_t firmware = 0x02030000;  // major 2, minor 3
  uint32_t date = 0x20181117;      // BCD
};

// Resources of a model: axis count from the two middle hexadecimal digits of the model code (0x806A
// has 6 axes, 0x816E 16), analog channels only for codes whose lowest digit is A.
struct ModelResources {
  int axes = 4;
  int analog_inputs = 0;
  int analog_outputs = 0;
  int pwm_outputs = 0;
};
ModelResources ResourcesOf(uint16_t model);

constexpr int kMaxAxes = 16;
constexpr size_t kRegisterWords = 0x400;  // 16-bit register addresses 0 .. 0x3FF

// Axis status word bits.
constexpr uint16_t kAxisPositiveLimit = 1u << 0;
constexpr uint16_t kAxisNegativeLimit = 1u << 1;
constexpr uint16_t kAxisHomeSwitch = 1u << 2;
constexpr uint16_t kAxisServoAlarm = 1u << 4;
constexpr uint16_t kAxisInPosition = 1u << 5;

// Transfer commands of the block protocol, and the parts they carry.
enum class Part : int { kProgram = 0, kParameters = 1, kSystem = 2, kPassword = 3, kCount = 4 };
bool PartOfTransferCode(uint8_t code, Part& part);

// A part received by block transfers. `pending` collects the blocks of the running transfer; a finish
// packet turns them into `current`, and into `lasting` too when its keep flag is set. Reload drops a
// trial part and brings the lasting one back.
struct TransferPart {
  std::vector<std::vector<uint8_t>> pending;  // by block index
  bool have_current = false;
  std::vector<uint8_t> current;
  bool current_kept = false;
  bool have_lasting = false;
  std::vector<uint8_t> lasting;
  int finishes = 0;
};

struct Axis {
  double position = 0;     // pulses (logic position)
  double speed = 0;        // pulses per second while moving, always >= 0
  double target = 0;       // pulses, for moves with an end
  enum class Motion { kIdle, kContinuous, kToTarget, kHoming } motion = Motion::kIdle;
  int direction = 1;       // continuous motion: +1 or -1
  double pulses_per_unit = 1000.0;
  int32_t feedback_offset = 0;  // feedback pulses = logic pulses + offset (settable for tests)
  uint16_t status = 0;     // bits set from outside; bit 5 (in position) is derived from the motion
  uint16_t errors = 0;
};

struct SlaveDevice {
  int status = 0;  // 0 answers, 1 time-out, 2 checksum error
  std::map<std::pair<uint16_t, uint16_t>, uint32_t> values;  // (type, register) -> raw value
};

// What a command did: the result code for reply byte 5 and, for data replies, the items.
struct Outcome {
  uint8_t result = 255;
  uint8_t item_count = 0;
  std::vector<uint8_t> items;
};

struct AnalogCommand;  // the field layout of one analog or PWM output command

class Controller {
 public:
  explicit Controller(const Identity& identity = Identity{});

  // Runs one request selected by its command row; `payload` holds L - 6 bytes.
  Outcome Execute(const CommandRow& row, const uint8_t* payload, size_t payload_size, Clock::time_point now);

  // Brings motion, thread times and debug ranges up to `now`.
  void Advance(Clock::time_point now);

  const Identity& identity() const { return identity_; }
  const ModelResources& resources() const { return resources_; }

  // State seen and set by the control channel.
  uint32_t inputs = 0;
  uint64_t outputs = 0;  // 48 bits
  int32_t system_error = 0;
  std::array<uint16_t, 8> analog_inputs{};
  std::map<uint16_t, SlaveDevice> slaves;  // slaves not listed answer with status 1 (time-out)
  int32_t teach_key = 0;                   // the hand-wheel's teach key: 1 while held
  Axis& axis(int index) { return axes_[size_t(index)]; }
  // Moving by a command (jog, homing) or by a program line.
  bool AxisMoving(int index) const;
  const Axis& axis(int index) const { return axes_[size_t(index)]; }
  const TransferPart& part(Part p) const { return parts_[size_t(p)]; }
  const std::array<uint8_t, 8>& password() const { return password_; }
  bool HasPassword() const;
  uint8_t status_byte(size_t offset) const { return status_[offset]; }
  uint32_t variable_bits(int id) const { return variables_[size_t(id)]; }
  float feed_rate() const { return feed_rate_; }
  int32_t coordinate_system() const { return coordinate_system_; }
  int32_t handwheel_axis() const { return handwheel_axis_; }  // -1 while released
  int32_t handwheel_ratio() const { return handwheel_ratio_; }
  // Turns the hand-wheel by `detents`: its axis moves 1, 10 or 100 pulses a detent by the ratio;
  // false while no axis is selected.
  bool TurnHandwheel(int32_t detents);
  int32_t debug_line() const { return debug_line_; }
  int reloads() const { return reloads_; }
  // Values a test sets directly when the commands cannot reach them (a start program above 7, the
  // temporary coordinate system -1, an hour of run time).
  void set_status_byte(size_t offset, uint8_t value) { status_[offset] = value; }
  void set_variable_bits(int id, uint32_t bits) { variables_[size_t(id)] = bits; }
  void set_feed_rate(float rate) { feed_rate_ = rate; }
  void set_coordinate_system(int32_t index) { coordinate_system_ = index; }
  void set_start_program(int thread, int32_t program) { start_program_[size_t(thread)] = program; }
  void set_piece_count(int thread, int32_t count) { piece_count_[size_t(thread)] = count; }
  int32_t piece_count(int thread) const { return piece_count_[size_t(thread)]; }
  void set_piece_seconds(int thread, double seconds) { piece_seconds_[size_t(thread)] = seconds; }
  void set_run_seconds(int thread, double seconds) { run_seconds_[size_t(thread)] = seconds; }
  // Register space as the register commands see it (global, or axis 0..15).
  uint16_t register_word(int axis, uint16_t address) const;
  void set_register_word(int axis, uint16_t address, uint16_t value);

  // The downloaded program as the controller runs it (threads, debug ranges, the control channel's
  // clock factor and dumps).
  ProgramRunner& runner() { return runner_; }
  // Homing moves towards the zero point at this speed (user units per second).
  static constexpr double kHomingSpeed = 20.0;

 private:
  friend class ProgramRunner;
  using Handler = Outcome (Controller::*)(const uint8_t* payload, size_t size, Clock::time_point now);
  struct HandlerRow {
    Cmd id;
    Handler handler;
  };
  static const HandlerRow kHandlers[];

  // Queries
  Outcome AxisPositions(const uint8_t*, size_t, Clock::time_point);
  Outcome AxisPulsePositions(const uint8_t*, size_t, Clock::time_point);
  Outcome PulseCounters(const uint8_t*, size_t, Clock::time_point);
  Outcome RunStatus(const uint8_t*, size_t, Clock::time_point);
  Outcome AxisErrors(const uint8_t*, size_t, Clock::time_point);
  Outcome Inputs(const uint8_t*, size_t, Clock::time_point);
  Outcome AxisStatus(const uint8_t*, size_t, Clock::time_point);
  Outcome Outputs(const uint8_t*, size_t, Clock::time_point);
  Outcome StartPrograms(const uint8_t*, size_t, Clock::time_point);
  Outcome ReadRegister(const uint8_t*, size_t, Clock::time_point);
  Outcome ReadVariable(const uint8_t*, size_t, Clock::time_point);
  Outcome DeviceInfo(const uint8_t*, size_t, Clock::time_point);
  Outcome SystemError(const uint8_t*, size_t, Clock::time_point);
  Outcome Handwheel(const uint8_t*, size_t, Clock::time_point);
  Outcome PieceCounts(const uint8_t*, size_t, Clock::time_point);
  Outcome PieceTimes(const uint8_t*, size_t, Clock::time_point);
  Outcome RunTimes(const uint8_t*, size_t, Clock::time_point);
  Outcome JogSettings(const uint8_t*, size_t, Clock::time_point);
  Outcome CoordinateSystem(const uint8_t*, size_t, Clock::time_point);
  Outcome FeedRate(const uint8_t*, size_t, Clock::time_point);
  Outcome VariableBlock(const uint8_t*, size_t, Clock::time_point);
  Outcome AnalogInputs(const uint8_t*, size_t, Clock::time_point);
  Outcome AnalogOutputs(const uint8_t*, size_t, Clock::time_point);
  Outcome AnalogInputEnable(const uint8_t*, size_t, Clock::time_point);
  Outcome ReadSlave(const uint8_t*, size_t, Clock::time_point);
  Outcome DebugLine(const uint8_t*, size_t, Clock::time_point);
  // Commands
  Outcome Transfer(const uint8_t* packet_payload, size_t size, Part part);
  Outcome TransferProgram(const uint8_t*, size_t, Clock::time_point);
  Outcome TransferParameters(const uint8_t*, size_t, Clock::time_point);
  Outcome TransferSystem(const uint8_t*, size_t, Clock::time_point);
  Outcome TransferPassword(const uint8_t*, size_t, Clock::time_point);
  Outcome StartThread(const uint8_t*, size_t, Clock::time_point);
  Outcome Pause(const uint8_t*, size_t, Clock::time_point);
  Outcome StopThread(const uint8_t*, size_t, Clock::time_point);
  Outcome EmergencyStop(const uint8_t*, size_t, Clock::time_point);
  Outcome Reset(const uint8_t*, size_t, Clock::time_point);
  Outcome Reload(const uint8_t*, size_t, Clock::time_point);
  Outcome SelectStartProgram(const uint8_t*, size_t, Clock::time_point);
  Outcome WriteVariable(const uint8_t*, size_t, Clock::time_point);
  Outcome JogContinuous(const uint8_t*, size_t, Clock::time_point);
  Outcome JogStep(const uint8_t*, size_t, Clock::time_point);
  Outcome JogMoveTo(const uint8_t*, size_t, Clock::time_point);
  Outcome StartHoming(const uint8_t*, size_t, Clock::time_point);
  Outcome SetAxisPosition(const uint8_t*, size_t, Clock::time_point);
  Outcome WriteRegister(const uint8_t*, size_t, Clock::time_point);
  Outcome ClearPieceCounts(const uint8_t*, size_t, Clock::time_point);
  Outcome ClearPieceTimes(const uint8_t*, size_t, Clock::time_point);
  Outcome ClearRunTimes(const uint8_t*, size_t, Clock::time_point);
  Outcome SelectHandwheel(const uint8_t*, size_t, Clock::time_point);
  Outcome SetOutput(const uint8_t*, size_t, Clock::time_point);
  Outcome Accept(const uint8_t*, size_t, Clock::time_point);
  Outcome AcceptAnalog(const uint8_t*, size_t, Clock::time_point);
  Outcome SelectCoordinateSystem(const uint8_t*, size_t, Clock::time_point);
  Outcome SetFeedRate(const uint8_t*, size_t, Clock::time_point);
  Outcome EnableAnalogOutput(const uint8_t*, size_t, Clock::time_point);
  Outcome EnablePwm(const uint8_t*, size_t, Clock::time_point);
  Outcome SetAnalogOutput(const uint8_t*, size_t, Clock::time_point);
  Outcome SetPwm(const uint8_t*, size_t, Clock::time_point);
  Outcome WriteSlave(const uint8_t*, size_t, Clock::time_point);
  Outcome DebugMode(const uint8_t*, size_t, Clock::time_point);
  Outcome DebugRun(const uint8_t*, size_t, Clock::time_point);

  Outcome Finish(const uint8_t* payload, size_t size, Part part);
  Outcome AnalogWrite(const AnalogCommand& command, const uint8_t* payload, size_t size);
  void ApplyParameters(const std::vector<uint8_t>& items);
  void ApplySystemBlock(const std::vector<uint8_t>& block);
  // The global variables take the initial values the program part carries.
  void ApplyInitialValues(const std::vector<uint8_t>& image);
  // Trial parts give way to the lasting ones (reload, leaving the debug environment); the
  // configuration is applied again and a program part taken back sets its initial values.
  void RestoreLastingParts();
  void StartMove(int axis, double target_pulses, double speed_units, Axis::Motion motion);
  void StopAllMotion();
  bool AnyThreadRunning() const;
  void UpdateThreadStatus();
  bool IsGlobalAddress(uint16_t address) const;
  uint64_t RegisterValue(int axis, uint16_t address, int words) const;
  bool AxisIndexValid(int axis) const { return axis >= 0 && axis < resources_.axes; }

  Identity identity_;
  ModelResources resources_;
  std::array<Axis, kMaxAxes> axes_{};
  std::array<uint8_t, kRunStatusBytes> status_{};
  std::array<uint32_t, kVariableCount> variables_{};
  std::array<TransferPart, size_t(Part::kCount)> parts_{};
  std::array<uint8_t, 8> password_{};
  std::array<uint16_t, kRegisterWords> global_registers_{};
  std::array<std::array<uint16_t, kRegisterWords>, kMaxAxes> axis_registers_{};
  std::array<uint16_t, 24> analog_outputs_{};  // the 24 words of ReadAnalogOutputs
  uint16_t analog_input_enable_ = 0xFF;

  Clock::time_point last_advance_{};
  bool advanced_once_ = false;
  // Main threads: running flag, start of the current piece, accumulated run time.
  std::array<bool, 2> thread_running_{};
  std::array<int32_t, 2> start_program_{};
  std::array<int32_t, 2> piece_count_{};
  std::array<double, 2> piece_seconds_{};
  std::array<double, 2> run_seconds_{};
  int32_t handwheel_axis_ = -1;
  int32_t handwheel_ratio_ = 0;
  int32_t jog_mode_ = 0;
  float jog_speed_ = 10.0f;
  float jog_step_ = 1.0f;
  float jog_target_ = 0.0f;
  int32_t coordinate_system_ = 0;
  float feed_rate_ = 1.0f;
  // Debug environment: the line being executed, or the next one once a range has ended.
  int32_t debug_line_ = 0;
  int reloads_ = 0;
  ProgramRunner runner_;
};

}  // namespace zel::sim
