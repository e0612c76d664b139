/*
 * Writes and reads the download package and the intermediate build files it carries. JoinPackage
 * writes the QVX header, the package fields at fixed offsets, the three parts and a SHA-256
 * trailer. The reading side works back through the same fields: ReadPackageFile loads the bytes
 * under a size cap, and CheckPackage checks the checksum first, then the header, model, version
 * and part sizes. SlicePackage then copies the parts out by their sizes. ParseConfigPayload and
 * ParseProgramImage check the format-11 files inside a package, and the path helpers place the
 * files under the installation folder.
 */
#include "compile/package.h"

#include <openssl/evp.h>

#include <cstring>
#include <limits>

#include "compile/program_table.h"
#include "core/qvx_header.h"
#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace zel {

namespace {

// Package fields after the QVX header.
constexpr size_t kPkgModel = 24;
constexpr size_t kPkgVersion = 28;
// The three i32 part sizes end at byte 44, which is kPackageHeaderSize.
constexpr size_t kPkgParameterSize = 32;
constexpr size_t kPkgSystemSize = 36;
constexpr size_t kPkgProgramSize = 40;

// Parts of a package never come near this; it keeps a damaged size from asking for gigabytes.
constexpr size_t kMaxPartFileSize = size_t(64) << 20;
// 3 × 67108864 + 44 = 201326636 bytes.
constexpr size_t kMaxPackageFileSize = 3 * kMaxPartFileSize + kPackageHeaderSize;

// The header of an intermediate file or package, when it is one of `format` (minor below 2).
bool AcceptedHeader(const std::vector<uint8_t>& file, int32_t format, QvxHeader& header) {
  return ReadQvxHeader(file.data(), file.size(), header) && QvxHeaderAccepted(header, format);
}

// The checksum trailer after the parts.
constexpr uint8_t kChecksumMagic[4] = {'Z', 'S', 'U', 'M'};
// Trailer layout: magic at bytes 0..3, the covered length at 4..7, the digest at 8..39.
constexpr size_t kChecksumCovered = 4;  // u32: bytes before the trailer
constexpr size_t kChecksumDigest = 8;   // 32 bytes of SHA-256
constexpr size_t kDigestSize = 32;
static_assert(kChecksumDigest + kDigestSize == kPackageChecksumSize);

// Succeeds only when EVP_Digest reports success and writes exactly 32 bytes. `digest` must have
// room for 32.
bool Sha256(const uint8_t* data, size_t size, uint8_t digest[kDigestSize]) {
  unsigned int length = 0;
  return EVP_Digest(data, size, digest, &length, EVP_sha256(), nullptr) == 1 && length == kDigestSize;
}

void AppendChecksum(std::vector<uint8_t>& package) {
  // The length fits the u32 field because JoinPackage caps the parts at i32 max, with only the
  // 44-byte header added.
  const size_t covered = package.size();
  uint8_t trailer[kPackageChecksumSize] = {};
  std::memcpy(trailer, kChecksumMagic, sizeof kChecksumMagic);
  PutU32(trailer + kChecksumCovered, uint32_t(covered));
  Sha256(package.data(), covered, trailer + kChecksumDigest);
  package.insert(package.end(), trailer, trailer + kPackageChecksumSize);
}

}  // namespace

// The payload is cleared first, so it is empty on every failure.
bool ParseConfigPayload(const std::vector<uint8_t>& file, std::vector<uint8_t>& payload) {
  payload.clear();
  QvxHeader header;
  if (!AcceptedHeader(file, kQvxFormatBuildBlock, header)) return false;
  if (header.record_count < 1 || header.record_size < 0) return false;
  // Computed in u64 so that two large i32 values cannot overflow. Bytes past the announced length
  // are ignored, e.g. size 4 × count 10 takes 40 bytes.
  uint64_t length = uint64_t(header.record_size) * uint64_t(header.record_count);
  if (length > file.size() - kQvxHeaderSize) return false;
  payload.assign(file.begin() + kQvxHeaderSize, file.begin() + kQvxHeaderSize + ptrdiff_t(length));
  return true;
}

std::string TempFolderPath(const std::string& install_folder) { return InstallPath(install_folder, "\\tmp"); }

std::string TempFilePath(const std::string& install_folder, const char* file_name) {
  return JoinPath(TempFolderPath(install_folder), file_name);
}

std::string PackagePath(const std::string& install_folder, const std::string& package_name) {
  return InstallPath(install_folder, "\\build\\" + package_name + ".zelExe");
}

std::string InstallationLockPath(const std::string& install_folder) {
  return JoinPath(TempFolderPath(install_folder), ".lock");
}

std::vector<uint8_t> BuildBlockFile(int32_t record_size, int32_t record_count, const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> file;
  file.reserve(kQvxHeaderSize + payload.size());
  WriteQvxHeader(file, QvxHeader{kQvxFormatBuildBlock, 1, 0, record_size, record_count});
  file.insert(file.end(), payload.begin(), payload.end());
  return file;
}

bool JoinPackage(const std::vector<uint8_t>& parameters, const std::vector<uint8_t>& system,
                 const std::vector<uint8_t>& programs, uint32_t target_model, std::vector<uint8_t>& package) {
  package.clear();
  // The record count field is an i32, so a larger total cannot be announced. On false the package
  // is left empty.
  size_t total = parameters.size() + system.size() + programs.size();
  if (total > size_t(std::numeric_limits<int32_t>::max())) return false;

  WriteQvxHeader(package, QvxHeader{kQvxFormatPackage, 1, 0, 1, int32_t(total)});
  package.resize(kPackageHeaderSize);
  uint8_t* head = package.data();
  // The model is stored as the bit pattern of a u32. CheckPackage casts it back before comparing,
  // so any u32 survives the round trip.
  PutI32(head + kPkgModel, int32_t(target_model));
  PutU32(head + kPkgVersion, kPackageVersion);
  PutI32(head + kPkgParameterSize, int32_t(parameters.size()));
  PutI32(head + kPkgSystemSize, int32_t(system.size()));
  PutI32(head + kPkgProgramSize, int32_t(programs.size()));
  package.reserve(kPackageHeaderSize + total);
  package.insert(package.end(), parameters.begin(), parameters.end());
  package.insert(package.end(), system.begin(), system.end());
  package.insert(package.end(), programs.begin(), programs.end());
  AppendChecksum(package);
  return true;
}

PackageChecksum CheckPackageChecksum(const std::vector<uint8_t>& file) {
  if (file.size() >= kPackageHeaderSize + kPackageChecksumSize) {
    // A trailer is recognised only when its magic matches and its length equals the file size
    // minus 40. For example, a 1084-byte file must claim 1044. The digest then decides between
    // intact and damaged.
    const size_t covered = file.size() - kPackageChecksumSize;
    const uint8_t* trailer = file.data() + covered;
    if (std::memcmp(trailer, kChecksumMagic, sizeof kChecksumMagic) == 0 &&
        GetU32(trailer + kChecksumCovered) == covered) {
      uint8_t digest[kDigestSize];
      return Sha256(file.data(), covered, digest) && std::memcmp(digest, trailer + kChecksumDigest, kDigestSize) == 0
                 ? PackageChecksum::kIntact
                 : PackageChecksum::kDamaged;
    }
  }
  // No sound trailer: an old package, unless its header announces parts that stop short of the
  // file's end (a trailer whose own bytes were damaged).
  PackageHeader header;
  // For example, parts of 1000 bytes in a 1084-byte file with a broken trailer gives 1084 ≠ 1044,
  // so it is damaged. A file whose header does not read, or whose parts do not fit, is reported as
  // absent here and rejected by CheckPackage's later steps.
  if (ReadPackageHeader(file, header) == kSplitOk && PackagePartsFit(header, file.size()) &&
      file.size() != kPackageHeaderSize + size_t(header.qvx.record_count))
    return PackageChecksum::kDamaged;
  return PackageChecksum::kAbsent;
}

int ReadPackageHeader(const std::vector<uint8_t>& file, PackageHeader& header) {
  if (!AcceptedHeader(file, kQvxFormatPackage, header.qvx)) return kSplitBadFormat;
  if (header.qvx.record_count < 1) return kSplitNoProgramData;
  // Checked before the field reads below, which index up to byte 43.
  if (file.size() < kPackageHeaderSize) return kSplitBadFormat;
  header.model = GetI32(&file[kPkgModel]);
  header.version = GetU32(&file[kPkgVersion]);
  header.part_sizes[0] = GetI32(&file[kPkgParameterSize]);
  header.part_sizes[1] = GetI32(&file[kPkgSystemSize]);
  header.part_sizes[2] = GetI32(&file[kPkgProgramSize]);
  return kSplitOk;
}

bool PackagePartsFit(const PackageHeader& header, size_t file_size) {
  int64_t total = 0;
  // Summed in i64, so three i32 maxima cannot overflow. A negative size fails at once.
  for (int32_t size : header.part_sizes) {
    if (size < 0) return false;
    total += size;
  }
  // The file size is checked before the subtraction so it cannot wrap. Bytes after the parts are
  // allowed, which is where the trailer sits.
  return file_size >= kPackageHeaderSize && total == header.qvx.record_count &&
         uint64_t(total) <= file_size - kPackageHeaderSize;
}

int CheckPackage(const std::vector<uint8_t>& file, uint32_t expected_model, uint32_t firmware,
                 PackageHeader& header, PackageChecksum* checksum) {
  const PackageChecksum state = CheckPackageChecksum(file);
  if (checksum) *checksum = state;
  if (state == PackageChecksum::kDamaged) return kSplitDamaged;
  int result = ReadPackageHeader(file, header);
  if (result != kSplitOk) return result;
  if (uint32_t(header.model) != expected_model) return kSplitWrongModel;

  uint32_t version = header.version;
  // The top byte (major) must be equal, and the firmware's second byte (minor) must be at least
  // the package's; the low 16 bits are not compared. For example, package 0x0203xxxx passes
  // firmware 0x0204xxxx but fails 0x0202xxxx and 0x0303xxxx.
  if ((version >> 24) != (firmware >> 24) || ((firmware >> 16) & 0xFF) < ((version >> 16) & 0xFF))
    return kSplitVersionMismatch;

  // The parts must all be there.
  return PackagePartsFit(header, file.size()) ? kSplitOk : kSplitBadFormat;
}

// Trusts the header without checking it again, so it needs a prior PackagePartsFit. Any trailer
// after the parts is not copied.
void SlicePackage(const std::vector<uint8_t>& file, const PackageHeader& header, PartFiles& parts) {
  std::vector<uint8_t>* files[3] = {&parts.parameter_file, &parts.system_file, &parts.program_file};
  auto at = file.begin() + ptrdiff_t(kPackageHeaderSize);
  for (int part = 0; part < 3; ++part) {
    files[part]->assign(at, at + header.part_sizes[part]);
    at += header.part_sizes[part];
  }
}

int ReadPackageFile(const std::string& package_path, std::vector<uint8_t>& file) {
  const ReadResult read = ReadFileBytes(package_path, file, kMaxPackageFileSize);
  if (read == ReadResult::kCannotOpen) return kSplitCannotOpen;
  // Every read result other than kOk and kCannotOpen, the size cap included, counts as bad format.
  return read == ReadResult::kOk ? kSplitOk : kSplitBadFormat;
}

int SplitPackage(const std::vector<uint8_t>& package, uint32_t expected_model, uint32_t firmware, PartFiles& parts,
                 PackageChecksum* checksum) {
  PackageHeader header;
  const int result = CheckPackage(package, expected_model, firmware, header, checksum);
  // On failure `parts` is left as the caller passed it.
  if (result == kSplitOk) SlicePackage(package, header, parts);
  return result;
}

bool ParseProgramImage(const std::vector<uint8_t>& file, std::vector<uint8_t>& image) {
  image.clear();
  QvxHeader header;
  if (!AcceptedHeader(file, kQvxFormatBuildBlock, header) || header.record_count < 1) return false;

  // The table block (record size bytes) lists each program's code size; the codes follow it back to
  // back and must fill the rest of the file exactly.
  int32_t table_size = header.record_size;
  size_t body = file.size() - kQvxHeaderSize;
  // The table must reach at least the first program entry and lie within the body.
  if (table_size < int32_t(kTableProgramsOffset) || size_t(table_size) > body) return false;
  const uint8_t* table = file.data() + kQvxHeaderSize;
  uint16_t programs = GetU16(table + kTableProgramCountOffset);
  // Each entry starts with a u32 code size. The entries must fit inside the table block before
  // they are read.
  if (kTableProgramsOffset + kTableProgramEntrySize * programs > size_t(table_size)) return false;
  uint64_t code_total = 0;
  for (uint16_t i = 0; i < programs; ++i)
    code_total += GetU32(table + kTableProgramsOffset + kTableProgramEntrySize * i);
  // The sum is in u64 and must equal exactly the bytes after the table. For example, a 100-byte
  // table and codes of 30 and 70 need a body of 200 bytes.
  if (code_total != body - size_t(table_size)) return false;

  // The image keeps the table and all the codes but drops the 24-byte header.
  image.assign(file.begin() + kQvxHeaderSize, file.end());
  return true;
}

}  // namespace zel
