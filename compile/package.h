#pragma once
// The downloadable package "<inst>/build/NAME.zelExe": one file that joins the parameter file, the
// system file and the program image of a build, and the readers of those three intermediate files.
//
// Layout: 24-byte QVX header (format 12, minor 1, record size 1, record count P + S + B), then
// i32 model, u32 package version, i32 P, i32 S, i32 B, then the three files whole, in that order,
// then a 40-byte checksum trailer: "ZSUM", u32 length of everything before the trailer, SHA-256 of
// it. Readers take the parts by their sizes and never look past them, so older downloaders and the
// controller see the same package as before; packages of older builds have no trailer.
#include <cstdint>
#include <string>
#include <vector>

#include "core/qvx_header.h"

namespace zel {

// Byte 3: firmware major version required; byte 2: lowest firmware minor version accepted.
constexpr uint32_t kPackageVersion = 0x02031909;
constexpr size_t kPackageHeaderSize = 44;
constexpr size_t kPackageChecksumSize = 40;

// Intermediate build files, in the "tmp" working folder.
constexpr const char* kParameterFileName = "_tmp_.cfgp";
constexpr const char* kSystemFileName = "_tmp_.cfgs";
constexpr const char* kProgramFileName = "_tmp_.bin";

std::string TempFolderPath(const std::string& install_folder);                              // <inst>/tmp
std::string TempFilePath(const std::string& install_folder, const char* file_name);        // <inst>/tmp/<file_name>
std::string PackagePath(const std::string& install_folder, const std::string& package_name);  // <inst>/build/<name>.zelExe
// The lock file held while a build writes, or a download splits, the intermediate files of "tmp".
std::string InstallationLockPath(const std::string& install_folder);  // <inst>/tmp/.lock

// An intermediate file's bytes: QVX header of format 11 with the given record size and count, then
// the payload.
std::vector<uint8_t> BuildBlockFile(int32_t record_size, int32_t record_count, const std::vector<uint8_t>& payload);

// Joins the three intermediate files into a package for `target_model`, checksum trailer included.
// False when the parts together are too large for the header's record count.
bool JoinPackage(const std::vector<uint8_t>& parameter_file, const std::vector<uint8_t>& system_file,
                 const std::vector<uint8_t>& program_file, uint32_t target_model, std::vector<uint8_t>& package);

enum SplitPackageResult : int {
  kSplitOk = 0,
  kSplitCannotOpen = 1,
  kSplitBadFormat = 2,       // not a package of format 12 (minor < 2), or its sizes do not add up
  kSplitWrongModel = 3,
  kSplitNoProgramData = 4,   // record count below 1
  kSplitVersionMismatch = 5, // against the connected firmware
  kSplitDamaged = 6,         // the content does not match its checksum
};

// Whether a package's bytes are what its build wrote.
enum class PackageChecksum {
  kIntact,   // a trailer whose SHA-256 matches everything before it
  kAbsent,   // no trailer: a package of an older build, the parts exactly fill the file
  kDamaged,  // a trailer that does not match, or bytes past the parts that are no sound trailer
};
// Checked on the whole file, before any of its fields is trusted (a flipped size or model is damage
// too, not a different package).
PackageChecksum CheckPackageChecksum(const std::vector<uint8_t>& file);

// Lines for a damaged package and for one without a checksum (shown once, the download goes on).
constexpr const char* kPackageDamagedLine = "安装包已损坏：内容与校验和不符。";
constexpr const char* kPackageWithoutChecksumLine = "注意：安装包没有校验和（旧版本生成），无法确认其完整。";

// The fields of a package before its parts.
struct PackageHeader {
  QvxHeader qvx;
  int32_t model = 0;
  uint32_t version = 0;
  int32_t part_sizes[3] = {};  // parameter file, system file, program image
};

// Reads the header of a package's bytes, in the splitter's checking order: kSplitBadFormat when it is
// not a package of format 12 with minor below 2 (or shorter than its header), kSplitNoProgramData for
// a record count below 1, else kSplitOk.
int ReadPackageHeader(const std::vector<uint8_t>& file, PackageHeader& header);
// True when the three part sizes are not negative, add up to the record count and lie within the file.
bool PackagePartsFit(const PackageHeader& header, size_t file_size);

// The splitter's checks on a package's bytes: first its checksum (kSplitDamaged), then header, record
// count, model, version and the parts within the file, in that order; kSplitOk when all pass.
// `checksum` (optional) gets the checksum state, so callers can show the notice for an old package.
int CheckPackage(const std::vector<uint8_t>& file, uint32_t expected_model, uint32_t firmware,
                 PackageHeader& header, PackageChecksum* checksum = nullptr);

// The three intermediate files of a build or of a package, whole (their headers included).
struct PartFiles {
  std::vector<uint8_t> parameter_file, system_file, program_file;
};

// Copies the three parts out of a package's bytes whose header has been read and whose parts fit.
void SlicePackage(const std::vector<uint8_t>& file, const PackageHeader& header, PartFiles& parts);

// Reads a package file whole: kSplitCannotOpen when it cannot be opened, kSplitBadFormat when it is
// far larger than any package, else kSplitOk.
int ReadPackageFile(const std::string& package_path, std::vector<uint8_t>& file);

// The splitter, in memory: the package's checks (CheckPackage) and on kSplitOk its three parts.
// `firmware` is the firmware word of the controller the package goes to; `checksum` as there.
// Nothing is read or written on disk, so any number of splits of the same bytes may run at once.
int SplitPackage(const std::vector<uint8_t>& package, uint32_t expected_model, uint32_t firmware, PartFiles& parts,
                 PackageChecksum* checksum = nullptr);

// The record size × record count bytes after the header of a configuration file ("_tmp_.cfgp" or
// "_tmp_.cfgs"). False when its header is not format 11 with minor below 2, the record count is below
// 1, or the file is shorter than its header says.
bool ParseConfigPayload(const std::vector<uint8_t>& file, std::vector<uint8_t>& payload);

// Everything after the 24-byte header of a program file ("_tmp_.bin"): the program table block and
// the code of every program. False when its header is not format 11 with minor below 2, the record
// count is below 1, or the table does not describe the file's contents exactly.
bool ParseProgramImage(const std::vector<uint8_t>& file, std::vector<uint8_t>& image);

}  // namespace zel
