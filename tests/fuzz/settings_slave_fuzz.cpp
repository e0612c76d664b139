// Slave device definitions from arbitrary bytes, in memory: the range parser and the file reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/profile_file.h"
#include "settings/slave_device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zel;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  SlaveRegisterRange range;
  if (ParseSlaveRange(bytes, range) && (range.step < 1 || range.step > 2 || range.first < 0)) __builtin_trap();

  const SlaveDeviceDefinition def = ReadSlaveDevice(ProfileFile("unused", bytes));
  for (int kind = 0; kind < kSlaveRegisterKinds; ++kind) {
    if (def.Addresses(SlaveRegisterKind(kind), 4096).size() > 4096) __builtin_trap();
  }
  return 0;
}
