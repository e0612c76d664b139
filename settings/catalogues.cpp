/*
 * Reads the catalogues an installation ships with from profile files: controller models grouped by
 * series and keyed by hex code, registers, three follow-target lists and page-menu counts. The
 * installation record lives in the registry store; every write to it is made under a file lock.
 * Access profiles store each password as rotated UTF-16 units written in hex. The record's pef
 * values hold the first stored unit of each slot, and loading the profiles compares the two to
 * detect a mismatch. Password checks and changes scramble typed text the same way before comparing
 * or storing it.
 */
#include "settings/catalogues.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/file.h"
#include "platform/registry_store.h"
#include "platform/text.h"
#include "settings/profile_file.h"
#include "settings/settings_io.h"
#include "platform/translation.h"

namespace zel {

namespace {

// Longest text ReadString may return for each field.
constexpr int kSeriesNameChars = 14;
constexpr int kModelCodeChars = 31;
constexpr int kCatalogueNameChars = 63;
constexpr int kCatalogueTipChars = 127;

// Returns -1 for anything that is not a hex digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The "%x" reading of a model code: blanks, an optional 0x, hexadecimal digits; 0 when there are none.
uint32_t ParseHexCode(const std::string& text) {
  // The "0x" prefix is skipped only when a hex digit follows it: "  0x1A2" reads 0x1A2 (418), "0x"
  // alone reads just the 0, and "zz" reads 0. Digits beyond the eighth shift the top ones out.
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      HexDigit(text[i + 2]) >= 0)
    i += 2;
  uint32_t code = 0;
  for (; i < text.size() && HexDigit(text[i]) >= 0; ++i) code = (code << 4) | uint32_t(HexDigit(text[i]));
  return code;
}

// Only ASCII letters change; other bytes, including UTF-8 sequences, stay as they are.
std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

std::string FormatCode(const char* format, uint32_t code) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, unsigned(code));
  return buf;
}

// ---- follow targets
struct FollowList {
  const char* info_section;
  const char* entry_prefix;
  // Member pointer selecting which vector of FollowTargets this entry fills.
  std::vector<FollowTarget> FollowTargets::*list;
};
// Each list has its own count section and entry prefix, so the entries read as prefix plus index.
const FollowList kFollowLists[] = {
    {"ADfollowInfo", "AD_ID_", &FollowTargets::analogInput},
    {"DAfollowInfo", "DA_ID_", &FollowTargets::analogOutput},
    {"PWMfollowInfo", "PWM_ID_", &FollowTargets::pwm},
};

// ---- installation record keys
constexpr const char* kParamKey = "SOFTWARE\\Kelvane\\Param";
// Upper bound on the registered folders scanned, whatever AppNum says.
constexpr uint32_t kMaxRegisteredInstallations = 4096;

// The installation's own key is the base path with its index appended.
std::string InstallationKey(uint32_t index) { return "SOFTWARE\\Kelvane\\PInfo" + std::to_string(index); }

// Folder names compare without regard to ASCII case.
bool SameFolder(const std::string& a, const std::string& b) { return UpperAscii(a) == UpperAscii(b); }

// Rotates within 16 bits: 0x0041 by 1 gives 0x8020. Callers pass a rotation from 1 to 15.
char16_t RotateRight(char16_t unit, int r) { return char16_t(((unit >> r) | (unit << (16 - r))) & 0xFFFF); }

constexpr const char* kSoftInfo = "SOFTINFO";
// Four hex characters for each stored unit.
constexpr int kPasswordTextChars = 4 * kStoredPasswordUnits;

}  // namespace

// ---- models

bool ModelCatalogue::Load(const std::string& path) { return Load(ProfileFile(path)); }

// Both tables are cleared first, so a failed load leaves an empty catalogue.
bool ModelCatalogue::Load(const ProfileFile& pf) {
  series_.clear();
  by_code_.clear();
  const int num = ReadCount(pf, "TYPEINFO", "num", kMaxModelSeries);
  // With no series listed the catalogue is unusable, and start-up stops on it.
  if (num < 1) return false;
  for (int i = 0; i < num; ++i) {
    ModelSeries series;
    series.name = pf.ReadString("TYPEINFO", IndexedKey("xilie", i), "", kSeriesNameChars);
    // A series' models are listed in a section named after the upper-cased series name.
    const std::string section = UpperAscii(series.name);
    // A series with no models is still kept.
    const int models = ReadCount(pf, section.c_str(), "num", kMaxModelsPerSeries);
    for (int k = 0; k < models; ++k) {
      ControllerModel m;
      // A missing or unreadable code reads as 0; its counts then come from that code's section
      // name.
      m.code = ParseHexCode(pf.ReadString(section, IndexedKey("type", k), "", kModelCodeChars));
      const std::string model_section = ModelSectionName(m.code);
      m.axes = int16_t(pf.ReadInt(model_section, "naxis", 0));
      m.inputs = int16_t(pf.ReadInt(model_section, "in", 0));
      m.outputs = int16_t(pf.ReadInt(model_section, "out", 0));
      m.analogInputs = int16_t(pf.ReadInt(model_section, "ad", 0));
      m.analogOutputs = int16_t(pf.ReadInt(model_section, "da", 0));
      m.pwmOutputs = int16_t(pf.ReadInt(model_section, "pwm", 0));
      series.models.push_back(m);
      // With a duplicate code, emplace keeps the first entry in the lookup map, while both entries
      // stay in the series list.
      by_code_.emplace(m.code, m);
    }
    series_.push_back(std::move(series));
  }
  return true;
}

std::string ModelCatalogue::SeriesName(int index) const {
  return index >= 0 && size_t(index) < series_.size() ? series_[size_t(index)].name : std::string();
}

const ControllerModel* ModelCatalogue::Find(uint32_t code) const {
  auto it = by_code_.find(code);
  // The pointer stays valid only until the next Load clears the map.
  return it == by_code_.end() ? nullptr : &it->second;
}

const ControllerModel& ModelCatalogue::Lookup(uint32_t code) const {
  // Codes not in the catalogue get a value-initialized model, so every count accessor below has
  // something to read.
  static const ControllerModel kUnknown{};
  const ControllerModel* m = Find(code);
  return m ? *m : kUnknown;
}

int ModelCatalogue::Axes(uint32_t code) const { return Lookup(code).axes; }
int ModelCatalogue::Inputs(uint32_t code) const { return Lookup(code).inputs; }
int ModelCatalogue::Outputs(uint32_t code) const { return Lookup(code).outputs; }
int ModelCatalogue::AnalogInputs(uint32_t code) const { return Lookup(code).analogInputs; }
int ModelCatalogue::AnalogOutputs(uint32_t code) const { return Lookup(code).analogOutputs; }
int ModelCatalogue::PwmOutputs(uint32_t code) const { return Lookup(code).pwmOutputs; }

// Four uppercase hex digits: code 0x1A2 shows as "zEL01A2" and is read from section "ZEL01A2".
std::string ModelDisplayName(uint32_t code) { return FormatCode("zEL%04X", code); }
std::string ModelSectionName(uint32_t code) { return FormatCode("ZEL%04X", code); }

// ---- registers

bool RegisterCatalogue::Load(const std::string& path) { return Load(ProfileFile(path)); }

bool RegisterCatalogue::Load(const ProfileFile& pf) {
  entries_.clear();
  // A missing version counts as 1; any other version returns false with the catalogue empty.
  if (pf.ReadInt("RegInfo", "ver", 1) != 1) return false;
  const int num = ReadCount(pf, "RegInfo", "num", kMaxRegisterEntries);
  // An entry's position is its register id, as Find relies on.
  entries_.resize(size_t(num));
  for (int n = 0; n < num; ++n) {
    const std::string s = IndexedKey("Reg_ID_", n);
    RegisterInfo& r = entries_[size_t(n)];
    r.bit = pf.ReadInt(s, "bit", 0);
    r.addr = pf.ReadInt(s, "addr", 0);
    r.isG = pf.ReadInt(s, "isG", 1);
    // A missing factor keeps the entry's default.
    r.fac = pf.ReadReal(s, "fac", "", r.fac);
    r.name = pf.ReadString(s, "name", "", kCatalogueNameChars);
    r.tip = pf.ReadString(s, "tip", "", kCatalogueTipChars);
  }
  // A count of 0 returns false.
  return !entries_.empty();
}

const RegisterInfo* RegisterCatalogue::Find(int id) const {
  return id >= 0 && size_t(id) < entries_.size() ? &entries_[size_t(id)] : nullptr;
}

// ---- follow targets

bool LoadFollowTargets(const std::string& path, FollowTargets& targets) {
  return LoadFollowTargets(ProfileFile(path), targets);
}

bool LoadFollowTargets(const ProfileFile& pf, FollowTargets& targets) {
  for (const FollowList& fl : kFollowLists) {
    std::vector<FollowTarget>& list = targets.*fl.list;
    // Each list is rebuilt to its capped count; missing entries read as defaults. Loading never
    // fails.
    list.assign(size_t(ReadCount(pf, fl.info_section, "num", kMaxFollowTargets)), FollowTarget{});
    for (size_t n = 0; n < list.size(); ++n) {
      const std::string s = IndexedKey(fl.entry_prefix, int(n));
      FollowTarget& t = list[n];
      t.addr = pf.ReadInt(s, "addr", 0);
      t.isG = pf.ReadInt(s, "isG", 1);
      t.flag = pf.ReadInt(s, "flag", 0);
      // The register count is capped separately for each target.
      t.reg.resize(size_t(ReadCount(pf, s.c_str(), "regNum", kMaxFollowRegisters)));
      for (size_t k = 0; k < t.reg.size(); ++k) t.reg[k] = uint16_t(pf.ReadInt(s, IndexedKey("reg_", int(k)), 0));
      t.name = pf.ReadString(s, "name", "", kCatalogueNameChars);
      t.tip = pf.ReadString(s, "tip", "", kCatalogueTipChars);
    }
  }
  return true;
}

// ---- page-menu counts

bool LoadMenuOptions(const std::string& path, MenuOptions& options) {
  return LoadMenuOptions(ProfileFile(path), options);
}

bool LoadMenuOptions(const ProfileFile& pf, MenuOptions& options) {
  options.factor = std::min(pf.ReadInt("ITEMMENU", "factor", 0), 0);
  options.hand = std::min(pf.ReadInt("ITEMMENU", "hand", 0), 1);
  options.monitor = std::min(pf.ReadInt("ITEMMENU", "monitor", 0), 0);
  options.prog = std::min(pf.ReadInt("ITEMMENU", "prog", 0), 0);
  options.system = std::min(pf.ReadInt("ITEMMENU", "system", 0), 0);
  return true;
}

// ---- installation record

bool LoadInstallationRecord(const std::string& install_folder, InstallationRecord& record, bool may_register) {
  // Reset first, so every early return leaves a default record.
  record = InstallationRecord{};
  const std::string store_path = RegistryStore::DefaultPath();
  // The store is replaced whole by every write, so a reader that writes nothing needs no lock.
  std::unique_ptr<FileLock> lock;
  // Only a caller that may register takes the lock; if the lock wait gives up, the load fails and
  // the record stays at its defaults.
  if (may_register) {
    lock = std::make_unique<FileLock>(RegistryLockPath(store_path));
    if (lock->GaveUp()) return false;
  }
  RegistryStore store(store_path);
  bool existed = false;
  // The key may be created only when registering; `existed` tells a new key from an old one.
  if (store.OpenKey(kParamKey, may_register, &existed)) {
    const uint32_t count = existed ? store.ReadDword(kParamKey, "AppNum").value_or(0) : 0;
    bool found = false;
    for (uint32_t n = 0; n < std::min(count, kMaxRegisteredInstallations) && !found; ++n) {
      auto dir = store.ReadString(kParamKey, "AppDir" + std::to_string(n));
      if (dir && SameFolder(*dir, install_folder)) {
        record.index = n;
        found = true;
      }
    }
    // An unknown folder takes the next index: with AppNum 3 and no match, the index is 3, AppNum
    // becomes 4 and AppDir3 is set. A read-only caller gets index 3 with nothing written.
    if (!found) {
      record.index = count;
      if (may_register) {
        store.WriteDword(kParamKey, "AppNum", count + 1);
        store.WriteString(kParamKey, "AppDir" + std::to_string(count), install_folder);
      }
    }
  }
  const std::string key = InstallationKey(record.index);
  // The per-installation values are read only from a key that already existed; otherwise the reset
  // values stay.
  if (store.OpenKey(key, may_register, &existed) && existed) {
    record.mask = store.ReadDword(key, "Mask").value_or(record.mask);
    record.offset = store.ReadDword(key, "Offset").value_or(record.offset);
    for (int i = 0; i < 4; ++i)
      record.pef[size_t(i)] = store.ReadDword(key, "Pef" + std::to_string(i)).value_or(0);
  }
  return true;
}

bool SaveInstallationRecord(InstallationRecord& record) {
  // An unchanged record is not written and counts as saved.
  if (!record.changed) return true;
  const std::string store_path = RegistryStore::DefaultPath();
  FileLock lock(RegistryLockPath(store_path));
  if (lock.GaveUp()) return false;
  RegistryStore store(store_path);
  const std::string key = InstallationKey(record.index);
  // Writing stops at the first failure, and `changed` stays set so a later save tries again.
  bool ok = store.WriteDword(key, "Mask", record.mask) && store.WriteDword(key, "Offset", record.offset);
  for (int i = 0; i < 4 && ok; ++i) ok = store.WriteDword(key, "Pef" + std::to_string(i), record.pef[size_t(i)]);
  if (ok) record.changed = false;
  return ok;
}

// ---- access profiles

std::string EncodePasswordText(const std::u16string& units) {
  // Writes each unit as four hex digits, lowest nibble first, so 0x8020 becomes "0208". A zero
  // unit ends the text.
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (char16_t u : units) {
    if (u == 0) break;
    for (int d = 0; d < 4; ++d) text += kDigits[(u >> (4 * d)) & 0xF];
  }
  return text;
}

std::u16string DecodePasswordText(const std::string& text) {
  std::u16string units;
  // The inverse of EncodePasswordText, limited to kStoredPasswordUnits units. A short last group
  // is read with its missing digits as 0, and non-hex characters count as 0.
  for (size_t i = 0; i < text.size() && units.size() < size_t(kStoredPasswordUnits); i += 4) {
    uint32_t unit = 0;
    for (size_t d = 0; d < 4 && i + d < text.size(); ++d)
      unit |= uint32_t(std::max(HexDigit(text[i + d]), 0)) << (4 * d);
    if (unit == 0) break;  // a zero code unit ends the password
    units += char16_t(unit);
  }
  return units;
}

std::u16string PasswordScramble(const std::u16string& typed, int32_t profile_offset, bool with_installation,
                                uint32_t installation_offset) {
  // Only the first 10 typed units are scrambled, and a zero unit ends the text early.
  constexpr size_t kTypedUnits = 10;
  int64_t sum = int64_t(profile_offset) + (with_installation ? int64_t(installation_offset) : 0);
  // A profile offset of -3 with no installation offset gives 13. A sum of 32 gives 0, which
  // becomes 1 so that every unit is always rotated.
  int r = int(((sum % 16) + 16) % 16);  // a negative rotation still gives 0..15
  if (r == 0) r = 1;
  std::u16string out;
  for (size_t i = 0; i < typed.size() && i < kTypedUnits && typed[i] != 0; ++i) out += RotateRight(typed[i], r);
  return out;
}

// Compares up to 8 units with missing positions read as 0. A shared zero ends the comparison as a
// match, so two empty strings match, and units beyond the eighth are ignored.
bool PasswordMatches(const std::u16string& scrambled_typed, const std::u16string& stored) {
  for (size_t i = 0; i < 8; ++i) {
    char16_t a = i < scrambled_typed.size() ? scrambled_typed[i] : 0;
    char16_t b = i < stored.size() ? stored[i] : 0;
    if (a != b) return false;
    if (a == 0) return true;
  }
  return true;
}

ProfileCheck LoadAccessProfiles(const std::string& path, const InstallationRecord& record,
                                AccessProfiles& profiles) {
  return LoadAccessProfiles(ProfileFile(path), record, profiles);
}

ProfileCheck LoadAccessProfiles(const ProfileFile& pf, const InstallationRecord& record, AccessProfiles& profiles) {
  profiles.id = pf.ReadInt(kSoftInfo, "ID", 0);
  // At least one profile is kept, even when the file is empty.
  const int num = std::clamp(pf.ReadInt(kSoftInfo, "num", 1), 1, kMaxAccessProfiles);
  profiles.profiles.assign(size_t(num), AccessProfile{});
  for (int n = 0; n < num; ++n) {
    const std::string s = IndexedKey("INFO_ID", n);
    AccessProfile& p = profiles.profiles[size_t(n)];
    // A missing mk of -1 sets every permission bit once GateOf reads it as unsigned.
    p.mk = pf.ReadInt(s, "mk", -1);
    p.offset = pf.ReadInt(s, "offset", int32_t(kDefaultProfileOffset));
    for (int i = 0; i < kPasswordSlots; ++i)
      p.info[size_t(i)] = DecodePasswordText(pf.ReadString(s, IndexedKey("info", i), "", kPasswordTextChars));
  }
  const AccessProfile active = GetActiveProfile(profiles);
  static const ProfileCheck kMismatch[] = {ProfileCheck::kSystemMismatch, ProfileCheck::kFactoryMismatch,
                                           ProfileCheck::kProgramMismatch};
  // The first three slots are checked in order, and the first slot whose first stored unit differs
  // from the record's pef decides the result; an empty slot counts as 0.
  for (int i = 0; i < 3; ++i) {
    const std::u16string& info = active.info[size_t(i)];
    const uint32_t first = info.empty() ? 0 : info[0];
    if (first != record.pef[size_t(i)]) return kMismatch[i];
  }
  return ProfileCheck::kOk;
}

bool SaveAccessProfiles(const std::string& path, const AccessProfiles& profiles, InstallationRecord& record) {
  // Each profile's section is deleted before it is rewritten, so no stale keys are left in it.
  const bool saved = EditSettingsFile(path, SettingsHeader::kShortB, [&](ProfileFile& pf) {
    WriteInt(pf, kSoftInfo, "ID", profiles.id);
    WriteInt(pf, kSoftInfo, "num", int64_t(profiles.profiles.size()));
    for (size_t n = 0; n < profiles.profiles.size(); ++n) {
      const std::string s = IndexedKey("INFO_ID", int(n));
      const AccessProfile& p = profiles.profiles[n];
      pf.DeleteSection(s);
      WriteInt(pf, s.c_str(), "mk", p.mk);
      WriteInt(pf, s.c_str(), "offset", p.offset);
      for (int i = 0; i < kPasswordSlots; ++i)
        WriteText(pf, s.c_str(), IndexedKey("info", i), EncodePasswordText(p.info[size_t(i)]), true);
    }
  });
  // The record is saved even when the file edit failed; the result is true only when both succeed.
  const bool recorded = SaveInstallationRecord(record);
  return saved && recorded;
}

AccessProfile GetActiveProfile(const AccessProfiles& profiles) {
  // No profiles give a default profile rather than an index into an empty list.
  if (profiles.profiles.empty()) return AccessProfile{};
  return profiles.profiles[profiles.ActiveIndex()];
}

void SetActiveProfile(AccessProfiles& profiles, const AccessProfile& profile) {
  // Setting on an empty list first adds the one profile it writes to.
  if (profiles.profiles.empty()) profiles.profiles.emplace_back();
  profiles.profiles[profiles.ActiveIndex()] = profile;
}

// The slot number is the bit index in both mk and the record's mask.
uint32_t PasswordBit(PasswordSlot slot) { return 1u << int(slot); }

PasswordGate GateOf(const AccessProfiles& profiles, const InstallationRecord& record, PasswordSlot slot) {
  PasswordGate gate;
  const AccessProfile profile = GetActiveProfile(profiles);
  const uint32_t bit = PasswordBit(slot);
  // A profile without the slot's bit in mk is refused before its password is looked at.
  if ((uint32_t(profile.mk) & bit) == 0) {
    gate.decision = GateDecision::kNoPermission;
    return gate;
  }
  gate.stored = profile.info[size_t(slot)];
  // An empty stored password returns the gate with its default decision and no scramble
  // parameters.
  if (gate.stored.empty()) return gate;
  gate.decision = GateDecision::kAskPassword;
  gate.profile_offset = profile.offset;
  // The installation offset joins the scramble only when the record's mask has this slot's bit.
  gate.with_installation = (record.mask & bit) != 0;
  gate.installation_offset = record.offset;
  return gate;
}

std::u16string PasswordGate::Scramble(const std::u16string& typed) const {
  return PasswordScramble(typed, profile_offset, with_installation, installation_offset);
}

namespace {

// Scrambles the typed text the way the slot's password is stored and compares.
bool TypedMatchesStored(const AccessProfile& active, const InstallationRecord& record, PasswordSlot slot,
                        const std::string& typed) {
  const bool with_installation = (record.mask & PasswordBit(slot)) != 0;
  return PasswordMatches(PasswordScramble(Utf8ToUtf16(typed), active.offset, with_installation, record.offset),
                         active.info[size_t(slot)]);
}

}  // namespace

bool PasswordAccepted(const AccessProfiles& profiles, const InstallationRecord& record, PasswordSlot slot,
                      const std::string& typed) {
  const AccessProfile active = GetActiveProfile(profiles);
  // A slot with no stored password accepts any typed text.
  return active.info[size_t(slot)].empty() || TypedMatchesStored(active, record, slot, typed);
}

std::string PasswordChangeMessage(PasswordChange result) {
  static const struct {
    PasswordChange result;
    const char* text;
  } kTexts[] = {
      {PasswordChange::kOk, "密码设置成功！"},
      {PasswordChange::kWrongOld, "密码错误， 请重新输入旧密码！"},
      {PasswordChange::kTooLong, "密码太长，请重新设置！"},
      {PasswordChange::kMismatch, "2次设置的密码不同，请重新设置！"},
  };
  for (const auto& t : kTexts)
    if (t.result == result) return Tr(t.text);
  // A result without a text gives an empty string.
  return std::string();
}

PasswordChange ChangePassword(AccessProfiles& profiles, InstallationRecord& record, PasswordSlot slot,
                              const std::string& old_password, const std::string& new_password,
                              const std::string& confirm) {
  constexpr size_t kMaxPasswordChars = 8;
  // The old password is always checked: with nothing stored, only an empty old password matches,
  // since any typed unit differs from the stored 0.
  if (Utf16Length(old_password) > kMaxPasswordChars ||
      !TypedMatchesStored(GetActiveProfile(profiles), record, slot, old_password))
    return PasswordChange::kWrongOld;
  const std::u16string typed_new = Utf8ToUtf16(new_password);
  // Lengths are counted in UTF-16 units, and the confirmation's length is checked before the two
  // are compared.
  if (typed_new.size() > kMaxPasswordChars || Utf16Length(confirm) > kMaxPasswordChars)
    return PasswordChange::kTooLong;
  // New and confirmation are compared byte for byte as UTF-8.
  if (new_password != confirm) return PasswordChange::kMismatch;

  AccessProfile active = GetActiveProfile(profiles);
  const uint32_t bit = PasswordBit(slot);
  // An empty new password clears the slot's mask bit. It then scrambles to an empty stored text,
  // so the slot has no password and its pef becomes 0.
  if (typed_new.empty()) {
    record.mask &= ~bit;
  } else {
    record.mask |= bit;
  }
  std::u16string& stored = active.info[size_t(slot)];
  // The updated mask is used here, so a non-empty new password is always scrambled with the
  // installation offset.
  stored = PasswordScramble(typed_new, active.offset, (record.mask & bit) != 0, record.offset);
  SetActiveProfile(profiles, active);
  // pef follows the new first stored unit so the next profile load matches. Nothing is written
  // here; SaveAccessProfiles stores both.
  record.pef[size_t(slot)] = stored.empty() ? 0 : stored[0];
  record.changed = true;
  return PasswordChange::kOk;
}

}  // namespace zel
