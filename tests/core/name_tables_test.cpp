/*
 * Tests NameTables, which maps numeric codes to display names for instructions, inputs, outputs
 * and axis ports. The module-level DefaultNameTable and DefaultName give the built-in tables, and
 * every NameTables instance is a separate working copy of them. Set renames an existing code in
 * one copy, Reset brings that copy back to the defaults, and lookups by code or by exact name read
 * the copy's current names. An optional callback supplies names for codes that have no table
 * entry.
 */
#include "core/name_tables.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

// Each TEST_F gets a fresh fixture, so a rename in one test never reaches another.
class NameTablesTest : public ::testing::Test {
 protected:
  // Default-constructed, so it starts with the built-in names and has no extension lookup.
  NameTables names_;
};

TEST_F(NameTablesTest, DefaultInstructionTableHoldsTheBuiltInTypesInOrder) {
  const std::vector<NameEntry>& t = DefaultNameTable(NameTable::kInstruction);
  // The table has 256 fixed slots, and only the first std::size(expected) of them are filled.
  ASSERT_EQ(t.size(), 256u);
  // Listed in table order, not code order: 7 comes before 5, and 83 before 80. The test therefore
  // pins the slot order as well as each code-to-name pair.
  const NameEntry expected[] = {
      {0, "空指令"},         {1, "直线插补"},       {2, "圆弧插补"},     {3, "点到点运动"},
      {4, "定点移动"},       {7, "搜寻零点"},       {5, "匀速运动"},     {10, "匀速线速度运动"},
      {11, "停止匀速运动"},  {12, "设置匀速线速度"}, {6, "电子齿轮"},     {64, "开关量输入"},
      {65, "开关量输出"},    {66, "模拟量输入"},    {67, "模拟量输出"},  {68, "PWM输出"},
      {69, "位置比较输出"},  {128, "更改位置"},     {129, "设置坐标系"}, {130, "位置保存"},
      {131, "刀具长度补偿"}, {161, "从机控制"},     {162, "从机状态"},   {83, "程序调用"},
      {80, "延时"},          {81, "运行状态控制"},  {82, "循环"},        {84, "条件判断"},
      {85, "等待变量"},      {86, "跳转"},          {87, "变量设置"},    {176, "参数设置"},
      {9, "龙门驱动"},       {177, "定时器"},       {88, "程序结束"},
  };
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(t[i], expected[i]) << i;
  // Every unused slot is {0, ""}.
  for (size_t i = std::size(expected); i < t.size(); ++i) EXPECT_EQ(t[i], (NameEntry{0, ""})) << i;
  // 160 and 178 fall in gaps between the listed codes, so a lookup of them gives an empty name
  // instead of failing.
  EXPECT_EQ(names_.InstructionName(160), "");
  EXPECT_EQ(names_.InstructionName(178), "");
}

TEST_F(NameTablesTest, DefaultPortTables) {
  struct PortCase {
    NameTable table;
    size_t size;
    int32_t code;
    const char* name;
  };
  // The axis port table has 80 slots, five signals per axis in the order PLIM, NLIM, ORG, ALM,
  // INP, so code = axis index × 5 + signal. For example, 18 = 3×5+3 is ALM on the axis at index 3
  // (A), and 79 = 15×5+4 is INP on the last axis (M).
  const PortCase cases[] = {
      {NameTable::kInput, 32, 0, "X01"},     {NameTable::kInput, 32, 31, "X32"},
      {NameTable::kOutput, 48, 0, "Y01"},    {NameTable::kOutput, 48, 47, "Y48"},
      {NameTable::kAxisPort, 80, 0, "PLIM_X"}, {NameTable::kAxisPort, 80, 1, "NLIM_X"},
      {NameTable::kAxisPort, 80, 2, "ORG_X"}, {NameTable::kAxisPort, 80, 3, "ALM_X"},
      {NameTable::kAxisPort, 80, 4, "INP_X"}, {NameTable::kAxisPort, 80, 5, "PLIM_Y"},
      {NameTable::kAxisPort, 80, 18, "ALM_A"}, {NameTable::kAxisPort, 80, 79, "INP_M"},
  };
  for (const PortCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DefaultNameTable(c.table).size(), c.size);
    std::string name;
    // Lookup reports success as a bool and writes the name through its out parameter.
    ASSERT_TRUE(names_.Lookup(c.table, c.code, name));
    EXPECT_EQ(name, c.name);
  }
  // One past the last slot of each table gives an empty name.
  EXPECT_EQ(names_.InputName(32), "");
  EXPECT_EQ(names_.OutputName(48), "");
  EXPECT_EQ(names_.AxisPortName(80), "");
  EXPECT_EQ(names_.AxisPortName(79), "INP_M");
}

// Matching is on the whole name: a trailing space or a prefix finds nothing, and a miss gives -1.
TEST_F(NameTablesTest, CodeByNameFindsExactNamesOnly) {
  EXPECT_EQ(names_.InstructionCodeByName("延时"), 80);
  EXPECT_EQ(names_.InstructionCodeByName("程序结束"), 88);
  EXPECT_EQ(names_.InstructionCodeByName("不存在的指令"), -1);
  EXPECT_EQ(names_.InstructionCodeByName("延时 "), -1);
  EXPECT_EQ(names_.InstructionCodeByName("延"), -1);
}

TEST_F(NameTablesTest, RenameChangesTheNameNotTheCodeAndResetRestores) {
  // Set changes the name stored under code 80 and keeps the code. The old name then no longer
  // resolves, while DefaultName still reports the built-in one.
  ASSERT_TRUE(names_.Set(NameTable::kInstruction, 80, "等待"));
  EXPECT_EQ(names_.InstructionName(80), "等待");
  EXPECT_EQ(names_.InstructionCodeByName("等待"), 80);
  EXPECT_EQ(names_.InstructionCodeByName("延时"), -1);
  EXPECT_EQ(DefaultName(NameTable::kInstruction, 80), "延时");

  // Set returns false for a code with no entry, and it does not add one.
  EXPECT_FALSE(names_.Set(NameTable::kInstruction, 200, "无"));  // no entry with code 200
  EXPECT_EQ(names_.InstructionCodeByName("无"), -1);

  names_.Reset();
  EXPECT_EQ(names_.InstructionName(80), "延时");
  // After Reset the whole table compares equal to the default table, not just the edited entry.
  EXPECT_EQ(names_.Table(NameTable::kInstruction), DefaultNameTable(NameTable::kInstruction));
}

TEST_F(NameTablesTest, NamesAreCutToTheThirtyOneUnitField) {
  // Names are cut to 31 UTF-16 units: 40 'y' become 31.
  ASSERT_TRUE(names_.Set(NameTable::kOutput, 3, std::string(40, 'y')));
  EXPECT_EQ(names_.OutputName(3), std::string(31, 'y'));
  // 35 ASCII units plus one CJK character is 36 units, so the cut at 31 also drops that character.
  ASSERT_TRUE(names_.Set(NameTable::kInput, 0, std::string(35, 'a') + "名"));
  EXPECT_EQ(names_.InputName(0), std::string(31, 'a'));
  // A character outside the basic plane takes two units and is never cut in half.
  ASSERT_TRUE(names_.Set(NameTable::kInput, 1, std::string(30, 'b') + "\xF0\x9F\x98\x80"));
  // 30 units plus a surrogate pair would need 32, so the whole pair is dropped and 30 units
  // remain.
  EXPECT_EQ(names_.InputName(1), std::string(30, 'b'));
}

TEST_F(NameTablesTest, ExtensionCodesTakeTheirNameFromTheLookup) {
  // Without a lookup callback, a code outside the table has an empty name.
  EXPECT_EQ(names_.InstructionName(512), "");
  // The callback receives the code and an out name and returns whether it knows the code. It is
  // asked only for codes the table lacks: 521 is refused and gives "", while code 1 still comes
  // from the table.
  const NameTables with_lookup([](int32_t code, std::string& name) {
    if (code != 520) return false;
    name = "激光切割";
    return true;
  });
  EXPECT_EQ(with_lookup.InstructionName(520), "激光切割");
  EXPECT_EQ(with_lookup.InstructionName(521), "");
  EXPECT_EQ(with_lookup.InstructionName(1), "直线插补");
}

TEST_F(NameTablesTest, TwoWorkingCopiesAreIndependent) {
  NameTables other;
  ASSERT_TRUE(names_.Set(NameTable::kInstruction, 80, "等待"));
  ASSERT_TRUE(other.Set(NameTable::kOutput, 0, "阀门"));
  EXPECT_EQ(other.InstructionName(80), "延时");
  EXPECT_EQ(names_.OutputName(0), "Y01");
  // DefaultNameTables() gives default names even after the other instances were edited.
  EXPECT_EQ(DefaultNameTables().InstructionName(80), "延时");
}

}  // namespace
}  // namespace zel
