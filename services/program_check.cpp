/*
 * Checks a program as edited in two stages. The first is the line check, where each called program
 * counts as present only if its saved file exists. The second runs only when the line check finds
 * nothing: the program is compiled alone and run through the path preview to find arcs whose typed
 * start is away from where the path before them ended. RunAlone does the shared work of compiling
 * with messages dropped, parsing the image and running the preview with the factory's engine
 * settings. PathEndBefore uses the same run on a copy of the program in which the asked line is
 * replaced by a one-second delay.
 */
#include "services/program_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/instruction_record.h"
#include "engine/factory_engine_settings.h"
#include "engine/program_image.h"
#include "platform/paths.h"
#include "platform/translation.h"
#include "services/program_preview.h"
#include "settings/factory_settings.h"

namespace zel {

namespace {

// The thread an editor's program runs in when it is run alone: main thread 1.
constexpr int kMainThread = 0;

// Drops every build message; a failed compile shows up only as CompileProgramPreview's nonzero
// return, which RunAlone turns into ok false.
class QuietSink : public BuildMessageSink {
 public:
  void Send(int, const BuildMessageJob*) override {}
};

// The program run alone as the path preview runs it; `ok` false when it does not compile.
struct LoneRun {
  // Stays false unless the compile, the image parse and the preview all got through; only then do
  // program_id and result mean anything.
  bool ok = false;
  // The id the image gives its first thread entry; path queries find this program's lines by it.
  uint32_t program_id = 0;
  PreviewResult result;
};

// The options are taken by value, so setting stop_program below leaves the caller's options
// untouched.
LoneRun RunAlone(const BuildInput& input, const std::string& name, const ProgramData& program,
                 PreviewOptions options = PreviewOptions()) {
  LoneRun run;
  QuietSink sink;
  std::vector<uint8_t> bytes;
  ProgramImageData image;
  // Any compile failure returns the default run, so callers treat it as nothing to report rather
  // than an error of their own.
  if (CompileProgramPreview(input, name, program, sink, bytes) != 0) return run;
  if (ParseProgramImage(bytes, image) != ImageResult::kOk) return run;
  run.program_id = image.threads[0];
  // The stop line is tied to this program's id, which is known only after parsing; with no stop
  // line the options go through unchanged.
  if (options.stop_line >= 0) options.stop_program = run.program_id;
  run.result = RunPreview(image, EngineSettingsOf(input.factory), options);
  run.ok = true;
  return run;
}

// Typed points keep three decimals and the path moves in whole pulses: closer than this is the same
// point.
double ArcStartTolerance(const FactorySettings& factory, int axis) {
  // The axis's distF from the factory table, or 0 when the axis is outside that table.
  const double factor = axis >= 0 && size_t(axis) < factory.usua.axis.size() ? factory.usua.axis[size_t(axis)].distF : 0;
  // Two pulses, but never under one typed unit: distF 1000 gives 0.002; distF 4000 gives 0.0005
  // and so 0.001; distF 0 gives 0.001.
  return std::max(0.001, factor > 0 ? 2.0 / factor : 0.0);
}

// Only such indices may read the kEngineAxes-long position array.
bool IsAxisIndex(int64_t axis) { return axis >= 0 && axis < kEngineAxes; }

}  // namespace

bool PathEndBefore(const BuildInput& input, const std::string& name, const ProgramData& program, int line,
                   std::array<double, kEngineAxes>& position) {
  // An out-of-range line returns false before anything is compiled; `position` is left as it was
  // on every false return.
  if (line < 0 || size_t(line) >= program.records.size()) return false;
  // The line waits a while, so the run is seen standing on it however quickly it would pass, and ends
  // there.
  ProgramData held = program;
  // The delay replaces the line in a copy, so the caller's program is never changed and the line's
  // own motion never counts as the move before it.
  InstructionRecord wait(code::kDelay);
  wait.SetReal(Field::kDelaySeconds, 1.0);
  held.records[size_t(line)] = wait;
  PreviewOptions options;
  options.stop_line = line;
  const LoneRun run = RunAlone(input, name, held, options);
  PathPoint at;
  // False when the run failed or the preview has no path end before this line of this program in
  // main thread 1.
  if (!run.ok || !PathEndBeforeLine(run.result, kMainThread, run.program_id, line, at)) return false;
  position = at.position;
  return true;
}

std::vector<ProgramFinding> ArcStartWarnings(const BuildInput& input, const std::string& name, const ProgramData& program) {
  std::vector<ProgramFinding> warnings;
  const auto& records = program.records;
  // Without an arc there is nothing to compare, so the compile and the run are skipped.
  if (std::none_of(records.begin(), records.end(), [](const InstructionRecord& r) { return r.Type() == code::kArc; }))
    return warnings;
  // One run serves every arc; a program that does not compile yields no warnings.
  const LoneRun run = RunAlone(input, name, program);
  if (!run.ok) return warnings;
  for (size_t i = 0; i < records.size(); ++i) {
    const InstructionRecord& arc = records[i];
    if (arc.Type() != code::kArc) continue;
    const int64_t first = arc.Int(Field::kArcFirstAxis), second = arc.Int(Field::kArcSecondAxis);
    PathPoint at;
    // Arcs naming an axis outside the engine's range, or lines the run never reaches, are passed
    // over without a warning.
    if (!IsAxisIndex(first) || !IsAxisIndex(second) ||
        !PathEndBeforeLine(run.result, kMainThread, run.program_id, int(i), at))
      continue;
    const double sx = arc.Real(Field::kArcStartX), sy = arc.Real(Field::kArcStartY);
    const double px = at.position[size_t(first)], py = at.position[size_t(second)];
    // Each coordinate is held to its own axis's tolerance: a start of 10.000 against an end of
    // 10.0015 passes when that axis allows 0.002.
    if (std::fabs(sx - px) <= ArcStartTolerance(input.factory, int(first)) &&
        std::fabs(sy - py) <= ArcStartTolerance(input.factory, int(second)))
      continue;
    // Longer texts are cut at 255 bytes by snprintf.
    char text[256];
    std::snprintf(text, sizeof text, Tr("第%zu行：圆弧的起点（%.3f, %.3f）不是上一段运动的终点（%.3f, %.3f）"), i + 1, sx,
                  sy, px, py);
    // The finding keeps the 0-based record index, while the text shows the 1-based line number.
    warnings.push_back({i, text, true});
  }
  return warnings;
}

std::vector<ProgramFinding> CheckEditedProgram(const BuildInput& input, const std::string& name,
                                               const ProgramData& program) {
  // Copied so the lambda holds its own folder string.
  const std::string folder = input.install_folder;
  // A called name counts as found only when it maps to a non-empty path whose file exists.
  std::vector<ProgramFinding> findings = CheckProgram(program.records, [&folder](const std::string& called) {
    const std::string path = ProgramPath(folder, called);
    return !path.empty() && PathExists(path);
  });
  // A program with line errors is never compiled or run here; its errors come back without arc
  // warnings.
  if (!findings.empty()) return findings;
  return ArcStartWarnings(input, name, program);
}

}  // namespace zel
