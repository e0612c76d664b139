/*
 * Packs the three part files that a build leaves in the installation's tmp folder (parameters,
 * system, programs) into one package under build, and splits a package back into those same part
 * files after checking its format, model and firmware version. A package is a 24-byte QVX header
 * whose record count holds the total part bytes, then the model, version and the three part sizes,
 * then the parts back to back in that order. WritePackage and SplitPackage mirror each other
 * through the file names TempFilePath resolves. The payload readers check the QVX header of a
 * single part and, for a program image, that its table's code sizes account for every byte after
 * the table.
 */
#include "build/package.h"

#include <cstring>
#include <limits>

#include "core/link_state.h"
#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace zel {

namespace {

// QVX header fields.
constexpr size_t kQvxHeaderSize = 24;
// Byte offsets inside the 24-byte header; bytes 0..3 hold the tag.
constexpr size_t kQvxFormat = 4;
constexpr size_t kQvxMinor = 8;
constexpr size_t kQvxReserved = 12;
constexpr size_t kQvxRecordSize = 16;
constexpr size_t kQvxRecordCount = 20;

// Package fields after the QVX header.
constexpr size_t kPkgModel = 24;
constexpr size_t kPkgVersion = 28;
constexpr size_t kPkgParameterSize = 32;
constexpr size_t kPkgSystemSize = 36;
constexpr size_t kPkgProgramSize = 40;

// Program table block (at the start of the program image).
constexpr size_t kTableProgramCount = 10;
// Entries start at this byte offset in the table block, one 16-byte entry per program, each
// beginning with that program's code size as a u32.
constexpr size_t kTableEntries = 84;
constexpr size_t kTableEntrySize = 16;

// Parts of a package never come near this; it keeps a damaged size from asking for gigabytes.
constexpr size_t kMaxPartFileSize = size_t(64) << 20;
// Room for three parts at the per-part cap plus the header, so 192 MiB plus the header at most.
constexpr size_t kMaxPackageFileSize = 3 * kMaxPartFileSize + kPackageHeaderSize;

// Accepted like every reader of the editor's own files: "QVX" (byte 3 not examined), the expected
// format, minor below 2.
bool QvxHeaderAccepted(const std::vector<uint8_t>& file, int32_t format) {
  // Must come first: the field reads below assume at least the 24 header bytes.
  if (file.size() < kQvxHeaderSize) return false;
  if (file[0] != 'Q' || file[1] != 'V' || file[2] != 'X') return false;
  return GetI32(&file[kQvxFormat]) == format && GetI32(&file[kQvxMinor]) < 2;
}

void PutQvxHeader(uint8_t* p, int32_t format, int32_t record_size, int32_t record_count) {
  // Byte 3 is written as zero; readers ignore it. Minor is written as 1, which passes the reader's
  // "below 2" test.
  std::memcpy(p, "QVX\0", 4);
  PutI32(p + kQvxFormat, format);
  PutI32(p + kQvxMinor, 1);
  PutI32(p + kQvxReserved, 0);
  PutI32(p + kQvxRecordSize, record_size);
  PutI32(p + kQvxRecordCount, record_count);
}

bool ReadConfigPayload(const std::string& path, std::vector<uint8_t>& payload) {
  payload.clear();
  std::vector<uint8_t> file;
  if (ReadFileBytes(path, file, kMaxPartFileSize) != ReadResult::kOk) return false;
  if (!QvxHeaderAccepted(file, kTempFileFormat)) return false;
  int32_t record_size = GetI32(&file[kQvxRecordSize]);
  int32_t record_count = GetI32(&file[kQvxRecordCount]);
  // A count below 1 or a negative record size is refused before anything is multiplied.
  if (record_count < 1 || record_size < 0) return false;
  // Computed in 64 bits so that two large int32 fields cannot overflow; for example, 16-byte
  // records times 3 need 48 bytes after the header. The subtraction below cannot wrap, because the
  // header check guaranteed 24 bytes.
  uint64_t length = uint64_t(record_size) * uint64_t(record_count);
  if (length > file.size() - kQvxHeaderSize) return false;
  // The payload drops the header and any bytes after record_size × record_count.
  payload.assign(file.begin() + kQvxHeaderSize, file.begin() + kQvxHeaderSize + ptrdiff_t(length));
  return true;
}

bool ReadWholePart(const char* file_name, std::vector<uint8_t>& bytes) {
  return ReadFileBytes(TempFilePath(file_name), bytes, kMaxPartFileSize) == ReadResult::kOk;
}

bool EnsureFolder(const std::string& path) { return IsDirectory(path) || MakeFolder(path); }

}  // namespace

std::string TempFolderPath() { return InstallPath("\\tmp"); }

std::string TempFilePath(const char* file_name) { return JoinPath(TempFolderPath(), file_name); }

std::string PackagePath(const std::string& package_name) {
  return InstallPath("\\build\\" + package_name + ".zelExe");
}

bool WritePackage(const std::string& package_name, uint32_t target_model) {
  // A name that IsSafeFileName refuses stops the write before any part file is read.
  if (!IsSafeFileName(package_name)) return false;
  std::vector<uint8_t> parameters, system, programs;
  if (!ReadWholePart(kParameterFileName, parameters) || !ReadWholePart(kSystemFileName, system) ||
      !ReadWholePart(kProgramFileName, programs))
    return false;
  size_t total = parameters.size() + system.size() + programs.size();
  // The total goes into the int32 record count, so it must fit there.
  if (total > size_t(std::numeric_limits<int32_t>::max())) return false;

  std::vector<uint8_t> package(kPackageHeaderSize);
  uint8_t* head = package.data();
  // Record size 1 makes the record count equal to the number of part bytes, which SplitPackage
  // checks against the sum of the three sizes.
  PutQvxHeader(head, kPackageFormat, 1, int32_t(total));
  PutI32(head + kPkgModel, int32_t(target_model));
  PutU32(head + kPkgVersion, kPackageVersion);
  PutI32(head + kPkgParameterSize, int32_t(parameters.size()));
  PutI32(head + kPkgSystemSize, int32_t(system.size()));
  PutI32(head + kPkgProgramSize, int32_t(programs.size()));
  package.reserve(kPackageHeaderSize + total);
  package.insert(package.end(), parameters.begin(), parameters.end());
  package.insert(package.end(), system.begin(), system.end());
  package.insert(package.end(), programs.begin(), programs.end());

  // If the folder cannot be made, WritePackage's result comes from WriteFileAtomic alone.
  EnsureFolder(InstallPath("\\build"));
  return WriteFileAtomic(PackagePath(package_name), package);
}

int SplitPackage(const std::string& package_path, uint32_t expected_model) {
  std::vector<uint8_t> file;
  ReadResult read = ReadFileBytes(package_path, file, kMaxPackageFileSize);
  if (read == ReadResult::kCannotOpen) return kSplitCannotOpen;
  // Failing to open is told apart from any other read failure or a header that is not accepted.
  if (read != ReadResult::kOk || !QvxHeaderAccepted(file, kPackageFormat)) return kSplitBadFormat;
  if (GetI32(&file[kQvxRecordCount]) < 1) return kSplitNoProgramData;
  // The model and size fields lie past the 24 bytes QvxHeaderAccepted guaranteed, so the full
  // header length is checked before reading them.
  if (file.size() < kPackageHeaderSize) return kSplitBadFormat;
  if (uint32_t(GetI32(&file[kPkgModel])) != expected_model) return kSplitWrongModel;

  uint32_t version = GetU32(&file[kPkgVersion]);
  uint32_t firmware = CurrentLinkState().firmware;
  // The top bytes of the version and the firmware must match, and the firmware's second byte must
  // be at least the package's. With package 0x02031909, firmware 0x02051000 passes (2 = 2, 5 ≥ 3),
  // while 0x02021000 fails (2 < 3).
  if ((version >> 24) != (firmware >> 24) || ((firmware >> 16) & 0xFF) < ((version >> 16) & 0xFF))
    return kSplitVersionMismatch;

  // The three sizes must be sane and add up to the record count, and the parts must all be there.
  int64_t sizes[3] = {GetI32(&file[kPkgParameterSize]), GetI32(&file[kPkgSystemSize]),
                      GetI32(&file[kPkgProgramSize])};
  // The sizes are widened to 64 bits so that three int32 values cannot overflow their sum.
  int64_t total = 0;
  for (int64_t size : sizes) {
    if (size < 0) return kSplitBadFormat;
    total += size;
  }
  // The sizes must sum exactly to the record count and fit in the file; bytes after the parts are
  // tolerated.
  if (total != GetI32(&file[kQvxRecordCount]) || uint64_t(total) > file.size() - kPackageHeaderSize)
    return kSplitBadFormat;

  EnsureFolder(TempFolderPath());
  const char* names[3] = {kParameterFileName, kSystemFileName, kProgramFileName};
  size_t offset = kPackageHeaderSize;
  // The parts are cut in the order WritePackage appended them, each at the running offset: with
  // sizes 80 and 9872, system starts at the header length plus 80, and programs 9872 bytes later.
  for (int part = 0; part < 3; ++part) {
    WriteFileAtomic(TempFilePath(names[part]), file.data() + offset, size_t(sizes[part]));
    offset += size_t(sizes[part]);
  }
  return kSplitOk;
}

bool ReadParameterPayload(const std::string& folder, std::vector<uint8_t>& payload) {
  return ReadConfigPayload(JoinPath(folder, kParameterFileName), payload);
}

bool ReadSystemPayload(const std::string& folder, std::vector<uint8_t>& payload) {
  return ReadConfigPayload(JoinPath(folder, kSystemFileName), payload);
}

bool ReadProgramImage(const std::string& path, std::vector<uint8_t>& image) {
  image.clear();
  std::vector<uint8_t> file;
  if (ReadFileBytes(path, file, kMaxPartFileSize) != ReadResult::kOk) return false;
  if (!QvxHeaderAccepted(file, kTempFileFormat) || GetI32(&file[kQvxRecordCount]) < 1) return false;

  // The table block (record size bytes) lists each program's code size; the codes follow it back to
  // back and must fill the rest of the file exactly.
  int32_t table_size = GetI32(&file[kQvxRecordSize]);
  // This cannot wrap, because the header check guaranteed 24 bytes.
  size_t body = file.size() - kQvxHeaderSize;
  // The table must hold at least the 84 bytes before the entries, which also covers the program
  // count at offset 10.
  if (table_size < int32_t(kTableEntries) || size_t(table_size) > body) return false;
  const uint8_t* table = file.data() + kQvxHeaderSize;
  uint16_t programs = GetU16(table + kTableProgramCount);
  // For example, 3 programs need 84 + 3 × 16 = 132 table bytes.
  if (kTableEntries + kTableEntrySize * programs > size_t(table_size)) return false;
  uint64_t code_total = 0;
  // Summed in 64 bits so that many large u32 sizes cannot overflow.
  for (uint16_t i = 0; i < programs; ++i) code_total += GetU32(table + kTableEntries + kTableEntrySize * i);
  if (code_total != body - size_t(table_size)) return false;

  // The image keeps the table and the codes but not the QVX header.
  image.assign(file.begin() + kQvxHeaderSize, file.end());
  return true;
}

}  // namespace zel
