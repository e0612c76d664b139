// The port chooser: its rows by mode and model counts, and what confirming returns.
#include "pages/choosers/port_chooser.h"

#include <gtest/gtest.h>

#include <string>

#include "core/name_tables.h"
#include "settings/model_counts.h"

namespace zel {
namespace {

std::string Repeat(const std::string& unit, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += unit;
  return s;
}

TEST(PortChooser, RowsByModeAndCounts) {
  NameTables names;
  ControllerCounts counts;
  counts.inputs = 16;
  counts.outputs = 8;
  counts.axes = 4;

  PortChooser inputs(PortChooserMode::kInputs, counts, names);
  ASSERT_EQ(inputs.List().Rows().size(), 16u);
  EXPECT_EQ(inputs.List().Rows()[15].text, "X16");

  PortChooser outputs(PortChooserMode::kOutputs, counts, names);
  ASSERT_EQ(outputs.List().Rows().size(), 8u);
  EXPECT_EQ(outputs.List().Rows()[7].value, 7);

  PortChooser both(PortChooserMode::kInputsAndAxisPorts, counts, names);
  const std::vector<ChooserRow>& rows = both.List().Rows();
  ASSERT_EQ(rows.size(), 16u + 20u);
  EXPECT_EQ(rows[16].value, 32);
  EXPECT_EQ(rows[35].value, 32 + 19);
  EXPECT_EQ(rows[16].text, names.AxisPortName(0));
  both.Click(16);
  ASSERT_TRUE(both.Confirm().closes);
  EXPECT_EQ(both.Code(), 32);  // the first axis port

  names.Set(NameTable::kInput, 2, "启动");  // renamed ports are listed by their new names
  PortChooser renamed(PortChooserMode::kInputs, counts, names);
  EXPECT_EQ(renamed.List().Rows()[2].text, "启动");
}

TEST(PortChooser, ConfirmNeedsAChosenRow) {
  NameTables names;
  ControllerCounts counts;  // nothing connected or chosen: 32 inputs, 48 outputs, 4 axes
  const struct {
    std::string typed;
    std::string message;
    int code;
  } cases[] = {
      {"", "没有任何选择！", -1},
      {Repeat("X", 63), "名称不能多于62个字符！", -1},
      {Repeat("X", 62), "选择错误！", -1},
      {"Z", "选择错误！", -1},
      {"x03", "", 2},
      {"X3", "", 29},  // the first row beginning with it: X30
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    PortChooser chooser(PortChooserMode::kInputs, counts, names);
    chooser.Type(c.typed);
    ChooserOutcome outcome = chooser.Confirm();
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(outcome.closes, c.code >= 0);
    EXPECT_EQ(chooser.Code(), c.code);
  }
}

}  // namespace
}  // namespace zel
