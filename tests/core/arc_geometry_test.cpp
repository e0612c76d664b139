#include "core/arc_geometry.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

// π is taken as 3.1415926, so results that are exact on paper differ in the seventh decimal.
constexpr double kPiRounding = 1e-6;

TEST(ArcGeometry, ThreePointCentreAndDirection) {
  ArcPoint m;
  ASSERT_TRUE(ArcCentre3P({0, 0}, {10, 0}, {5, 5}, m));
  EXPECT_DOUBLE_EQ(m.x, 5);
  EXPECT_DOUBLE_EQ(m.y, 0);
  // Left, top, right seen from the centre: clockwise.
  EXPECT_EQ(ArcDirection3P({0, 0}, {5, 5}, {10, 0}, m), kArcClockwise);
  ASSERT_TRUE(ArcCentre3P({0, 0}, {10, 0}, {5, -5}, m));
  EXPECT_DOUBLE_EQ(m.x, 5);
  EXPECT_DOUBLE_EQ(m.y, 0);
  EXPECT_EQ(ArcDirection3P({0, 0}, {5, -5}, {10, 0}, m), kArcCounterClockwise);

  // A circle not centred on an axis: (1,1) (5,1) (3,3) lie on the circle about (3,1) of radius 2.
  ASSERT_TRUE(ArcCentre3P({1, 1}, {5, 1}, {3, 3}, m));
  EXPECT_DOUBLE_EQ(m.x, 3);
  EXPECT_DOUBLE_EQ(m.y, 1);
  // Start and end on a vertical line: (0,0) (0,10) with (5,5) about (0,5).
  ASSERT_TRUE(ArcCentre3P({0, 0}, {0, 10}, {5, 5}, m));
  EXPECT_DOUBLE_EQ(m.x, 0);
  EXPECT_DOUBLE_EQ(m.y, 5);
  EXPECT_EQ(ArcDirection3P({0, 0}, {5, 5}, {0, 10}, m), kArcCounterClockwise);
}

TEST(ArcGeometry, ThreePointsThatMakeNoArcAreRefused) {
  struct Case {
    const char* what;
    ArcPoint s, e, t;
  };
  const Case cases[] = {
      {"start equals end", {1, 1}, {1, 1}, {4, 5}},
      {"third point equals start", {0, 0}, {10, 0}, {0, 0}},
      {"third point equals end", {0, 0}, {10, 4}, {10, 4}},
      {"on the line from start to end", {0, 0}, {10, 5}, {4, 2}},
      {"on the line beyond the end", {0, 0}, {10, 5}, {20, 10}},
      {"all on one vertical line", {3, 0}, {3, 10}, {3, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ArcPoint m{123, 456};
    EXPECT_FALSE(ArcCentre3P(c.s, c.e, c.t, m));
  }
}

TEST(ArcGeometry, CentreFromAngle) {
  ArcPoint m;
  ASSERT_TRUE(ArcCentreFromAngle(kArcCounterClockwise, {10, 0}, {0, 10}, 90, m));
  EXPECT_NEAR(m.x, 0, kPiRounding * 10);
  EXPECT_NEAR(m.y, 0, kPiRounding * 10);
  ASSERT_TRUE(ArcCentreFromAngle(kArcClockwise, {10, 0}, {0, 10}, 90, m));
  EXPECT_NEAR(m.x, 10, kPiRounding * 10);
  EXPECT_NEAR(m.y, 10, kPiRounding * 10);
  // Half a turn: the middle of the chord.
  ASSERT_TRUE(ArcCentreFromAngle(kArcCounterClockwise, {0, 0}, {10, 0}, 180, m));
  EXPECT_NEAR(m.x, 5, kPiRounding * 10);
  EXPECT_NEAR(m.y, 0, kPiRounding * 10);
  // No turn at all has no centre.
  EXPECT_FALSE(ArcCentreFromAngle(kArcCounterClockwise, {0, 0}, {10, 0}, 0, m));
}

TEST(ArcGeometry, CentreFromRadius) {
  ArcPoint m{99, 99};
  EXPECT_FALSE(ArcCentreFromRadius(kArcClockwise, 1, {0, 0}, {10, 0}, 4.9, m));
  EXPECT_FALSE(ArcCentreFromRadius(kArcClockwise, 0, {0, 0}, {10, 0}, -5, m));
  EXPECT_FALSE(ArcCentreFromRadius(kArcClockwise, 1, {3, 3}, {3, 3}, 5, m));  // start equals end
  ASSERT_TRUE(ArcCentreFromRadius(kArcClockwise, 1, {0, 0}, {10, 0}, 5, m));
  EXPECT_NEAR(m.x, 5, kPiRounding * 10);
  EXPECT_NEAR(m.y, 0, kPiRounding * 10);

  // Chord 10, radius 10: the minor arc turns 60 degrees, the major 300; the two centres lie on either
  // side of the chord at height 10 * sin(60°) = 8.660254.
  ArcPoint minor, major;
  ASSERT_TRUE(ArcCentreFromRadius(kArcCounterClockwise, 1, {0, 0}, {10, 0}, 10, minor));
  ASSERT_TRUE(ArcCentreFromRadius(kArcCounterClockwise, 0, {0, 0}, {10, 0}, 10, major));
  EXPECT_NEAR(minor.x, 5, 1e-5);
  EXPECT_NEAR(minor.y, 8.660254, 1e-5);
  EXPECT_NEAR(major.x, 5, 1e-5);
  EXPECT_NEAR(major.y, -8.660254, 1e-5);
}

}  // namespace
}  // namespace zel
