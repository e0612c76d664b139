// The offline path preview: segments by line, SVG and CSV, and the waits that can never end offline.
#include "engine/path_preview.h"
#include "engine/preview_image.h"

#include <regex>

#include "engine_rig.h"

namespace zel::test {
namespace {

InstructionRecord Rapid(int axis, double position) { return PointToPoint(axis, 1, position, 50); }
InstructionRecord RapidY(double position) { return Rapid(1, position); }

// Lines 1..3 (0-based 0..2): X to 10, Y to 10 (an L), then a rapid Y back to 2.
struct PreviewRig : EngineRig {
  PreviewResult Preview(std::vector<InstructionRecord> lines, PreviewOptions options = PreviewOptions()) {
    Add("P", std::move(lines));
    ProgramImageData image;
    EXPECT_EQ(ParseProgramImage(Build("P"), image), ImageResult::kOk);
    return RunPreview(image, EngineSettings(), options);
  }
};

TEST(EnginePreview, SegmentsCarryTheirLinesAndEndAtTheTargets) {
  PreviewRig rig;
  PreviewResult r = rig.Preview({Line({{0, 10}}, 20), Line({{1, 10}}, 20), RapidY(2), End()});
  EXPECT_EQ(r.outcome, PreviewOutcome::kFinished);
  ASSERT_EQ(r.segments.size(), 3u);
  const int lines[] = {0, 1, 2};
  const bool rapid[] = {false, false, true};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(r.segments[i].line, lines[i]);
    EXPECT_EQ(r.segments[i].rapid, rapid[i]);
  }
  const PathPoint& end = r.segments.back().points.back();
  EXPECT_DOUBLE_EQ(end.position[0], 10);
  EXPECT_DOUBLE_EQ(end.position[1], 2);
  // The corner of the L belongs to both moves: the second starts where the first ended.
  EXPECT_DOUBLE_EQ(r.segments[1].points.front().position[0], 10);
  EXPECT_DOUBLE_EQ(r.segments[1].points.front().position[1], 0);
  EXPECT_EQ(SegmentAt(r, 0, 1, 10.02, 1, 0.1), 1) << "below the rapid move's stretch";
  EXPECT_EQ(SegmentAt(r, 0, 1, 5, 0.01, 0.1), 0);
  EXPECT_EQ(SegmentAt(r, 0, 1, 3, 7, 0.1), -1);
}

TEST(EnginePreview, EachMainThreadDrawsItsOwnAxesAndTheMomentJoinsThem) {
  // Main thread 1 moves X to 10, main thread 2 Y to 20, both from the start at 20 units a second
  // with the same ramps; then thread 2 waits 0.5 s and moves Y back to 15.
  PreviewRig rig;
  rig.Add("P", {Line({{0, 10}}, 20), End()});
  rig.Add("Q", {Line({{1, 20}}, 20), Delay(0.5), Line({{1, 15}}, 20), End()});
  ProgramImageData image;
  ASSERT_EQ(ParseProgramImage(rig.Build("P", "Q"), image), ImageResult::kOk);
  const PreviewResult r = RunPreview(image, EngineSettings());
  ASSERT_EQ(r.outcome, PreviewOutcome::kFinished);
  EXPECT_EQ(r.main_axes, (std::array<uint16_t, 2>{{1, 2}}));
  ASSERT_EQ(r.segments.size(), 3u);
  // Each thread's path keeps the other thread's axis where it stood at the start: X's move along
  // Y = 0, Y's moves along X = 0, not one diagonal of both.
  const struct {
    int thread, line, axis;
    double from, to;
  } expected[] = {{0, 0, 0, 0, 10}, {1, 0, 1, 0, 20}, {1, 2, 1, 20, 15}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const PathSegment& s = r.segments[i];
    EXPECT_EQ(s.thread, expected[i].thread);
    EXPECT_EQ(s.main_thread, expected[i].thread);
    EXPECT_EQ(s.line, expected[i].line);
    EXPECT_DOUBLE_EQ(s.points.front().position[size_t(expected[i].axis)], expected[i].from);
    EXPECT_DOUBLE_EQ(s.points.back().position[size_t(expected[i].axis)], expected[i].to);
    for (const PathPoint& p : s.points) EXPECT_EQ(p.position[size_t(1 - expected[i].axis)], 0);
  }
  EXPECT_EQ(SegmentAt(r, 0, 1, 0.02, 12, 0.1), 1) << "Y's move stands on X = 0";

  // Half way through X's move both axes have come 5 units: the same ramp, and Y is not yet slowing.
  const PathSegment& x_move = r.segments[0];
  const double half = (x_move.points.front().time_ms + x_move.points.back().time_ms) / 2;
  const PreviewMoment moment = MomentAt(r, half);
  EXPECT_NEAR(moment.point.position[0], 5, 0.011);
  EXPECT_NEAR(moment.point.position[1], 5, 0.011);
  EXPECT_EQ(MomentAt(r, half, 1).line, 0) << "thread 2 on its line 1";
  // During thread 2's delay Y stands at 20 (it does not creep toward its next target), X at 10.
  const PathSegment& back = r.segments[2];
  const PreviewMoment waiting = MomentAt(r, back.points.front().time_ms + 250);
  EXPECT_DOUBLE_EQ(waiting.point.position[0], 10);
  EXPECT_DOUBLE_EQ(waiting.point.position[1], 20);
  EXPECT_EQ(MomentAt(r, back.points.front().time_ms + 250, 1).line, 1) << "thread 2 on its delay";
  EXPECT_DOUBLE_EQ(MomentAt(r, r.end_ms).point.position[1], 15);
}

TEST(EnginePreview, CsvEndsAtTheTargetsAndSvgDrawsEachLine) {
  PreviewRig rig;
  PreviewResult r = rig.Preview({Line({{0, 10}}, 20), Line({{1, 10}}, 20), RapidY(2), End()});
  const std::string csv = PreviewCsv(r, 3);
  EXPECT_EQ(csv.substr(0, csv.find('\n')), "time_s,line,called_line,X,Y,Z");
  EXPECT_EQ(csv.substr(csv.find('\n') + 1, 30), "0.000,0,,0.0000,0.0000,0.0000\n");
  const std::string last_row = csv.substr(csv.rfind('\n', csv.size() - 2) + 1);
  EXPECT_NE(last_row.find(",3,,10.0000,2.0000,0.0000"), std::string::npos) << last_row;

  const std::string svg = PreviewSvg(r, 0, 1);
  const std::regex polyline("<polyline[^>]*>");
  const auto count = std::distance(std::sregex_iterator(svg.begin(), svg.end(), polyline), std::sregex_iterator());
  EXPECT_EQ(count, 3);
  EXPECT_EQ(svg.find("stroke-dasharray"), svg.rfind("stroke-dasharray")) << "only the rapid move is dashed";
  EXPECT_NE(svg.find("<title>3</title>"), std::string::npos);
}

TEST(EnginePreview, AWaitThatCannotEndStopsThePreviewAtItsLine) {
  InstructionRecord vel(code::kVelocity);
  vel.SetInt(F::kVelAxis, 2);
  vel.SetInt(F::kVelSource, 1);
  vel.SetReal(F::kVelSpeed, 1);
  InstructionRecord pause_on_input(code::kInput);
  pause_on_input.SetInt(F::kInputPort, 3);
  pause_on_input.SetInt(F::kInputDetectAction, 2);  // the input is on: pause
  struct Case {
    const char* what;
    std::vector<InstructionRecord> lines;
    uint32_t inputs;
    int line;
  };
  const Case cases[] = {
      {"the end waits for constant-speed motion", {Output(1, 1), vel, End()}, 0, 2},
      {"paused by an input on line 2, nobody resumes", {Output(1, 1), pause_on_input, Output(1, 0), End()}, 1u << 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PreviewRig rig;
    PreviewOptions options;
    options.inputs = c.inputs;
    PreviewResult r = rig.Preview(c.lines, options);
    EXPECT_EQ(r.outcome, PreviewOutcome::kStuck);
    EXPECT_EQ(r.line, c.line);
    EXPECT_LT(r.end_ms, 10);
  }
}

TEST(EnginePreview, TheEditorsUnsavedLinesAreWhatThePreviewRuns) {
  // The saved copy of P moves X to 1; the editor's copy, with a call of the saved SUB, moves X to 7.
  EngineRig rig;
  rig.Add("P", {Line({{0, 1}}, 20), End()});
  rig.Add("SUB", {Line({{1, 3}}, 20), End()});
  ProgramData edited;
  edited.model = kModel;
  edited.records = {Line({{0, 7}}, 20), CallProgram("SUB", 0), End()};
  std::vector<uint8_t> bytes;
  ASSERT_EQ(CompilePreviewImage("P", edited, rig.inputs, rig.programs, rig.sink, bytes), 0);
  ProgramImageData image;
  ASSERT_EQ(ParseProgramImage(bytes, image), ImageResult::kOk);
  PreviewResult r = RunPreview(image, EngineSettings());
  EXPECT_EQ(r.outcome, PreviewOutcome::kFinished);
  const PathPoint& end = r.segments.back().points.back();
  EXPECT_DOUBLE_EQ(end.position[0], 7);
  EXPECT_DOUBLE_EQ(end.position[1], 3);
  EXPECT_EQ(r.segments.back().program_id, 2u) << "the called program moved Y";
}

TEST(EnginePreview, AProgramThatLoopsForeverEndsAtTheTimeLimitWithAPathOfBoundedSize) {
  PreviewRig rig;
  PreviewOptions options;
  options.limit_ms = 20000;
  // 10 units at 50 units/s with 100 units/s² ramps: a triangle of 2·sqrt(10/100) = 0.63 s, forever.
  PreviewResult r = rig.Preview({Line({{0, 10}}, 50), Line({{0, 0}}, 50), JumpTo(0)}, options);
  EXPECT_EQ(r.outcome, PreviewOutcome::kTimeLimit);
  EXPECT_DOUBLE_EQ(r.end_ms, 20000);
  size_t points = 0;
  for (const PathSegment& s : r.segments) {
    points += s.points.size();
    EXPECT_TRUE(s.points.back().position[0] == 10 || s.points.back().position[0] == 0 || &s == &r.segments.back())
        << "every finished segment keeps its own end point";
  }
  EXPECT_LE(points, 20000 / 10 + 3 * r.segments.size());
}

TEST(EnginePreview, ACalledProgramsMovesBelongToTheCallingLine) {
  // P: X to 10, then line 2 calls SUB (wait mode), line 3 starts SUB2 as a sub-thread (once), a
  // delay that lets it end, then Y to 1. SUB moves Y to 5 on its line 2; SUB2 sends Z to 4 on its
  // line 1 (point to point: a sub-thread does not interpolate).
  PreviewRig rig;
  rig.Add("SUB", {Output(2, 1), Line({{1, 5}}, 20), End()});
  rig.Add("SUB2", {Rapid(2, 4), End()});
  PreviewResult r =
      rig.Preview({Line({{0, 10}}, 20), CallProgram("SUB", 0), CallProgram("SUB2", 1), Delay(2), Line({{1, 1}}, 20), End()});
  ASSERT_EQ(r.outcome, PreviewOutcome::kFinished) << EngineErrorName(r.error) << " program " << r.program_id << " line " << r.line;
  struct Expected {
    int line;         // in the program that moved
    int caller_line;  // in P
    bool called;
    bool rapid;
  };
  const Expected expected[] = {{0, 0, false, false}, {1, 1, true, false}, {0, 2, true, true}, {4, 4, false, false}};
  ASSERT_EQ(r.segments.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.segments[i].line, expected[i].line);
    EXPECT_EQ(r.segments[i].caller.line, expected[i].caller_line);
    EXPECT_EQ(r.segments[i].caller.program_id, 1u) << "P";
    EXPECT_EQ(r.segments[i].Called(), expected[i].called);
    EXPECT_EQ(r.segments[i].rapid, expected[i].rapid);
  }
  // The CSV's line is P's line; the called program's own line stands beside it.
  const std::string csv = PreviewCsv(r, 3);
  EXPECT_EQ(csv.substr(0, csv.find('\n')), "time_s,line,called_line,X,Y,Z");
  EXPECT_NE(csv.find(",2,2,10.0000,5.0000,0.0000\n"), std::string::npos) << "SUB's line 2 ends Y at 5";
  EXPECT_NE(csv.find(",3,1,10.0000,5.0000,4.0000\n"), std::string::npos) << "SUB2's line 1 ends Z at 4";
  EXPECT_NE(csv.find(",5,,10.0000,1.0000,4.0000\n"), std::string::npos) << "P's own line 5: no called line";
  EXPECT_NE(PreviewSvg(r, 1, 2).find("<title>3</title>"), std::string::npos) << "SUB2's move drawn as line 3";
}

}  // namespace
}  // namespace zel::test
