/*
 * Reads a package file, checks its optional SHA-256, then checks its trailing checksum, magic and
 * every entry in memory before anything is written. Each entry's stored UTF-16 name becomes a
 * "/"-separated path below the installation folder. The entries are then handed to
 * ReplaceInstallationFiles. Entries point into the byte buffer read by InstallPackage, so that
 * buffer must stay alive until the replacement returns.
 */
#include "update/update_package.h"

#include <openssl/evp.h>

#include <cctype>
#include <cstring>

#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/text.h"
#include "update/update_journal.h"

namespace zel {

namespace {

constexpr uint8_t kMagic[4] = {'Z', 'E', 'L', 0};

// Compares without regard to case, so an upper-case expected hash matches the lower-case output of
// Sha256Hex. Strings of different lengths never match, so an empty digest from a failed hash never
// equals a non-empty expected value.
bool SameHex(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

// Each byte is sign-extended before it is added, so 0xFF adds 0xFFFF, which is -1 modulo 65536;
// the bytes 0x01, 0xFF sum to 0. Only the bytes from kPackageEntriesAt up to the trailing two-byte
// checksum are summed. A buffer too short to hold both gives 0.
uint16_t PackageChecksum(const uint8_t* data, size_t size) {
  uint16_t sum = 0;
  if (size < kPackageEntriesAt + kPackageChecksumSize) return sum;
  for (size_t i = kPackageEntriesAt; i < size - kPackageChecksumSize; ++i)
    sum = uint16_t(sum + uint16_t(int16_t(int8_t(data[i]))));
  return sum;
}

// Backslashes become slashes, and one leading separator is dropped: "\tool\a.so" gives
// "tool/a.so", "//x" is refused, and "a/../b" is refused.
bool PackageEntryPath(const std::u16string& name, std::string& path) {
  if (name.size() > kEntryMaxNameUnits) return false;
  std::u16string rel = name;
  for (char16_t& c : rel) {
    if (c == 0) return false;
    if (c == u'\\') c = u'/';
  }
  // One leading separator means "from the installation folder", as no separator does.
  if (!rel.empty() && rel.front() == u'/') rel.erase(0, 1);
  if (rel.empty() || rel.front() == u'/') return false;
  size_t start = 0;
  std::u16string last;
  // Using <= lets a trailing separator yield a final empty component. For "a/" the last pass finds
  // an empty name, which the check below refuses.
  while (start <= rel.size()) {
    size_t end = rel.find(u'/', start);
    if (end == std::u16string::npos) end = rel.size();
    last = rel.substr(start, end - start);
    if (last == u"..") return false;
    start = end + 1;
  }
  if (last.empty() || last == u".") return false;  // names a folder, not a file
  path = Utf16ToUtf8(rel);
  return true;
}

// The entries vector is cleared first. The reader is bounded at body_end, so no header, name or
// content can reach into the checksum. Header bytes beyond the first 8 are skipped by reading H
// bytes at a time.
InstallResult ParsePackage(const uint8_t* data, size_t size, std::vector<PackageEntry>& entries) {
  entries.clear();
  if (size < kPackageEntriesAt + kPackageChecksumSize) return InstallResult::kFormat;
  size_t body_end = size - kPackageChecksumSize;
  // The checksum is tested before the magic, so any damaged file reports kChecksum rather than
  // kFormat.
  if (PackageChecksum(data, size) != GetU16(data + body_end)) return InstallResult::kChecksum;
  if (std::memcmp(data + kPackageMagicAt, kMagic, sizeof kMagic) != 0) return InstallResult::kFormat;
  int32_t count = GetI32(data + kPackageCountAt);
  int32_t header_size = GetI32(data + kPackageHeaderSizeAt);
  if (count < 0 || header_size < int32_t(kEntryMinHeader)) return InstallResult::kFormat;

  ByteReader reader(data + kPackageEntriesAt, body_end - kPackageEntriesAt);
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* header = reader.Bytes(size_t(header_size));
    if (!header) return InstallResult::kFormat;
    uint32_t length = GetU32(header + kEntryLengthAt);
    uint32_t name_units = GetU32(header + kEntryNameUnitsAt);
    // The unit count is capped before the name is read, so a name takes at most 510 bytes.
    if (name_units > kEntryMaxNameUnits) return InstallResult::kFormat;
    const uint8_t* name_bytes = reader.Bytes(size_t(name_units) * 2);
    const uint8_t* content = reader.Bytes(length);
    if (!name_bytes || !content) return InstallResult::kFormat;
    std::u16string name(name_units, u'\0');
    for (uint32_t u = 0; u < name_units; ++u) name[u] = char16_t(GetU16(name_bytes + 2 * u));
    PackageEntry entry;
    if (!PackageEntryPath(name, entry.path)) return InstallResult::kFormat;
    entry.data = content;
    entry.size = length;
    entries.push_back(std::move(entry));
  }
  return InstallResult::kOk;
}

InstallResult InstallPackage(const std::string& package_path, const std::string& install_folder,
                             const std::string& expected_sha256) {
  std::vector<uint8_t> bytes;
  if (ReadFileBytes(package_path, bytes) != ReadResult::kOk) return InstallResult::kCannotOpen;
  // An empty expected hash skips this check.
  if (!expected_sha256.empty() && !SameHex(Sha256Hex(bytes.data(), bytes.size()), expected_sha256))
    return InstallResult::kChecksum;
  std::vector<PackageEntry> entries;
  InstallResult parsed = ParsePackage(bytes.data(), bytes.size(), entries);
  if (parsed != InstallResult::kOk) return parsed;
  return ReplaceInstallationFiles(install_folder, entries) ? InstallResult::kOk : InstallResult::kCannotWrite;
}

// Returns an empty string if the digest fails. Otherwise it writes two hex digits per byte, high
// nibble first, so the byte 0x3a becomes "3a".
std::string Sha256Hex(const uint8_t* data, size_t size) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digest_size = 0;
  if (EVP_Digest(data, size, digest, &digest_size, EVP_sha256(), nullptr) != 1) return std::string();
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < digest_size; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

}  // namespace zel
