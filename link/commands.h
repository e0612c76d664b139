#pragma once
// One function per row of the command set. Each builds one request for the connection's device id,
// runs one exchange on the session, applies the counting rule and returns true only on result code
// 255. A failing query leaves its destination unchanged; the reason is in the session's
// LastResultText().
#include <array>
#include <cstdint>
#include <vector>

#include "link/link_session.h"

namespace zel {

// ---- Queries ----------------------------------------------------------------------------------

bool ReadAxisPositions(LinkSession& session, std::vector<double>& positions);      // f64 per axis, user units
// i32 per axis in pulses; also remembered as the session's last axis pulse positions.
bool ReadAxisPulsePositions(LinkSession& session, std::vector<int32_t>& pulses);
bool ReadPulseCounters(LinkSession& session, std::vector<int32_t>& counters);      // command, feedback, logic pulses
bool ReadRunStatus(LinkSession& session, std::vector<uint8_t>& status);
bool ReadAxisErrors(LinkSession& session, std::vector<uint16_t>& words);
bool ReadInputs(LinkSession& session, std::array<uint16_t, 2>& inputs);
bool ReadAxisStatus(LinkSession& session, std::vector<uint16_t>& words);
bool ReadOutputs(LinkSession& session, std::array<uint16_t, 3>& outputs);
bool ReadStartPrograms(LinkSession& session, std::array<int32_t, 2>& programs);
// Single-value register: a = length code, b = axis. Per-axis register: a = 5, b = length code.
bool ReadRegister(LinkSession& session, uint16_t address, uint8_t a, uint8_t b, std::vector<uint16_t>& items);
// Ids 0..511 hold i32, 512..1023 f32; the value comes back as a double either way.
bool ReadVariable(LinkSession& session, uint16_t id, double& value);

struct DeviceInfo {
  uint32_t firmware_version = 0;  // byte 3 major, 2 minor, 1 patch, 0 build
  uint32_t firmware_date = 0;     // BCD 0xYYYYMMDD
  uint32_t model_id = 0;
};
// `wait_periods` below 0: the command table's.
bool ReadDeviceInfo(LinkSession& session, DeviceInfo& info, int wait_periods = -1);
bool ReadSystemError(LinkSession& session, int32_t& code);
bool ReadHandwheel(LinkSession& session, std::vector<int32_t>& values);  // axis, ratio index, teach key state
bool ReadPieceCounts(LinkSession& session, std::array<int32_t, 2>& counts);
bool ReadPieceTimes(LinkSession& session, std::array<uint32_t, 2>& seconds);
bool ReadRunTimes(LinkSession& session, std::array<uint32_t, 2>& seconds);

struct JogSettings {
  int32_t mode = 0;  // 0 continuous, 1 step, 2 move to
  float speed = 0;
  float step = 0;
  float target = 0;
};
bool ReadJogSettings(LinkSession& session, JogSettings& settings);
bool ReadCoordinateSystem(LinkSession& session, int32_t& system);
bool ReadFeedRate(LinkSession& session, float& factor);
// Raw 32-bit values of variables 32·block .. 32·block + 31 (i32 below id 512, f32 bits above).
bool ReadVariableBlock(LinkSession& session, uint8_t block, std::vector<uint32_t>& values);
bool ReadAnalogInputs(LinkSession& session, std::vector<uint16_t>& raw);
bool ReadAnalogOutputs(LinkSession& session, std::vector<uint16_t>& words);
bool ReadAnalogInputEnable(LinkSession& session, uint16_t& mask);

struct SlaveReply {
  int32_t status = 0;  // 0 done, 1 slave time-out, 2 slave checksum error
  uint32_t value = 0;  // i32, or f32 bits for float data
};
bool ReadSlaveRegister(LinkSession& session, uint16_t slave, uint16_t register_type, uint16_t width, uint16_t address, SlaveReply& reply);
bool ReadDebugLine(LinkSession& session, int32_t& line);

// ---- Commands ---------------------------------------------------------------------------------

bool StartThread(LinkSession& session, int32_t thread);
bool Pause(LinkSession& session, bool pause);
bool StopThread(LinkSession& session, int32_t thread);
bool EmergencyStop(LinkSession& session, bool stop);
bool Reset(LinkSession& session);
bool Reload(LinkSession& session);
bool SelectStartProgram(LinkSession& session, int32_t thread, int32_t program);
bool WriteVariable(LinkSession& session, uint16_t id, double value);  // i32 (truncated) for ids 0..511, f32 above
bool JogContinuous(LinkSession& session, uint8_t axis, uint8_t direction, float speed);
bool JogStep(LinkSession& session, float step, float speed, uint8_t direction, uint8_t axis);
bool JogMoveTo(LinkSession& session, float target, float speed, uint8_t axis);
bool StartHoming(LinkSession& session, int32_t axis);
bool SetAxisPosition(LinkSession& session, int32_t pulses, uint16_t axis, uint16_t mode);
// Length codes 1 and 2 send a 4-byte value (L = 14), 3 and above an 8-byte value (L = 18).
bool WriteRegister(LinkSession& session, uint16_t address, uint8_t length_code, uint8_t axis, int64_t value);
bool ClearCounters(LinkSession& session);  // 0xA1, 0xA3, 0xA2; stops at the first failure
bool SelectHandwheel(LinkSession& session, int32_t axis, int32_t ratio);
bool SetOutput(LinkSession& session, uint16_t output, uint16_t state);
bool OutputHoldMode(LinkSession& session);
bool SelectCoordinateSystem(LinkSession& session, int32_t system);
bool SetFeedRate(LinkSession& session, float factor);
bool AnalogTestMode(LinkSession& session);
bool EnableAnalogOutput(LinkSession& session, uint16_t enable, uint16_t channel);
bool EnablePwm(LinkSession& session, uint16_t enable, uint16_t active_level, uint16_t channel);
bool SetAnalogOutput(LinkSession& session, uint16_t raw, uint16_t channel);
bool SetPwm(LinkSession& session, uint16_t duty, uint32_t frequency, uint16_t channel);

struct GantrySettings {
  uint16_t enable = 0;
  uint16_t coefficient = 0;
  uint16_t max_deviation = 0;
  uint16_t correction = 0;
  uint16_t marker = 0;  // 0xFFFF when setting, 0 when cancelling
  uint16_t master = 0;
  uint16_t slave = 0;
};
bool SetGantry(LinkSession& session, const GantrySettings& gantry);

struct BacklashTest {
  uint16_t enable = 0;
  uint16_t axis = 0;
  int32_t start_velocity = 0;
  int32_t end_velocity = 0;
  int32_t max_velocity = 0;
  int32_t acceleration = 0;
  int32_t deceleration = 0;
  int32_t backlash = 0;
};
bool SetBacklashTest(LinkSession& session, const BacklashTest& test);
bool CancelLinearCompensation(LinkSession& session, uint16_t axis);
// Exchanged as a data reply: true when the controller answered 255; `status` then holds the
// slave's status item (0 = accepted).
bool WriteSlaveRegister(LinkSession& session, uint16_t slave, uint16_t register_type, uint16_t width, uint16_t address, uint32_t data,
                        int32_t& status);
bool DebugMode(LinkSession& session, bool enter);
bool DebugRun(LinkSession& session, int32_t first, int32_t last_or_count, int32_t mode);

// Download password change: one 12-byte block (flag, 3 zeros, new password) whose header bytes are
// the old password, then the finish packet kept.
bool TransferDownloadPassword(LinkSession& session, const uint8_t old_password[8], bool set, const uint8_t new_password[8]);

}  // namespace zel
