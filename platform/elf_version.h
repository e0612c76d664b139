#pragma once
// The suite's four-part version as every shipped executable carries it: an ELF note named "zelworks"
// of type 0x5a454c31 whose descriptor holds four little-endian u32 (major, minor, build, revision).
// It is read from the file without running it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zel {

struct FourPartVersion {
  std::array<uint16_t, 4> part{};  // major, minor, build, revision
  bool operator==(const FourPartVersion& o) const { return part == o.part; }
};

// Reads the version note of an ELF executable. False when the file is missing, is not an ELF file,
// is damaged, or carries no version note: the version "cannot be read".
bool ReadElfVersion(const std::string& path, FourPartVersion& version);

// The same on an ELF image in memory (an executable's first bytes, a test image).
bool ParseElfVersion(const uint8_t* data, size_t size, FourPartVersion& version);

}  // namespace zel
