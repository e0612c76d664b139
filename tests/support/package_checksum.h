#pragma once
// Tests lay packages out by hand; this gives such a package the checksum trailer a build writes:
// "ZSUM", u32 length of the bytes before it, SHA-256 of those bytes.
#include <openssl/evp.h>

#include <cstdint>
#include <vector>

namespace zel::test {

inline std::vector<uint8_t> WithChecksum(std::vector<uint8_t> package) {
  const uint32_t covered = uint32_t(package.size());
  uint8_t digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(package.data(), package.size(), digest, &length, EVP_sha256(), nullptr);
  package.insert(package.end(), {'Z', 'S', 'U', 'M'});
  for (int i = 0; i < 4; ++i) package.push_back(uint8_t(covered >> (8 * i)));
  package.insert(package.end(), digest, digest + length);
  return package;
}

// `count` bytes from `at` on inverted: damage a checksum must catch.
inline std::vector<uint8_t> Flipped(std::vector<uint8_t> file, size_t at, size_t count = 48) {
  for (size_t i = at; i < at + count && i < file.size(); ++i) file[i] ^= 0xA5;
  return file;
}

}  // namespace zel::test
