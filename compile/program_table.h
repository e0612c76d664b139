#pragma once
// The program table block that heads the compiled programs (which program belongs to which main-thread
// slot, where each program's code starts, the initial values of global variables) and the file
// "\tmp\_tmp_.bin" that holds the block followed by all code.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zel {

inline constexpr uint32_t kProgramTableTag = 0x01804016u;
// The whole image (table block and code) must stay below this size.
inline constexpr size_t kProgramImageLimit = 3145728;

// Offsets in the block.
inline constexpr size_t kTableTagOffset = 0;
inline constexpr size_t kTableTimeOffset = 4;
inline constexpr size_t kTableSizeOffset = 8;
inline constexpr size_t kTableProgramCountOffset = 10;
inline constexpr size_t kTableVariableTableOffset = 12;
inline constexpr size_t kTableVariableCountOffset = 16;
inline constexpr size_t kTableThreadsOffset = 20;
inline constexpr size_t kTableProgramsOffset = 84;
inline constexpr size_t kTableProgramEntrySize = 16;
inline constexpr size_t kTableVariableEntrySize = 16;

struct ProgramTableEntry {
  uint32_t id = 0;
  uint32_t code_size = 0;
  uint32_t instruction_count = 0;
};

struct VariableInitValue {
  int32_t id = 0;
  double value = 0.0;
};

// H = 88 + 16 (n + v): the block's size, which also locates the first program's code.
size_t ProgramTableSize(size_t programs, size_t variables);
// False when the block could not describe itself: its size is a 16-bit field.
bool ProgramTableFits(size_t programs, size_t variables);

// threads[t * 8 + k] = ID of slot k + 1 of main thread t + 1 (0 for an empty slot).
std::vector<uint8_t> BuildProgramTable(uint32_t build_time, const std::array<uint32_t, 16>& threads,
                                       const std::vector<ProgramTableEntry>& programs,
                                       const std::vector<VariableInitValue>& variables);

// The whole file: QVX header (format 11, record size = block size, count 1), block, then the code of
// each program back to back.
std::vector<uint8_t> ProgramImageFile(const std::vector<uint8_t>& table,
                                      const std::vector<const std::vector<uint8_t>*>& codes);

}  // namespace zel
