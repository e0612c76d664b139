/*
 * Loads and writes the system settings file and the variable initial-value file through
 * ProfileFile, and applies the naming pages' checks. LoadDevice range-checks the connection
 * values. LoadInstructions fills the shown list and the instruction names, LoadAliases fills the
 * variable aliases, and LoadPortNames fills each port table. Names go into the caller's
 * NameTables, not into SystemSettings. Each Save function runs writers inside EditSettingsFile
 * through UpdateSystemFile. All writers except WriteDevice delete their section first, so keys
 * left from an older, longer list disappear. CheckSystemBackup builds a reference from the
 * writers' smallest output, and the User* functions validate input, change tables and set dirty
 * flags.
 */
#include "settings/system_settings.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/controller_rules.h"
#include "core/name_tables.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "settings/profile_file.h"
#include "settings/settings_io.h"
#include "platform/translation.h"

namespace zel {

namespace {

constexpr const char* kDevice = "DEVICE";
constexpr const char* kCmd = "CMD";
constexpr const char* kGvarName = "GVAR_NAME";
constexpr const char* kGvarInit = "GVAR_INIT";

// The port name sections: section, key prefix, name table and number of entries.
struct PortSection {
  PortKind kind;
  const char* section;
  const char* key_prefix;
  NameTable table;
  int count;
};
// Indexed by the PortKind value through PortSectionOf, so the order must match the enum: input,
// output, axis signal.
const PortSection kPortSections[] = {
    {PortKind::kInput, "INPUT_NAME", "input_", NameTable::kInput, int(kInputNameEntries)},
    {PortKind::kOutput, "OUTPUT_NAME", "output_", NameTable::kOutput, int(kOutputNameEntries)},
    {PortKind::kAxisSignal, "AIO_NAME", "aio_", NameTable::kAxisPort, int(kAxisPortNameEntries)},
};
const PortSection& PortSectionOf(PortKind kind) { return kPortSections[int(kind)]; }

struct NamingText {
  NamingResult result;
  const char* text;
  int limit;  // the number put into the text's %d, 0 when it has none
};
// NamingMessage searches this table by result. Texts with a nonzero limit are printf formats whose
// %d gets that limit.
const NamingText kNamingTexts[] = {
    {NamingResult::kOk, "", 0},
    {NamingResult::kNoInstructionSelected, "请先选择需要改名的指令！", 0},
    {NamingResult::kNoPortSelected, "请先选择需要改名的端口！", 0},
    {NamingResult::kInstructionNameTooLong, "多于%d个字符！", kInstructionRenameChars},
    {NamingResult::kPortNameTooLong, "多于%d个字符！", kPortNameChars},
    {NamingResult::kDuplicateInstruction, "此指令名称已存在！", 0},
    {NamingResult::kVariableOutOfRange, "全局变量ID超出范围！", 0},
    {NamingResult::kAliasTooLong, "输入的别名超过%d个字符！", kVariableAliasChars},
};

// Renaming changes names only, so the default table tells which codes have a record.
bool HasInstructionRecord(int type) {
  // Built once, on the first call, from the default instruction table, then sorted so
  // binary_search can be used.
  static const std::vector<int32_t> kCodes = [] {
    std::vector<int32_t> codes;
    for (const NameEntry& e : DefaultNameTable(NameTable::kInstruction)) codes.push_back(e.code);
    std::sort(codes.begin(), codes.end());
    return codes;
  }();
  return std::binary_search(kCodes.begin(), kCodes.end(), type);
}

// A connection value the ports, the baud list or the frames cannot carry is replaced by its default and
// reported (when `problems` is given).
int32_t ReadDeviceValue(const ProfileFile& pf, const char* key, int32_t low, int32_t high, int32_t fallback,
                        SettingsProblems* problems) {
  // The value is read with the default, so a missing key gives the default without a problem
  // entry.
  const int32_t value = pf.ReadInt(kDevice, key, fallback);
  if (value >= low && value <= high) return value;
  // Example: com=0 lies outside 1..255, so 1 is used and a problem naming "com=0", the range
  // 1..255 and the replacement 1 is added against the file's path.
  if (problems)
    problems->push_back({pf.Path(), std::string(key) + "=" + std::to_string(value) + Tr(" 超出 ") + std::to_string(low) +
                                        ".." + std::to_string(high) + Tr("，改用 ") + std::to_string(fallback)});
  return fallback;
}

void LoadDevice(const ProfileFile& pf, SystemSettings& ss, SettingsProblems* problems = nullptr) {
  // The narrowing casts keep the value because the checked ranges fit in 8 bits.
  ss.com = uint8_t(ReadDeviceValue(pf, "com", 1, 255, 1, problems));
  ss.baud = uint8_t(ReadDeviceValue(pf, "baud", 0, int32_t(kConnectionBauds.size()) - 1, 2, problems));
  ss.devID = ReadDeviceValue(pf, "devID", kMinDeviceId, kMaxDeviceId, 1, problems);
  // devType is taken unchecked. fastLine is reduced to 0 or 1, so any nonzero stored value means
  // 1.
  ss.devType = pf.ReadInt(kDevice, "devType", 0);
  ss.fastLine = pf.ReadInt(kDevice, "fastLine", 0) != 0 ? 1 : 0;
}

void WriteDevice(ProfileFile& pf, const SystemSettings& ss) {
  WriteInt(pf, kDevice, "com", ss.com);
  WriteInt(pf, kDevice, "baud", ss.baud);
  WriteInt(pf, kDevice, "devID", ss.devID);
  WriteInt(pf, kDevice, "devType", ss.devType);
  WriteInt(pf, kDevice, "fastLine", ss.fastLine);
}

void LoadInstructions(const ProfileFile& pf, SystemSettings& ss, NameTables& names) {
  // A stored count above the list's 256 entries is cut to 256.
  const int show_num = std::min(pf.ReadInt(kCmd, "showNum", 0), kShownInstructionCapacity);
  // Zero, negative or missing counts give the default list. The value is also capped at 256 above.
  if (show_num <= 0) {
    ss.showID = DefaultShownInstructions();
  } else {
    // Cleared first so the list ends with 0 after the stored entries, matching the "ended by the
    // first 0" rule. Each value is cut to 16 bits by the cast.
    ss.showID.fill(0);
    for (int n = 0; n < show_num; ++n) ss.showID[n] = uint16_t(pf.ReadInt(kCmd, IndexedKey("showID_", n), 0));
  }
  // Without a CMD section every name takes its default. With the section, a missing key still
  // falls back to the default. Types without a default record are never set.
  const bool stored = pf.HasSection(kCmd);
  for (int type = 0; type < int(kInstructionNameEntries); ++type) {
    if (!HasInstructionRecord(type)) continue;
    const std::string fallback = DefaultName(NameTable::kInstruction, type);
    names.Set(NameTable::kInstruction, type,
              stored ? pf.ReadString(kCmd, IndexedKey("Name_", type), fallback, kInstructionNameChars) : fallback);
  }
}

// Sections that are not there give their defaults without a lookup per key.
void LoadAliases(const ProfileFile& pf, SystemSettings& ss) {
  if (!pf.HasSection(kGvarName)) {
    ss.gvarName.fill(std::string());
    return;
  }
  // Each of the 1024 aliases is read, and a missing key gives "".
  for (int n = 0; n < kGlobalVariableCount; ++n)
    ss.gvarName[n] = pf.ReadString(kGvarName, IndexedKey("id_", n), "", kVariableAliasChars);
}

void LoadPortNames(const ProfileFile& pf, const PortSection& ps, NameTables& names) {
  // As with instructions, a missing section gives all defaults, and a missing key gives that
  // entry's default.
  const bool stored = pf.HasSection(ps.section);
  for (int i = 0; i < ps.count; ++i) {
    names.Set(ps.table, i,
              stored ? pf.ReadString(ps.section, IndexedKey(ps.key_prefix, i), DefaultName(ps.table, i), kPortNameChars)
                     : DefaultName(ps.table, i));
  }
}

void WriteInstructions(ProfileFile& pf, const SystemSettings& ss, const NameTables& names) {
  // Deleting the whole section drops showID keys beyond the new count and any Name_ keys no longer
  // written.
  pf.DeleteSection(kCmd);
  int written = 0;
  // Stops at the first 0 or at 256 entries, so showNum always equals the number of showID keys
  // written.
  for (; written < kShownInstructionCapacity && ss.showID[written] != 0; ++written)
    WriteInt(pf, kCmd, IndexedKey("showID_", written), ss.showID[written]);
  WriteInt(pf, kCmd, "showNum", written);
  // Starts at 1, so the empty instruction's record 0 is never written. Types for which Lookup
  // fails get no key.
  for (int type = 1; type < int(kInstructionNameEntries); ++type) {
    std::string name;
    if (names.Lookup(NameTable::kInstruction, type, name)) WriteText(pf, kCmd, IndexedKey("Name_", type), name);
  }
}

void WriteAliases(ProfileFile& pf, const SystemSettings& ss) {
  pf.DeleteSection(kGvarName);
  // skip_empty leaves variables without an alias out of the file. LoadAliases reads their missing
  // keys back as "".
  for (int n = 0; n < kGlobalVariableCount; ++n) WriteText(pf, kGvarName, IndexedKey("id_", n), ss.gvarName[n], true);
}

void WritePortNames(ProfileFile& pf, const PortSection& ps, const NameTables& names) {
  pf.DeleteSection(ps.section);
  for (int i = 0; i < ps.count; ++i) {
    std::string name;
    // The Lookup result is not checked: a missing entry leaves name empty, and the key is still
    // written because skip_empty is off.
    names.Lookup(ps.table, i, name);
    WriteText(pf, ps.section, IndexedKey(ps.key_prefix, i), name);
  }
}

// Opens the system settings file (created with its header when missing), applies the writer, saves.
template <class Write>
bool UpdateSystemFile(const std::string& path, Write write) {
  return EditSettingsFile(path, SettingsHeader::kSystem, write);
}

}  // namespace

SystemSettings::SystemSettings() : showID(DefaultShownInstructions()) {}

std::array<uint16_t, kShownInstructionCapacity> DefaultShownInstructions() {
  std::array<uint16_t, kShownInstructionCapacity> list{};
  int n = 0;
  const std::vector<NameEntry>& table = DefaultNameTable(NameTable::kInstruction);
  // Every named record but the empty instruction (record 0), in table order.
  for (size_t i = 1; i < table.size() && n < kShownInstructionCapacity; ++i)
    if (table[i].code != 0 && !table[i].name.empty()) list[n++] = uint16_t(table[i].code);
  return list;
}

bool LoadSystemSettings(const std::string& path, SystemSettings& ss, NameTables& names) {
  return LoadSystemSettings(ProfileFile(path), ss, names);
}

// Always true: every value either loads or falls back to its default.
bool LoadSystemSettings(const ProfileFile& pf, SystemSettings& ss, NameTables& names, SettingsProblems* problems) {
  LoadDevice(pf, ss, problems);
  LoadInstructions(pf, ss, names);
  LoadAliases(pf, ss);
  for (const PortSection& ps : kPortSections) LoadPortNames(pf, ps, names);
  return true;
}

bool RestoreSystemBackup(const std::string& path, SystemSettings& ss, NameTables& names) {
  ProfileFile pf(path);
  // Checked before any change, so an unreadable file leaves ss and names as they were. The
  // connection and the axis signal names are not touched.
  if (!pf.Loaded()) return false;
  LoadInstructions(pf, ss, names);
  LoadAliases(pf, ss);
  LoadPortNames(pf, PortSectionOf(PortKind::kInput), names);
  LoadPortNames(pf, PortSectionOf(PortKind::kOutput), names);
  return true;
}

BackupCheck CheckSystemBackup(const std::string& path) {
  // An empty shown list and empty name tables give the smallest output the backup writers can
  // produce. That output becomes the reference of sections and keys that CheckBackupFile expects.
  SystemSettings shortest;
  shortest.showID.fill(0);
  const NameTables names;
  ProfileFile reference("", "");
  WriteInstructions(reference, shortest, names);
  WriteAliases(reference, shortest);
  WritePortNames(reference, PortSectionOf(PortKind::kInput), names);
  WritePortNames(reference, PortSectionOf(PortKind::kOutput), names);
  return CheckBackupFile(path, SettingsHeader::kSystem, reference);
}

bool SaveDevice(const std::string& path, const SystemSettings& ss) {
  return UpdateSystemFile(path, [&](ProfileFile& pf) { WriteDevice(pf, ss); });
}

bool EditDevice(const std::string& path, SystemSettings& ss, const std::function<void(SystemSettings&)>& change) {
  return UpdateSystemFile(path, [&](ProfileFile& pf) {
    // The connection is read from the file's current content inside the edit, so ss is overwritten
    // before change runs. No problems list is passed, so out-of-range values are replaced without
    // a report.
    LoadDevice(pf, ss);
    change(ss);
    WriteDevice(pf, ss);
  });
}

bool SaveInstructionNames(const std::string& path, const SystemSettings& ss, const NameTables& names) {
  return UpdateSystemFile(path, [&](ProfileFile& pf) { WriteInstructions(pf, ss, names); });
}

bool SaveVariableAliases(const std::string& path, const SystemSettings& ss) {
  return UpdateSystemFile(path, [&](ProfileFile& pf) { WriteAliases(pf, ss); });
}

bool SavePortNames(const std::string& path, PortKind kind, const NameTables& names) {
  return UpdateSystemFile(path, [&](ProfileFile& pf) { WritePortNames(pf, PortSectionOf(kind), names); });
}

bool SaveSystemBackup(const std::string& path, const SystemSettings& ss, const NameTables& names) {
  return UpdateSystemFile(path, [&](ProfileFile& pf) {
    WriteInstructions(pf, ss, names);
    WriteAliases(pf, ss);
    WritePortNames(pf, PortSectionOf(PortKind::kInput), names);
    WritePortNames(pf, PortSectionOf(PortKind::kOutput), names);
  });
}

bool LoadVariableInitList(const std::string& path, VariableInitList& list) {
  return LoadVariableInitList(ProfileFile(path), list);
}

bool LoadVariableInitList(const ProfileFile& pf, VariableInitList& list) {
  // The count is cut to 0..1024.
  const int num = ReadCount(pf, kGvarInit, "num", kGlobalVariableCount);
  // Entries start default-built, so each value passed to ReadRealKey as `current` is 0.0. A text
  // that is not a number therefore also gives 0.0.
  list.entries.assign(size_t(num), VariableInit{});
  for (int n = 0; n < num; ++n) {
    VariableInit& v = list.entries[n];
    v.id = pf.ReadInt(kGvarInit, IndexedKey("id", n), 0);
    v.value = ReadRealKey(pf, kGvarInit, IndexedKey("data", n), 0.0, v.value);
  }
  return true;
}

bool SaveVariableInitList(const std::string& path, const VariableInitList& list) {
  return EditSettingsFile(path, SettingsHeader::kVariable, [&](ProfileFile& pf) {
    // Deleting first drops idN/dataN keys beyond a shorter new list.
    pf.DeleteSection(kGvarInit);
    WriteInt(pf, kGvarInit, "num", int64_t(list.entries.size()));
    for (size_t n = 0; n < list.entries.size(); ++n) {
      WriteInt(pf, kGvarInit, IndexedKey("id", int(n)), list.entries[n].id);
      WriteReal(pf, kGvarInit, IndexedKey("data", int(n)), list.entries[n].value);
    }
  });
}

std::string SystemSettingsPath(const std::string& install_folder) {
  return JoinPath(install_folder, "data/sd2.isd");
}
std::string VariableInitPath(const std::string& install_folder) { return JoinPath(install_folder, "data/sd3.isd"); }

std::optional<VariableInit> GetVariableInit(const VariableInitList& list, int n) {
  // Negative indexes and indexes at or past the count give nullopt.
  if (n < 0 || size_t(n) >= list.entries.size()) return std::nullopt;
  return list.entries[size_t(n)];
}

std::string VariableAlias(const SystemSettings& ss, int number) {
  if (number < 0 || number >= kGlobalVariableCount) return std::string();
  return ss.gvarName[number];
}

std::string NamingMessage(NamingResult result) {
  for (const NamingText& t : kNamingTexts) {
    if (t.result != result) continue;
    // Texts without a limit are returned translated as they are.
    if (t.limit == 0) return Tr(t.text);
    char buf[128];
    // The translated text is the format. Results longer than 127 bytes are cut by the 128-byte
    // buffer.
    std::snprintf(buf, sizeof buf, Tr(t.text), t.limit);
    return buf;
  }
  return std::string();
}

NamingResult UserRenameInstruction(NameTables& names, DirtyFlags& dirty, int type, const std::string& name) {
  // Types outside the default table count as "nothing selected", so only built-in records can be
  // renamed.
  if (type < 0 || !HasInstructionRecord(type)) return NamingResult::kNoInstructionSelected;
  // Length is counted in UTF-16 units, so one Chinese character counts as 1. An 11-character name
  // is refused before the empty check.
  if (Utf16Length(name) > size_t(kInstructionRenameChars)) return NamingResult::kInstructionNameTooLong;
  if (name.empty()) return UserRestoreInstructionName(names, dirty, type);
  // An entry's own code is skipped, so giving a type its current name again is accepted.
  for (const NameEntry& e : names.Table(NameTable::kInstruction))
    if (e.code != type && e.name == name) return NamingResult::kDuplicateInstruction;
  names.Set(NameTable::kInstruction, type, name);
  dirty.Set(Dirty::kInstructionNamesChanged);
  dirty.Set(Dirty::kPortNames);
  return NamingResult::kOk;
}

NamingResult UserRestoreInstructionName(NameTables& names, DirtyFlags& dirty, int type) {
  if (type < 0 || !HasInstructionRecord(type)) return NamingResult::kNoInstructionSelected;
  names.Set(NameTable::kInstruction, type, DefaultName(NameTable::kInstruction, type));
  dirty.Set(Dirty::kInstructionNamesChanged);
  dirty.Set(Dirty::kPortNames);
  return NamingResult::kOk;
}

NamingResult UserRenamePort(NameTables& names, DirtyFlags& dirty, PortKind kind, int index,
                            const std::string& name) {
  const PortSection& ps = PortSectionOf(kind);
  // The index must lie inside the section's entry count, which also covers the -1 of "no row
  // selected".
  if (index < 0 || index >= ps.count) return NamingResult::kNoPortSelected;
  if (Utf16Length(name) > size_t(kPortNameChars)) return NamingResult::kPortNameTooLong;
  // An empty name stores the default. UserRestorePortName relies on this by passing an empty
  // string.
  names.Set(ps.table, index, name.empty() ? DefaultName(ps.table, index) : name);
  dirty.Set(Dirty::kPortNames);
  return NamingResult::kOk;
}

NamingResult UserRestorePortName(NameTables& names, DirtyFlags& dirty, PortKind kind, int index) {
  return UserRenamePort(names, dirty, kind, index, std::string());
}

NamingResult UserSetVariableAlias(SystemSettings& ss, DirtyFlags& dirty, int number, const std::string& alias) {
  // The number is checked before the length, so an out-of-range number with an overlong alias
  // reports kVariableOutOfRange. An empty alias is stored as is, which removes it on the next
  // save.
  if (number < 0 || number >= kGlobalVariableCount) return NamingResult::kVariableOutOfRange;
  if (Utf16Length(alias) > size_t(kVariableAliasChars)) return NamingResult::kAliasTooLong;
  ss.gvarName[number] = alias;
  dirty.Set(Dirty::kVariableAliasesChanged);
  return NamingResult::kOk;
}

}  // namespace zel
