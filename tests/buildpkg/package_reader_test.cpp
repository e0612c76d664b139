// Reading a package's program part back, on bytes written by hand from the block's layout.
#include <gtest/gtest.h>

#include <cstring>

#include "compile/package_reader.h"

namespace zel {
namespace {

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A program part with one program (ID 7, 12 bytes of code, 3 instructions, in slot 2 of main
// thread 2) and one variable initial value (G5 = 2.5): header, 120-byte table block, code.
std::vector<uint8_t> ProgramPart() {
  std::vector<uint8_t> part(24 + 120 + 12, 0);
  const uint8_t header[] = {'Q', 'V', 'X', 0, 11, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 120, 0, 0, 0, 1, 0, 0, 0};
  std::memcpy(part.data(), header, sizeof header);
  const size_t b = 24;
  Put32(part, b + 0, 0x01804016);  // tag
  Put32(part, b + 4, 86400);       // build time: 1970-01-02
  part[b + 8] = 120;               // block size (u16)
  part[b + 10] = 1;                // programs (u16)
  Put32(part, b + 12, 104);        // variable table offset
  Put32(part, b + 16, 1);          // variables
  Put32(part, b + 20 + 4 * 9, 7);  // thread 2, slot 2
  Put32(part, b + 84, 12);         // code size
  Put32(part, b + 88, 7);          // ID
  Put32(part, b + 92, 120);        // code offset
  Put32(part, b + 96, 3);          // instructions
  Put32(part, b + 104, 5);         // G5
  const uint8_t two_and_a_half[] = {0, 0, 0, 0, 0, 0, 4, 0x40};
  std::memcpy(part.data() + b + 112, two_and_a_half, 8);
  return part;
}

TEST(PackageReader, ProgramTablePartReadsWhatTheBlockSays) {
  ProgramTableRead table;
  ASSERT_EQ(ReadProgramTablePart(ProgramPart(), table), PartReadResult::kOk);
  EXPECT_EQ(table.tag, 0x01804016u);
  EXPECT_EQ(table.build_time, 86400u);
  EXPECT_EQ(table.block_size, 120);
  EXPECT_EQ(table.threads[9], 7u);
  ASSERT_EQ(table.programs.size(), 1u);
  EXPECT_EQ(table.programs[0].id, 7u);
  EXPECT_EQ(table.programs[0].code_size, 12u);
  EXPECT_EQ(table.programs[0].code_offset, 120u);
  EXPECT_EQ(table.programs[0].instruction_count, 3u);
  ASSERT_EQ(table.variables.size(), 1u);
  EXPECT_EQ(table.variables[0].id, 5);
  EXPECT_EQ(table.variables[0].value, 2.5);
}

TEST(PackageReader, DamagedProgramPartsSayWhereTheyEnd) {
  struct Case {
    const char* name;
    size_t keep;             // bytes of the part kept
    uint32_t variable_offset;
    PartReadResult result;
    size_t programs, variables;
  } cases[] = {
      {"shorter than the fixed block", 24 + 87, 104, PartReadResult::kDamaged, 0, 0},
      {"ends inside the program entry", 24 + 95, 104, PartReadResult::kEntriesCutShort, 0, 0},
      {"variable table past the block", 24 + 104, 200, PartReadResult::kVariablesOutside, 1, 0},
      {"ends inside the variable table", 24 + 110, 104, PartReadResult::kVariablesCutShort, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> part = ProgramPart();
    Put32(part, 24 + 12, c.variable_offset);
    part.resize(c.keep);
    ProgramTableRead table;
    EXPECT_EQ(ReadProgramTablePart(part, table), c.result);
    EXPECT_EQ(table.programs.size(), c.programs);
    EXPECT_EQ(table.variables.size(), c.variables);
  }
}

TEST(PackageReader, ParameterItemsAndTheirCut) {
  // Two announced items, the second cut after its address.
  std::vector<uint8_t> part = {'Q', 'V', 'X', 0, 11, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 2, 0, 0, 0,
                               3, 4, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 1, 2, 0x10, 0x00};
  int32_t announced = 0;
  std::vector<ParameterItem> items;
  EXPECT_EQ(ReadParameterItems(part, announced, items), PartReadResult::kEntriesCutShort);
  EXPECT_EQ(announced, 2);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].axis, 3);
  EXPECT_EQ(items[0].width, 4);
  EXPECT_EQ(items[0].address, 0x1234);
  EXPECT_EQ(items[0].value, -2);
  EXPECT_EQ(PartPayloadSize(part), 16u);
  EXPECT_EQ(ReadParameterItems({'Q', 'V'}, announced, items), PartReadResult::kDamaged);
}

}  // namespace
}  // namespace zel
