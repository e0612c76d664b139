/*
 * Drives the monitor presenters with hand-built poll results and checks the texts and bits they
 * show and the cells each `Apply` reports as changed. `MainMonitor` also writes the polled feed
 * rate and current coordinate system into the `Workspace`, where other pages read them, and
 * `Shown` resets them. Each poll part carries an ok flag, and a failed part changes no cell. Port,
 * homing and variable pages, and the scope history with its 60-second window and gaps, are checked
 * the same way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/name_tables.h"
#include "pages/monitor/homing_monitor.h"
#include "pages/monitor/main_monitor.h"
#include "pages/monitor/port_monitor.h"
#include "pages/monitor/scope_history.h"
#include "pages/monitor/variable_monitor.h"
#include "services/workspace.h"
#include "settings/factory_settings.h"
#include "settings/system_settings.h"

namespace zel {
namespace {

// `MainChange` compares by cell and index, so this finds one exact change.
bool Has(const std::vector<MainChange>& changes, MainCell cell, int index = 0) {
  return std::find(changes.begin(), changes.end(), MainChange{cell, index}) != changes.end();
}

// A poll result with every read successful. The times show minutes:seconds for a piece (3725 s is
// 62:05) and hours:minutes:seconds for run time, without wrapping at 24 hours (360000 s is
// 100:00:00).
MainPollResult FullCycle() {
  MainPollResult r;
  r.positions_ok = true;
  r.positions = {1.5, -2.25, 0, 100};
  r.status_ok = true;
  r.status.assign(24, 0);
  r.coordinate_ok = true;
  r.coordinate = 2;
  r.programs_ok = true;
  r.programs = {9, 0};  // 9 is masked to 1: program button 2
  r.axis_status_ok = true;
  r.axis_status = {0x0001, 0x0002, 0x0010, 0x0024};  // bits 2 and 5 have no picture here
  r.pieces_ok = true;
  r.pieces = {12, 0};
  r.piece_times_ok = true;
  r.piece_times = {3725, 59};
  r.run_times_ok = true;
  r.run_times = {3725, 360000};
  r.feed_ok = true;
  r.feed = 0.5f;
  return r;
}

class MainMonitorTest : public ::testing::Test {
 protected:
  // `Shown` is called first as the page would be, which also resets the workspace's polled feed
  // rate.
  MainMonitorTest() : ws_("/tmp/zel-mon-none"), page_(ws_, 4) {
    ws_.Factory().coord.coord[3].name = "夹具";
    page_.Shown();
  }
  Workspace ws_;
  MainMonitor page_;
};

TEST_F(MainMonitorTest, CycleShowsEveryCellAsTheControllerHoldsIt) {
  const std::vector<MainChange> changes = page_.Apply(FullCycle());
  EXPECT_EQ(page_.PositionText(0), "1.500");
  EXPECT_EQ(page_.PositionText(1), "-2.250");
  // Axis status bit 0 shows the positive limit, bit 1 the negative limit and bit 4 (0x0010) the
  // servo alarm.
  EXPECT_TRUE(page_.AxisBit(0, AxisPicture::kPositiveLimit));
  EXPECT_TRUE(page_.AxisBit(1, AxisPicture::kNegativeLimit));
  EXPECT_TRUE(page_.AxisBit(2, AxisPicture::kServoAlarm));
  EXPECT_FALSE(page_.AxisBit(3, AxisPicture::kPositiveLimit) || page_.AxisBit(3, AxisPicture::kNegativeLimit) ||
               page_.AxisBit(3, AxisPicture::kServoAlarm));
  // Coordinate 2 is shown as number 3 with the name stored at coord[3].
  EXPECT_EQ(page_.CoordinateText(), "3、夹具");
  EXPECT_EQ(page_.SelectedProgram(0), 1);
  EXPECT_EQ(page_.SelectedProgram(1), 0);
  EXPECT_EQ(page_.PiecesText(0), "12");
  EXPECT_EQ(page_.PieceTimeText(0), "62:05");
  EXPECT_EQ(page_.PieceTimeText(1), "00:59");
  EXPECT_EQ(page_.RunTimeText(0), "01:02:05");
  EXPECT_EQ(page_.RunTimeText(1), "100:00:00");
  EXPECT_EQ(page_.FeedRateText(), "0.50");
  EXPECT_STREQ(page_.PauseText(), "暂停");
  EXPECT_STREQ(page_.EmergencyStopText(), "急停");
  // The shared values the debug page reads too.
  EXPECT_DOUBLE_EQ(ws_.PolledFeedRate(), 0.5);
  EXPECT_EQ(ws_.CurrentCoordinateSystem(), 2);
  for (MainCell cell : {MainCell::kCoordinate, MainCell::kPause, MainCell::kEmergencyStop, MainCell::kFeedRate})
    EXPECT_TRUE(Has(changes, cell)) << int(cell);
}

// Cells are compared by their text: 0.0004 still shows 0.000 and is not reported. Changes come
// back in the order position, start, pause, pieces. status[12] is thread 1's start and status[16]
// the pause.
TEST_F(MainMonitorTest, OnlyChangedCellsAreRewritten) {
  page_.Apply(FullCycle());
  EXPECT_TRUE(page_.Apply(FullCycle()).empty());
  MainPollResult next = FullCycle();
  next.positions[2] = 0.0004;  // still "0.000"
  next.positions[3] = 100.001;
  next.status[12] = 1;
  next.status[16] = 1;
  next.pieces[1] = 1;
  next.axis_status[3] = 0x0020;  // in position only: no picture changes
  const std::vector<MainChange> changes = page_.Apply(next);
  const std::vector<MainChange> expected = {
      {MainCell::kPosition, 3}, {MainCell::kStart, 0}, {MainCell::kPause, 0}, {MainCell::kPieces, 1}};
  EXPECT_EQ(changes, expected);
  EXPECT_TRUE(page_.StartPressed(0));
  EXPECT_STREQ(page_.PauseText(), "继续");
  // While paused, the pause value is false, because the button now continues.
  EXPECT_FALSE(page_.PauseValue());  // paused: the button continues
}

// With every ok flag false, none of the changed values is taken: no cell changes, and the shared
// feed rate and coordinate system keep the last good poll.
TEST_F(MainMonitorTest, FailedReadsChangeNothing) {
  page_.Apply(FullCycle());
  MainPollResult failed = FullCycle();
  failed.positions = {9, 9, 9, 9};
  failed.feed = 3;
  failed.coordinate = -1;
  failed.positions_ok = failed.status_ok = failed.coordinate_ok = failed.programs_ok = failed.axis_status_ok = false;
  failed.pieces_ok = failed.piece_times_ok = failed.run_times_ok = failed.feed_ok = false;
  EXPECT_TRUE(page_.Apply(failed).empty());
  EXPECT_EQ(page_.PositionText(0), "1.500");
  EXPECT_DOUBLE_EQ(ws_.PolledFeedRate(), 0.5);
  EXPECT_EQ(ws_.CurrentCoordinateSystem(), 2);
}

// After `ForgetStart` and `ForgetStop`, an unchanged status still rewrites both buttons. status[2]
// drives thread 1's stop button and status[17] the emergency stop.
TEST_F(MainMonitorTest, ButtonsForgetTheirByteAndShowingForgetsTheFeedRate) {
  MainPollResult running = FullCycle();
  running.status[12] = 1;
  running.status[2] = 1;
  page_.Apply(running);
  // A click may have toggled the button: the next cycle shows the controller's state again.
  page_.ForgetStart(0);
  page_.ForgetStop(0);
  EXPECT_EQ(page_.Apply(running), (std::vector<MainChange>{{MainCell::kStart, 0}, {MainCell::kStop, 0}}));

  MainPollResult stopped = FullCycle();
  stopped.status[17] = 1;
  page_.Apply(stopped);
  EXPECT_FALSE(page_.EmergencyStopValue());  // stopped: the button releases
  EXPECT_STREQ(page_.EmergencyStopText(), "急停恢复");
  EXPECT_TRUE(page_.PauseValue());

  // Showing the page again sets the polled feed rate to -1 and makes the next poll rewrite the
  // feed cell.
  page_.Shown();
  EXPECT_DOUBLE_EQ(ws_.PolledFeedRate(), -1);
  EXPECT_TRUE(Has(page_.Apply(FullCycle()), MainCell::kFeedRate));  // written again though unchanged
}

// Coordinate -1 is the temporary system, and -1 is also passed on to the workspace.
TEST_F(MainMonitorTest, TemporaryCoordinateSystemAndTexts) {
  MainPollResult r = FullCycle();
  r.coordinate = -1;
  page_.Apply(r);
  EXPECT_EQ(page_.CoordinateText(), "临时坐标系");
  EXPECT_EQ(ws_.CurrentCoordinateSystem(), -1);
  EXPECT_EQ(MainMonitor::StartTip(0), "启动主线程1选择的程序");
  EXPECT_EQ(MainMonitor::StopTip(0), "停止主线程1的循环启动");
  EXPECT_EQ(MainMonitor::ProgramTip(0, 0), "选择主线程1启动程序为程序1");
  EXPECT_EQ(MainMonitor::ProgramTip(1, 7), "选择主线程2启动程序为程序8");
}

// 32 inputs, one spacer row and 48 outputs give 81 rows, with outputs starting at row 33. Inputs
// are connected when their bit is 0: 0x7FFF in word 1 leaves bit 15 low, which is input 31.
// Outputs are on when their bit is 1: 0x8000 in word 2 is output 47, and 0x0004 in word 1 is
// output 18.
TEST(PortMonitor, InputsConnectWhenLowOutputsWhenOn) {
  NameTables names;
  PortMonitor ports(names, 32, 48);
  ASSERT_EQ(ports.Rows(), 81);
  EXPECT_TRUE(ports.IsSpacer(32));
  EXPECT_EQ(ports.Label(0), names.InputName(0));
  EXPECT_EQ(ports.Label(33), names.OutputName(0));
  EXPECT_FALSE(ports.Connected(0).has_value());

  PortPollResult r;
  r.inputs_ok = r.outputs_ok = true;
  r.inputs = {0xFFFE, 0x7FFF};   // input 0 low, input 31 low: connected
  r.outputs = {0x0001, 0, 0x8000};  // outputs 0 and 47 on
  EXPECT_EQ(ports.Apply(r).size(), 80u);  // the first read writes every row but the spacer
  EXPECT_TRUE(*ports.Connected(0));
  EXPECT_FALSE(*ports.Connected(1));
  EXPECT_TRUE(*ports.Connected(31));
  EXPECT_TRUE(*ports.Connected(33));
  EXPECT_FALSE(*ports.Connected(34));
  EXPECT_TRUE(*ports.Connected(33 + 47));

  r.inputs[0] = 0xFFFF;  // input 0 released
  r.outputs[1] = 0x0004;  // output 18 on
  EXPECT_EQ(ports.Apply(r), (std::vector<int>{0, 33 + 18}));
  r.inputs_ok = false;
  r.inputs = {0, 0};
  EXPECT_TRUE(ports.Apply(r).empty());
}

// 16 inputs + spacer + 8 outputs give 25 rows, 24 of them written on the first read.
TEST(PortMonitor, SmallModelHasFewerRows) {
  NameTables names;
  PortMonitor ports(names, 16, 8);
  EXPECT_EQ(ports.Rows(), 25);
  PortPollResult r;
  r.inputs_ok = r.outputs_ok = true;
  r.inputs = {0, 0};
  r.outputs = {0xFFFF, 0xFFFF, 0xFFFF};
  EXPECT_EQ(ports.Apply(r).size(), 24u);
}

// homeAxis 1 shows "能" and 0 shows "否". A non-zero status[15] blocks all four actions with their
// own texts. On an axis without homing only starting a homing run is refused.
TEST(HomingMonitor, RefusalsWhileAThreadRunsAndForAnAxisWithoutHoming) {
  Workspace ws("/tmp/zel-mon-none");
  ws.Factory().home.axis[0].homeAxis = 1;
  ws.Factory().home.axis[1].homeAxis = 0;
  HomingMonitor page(ws, 4);
  EXPECT_EQ(page.CanHomeText(0), "能");
  EXPECT_EQ(page.CanHomeText(1), "否");

  HomingPollResult poll;
  poll.status_ok = true;
  poll.status.assign(24, 0);
  poll.status[15] = 1;  // the high byte alone tells that a thread runs
  page.Apply(poll);
  struct Case {
    HomingAction button;
    const char* refusal;
  };
  const Case running[] = {
      {HomingAction::kStartHoming, "有线程在运行中，不能启动搜零！"},
      {HomingAction::kStopHoming, "有线程在运行中，不能操作！"},
      {HomingAction::kSetZero, "有线程在运行中，不能进行设置！"},
      {HomingAction::kJog, "有线程在运行中，不能进行点动！"},
  };
  std::string refusal;
  for (const Case& c : running) {
    EXPECT_EQ(page.Press(c.button, refusal), HomingAction::kNone);
    EXPECT_EQ(refusal, c.refusal);
  }

  poll.status[15] = 0;
  page.Apply(poll);
  page.SelectAxis(1);
  EXPECT_EQ(page.Press(HomingAction::kStartHoming, refusal), HomingAction::kNone);
  EXPECT_EQ(refusal, "此轴不能搜零，只能手动设置零点！");
  for (HomingAction b : {HomingAction::kStopHoming, HomingAction::kSetZero, HomingAction::kJog}) {
    EXPECT_EQ(page.Press(b, refusal), b);  // an axis without homing may still be zeroed and jogged
    EXPECT_EQ(refusal, "");
  }
  page.SelectAxis(0);
  EXPECT_EQ(page.Press(HomingAction::kStartHoming, refusal), HomingAction::kStartHoming);
}

TEST(VariableMonitor, CellsPhasesAndTheSetButton) {
  SystemSettings ss;
  ss.gvarName[643] = "速度";
  VariableMonitor page(ss);
  // The id is column / 2 × 128 + row: column 11 or 10 is pair 5, so 5 × 128 + 3 = 643, and 7 × 128
  // + 127 = 1023.
  EXPECT_EQ(VariableMonitor::IdOfCell(3, 11), 643);  // the value cell of pair 5, row 3
  EXPECT_EQ(VariableMonitor::IdOfCell(3, 10), 643);
  EXPECT_EQ(page.IdField(127, 15), "1023");
  EXPECT_EQ(page.IdText(643), "643(速度):");
  EXPECT_EQ(page.IdText(7), "7:");

  // After `Shown`, the phases cycle 0, 1, 2, 3 and back to 0.
  page.Shown();
  EXPECT_EQ(page.NextPhase(), 0);
  EXPECT_EQ(page.NextPhase(), 1);
  EXPECT_EQ(page.NextPhase(), 2);
  EXPECT_EQ(page.NextPhase(), 3);
  EXPECT_EQ(page.NextPhase(), 0);

  VariablePhaseResult floats;
  // Phase p covers blocks p × 8 to p × 8 + 7 of 32 ids each. The float stored in word 4 of block
  // 16 is id 516, and the missing blocks leave their cells as they were.
  floats.phase = 2;  // blocks 16..23: ids 512..767
  std::vector<uint32_t> block(32, 0);
  const float value = -1.5f;
  std::memcpy(&block[4], &value, 4);
  floats.blocks[0] = block;  // block 16: ids 512..543
  const std::vector<int> changed = page.Apply(floats);
  EXPECT_EQ(changed.size(), 32u);  // block 17 and later failed: unchanged
  EXPECT_EQ(page.ValueText(516), "-1.500");
  EXPECT_EQ(page.ValueText(512), "0.000");
  EXPECT_EQ(page.ValueText(544), "");

  VariablePhaseResult ints;
  ints.phase = 1;
  block.assign(32, 0);
  // Phase 1 words read as signed integers: 0xFFFFFFFF at word 31 of block 15 is id 511, shown as
  // -1.
  block[31] = 0xFFFFFFFF;
  ints.blocks[7] = block;  // block 15: ids 480..511
  page.Apply(ints);
  EXPECT_EQ(page.ValueText(511), "-1");
  EXPECT_EQ(page.Apply(ints), std::vector<int>{});

  struct Case {
    const char* id;
    const char* value;
    bool accepted;
    uint16_t expected_id;
    double expected_value;
    // Default text for a refused id. Id 0 takes only whole numbers in the int32 range, while id
    // 1023 takes floats.
    const char* refusal = "无效的全局变量ID！";
  };
  const char* const kWholeNumber = "变量0的值应为 -2147483648 到 2147483647 之间的整数";
  const Case cases[] = {
      {"1023", "2.5", true, 1023, 2.5}, {"0", "-7", true, 0, -7}, {"1024", "1", false, 0, 0},
      {"-1", "1", false, 0, 0},         {"", "1", false, 0, 0},   {"12a", "1", false, 0, 0},
      // Once written as 0 or cut to a whole number without a word.
      {"0", "abc", false, 0, 0, kWholeNumber},
      {"0", "12.5", false, 0, 0, kWholeNumber},
      {"0", "", false, 0, 0, kWholeNumber},
      {"0", "2147483648", false, 0, 0, kWholeNumber},
      {"1023", "1.5.1", false, 0, 0, "变量1023的值应在 -3.4e+38 到 3.4e+38 之间"},
  };
  for (const Case& c : cases) {
    uint16_t id = 0;
    double v = 0;
    std::string refusal;
    EXPECT_EQ(page.PressSet(c.id, c.value, id, v, refusal), c.accepted) << c.id;
    if (c.accepted) {
      EXPECT_EQ(id, c.expected_id);
      EXPECT_DOUBLE_EQ(v, c.expected_value);
    } else {
      EXPECT_EQ(refusal, c.refusal) << c.id << " = " << c.value;
    }
  }
}

// Samples older than 60 s before the newest are dropped: 71 samples at 0..70 keep 10..70, which is
// 61 samples. A sample 0.02 s after the last is ignored, and so is any sample added while paused.
TEST(ScopeHistory, KeepsSixtySecondsPausesAndExports) {
  ScopeHistory scope;
  for (int i = 0; i <= 70; ++i) scope.Add(i, {double(i), -double(i)}, i < 2 ? -1 : 1.0);
  ASSERT_FALSE(scope.Samples().empty());
  EXPECT_DOUBLE_EQ(scope.Samples().front().seconds, 10);
  EXPECT_DOUBLE_EQ(scope.Samples().back().seconds, 70);
  scope.Add(70.02, {0, 0}, 1);  // too close to the last sample
  EXPECT_EQ(scope.Samples().size(), 61u);

  scope.SetPaused(true);
  scope.Add(71, {71, -71}, 1);
  EXPECT_DOUBLE_EQ(scope.Samples().back().seconds, 70);
  scope.SetPaused(false);

  scope.Add(80, {80, -80}, 1);
  EXPECT_TRUE(scope.Samples().back().after_gap) << "nothing joins the samples around a pause";

  // The CSV uses CRLF, quotes a name holding a comma, shows time and values with three decimals,
  // and leaves the feed rate empty when it is -1.
  ScopeHistory small;
  small.Add(0.5, {1.25, 2}, -1);
  small.Add(1.0, {1.5, 2}, 0.75);
  EXPECT_EQ(small.Csv({"X轴", "Y,轴"}),
            "时间(s),X轴,\"Y,轴\",进给倍率\r\n"
            "0.500,1.250,2.000,\r\n"
            "1.000,1.500,2.000,0.75\r\n");
}

// Stretches are half-open sample ranges. Here the pause splits samples 0 and 1 from the sample at
// 38, and the two marks in a row split once before the sample at 40.
TEST(ScopeHistory, GapsSplitTheSamplesIntoStretches) {
  // A pause of the scope and a failed poll each leave a gap; a gap before the first sample or two
  // marks in a row make no empty stretch.
  ScopeHistory scope;
  scope.MarkGap();
  scope.Add(1, {1}, 1);
  scope.Add(2, {2}, 1);
  scope.SetPaused(true);
  scope.Add(3, {3}, 1);
  scope.SetPaused(false);
  scope.Add(38, {38}, 1);
  scope.MarkGap();
  scope.MarkGap();
  scope.Add(40, {40}, 1);
  scope.Add(41, {41}, 1);
  const std::vector<ScopeStretch> stretches = scope.Stretches();
  ASSERT_EQ(stretches.size(), 3u);
  const size_t bounds[][2] = {{0, 2}, {2, 3}, {3, 5}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(stretches[i].begin, bounds[i][0]) << i;
    EXPECT_EQ(stretches[i].end, bounds[i][1]) << i;
  }
  EXPECT_TRUE(ScopeHistory().Stretches().empty());
}

}  // namespace
}  // namespace zel
