#pragma once
// The catalogues delivered with an installation (controller models "\data\sd8.isd", controller
// registers "\data\sd6.isd", follow targets "\data\sd5.isd", page-menu counts "\data\zelCtr.ini"), the
// access profiles with their page passwords ("\data\sd7.isd") and the per-installation record that
// guards those passwords (file-backed registry store).
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace zel {

class ProfileFile;

// ---- controller models (sd8.isd)

struct ControllerModel {
  uint32_t code = 0;
  int16_t axes = 0;
  int16_t inputs = 0;
  int16_t outputs = 0;
  int16_t analogInputs = 0;
  int16_t analogOutputs = 0;
  int16_t pwmOutputs = 0;
};

struct ModelSeries {
  std::string name;
  std::vector<ControllerModel> models;
};

// Stored counts are cut to these, so a damaged count never makes the loader loop or allocate without end.
constexpr int kMaxModelSeries = 256;
constexpr int kMaxModelsPerSeries = 1024;

class ModelCatalogue {
 public:
  // Reads the catalogue; false (and an empty catalogue) when TYPEINFO lists no series.
  bool Load(const std::string& path);
  bool Load(const ProfileFile& pf);  // from a document read before

  const std::vector<ModelSeries>& Series() const { return series_; }
  std::string SeriesName(int index) const;  // "" out of range
  // The model of a code, nullptr when the catalogue does not list it.
  const ControllerModel* Find(uint32_t code) const;
  // Counts of a code, 0 for a code not in the catalogue. Lookups go through an index built at load
  // time, so repeated lookups are cheap and safe from any thread.
  int Axes(uint32_t code) const;
  int Inputs(uint32_t code) const;
  int Outputs(uint32_t code) const;
  int AnalogInputs(uint32_t code) const;
  int AnalogOutputs(uint32_t code) const;
  int PwmOutputs(uint32_t code) const;

 private:
  const ControllerModel& Lookup(uint32_t code) const;
  std::vector<ModelSeries> series_;
  std::unordered_map<uint32_t, ControllerModel> by_code_;  // first model of each code
};

// "zEL%04X": the name the user sees; "ZEL%04X": the model's section in sd8.isd.
std::string ModelDisplayName(uint32_t code);
std::string ModelSectionName(uint32_t code);

// ---- controller registers (sd6.isd)

struct RegisterInfo {
  int32_t bit = 0;
  int32_t addr = 0;
  int32_t isG = 1;     // 1 global register, 0 per-axis register
  double fac = 0.0;    // the user's value is multiplied by it before it is sent
  std::string name;    // at most 63 characters
  std::string tip;     // at most 127 characters
};
constexpr int kMaxRegisterEntries = 4096;

class RegisterCatalogue {
 public:
  // Only format version 1 is read; any other leaves the catalogue empty. Returns whether it holds entries.
  bool Load(const std::string& path);
  bool Load(const ProfileFile& pf);  // from a document read before
  const std::vector<RegisterInfo>& Entries() const { return entries_; }
  // The entry of an identifier (its position); nullptr when the catalogue has no such entry.
  const RegisterInfo* Find(int id) const;

 private:
  std::vector<RegisterInfo> entries_;
};

// ---- follow targets (sd5.isd)

struct FollowTarget {
  int32_t addr = 0;
  int32_t isG = 1;
  int32_t flag = 0;             // how the follow encoders scale the value: 0, 1 or 3
  std::vector<uint16_t> reg;    // the extra register numbers (regNum of them)
  std::string name;             // at most 63 characters
  std::string tip;              // at most 127 characters
};
constexpr int kMaxFollowTargets = 1024;
constexpr int kMaxFollowRegisters = 256;

struct FollowTargets {
  std::vector<FollowTarget> analogInput;   // ADfollowInfo / AD_ID_%d
  std::vector<FollowTarget> analogOutput;  // DAfollowInfo / DA_ID_%d
  std::vector<FollowTarget> pwm;           // PWMfollowInfo / PWM_ID_%d
};
bool LoadFollowTargets(const std::string& path, FollowTargets& targets);
bool LoadFollowTargets(const ProfileFile& pf, FollowTargets& targets);

// ---- page-menu counts (zelCtr.ini, section ITEMMENU)

// Added to the number of sub-page buttons of each menu item; only 0 or negative (diagnosis up to 1).
struct MenuOptions {
  int32_t factor = 0;
  int32_t hand = 0;
  int32_t monitor = 0;
  int32_t prog = 0;
  int32_t system = 0;
};
bool LoadMenuOptions(const std::string& path, MenuOptions& options);
bool LoadMenuOptions(const ProfileFile& pf, MenuOptions& options);

// ---- installation record (file-backed registry store)

constexpr uint32_t kDefaultInstallationOffset = 5;  // the installation rotation
constexpr uint32_t kDefaultProfileOffset = 3;       // the profile rotation

struct InstallationRecord {
  uint32_t index = 0;   // this installation's n of AppDir%d / PInfo%d
  uint32_t mask = 0xFFFFFFFFu;
  uint32_t offset = kDefaultInstallationOffset;
  std::array<uint32_t, 4> pef{};  // first stored code unit of info0..info3
  bool changed = false;           // set when a password change altered it; cleared by a save
};
// Finds or registers `install_folder` under SOFTWARE\Kelvane\Param and reads its PInfo%d key. A store
// that cannot be opened leaves the defaults (index 0) and nothing is written. Without `may_register`
// nothing is written at all (not even the lock file): a folder not yet registered gets the index its
// registration would take, with the defaults.
bool LoadInstallationRecord(const std::string& install_folder, InstallationRecord& record, bool may_register = true);
// Writes Mask, Offset and Pef0..Pef3 when the record changed.
bool SaveInstallationRecord(InstallationRecord& record);

// ---- access profiles (sd7.isd)

constexpr int kPasswordSlots = 4;        // info0 system, info1 factory, info2 program editing, info3 spare
constexpr int kStoredPasswordUnits = 9;  // code units kept of a stored password
constexpr int kMaxAccessProfiles = 256;

// Permission bits of `mk`.
constexpr int32_t kMayOpenSystem = 1, kMayOpenFactory = 2, kMayOpenProgram = 4;

struct AccessProfile {
  int32_t mk = -1;
  int32_t offset = int32_t(kDefaultProfileOffset);
  std::array<std::u16string, kPasswordSlots> info;  // scrambled code units; empty = no password
};

// Never empty: a stored count below 1 still gives one default profile. A stored ID that names no
// profile is kept as it is (and written back unchanged) but profile 0 acts as the active one.
struct AccessProfiles {
  int32_t id = 0;  // the active profile as stored
  std::vector<AccessProfile> profiles{AccessProfile{}};
  size_t ActiveIndex() const { return id >= 0 && size_t(id) < profiles.size() ? size_t(id) : 0; }
};

// Result of LoadAccessProfiles: 0 all agree, else the first password slot (1..3) that disagrees.
enum class ProfileCheck { kOk = 0, kSystemMismatch = 1, kFactoryMismatch = 2, kProgramMismatch = 3 };

ProfileCheck LoadAccessProfiles(const std::string& path, const InstallationRecord& record,
                                AccessProfiles& profiles);
ProfileCheck LoadAccessProfiles(const ProfileFile& pf, const InstallationRecord& record, AccessProfiles& profiles);
// Writes sd7.isd (short header B), then the installation record if it changed.
bool SaveAccessProfiles(const std::string& path, const AccessProfiles& profiles, InstallationRecord& record);
// A copy of the active profile, and storing such a copy back.
AccessProfile GetActiveProfile(const AccessProfiles& profiles);
void SetActiveProfile(AccessProfiles& profiles, const AccessProfile& profile);

// Password texts: four hexadecimal digits per code unit, least significant digit first.
std::string EncodePasswordText(const std::u16string& units);
std::u16string DecodePasswordText(const std::string& text);

// Scrambles a typed password (at most 10 code units) with the rotation (profile + optionally the
// installation offset) mod 16, 0 taken as 1: each code unit rotated right within 16 bits.
std::u16string PasswordScramble(const std::u16string& typed, int32_t profile_offset, bool with_installation,
                                uint32_t installation_offset);
// Compares a scrambled typed password with a stored one over at most 8 code units.
bool PasswordMatches(const std::u16string& scrambled_typed, const std::u16string& stored);

// ---- password gate and password change

// The three guarded groups: the password slot (info index) and its bit in `mk` and in the record's Mask.
enum class PasswordSlot { kSystem = 0, kFactory = 1, kProgram = 2 };
uint32_t PasswordBit(PasswordSlot slot);  // 1, 2, 4

// The gate before a guarded group opens, in its order: a profile without the group's permission bit
// in `mk` is refused; a group without a password opens; otherwise the password is asked for, and
// `Accepts` tells whether the code units typed in the prompt match the stored one.
enum class GateDecision { kOpen, kNoPermission, kAskPassword };
struct PasswordGate {
  GateDecision decision = GateDecision::kOpen;
  std::u16string stored;  // the stored password (kAskPassword)
  int32_t profile_offset = 0;
  bool with_installation = false;
  uint32_t installation_offset = 0;
  // The typed code units scrambled the way `stored` was.
  std::u16string Scramble(const std::u16string& typed) const;
};
PasswordGate GateOf(const AccessProfiles& profiles, const InstallationRecord& record, PasswordSlot slot);

// The gate before a group opens: true when the group's password is empty or `typed` (UTF-8) matches it.
bool PasswordAccepted(const AccessProfiles& profiles, const InstallationRecord& record, PasswordSlot slot,
                      const std::string& typed);

enum class PasswordChange {
  kOk,         // "密码设置成功！"
  kWrongOld,   // "密码错误， 请重新输入旧密码！"
  kTooLong,    // "密码太长，请重新设置！"
  kMismatch,   // "2次设置的密码不同，请重新设置！"
};
std::string PasswordChangeMessage(PasswordChange result);

// Changes the password of a group: checks the old one, then stores the new one scrambled with the
// installation rotation (both empty: clears it), updates the record's Mask bit and Pef mirror and marks
// the record changed. The caller saves with SaveAccessProfiles when its page is left.
PasswordChange ChangePassword(AccessProfiles& profiles, InstallationRecord& record, PasswordSlot slot,
                              const std::string& old_password, const std::string& new_password,
                              const std::string& confirm);

}  // namespace zel
