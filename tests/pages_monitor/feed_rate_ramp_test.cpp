#include "core/feed_rate_ramp.h"

#include <gtest/gtest.h>

#include <vector>

namespace zel {
namespace {

// Runs `ticks` ticks of one press, each from the value the previous tick sent (as the controller
// would report it back), and returns what was sent.
std::vector<double> Ramp(bool up, double start, int ticks) {
  FeedRateRamp ramp;
  ramp.Press(up);
  std::vector<double> sent;
  double v = start;
  for (int i = 0; i < ticks; ++i) {
    double next = 0;
    if (!ramp.Tick(v, next)) break;
    sent.push_back(next);
    v = next;
  }
  return sent;
}

TEST(FeedRateRamp, UpMovesByTenthsForTenStepsThenByOnes) {
  const std::vector<double> sent = Ramp(true, 1.0, 12);
  ASSERT_EQ(sent.size(), 12u);
  EXPECT_NEAR(sent[0], 1.1, 1e-9);
  EXPECT_NEAR(sent[9], 2.0, 1e-9);
  EXPECT_NEAR(sent[10], 3.0, 1e-9);
  EXPECT_NEAR(sent[11], 4.0, 1e-9);
}

TEST(FeedRateRamp, DownStopsAtOneTenthAndSendsNothingAtOrBelowElevenHundredths) {
  struct Case {
    double start;
    int ticks;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {0.11, 3, {}},                 // nothing at the threshold
      {0.05, 3, {}},
      {0.3, 5, {0.2, 0.1}},          // 0.1 is not above 0.11: the ramp stops there
      {0.15, 1, {0.1}},              // 0.05 is raised to the lowest rate
  };
  for (const Case& c : cases) {
    const std::vector<double> sent = Ramp(false, c.start, c.ticks);
    ASSERT_EQ(sent.size(), c.expected.size()) << c.start;
    for (size_t i = 0; i < sent.size(); ++i) EXPECT_NEAR(sent[i], c.expected[i], 1e-9) << c.start;
  }
}

TEST(FeedRateRamp, CoarseStepDownNeverGoesBelowOneTenth) {
  FeedRateRamp ramp;
  ramp.Press(false);
  double next = 0;
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(ramp.Tick(5.0, next));  // the fine steps are used up
  ASSERT_TRUE(ramp.Tick(0.5, next));
  EXPECT_DOUBLE_EQ(next, 0.1);
}

TEST(FeedRateRamp, EachPressStartsAgainWithFineSteps) {
  FeedRateRamp ramp;
  double next = 0;
  ramp.Press(true);
  for (int i = 0; i < 12; ++i) ramp.Tick(1.0, next);
  EXPECT_DOUBLE_EQ(next, 2.0);
  ramp.Release();
  ramp.Press(true);
  ASSERT_TRUE(ramp.Tick(1.0, next));
  EXPECT_NEAR(next, 1.1, 1e-9);
}

TEST(FeedRateRamp, UnknownRateSendsNothing) {
  FeedRateRamp ramp;
  ramp.Press(true);
  double next = 7;
  EXPECT_FALSE(ramp.Tick(-1, next));
  EXPECT_DOUBLE_EQ(next, 7);
}

TEST(FeedRateRamp, TypedChangeSendsOnlyWhenTheUserTyped) {
  FeedRateRamp ramp;
  EXPECT_TRUE(ramp.TypedChangeSends());
  ramp.PollWritesField();
  EXPECT_FALSE(ramp.TypedChangeSends());  // the poll's own write
  EXPECT_TRUE(ramp.TypedChangeSends());   // the next change is the user's again
  ramp.Press(true);
  EXPECT_FALSE(ramp.TypedChangeSends());  // a held ramp button sends its own values
  ramp.Release();
  EXPECT_TRUE(ramp.TypedChangeSends());
}

// The typed rate is sent only when the field holds one number the controller can move by: NaN or an
// infinity would reach it as a rate, and an emptied or half-typed field would stop the machine.
TEST(FeedRateRamp, ATypedRateIsSentOnlyWhenTheFieldHoldsOneUsableNumber) {
  struct Case {
    const char* typed;
    bool sent;
    double rate;
  } cases[] = {
      {"1.5", true, 1.5}, {" 2 ", true, 2}, {"0.1", true, 0.1}, {"0.05", false, 0},  {"0", false, 0},
      {"", false, 0},     {"1.", true, 1},  {"nan", false, 0},  {"inf", false, 0},  {"1e39", false, 0},
      {"2x", false, 0},   {"-1", false, 0},
  };
  for (const Case& c : cases) {
    double rate = -1;
    EXPECT_EQ(FeedRateRamp::TypedRate(c.typed, rate), c.sent) << c.typed;
    if (c.sent) EXPECT_DOUBLE_EQ(rate, c.rate) << c.typed;
  }
}

}  // namespace
}  // namespace zel
