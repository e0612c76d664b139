#pragma once
// Package files for download tests, laid out by hand from the package format (not by our writer).
#include <cstddef>
#include <cstdint>

#include "platform/bytes.h"
#include "tests/link/oracle.h"
#include "tests/support/package_checksum.h"

namespace zel::test {

// QVX header: 'Q','V','X',0, format, minor 1, reserved 0, record size, record count.
inline Bytes QvxFile(int32_t format, int32_t record_size, int32_t record_count, const Bytes& payload) {
  Bytes file(24, 0);
  file[0] = 'Q';
  file[1] = 'V';
  file[2] = 'X';
  PutI32(&file[4], format);
  PutI32(&file[8], 1);
  PutI32(&file[16], record_size);
  PutI32(&file[20], record_count);
  file.insert(file.end(), payload.begin(), payload.end());
  return file;
}

// Every byte value appears (0x0D, 0xFF and the rest), so a line that alters any of them shows.
inline Bytes Pattern(size_t size, uint8_t seed) {
  Bytes b(size);
  for (size_t i = 0; i < size; ++i) b[i] = uint8_t(seed + i * 7);
  return b;
}

// Package: QVX header (format 12, record size 1, count P + S + B), i32 model, u32 version,
// i32 P, i32 S, i32 B, then the three files; without the checksum trailer, as older builds wrote it.
inline Bytes OldPackageFile(const Bytes& p, const Bytes& s, const Bytes& b, uint32_t model, uint32_t version,
                            bool empty_count = false) {
  Bytes body(20, 0);
  PutU32(&body[0], model);
  PutU32(&body[4], version);
  PutI32(&body[8], int32_t(p.size()));
  PutI32(&body[12], int32_t(s.size()));
  PutI32(&body[16], int32_t(b.size()));
  for (const Bytes* part : {&p, &s, &b}) body.insert(body.end(), part->begin(), part->end());
  int32_t count = empty_count ? 0 : int32_t(p.size() + s.size() + b.size());
  return QvxFile(12, 1, count, body);
}

// The same package with the checksum a build writes.
inline Bytes PackageFile(const Bytes& p, const Bytes& s, const Bytes& b, uint32_t model, uint32_t version,
                         bool empty_count = false) {
  return WithChecksum(OldPackageFile(p, s, b, model, version, empty_count));
}

// A program image: a 100-byte table listing one program of `code_size` bytes, then the code.
inline Bytes ProgramImage(size_t code_size, uint8_t seed) {
  Bytes image(100, 0);
  PutU16(&image[10], 1);
  PutU32(&image[84], uint32_t(code_size));
  Bytes code = Pattern(code_size, seed);
  image.insert(image.end(), code.begin(), code.end());
  return image;
}

}  // namespace zel::test
