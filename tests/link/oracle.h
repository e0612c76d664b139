#pragma once
// Expected frames for the link tests, computed independently of the link's own encoder: the
// bitwise CRC-16/MODBUS as published for Modbus RTU, and frames sealed with it.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zel::test {

using Bytes = std::vector<uint8_t>;

inline uint16_t BitwiseCrc(const Bytes& data) {
  uint16_t crc = 0xFFFF;
  for (uint8_t b : data) {
    crc ^= b;
    for (int i = 0; i < 8; ++i) crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
  }
  return crc;
}

// Packet (without its check byte) → frame: packet check byte appended, id and 0x42 in front, the
// frame CRC behind, low byte first.
inline Bytes SealByOracle(uint8_t id, Bytes packet) {
  packet.push_back(uint8_t(BitwiseCrc(packet) & 0xFF));
  Bytes frame{id, 0x42};
  frame.insert(frame.end(), packet.begin(), packet.end());
  uint16_t crc = BitwiseCrc(frame);
  frame.push_back(uint8_t(crc));
  frame.push_back(uint8_t(crc >> 8));
  return frame;
}

// Lower-case hexadecimal, two digits a byte, as the simulator's dumps print them.
inline std::string Hex(const Bytes& bytes) {
  std::string hex;
  char b[3];
  for (uint8_t v : bytes) {
    std::snprintf(b, sizeof b, "%02x", v);
    hex += b;
  }
  return hex;
}

}  // namespace zel::test
