// Motion: trapezoid timing worked out by hand, arcs through their points, feed rate and pause, and
// the point-to-point move that runs beside the program.
#include <cmath>

#include "engine/factory_engine_settings.h"
#include "engine_rig.h"
#include "settings/factory_settings.h"

namespace zel::test {
namespace {

struct TrapezoidCase {
  const char* what;
  double x, z;        // targets in units (1000 pulses each)
  double speed;       // units/s = pulses/ms
  double expected_ms; // hand-worked below
};

// InterAccel 100 units/s² = 0.1 pulses/ms².
//  X 30, Z 40: path 50000 pulses; ramps of 20/0.1 = 200 ms over 0.5·0.1·200² = 2000 pulses each;
//    cruise 46000 / 20 = 2300 ms; 200 + 2300 + 200 = 2700 ms.
//  X 1: path 1000 pulses is too short for 20 pulses/ms: peak sqrt(0.1·1000) = 10, 2 · 10/0.1 = 200 ms.
//  X 3, Z 4 at 5 units/s: path 5000, ramps 50 ms over 125 pulses, cruise 4750/5 = 950 ms: 1050 ms.
const TrapezoidCase kTrapezoids[] = {
    {"X and Z, long enough to cruise", 30, 40, 20, 2700},
    {"X alone, a triangle", 1, 0, 20, 200},
    {"X and Z, slow", 3, 4, 5, 1050},
};

TEST(EngineMotion, LinearMoveArrivesWhenTheTrapezoidSays) {
  for (const TrapezoidCase& c : kTrapezoids) {
    SCOPED_TRACE(c.what);
    EngineRig rig;
    std::vector<std::pair<int, double>> targets = {{0, c.x}};
    if (c.z != 0) targets.push_back({2, c.z});
    rig.Add("P", {Line(targets, c.speed), End()});
    rig.Load("P");
    ASSERT_TRUE(rig.engine.StartMain(0));
    rig.engine.Step(0);
    rig.Run(c.expected_ms / 2);
    // Halfway in time is halfway along a symmetric profile.
    EXPECT_NEAR(rig.Units(0), c.x / 2, 0.002);
    EXPECT_NEAR(rig.Units(2), c.z / 2, 0.002);
    rig.Run(c.expected_ms / 2 - 2);
    EXPECT_LT(std::fabs(rig.Units(0) - c.x), c.x) << "still on the way 2 ms before";
    EXPECT_NE(rig.engine.machine().position[0], c.x * 1000);
    EXPECT_EQ(rig.Line(), 0);
    rig.Run(3);
    EXPECT_DOUBLE_EQ(rig.engine.machine().position[0], c.x * 1000);
    EXPECT_DOUBLE_EQ(rig.engine.machine().position[2], c.z * 1000);
    EXPECT_FALSE(rig.engine.MainRunning(0)) << "the end line follows at once";
  }
}

TEST(EngineMotion, RelativeMovesAddUp) {
  EngineRig rig;
  rig.Add("P", {Line({{1, 2}}, 50, false), Line({{1, 2}}, 50, false), Line({{1, -5}}, 50, false), End()});
  rig.Load("P");
  rig.engine.StartMain(0);
  rig.Run(5000);
  EXPECT_DOUBLE_EQ(rig.engine.machine().position[1], -1000);
}

TEST(EngineMotion, ArcThroughThreePointsPassesTheMiddlePoint) {
  // Start (10, 0), middle (0, 10), end (-10, 0) units: centre (0, 0), radius 10000 pulses, counter-
  // clockwise through the upper half. 1 unit/s keeps the samples one pulse apart.
  EngineRig rig;
  InstructionRecord arc(code::kArc);
  arc.SetInt(F::kArcFirstAxis, 0);
  arc.SetInt(F::kArcSecondAxis, 1);
  arc.SetInt(F::kArcStopAtEnd, 1);
  arc.SetInt(F::kArcDirection, 1);
  arc.SetInt(F::kArcSpeedMode, 1);
  arc.SetReal(F::kArcSpeed, 1);
  arc.SetReal(F::kArcStartX, 10);
  arc.SetReal(F::kArcEndX, -10);
  arc.SetReal(F::kArcPageValue1, 0);
  arc.SetReal(F::kArcPageValue2, 10);
  arc.SetReal(F::kArcCentreX, 0);
  arc.SetReal(F::kArcCentreY, 0);
  rig.Add("P", {SetPosition(0, 10), arc, End()});
  rig.Load("P");
  rig.engine.StartMain(0);
  rig.engine.Step(0);
  double closest = 1e9, lowest_y = 1e9;
  while (rig.engine.MainRunning(0) && rig.engine.now_ms() < 40000) {
    rig.engine.Step(1);
    const double x = std::round(rig.engine.machine().position[0]);
    const double y = std::round(rig.engine.machine().position[1]);
    closest = std::min(closest, std::hypot(x - 0, y - 10000));
    lowest_y = std::min(lowest_y, y);
  }
  EXPECT_LE(closest, 1.0);
  EXPECT_GE(lowest_y, 0) << "counter-clockwise from (10, 0) stays in the upper half";
  EXPECT_DOUBLE_EQ(rig.engine.machine().position[0], -10000);
  EXPECT_NEAR(rig.engine.machine().position[1], 0, 1e-6);
  // Half a circle of radius 10000 at 1 pulse/ms with 10 ms ramps: π·10000 + 10 ms.
  EXPECT_NEAR(rig.engine.now_ms(), 3.14159265 * 10000 + 10, 2);
}

TEST(EngineMotion, FeedRateAndPauseActOnMotionTime) {
  // The 2700 ms move of X 30, Z 40 at 20 units/s: half feed doubles every duration.
  EngineRig rig;
  rig.Add("P", {Line({{0, 30}, {2, 40}}, 20), End()});
  rig.Load("P");
  rig.engine.SetFeedRate(0.5);
  rig.engine.StartMain(0);
  rig.engine.Step(0);
  rig.Run(2700);
  EXPECT_NEAR(rig.Units(0), 15, 0.002) << "half way after 2700 ms at half feed";
  rig.engine.SetPaused(true);
  rig.Run(1000);
  EXPECT_NEAR(rig.Units(0), 15, 0.002) << "nothing moves while paused";
  rig.engine.SetPaused(false);
  rig.Run(2701);
  EXPECT_DOUBLE_EQ(rig.engine.machine().position[0], 30000);
}

TEST(EngineMotion, PointToPointRunsBesideTheProgramAndTheEndWaitsForIt) {
  // 4 units at 2 units/s with the axis's accel/decel of 100 units/s²: 2 pulses/ms, ramps 20 ms over
  // 20 pulses each, cruise 3960/2 = 1980 ms: 2020 ms. The output line after it runs at once.
  EngineRig rig;
  rig.Add("P", {PointToPoint(0, 1, 4, 2), Output(7, 1), End()});
  rig.Load("P");
  rig.engine.StartMain(0);
  rig.engine.Step(0);
  EXPECT_TRUE(rig.engine.machine().outputs & (1u << 7));
  EXPECT_EQ(rig.Line(), 2) << "at the end line, waiting for the axis";
  rig.Run(2018);
  EXPECT_TRUE(rig.engine.MainRunning(0));
  rig.Run(4);
  EXPECT_DOUBLE_EQ(rig.engine.machine().position[0], 4000);
  EXPECT_FALSE(rig.engine.MainRunning(0));
}

TEST(EngineMotion, ConstantSpeedRunsUntilStoppedAndTheEndCannotFinishBeforeIt) {
  EngineRig rig;
  InstructionRecord vel(code::kVelocity);
  vel.SetInt(F::kVelAxis, 3);
  vel.SetInt(F::kVelSource, 1);
  vel.SetReal(F::kVelSpeed, 3);  // 3 pulses/ms
  rig.Add("P", {vel, End()});
  rig.Load("P");
  rig.engine.StartMain(0);
  rig.engine.Step(0);
  rig.Run(100);
  EXPECT_DOUBLE_EQ(rig.engine.machine().position[3], 300);
  EXPECT_TRUE(rig.engine.Stuck()) << "the end waits for a motion that never ends";
}

}  // namespace
}  // namespace zel::test

namespace zel::test {
namespace {

TEST(EngineMotion, AbsoluteTargetsLieInTheChosenCoordinateSystemAndToolLength) {
  // Coordinate system number 1 of a program is the settings' entry 2 (entry 1 is the machine's own):
  // origin X 10. Tool length 3 of compensation 0 on Z. Absolute X 5, Z 1 -> machine X 15, Z 4.
  FactorySettings factory;
  factory.coord.coord[2].a[0] = 10;
  factory.recoup.recoupH[0] = 3;
  EngineRig rig;
  EngineSettings settings = EngineSettingsOf(factory);
  settings.run_loop = {false, false};
  rig.engine = Engine(settings);
  InstructionRecord coord(code::kCoordinateSystem);
  coord.SetInt(F::kCoordNumber, 1);
  InstructionRecord tool(code::kToolCompensation);
  tool.SetInt(F::kToolAxis, 2);
  tool.SetInt(F::kToolApply, 1);
  rig.Add("P", {coord, tool, Line({{0, 5}, {2, 1}}, 50), End()});
  rig.Load("P");
  rig.engine.StartMain(0);
  rig.Run(2000);
  EXPECT_FALSE(rig.engine.MainRunning(0));
  EXPECT_DOUBLE_EQ(rig.engine.machine().position[0], 15000);
  EXPECT_DOUBLE_EQ(rig.engine.machine().position[2], 4000);
  EXPECT_EQ(rig.engine.machine().coordinate_system, 1);
}

}  // namespace
}  // namespace zel::test
