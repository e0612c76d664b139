#pragma once
// Facts about the controller family that several layers need, written once: which models have the
// analog functions, where the floating-point variables start, the connection's baud rates and the
// device id range.
#include <array>
#include <cstdint>

namespace zel {

// A model code whose lowest hexadecimal digit is A has analog inputs, analog outputs and PWM.
constexpr bool ModelHasAnalog(uint32_t model) { return (model & 0xF) == 0xA; }

// Variables 0..511 hold 32-bit integers, 512..1023 32-bit floats.
constexpr int kVariableCount = 1024;
constexpr int kFirstFloatVariable = 512;
constexpr bool IsFloatVariable(int id) { return id >= kFirstFloatVariable; }

// The connection's baud rates by the index the settings keep; any other index means the last rate.
constexpr std::array<int, 3> kConnectionBauds = {38400, 57600, 115200};
constexpr int BaudOfIndex(int index) {
  return index >= 0 && index < int(kConnectionBauds.size()) ? kConnectionBauds[size_t(index)]
                                                             : kConnectionBauds.back();
}
// The index of a rate; a rate not in the list gives the last index.
constexpr int BaudIndexOfRate(int baud) {
  for (size_t i = 0; i < kConnectionBauds.size(); ++i)
    if (kConnectionBauds[i] == baud) return int(i);
  return int(kConnectionBauds.size()) - 1;
}

// Device ids a frame may carry.
constexpr int kMinDeviceId = 1;
constexpr int kMaxDeviceId = 247;
constexpr bool IsValidDeviceId(int id) { return id >= kMinDeviceId && id <= kMaxDeviceId; }

}  // namespace zel
