/*
 * Runs the build button's checks on the window thread and the build on one worker thread per
 * BuildService. Press validates the name, the overwrite and the settings files, then stores the
 * slot programs into the workspace selection. It hands Build a snapshot, and the worker reports
 * through the sink and the finished hook. busy_ refuses a second start, cancel_ is passed to
 * Build::Run, and last_ and last_parts_ carry the result to Wait and LastBuildParts.
 */
#include "services/build_service.h"

#include <ctime>
#include <memory>

#include "compile/build_messages.h"
#include "compile/package.h"
#include "ext/ext_expand.h"
#include "ext/ext_registry.h"
#include "platform/paths.h"
#include "services/program_check.h"
#include "services/workspace.h"
#include "settings/factory_settings.h"
#include "settings/system_settings.h"
#include "platform/translation.h"

namespace zel {

BuildInput SnapshotBuildInput(const Workspace& ws, uint32_t connected_model, uint32_t now) {
  BuildInput input;
  input.install_folder = ws.Folder();
  input.factory = ws.Factory();
  input.models = ws.Models();
  input.follow = ws.Follow();
  input.registers = ws.Registers().Entries();
  for (const VariableInit& v : ws.VariableInits().entries) input.variables.push_back({v.id, v.value});
  input.selection = ws.Selection();
  input.connected_model = connected_model;
  input.expander = std::make_shared<SavedProgramExpander>(ws.Folder(), DistanceFactorsOf(ws.Factory()));
  input.build_time = now;
  // Each program compiled is also run alone on a copy of the same settings for its arc warnings.
  input.program_warnings = [alone = std::make_shared<const BuildInput>(input)](const std::string& name,
                                                                             const ProgramData& program) {
    // `alone` was copied before program_warnings was assigned, so it has no program_warnings of
    // its own and holds no reference to this lambda.
    return ArcStartWarnings(*alone, name, program);
  };
  return input;
}

std::string BuildSettingsProblem(const Workspace& ws) {
  const std::string read_by_build[] = {FactorySettingsPath(ws.Folder()), VariableInitPath(ws.Folder()),
                                       ws.Path("\\data\\sd5.isd"), ws.Path("\\data\\sd6.isd"),
                                       ws.Path("\\data\\sd8.isd"), ws.Extensions().RegistryPath()};
  // Paths are compared as strings, and the first load problem naming one of these files decides
  // the line.
  for (const SettingsProblem& problem : ws.LoadProblems())
    for (const std::string& path : read_by_build)
      if (problem.path == path) return TrArgs("%1，不能生成", {SettingsProblemText(problem)});
  return std::string();
}

BuildService::BuildService(Clock clock) : clock_(std::move(clock)) {
  // The default clock cuts time() to 32 bits.
  if (!clock_) clock_ = [] { return uint32_t(std::time(nullptr)); };
}

BuildService::~BuildService() {
  // Cancelling first lets a running build stop at its next program. The join must end before the
  // members the worker reaches through `this` are destroyed.
  Cancel();
  Wait();
}

BuildButtonResult BuildService::Press(Workspace& ws, const BuildButtonInput& input, const BuildButtonHooks& hooks) {
  if (busy_.load()) return BuildButtonResult::kBusy;
  auto refuse = [&](BuildRefusal refusal) {
    if (hooks.refusal_line) hooks.refusal_line(BuildRefusalText(refusal));
    return BuildButtonResult::kRefused;
  };

  BuildSelection& selection = ws.Selection();
  // The name goes into the workspace selection before any check, so a refused press still leaves
  // it there.
  selection.package_name = ProgramNameKey(input.package_field);
  // A name that would leave the build folder is no usable target name.
  if (!IsSafeFileName(selection.package_name)) return refuse(BuildRefusal::kNoPackageName);
  if (PathExists(PackagePath(ws.Folder(), selection.package_name)) &&
      !(hooks.confirm_overwrite && hooks.confirm_overwrite()))
    return BuildButtonResult::kNotConfirmed;

  if (const std::string problem = BuildSettingsProblem(ws); !problem.empty()) {
    if (hooks.refusal_line) hooks.refusal_line(problem);
    return BuildButtonResult::kRefused;
  }

  if (hooks.clear_messages) hooks.clear_messages();
  for (int slot = 0; slot < kSlotCount; ++slot)
    selection.slot_programs[size_t(slot)] = ProgramNameKey(input.program_fields[size_t(slot)]);

  auto build = std::make_shared<Build>(SnapshotBuildInput(ws, input.connected_model, clock_()));
  BuildRefusal refusal{};
  if (!build->CheckSelection(refusal)) return refuse(refusal);
  // Reports go only to the sink, so hooks.sink must be set; no refusal line is sent here.
  if (!build->QueuePrograms(*hooks.sink)) return BuildButtonResult::kRefused;

  // busy_ is false, so any earlier worker has passed its last statement and this join is short.
  if (thread_.joinable()) thread_.join();
  // Raised before the thread starts, so a second Press is turned away at once.
  busy_.store(true);
  cancel_.store(false);
  BuildMessageSink* sink = hooks.sink;
  auto finished = hooks.finished;
  thread_ = std::thread([this, build, sink, finished] {
    last_ = build->Run(*sink, &cancel_);
    // The selection is kept once its package is made: a build that could not write changes nothing
    // the next start reads.
    if (last_ == BuildOutcome::kMade) {
      WriteBuildSelection(BuildSelectionPath(build->Input().install_folder), build->Input().selection);
      std::lock_guard<std::mutex> hold(last_parts_mutex_);
      last_parts_ = build->Output();
    }
    if (finished) finished(last_, build->PackageWritten() ? build->Input().selection.package_name : std::string());
    // busy_ drops only after `finished` has run, so Busy() is still true inside that hook.
    busy_.store(false);
  });
  return BuildButtonResult::kStarted;
}

PartFiles BuildService::LastBuildParts() const {
  std::lock_guard<std::mutex> hold(last_parts_mutex_);
  return last_parts_;
}

BuildOutcome BuildService::Wait() {
  if (thread_.joinable()) thread_.join();
  return last_;
}

}  // namespace zel
