#pragma once
// The system settings ("\data\sd2.isd": connection, shown instructions, instruction, port and variable
// names) and the initial values of global variables ("\data\sd3.isd"), with the naming rules of the
// instruction, port and alias pages.
//
// The instruction-name and port-name tables themselves are a workspace's working name tables
// (core/name_tables.h); the loader and writers here read and rename their entries.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/dirty_flags.h"
#include "core/name_tables.h"
#include "settings/profile_file.h"

namespace zel {

constexpr int kShownInstructionCapacity = 256;
constexpr int kGlobalVariableCount = 1024;
constexpr int kInstructionNameChars = 30;  // kept by the loader
constexpr int kPortNameChars = 30;
constexpr int kVariableAliasChars = 62;
constexpr int kInstructionRenameChars = 10;  // accepted by the instruction page

struct SystemSettings {
  // DEVICE
  uint8_t com = 1;
  uint8_t baud = 2;      // 0 = 38400, 1 = 57600, 2 = 115200
  int32_t devID = 1;
  int32_t devType = 0;   // selected controller model code, 0 = none
  int32_t fastLine = 0;  // 1: a reply ends at its last byte (complete valid frame), not at a silent gap
  // CMD: instruction type numbers in display order, ended by the first 0
  std::array<uint16_t, kShownInstructionCapacity> showID{};
  // GVAR_NAME: alias of each global variable, empty = none
  std::array<std::string, kGlobalVariableCount> gvarName;

  SystemSettings();  // connection defaults and the default shown-instruction list
};

// The default shown-instruction list: every built-in instruction but the empty one, in table order.
std::array<uint16_t, kShownInstructionCapacity> DefaultShownInstructions();

struct VariableInit {
  int32_t id = 0;
  double value = 0.0;
};
// At most one entry per global variable is kept: a stored count above 1024 is cut to 1024.
struct VariableInitList {
  std::vector<VariableInit> entries;
};

// Loads all six sections of `path`: DEVICE, CMD and GVAR_NAME into `ss`, the instruction and port names
// into `names`. Always succeeds.
bool LoadSystemSettings(const std::string& path, SystemSettings& ss, NameTables& names);
// The same from a document read before; a port, baud index or device id out of range takes its default
// and is added to `problems` when given.
bool LoadSystemSettings(const ProfileFile& pf, SystemSettings& ss, NameTables& names,
                        SettingsProblems* problems = nullptr);
// Writers; each creates the file with the system header when missing. DEVICE is overwritten, the others
// replaced.
bool SaveDevice(const std::string& path, const SystemSettings& ss);
// Applies `change` to the connection stored in the file now, under the file's lock, writes it back and
// leaves the result in `ss`: two programs changing different connection keys at once keep both changes.
bool EditDevice(const std::string& path, SystemSettings& ss, const std::function<void(SystemSettings&)>& change);
bool SaveInstructionNames(const std::string& path, const SystemSettings& ss, const NameTables& names);
bool SaveVariableAliases(const std::string& path, const SystemSettings& ss);
enum class PortKind { kInput, kOutput, kAxisSignal };
bool SavePortNames(const std::string& path, PortKind kind, const NameTables& names);
// The system backup: system header, then CMD, GVAR_NAME, INPUT_NAME and OUTPUT_NAME; an existing file
// keeps its other sections.
bool SaveSystemBackup(const std::string& path, const SystemSettings& ss, const NameTables& names);
// Restores a system backup into `ss` and `names`. The backup holds no connection and
// no axis signal names, so those keep their current values. A file that cannot be read changes nothing
// and returns false.
bool RestoreSystemBackup(const std::string& path, SystemSettings& ss, NameTables& names);
// Whether `path` is a system backup: the system header, the sections and keys its writer always writes
// (the list of instructions shown may be short and the variable aliases empty).
BackupCheck CheckSystemBackup(const std::string& path);

bool LoadVariableInitList(const std::string& path, VariableInitList& list);
bool LoadVariableInitList(const ProfileFile& pf, VariableInitList& list);
bool SaveVariableInitList(const std::string& path, const VariableInitList& list);

// "<install_folder>/data/sd2.isd" and "<install_folder>/data/sd3.isd".
std::string SystemSettingsPath(const std::string& install_folder);
std::string VariableInitPath(const std::string& install_folder);
// n-th initial value of the list, nothing when n is not below the count.
std::optional<VariableInit> GetVariableInit(const VariableInitList& list, int n);

// Alias of a global variable ("" when it has none or the number is out of range). Instruction and port
// names are looked up in the name tables.
std::string VariableAlias(const SystemSettings& ss, int number);

// Results of the naming pages; MessageText gives the text the page shows (empty for kOk).
enum class NamingResult {
  kOk,
  kNoInstructionSelected,   // "请先选择需要改名的指令！"
  kNoPortSelected,          // "请先选择需要改名的端口！"
  kInstructionNameTooLong,  // "多于%d个字符！" with 10
  kPortNameTooLong,         // "多于%d个字符！" with 30
  kDuplicateInstruction,    // "此指令名称已存在！"
  kVariableOutOfRange,      // "全局变量ID超出范围！"
  kAliasTooLong,            // "输入的别名超过%d个字符！" with 62
};
std::string NamingMessage(NamingResult result);

// The naming pages' actions, checked as the pages check them. A change marks the workspace's dirty
// flags: instruction names kInstructionNamesChanged and kPortNames, port names kPortNames, aliases
// kVariableAliasesChanged.
// Renames a built-in instruction type (type < 0: no row selected). At most 10 characters; an empty
// name restores the default; a name another record already has is refused.
NamingResult UserRenameInstruction(NameTables& names, DirtyFlags& dirty, int type, const std::string& name);
// Restores the default name of a built-in instruction type.
NamingResult UserRestoreInstructionName(NameTables& names, DirtyFlags& dirty, int type);
// Renames a port (index < 0: no row selected). At most 30 characters; empty restores the default.
NamingResult UserRenamePort(NameTables& names, DirtyFlags& dirty, PortKind kind, int index, const std::string& name);
NamingResult UserRestorePortName(NameTables& names, DirtyFlags& dirty, PortKind kind, int index);
// Sets (or, when empty, removes) the alias of a global variable. At most 62 characters.
NamingResult UserSetVariableAlias(SystemSettings& ss, DirtyFlags& dirty, int number, const std::string& alias);

}  // namespace zel
