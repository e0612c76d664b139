// The variables popup of the debug page: the variable list, its groups of eight read against zelsim,
// the set button's id check.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "link/commands.h"
#include "link/connection.h"
#include "link/link_session.h"
#include "pages/debug/debug_watch.h"
#include "settings/system_settings.h"
#include "tests/link/sim_process.h"

namespace zel::test {
namespace {

// Tests the debug page's variable watch, first through the presenter alone and then against a
// zelsim process reached over a pty. Rows are added by id with repeats refused, ticked one at a
// time or all together through the header, and removed by tick. NextGroup hands out the ids of the
// next group of up to eight rows and wraps back to the first group. ReadVariableGroup returns one
// optional value per id, and Apply puts those values into the rows and reports whether any shown
// text changed.
std::vector<int> Ids(const VariableWatch& watch) {
  std::vector<int> ids;
  for (const WatchedVariable& row : watch.Rows()) ids.push_back(row.id);
  return ids;
}

TEST(VariableWatchTest, RowsAreAddedOnceTickedTogetherAndDeleted) {
  SystemSettings settings;
  settings.gvarName[7] = "计数";
  VariableWatch watch(settings);
  // Add returns true only for a new id.
  EXPECT_TRUE(watch.Add(7));
  EXPECT_TRUE(watch.Add(600));
  EXPECT_FALSE(watch.Add(7)) << "an id already listed is ignored";
  ASSERT_EQ(watch.Rows().size(), 2u);
  // A row whose id has a name in the settings shows it in parentheses after the id; id 600 has
  // none, so its label is the bare number and a space.
  EXPECT_EQ(watch.Rows()[0].label, "7(计数):");
  EXPECT_EQ(watch.Rows()[1].label, "600 ");
  // A new row shows "0" until a read replaces it.
  EXPECT_EQ(watch.Rows()[1].value, "0");
  EXPECT_EQ(watch.IdField(1), "600");

  watch.SetTicked(1, true);
  // HeaderClicked depends on whether every row is ticked: with one of two ticked it ticks both,
  // and a second click clears both.
  watch.HeaderClicked();  // not all ticked: all become ticked
  EXPECT_TRUE(watch.Rows()[0].ticked && watch.Rows()[1].ticked);
  watch.HeaderClicked();  // all ticked: all cleared
  EXPECT_FALSE(watch.Rows()[0].ticked || watch.Rows()[1].ticked);
  watch.SetTicked(0, true);
  watch.RemoveTicked();
  EXPECT_EQ(Ids(watch), std::vector<int>{600});
}

TEST(VariableWatchTest, TheSetButtonChecksTheId) {
  SystemSettings settings;
  VariableWatch watch(settings);
  struct Case {
    const char* id;
    bool accepted;
  };
  // Only 0 through 1023 pass; 1024, a negative, empty text and trailing letters all get the same
  // notice.
  for (const Case& c : {Case{"1023", true}, Case{"0", true}, Case{"1024", false}, Case{"-1", false}, Case{"", false},
                        Case{"12a", false}}) {
    uint16_t id = 0;
    double value = 0;
    std::string notice;
    EXPECT_EQ(watch.PressSet(c.id, "2.5", id, value, notice), c.accepted) << c.id;
    EXPECT_EQ(notice, c.accepted ? "" : "无效的全局变量ID！") << c.id;
  }
}

TEST(VariableWatchTest, EachRefreshReadsOneGroupOfEightInTurn) {
  SystemSettings settings;
  VariableWatch watch(settings);
  for (int id = 0; id < 10; ++id) watch.Add(id);
  // Ten rows split into a group of eight and a group of two, and the third call wraps to the first
  // group.
  EXPECT_EQ(watch.NextGroup(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(watch.NextGroup(), (std::vector<int>{8, 9}));
  EXPECT_EQ(watch.NextGroup(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  // The list shrinks under the counter: the refresh starts again at the first group.
  watch.SetTicked(9, true);
  watch.RemoveTicked();
  for (size_t row = 1; row < 9; ++row) watch.SetTicked(row, true);
  watch.RemoveTicked();
  EXPECT_EQ(watch.NextGroup(), std::vector<int>{0});
}

TEST(VariableWatchTest, ValuesReadFromZelsimShowAsIntegersOrFloatsByTheirId) {
  SimProcess sim;
  ASSERT_TRUE(sim.Start()) << sim.error();
  LinkSession session;
  ASSERT_TRUE(ConnectDevice(session, sim.pty_path(), 99, 2));
  // Nonzero values are written first so the reads below can be told apart from a row's starting
  // "0".
  ASSERT_TRUE(WriteVariable(session, 511, -42));
  ASSERT_TRUE(WriteVariable(session, 512, 2.5));

  SystemSettings settings;
  VariableWatch watch(settings);
  watch.Add(511);
  watch.Add(512);
  watch.Add(3);
  const std::vector<int> ids = watch.NextGroup();
  const std::vector<std::optional<double>> values = ReadVariableGroup(session, ids);
  EXPECT_TRUE(watch.Apply(ids, values));
  // Id 511 shows as a whole number and 512 with three decimals; id 3 was never written and reads
  // 0.
  EXPECT_EQ(watch.Rows()[0].value, "-42");
  EXPECT_EQ(watch.Rows()[1].value, "2.500");
  EXPECT_EQ(watch.Rows()[2].value, "0");
  // Applying the same values again changes no text, so Apply returns false.
  EXPECT_FALSE(watch.Apply(ids, values)) << "nothing changed";

  // A failed read keeps the row's value.
  sim.Control("fault result,code=0x0D,value=0,times=0");
  // With the fault set on zelsim the read gives no value, and Apply leaves the row's text as it
  // was.
  const std::vector<std::optional<double>> failed = ReadVariableGroup(session, ids);
  EXPECT_FALSE(failed[0].has_value());
  EXPECT_FALSE(watch.Apply(ids, failed));
  EXPECT_EQ(watch.Rows()[0].value, "-42");
  // The link is closed before the sim process goes away with the test.
  Disconnect(session);
}

}  // namespace
}  // namespace zel::test
