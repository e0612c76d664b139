#pragma once
// Reading a built package back: its three parts, and what each part says (the parameter items, the
// program table, the system block's main values), for inspecting a package without a controller.
#include <array>
#include <cstdint>
#include <vector>

#include "compile/package.h"
#include "compile/program_table.h"

namespace zel {

// The three parts of a package, whole files with their own headers, and the package's header.
struct PackageParts : PartFiles {
  PackageHeader header;
};

// False when the bytes are not a package whose three parts lie within the file.
bool ReadPackageParts(const std::vector<uint8_t>& file, PackageParts& parts);

// The bytes after a part file's header (record size x record count); 0 for a damaged part.
size_t PartPayloadSize(const std::vector<uint8_t>& part);

enum class PartReadResult : int {
  kOk = 0,
  kDamaged = 1,            // no valid part header, or shorter than its fixed block
  kEntriesCutShort = 2,    // the part ends inside its list of entries
  kVariablesOutside = 3,   // the program table's variable table starts past the block
  kVariablesCutShort = 4,  // the block ends inside the variable table
};

// One 8-byte item of the parameter part: a register write for one axis.
struct ParameterItem {
  uint8_t axis = 0;
  uint8_t width = 0;
  uint16_t address = 0;
  int32_t value = 0;
};

// `announced` gets the record count of the part's header; `items` what could be read of them.
PartReadResult ReadParameterItems(const std::vector<uint8_t>& part, int32_t& announced,
                                  std::vector<ParameterItem>& items);

struct ProgramTableEntryRead {
  uint32_t id = 0;
  uint32_t code_size = 0;
  uint32_t code_offset = 0;
  uint32_t instruction_count = 0;
};

struct ProgramTableRead {
  uint32_t tag = 0;
  uint16_t block_size = 0;
  uint32_t build_time = 0;
  uint16_t program_count = 0;
  uint32_t variable_count = 0;
  std::array<uint32_t, 16> threads{};  // [t * 8 + k] = program ID of slot k + 1 of main thread t + 1
  std::vector<ProgramTableEntryRead> programs;
  std::vector<VariableInitValue> variables;
};

// Reads the program table block at the head of the program part; on a cut-short result the table
// holds what came before the cut.
PartReadResult ReadProgramTablePart(const std::vector<uint8_t>& part, ProgramTableRead& table);

struct SystemBlockAxisRead {
  uint16_t controller_axis = 0;
  double distance_factor = 0.0;
  double time_factor = 0.0;
};

struct SystemBlockRead {
  uint32_t tag = 0;
  uint32_t block_size = 0;
  uint32_t build_time = 0;
  double inter_accel = 0.0;
  double inter_vel1 = 0.0;
  double inter_vel2 = 0.0;
  std::array<SystemBlockAxisRead, 16> axes{};
};

PartReadResult ReadSystemBlockPart(const std::vector<uint8_t>& part, SystemBlockRead& block);

}  // namespace zel
