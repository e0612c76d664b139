/*
 * Reads slave device definition files from the install's "\dini" folder and turns their range
 * texts into register ranges. ReadSlaveDevice walks the four register kinds through kKindKeys,
 * reads each kind's "num" count (cut by ReadCount), and passes each indexed key's text to
 * ParseSlaveRange, which reads it with the file-local RangeScanner. Texts that do not parse are
 * dropped. Addresses then expands the kept ranges into single addresses. The path helpers and
 * ListSlaveDevices locate the files, and the section and prefix accessors read the same table the
 * reader uses.
 */
#include "settings/slave_device.h"

#include <dirent.h>

#include <algorithm>
#include <climits>

#include "platform/paths.h"
#include "settings/profile_file.h"
#include "settings/settings_io.h"

namespace zel {

namespace {

// Section and key prefix of one register kind. kKindKeys is indexed by the SlaveRegisterKind
// value, so its order must stay coil, discrete input, holding register, input register.
struct KindKeys {
  const char* section;
  const char* key_prefix;
};
const KindKeys kKindKeys[kSlaveRegisterKinds] = {
    {"COIL", "C_"}, {"Discrete_Input", "DI_"}, {"Hold_REG", "HR_"}, {"Input_REG", "IR_"}};

// Lengths passed to ReadString: the device name and each range text are cut to these.
constexpr int kDeviceNameChars = 63;
constexpr int kRangeTextChars = 255;

// Cursor over a range text that keeps only a reference, so the text must outlive the scanner.
// Every read skips spaces and tabs first, which is what allows blanks between any two parts.
class RangeScanner {
 public:
  explicit RangeScanner(const std::string& text) : s_(text) {}
  void SkipBlanks() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
  }
  bool Take(char c) {
    SkipBlanks();
    if (i_ >= s_.size() || s_[i_] != c) return false;
    ++i_;
    return true;
  }
  // A decimal number that fits in 32 bits.
  bool Number(int32_t& value) {
    SkipBlanks();
    size_t start = i_;
    int64_t n = 0;
    while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
      n = n * 10 + (s_[i_++] - '0');
      // Checked after each digit so n never passes 32-bit range: "2147483648" fails on its last
      // digit. Leading zeros are accepted, a sign is not.
      if (n > INT32_MAX) return false;
    }
    // No digit at the cursor fails without consuming anything.
    if (i_ == start) return false;
    value = int32_t(n);
    return true;
  }
  bool AtEnd() {
    SkipBlanks();
    return i_ >= s_.size();
  }

 private:
  const std::string& s_;
  size_t i_ = 0;
};

}  // namespace

std::string SlaveDeviceFilePath(const std::string& install_folder, const std::string& device_name) {
  if (!IsSafeFileName(device_name)) return std::string();
  return JoinPath(InstallPath(install_folder, "\\dini"), device_name + ".ini");
}

std::string SlaveDeviceTempPath(const std::string& install_folder) {
  return InstallPath(install_folder, "\\dini\\__tmp__.ini");
}

std::vector<std::string> ListSlaveDevices(const std::string& install_folder) {
  std::vector<std::string> names;
  const std::string folder = InstallPath(install_folder, "\\dini");
  // A missing or unreadable folder gives an empty list.
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string file = entry->d_name;
    // At least one character must come before ".ini". The match is case-sensitive, so "X.INI" is
    // not listed, and directories named "*.ini" are skipped.
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".ini") == 0 &&
        !IsDirectory(JoinPath(folder, file)))
      names.push_back(file.substr(0, file.size() - 4));
  }
  closedir(dir);
  // readdir gives no set order, so the names are sorted.
  std::sort(names.begin(), names.end());
  return names;
}

const char* SlaveSectionName(SlaveRegisterKind kind) { return kKindKeys[int(kind)].section; }
const char* SlaveKeyPrefix(SlaveRegisterKind kind) { return kKindKeys[int(kind)].key_prefix; }

bool ParseSlaveRange(const std::string& text, SlaveRegisterRange& range) {
  RangeScanner scan(text);
  SlaveRegisterRange r;
  // "(100, 199) 2" gives first 100, last 199, step 2; "(5,9)" keeps the default step 1.
  if (!scan.Take('(') || !scan.Number(r.first) || !scan.Take(',') || !scan.Number(r.last) || !scan.Take(')'))
    return false;
  // After ")" only one number may follow: "(1,2) x" and "(1,2) 2 3" both fail.
  if (!scan.AtEnd()) {
    if (!scan.Number(r.step) || !scan.AtEnd()) return false;
  }
  if (r.step != 1 && r.step != 2) return false;
  // The output is written only on success, so a failed parse leaves the caller's range unchanged.
  range = r;
  return true;
}

std::vector<int32_t> SlaveDeviceDefinition::Addresses(SlaveRegisterKind kind, size_t limit) const {
  std::vector<int32_t> out;
  for (const SlaveRegisterRange& r : Ranges(kind)) {
    // a is 64-bit, so adding the step after last = INT32_MAX cannot overflow. (10,15) step 2 gives
    // 10, 12, 14, and first > last gives nothing. The limit counts across all ranges of the kind.
    for (int64_t a = r.first; a <= r.last && out.size() < limit; a += r.step) out.push_back(int32_t(a));
  }
  return out;
}

SlaveDeviceDefinition ReadSlaveDevice(const std::string& path) { return ReadSlaveDevice(ProfileFile(path)); }

SlaveDeviceDefinition ReadSlaveDevice(const ProfileFile& pf) {
  SlaveDeviceDefinition def;
  if (!pf.Loaded()) return def;
  def.name = pf.ReadString("DevName", "name", "", kDeviceNameChars);
  for (int kind = 0; kind < kSlaveRegisterKinds; ++kind) {
    const KindKeys& k = kKindKeys[kind];
    // The index runs 0..num-1. An entry that fails to parse is skipped without moving the later
    // ones.
    const int num = ReadCount(pf, k.section, "num", kMaxSlaveRanges);
    for (int n = 0; n < num; ++n) {
      SlaveRegisterRange range;
      if (ParseSlaveRange(pf.ReadString(k.section, IndexedKey(k.key_prefix, n), "", kRangeTextChars), range))
        def.ranges[size_t(kind)].push_back(range);
    }
  }
  return def;
}

}  // namespace zel
