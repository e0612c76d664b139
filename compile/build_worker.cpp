/*
 * Runs the build button's checks on the caller's thread and the build itself on a worker thread.
 * Press stores the typed names in the build selection, refuses or asks about overwriting, fills
 * the program queue with the 16 slots, saves the selection and then starts RunBuild. RunBuild
 * compiles the programs, writes the parameter and system blocks and packages them. The busy flag
 * is set before the thread starts and cleared by RunBuild at its end, so a second Press in between
 * returns kBusy and changes nothing.
 */
#include "compile/build_worker.h"

#include "compile/build_messages.h"
#include "compile/encoder.h"
#include "compile/package.h"
#include "compile/parameter_block.h"
#include "compile/program_queue.h"
#include "compile/special_programs.h"
#include "compile/system_block.h"
#include "core/program_file.h"
#include "platform/paths.h"

namespace zel {

namespace {

// Called after a failed build so that no partial block file is left to be packaged or downloaded.
void RemoveIntermediateFiles() {
  for (const char* name : {kParameterFileName, kSystemFileName, kProgramFileName}) RemoveTempFile(name);
}

bool MakeBlocks(const BuildRequest& request) {
  BuildMessageSink& sink = *request.sink;
  // A failed compile sends only 201; the parameter and system blocks are not attempted. After a
  // successful compile the parameter block is always written, and the result is that of the system
  // block.
  if (CompilePrograms(sink, int32_t(request.target_model)) != 0) {
    sink.Send(kMsgBuildFailed, nullptr);
    return false;
  }
  WriteParameterBlock(request.target_model);
  return WriteSystemBlock(sink);
}

// Step 5 of the button: the model the build is for, or false when two programs disagree. A program
// file that cannot be read is not compared.
bool TargetModel(const std::array<std::string, kSlotCount>& slots, uint32_t& target) {
  // The first readable program with a positive model sets the target, and every later one must
  // match it. For example, models 3, 3, 5 give false. When every slot is empty or skipped, the
  // target is 0 and the result is true.
  int32_t model = 0;
  for (const std::string& name : slots) {
    if (name.empty()) continue;
    ProgramData program;
    if (ReadProgram(name, false, program) != ProgramReadResult::kOk || program.model <= 0) continue;
    if (model == 0)
      model = program.model;
    else if (program.model != model)
      return false;
  }
  target = uint32_t(model);
  return true;
}

bool SameProgramInBothThreads(const std::array<std::string, kSlotCount>& slots) {
  // Compares each slot of thread 1 with each slot of thread 2. An empty name never counts, and a
  // repeat within one thread is allowed.
  for (int a = 0; a < kSlotsPerThread; ++a)
    for (int b = kSlotsPerThread; b < kSlotCount; ++b)
      if (!slots[size_t(a)].empty() && slots[size_t(a)] == slots[size_t(b)]) return true;
  return false;
}

}  // namespace

bool RunBuild(const BuildRequest& request) {
  bool made = MakeBlocks(request);
  if (made) {
    request.sink->Send(kMsgBuildSucceeded, nullptr);
    // The package is written after every successful build; only the package lines and the callback
    // also depend on `write_package`.
    if (WritePackage(request.package_name, request.target_model) && request.write_package) {
      BuildMessageJob package;
      package.program = request.package_name;
      request.sink->Send(kMsgPackageName, &package);
      request.sink->Send(kMsgBuildTime, nullptr);
      request.sink->Send(kMsgPackageFolder, nullptr);
      if (request.package_written) request.package_written(request.package_name);
    }
  } else {
    RemoveIntermediateFiles();
  }
  // Runs on both outcomes. The busy flag is cleared last, so Busy() stays true until the special
  // IDs are cleared.
  ClearSpecialProgramIds();
  if (request.busy) request.busy->store(false);
  return made;
}

BuildButtonResult BuildWorker::Press(const BuildButtonInput& input, const BuildButtonHooks& hooks) {
  if (busy_.load()) return BuildButtonResult::kBusy;
  auto refuse = [&](BuildRefusal refusal) {
    if (hooks.refusal_line) hooks.refusal_line(BuildRefusalText(refusal));
    return BuildButtonResult::kRefused;
  };

  // The package name is stored before any check, so it is kept even when the build is refused.
  BuildSelection selection = CurrentBuildSelection();
  selection.package_name = ProgramNameKey(input.package_field);
  SetBuildSelection(selection);
  // A name that would leave the build folder is no usable target name.
  if (!IsSafeFileName(selection.package_name)) return refuse(BuildRefusal::kNoPackageName);
  // An existing package without a confirm hook, or with one that answers false, stops the press
  // here.
  if (PathExists(PackagePath(selection.package_name)) && !(hooks.confirm_overwrite && hooks.confirm_overwrite()))
    return BuildButtonResult::kNotConfirmed;

  if (hooks.clear_messages) hooks.clear_messages();
  for (int slot = 0; slot < kSlotCount; ++slot)
    selection.slots[size_t(slot)] = ProgramNameKey(input.program_fields[size_t(slot)]);
  SetBuildSelection(selection);

  uint32_t target = 0;
  if (!TargetModel(selection.slots, target)) return refuse(BuildRefusal::kModelMix);
  bool any = false;
  for (const std::string& name : selection.slots) any = any || !name.empty();
  if (!any) return refuse(BuildRefusal::kNoProgram);
  if (SameProgramInBothThreads(selection.slots)) return refuse(BuildRefusal::kSameProgramInThreads);

  // Every slot is queued with its number 1..16, an empty one included. The queue is cleared first
  // so that nothing from an earlier press stays.
  ClearProgramQueue();
  for (int slot = 0; slot < kSlotCount; ++slot)
    EnqueueProgram(selection.slots[size_t(slot)], uint32_t(slot + 1), "", 0, 0);
  SaveBuildSelection();
  // A refused special program leaves the queue empty, as it was before the press.
  if (CheckSpecialPrograms(*hooks.sink) == kSpecialProgramRefused) {
    ClearProgramQueue();
    return BuildButtonResult::kRefused;
  }

  // Any earlier worker has already cleared the busy flag, so this join only reclaims the finished
  // thread before `thread_` is reused.
  if (thread_.joinable()) thread_.join();
  busy_.store(true);
  BuildRequest request;
  request.sink = hooks.sink;
  request.target_model = target;
  request.write_package = true;
  request.busy = &busy_;
  request.package_name = selection.package_name;
  request.package_written = hooks.package_written;
  // The request is copied into the thread. `last_result_` is written there and read by Wait only
  // after the join.
  thread_ = std::thread([this, request] { last_result_ = RunBuild(request); });
  return BuildButtonResult::kStarted;
}

bool BuildWorker::Wait() {
  // Without a joinable thread, this gives the result kept from the last build, or false when none
  // has run.
  if (thread_.joinable()) thread_.join();
  return last_result_;
}

}  // namespace zel
