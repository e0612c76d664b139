// The editor's path preview pane: the program as edited, compiled by the real encoder and run by the
// engine; segments by line, bounds, the segments of a selected line and the line of a click.
#include "pages/preview/preview_pane.h"

#include "engine/preview_image.h"
#include "tests/engine/engine_rig.h"

namespace zel::test {
namespace {

namespace texts = preview_pane_texts;

// The program "P" open in the editor; the programs it calls are the rig's.
struct PaneRig : EngineRig {
  OpenProgram open;
  PreviewPane pane{open,
                   [this](const ProgramData& program, BuildMessageSink& sink, std::vector<uint8_t>& image) {
                     return CompilePreviewImage("P", program, inputs, programs, sink, image);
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

  const PreviewBounds b = rig.pane.Bounds();
  EXPECT_FALSE(b.empty);
  EXPECT_DOUBLE_EQ(b.min_x, 0);
  EXPECT_DOUBLE_EQ(b.min_y, 0);
  EXPECT_DOUBLE_EQ(b.max_x, 10);
  EXPECT_DOUBLE_EQ(b.max_y, 20);

  struct Click {
    double x, y;
    int line;
  };
  const Click clicks[] = {
      {10.05, 12, 1},  // beside the second move
      {4, -0.05, 0},   // below the first
      {3, 7, -1},      // inside the L, far from both
  };
  for (const Click& c : clicks) EXPECT_EQ(rig.pane.LineAt(c.x, c.y, 0.1), c.line) << c.x << "," << c.y;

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
  EXPECT_EQ(rig.pane.LineAt(10, 3, 0.1), 1);
  EXPECT_EQ(rig.pane.LineAt(5, 0, 0.1), 0);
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

TEST(PreviewPane, RefreshRunsTheLinesAsEditedNotAsSaved) {
  PaneRig rig({Line({{0, 10}}, 20), End()});
  ASSERT_TRUE(rig.pane.Refresh());
  rig.open.lines.ReplaceLine(0, ProgramLine{Line({{0, -4}, {1, 6}}, 20), {}});
  ASSERT_TRUE(rig.pane.Refresh()) << rig.pane.Status();
  const PreviewBounds b = rig.pane.Bounds();
  EXPECT_DOUBLE_EQ(b.min_x, -4);
  EXPECT_DOUBLE_EQ(b.max_x, 0);
  EXPECT_DOUBLE_EQ(b.max_y, 6);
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
    EXPECT_EQ(rig.pane.LineAt(0, 0, 1), -1);
  }
}

}  // namespace
}  // namespace zel::test
