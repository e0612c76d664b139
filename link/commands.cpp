/*
 * Turns each controller command into one function over the command table. A function builds its
 * payload, frames it with the session's device id and the command's row, and exchanges it through
 * ReadData when the row expects a data reply or SendCommand when it expects a result code. Wait
 * periods come from the row unless the caller overrides them. Every exchange code passes through
 * session.CountResult, whose bool is the function's result. Reply items land in a local Items
 * buffer and reach the caller's outputs only after success, so a failed call leaves its outputs
 * unchanged. Every payload built here is six bytes shorter than its row's L.
 */
#include "link/commands.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/controller_rules.h"
#include "link/command_table.h"
#include "link/exchange.h"
#include "link/frame.h"
#include "platform/bytes.h"

namespace zel {

namespace {

// Reply items of one query, decoded by the caller only after the exchange succeeded.
struct Items {
  // Sized to the largest reply packet; Query passes this size to ReadData as the bound.
  uint8_t bytes[kMaxReplyPacket];
  // Set by ReadData to the number of items received.
  int count = 0;
  // No bounds check; callers only ask for indexes below count.
  const uint8_t* At(int index, size_t item_size) const { return bytes + size_t(index) * item_size; }
};

// The device id is read from the session for each request.
std::vector<uint8_t> Frame(LinkSession& session, Cmd id, const std::vector<uint8_t>& payload) {
  return BuildRequest(session.DeviceId(), Command(id), payload);
}

// One-byte parameter queries take the row's fixed parameter.
std::vector<uint8_t> ParameterPayload(Cmd id) { return {uint8_t(Command(id).parameter)}; }

// `wait` below 0: the row's wait periods.
bool Query(LinkSession& session, Cmd id, const std::vector<uint8_t>& payload, Items& items, int wait = -1) {
  const CommandRow& row = Command(id);
  // ReadData gets the row's item size and max item count (0 means no limit) so it can split the
  // reply into items. A negative wait falls back to the row's own wait.
  int code = ReadData(session, Frame(session, id, payload), items.bytes, sizeof items.bytes, row.item_size,
                      wait < 0 ? int(row.wait) : wait, &items.count, row.max_items);
  // The exchange code goes to the session first; its verdict decides whether the caller decodes
  // anything.
  return session.CountResult(code);
}

// Every query using this overload has a row that fixes its one-byte parameter to 0 or 1.
bool Query(LinkSession& session, Cmd id, Items& items) { return Query(session, id, ParameterPayload(id), items); }

// Commands whose reply carries only a result code; no items are returned.
bool Run(LinkSession& session, Cmd id, const std::vector<uint8_t>& payload) {
  return session.CountResult(SendCommand(session, Frame(session, id, payload), Command(id).wait));
}

// Resizes out to the item count, so a short reply shrinks the vector and an empty reply leaves it
// empty.
template <typename T, typename Get>
void DecodeAll(const Items& items, size_t item_size, Get get, std::vector<T>& out) {
  out.resize(size_t(items.count));
  for (int i = 0; i < items.count; ++i) out[size_t(i)] = T(get(items.At(i, item_size)));
}

// Fills at most N entries and drops extra items. Entries without a matching item keep the values
// the caller put there.
template <typename T, size_t N, typename Get>
void DecodeSome(const Items& items, size_t item_size, Get get, std::array<T, N>& out) {
  for (int i = 0; i < items.count && size_t(i) < N; ++i) out[size_t(i)] = T(get(items.At(i, item_size)));
}

// Turns a brace list of bytes into a payload vector.
std::vector<uint8_t> Payload(std::initializer_list<uint8_t> bytes) { return bytes; }

// A variable's 32-bit form: i32 for integer ids (truncated toward zero), f32 bits for float ids.
uint32_t VariableBits(uint16_t id, double value) {
  // Float ids send the float's bit pattern, so a double beyond float precision is rounded first.
  if (IsFloatVariable(id)) {
    uint8_t b[4];
    PutF32(b, float(value));
    return GetU32(b);
  }
  // Truncate, then clamp, so the int32 conversion stays in range. For example, -2.7 becomes -2,
  // and 3e10 becomes 2147483647.
  double t = std::trunc(value);
  t = std::clamp(t, double(INT32_MIN), double(INT32_MAX));
  return uint32_t(int32_t(t));
}

// The inverse of VariableBits: the id's type decides whether the four bytes are read as a float or
// as an int32.
double VariableValue(uint16_t id, const uint8_t* p) {
  return IsFloatVariable(id) ? double(GetF32(p)) : double(GetI32(p));
}

// Gets the float's 32-bit pattern by storing it with PutF32 and reading it back with GetU32, so
// the payload writer can emit it as a U32.
uint32_t FloatBits(float f) {
  uint8_t b[4];
  PutF32(b, f);
  return GetU32(b);
}

}  // namespace

// ---- Queries ----------------------------------------------------------------------------------

bool ReadAxisPositions(LinkSession& session, std::vector<double>& positions) {
  Items items;
  if (!Query(session, Cmd::kReadAxisPositions, items)) return false;
  // Items are 8-byte doubles, matching the row's item size of 8.
  DecodeAll(items, 8, GetF64, positions);
  return true;
}

bool ReadAxisPulsePositions(LinkSession& session, std::vector<int32_t>& pulses) {
  Items items;
  if (!Query(session, Cmd::kReadAxisPulsePositions, items)) return false;
  DecodeAll(items, 4, GetI32, pulses);
  // The decoded pulses are also handed to the session, after the caller's vector is filled.
  session.RememberAxisPulsePositions(pulses);
  return true;
}

bool ReadPulseCounters(LinkSession& session, std::vector<int32_t>& counters) {
  Items items;
  if (!Query(session, Cmd::kReadPulseCounters, items)) return false;
  DecodeAll(items, 4, GetI32, counters);
  return true;
}

bool ReadRunStatus(LinkSession& session, std::vector<uint8_t>& status) {
  Items items;
  if (!Query(session, Cmd::kReadRunStatus, items)) return false;
  // Run-status items are one byte each, so the raw buffer is copied directly as count bytes.
  status.assign(items.bytes, items.bytes + items.count);
  return true;
}

bool ReadAxisErrors(LinkSession& session, std::vector<uint16_t>& words) {
  Items items;
  if (!Query(session, Cmd::kReadAxisErrors, items)) return false;
  DecodeAll(items, 2, GetU16, words);
  return true;
}

bool ReadInputs(LinkSession& session, std::array<uint16_t, 2>& inputs) {
  Items items;
  if (!Query(session, Cmd::kReadInputs, items)) return false;
  // At most two words; a word missing from the reply keeps its earlier value.
  DecodeSome(items, 2, GetU16, inputs);
  return true;
}

bool ReadAxisStatus(LinkSession& session, std::vector<uint16_t>& words) {
  Items items;
  if (!Query(session, Cmd::kReadAxisStatus, items)) return false;
  DecodeAll(items, 2, GetU16, words);
  return true;
}

bool ReadOutputs(LinkSession& session, std::array<uint16_t, 3>& outputs) {
  Items items;
  if (!Query(session, Cmd::kReadOutputs, items)) return false;
  DecodeSome(items, 2, GetU16, outputs);
  return true;
}

bool ReadStartPrograms(LinkSession& session, std::array<int32_t, 2>& programs) {
  Items items;
  if (!Query(session, Cmd::kReadStartPrograms, items)) return false;
  DecodeSome(items, 4, GetI32, programs);
  return true;
}

bool ReadRegister(LinkSession& session, uint16_t address, uint8_t a, uint8_t b, std::vector<uint16_t>& values) {
  // Four bytes: a u16 address, then a and b. With the row's L of 10 this is payload plus 6.
  std::vector<uint8_t> payload(4);
  PutU16(&payload[0], address);
  payload[2] = a;
  payload[3] = b;
  Items items;
  if (!Query(session, Cmd::kReadRegister, payload, items)) return false;
  DecodeAll(items, 2, GetU16, values);
  return true;
}

bool ReadVariable(LinkSession& session, uint16_t id, double& value) {
  std::vector<uint8_t> payload(2);
  PutU16(&payload[0], id);
  Items items;
  if (!Query(session, Cmd::kReadVariable, payload, items)) return false;
  // An empty reply leaves value untouched while the call still returns true.
  if (items.count > 0) value = VariableValue(id, items.bytes);
  return true;
}

bool ReadDeviceInfo(LinkSession& session, DeviceInfo& info, int wait_periods) {
  Items items;
  // wait_periods overrides the row's wait; a negative value falls back to the row's wait.
  if (!Query(session, Cmd::kReadDeviceInfo, ParameterPayload(Cmd::kReadDeviceInfo), items, wait_periods)) return false;
  // The words are seeded from info in the order version, date, model, so fields whose items are
  // missing keep their earlier values.
  std::array<uint32_t, 3> words{info.firmware_version, info.firmware_date, info.model_id};
  DecodeSome(items, 4, GetU32, words);
  info = {words[0], words[1], words[2]};
  return true;
}

bool ReadSystemError(LinkSession& session, int32_t& code) {
  Items items;
  if (!Query(session, Cmd::kReadSystemError, items)) return false;
  if (items.count > 0) code = GetI32(items.bytes);
  return true;
}

bool ReadHandwheel(LinkSession& session, std::vector<int32_t>& values) {
  Items items;
  if (!Query(session, Cmd::kReadHandwheel, items)) return false;
  DecodeAll(items, 4, GetI32, values);
  return true;
}

bool ReadPieceCounts(LinkSession& session, std::array<int32_t, 2>& counts) {
  Items items;
  if (!Query(session, Cmd::kReadPieceCounts, items)) return false;
  DecodeSome(items, 4, GetI32, counts);
  return true;
}

bool ReadPieceTimes(LinkSession& session, std::array<uint32_t, 2>& seconds) {
  Items items;
  if (!Query(session, Cmd::kReadPieceTimes, items)) return false;
  DecodeSome(items, 4, GetU32, seconds);
  return true;
}

bool ReadRunTimes(LinkSession& session, std::array<uint32_t, 2>& seconds) {
  Items items;
  if (!Query(session, Cmd::kReadRunTimes, items)) return false;
  DecodeSome(items, 4, GetU32, seconds);
  return true;
}

bool ReadJogSettings(LinkSession& session, JogSettings& settings) {
  Items items;
  if (!Query(session, Cmd::kReadJogSettings, items)) return false;
  // Items in order: mode as int32, then speed, step and target as floats. Each field is set only
  // if its item arrived.
  if (items.count > 0) settings.mode = GetI32(items.At(0, 4));
  if (items.count > 1) settings.speed = GetF32(items.At(1, 4));
  if (items.count > 2) settings.step = GetF32(items.At(2, 4));
  if (items.count > 3) settings.target = GetF32(items.At(3, 4));
  return true;
}

bool ReadCoordinateSystem(LinkSession& session, int32_t& system) {
  Items items;
  if (!Query(session, Cmd::kReadCoordinateSystem, items)) return false;
  if (items.count > 0) system = GetI32(items.bytes);
  return true;
}

bool ReadFeedRate(LinkSession& session, float& factor) {
  Items items;
  if (!Query(session, Cmd::kReadFeedRate, items)) return false;
  if (items.count > 0) factor = GetF32(items.bytes);
  return true;
}

bool ReadVariableBlock(LinkSession& session, uint8_t block, std::vector<uint32_t>& values) {
  Items items;
  // The block number takes the parameter byte, and the row allows up to 32 items.
  if (!Query(session, Cmd::kReadVariableBlock, Payload({block}), items)) return false;
  DecodeAll(items, 4, GetU32, values);
  return true;
}

bool ReadAnalogInputs(LinkSession& session, std::vector<uint16_t>& raw) {
  Items items;
  if (!Query(session, Cmd::kReadAnalogInputs, items)) return false;
  DecodeAll(items, 2, GetU16, raw);
  return true;
}

bool ReadAnalogOutputs(LinkSession& session, std::vector<uint16_t>& words) {
  Items items;
  if (!Query(session, Cmd::kReadAnalogOutputs, items)) return false;
  DecodeAll(items, 2, GetU16, words);
  return true;
}

bool ReadAnalogInputEnable(LinkSession& session, uint16_t& mask) {
  Items items;
  if (!Query(session, Cmd::kReadAnalogInputEnable, items)) return false;
  if (items.count > 0) mask = GetU16(items.bytes);
  return true;
}

namespace {
// Four u16 words, 8 bytes, giving the read row's L of 14. WriteSlaveRegister appends a u32 to
// reach 12 bytes and L 18.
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

bool ReadSlaveRegister(LinkSession& session, uint16_t slave, uint16_t register_type, uint16_t width, uint16_t address, SlaveReply& reply) {
  Items items;
  if (!Query(session, Cmd::kReadSlaveRegister, SlavePayload(slave, register_type, width, address), items)) return false;
  // Item 0 is the status and item 1 the value; a field without its item keeps its earlier value.
  if (items.count > 0) reply.status = GetI32(items.At(0, 4));
  if (items.count > 1) reply.value = GetU32(items.At(1, 4));
  return true;
}

bool ReadDebugLine(LinkSession& session, int32_t& line) {
  Items items;
  if (!Query(session, Cmd::kReadDebugLine, items)) return false;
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

// StartThread and StopThread share the 8-byte layout and differ in the fixed second word: 2 to
// start, 1 to stop.
bool StartThread(LinkSession& session, int32_t thread) { return Run(session, Cmd::kStartThread, TwoI32(thread, 2)); }
bool Pause(LinkSession& session, bool pause) { return Run(session, Cmd::kPause, Payload({uint8_t(pause ? 1 : 0)})); }
bool StopThread(LinkSession& session, int32_t thread) { return Run(session, Cmd::kStopThread, TwoI32(thread, 1)); }
bool EmergencyStop(LinkSession& session, bool stop) { return Run(session, Cmd::kEmergencyStop, Payload({uint8_t(stop ? 1 : 0)})); }
// Reset and Reload each send the single byte 1. Reload's row allows 2000 wait periods against
// Reset's 1.
bool Reset(LinkSession& session) { return Run(session, Cmd::kReset, Payload({1})); }
bool Reload(LinkSession& session) { return Run(session, Cmd::kReload, Payload({1})); }
bool SelectStartProgram(LinkSession& session, int32_t thread, int32_t program) {
  return Run(session, Cmd::kSelectStartProgram, TwoI32(thread, program));
}

bool WriteVariable(LinkSession& session, uint16_t id, double value) {
  std::vector<uint8_t> payload;
  ByteWriter w(payload);
  w.U16(id);
  // The id decides whether value is sent as an int32 or as float bits. Payload is 2 + 4 = 6 bytes,
  // L 12.
  w.U32(VariableBits(id, value));
  return Run(session, Cmd::kWriteVariable, payload);
}

bool JogContinuous(LinkSession& session, uint8_t axis, uint8_t direction, float speed) {
  // Axis and direction bytes come before the speed's bits, giving 6 bytes, L 12.
  std::vector<uint8_t> payload{axis, direction};
  ByteWriter(payload).U32(FloatBits(speed));
  return Run(session, Cmd::kJogContinuous, payload);
}

bool JogStep(LinkSession& session, float step, float speed, uint8_t direction, uint8_t axis) {
  std::vector<uint8_t> payload;
  ByteWriter w(payload);
  w.U32(FloatBits(step));
  w.U32(FloatBits(speed));
  w.U8(direction);
  w.U8(axis);
  return Run(session, Cmd::kJogStep, payload);
}

bool JogMoveTo(LinkSession& session, float target, float speed, uint8_t axis) {
  std::vector<uint8_t> payload;
  ByteWriter w(payload);
  w.U32(FloatBits(target));
  w.U32(FloatBits(speed));
  w.U8(axis);
  return Run(session, Cmd::kJogMoveTo, payload);
}

bool StartHoming(LinkSession& session, int32_t axis) { return Run(session, Cmd::kStartHoming, OneI32(axis)); }

bool SetAxisPosition(LinkSession& session, int32_t pulses, uint16_t axis, uint16_t mode) {
  std::vector<uint8_t> payload;
  ByteWriter w(payload);
  w.I32(pulses);
  w.U16(axis);
  w.U16(mode);
  return Run(session, Cmd::kSetAxisPosition, payload);
}

bool WriteRegister(LinkSession& session, uint16_t address, uint8_t length_code, uint8_t axis, int64_t value) {
  std::vector<uint8_t> payload;
  ByteWriter w(payload);
  w.U16(address);
  w.U8(length_code);
  w.U8(axis);
  // A length code of 3 or more sends all 8 bytes of value: 12 bytes, matching the row's
  // alternative L of 18. Otherwise only the low 32 bits go out, 8 bytes for L 14. For example,
  // value 0x100000005 with length code 2 sends 5.
  if (length_code >= 3) {
    uint8_t b[8];
    PutI64(b, value);
    w.Bytes(b, 8);
  } else {
    w.I32(int32_t(uint32_t(uint64_t(value))));
  }
  return Run(session, Cmd::kWriteRegister, payload);
}

bool ClearCounters(LinkSession& session) {
  // The three frames go in enum order, with codes 0xA1, 0xA3, 0xA2, each with 8 zero bytes. The
  // loop stops at the first failure, so later frames are not sent after an earlier one failed.
  for (Cmd id : {Cmd::kClearCounters1, Cmd::kClearCounters2, Cmd::kClearCounters3})
    if (!Run(session, id, std::vector<uint8_t>(8, 0))) return false;
  return true;
}

bool SelectHandwheel(LinkSession& session, int32_t axis, int32_t ratio) { return Run(session, Cmd::kSelectHandwheel, TwoI32(axis, ratio)); }

bool SetOutput(LinkSession& session, uint16_t output, uint16_t state) {
  std::vector<uint8_t> payload;
  ByteWriter w(payload);
  w.U16(output);
  w.U16(state);
  return Run(session, Cmd::kSetOutput, payload);
}

// Empty payload, matching the row's L of 6. The row allows 1000 wait periods.
bool OutputHoldMode(LinkSession& session) { return Run(session, Cmd::kOutputHoldMode, {}); }
bool SelectCoordinateSystem(LinkSession& session, int32_t system) { return Run(session, Cmd::kSelectCoordinateSystem, OneI32(system)); }

bool SetFeedRate(LinkSession& session, float factor) {
  std::vector<uint8_t> payload;
  ByteWriter(payload).U32(FloatBits(factor));
  return Run(session, Cmd::kSetFeedRate, payload);
}

namespace {
// Payloads of the analog commands: u8 1, then u16 words.
std::vector<uint8_t> AnalogPayload(std::initializer_list<uint16_t> words) {
  // Every analog payload starts with the byte 1, then the u16 words in the order given.
  std::vector<uint8_t> payload{1};
  ByteWriter w(payload);
  for (uint16_t word : words) w.U16(word);
  return payload;
}
}  // namespace

// Sends the fixed words 1 and 1, 5 bytes in all for L 11.
bool AnalogTestMode(LinkSession& session) { return Run(session, Cmd::kAnalogTestMode, AnalogPayload({1, 1})); }
bool EnableAnalogOutput(LinkSession& session, uint16_t enable, uint16_t channel) {
  return Run(session, Cmd::kEnableAnalogOutput, AnalogPayload({enable, channel}));
}
bool EnablePwm(LinkSession& session, uint16_t enable, uint16_t active_level, uint16_t channel) {
  return Run(session, Cmd::kEnablePwm, AnalogPayload({enable, active_level, channel}));
}
bool SetAnalogOutput(LinkSession& session, uint16_t raw, uint16_t channel) {
  return Run(session, Cmd::kSetAnalogOutput, AnalogPayload({raw, channel}));
}

bool SetPwm(LinkSession& session, uint16_t duty, uint32_t frequency, uint16_t channel) {
  // Same leading byte 1 as AnalogPayload, but the u32 frequency means the words can't go through
  // it. 1 + 2 + 4 + 2 = 9 bytes, L 15.
  std::vector<uint8_t> payload{1};
  ByteWriter w(payload);
  w.U16(duty);
  w.U32(frequency);
  w.U16(channel);
  return Run(session, Cmd::kSetPwm, payload);
}

bool SetGantry(LinkSession& session, const GantrySettings& g) {
  std::vector<uint8_t> payload;
  ByteWriter w(payload);
  // Seven words in this fixed order, 14 bytes, for L 20.
  for (uint16_t word : {g.enable, g.coefficient, g.max_deviation, g.correction, g.marker, g.master, g.slave})
    w.U16(word);
  return Run(session, Cmd::kSetGantry, payload);
}

bool SetBacklashTest(LinkSession& session, const BacklashTest& t) {
  std::vector<uint8_t> payload;
  ByteWriter w(payload);
  w.U16(t.enable);
  w.U16(t.axis);
  // Two u16 words, then six int32 values, 28 bytes for L 34.
  for (int32_t v : {t.start_velocity, t.end_velocity, t.max_velocity, t.acceleration, t.deceleration, t.backlash})
    w.I32(v);
  return Run(session, Cmd::kSetBacklashTest, payload);
}

bool CancelLinearCompensation(LinkSession& session, uint16_t axis) {
  // 44 zero bytes, 22 u16 slots. The axis goes into slot 1 (bytes 2–3) and slot 13 (bytes 26–27);
  // every other slot stays zero.
  std::vector<uint8_t> payload(44, 0);
  PutU16(&payload[2 * 1], axis);
  PutU16(&payload[2 * 13], axis);
  return Run(session, Cmd::kCancelLinearCompensation, payload);
}

bool WriteSlaveRegister(LinkSession& session, uint16_t slave, uint16_t register_type, uint16_t width, uint16_t address, uint32_t data,
                        int32_t& status) {
  std::vector<uint8_t> payload = SlavePayload(slave, register_type, width, address);
  ByteWriter(payload).U32(data);
  Items items;
  // Goes through Query because this row expects a data reply even though its direction is a
  // command. The slave's status is the first item.
  if (!Query(session, Cmd::kWriteSlaveRegister, payload, items)) return false;
  if (items.count > 0) status = GetI32(items.bytes);
  return true;
}

bool DebugMode(LinkSession& session, bool enter) { return Run(session, Cmd::kDebugMode, Payload({uint8_t(enter ? 1 : 0)})); }

// Three int32 values, 12 bytes, for L 18.
bool DebugRun(LinkSession& session, int32_t first, int32_t last_or_count, int32_t mode) {
  std::vector<uint8_t> payload;
  ByteWriter w(payload);
  w.I32(first);
  w.I32(last_or_count);
  w.I32(mode);
  return Run(session, Cmd::kDebugRun, payload);
}

bool TransferDownloadPassword(LinkSession& session, const uint8_t old_password[8], bool set, const uint8_t new_password[8]) {
  // The 12-byte block: byte 0 holds the set flag and bytes 1–3 stay zero. Bytes 4–11 carry the new
  // password only when set is true, else they stay zero.
  uint8_t block[12] = {uint8_t(set ? 1 : 0)};
  if (set) std::memcpy(block + 4, new_password, 8);
  const uint8_t code = Command(Cmd::kTransferDownloadPassword).code;
  // The old password goes with the block packets. The finish packet is sent only if SendBlocks
  // succeeded, because && stops early.
  return SendBlocks(session, block, sizeof block, code, old_password) && FinishTransfer(session, code, true);
}

}  // namespace zel
