/*
 * Turns the edited program into a drawable preview and keeps a timeline over it. Prepare runs on
 * the window thread: it calls the compiler and reads the settings, packing only values into a Run.
 * The Run may run on another thread: it compiles, parses the image, runs the engine and projects
 * the path once for each of the four planes. Take installs that Outcome, rewinds the timeline and
 * writes the status text; Refresh does all three steps on the calling thread. SetTimeMs, Play and
 * Advance then move one moment through result_, and each recomputes moment_ from it.
 */
#include "pages/preview/preview_pane.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "compile/build_messages.h"
#include "compile/build_selection.h"
#include "engine/factory_engine_settings.h"
#include "platform/translation.h"
#include "settings/factory_settings.h"

namespace zel {

namespace texts = preview_pane_texts;

namespace {

// Translates the format with Tr before filling it in; snprintf cuts text that passes 511 bytes.
template <class... Args>
std::string Format(const char* format, Args... args) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, Tr(format), args...);
  return buffer;
}

// Keeps the first line a failed compile gave, to say why there is no path.
class FirstFailure : public BuildMessageSink {
 public:
  void Send(int code, const BuildMessageJob* job) override {
    // Only the first message other than the kMsgCompiling progress line is kept, so later messages
    // never replace the cause.
    if (code == kMsgCompiling || !text.empty()) return;
    text = BuildMessageText(code, job);
  }
  std::string text;
};

}  // namespace

PreviewSettings PreviewSettingsOf(const FactorySettings& factory, int axes) {
  PreviewSettings settings(EngineSettingsOf(factory));
  // A count of zero or less becomes 4, and a larger count is capped at kEngineAxes.
  settings.axes = axes > 0 ? std::min(axes, kEngineAxes) : 4;
  // Only axes that both the labels array and the factory's axis list cover get a label; the rest
  // stay empty and show as letters.
  for (size_t k = 0; k < settings.axis_labels.size() && k < factory.usua.axis.size(); ++k)
    settings.axis_labels[k] = AxisLabelOf(factory, int(k));
  return settings;
}

std::string AxisLabelOf(const FactorySettings& factory, int axis) {
  // The mask keeps the letter index within 0 to 15 for any int, so -1 takes letter 15.
  if (axis < 0 || size_t(axis) >= factory.usua.axis.size()) return std::string(1, kAxisLetters[axis & 15]);
  const UsuaAxis& a = factory.usua.axis[size_t(axis)];
  const std::string name = a.axisName.empty() ? std::string(1, kAxisLetters[axis]) : a.axisName;
  // For example, name "X轴" and unit "mm" give "X轴 mm"; an empty unit leaves the name alone.
  return a.unit.empty() ? name : name + " " + a.unit;
}

PreviewPane::PreviewPane(const OpenProgram& program, Compiler compile, SettingsSource settings)
    : program_(program), compile_(std::move(compile)), settings_(std::move(settings)) {}

// The path drawn stays until the new run's outcome comes, so an edit does not blank the pane.
void PreviewPane::Prepare(Run& run, std::vector<InstructionRecord> records) {
  ProgramData data;
  data.model = program_.model;
  data.records = std::move(records);
  // The compiler is called here, on the window thread, and only the job it returns is carried in
  // the Run.
  run.compile = compile_(std::move(data));
  const PreviewSettings settings = settings_();
  run.settings = settings.engine;
  labels_ = settings.axis_labels;
  axes_ = settings.axes;
  // A choice made for a machine with more axes goes back to X, Y and Z.
  if (*std::max_element(isometric_axes_.begin(), isometric_axes_.end()) >= AxisCount()) isometric_axes_ = {{0, 1, 2}};
  // The Run takes a copy, so a later SetIsometricAxis shows only after the next refresh.
  run.isometric_axes = isometric_axes_;
  status_ = texts::kRunning;
}

PreviewPane::Outcome PreviewPane::Run::operator()() const {
  Outcome outcome;
  FirstFailure failure;
  PreviewImage compiled;
  ProgramImageData image;
  outcome.compiled = compile(failure, compiled) == 0;
  // A compile that succeeds but gives an image that fails to parse is also reported as a failure,
  // and compiled is cleared so Take treats both cases the same way.
  if (!outcome.compiled || ParseProgramImage(compiled.bytes, image) != ImageResult::kOk) {
    outcome.failure = outcome.compiled ? texts::kBadImage : Format(texts::kNotCompiled, failure.text.c_str());
    outcome.compiled = false;
    return outcome;
  }
  outcome.thread = compiled.thread;
  // The program id is the first slot of the compiled thread's block of kSlotsPerThread entries in
  // the image's thread table.
  outcome.program_id = image.threads[size_t(compiled.thread) * kSlotsPerThread];
  outcome.left_out = std::move(compiled.left_out);
  outcome.result = RunPreview(image, settings);
  // Each plane's path is stored at its enum value, and only the isometric view uses the chosen
  // axes.
  for (const PreviewPlaneChoice& choice : kPreviewPlaneChoices) {
    const Projection projection = choice.plane == PreviewPlane::kIsometric ? ProjectionOf(choice.plane, isometric_axes)
                                                                           : ProjectionOf(choice.plane);
    outcome.paths[size_t(choice.plane)] = PreparedPath(outcome.result, projection);
  }
  return outcome;
}

void PreviewPane::Take(Outcome outcome) {
  // After a failure the result and the paths are the empty defaults, so from here the pane shows
  // no path.
  result_ = std::move(outcome.result);
  paths_ = std::move(outcome.paths);
  program_id_ = outcome.program_id;
  thread_ = outcome.thread;
  playing_ = false;
  // Called after result_ is replaced, so the clamp uses the new end time and the moment is
  // recomputed.
  SetTimeMs(0);
  if (!outcome.compiled) {
    status_ = outcome.failure;
    return;
  }
  // The line of the main program that stopped: the instruction's own, or the line that called its
  // program. A stop in the other main thread's programs says so.
  const int line = (result_.caller.program_id != 0 ? result_.caller.line : result_.line) + 1;
  const std::string thread =
      result_.caller.program_id != 0 && result_.caller.program_id != program_id_ ? Format(texts::kOtherThread, 2 - thread_) : "";
  switch (result_.outcome) {
    case PreviewOutcome::kFinished:
      status_ = Format(texts::kFinished, result_.end_ms / 1000);
      break;
    case PreviewOutcome::kStuck:
      status_ = thread + Format(texts::kStuck, line, result_.end_ms / 1000);
      break;
    case PreviewOutcome::kFault:
      status_ = thread + Format(texts::kFault, line);
      break;
    case PreviewOutcome::kTimeLimit:
      status_ = thread + Format(texts::kTimeLimit, result_.end_ms / 1000, line);
      break;
    case PreviewOutcome::kNothingToRun:
      status_ = texts::kNothingToRun;
      break;
  }
  if (!outcome.left_out.empty()) status_ += "\n" + Format(texts::kLeftOut, 2 - thread_, outcome.left_out.c_str());
}

bool PreviewPane::Refresh() {
  Run run;
  Prepare(run, program_.lines.Records());
  Outcome outcome = run();
  const bool compiled = outcome.compiled;
  Take(std::move(outcome));
  return compiled;
}

std::string PreviewPane::AxisLabel(int axis) const {
  const std::string& label = labels_[size_t(axis)];
  return label.empty() ? std::string(1, kAxisLetters[axis]) : label;
}

bool PreviewPane::SetIsometricAxis(int position, int axis) {
  // Both the position and the axis are checked before anything changes.
  if (position < 0 || position > 2 || axis < 0 || axis >= AxisCount()) return false;
  int& chosen = isometric_axes_[size_t(position)];
  for (int& other : isometric_axes_)
    if (other == axis) other = chosen;
  chosen = axis;
  return true;
}

bool PreviewPane::HasThread2() const {
  // Thread 1 is main thread 2.
  for (const PathSegment& s : result_.segments)
    if (s.thread == 1) return true;
  return false;
}

std::vector<size_t> PreviewPane::SegmentsOfLine(int line) const {
  std::vector<size_t> found;
  for (size_t i = 0; i < result_.segments.size(); ++i) {
    const CallerLine& caller = result_.segments[i].caller;
    // A move made by a called program carries its calling line, so it is found through that line.
    if (caller.program_id == program_id_ && caller.line == line) found.push_back(i);
  }
  return found;
}

int PreviewPane::LineAt(PlanePoint p, double tolerance) const {
  // The lookup skips segments of hidden threads.
  const int segment = Path().SegmentAt(p, tolerance, [this](size_t s) { return SegmentShown(s); });
  if (segment < 0) return -1;
  const CallerLine& caller = result_.segments[size_t(segment)].caller;
  return caller.program_id == program_id_ ? caller.line : -1;
}

void PreviewPane::SetTimeMs(double time_ms) {
  // The time is clamped to the range 0 to end_ms, and the moment is taken for the edited thread.
  time_ms_ = std::clamp(time_ms, 0.0, result_.end_ms);
  moment_ = MomentAt(result_, time_ms_, thread_);
}

int PreviewPane::MomentLine() const {
  // A program id of 0 means nothing was compiled, so no line is reported.
  return moment_.has_line && moment_.caller.program_id == program_id_ && program_id_ != 0 ? moment_.caller.line : -1;
}

std::string PreviewPane::MomentTimeText() const { return Format(texts::kMoment, time_ms_ / 1000, result_.end_ms / 1000); }

std::string PreviewPane::MomentLineText() const {
  const int line = MomentLine();
  return line >= 0 ? Format(texts::kMomentLine, line + 1) : std::string(texts::kMomentNoLine);
}

std::string PreviewPane::MomentOutputsText() const {
  std::string on;
  for (int i = 0; i < 64; ++i) {
    // Bit i stands for output Y(i+1); for example, outputs 0b1001 give "Y01 Y04".
    if (!(moment_.outputs >> i & 1)) continue;
    on += Format(on.empty() ? "Y%02d" : " Y%02d", i + 1);
  }
  return on.empty() ? std::string(texts::kOutputsNone) : Format(texts::kOutputsOn, on.c_str());
}

void PreviewPane::Play() {
  // A run of zero length has nothing to play.
  if (result_.end_ms <= 0) return;
  if (time_ms_ >= result_.end_ms) SetTimeMs(0);
  playing_ = true;
}

void PreviewPane::Advance(double real_ms) {
  if (!playing_) return;
  // For example, at speed 20, 50 ms of real time moves the moment by 1000 ms.
  SetTimeMs(time_ms_ + real_ms * speed_);
  // The clamp in SetTimeMs leaves the time at exactly end_ms, so playing stops there.
  if (time_ms_ >= result_.end_ms) playing_ = false;
}

}  // namespace zel
