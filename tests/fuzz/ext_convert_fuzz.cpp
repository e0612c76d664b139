// Info records handed back by an extension library, converted into built-in records: any 244 bytes
// (and any axis factors) must convert or be refused without reading outside the record.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ext/ext_expand.h"
#include "platform/bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint8_t info[zel::kRecordBodySize] = {};
  std::memcpy(info, data, size < sizeof info ? size : sizeof info);
  zel::DistanceFactors factors;
  for (size_t k = 0; k < factors.size(); ++k) {
    const size_t at = sizeof info + 8 * k;
    factors[k] = at + 8 <= size ? zel::GetF64(data + at) : 1000.0;
  }
  zel::InstructionRecord record;
  zel::ConvertInfoRecord(info, factors, record);
  return 0;
}
