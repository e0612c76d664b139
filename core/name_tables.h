#pragma once
// The four built-in name tables (instruction names, input port names, output port names, axis port
// names). Each exists twice: the constant default copy and the process-wide working copy that the
// system settings may rename. Entries are {code, name of at most 31 UTF-16 units}; lookups take the
// first entry with the code. The working copy is safe to read from worker threads while the window
// thread renames.
#include <cstddef>
#include <cstdint>
#include <functional>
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
// A snapshot of the working copy.
std::vector<NameEntry> WorkingNameTable(NameTable table);
// Start-up step 3: every working table becomes its default copy.
void ResetNameTables();

// Name of the first working entry with the code; false (and `name` untouched) when no entry has it.
bool LookupName(NameTable table, int32_t code, std::string& name);
// Default name of the first default entry with the code, or empty.
std::string DefaultName(NameTable table, int32_t code);
// Replaces the name of the first working entry with the code (cut to 31 UTF-16 units); false when no
// entry has the code.
bool SetName(NameTable table, int32_t code, const std::string& name);

// Instruction names. Extension codes (>= 512) take their name from the extension registry.
std::string InstructionName(int32_t code);
// The code of the first working entry whose name equals the text exactly, or -1.
int32_t InstructionCodeByName(const std::string& name);
// Renames the first entry with the code and marks the instruction names as changed; false when no
// entry has the code.
bool RenameInstruction(int32_t code, const std::string& name);
// The changed mark set by RenameInstruction; the system settings clear it after writing their section.
bool InstructionNamesChanged();
void ClearInstructionNamesChanged();

// Port names by code: the input-port table for 0..31, the output-port table, the axis-port table.
// Empty when the code has no entry.
std::string InputName(int32_t code);
std::string OutputName(int32_t code);
std::string AxisPortName(int32_t code);

// The extension registry installs its name lookup here (nothing installed: extension codes have no
// name). The lookup returns false when it does not know the code.
using ExtensionNameLookup = std::function<bool(int32_t code, std::string& name)>;
void SetExtensionNameLookup(ExtensionNameLookup lookup);
bool LookupExtensionName(int32_t code, std::string& name);

}  // namespace zel
