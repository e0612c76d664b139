/*
 * Computes CRC-16/MODBUS one byte at a time from a 256-entry table built at compile time; the
 * static_assert pins two entries to the known table.
 */
#include "link/crc16.h"

#include <array>

namespace zel {

namespace {

constexpr std::array<uint16_t, 256> MakeTable() {
  std::array<uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    uint16_t crc = uint16_t(i);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    table[i] = crc;
  }
  return table;
}

constexpr std::array<uint16_t, 256> kTable = MakeTable();
static_assert(kTable[1] == 0xC0C1 && kTable[255] == 0x4040, "CRC-16/MODBUS table");

}  // namespace

uint16_t Crc16Modbus(const uint8_t* data, size_t size, uint16_t crc) {
  // The low byte of crc XOR the data byte picks the entry; crc shifts right eight.
  for (size_t i = 0; i < size; ++i) crc = uint16_t((crc >> 8) ^ kTable[(crc ^ data[i]) & 0xFF]);
  return crc;
}

}  // namespace zel
