// The global variables page and the jog popup's rules without their windows.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>

#include "link/commands.h"
#include "pages/choosers/jog_controller.h"
#include "pages/choosers/variables_page.h"
#include "platform/paths.h"
#include "settings/system_settings.h"

namespace zel {
namespace {

// Variables 5 = 1.5 and 7 = 2 (alias "speed"), kept in a temporary "sd3.isd".
class VariablesPageTest : public ::testing::Test {
 protected:
  // Each test gets its own folder; path_ only names sd3.isd inside it without creating it, so a
  // test can tell whether a page wrote anything. Variable 9 has an alias but no row until a test
  // adds one, which lets an added row show that it picks up its alias.
  void SetUp() override {
    char tmpl[] = "/tmp/zel_gvar_XXXXXX";
    folder_ = mkdtemp(tmpl);
    path_ = JoinPath(folder_, "sd3.isd");
    settings_.gvarName[7] = "speed";
    settings_.gvarName[9] = "count";
    list_.entries = {{5, 1.5}, {7, 2.0}};
  }
  // Removing the whole folder also removes any sd3.isd a page wrote.
  void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }
  // Ids lists the rows' ids in their shown order, so one comparison checks both which rows exist
  // and their order.
  std::vector<int> Ids(const VariablesPage& page) const {
    std::vector<int> ids;
    for (const VariableRow& r : page.Rows()) ids.push_back(r.id);
    return ids;
  }
  std::string folder_, path_;
  SystemSettings settings_;
  VariableInitList list_;
};

TEST_F(VariablesPageTest, RowsFromTheListInItsOrder) {
  VariablesPage page(list_, settings_, path_);
  ASSERT_EQ(page.Rows().size(), 2u);
  const VariableRow& speed = page.Rows()[1];
  EXPECT_EQ(speed.idText, "7 ");
  EXPECT_EQ(speed.valueText, "2.000");
  EXPECT_EQ(speed.alias, "speed");
  // RowFields gives the texts for the edit fields: the id without padding and the value with three
  // decimals.
  VariablesPage::Fields fields = page.RowFields(0);
  EXPECT_EQ(fields.id, "5");
  EXPECT_EQ(fields.value, "1.500");
  // Building a page and reading its rows does not count as a change, so leaving it would write
  // nothing.
  EXPECT_FALSE(page.Changed());
}

TEST_F(VariablesPageTest, SetChangesTheVariablesRowOrAddsOne) {
  VariablesPage page(list_, settings_, path_);
  int row = -1;
  EXPECT_EQ(page.Set("5", "3", &row), "");
  // Setting an id that already has a row overwrites that row in place and reports its index, 0
  // here, rather than appending a duplicate.
  EXPECT_EQ(page.Set("5", "4", &row), "");  // twice: still one row
  EXPECT_EQ(row, 0);
  EXPECT_EQ(Ids(page), (std::vector<int>{5, 7}));
  EXPECT_EQ(page.Rows()[0].valueText, "4.000");

  // An id without a row is appended after the existing ones, so it becomes row 2.
  EXPECT_EQ(page.Set("9", "-2", &row), "");
  EXPECT_EQ(row, 2);
  const VariableRow& added = page.Rows()[2];
  EXPECT_EQ(added.idText, "9");
  EXPECT_EQ(added.valueText, "-2.000");
  // Ids from 512 up are float variables, so ".5" is kept as 0.5, while an integer variable would
  // refuse it.
  EXPECT_EQ(page.Set("600", ".5", &row), "");  // a float variable takes fractions
  EXPECT_EQ(page.Rows()[size_t(row)].valueText, "0.500");
  EXPECT_EQ(added.alias, "count");
  EXPECT_TRUE(page.Changed());
}

TEST_F(VariablesPageTest, RefusedEntriesChangeNothing) {
  const struct {
    const char* id;
    const char* value;
    const char* message;
  } cases[] = {
      {"", "1", "请先输入全局变量ID！"},  // not variable 0
      {"1024", "1", "全局变量ID超出范围！"},
      {"4294967296", "1", "全局变量ID超出范围！"},
      // Integer variables (ids below 512) take whole numbers only; every value is read whole.
      {"5", "12.5", "变量5的值应为 -2147483648 到 2147483647 之间的整数"},
      {"5", "abc", "变量5的值应为 -2147483648 到 2147483647 之间的整数"},
      {"5", "", "变量5的值应为 -2147483648 到 2147483647 之间的整数"},
      {"5", "123456789012345", "变量5的值应为 -2147483648 到 2147483647 之间的整数"},
      {"5", "1e999", "变量5的值应为 -2147483648 到 2147483647 之间的整数"},
      {"600", "1e39", "变量600的值应在 -3.4e+38 到 3.4e+38 之间"},
      {"600", "2.5x", "变量600的值应在 -3.4e+38 到 3.4e+38 之间"},
  };
  // A fresh page per case ensures that each refusal is checked against the untouched list: same
  // ids, row 0 still exactly 1.5, and no change flag.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " = " + c.value);
    VariablesPage page(list_, settings_, path_);
    EXPECT_EQ(page.Set(c.id, c.value), c.message);
    EXPECT_EQ(Ids(page), (std::vector<int>{5, 7}));
    EXPECT_EQ(page.Rows()[0].value, 1.5);
    EXPECT_FALSE(page.Changed());
  }
}

TEST_F(VariablesPageTest, DeleteRemovesTheVariablesRowOnly) {
  VariablesPage page(list_, settings_, path_);
  // Deleting an id that has no row, even one beyond the id range such as 4000, is silent and
  // leaves the page unchanged; only an empty id is refused.
  EXPECT_EQ(page.Delete("6"), "");  // no row: nothing, and no message
  EXPECT_EQ(page.Delete("4000"), "");
  EXPECT_FALSE(page.Changed());
  EXPECT_EQ(page.Delete(""), "请先输入全局变量ID！");
  EXPECT_EQ(page.Delete("5"), "");
  EXPECT_EQ(Ids(page), (std::vector<int>{7}));
  EXPECT_TRUE(page.Changed());
}

TEST_F(VariablesPageTest, LeavingWritesTheRowsBack) {
  {
    VariablesPage unchanged(list_, settings_, path_);
    // With nothing changed, SaveIfChanged still reports success but writes no file.
    EXPECT_TRUE(unchanged.SaveIfChanged());
    EXPECT_FALSE(PathExists(path_)) << "nothing changed, nothing written";
  }
  VariablesPage page(list_, settings_, path_);
  page.Set("900", "0.125");
  page.Delete("5");
  // A successful save clears the change flag and also updates the list_ the page was given: 5 is
  // gone, 7 keeps its place and 900 follows it.
  ASSERT_TRUE(page.SaveIfChanged());
  EXPECT_FALSE(page.Changed());
  ASSERT_EQ(list_.entries.size(), 2u);
  EXPECT_EQ(list_.entries[1].id, 900);

  VariableInitList read;
  // Reading the file back shows it holds the same rows in the same order as the page.
  ASSERT_TRUE(LoadVariableInitList(path_, read));
  ASSERT_EQ(read.entries.size(), 2u);
  EXPECT_EQ(read.entries[0].id, 7);
  EXPECT_DOUBLE_EQ(read.entries[0].value, 2.0);
  EXPECT_EQ(read.entries[1].id, 900);
  EXPECT_DOUBLE_EQ(read.entries[1].value, 0.125);

  // Deleting every row still counts as a change, so the file is rewritten as an empty list rather
  // than left with old rows.
  page.Delete("7");
  page.Delete("900");
  ASSERT_TRUE(page.SaveIfChanged());
  ASSERT_TRUE(LoadVariableInitList(path_, read));
  EXPECT_TRUE(read.entries.empty());
}

TEST_F(VariablesPageTest, AFailedWriteKeepsThePageChanged) {
  // The missing subfolder makes the write fail; the page stays changed, so a later SaveIfChanged
  // would try again.
  VariablesPage page(list_, settings_, JoinPath(folder_, "missing/sd3.isd"));
  page.Set("5", "9");
  EXPECT_FALSE(page.SaveIfChanged());
  EXPECT_TRUE(page.Changed());
}

// ---- jog ---------------------------------------------------------------------------------------------

TEST(JogFields, OpeningFieldsFromTheController) {
  // When not connected, the stored settings are ignored and the fields show defaults: continuous,
  // speed 10, step 1, target 0.
  JogFields defaults = JogFieldsOnOpening(false, JogSettings{});
  EXPECT_EQ(defaults.mode, JogMode::kContinuous);
  EXPECT_EQ(defaults.speed, "10.000");
  EXPECT_EQ(defaults.step, "1.000");
  EXPECT_EQ(defaults.target, "0.000");

  // Stored mode 0 is continuous, 1 is step, and 2 or any higher value is move-to; negative values
  // fall back to continuous.
  const struct {
    int32_t stored;
    JogMode mode;
  } modes[] = {{0, JogMode::kContinuous}, {1, JogMode::kStep}, {2, JogMode::kMoveTo}, {7, JogMode::kMoveTo},
               {-3, JogMode::kContinuous}};
  for (const auto& m : modes) {
    // The settings are mode, speed, step and target, in that order, matching the field texts
    // expected below.
    JogSettings read{m.stored, 12.5f, 0.25f, -3.0f};
    JogFields fields = JogFieldsOnOpening(true, read);
    EXPECT_EQ(fields.mode, m.mode) << m.stored;
    EXPECT_EQ(fields.speed, "12.500");
    EXPECT_EQ(fields.step, "0.250");
    EXPECT_EQ(fields.target, "-3.000");
  }
}

// Builds the command a continuous jog is expected to send; fields not set here keep their
// defaults, so equality checks only what a continuous jog fills in.
JogCommand Continuous(uint8_t axis, uint8_t direction, float speed) {
  JogCommand c;
  c.kind = JogCommand::Kind::kContinuous;
  c.axis = axis;
  c.direction = direction;
  c.speed = speed;
  return c;
}

TEST(JogController, AHeldJogStopsExactlyOnce) {
  JogController jog(4);
  JogFields fields;
  fields.speed = "-20";
  JogAction start = jog.Press(2, false, fields);
  ASSERT_TRUE(start.command);
  // The typed speed -20 gives speed 20; the direction, 0, comes from the button (false), not from
  // the sign.
  EXPECT_EQ(*start.command, Continuous(2, 0, 20.0f));  // the speed's size, the direction of the button
  EXPECT_TRUE(jog.Holding());
  // While one jog is held, any further press is ignored, so two axes never run at once.
  EXPECT_FALSE(jog.Press(1, true, fields).command) << "a second press never leaves the first jog running";

  // Stop hands back a zero-speed command for the held axis once and clears the hold; later calls
  // return nothing.
  std::optional<JogCommand> stop = jog.Stop();  // release, focus loss, hide or close: whichever comes first
  ASSERT_TRUE(stop);
  EXPECT_EQ(*stop, Continuous(2, 0, 0.0f));
  EXPECT_FALSE(jog.Stop()) << "the others find nothing left to stop";
  EXPECT_FALSE(jog.Holding());

  // Once stopped, a new press starts a jog again, here axis 1 with direction 1 from the positive
  // button.
  EXPECT_EQ(*jog.Press(1, true, fields).command, Continuous(1, 1, 20.0f));
}

TEST(JogController, WhatEachModeSends) {
  JogController jog(4);
  JogFields fields;
  fields.speed = "5";
  fields.step = "-0.5";
  fields.target = "-12";

  fields.mode = JogMode::kContinuous;
  // Continuous mode sends only on press, so a click sends nothing; in step mode a press sends
  // nothing and holds nothing.
  EXPECT_FALSE(jog.Click(0, true, fields).command);

  fields.mode = JogMode::kStep;
  EXPECT_FALSE(jog.Press(0, true, fields).command);
  EXPECT_FALSE(jog.Holding());
  JogAction step = jog.Click(3, false, fields);
  ASSERT_TRUE(step.command);
  EXPECT_EQ(step.command->kind, JogCommand::Kind::kStep);
  EXPECT_EQ(step.command->axis, 3);
  EXPECT_EQ(step.command->direction, 0);
  // As with the speed, the step's sign is dropped: -0.5 becomes 0.5 and the button sets the
  // direction.
  EXPECT_EQ(step.command->step, 0.5f);
  EXPECT_EQ(step.command->speed, 5.0f);

  fields.mode = JogMode::kMoveTo;
  // Move-to sends the same target for either button, because the typed position, not the button,
  // sets where the axis goes.
  for (bool positive : {true, false}) {
    JogAction move = jog.Click(1, positive, fields);
    ASSERT_TRUE(move.command);
    EXPECT_EQ(move.command->kind, JogCommand::Kind::kMoveTo);
    EXPECT_EQ(move.command->axis, 1);
    EXPECT_EQ(move.command->target, -12.0f);  // either button: the target as typed
    EXPECT_EQ(move.command->speed, 5.0f);
  }
}

TEST(JogController, RefusedFieldsAndHiddenAxesSendNothing) {
  JogController jog(4);
  JogFields fields;
  // With 4 axes the valid indexes are 0 to 3; 4 and -1 send nothing.
  EXPECT_FALSE(jog.Press(4, true, fields).command);  // beyond the model's axes
  EXPECT_FALSE(jog.Press(-1, true, fields).command);

  const std::string speed_refused = "速度应在 0.001 到 3.4e+38 之间";
  // Trailing text, an empty field, no digits, zero, nan and a value too big for a float all give
  // the same speed message, both for a press and for a step click.
  for (const char* typed : {"12abc", "", "abc", "0", "nan", "1e300" /* a double, but no float */}) {
    fields.speed = typed;
    fields.mode = JogMode::kContinuous;
    JogAction refused = jog.Press(0, true, fields);
    EXPECT_FALSE(refused.command) << typed;
    EXPECT_EQ(refused.message, speed_refused) << typed;
    EXPECT_FALSE(jog.Holding());
    fields.mode = JogMode::kStep;
    EXPECT_EQ(jog.Click(0, true, fields).message, speed_refused) << typed;
  }
  fields.speed = "5";
  // The step field is checked only after the speed passes; then, with step still 0, move-to
  // reports only its target, "12 mm", refused for its trailing text.
  fields.step = "0";
  EXPECT_EQ(jog.Click(0, true, fields).message, "点步距应在 0.001 到 3.4e+38 之间");
  fields.mode = JogMode::kMoveTo;
  fields.target = "12 mm";
  EXPECT_EQ(jog.Click(0, true, fields).message, "目标位置应在 -3.4e+38 到 3.4e+38 之间");
}

}  // namespace
}  // namespace zel
