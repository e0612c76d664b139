// ELF version notes from arbitrary bytes: the reader never reads outside the buffer nor hangs.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/elf_version.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  zel::FourPartVersion version;
  zel::ParseElfVersion(bytes.data(), bytes.size(), version);
  return 0;
}
