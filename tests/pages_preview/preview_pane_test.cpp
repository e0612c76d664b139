// The editor's path preview pane: the program as edited, compiled by the real encoder and run by the
// engine; segments by line, bounds, the segments of a selected line and the line of a click.
#include "pages/preview/preview_pane.h"

#include <cmath>

#include "engine/preview_image.h"
#include "tests/engine/engine_rig.h"

namespace zel::test {
namespace {

namespace texts = preview_pane_texts;

// The program "P" open in the editor; the programs it calls are the rig's.
struct PaneRig : EngineRig {
  OpenProgram open;
  PreviewPane pane{open,
                   [this](ProgramData program) -> PreviewPane::CompileJob {
                     return [this, program](BuildMessageSink& sink, PreviewImage& image) {
                       return CompilePreviewImage("P", program, inputs, programs, sink, image);
                     };
                   },
                   [] { return EngineSettings(); }};

  explicit PaneRig(const std::vector<InstructionRecord>& lines) {
    open.name = "P";
    open.model = kModel;
    open.lines.Load(lines, {});
  }
};

TEST(PreviewPane, TwoMovesGiveTwoSegmentsTheirBoundsAndTheLineOfAPoint) {
  // X to 10, then Y to 20: an L from (0,0) through (10,0) to (10,20).
  PaneRig rig({Line({{0, 10}}, 20), Line({{1, 20}}, 20), End()});
  ASSERT_TRUE(rig.pane.Refresh()) << rig.pane.Status();
  const PreviewResult& r = rig.pane.Result();
  ASSERT_EQ(r.segments.size(), 2u);
  EXPECT_EQ(r.segments[0].line, 0);
  EXPECT_EQ(r.segments[1].line, 1);
  const PathPoint& corner = r.segments[1].points.front();
  EXPECT_DOUBLE_EQ(corner.position[0], 10);
  EXPECT_DOUBLE_EQ(corner.position[1], 0);
  const PathPoint& end = r.segments[1].points.back();
  EXPECT_DOUBLE_EQ(end.position[0], 10);
  EXPECT_DOUBLE_EQ(end.position[1], 20);

  const PlaneBounds b = rig.pane.Bounds();
  EXPECT_FALSE(b.empty);
  EXPECT_DOUBLE_EQ(b.min_u, 0);
  EXPECT_DOUBLE_EQ(b.min_v, 0);
  EXPECT_DOUBLE_EQ(b.max_u, 10);
  EXPECT_DOUBLE_EQ(b.max_v, 20);

  struct Click {
    double x, y;
    int line;
  };
  const Click clicks[] = {
      {10.05, 12, 1},  // beside the second move
      {4, -0.05, 0},   // below the first
      {3, 7, -1},      // inside the L, far from both
  };
  for (const Click& c : clicks) EXPECT_EQ(rig.pane.LineAt({c.x, c.y}, 0.1), c.line) << c.x << "," << c.y;

  EXPECT_EQ(rig.pane.SegmentsOfLine(1), std::vector<size_t>{1});
  EXPECT_EQ(rig.pane.SegmentsOfLine(2), std::vector<size_t>{}) << "the end makes no move";
  EXPECT_EQ(rig.pane.Status().rfind("预览结束：", 0), 0u) << rig.pane.Status();
}

TEST(PreviewPane, ACalledProgramsMovesBelongToTheCallingLine) {
  // Line 2 calls SUB, which moves Y to 5 on its line 1: the move is line 2's, not line 1's.
  PaneRig rig({Line({{0, 10}}, 20), CallProgram("SUB", 0), End()});
  rig.Add("SUB", {Line({{1, 5}}, 20), End()});
  ASSERT_TRUE(rig.pane.Refresh()) << rig.pane.Status();
  ASSERT_EQ(rig.pane.Result().segments.size(), 2u);
  EXPECT_EQ(rig.pane.Result().segments[1].line, 0) << "line 1 of SUB";
  EXPECT_EQ(rig.pane.SegmentsOfLine(0), std::vector<size_t>{0});
  EXPECT_EQ(rig.pane.SegmentsOfLine(1), std::vector<size_t>{1});
  EXPECT_EQ(rig.pane.LineAt({10, 3}, 0.1), 1);
  EXPECT_EQ(rig.pane.LineAt({5, 0}, 0.1), 0);
}

TEST(PreviewPane, AWaitInACalledProgramIsNamedByTheCallingLine) {
  // SUB pauses on input 2 (on in no preview): the pane names line 2 of P, which called it.
  InstructionRecord pause_on_input(code::kInput);
  pause_on_input.SetInt(F::kInputPort, 2);
  pause_on_input.SetInt(F::kInputState, 1);     // normally closed: an input that is off is detected
  pause_on_input.SetInt(F::kInputDetectAction, 2);  // pause
  PaneRig rig({Line({{0, 10}}, 20), CallProgram("SUB", 0), End()});
  rig.Add("SUB", {Output(3, 1), pause_on_input, End()});
  ASSERT_TRUE(rig.pane.Refresh());
  EXPECT_EQ(rig.pane.Result().outcome, PreviewOutcome::kStuck);
  EXPECT_EQ(rig.pane.Result().line, 1) << "line 2 of SUB paused";
  EXPECT_EQ(rig.pane.Status().rfind("第2行的等待在预览中不会结束", 0), 0u) << rig.pane.Status();
}

TEST(PreviewPane, AWaitInTheOtherMainThreadIsNamedWithItsThread) {
  // Main thread 2 runs W, whose line 2 pauses on input 2 (on in no preview): the status names main
  // thread 2's line 2, not line 2 of the edited P.
  InstructionRecord pause_on_input(code::kInput);
  pause_on_input.SetInt(F::kInputPort, 2);
  pause_on_input.SetInt(F::kInputState, 1);
  pause_on_input.SetInt(F::kInputDetectAction, 2);
  PaneRig rig({Line({{0, 10}}, 20), Line({{0, 0}}, 20), End()});
  rig.Add("W", {Output(3, 1), pause_on_input, End()});
  rig.inputs.slot_names[8] = "W";
  ASSERT_TRUE(rig.pane.Refresh());
  EXPECT_EQ(rig.pane.Result().outcome, PreviewOutcome::kStuck);
  EXPECT_EQ(rig.pane.Status().rfind("主线程2：第2行的等待在预览中不会结束", 0), 0u) << rig.pane.Status();
}

TEST(PreviewPane, RefreshRunsTheLinesAsEditedNotAsSaved) {
  PaneRig rig({Line({{0, 10}}, 20), End()});
  ASSERT_TRUE(rig.pane.Refresh());
  rig.open.lines.ReplaceLine(0, ProgramLine{Line({{0, -4}, {1, 6}}, 20), {}});
  ASSERT_TRUE(rig.pane.Refresh()) << rig.pane.Status();
  const PlaneBounds b = rig.pane.Bounds();
  EXPECT_DOUBLE_EQ(b.min_u, -4);
  EXPECT_DOUBLE_EQ(b.max_u, 0);
  EXPECT_DOUBLE_EQ(b.max_v, 6);
}

TEST(PreviewPane, WithoutAPathTheStatusSaysWhy) {
  InstructionRecord constant_speed(code::kVelocity);
  constant_speed.SetInt(F::kVelAxis, 2);
  constant_speed.SetInt(F::kVelSource, 1);
  constant_speed.SetReal(F::kVelSpeed, 1);
  struct Case {
    const char* what;
    std::vector<InstructionRecord> lines;
    bool compiled;
    const char* status_start;
  };
  const Case cases[] = {
      {"a call of a program that does not exist", {CallProgram("NOPE", 0), End()}, false, "程序无法编译，不能预览："},
      {"the end waits for constant-speed motion forever", {Output(1, 1), constant_speed, End()}, true,
       "第3行的等待在预览中不会结束"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PaneRig rig(c.lines);
    EXPECT_EQ(rig.pane.Refresh(), c.compiled);
    EXPECT_EQ(rig.pane.Status().rfind(c.status_start, 0), 0u) << rig.pane.Status();
    EXPECT_GT(rig.pane.Status().size(), std::string(c.status_start).size()) << "and what stopped it";
    EXPECT_TRUE(rig.pane.Bounds().empty);
    EXPECT_EQ(rig.pane.LineAt({0, 0}, 1), -1);
    EXPECT_EQ(rig.pane.EndMs(), rig.pane.Result().end_ms);
  }
}

TEST(PreviewPane, PlanesShowTheirTwoAxesAndTheIsometricViewAllThree) {
  // One move to X 10, Y 20, Z 30 at once.
  PaneRig rig({Line({{0, 10}, {1, 20}, {2, 30}}, 20), End()});
  ASSERT_TRUE(rig.pane.Refresh()) << rig.pane.Status();
  const double c = std::sqrt(3.0) / 2;
  struct Case {
    PreviewPlane plane;
    double max_u, max_v, min_u;
  };
  const Case cases[] = {
      {PreviewPlane::kXY, 10, 20, 0},
      {PreviewPlane::kXZ, 10, 30, 0},
      {PreviewPlane::kYZ, 20, 30, 0},
      // u = (x - y) cos 30, v = z + (x + y) sin 30: the end at (-10 c, 45).
      {PreviewPlane::kIsometric, 0, 45, -10 * c},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(int(k.plane));
    rig.pane.SetPlane(k.plane);
    const PlaneBounds& b = rig.pane.Bounds();
    EXPECT_NEAR(b.max_u, k.max_u, 1e-9);
    EXPECT_NEAR(b.max_v, k.max_v, 1e-9);
    EXPECT_NEAR(b.min_u, k.min_u, 1e-9);
    EXPECT_EQ(rig.pane.LineAt({k.max_u / 2 + k.min_u / 2, k.max_v / 2}, 0.1), 0) << "the middle of the move";
  }
}

TEST(PreviewPane, TheIsometricViewShowsTheThreeChosenAxes) {
  // One move to X 10, Y 20, Z 30, A 40 at once, on a machine of four axes.
  PaneRig rig({Line({{0, 10}, {1, 20}, {2, 30}, {3, 40}}, 20), End()});
  EXPECT_EQ(rig.pane.IsometricAxes(), (std::array<int, 3>{{0, 1, 2}}));
  EXPECT_EQ(rig.pane.AxisCount(), 4);
  // Each choice: the position, the axis, whether it is taken and the three axes after it.
  const struct {
    int position, axis;
    bool taken;
    std::array<int, 3> axes;
  } choices[] = {
      {2, 3, true, {{0, 1, 3}}},   // A upward
      {0, 1, true, {{1, 0, 3}}},   // Y first: X takes Y's place
      {1, 4, false, {{1, 0, 3}}},  // the machine has no fifth axis
      {3, 0, false, {{1, 0, 3}}},  // no fourth position
      {1, 3, true, {{1, 3, 0}}},   // A second: X goes up
  };
  for (const auto& c : choices) {
    SCOPED_TRACE(c.position * 10 + c.axis);
    EXPECT_EQ(rig.pane.SetIsometricAxis(c.position, c.axis), c.taken);
    EXPECT_EQ(rig.pane.IsometricAxes(), c.axes);
  }
  // u = (first - second) cos 30, v = third + (first + second) sin 30; the path's end (Y 20, A 40,
  // X 10) at (-20 cos 30, 40), its start at the origin.
  ASSERT_TRUE(rig.pane.Refresh()) << rig.pane.Status();
  rig.pane.SetPlane(PreviewPlane::kIsometric);
  const PlaneBounds& b = rig.pane.Bounds();
  EXPECT_NEAR(b.min_u, -20 * std::sqrt(3.0) / 2, 1e-9);
  EXPECT_NEAR(b.max_u, 0, 1e-9);
  EXPECT_NEAR(b.max_v, 40, 1e-9);
  EXPECT_EQ(rig.pane.Path().projection().axes, (std::array<int, 3>{{1, 3, 0}}));
  // The planes keep their own axes.
  rig.pane.SetPlane(PreviewPlane::kXY);
  EXPECT_NEAR(rig.pane.Bounds().max_u, 10, 1e-9);
  EXPECT_NEAR(rig.pane.Bounds().max_v, 20, 1e-9);
}

TEST(PreviewPane, HiddenThreadsAreNotClicked) {
  PaneRig rig({Line({{0, 10}}, 20), End()});
  ASSERT_TRUE(rig.pane.Refresh());
  EXPECT_EQ(rig.pane.LineAt({5, 0}, 0.1), 0);
  rig.pane.ShowThread(0, false);
  EXPECT_EQ(rig.pane.LineAt({5, 0}, 0.1), -1);
  EXPECT_FALSE(rig.pane.HasThread2());
}

TEST(PreviewPane, TheOtherMainThreadRunsWhatTheBuildSelectionGivesIt) {
  // P (edited) moves X to 10 and Q moves Y to 20, both at 20 units a second; slots as a build
  // selection names them (slot 1 at 0, slot 9 at 8).
  struct Case {
    const char* what;
    std::vector<std::pair<size_t, const char*>> slots;
    int edited_thread;
    bool thread2_moves;
    const char* left_out;  // the status's second line starts so, or none
  };
  const Case cases[] = {
      {"Q in main thread 2", {{8, "Q"}}, 0, true, nullptr},
      {"P in main thread 2, Q in main thread 1", {{0, "Q"}, {9, "P"}}, 1, true, nullptr},
      {"P in both threads runs once, as main thread 1", {{0, "P"}, {8, "P"}}, 0, false, nullptr},
      {"no selection", {}, 0, false, nullptr},
      {"main thread 2's program is missing", {{8, "NOPE"}}, 0, false, "主线程2的程序没有一起预览："},
      {"main thread 2's program moves X too", {{8, "QX"}}, 0, false, "主线程2的程序没有一起预览："},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PaneRig rig({Line({{0, 10}}, 20), End()});
    rig.Add("Q", {Line({{1, 20}}, 20), End()});
    rig.Add("QX", {Line({{0, 5}}, 20), End()});
    for (const auto& [slot, name] : c.slots) rig.inputs.slot_names[slot] = name;
    ASSERT_TRUE(rig.pane.Refresh()) << rig.pane.Status();
    EXPECT_EQ(rig.pane.EditedThread(), c.edited_thread);
    const std::string& status = rig.pane.Status();
    const size_t second_line = status.find('\n');
    if (c.left_out) {
      ASSERT_NE(second_line, std::string::npos) << status;
      EXPECT_EQ(status.compare(second_line + 1, std::string(c.left_out).size(), c.left_out), 0) << status;
    } else {
      EXPECT_EQ(second_line, std::string::npos) << status;
    }
    // The edited program's X move in its thread's colour, Q's Y move in the other's.
    const int q_thread = 1 - c.edited_thread;
    bool x_move = false, y_move = false;
    for (const PathSegment& s : rig.pane.Result().segments) {
      if (s.points.back().position[0] == 10) x_move = x_move || s.thread == c.edited_thread;
      if (s.points.back().position[1] == 20) y_move = y_move || s.thread == q_thread;
    }
    EXPECT_TRUE(x_move);
    EXPECT_EQ(y_move, c.thread2_moves || c.edited_thread == 1);
    EXPECT_EQ(rig.pane.HasThread2(), c.thread2_moves);
    // Only the edited program's lines are picked; the other thread's path is Y on X = 0.
    rig.pane.SetPlane(PreviewPlane::kXY);
    EXPECT_EQ(rig.pane.LineAt({5, 0}, 0.1), 0);
    EXPECT_EQ(rig.pane.LineAt({0, 10}, 0.1), -1);
    EXPECT_EQ(rig.pane.SegmentsOfLine(0).size(), 1u);
    // The timeline follows the edited program's thread: half way through X's move, its line 1.
    const PathSegment& x = rig.pane.Result().segments[rig.pane.SegmentsOfLine(0)[0]];
    rig.pane.SetTimeMs((x.points.front().time_ms + x.points.back().time_ms) / 2);
    EXPECT_EQ(rig.pane.MomentLine(), 0);
    EXPECT_NEAR(rig.pane.Moment().point.position[0], 5, 0.011);
  }
}

TEST(PreviewPane, TheTimelineAtHalfTheFirstMovePutsTheToolHalfwayOnLineOne) {
  // X to 10, output Y03 on, then Y to 20.
  PaneRig rig({Line({{0, 10}}, 20), Output(2, 1), Line({{1, 20}}, 20), End()});
  ASSERT_TRUE(rig.pane.Refresh()) << rig.pane.Status();
  const PreviewResult& r = rig.pane.Result();
  ASSERT_EQ(r.segments.size(), 2u);
  const PathSegment& first = r.segments[0];
  // The move speeds up and slows down alike: half its time is half its way, within half of the
  // engine's 1 ms step (0.01 units at 20 units a second).
  const double first_move_ms = first.points.back().time_ms - first.points.front().time_ms;
  EXPECT_GE(first_move_ms, 500) << "10 units at 20 units a second";
  rig.pane.SetTimeMs(first.points.front().time_ms + first_move_ms / 2);
  EXPECT_NEAR(rig.pane.Moment().point.position[0], 5, 0.011);
  EXPECT_NEAR(rig.pane.Moment().point.position[1], 0, 1e-9);
  EXPECT_EQ(rig.pane.MomentLine(), 0);
  EXPECT_EQ(rig.pane.MomentLineText(), "第1行");
  EXPECT_EQ(rig.pane.MomentOutputsText(), texts::kOutputsNone);

  // Half way up the second move: X stays at 10, the output is on, line 3 runs.
  const PathSegment& second = r.segments[1];
  rig.pane.SetTimeMs((second.points.front().time_ms + second.points.back().time_ms) / 2);
  EXPECT_NEAR(rig.pane.Moment().point.position[0], 10, 1e-9);
  EXPECT_NEAR(rig.pane.Moment().point.position[1], 10, 0.011);
  EXPECT_EQ(rig.pane.MomentLine(), 2);
  EXPECT_EQ(rig.pane.MomentOutputsText(), "输出开：Y03");

  // Past the end: the end point; before the start: the start.
  rig.pane.SetTimeMs(1e9);
  EXPECT_EQ(rig.pane.TimeMs(), r.end_ms);
  EXPECT_NEAR(rig.pane.Moment().point.position[1], 20, 1e-9);
  rig.pane.SetTimeMs(-5);
  EXPECT_EQ(rig.pane.TimeMs(), 0);
  EXPECT_EQ(rig.pane.Moment().point.position[0], 0);
}

TEST(PreviewPane, TheTimelineInACalledProgramNamesTheCallingLine) {
  PaneRig rig({Line({{0, 10}}, 20), CallProgram("SUB", 0), End()});
  rig.Add("SUB", {Line({{1, 5}}, 20), End()});
  ASSERT_TRUE(rig.pane.Refresh()) << rig.pane.Status();
  ASSERT_EQ(rig.pane.Result().segments.size(), 2u);
  const PathSegment& called = rig.pane.Result().segments[1];
  rig.pane.SetTimeMs((called.points.front().time_ms + called.points.back().time_ms) / 2);
  EXPECT_EQ(rig.pane.Moment().line, 0) << "line 1 of SUB runs";
  EXPECT_EQ(rig.pane.MomentLine(), 1) << "called by line 2 of P";
}

TEST(PreviewPane, PlayingMovesTheMomentAtItsSpeedAndStopsAtTheEnd) {
  PaneRig rig({Line({{0, 10}}, 20), End()});
  ASSERT_TRUE(rig.pane.Refresh());
  const double end = rig.pane.EndMs();
  ASSERT_GT(end, 100);
  rig.pane.Advance(50);
  EXPECT_EQ(rig.pane.TimeMs(), 0) << "not playing";
  rig.pane.SetSpeed(5);
  rig.pane.Play();
  rig.pane.Advance(10);
  EXPECT_DOUBLE_EQ(rig.pane.TimeMs(), 50);
  rig.pane.SetSpeed(20);
  rig.pane.Advance(1);
  EXPECT_DOUBLE_EQ(rig.pane.TimeMs(), 70);
  rig.pane.Advance(end);
  EXPECT_EQ(rig.pane.TimeMs(), end);
  EXPECT_FALSE(rig.pane.Playing());
  rig.pane.Play();  // from the end: again from the start
  EXPECT_EQ(rig.pane.TimeMs(), 0);
  EXPECT_TRUE(rig.pane.Playing());
}

}  // namespace
}  // namespace zel::test
