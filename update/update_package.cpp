#include "update/update_package.h"

#include <openssl/evp.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace zel {

namespace {

constexpr uint8_t kMagic[4] = {'Z', 'E', 'L', 0};

bool SameHex(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string RealPath(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return std::string();
  std::string out = real;
  free(real);
  return out;
}

bool IsBelow(const std::string& real_root, const std::string& real) {
  return !real.empty() && (real == real_root || real.compare(0, real_root.size() + 1, real_root + "/") == 0);
}

// A target can be replaced when its folder exists inside the installation once every symbolic link is
// resolved, the folder may be written, and the target is no folder and no link leading out.
bool CanReplace(const std::string& real_root, const std::string& target) {
  const std::string folder = target.substr(0, target.rfind('/'));
  if (!IsBelow(real_root, RealPath(folder)) || access(folder.c_str(), W_OK | X_OK) != 0) return false;
  struct stat st;
  if (lstat(target.c_str(), &st) != 0) return errno == ENOENT;
  if (S_ISLNK(st.st_mode)) return IsBelow(real_root, RealPath(target)) && !IsDirectory(target);
  return !S_ISDIR(st.st_mode);
}

// One target on its way in: the new content written beside it first, then the old file kept under a
// second name until every target is in place.
struct Replacement {
  std::string target, staged, kept;
  bool existed = false;
  bool replaced = false;
};

// Puts every entry in place or none: all targets are checked and all contents written beside them
// before the first target is replaced; a failure after that brings the replaced files back.
bool ReplaceFiles(const std::string& install_folder, const std::vector<PackageEntry>& entries) {
  const std::string real_root = RealPath(install_folder);
  if (real_root.empty()) return false;
  std::vector<Replacement> work;
  for (size_t i = 0; i < entries.size(); ++i) {
    Replacement r;
    r.target = JoinPath(install_folder, entries[i].path);
    if (!CanReplace(real_root, r.target)) return false;
    const std::string suffix = ".update" + std::to_string(getpid()) + "_" + std::to_string(i);
    r.staged = r.target + suffix + "new";
    r.kept = r.target + suffix + "old";
    work.push_back(std::move(r));
  }
  auto undo = [&work] {
    // Backwards, so a file named twice gets its first content back.
    for (auto r = work.rbegin(); r != work.rend(); ++r) {
      unlink(r->staged.c_str());
      if (r->replaced && r->existed) {
        rename(r->kept.c_str(), r->target.c_str());
      } else if (r->replaced) {
        unlink(r->target.c_str());
      } else {
        unlink(r->kept.c_str());
      }
    }
    return false;
  };
  for (size_t i = 0; i < entries.size(); ++i) {
    Replacement& r = work[i];
    struct stat st;
    r.existed = stat(r.target.c_str(), &st) == 0;
    if (!WriteFileAtomic(r.staged, entries[i].data, entries[i].size) ||
        (r.existed && chmod(r.staged.c_str(), st.st_mode & 07777) != 0))
      return undo();
  }
  // From here a failure restores; the kept copy is a second name of the old file, so the target is
  // never missing.
  for (Replacement& r : work) {
    if (r.existed && link(r.target.c_str(), r.kept.c_str()) != 0 && !CopyFile(r.target, r.kept)) return undo();
    if (rename(r.staged.c_str(), r.target.c_str()) != 0) return undo();
    r.replaced = true;
  }
  for (Replacement& r : work) unlink(r.kept.c_str());
  return true;
}

}  // namespace

uint16_t PackageChecksum(const uint8_t* data, size_t size) {
  uint16_t sum = 0;
  if (size < kPackageEntriesAt + kPackageChecksumSize) return sum;
  for (size_t i = kPackageEntriesAt; i < size - kPackageChecksumSize; ++i)
    sum = uint16_t(sum + uint16_t(int16_t(int8_t(data[i]))));
  return sum;
}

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

InstallResult ParsePackage(const uint8_t* data, size_t size, std::vector<PackageEntry>& entries) {
  entries.clear();
  if (size < kPackageEntriesAt + kPackageChecksumSize) return InstallResult::kFormat;
  size_t body_end = size - kPackageChecksumSize;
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
  if (!expected_sha256.empty() && !SameHex(Sha256Hex(bytes.data(), bytes.size()), expected_sha256))
    return InstallResult::kChecksum;
  std::vector<PackageEntry> entries;
  InstallResult parsed = ParsePackage(bytes.data(), bytes.size(), entries);
  if (parsed != InstallResult::kOk) return parsed;
  return ReplaceFiles(install_folder, entries) ? InstallResult::kOk : InstallResult::kCannotWrite;
}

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
