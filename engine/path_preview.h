#pragma once
// The path preview: runs a program image offline with the engine, as fast as it can, and keeps the
// tool path as segments that know the program line that made them. The editor's preview pane draws
// the segments (and maps a click back to a line); zelc writes them as SVG and CSV.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"

namespace zel {

struct PreviewOptions {
  uint32_t inputs = 0;      // the input table: bit i = input i (all off by default)
  bool run_thread2 = true;  // main thread 2 runs beside main thread 1 when its slot 1 holds a program
  double step_ms = 1.0;
  double sample_ms = 10.0;          // a path point at most this often, besides every segment's ends
  double limit_ms = 600.0 * 1000;   // engine time after which the preview gives up (a program that loops)
  // When set, the run ends as soon as main thread 1 stands on this line (0-based) of this program.
  int stop_line = -1;
  uint32_t stop_program = 0;
};

struct PathPoint {
  double time_ms = 0;
  std::array<double, kEngineAxes> position{};  // user units
};

// One stretch of path made by one line: a move of a thread, from its first to its last point.
// `program_id` and `line` name the instruction that moved; `caller` the line of the main program
// it belongs to (the same line, or the line that called the program that moved).
struct PathSegment {
  int thread = 0;
  uint32_t program_id = 0;
  int line = 0;  // 0-based
  bool rapid = false;
  std::vector<PathPoint> points;
  CallerLine caller;
  // The main thread (0, 1) whose path it is: the thread itself, or the one whose program started it.
  int main_thread = 0;
  bool Called() const { return program_id != caller.program_id || line != caller.line; }
};

// From `time_ms` on, the thread stood on this line: one entry each time a thread goes to another line.
struct LineEntry {
  double time_ms = 0;
  int thread = 0;
  uint32_t program_id = 0;
  int line = 0;  // 0-based
  CallerLine caller;
};

enum class PreviewOutcome : int {
  kFinished = 0,   // every thread came to its end
  kStuck = 1,      // a thread waits for something that cannot come offline
  kFault = 2,      // a thread stopped on an instruction it could not execute
  kTimeLimit = 3,
  kNothingToRun = 4,
};

struct PreviewResult {
  PreviewOutcome outcome = PreviewOutcome::kFinished;
  // For kStuck and kFault: the thread, its program and its line (0-based), and the fault. A program
  // paused by one of its lines stops at that line. `caller` as for a segment.
  int thread = 0;
  uint32_t program_id = 0;
  int line = 0;
  CallerLine caller;
  WaitKind wait = WaitKind::kNone;
  EngineError error = EngineError::kNone;
  double end_ms = 0;
  PathPoint start;
  // Each main thread's path moves the axes it (and the sub-threads its programs started) moved, the
  // other axes standing where they were at the start; segments in the order they were opened.
  std::vector<PathSegment> segments;
  std::array<uint16_t, 2> main_axes{};  // the axes each main thread moved
  std::vector<OutputEvent> outputs;
  std::vector<LineEntry> line_times;  // in time order
  // The outputs from `time_ms` on (bit i = output i), the start's first: unlike the engine's output
  // history, none is dropped in a long run.
  std::vector<std::pair<double, uint64_t>> output_states;
};

// The run at one moment of its time: the machine's position, the line a thread stood on and the
// outputs that were on.
struct PreviewMoment {
  PathPoint point;
  bool has_line = false;  // false before the thread started or when it never ran
  uint32_t program_id = 0;
  int line = 0;           // 0-based
  CallerLine caller;      // as for a segment
  uint64_t outputs = 0;   // bit i = output i on
};

// `time_ms` is clamped to the run's time; positions between two path points are interpolated.
PreviewMoment MomentAt(const PreviewResult& result, double time_ms, int thread = 0);

PreviewResult RunPreview(const ProgramImageData& image, const EngineSettings& settings,
                         const PreviewOptions& options = PreviewOptions());

// Where the machine stood when main thread `thread` first came to `line` of program `program_id`
// after a move of that thread: the end of the path before the line. False when the thread never came
// there, or came there before any move of its own.
bool PathEndBeforeLine(const PreviewResult& result, int thread, uint32_t program_id, int line, PathPoint& at);

// The segment nearest to (x, y) on the plane of axes (axis_x, axis_y), within `tolerance` units;
// -1 when none is that near. For a click on the drawn path.
int SegmentAt(const PreviewResult& result, int axis_x, int axis_y, double x, double y, double tolerance);

// The path on the plane of two axes: one polyline per segment, coloured by its line, rapid moves
// dashed, each with a title naming the line.
std::string PreviewSvg(const PreviewResult& result, int axis_x, int axis_y);

// "time_s,line,called_line,<axis letters>" and one row per sample: the start, then every point of
// every segment. `line` is the main program's line (1-based; the calling line for a called program's
// moves, 0 before the first line has run); `called_line` the called program's own line, empty for
// the main program's moves.
std::string PreviewCsv(const PreviewResult& result, int axes);

}  // namespace zel
