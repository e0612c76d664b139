// Unit conversion: truncation toward zero, the most negative value for results outside 32 bits, the
// order in which the factors are computed, and the choice of the system speed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "compile/encoder_scaling.h"
#include "settings/factory_settings.h"

namespace zel {
namespace {

TEST(EncoderScalingTest, TruncatesTowardZeroAndMarksOverflow) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    int32_t expected;
  } cases[] = {
      {1.9, 1},
      {-1.9, -1},
      {-0.5, 0},
      {2147483647.9, 2147483647},
      {2147483648.0, INT32_MIN},
      {-2147483648.7, -2147483647 - 1},  // truncates to the most negative value itself
      {-2147483649.0, INT32_MIN},
      {1e300, INT32_MIN},
      {nan, INT32_MIN},
      {inf, INT32_MIN},
      {-inf, INT32_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(TruncToI32(c.value), c.expected);
  }
  EXPECT_EQ(TruncToI64(9.3e18), INT64_MIN);
  EXPECT_EQ(TruncToI64(-1.25 * 4294967296.0), -5368709120LL);
  EXPECT_EQ(TruncToI64(nan), INT64_MIN);
}

TEST(EncoderScalingTest, ComputesTheFactorFirstInDoublePrecision) {
  ScaleTable scale;
  // D 1000, T 3: Kv = 1000 x 65536 / 3 = 21845333.333333332 (as a double); x 0.3 gives
  // 6553599.999999999 -> 6553599, one less than the exact 6553600 the factor-last order would give.
  // Ka = 65536000 / 3 / 3 = 7281777.777777777; x 9 = 65535999.99999999 -> 65535999.
  scale.SetAxis(5, 1000, 3, 0, 0, 0);
  EXPECT_EQ(scale.Speed(5, 0.3), 6553599);
  EXPECT_EQ(scale.Accel(5, 9), 65535999);
  // Positions: trunc(D x p), toward zero for negative positions: 1000 x -0.0015 = -1.5 -> -1.
  EXPECT_EQ(scale.Pulses(5, -0.0015), -1);
  // D 2000, T 1: Kv = 131072000; x 100 = 1.31e10 lies outside 32 bits -> the most negative value.
  scale.SetAxis(6, 2000, 1, 0, 0, 0);
  EXPECT_EQ(scale.Speed(6, 100), INT32_MIN);
  // A time factor of 0 makes the factor infinite: never a wrapped value.
  scale.SetAxis(7, 1000, 0, 0, 0, 0);
  EXPECT_EQ(scale.Speed(7, 1), INT32_MIN);
  EXPECT_EQ(scale.Accel(7, 1), INT32_MIN);
}

TEST(EncoderScalingTest, TakesFactorsAndSpeedsFromTheFactorySettings) {
  FactorySettings fs;
  fs.usua.axis[3].distF = 250;
  fs.usua.axis[3].timeF = 60000;
  fs.vel.axis[3].accel = 7;
  fs.vel.axis[3].decel = 8;
  fs.vel.axis[3].axisvel1 = 9;
  fs.vel.interVel1 = 11;
  fs.vel.interVel2 = 22;
  fs.vel.interAccel = 33;
  ScaleTable scale(fs);
  // 250 x 65536 / 60000 = 273.0666...; x 60 = 16384.
  EXPECT_EQ(scale.Speed(3, 60), 16384);
  EXPECT_EQ(scale.Pulses(3, 2), 500);
  EXPECT_EQ(scale.Axis(3).accel, 7);
  EXPECT_EQ(scale.Axis(3).decel, 8);
  EXPECT_EQ(scale.Axis(3).preset_speed1, 9);
  // Untouched axes keep the defaults D 1000, T 1000: Kv = 65536.
  EXPECT_EQ(scale.Speed(0, 1), 65536);

  struct Case {
    int64_t mode, index;
    double value, expected;
  } cases[] = {
      {1, 0, 5.5, 5.5},   // own value
      {2, 1, 5.5, 5.5},   // any mode but 0 is the own value
      {0, 0, 5.5, 11},    // InterVel1
      {0, 1, 5.5, 22},    // InterVel2
      {0, -3, 5.5, 22},   // any index but 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scale.SelectSpeed(c.mode, c.index, c.value), c.expected) << c.mode << "/" << c.index;
  }
  EXPECT_EQ(scale.InterAccel(), 33);
}

}  // namespace
}  // namespace zel
