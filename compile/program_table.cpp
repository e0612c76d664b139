/*
 * Builds the program table block and the program image file. BuildProgramTable lays out the fixed
 * fields, the thread table, one 16-byte entry per program and one per variable. It gives each
 * program a code offset counted from the block's start, which matches ProgramImageFile's layout
 * when the codes are passed in the programs' order.
 */
#include "compile/program_table.h"

#include "core/qvx_header.h"
#include "platform/bytes.h"

namespace zel {

namespace {
constexpr size_t kTableFixedSize = 88;  // header fields, thread table and the reserved word
}  // namespace

size_t ProgramTableSize(size_t programs, size_t variables) {
  return kTableFixedSize + kTableProgramEntrySize * (programs + variables);
}

bool ProgramTableFits(size_t programs, size_t variables) {
  // The block size and the program count are 16-bit fields. The variable count is written in 32
  // bits but is held to the same bound.
  return programs <= 0xFFFF && variables <= 0xFFFF && ProgramTableSize(programs, variables) <= 0xFFFF;
}

std::vector<uint8_t> BuildProgramTable(uint32_t build_time, const std::array<uint32_t, 16>& threads,
                                       const std::vector<ProgramTableEntry>& programs,
                                       const std::vector<VariableInitValue>& variables) {
  const size_t n = programs.size();
  const size_t size = ProgramTableSize(n, variables.size());
  // The variable table starts after the program entries and a 4-byte reserved word. With 2
  // programs and 1 variable, the size is 136 and the variables start at 120.
  const size_t variable_table = kTableProgramsOffset + kTableProgramEntrySize * n + 4;
  std::vector<uint8_t> block(size, 0);
  uint8_t* b = block.data();
  PutU32(b + kTableTagOffset, kProgramTableTag);
  PutU32(b + kTableTimeOffset, build_time);
  PutU16(b + kTableSizeOffset, uint16_t(size));
  PutU16(b + kTableProgramCountOffset, uint16_t(n));
  PutU32(b + kTableVariableTableOffset, uint32_t(variable_table));
  PutU32(b + kTableVariableCountOffset, uint32_t(variables.size()));
  for (size_t i = 0; i < threads.size(); ++i) PutU32(b + kTableThreadsOffset + 4 * i, threads[i]);
  // The first program's code starts at the block's end, and each following one starts after the
  // previous code's size.
  size_t code_offset = size;
  for (size_t i = 0; i < n; ++i) {
    uint8_t* e = b + kTableProgramsOffset + kTableProgramEntrySize * i;
    PutU32(e, programs[i].code_size);
    PutU32(e + 4, programs[i].id);
    PutU32(e + 8, uint32_t(code_offset));
    PutU32(e + 12, programs[i].instruction_count);
    code_offset += programs[i].code_size;
  }
  for (size_t i = 0; i < variables.size(); ++i) {
    uint8_t* e = b + variable_table + kTableVariableEntrySize * i;
    PutI32(e, variables[i].id);
    PutF64(e + 8, variables[i].value);
  }
  return block;
}

std::vector<uint8_t> ProgramImageFile(const std::vector<uint8_t>& table,
                                      const std::vector<const std::vector<uint8_t>*>& codes) {
  size_t total = kQvxHeaderSize + table.size();
  for (const auto* code : codes) total += code->size();
  std::vector<uint8_t> file;
  file.reserve(total);
  QvxHeader header;
  header.format = kQvxFormatBuildBlock;
  header.record_size = int32_t(table.size());
  // The header describes one record whose size is the table block; the code after it is not
  // counted in the header.
  header.record_count = 1;
  WriteQvxHeader(file, header);
  ByteWriter w(file);
  w.Bytes(table.data(), table.size());
  for (const auto* code : codes) w.Bytes(code->data(), code->size());
  return file;
}

}  // namespace zel
