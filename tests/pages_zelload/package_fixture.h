#pragma once
// A small package of the downloader's tests, written by hand.
#include <cstdint>
#include <vector>

#include "compile/system_block.h"
#include "platform/bytes.h"
#include "tests/support/package_checksum.h"

namespace zel::test {

using Bytes = std::vector<uint8_t>;

// QVX header by hand: magic, format, minor 1, reserved, record size, record count; then the payload.
inline Bytes Qvx(int32_t format, int32_t record_size, int32_t record_count, const Bytes& payload) {
  Bytes file = {'Q', 'V', 'X', 0, uint8_t(format), 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  PutI32(&file[16], record_size);
  PutI32(&file[20], record_count);
  file.insert(file.end(), payload.begin(), payload.end());
  return file;
}

inline Bytes Filled(size_t size, uint8_t seed) {
  Bytes b(size);
  for (size_t i = 0; i < size; ++i) b[i] = uint8_t(seed ^ (i * 13));
  return b;
}

// Byte offsets of the three parts in the packages below.
constexpr size_t kPackageParametersAt = 44;
constexpr size_t kPackageSystemAt = kPackageParametersAt + 24 + 16;
constexpr size_t kPackageProgramAt = kPackageSystemAt + 24 + kSystemBlockSize;

// A package for `model` as older builds wrote it, without a checksum: 2 parameter items of 8 bytes,
// the system block, and a program image of 385 bytes (a 100-byte table listing one program of 285
// bytes, then its code).
inline Bytes OldPackage(uint32_t model) {
  Bytes image(100, 0);
  PutU16(&image[10], 1);
  PutU32(&image[84], 285);
  Bytes code = Filled(285, 5);
  image.insert(image.end(), code.begin(), code.end());
  const Bytes parts[3] = {Qvx(11, 8, 2, Filled(16, 1)), Qvx(11, 1, int32_t(kSystemBlockSize), Filled(kSystemBlockSize, 2)),
                          Qvx(11, 100, 1, image)};
  Bytes body(20, 0);
  PutU32(&body[0], model);
  PutU32(&body[4], 0x02031909);
  size_t total = 0;
  for (int p = 0; p < 3; ++p) {
    PutI32(&body[8 + 4 * p], int32_t(parts[p].size()));
    total += parts[p].size();
    body.insert(body.end(), parts[p].begin(), parts[p].end());
  }
  return Qvx(12, 1, int32_t(total), body);
}

// The same package with its checksum, as a build writes it.
inline Bytes Package(uint32_t model) { return WithChecksum(OldPackage(model)); }

}  // namespace zel::test
