#pragma once
// CRC-16/MODBUS: reflected polynomial 0xA001, initial value 0xFFFF, no final XOR.
// Check value of the ASCII text "123456789" is 0x4B37.
#include <cstddef>
#include <cstdint>

namespace zel {

constexpr uint16_t kCrc16ModbusInit = 0xFFFF;

// Table-driven; `crc` lets a caller continue over several pieces.
uint16_t Crc16Modbus(const uint8_t* data, size_t size, uint16_t crc = kCrc16ModbusInit);

}  // namespace zel
