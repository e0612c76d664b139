// Slave device definitions from arbitrary bytes: the range parser and the file reader.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "settings/slave_device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zel;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  SlaveRegisterRange range;
  if (ParseSlaveRange(bytes, range) && (range.step < 1 || range.step > 2 || range.first < 0)) __builtin_trap();

  static const struct Scratch {
    std::string path = "/tmp/zel_slave_fuzz_" + std::to_string(getpid()) + ".ini";
    ~Scratch() { unlink(path.c_str()); }
  } scratch;
  {
    std::ofstream out(scratch.path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
  }
  SlaveDeviceDefinition def = ReadSlaveDevice(scratch.path);
  for (int kind = 0; kind < kSlaveRegisterKinds; ++kind) {
    if (def.Addresses(SlaveRegisterKind(kind), 4096).size() > 4096) __builtin_trap();
  }
  return 0;
}
