#include "link/commands.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/link_state.h"
#include "link/command_table.h"
#include "link/exchange.h"
#include "link/frame.h"
#include "platform/bytes.h"

namespace zel {

namespace {

constexpr uint16_t kFirstFloatVariable = 512;

// Reply items of one query, decoded by the caller only after the exchange succeeded.
struct Items {
  uint8_t bytes[kMaxReplyPacket];
  int count = 0;
  const uint8_t* At(int index, size_t item_size) const { return bytes + size_t(index) * item_size; }
};

std::vector<uint8_t> Frame(Cmd id, const std::vector<uint8_t>& payload) {
  return BuildRequest(DeviceId(), Command(id), payload);
}

// One-byte parameter queries take the row's fixed parameter.
std::vector<uint8_t> ParameterPayload(Cmd id) { return {uint8_t(Command(id).parameter)}; }

bool Query(Cmd id, const std::vector<uint8_t>& payload, Items& items) {
  const CommandRow& row = Command(id);
  int code = ReadData(Frame(id, payload), items.bytes, sizeof items.bytes, row.item_size, row.wait, &items.count,
                      row.max_items);
  return CountResult(code);
}

bool Query(Cmd id, Items& items) { return Query(id, ParameterPayload(id), items); }

bool Run(Cmd id, const std::vector<uint8_t>& payload) {
  return CountResult(SendCommand(Frame(id, payload), Command(id).wait));
}

template <typename T, typename Get>
void DecodeAll(const Items& items, size_t item_size, Get get, std::vector<T>& out) {
  out.resize(size_t(items.count));
  for (int i = 0; i < items.count; ++i) out[size_t(i)] = T(get(items.At(i, item_size)));
}

template <typename T, size_t N, typename Get>
void DecodeSome(const Items& items, size_t item_size, Get get, std::array<T, N>& out) {
  for (int i = 0; i < items.count && size_t(i) < N; ++i) out[size_t(i)] = T(get(items.At(i, item_size)));
}

std::vector<uint8_t> Payload(std::initializer_list<uint8_t> bytes) { return bytes; }

// A variable's 32-bit form: i32 for integer ids (truncated toward zero), f32 bits for float ids.
uint32_t VariableBits(uint16_t id, double value) {
  if (id >= kFirstFloatVariable) {
    uint8_t b[4];
    PutF32(b, float(value));
    return GetU32(b);
  }
  double t = std::trunc(value);
  t = std::clamp(t, double(INT32_MIN), double(INT32_MAX));
  return uint32_t(int32_t(t));
}

double VariableValue(uint16_t id, const uint8_t* p) {
  return id >= kFirstFloatVariable ? double(GetF32(p)) : double(GetI32(p));
}

uint32_t FloatBits(float f) {
  uint8_t b[4];
  PutF32(b, f);
  return GetU32(b);
}

}  // namespace

// ---- Queries ----------------------------------------------------------------------------------

bool ReadAxisPositions(std::vector<double>& positions) {
  Items items;
  if (!Query(Cmd::kReadAxisPositions, items)) return false;
  DecodeAll(items, 8, GetF64, positions);
  return true;
}

bool ReadAxisPulsePositions(std::vector<int32_t>& pulses) {
  Items items;
  if (!Query(Cmd::kReadAxisPulsePositions, items)) return false;
  DecodeAll(items, 4, GetI32, pulses);
  std::array<int32_t, 16> last = LastAxisPulsePositions();
  for (size_t i = 0; i < pulses.size() && i < last.size(); ++i) last[i] = pulses[i];
  SetLastAxisPulsePositions(last);
  return true;
}

bool ReadPulseCounters(std::vector<int32_t>& counters) {
  Items items;
  if (!Query(Cmd::kReadPulseCounters, items)) return false;
  DecodeAll(items, 4, GetI32, counters);
  return true;
}

bool ReadRunStatus(std::vector<uint8_t>& status) {
  Items items;
  if (!Query(Cmd::kReadRunStatus, items)) return false;
  status.assign(items.bytes, items.bytes + items.count);
  return true;
}

bool ReadAxisErrors(std::vector<uint16_t>& words) {
  Items items;
  if (!Query(Cmd::kReadAxisErrors, items)) return false;
  DecodeAll(items, 2, GetU16, words);
  return true;
}

bool ReadInputs(std::array<uint16_t, 2>& inputs) {
  Items items;
  if (!Query(Cmd::kReadInputs, items)) return false;
  DecodeSome(items, 2, GetU16, inputs);
  return true;
}

bool ReadAxisStatus(std::vector<uint16_t>& words) {
  Items items;
  if (!Query(Cmd::kReadAxisStatus, items)) return false;
  DecodeAll(items, 2, GetU16, words);
  return true;
}

bool ReadOutputs(std::array<uint16_t, 3>& outputs) {
  Items items;
  if (!Query(Cmd::kReadOutputs, items)) return false;
  DecodeSome(items, 2, GetU16, outputs);
  return true;
}

bool ReadStartPrograms(std::array<int32_t, 2>& programs) {
  Items items;
  if (!Query(Cmd::kReadStartPrograms, items)) return false;
  DecodeSome(items, 4, GetI32, programs);
  return true;
}

bool ReadRegister(uint16_t address, uint8_t a, uint8_t b, std::vector<uint16_t>& values) {
  std::vector<uint8_t> payload(4);
  PutU16(&payload[0], address);
  payload[2] = a;
  payload[3] = b;
  Items items;
  if (!Query(Cmd::kReadRegister, payload, items)) return false;
  DecodeAll(items, 2, GetU16, values);
  return true;
}

bool ReadVariable(uint16_t id, double& value) {
  std::vector<uint8_t> payload(2);
  PutU16(&payload[0], id);
  Items items;
  if (!Query(Cmd::kReadVariable, payload, items)) return false;
  if (items.count > 0) value = VariableValue(id, items.bytes);
  return true;
}

bool ReadDeviceInfo(DeviceInfo& info) {
  Items items;
  if (!Query(Cmd::kReadDeviceInfo, items)) return false;
  std::array<uint32_t, 3> words{info.firmware_version, info.firmware_date, info.model_id};
  DecodeSome(items, 4, GetU32, words);
  info = {words[0], words[1], words[2]};
  return true;
}

bool ReadSystemError(int32_t& code) {
  Items items;
  if (!Query(Cmd::kReadSystemError, items)) return false;
  if (items.count > 0) code = GetI32(items.bytes);
  return true;
}

bool ReadHandwheel(std::vector<int32_t>& values) {
  Items items;
  if (!Query(Cmd::kReadHandwheel, items)) return false;
  DecodeAll(items, 4, GetI32, values);
  return true;
}

bool ReadPieceCounts(std::array<int32_t, 2>& counts) {
  Items items;
  if (!Query(Cmd::kReadPieceCounts, items)) return false;
  DecodeSome(items, 4, GetI32, counts);
  return true;
}

bool ReadPieceTimes(std::array<uint32_t, 2>& seconds) {
  Items items;
  if (!Query(Cmd::kReadPieceTimes, items)) return false;
  DecodeSome(items, 4, GetU32, seconds);
  return true;
}

bool ReadRunTimes(std::array<uint32_t, 2>& seconds) {
  Items items;
  if (!Query(Cmd::kReadRunTimes, items)) return false;
  DecodeSome(items, 4, GetU32, seconds);
  return true;
}

bool ReadJogSettings(JogSettings& settings) {
  Items items;
  if (!Query(Cmd::kReadJogSettings, items)) return false;
  if (items.count > 0) settings.mode = GetI32(items.At(0, 4));
  if (items.count > 1) settings.speed = GetF32(items.At(1, 4));
  if (items.count > 2) settings.step = GetF32(items.At(2, 4));
  if (items.count > 3) settings.target = GetF32(items.At(3, 4));
  return true;
}

bool ReadCoordinateSystem(int32_t& system) {
  Items items;
  if (!Query(Cmd::kReadCoordinateSystem, items)) return false;
  if (items.count > 0) system = GetI32(items.bytes);
  return true;
}

bool ReadFeedRate(float& factor) {
  Items items;
  if (!Query(Cmd::kReadFeedRate, items)) return false;
  if (items.count > 0) factor = GetF32(items.bytes);
  return true;
}

bool ReadVariableBlock(uint8_t block, std::vector<uint32_t>& values) {
  Items items;
  if (!Query(Cmd::kReadVariableBlock, Payload({block}), items)) return false;
  DecodeAll(items, 4, GetU32, values);
  return true;
}

bool ReadAnalogInputs(std::vector<uint16_t>& raw) {
  Items items;
  if (!Query(Cmd::kReadAnalogInputs, items)) return false;
  DecodeAll(items, 2, GetU16, raw);
  return true;
}

bool ReadAnalogOutputs(std::vector<uint16_t>& words) {
  Items items;
  if (!Query(Cmd::kReadAnalogOutputs, items)) return false;
  DecodeAll(items, 2, GetU16, words);
  return true;
}

bool ReadAnalogInputEnable(uint16_t& mask) {
  Items items;
  if (!Query(Cmd::kReadAnalogInputEnable, items)) return false;
  if (items.count > 0) mask = GetU16(items.bytes);
  return true;
}

namespace {
std::vector<uint8_t> SlavePayload(uint16_t slave, uint16_t type, uint16_t width, uint16_t address) {
  std::vector<uint8_t> payload;
  ByteWriter w(payload);
  w.U16(slave);
  w.U16(type);
  w.U16(width);
  w.U16(address);
  return payload;
}
}  // namespace

bool ReadSlaveRegister(uint16_t slave, uint16_t register_type, uint16_t width, uint16_t address, SlaveReply& reply) {
  Items items;
  if (!Query(Cmd::kReadSlaveRegister, SlavePayload(slave, register_type, width, address), items)) return false;
  if (items.count > 0) reply.status = GetI32(items.At(0, 4));
  if (items.count > 1) reply.value = GetU32(items.At(1, 4));
  return true;
}

bool ReadDebugLine(int32_t& line) {
  Items items;
  if (!Query(Cmd::kReadDebugLine, items)) return false;
  if (items.count > 0) line = GetI32(items.bytes);
  return true;
}

// ---- Commands ---------------------------------------------------------------------------------

namespace {
std::vector<uint8_t> TwoI32(int32_t a, int32_t b) {
  std::vector<uint8_t> payload;
  ByteWriter w(payload);
  w.I32(a);
  w.I32(b);
  return payload;
}
std::vector<uint8_t> OneI32(int32_t a) {
  std::vector<uint8_t> payload;
  ByteWriter(payload).I32(a);
  return payload;
}
}  // namespace

bool StartThread(int32_t thread) { return Run(Cmd::kStartThread, TwoI32(thread, 2)); }
bool Pause(bool pause) { return Run(Cmd::kPause, Payload({uint8_t(pause ? 1 : 0)})); }
bool StopThread(int32_t thread) { return Run(Cmd::kStopThread, TwoI32(thread, 1)); }
bool EmergencyStop(bool stop) { return Run(Cmd::kEmergencyStop, Payload({uint8_t(stop ? 1 : 0)})); }
bool Reset() { return Run(Cmd::kReset, Payload({1})); }
bool Reload() { return Run(Cmd::kReload, Payload({1})); }
bool SelectStartProgram(int32_t thread, int32_t program) {
  return Run(Cmd::kSelectStartProgram, TwoI32(thread, program));
}

bool WriteVariable(uint16_t id, double value) {
  std::vector<uint8_t> payload;
  ByteWriter w(payload);
  w.U16(id);
  w.U32(VariableBits(id, value));
  return Run(Cmd::kWriteVariable, payload);
}

bool JogContinuous(uint8_t axis, uint8_t direction, float speed) {
  std::vector<uint8_t> payload{axis, direction};
  ByteWriter(payload).U32(FloatBits(speed));
  return Run(Cmd::kJogContinuous, payload);
}

bool JogStep(float step, float speed, uint8_t direction, uint8_t axis) {
  std::vector<uint8_t> payload;
  ByteWriter w(payload);
  w.U32(FloatBits(step));
  w.U32(FloatBits(speed));
  w.U8(direction);
  w.U8(axis);
  return Run(Cmd::kJogStep, payload);
}

bool JogMoveTo(float target, float speed, uint8_t axis) {
  std::vector<uint8_t> payload;
  ByteWriter w(payload);
  w.U32(FloatBits(target));
  w.U32(FloatBits(speed));
  w.U8(axis);
  return Run(Cmd::kJogMoveTo, payload);
}

bool StartHoming(int32_t axis) { return Run(Cmd::kStartHoming, OneI32(axis)); }

bool SetAxisPosition(int32_t pulses, uint16_t axis, uint16_t mode) {
  std::vector<uint8_t> payload;
  ByteWriter w(payload);
  w.I32(pulses);
  w.U16(axis);
  w.U16(mode);
  return Run(Cmd::kSetAxisPosition, payload);
}

bool WriteRegister(uint16_t address, uint8_t length_code, uint8_t axis, int64_t value) {
  std::vector<uint8_t> payload;
  ByteWriter w(payload);
  w.U16(address);
  w.U8(length_code);
  w.U8(axis);
  if (length_code >= 3) {
    uint8_t b[8];
    PutI64(b, value);
    w.Bytes(b, 8);
  } else {
    w.I32(int32_t(uint32_t(uint64_t(value))));
  }
  return Run(Cmd::kWriteRegister, payload);
}

bool ClearCounters() {
  for (Cmd id : {Cmd::kClearCounters1, Cmd::kClearCounters2, Cmd::kClearCounters3})
    if (!Run(id, std::vector<uint8_t>(8, 0))) return false;
  return true;
}

bool SelectHandwheel(int32_t axis, int32_t ratio) { return Run(Cmd::kSelectHandwheel, TwoI32(axis, ratio)); }

bool SetOutput(uint16_t output, uint16_t state) {
  std::vector<uint8_t> payload;
  ByteWriter w(payload);
  w.U16(output);
  w.U16(state);
  return Run(Cmd::kSetOutput, payload);
}

bool OutputHoldMode() { return Run(Cmd::kOutputHoldMode, {}); }
bool SelectCoordinateSystem(int32_t system) { return Run(Cmd::kSelectCoordinateSystem, OneI32(system)); }

bool SetFeedRate(float factor) {
  std::vector<uint8_t> payload;
  ByteWriter(payload).U32(FloatBits(factor));
  return Run(Cmd::kSetFeedRate, payload);
}

namespace {
// Payloads of the analog commands: u8 1, then u16 words.
std::vector<uint8_t> AnalogPayload(std::initializer_list<uint16_t> words) {
  std::vector<uint8_t> payload{1};
  ByteWriter w(payload);
  for (uint16_t word : words) w.U16(word);
  return payload;
}
}  // namespace

bool AnalogTestMode() { return Run(Cmd::kAnalogTestMode, AnalogPayload({1, 1})); }
bool EnableAnalogOutput(uint16_t enable, uint16_t channel) {
  return Run(Cmd::kEnableAnalogOutput, AnalogPayload({enable, channel}));
}
bool EnablePwm(uint16_t enable, uint16_t active_level, uint16_t channel) {
  return Run(Cmd::kEnablePwm, AnalogPayload({enable, active_level, channel}));
}
bool SetAnalogOutput(uint16_t raw, uint16_t channel) {
  return Run(Cmd::kSetAnalogOutput, AnalogPayload({raw, channel}));
}

bool SetPwm(uint16_t duty, uint32_t frequency, uint16_t channel) {
  std::vector<uint8_t> payload{1};
  ByteWriter w(payload);
  w.U16(duty);
  w.U32(frequency);
  w.U16(channel);
  return Run(Cmd::kSetPwm, payload);
}

bool SetGantry(const GantrySettings& g) {
  std::vector<uint8_t> payload;
  ByteWriter w(payload);
  for (uint16_t word : {g.enable, g.coefficient, g.max_deviation, g.correction, g.marker, g.master, g.slave})
    w.U16(word);
  return Run(Cmd::kSetGantry, payload);
}

bool SetBacklashTest(const BacklashTest& t) {
  std::vector<uint8_t> payload;
  ByteWriter w(payload);
  w.U16(t.enable);
  w.U16(t.axis);
  for (int32_t v : {t.start_velocity, t.end_velocity, t.max_velocity, t.acceleration, t.deceleration, t.backlash})
    w.I32(v);
  return Run(Cmd::kSetBacklashTest, payload);
}

bool CancelLinearCompensation(uint16_t axis) {
  std::vector<uint8_t> payload(44, 0);
  PutU16(&payload[2 * 1], axis);
  PutU16(&payload[2 * 13], axis);
  return Run(Cmd::kCancelLinearCompensation, payload);
}

bool WriteSlaveRegister(uint16_t slave, uint16_t register_type, uint16_t width, uint16_t address, uint32_t data,
                        int32_t& status) {
  std::vector<uint8_t> payload = SlavePayload(slave, register_type, width, address);
  ByteWriter(payload).U32(data);
  Items items;
  if (!Query(Cmd::kWriteSlaveRegister, payload, items)) return false;
  if (items.count > 0) status = GetI32(items.bytes);
  return true;
}

bool DebugMode(bool enter) { return Run(Cmd::kDebugMode, Payload({uint8_t(enter ? 1 : 0)})); }

bool DebugRun(int32_t first, int32_t last_or_count, int32_t mode) {
  std::vector<uint8_t> payload;
  ByteWriter w(payload);
  w.I32(first);
  w.I32(last_or_count);
  w.I32(mode);
  return Run(Cmd::kDebugRun, payload);
}

bool TransferDownloadPassword(const uint8_t old_password[8], bool set, const uint8_t new_password[8]) {
  uint8_t block[12] = {uint8_t(set ? 1 : 0)};
  if (set) std::memcpy(block + 4, new_password, 8);
  const uint8_t code = Command(Cmd::kTransferDownloadPassword).code;
  return SendBlocks(block, sizeof block, code, old_password) && FinishTransfer(code, true);
}

}  // namespace zel
