#include "pages/preview/preview_pane.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "compile/build_messages.h"

namespace zel {

namespace texts = preview_pane_texts;

namespace {

template <class... Args>
std::string Format(const char* format, Args... args) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

// Keeps the first line a failed compile gave, to say why there is no path.
class FirstFailure : public BuildMessageSink {
 public:
  void Send(int code, const BuildMessageJob* job) override {
    if (code == kMsgCompiling || !text.empty()) return;
    text = BuildMessageText(code, job);
  }
  std::string text;
};

}  // namespace

PreviewPane::PreviewPane(const OpenProgram& program, Compiler compile, SettingsSource settings)
    : program_(program), compile_(std::move(compile)), settings_(std::move(settings)) {}

// The path drawn stays until the new run's result comes, so an edit does not blank the pane.
bool PreviewPane::Compile(Run& run) {
  ProgramData data;
  data.model = program_.model;
  data.records = program_.lines.Records();
  FirstFailure failure;
  std::vector<uint8_t> bytes;
  run.image = ProgramImageData();
  const bool compiled = compile_(data, failure, bytes) == 0;
  if (!compiled || ParseProgramImage(bytes, run.image) != ImageResult::kOk) {
    status_ = compiled ? texts::kBadImage : Format(texts::kNotCompiled, failure.text.c_str());
    result_ = PreviewResult();
    program_id_ = 0;
    return false;
  }
  program_id_ = run.image.threads[0];
  run.settings = settings_();
  status_ = texts::kRunning;
  return true;
}

PreviewResult PreviewPane::Run::operator()() const {
  PreviewOptions options;
  options.run_thread2 = false;
  return RunPreview(image, settings, options);
}

void PreviewPane::Take(PreviewResult result) {
  result_ = std::move(result);
  // The line of the edited program: the instruction's own, or the line that called its program.
  const int line = (result_.caller.program_id == program_id_ ? result_.caller.line : result_.line) + 1;
  switch (result_.outcome) {
    case PreviewOutcome::kFinished:
      status_ = Format(texts::kFinished, result_.end_ms / 1000);
      break;
    case PreviewOutcome::kStuck:
      status_ = Format(texts::kStuck, line, result_.end_ms / 1000);
      break;
    case PreviewOutcome::kFault:
      status_ = Format(texts::kFault, line);
      break;
    case PreviewOutcome::kTimeLimit:
      status_ = Format(texts::kTimeLimit, result_.end_ms / 1000, line);
      break;
    case PreviewOutcome::kNothingToRun:
      status_ = texts::kNothingToRun;
      break;
  }
}

bool PreviewPane::Refresh() {
  Run run;
  if (!Compile(run)) return false;
  Take(run());
  return true;
}

PreviewBounds PreviewPane::Bounds() const {
  PreviewBounds b;
  auto take = [&](const PathPoint& p) {
    const double x = p.position[size_t(axis_x_)], y = p.position[size_t(axis_y_)];
    if (b.empty) {
      b = {x, y, x, y, false};
      return;
    }
    b.min_x = std::min(b.min_x, x);
    b.max_x = std::max(b.max_x, x);
    b.min_y = std::min(b.min_y, y);
    b.max_y = std::max(b.max_y, y);
  };
  if (result_.segments.empty()) return b;
  take(result_.start);
  for (const PathSegment& s : result_.segments)
    for (const PathPoint& p : s.points) take(p);
  return b;
}

std::vector<size_t> PreviewPane::SegmentsOfLine(int line) const {
  std::vector<size_t> found;
  for (size_t i = 0; i < result_.segments.size(); ++i) {
    const CallerLine& caller = result_.segments[i].caller;
    if (caller.program_id == program_id_ && caller.line == line) found.push_back(i);
  }
  return found;
}

int PreviewPane::LineAt(double x, double y, double tolerance) const {
  const int segment = SegmentAt(result_, axis_x_, axis_y_, x, y, tolerance);
  if (segment < 0) return -1;
  const CallerLine& caller = result_.segments[size_t(segment)].caller;
  return caller.program_id == program_id_ ? caller.line : -1;
}

}  // namespace zel
