/*
 * Runs a compiled program image in the engine offline, one fixed step at a time, and records what
 * happened: where each main thread's axes went, as path segments keyed by the line that moved
 * them, which line each thread stood on and when, and the output word over time. RunPreview fills
 * a PreviewResult that the other functions only read. MomentAt interpolates it at a given time,
 * and PathEndBeforeLine finds the position when a line was first reached. SegmentAt hit-tests a
 * point on a plane against the segments, and PreviewSvg and PreviewCsv render the result as text.
 * Positions are kept in user units, which are the engine's raw positions divided by each axis's
 * distance setting.
 */
#include "engine/path_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/instruction_record.h"

namespace zel {

namespace {

// Each raw engine position is divided by that axis's settings.distance; for example, 2000 with a
// distance of 100 gives 20.
std::array<double, kEngineAxes> Units(const MachineState& machine, const EngineSettings& settings) {
  std::array<double, kEngineAxes> units{};
  for (int k = 0; k < kEngineAxes; ++k) units[size_t(k)] = machine.position[size_t(k)] / settings.distance[size_t(k)];
  return units;
}

// Identifies a segment: a step whose key equals the open segment's key extends that segment, and
// any other key opens a new one. Only the caller's program and line take part in the comparison.
struct SegmentKey {
  int thread = -1;
  uint32_t program_id = 0;
  int line = -1;
  bool rapid = false;
  CallerLine caller;
  bool operator==(const SegmentKey& o) const {
    return thread == o.thread && program_id == o.program_id && line == o.line && rapid == o.rapid &&
           caller.program_id == o.caller.program_id && caller.line == o.caller.line;
  }
};

// Which line moved the axes that changed: the move that drove them during the step, else the line
// the first live thread stands on (constant-speed and following axes have no move of their own).
SegmentKey KeyOf(const std::vector<MoveView>& moves, uint16_t changed, const Engine& engine) {
  // The caller below passes no moves, so only the thread fallback applies there.
  for (const MoveView& m : moves) {
    if (m.axes & changed) return {m.thread, m.program_id, m.line, m.rapid, m.caller};
  }
  // A key taken from a thread is never rapid. With no live thread, the default key (thread -1)
  // results, and main_thread_of maps it to main thread 0.
  for (const ThreadView& t : engine.Threads()) {
    if (t.alive) return {t.index, t.program_id, t.line, false, t.caller};
  }
  return {};
}

// snprintf cuts off anything past 63 characters.
std::string Format(const char* format, double a, double b) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, a, b);
  return buffer;
}

// Projects P onto AB and clamps the parameter t to the ends; a zero-length segment measures to A.
// For P (1,1), A (0,0), B (2,0): t = 2/4 = 0.5, the nearest point is (1,0) and the distance is 1.
// For P (3,1), t = 1.5 is clamped to 1 and the distance is √2.
double DistanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

}  // namespace

PreviewResult RunPreview(const ProgramImageData& image, const EngineSettings& settings,
                         const PreviewOptions& options) {
  PreviewResult result;
  EngineSettings once = settings;
  once.run_loop = {false, false};  // each main program runs one piece
  Engine engine(once);
  engine.Load(image);
  engine.machine().inputs = options.inputs;
  engine.machine().slaves_all_answer = true;
  bool started = engine.StartMain(0);
  // StartMain(1) sits left of ||, so it runs even when thread 0 has already started.
  if (options.run_thread2) started = engine.StartMain(1) || started;
  result.start.position = Units(engine.machine(), settings);
  if (!started) {
    result.outcome = PreviewOutcome::kNothingToRun;
    return result;
  }

  // Notes each thread that stands on another line than at the last look.
  std::vector<std::pair<uint32_t, int>> lines_seen;
  // lines_seen grows on demand with {0,-1} slots, so the first look at a thread always records an
  // entry. Entries are appended in engine time order, which the binary search in MomentAt relies
  // on.
  auto note_lines = [&](const std::vector<ThreadView>& threads) {
    for (const ThreadView& t : threads) {
      if (!t.alive) continue;
      if (lines_seen.size() <= size_t(t.index)) lines_seen.resize(size_t(t.index) + 1, {0, -1});
      const std::pair<uint32_t, int> at{t.program_id, t.line};
      if (lines_seen[size_t(t.index)] == at) continue;
      lines_seen[size_t(t.index)] = at;
      result.line_times.push_back({engine.now_ms(), t.index, t.program_id, t.line, t.caller});
    }
  };

  // Records the output word only when it differs from the last recorded one, so the first call
  // always records.
  auto note_outputs = [&] {
    const uint64_t outputs = engine.machine().outputs;
    if (result.output_states.empty() || result.output_states.back().second != outputs)
      result.output_states.emplace_back(engine.now_ms(), outputs);
  };

  // Each main thread draws its own path: the axes its lines (and the sub-threads they started) moved,
  // the other axes where they stood at the start, since the two main threads never move the same
  // axes. A step in which both moved adds a point to each.
  auto main_thread_of = [&](const SegmentKey& key) {
    // A sub-thread belongs to main thread 2 when its caller's program id is a nonzero id in the
    // upper half of image.threads. Zero entries are skipped, and every other key, including the
    // default one, goes to main thread 0.
    if (key.thread == 0 || key.thread == 1) return key.thread;
    for (size_t k = image.threads.size() / 2; k < image.threads.size(); ++k)
      if (image.threads[k] != 0 && image.threads[k] == key.caller.program_id) return 1;
    return 0;
  };
  // Per-main-thread drawing state. position has only this thread's axes updated, and last_point is
  // its newest point even when sampling left it out. open indexes result.segments.
  struct Drawn {
    std::array<double, kEngineAxes> position{};
    PathPoint last_point;
    SegmentKey current;
    int open = -1;  // its segment being extended
  };
  std::array<Drawn, 2> drawn;
  for (Drawn& d : drawn) {
    d.position = result.start.position;
    d.last_point = result.start;
  }
  // Adds the newest point if sampling skipped it, so a segment ends exactly where and when the
  // thread left it instead of up to sample_ms earlier.
  auto close = [&](Drawn& d) {
    if (d.open < 0) return;
    std::vector<PathPoint>& points = result.segments[size_t(d.open)].points;
    if (points.back().time_ms != d.last_point.time_ms) points.push_back(d.last_point);  // the segment's own end
  };

  // Raw engine positions, compared exactly after each step to find the axes that moved.
  std::array<double, kEngineAxes> last = engine.machine().position;
  std::vector<MoveView> moves;
  engine.Step(0);
  for (;;) {
    const std::vector<ThreadView> threads = engine.Threads();
    note_lines(threads);
    note_outputs();
    // Only main thread 1 is checked against the stop line; the outcome stays kFinished.
    if (options.stop_line >= 0 && !lines_seen.empty() &&
        lines_seen[0] == std::pair<uint32_t, int>{options.stop_program, options.stop_line})
      break;
    // The first thread with an error gives the fault. The inner break leaves only this loop, and
    // the check below ends the run.
    for (const ThreadView& t : threads) {
      if (t.error == EngineError::kNone) continue;
      result.outcome = PreviewOutcome::kFault;
      result.thread = t.index;
      result.program_id = t.program_id;
      result.line = t.line;
      result.caller = t.caller;
      result.error = t.error;
      break;
    }
    // With no live thread left, the run ends with the default kFinished outcome.
    if (result.outcome == PreviewOutcome::kFault || !engine.AnyThreadAlive()) break;
    if (engine.Stuck() || engine.now_ms() >= options.limit_ms) {
      // When both conditions hold, the time limit wins. A known pause origin gives the location
      // (no wait kind is set then); otherwise the first live thread and its wait give it.
      result.outcome = engine.now_ms() >= options.limit_ms ? PreviewOutcome::kTimeLimit : PreviewOutcome::kStuck;
      const PauseOrigin& paused = engine.pause_origin();
      if (engine.paused() && paused.known) {
        result.thread = paused.thread;
        result.program_id = paused.program_id;
        result.line = paused.line;
        result.caller = paused.caller;
        break;
      }
      for (const ThreadView& t : threads) {
        if (!t.alive) continue;
        result.thread = t.index;
        result.program_id = t.program_id;
        result.line = t.line;
        result.caller = t.caller;
        result.wait = t.wait;
        break;
      }
      break;
    }
    // The moves are taken as they stand before the step, and the axes that change during the step
    // are credited to them.
    moves = engine.Moves();
    engine.Step(options.step_ms);
    uint16_t changed = 0;
    for (int k = 0; k < kEngineAxes; ++k) {
      if (engine.machine().position[size_t(k)] != last[size_t(k)]) changed = uint16_t(changed | (1u << k));
    }
    // A step without motion adds nothing to the path; lines and outputs were already noted above.
    if (!changed) continue;
    last = engine.machine().position;
    const std::array<double, kEngineAxes> now = Units(engine.machine(), settings);
    // The axes each main thread moved in this step, and the line that moved them.
    std::array<uint16_t, 2> moved{};
    std::array<SegmentKey, 2> keys;
    // Each changed axis goes to the first move that drives it, and the first claiming move of a
    // main thread names its key. With moves A (X,Y) and B (Y,Z) and X, Y and Z all changed, A
    // claims X and Y, and B claims only Z.
    uint16_t unclaimed = changed;
    for (const MoveView& m : moves) {
      const uint16_t axes = uint16_t(m.axes & unclaimed);
      if (!axes) continue;
      const SegmentKey key{m.thread, m.program_id, m.line, m.rapid, m.caller};
      const int main = main_thread_of(key);
      if (!moved[size_t(main)]) keys[size_t(main)] = key;
      moved[size_t(main)] = uint16_t(moved[size_t(main)] | axes);
      unclaimed = uint16_t(unclaimed & ~axes);
    }
    // Axes that no move drove go to the line the first live thread stands on.
    if (unclaimed) {
      const SegmentKey key = KeyOf({}, unclaimed, engine);
      const int main = main_thread_of(key);
      if (!moved[size_t(main)]) keys[size_t(main)] = key;
      moved[size_t(main)] = uint16_t(moved[size_t(main)] | unclaimed);
    }
    for (size_t main = 0; main < drawn.size(); ++main) {
      if (!moved[main]) continue;
      Drawn& d = drawn[main];
      // main_axes accumulates over the whole run; MomentAt interpolates only these axes.
      result.main_axes[main] = uint16_t(result.main_axes[main] | moved[main]);
      for (int k = 0; k < kEngineAxes; ++k)
        if (moved[main] >> k & 1) d.position[size_t(k)] = now[size_t(k)];
      const PathPoint point{engine.now_ms(), d.position};
      // A new key closes the open segment and opens one that starts at this thread's last point,
      // so consecutive segments of a main thread join up.
      if (d.open < 0 || !(keys[main] == d.current)) {
        close(d);
        d.current = keys[main];
        PathSegment segment;
        segment.thread = d.current.thread;
        segment.program_id = d.current.program_id;
        segment.line = d.current.line;
        segment.rapid = d.current.rapid;
        segment.caller = d.current.caller;
        segment.main_thread = int(main);
        segment.points.push_back(d.last_point);  // segments join where the thread's last one left off
        // The thread stood there until this step.
        const double stood_until = engine.now_ms() - options.step_ms;
        // For example, with the last point at 100 ms, 1 ms steps and motion seen at 500 ms, points
        // at 100 and 499 ms hold the old position. The path then stands still until the step
        // instead of drifting over 400 ms.
        if (stood_until > d.last_point.time_ms) segment.points.push_back({stood_until, d.last_point.position});
        d.open = int(result.segments.size());
        result.segments.push_back(std::move(segment));
      }
      std::vector<PathPoint>& points = result.segments[size_t(d.open)].points;
      // At most one point per sample_ms reaches the segment; d.last_point still keeps the newest
      // one for close.
      if (point.time_ms - points.back().time_ms >= options.sample_ms) points.push_back(point);
      d.last_point = point;
    }
  }
  // Runs after every way out of the loop, so each open segment gets its end point.
  for (Drawn& d : drawn) close(d);
  result.end_ms = engine.now_ms();
  result.outputs.assign(engine.output_history().begin(), engine.output_history().end());
  return result;
}

PreviewMoment MomentAt(const PreviewResult& result, double time_ms, int thread) {
  PreviewMoment moment;
  // Axes that no segment moves keep the start position.
  time_ms = std::clamp(time_ms, 0.0, result.end_ms);
  moment.point = result.start;
  // Each main thread's axes where its path was then: in the last of its segments begun by then,
  // between the points around the moment; before its first move, at the start.
  std::array<const PathSegment*, 2> begun{};
  for (const PathSegment& s : result.segments) {
    // Segments are stored in opening order, so the last one begun by time_ms wins; main_thread & 1
    // keeps the index inside the array.
    if (s.points.front().time_ms <= time_ms) begun[size_t(s.main_thread & 1)] = &s;
  }
  for (size_t main = 0; main < begun.size(); ++main) {
    if (!begun[main]) continue;
    const std::vector<PathPoint>& points = begun[main]->points;
    // The segment's first point is at or before time_ms, so after is never begin and prev is
    // valid. f is 0 past the last point or when two points share a time. With X 0 at 100 ms, X 5
    // at 110 ms and time 104: f = 0.4, X = 2.
    auto after = std::upper_bound(points.begin(), points.end(), time_ms,
                                  [](double t, const PathPoint& p) { return t < p.time_ms; });
    const PathPoint& a = *std::prev(after);
    const double f = after != points.end() && after->time_ms > a.time_ms
                         ? (time_ms - a.time_ms) / (after->time_ms - a.time_ms) : 0;
    for (size_t k = 0; k < a.position.size(); ++k) {
      if (!(result.main_axes[main] >> k & 1)) continue;
      const double to = after != points.end() ? after->position[k] : a.position[k];
      moment.point.position[k] = a.position[k] + (to - a.position[k]) * f;
    }
  }
  moment.point.time_ms = time_ms;
  // The thread's last entry by then, and the outputs' last state: found by time, then walked back.
  const auto& lines = result.line_times;
  // Finds the first entry later than time_ms, then walks back to the thread's latest entry at or
  // before it. If none is found, has_line stays false.
  auto entry = std::upper_bound(lines.begin(), lines.end(), time_ms,
                                [](double t, const LineEntry& e) { return t < e.time_ms; });
  while (entry != lines.begin()) {
    --entry;
    if (entry->thread != thread) continue;
    moment.has_line = true;
    moment.program_id = entry->program_id;
    moment.line = entry->line;
    moment.caller = entry->caller;
    break;
  }
  const auto& states = result.output_states;
  auto state = std::upper_bound(states.begin(), states.end(), time_ms,
                                [](double t, const std::pair<double, uint64_t>& s) { return t < s.first; });
  // Before the first recorded state, the outputs stay 0.
  if (state != states.begin()) moment.outputs = std::prev(state)->second;
  return moment;
}

bool PathEndBeforeLine(const PreviewResult& result, int thread, uint32_t program_id, int line, PathPoint& at) {
  // Only the thread's first arrival at the line is examined. If no segment with that same thread
  // field began before it, the result is false without looking at later arrivals. Sub-thread
  // segments carry their own thread number, so they do not count.
  for (const LineEntry& entry : result.line_times) {
    if (entry.thread != thread || entry.program_id != program_id || entry.line != line) continue;
    const bool moved = std::any_of(result.segments.begin(), result.segments.end(), [&](const PathSegment& s) {
      return s.thread == thread && s.points.front().time_ms < entry.time_ms;
    });
    if (!moved) return false;
    at = MomentAt(result, entry.time_ms, thread).point;
    return true;
  }
  return false;
}

int SegmentAt(const PreviewResult& result, int axis_x, int axis_y, double x, double y, double tolerance) {
  int best = -1;
  // The search starts at tolerance and compares with <=, so a piece exactly at the tolerance is
  // accepted, and on equal distances the later segment wins. One-point segments have no pieces and
  // are never found.
  double best_distance = tolerance;
  for (size_t s = 0; s < result.segments.size(); ++s) {
    const std::vector<PathPoint>& points = result.segments[s].points;
    for (size_t i = 1; i < points.size(); ++i) {
      const auto& a = points[i - 1].position;
      const auto& b = points[i].position;
      const double d = DistanceToSegment(x, y, a[size_t(axis_x)], a[size_t(axis_y)], b[size_t(axis_x)],
                                         b[size_t(axis_y)]);
      if (d <= best_distance) {
        best_distance = d;
        best = int(s);
      }
    }
  }
  return best;
}

std::string PreviewSvg(const PreviewResult& result, int axis_x, int axis_y) {
  const size_t ax = size_t(axis_x), ay = size_t(axis_y);
  double min_x = result.start.position[ax], max_x = min_x;
  double min_y = result.start.position[ay], max_y = min_y;
  for (const PathSegment& s : result.segments) {
    for (const PathPoint& p : s.points) {
      min_x = std::min(min_x, p.position[ax]);
      max_x = std::max(max_x, p.position[ax]);
      min_y = std::min(min_y, p.position[ay]);
      max_y = std::max(max_y, p.position[ay]);
    }
  }
  // The larger span is fitted to 760 px, and the 1e-9 floor avoids division by zero for a single
  // point. With an X span of 100 and a Y span of 50: scale 7.6, width 800, height 420.
  const double extent = std::max({max_x - min_x, max_y - min_y, 1e-9});
  constexpr double kSize = 800, kMargin = 20;
  const double scale = (kSize - 2 * kMargin) / extent;
  const double width = (max_x - min_x) * scale + 2 * kMargin;
  const double height = (max_y - min_y) * scale + 2 * kMargin;
  auto px = [&](double x) { return (x - min_x) * scale + kMargin; };
  auto py = [&](double y) { return (max_y - y) * scale + kMargin; };  // the second axis points up

  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" " +
                    Format("width=\"%.0f\" height=\"%.0f\" ", width, height) +
                    Format("viewBox=\"0 0 %.0f %.0f\">\n", width, height);
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  for (const PathSegment& s : result.segments) {
    // A colour per line of the main program: hues a golden angle apart keep neighbouring lines apart.
    const int hue = int((long(s.caller.line) * 137) % 360);
    char head[160];
    std::snprintf(head, sizeof head,
                  "<polyline fill=\"none\" stroke=\"hsl(%d,70%%,40%%)\" stroke-width=\"1.5\"%s points=\"", hue,
                  s.rapid ? " stroke-dasharray=\"6 4\"" : "");
    svg += head;
    // Starting far off guarantees that the first point is kept.
    double last_x = -1e9, last_y = -1e9;
    for (size_t i = 0; i < s.points.size(); ++i) {
      const double x = px(s.points[i].position[ax]), y = py(s.points[i].position[ay]);
      // Points closer than half a pixel add nothing to the drawing; the last one always stays.
      if (i + 1 < s.points.size() && std::hypot(x - last_x, y - last_y) < 0.5) continue;
      svg += Format("%.2f,%.2f ", x, y);
      last_x = x;
      last_y = y;
    }
    char title[64];
    std::snprintf(title, sizeof title, "\"><title>%d</title></polyline>\n", s.caller.line + 1);
    svg += title;
  }
  svg += Format("<circle cx=\"%.2f\" cy=\"%.2f\" r=\"4\" fill=\"black\"/>\n", px(result.start.position[ax]),
                py(result.start.position[ay]));
  svg += "</svg>\n";
  return svg;
}

std::string PreviewCsv(const PreviewResult& result, int axes) {
  // The column count is held between one and kEngineAxes.
  axes = std::clamp(axes, 1, kEngineAxes);
  std::string csv = "time_s,line,called_line";
  for (int k = 0; k < axes; ++k) csv += std::string(",") + kAxisLetters[k];
  csv += "\n";
  auto row = [&](const PathPoint& p, int line, int called_line) {
    char buffer[48];
    // Time is written in seconds; the called_line field is left empty when it is 0.
    std::snprintf(buffer, sizeof buffer, "%.3f,%d,", p.time_ms / 1000, line);
    csv += buffer;
    if (called_line > 0) csv += std::to_string(called_line);
    for (int k = 0; k < axes; ++k) {
      std::snprintf(buffer, sizeof buffer, ",%.4f", p.position[size_t(k)]);
      csv += buffer;
    }
    csv += "\n";
  };
  row(result.start, 0, 0);  // line 0: before the first line has run
  for (const PathSegment& s : result.segments) {
    // The first point repeats where the previous segment ended.
    for (size_t i = 1; i < s.points.size(); ++i) row(s.points[i], s.caller.line + 1, s.Called() ? s.line + 1 : 0);
  }
  return csv;
}

}  // namespace zel
