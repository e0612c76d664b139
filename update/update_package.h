#pragma once
// The update package: a 'Z','E','L',0 file of N entries (name and content) closed by a 16-bit
// checksum, and its installation into the installation folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zel {

// Package layout, little-endian.
constexpr size_t kPackageMagicAt = 0;     // 'Z','E','L',0
constexpr size_t kPackageCountAt = 4;     // i32 number of entries N
constexpr size_t kPackageHeaderSizeAt = 8;  // i32 size H of each entry header, 8 or more
constexpr size_t kPackageEntriesAt = 12;
constexpr size_t kPackageChecksumSize = 2;  // u16 at the end
// Entry header: u32 content length L, u32 name length n (UTF-16 units), then H-8 ignored bytes;
// then the name, then the content.
constexpr size_t kEntryLengthAt = 0;
constexpr size_t kEntryNameUnitsAt = 4;
constexpr size_t kEntryMinHeader = 8;
constexpr uint32_t kEntryMaxNameUnits = 255;

// Installation results, in the order the installer checks them.
enum class InstallResult : int {
  kOk = 0,
  kCannotOpen = 1,   // the package file cannot be read
  kChecksum = 2,     // checksum (or the announced SHA-256) does not match
  kFormat = 3,       // wrong magic, damaged layout or a refused entry name
  kCannotWrite = 4,  // a target file cannot be written (or leads out of the folder); no file is changed
};

struct PackageEntry {
  std::string path;  // relative to the installation folder, "/"-separated, never leaving it
  const uint8_t* data = nullptr;
  size_t size = 0;
};

// The 16-bit wrapping sum of the bytes from the entries up to the checksum, each byte signed.
uint16_t PackageChecksum(const uint8_t* data, size_t size);

// An entry name as stored (UTF-16, "\" or "/" separators) → its path below the installation folder,
// or false when it could leave the folder: a ".." component, a second leading separator, a NUL,
// more than 255 units, or no file name at all.
bool PackageEntryPath(const std::u16string& name, std::string& path);

// Checks a whole package in memory: checksum → kChecksum, magic and every entry → kFormat. On kOk
// `entries` point into `data`. Nothing is written before all entries are known to be sound.
InstallResult ParsePackage(const uint8_t* data, size_t size, std::vector<PackageEntry>& entries);

// Installs the package file into `install_folder`. When `expected_sha256` (hexadecimal) is given,
// the file must also have that SHA-256 (else kChecksum). All files or none, even when killed half-way
// (update/update_journal.h). Does not delete the package.
InstallResult InstallPackage(const std::string& package_path, const std::string& install_folder,
                             const std::string& expected_sha256 = "");

// Lower-case hexadecimal SHA-256 of a byte range.
std::string Sha256Hex(const uint8_t* data, size_t size);

}  // namespace zel
