// Feeds arbitrary bytes as a package to the splitter's checks and the parts it would write to their
// readers, all in memory. A package that passes must have parts that lie within its bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "compile/package.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An odd first byte puts a package header of the right format in front of the rest, so that runs
  // reach the size checks instead of stopping at the magic.
  std::vector<uint8_t> file;
  if (size > 0 && (data[0] & 1)) file = {'Q', 'V', 'X', 0, 12, 0, 0, 0, 1, 0, 0, 0};
  if (size > 0) file.insert(file.end(), data + 1, data + size);

  zel::PackageHeader header;
  const int result = zel::CheckPackage(file, 0x0803, 0x02030000, header);
  if (result < zel::kSplitOk || result > zel::kSplitDamaged) abort();
  if (result != zel::kSplitOk) return 0;
  size_t offset = zel::kPackageHeaderSize;
  std::vector<uint8_t> parts[3];
  for (int part = 0; part < 3; ++part) {
    const size_t part_size = size_t(header.part_sizes[part]);
    if (offset + part_size > file.size()) abort();  // a part outside the file passed the checks
    parts[part].assign(file.begin() + long(offset), file.begin() + long(offset + part_size));
    offset += part_size;
  }

  std::vector<uint8_t> payload;
  zel::ParseConfigPayload(parts[0], payload);
  zel::ParseConfigPayload(parts[1], payload);
  zel::ParseProgramImage(parts[2], payload);
  return 0;
}
