#pragma once
// Drives the simulated controller in-process: builds a request for a command row, hands it to the
// device at a given time and takes the reply apart at the offsets of the reply frame.
#include <chrono>
#include <cstdint>
#include <vector>

#include "link/command_table.h"
#include "link/frame.h"
#include "platform/bytes.h"
#include "sim/device.h"

namespace zel::sim::test {

// Reply frame offsets: two head bytes in front of the reply packet.
constexpr size_t kReplyLength = 2 + 3;
constexpr size_t kReplyCode = 2 + 4;
constexpr size_t kReplyResult = 2 + 5;
constexpr size_t kReplyCount = 2 + 6;
constexpr size_t kReplyItems = 2 + 10;

inline std::vector<uint8_t> Request(Cmd id, const std::vector<uint8_t>& payload, uint8_t device_id = 1) {
  return BuildRequest(device_id, Command(id), payload);
}

// Little-endian payload pieces.
inline void AddU16(std::vector<uint8_t>& p, uint16_t v) { p.push_back(uint8_t(v)); p.push_back(uint8_t(v >> 8)); }
inline void AddU32(std::vector<uint8_t>& p, uint32_t v) { AddU16(p, uint16_t(v)); AddU16(p, uint16_t(v >> 16)); }
inline void AddF32(std::vector<uint8_t>& p, float v) { uint8_t b[4]; PutF32(b, v); p.insert(p.end(), b, b + 4); }

class SimFixture {
 public:
  explicit SimFixture(const Identity& identity = Identity{}) : device(identity), now(Clock::now()) {}

  Reply Send(const std::vector<uint8_t>& frame) { return device.Handle(frame.data(), frame.size(), now); }
  Reply Send(Cmd id, const std::vector<uint8_t>& payload = {}) { return Send(Request(id, payload)); }
  // Result code of a command (-1 when there was no reply).
  int Result(Cmd id, const std::vector<uint8_t>& payload = {}) {
    Reply r = Send(id, payload);
    return r.bytes.size() > kReplyResult ? r.bytes[kReplyResult] : -1;
  }
  // Items of a query with the usual parameter 1 (or the given payload); empty on failure.
  std::vector<uint8_t> Items(Cmd id, std::vector<uint8_t> payload = {}) {
    if (payload.empty()) payload.push_back(uint8_t(Command(id).parameter < 0 ? 1 : Command(id).parameter));
    Reply r = Send(id, payload);
    if (r.bytes.size() < kReplyItems + 3 || r.bytes[kReplyResult] != 255) return {};
    return std::vector<uint8_t>(r.bytes.begin() + kReplyItems, r.bytes.end() - 3);
  }
  void Wait(std::chrono::milliseconds ms) { now += ms; }

  Device device;
  Clock::time_point now;
};

}  // namespace zel::sim::test
