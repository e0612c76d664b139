#pragma once
// The four built-in name tables (instruction names, input port names, output port names, axis port
// names). Each exists twice: the constant default copy and a workspace's working copy that the system
// settings may rename. Entries are {code, name of at most 31 UTF-16 units}; lookups take the first
// entry with the code.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <shared_mutex>
#include <string>
#include <vector>

namespace zel {

enum class NameTable { kInstruction, kInput, kOutput, kAxisPort };

inline constexpr size_t kInstructionNameEntries = 256;
inline constexpr size_t kInputNameEntries = 32;
inline constexpr size_t kOutputNameEntries = 48;
inline constexpr size_t kAxisPortNameEntries = 80;
// A name field holds 32 UTF-16 units including the terminator.
inline constexpr size_t kNameFieldUnits = 32;

struct NameEntry {
  int32_t code = 0;
  std::string name;  // UTF-8, at most kNameFieldUnits - 1 UTF-16 units
  bool operator==(const NameEntry& o) const { return code == o.code && name == o.name; }
};

// The constant default copy of a table (all entries, in table order).
const std::vector<NameEntry>& DefaultNameTable(NameTable table);
// Default name of the first default entry with the code, or empty.
std::string DefaultName(NameTable table, int32_t code);

// How the extension registry names extension codes (>= 512): false when it does not know the code.
using ExtensionNameLookup = std::function<bool(int32_t code, std::string& name)>;

// The working copy of the four tables that the system settings may rename, one per workspace. Safe
// to read from worker threads while the window thread renames.
class NameTables {
 public:
  // Every table its default copy; extension codes named by `extension_names` (none: no name).
  explicit NameTables(ExtensionNameLookup extension_names = {});
  NameTables(const NameTables&) = delete;
  NameTables& operator=(const NameTables&) = delete;

  // A snapshot of a working table.
  std::vector<NameEntry> Table(NameTable table) const;
  // Start-up step 3: every working table becomes its default copy.
  void Reset();

  // Name of the first working entry with the code; false (and `name` untouched) when no entry has it.
  bool Lookup(NameTable table, int32_t code, std::string& name) const;
  // Replaces the name of the first working entry with the code (cut to 31 UTF-16 units); false when
  // no entry has the code.
  bool Set(NameTable table, int32_t code, const std::string& name);

  // Instruction names; extension codes take their name from the extension lookup.
  std::string InstructionName(int32_t code) const;
  // The code of the first working entry whose name equals the text exactly, or -1.
  int32_t InstructionCodeByName(const std::string& name) const;
  bool ExtensionName(int32_t code, std::string& name) const;

  // Port names by code: the input-port table for 0..31, the output-port table, the axis-port table.
  // Empty when the code has no entry.
  std::string InputName(int32_t code) const;
  std::string OutputName(int32_t code) const;
  std::string AxisPortName(int32_t code) const;

 private:
  mutable std::shared_mutex mutex_;
  std::array<std::vector<NameEntry>, 4> working_;
  const ExtensionNameLookup extension_names_;
};

// The tables as a fresh installation has them, never renamed (texts made without a workspace).
const NameTables& DefaultNameTables();

}  // namespace zel
