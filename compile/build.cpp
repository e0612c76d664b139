/*
 * Runs one build through its steps while keeping all state in the Build object. CheckSelection
 * fixes target_model_ from the slot programs. QueuePrograms fills the build's own queue_ and
 * special_. Run then compiles that queue, encodes both blocks into output_, and writes the files
 * under the installation lock, removing the intermediates unless the build is made.
 * RunConfiguration is a shorter path: it requeues only the special programs and compiles for the
 * given model. Compile and EncodeBlocks read queue_ and special_, so the queueing step must come
 * before either of them.
 */
#include "compile/build.h"

#include <algorithm>

#include "compile/encoder.h"
#include "compile/package.h"
#include "compile/parameter_block.h"
#include "compile/setting_ranges.h"
#include "compile/system_block.h"
#include "core/checked_value.h"
#include "core/instruction_record.h"
#include "core/program_file.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace zel {

namespace {

// True when the folder already exists or could be made; false only when both checks fail.
bool EnsureFolder(const std::string& path) { return IsDirectory(path) || MakeFolder(path); }

// Compares each slot of the first thread with each slot from kSlotsPerThread on. A slot with no
// program never matches, so two unused slots do not count as the same program.
bool SameProgramInBothThreads(const std::array<std::string, kSlotCount>& slots) {
  for (int a = 0; a < kSlotsPerThread; ++a)
    for (int b = kSlotsPerThread; b < kSlotCount; ++b)
      if (!slots[size_t(a)].empty() && slots[size_t(a)] == slots[size_t(b)]) return true;
  return false;
}

// A null pointer means the caller gave no way to cancel.
bool Cancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(); }

}  // namespace

// Takes the model of the first readable program whose model is positive, and every later readable
// one must equal it. For example, models 0x12, unreadable, 0x12 give true with 0x12, while 0x12
// then 0x13 give false. `model` is written only on success, and it is 0 when no selected program
// could be read.
bool SlotProgramsModel(const std::string& install_folder, const std::array<std::string, kSlotCount>& slots,
                       uint32_t& model) {
  int32_t found = 0;
  for (const std::string& name : slots) {
    if (name.empty()) continue;
    ProgramData program;
    // A program file that cannot be read is not compared.
    if (ReadProgram(install_folder, name, false, program) != ProgramReadResult::kOk || program.model <= 0) continue;
    if (found == 0)
      found = program.model;
    else if (program.model != found)
      return false;
  }
  model = uint32_t(found);
  return true;
}

Build::Build(BuildInput input) : input_(std::move(input)) {}

// The checks run in this order, so a model mix is reported even when the selection also has other
// problems.
bool Build::CheckSelection(BuildRefusal& refusal) {
  const std::array<std::string, kSlotCount>& slots = input_.selection.slot_programs;
  // On success target_model_ holds the agreed model, which Run later compiles for.
  if (!SlotProgramsModel(input_.install_folder, slots, target_model_)) {
    refusal = BuildRefusal::kModelMix;
    return false;
  }
  bool any = false;
  for (const std::string& name : slots) any = any || !name.empty();
  if (!any) {
    refusal = BuildRefusal::kNoProgram;
    return false;
  }
  if (SameProgramInBothThreads(slots)) {
    refusal = BuildRefusal::kSameProgramInThreads;
    return false;
  }
  return true;
}

// Every slot is enqueued, unused ones too, with its 1-based slot number.
bool Build::QueuePrograms(BuildMessageSink& sink) {
  queue_.Clear();
  for (int slot = 0; slot < kSlotCount; ++slot)
    queue_.Enqueue(input_.selection.slot_programs[size_t(slot)], uint32_t(slot + 1), "", 0, 0);
  if (CheckSpecialPrograms(input_.install_folder, input_.factory.other, queue_, special_, sink) ==
      kSpecialProgramRefused) {
    // On refusal the queue is emptied so nothing half-queued is left for a later compile.
    queue_.Clear();
    return false;
  }
  return true;
}

int Build::Compile(uint32_t model, BuildMessageSink& sink, const std::atomic<bool>* cancel) {
  // An initial value its variable cannot hold (a fraction or more than 32 bits for the integer
  // variables) would be cut short by the controller.
  for (const VariableInitValue& v : input_.variables) {
    const ValueRange range = VariableValueRange(v.id);
    // Ids that are not variable ids are skipped without any check.
    if (!IsVariableId(v.id) || InRange(v.value, range)) continue;
    BuildMessageJob job;
    job.setting_name = std::to_string(v.id);
    job.setting_value = BoundText(v.value);
    job.setting_range = ValueRefusal("", range);
    sink.Send(kMsgVariableInitOutOfRange, &job);
    // Stops at the first value that does not fit: only one message is sent, and the nonzero code
    // makes the caller fail the build.
    return kMsgVariableInitOutOfRange;
  }
  EncoderInputs inputs;
  inputs.scale = ScaleTable(input_.factory);
  // These are pointers into input_, which lives as long as the Build and so outlives the compiler
  // made below.
  inputs.follow = &input_.follow;
  inputs.registers = &input_.registers;
  inputs.variables = input_.variables;
  for (size_t k = 0; k < inputs.slot_names.size(); ++k) inputs.slot_names[k] = input_.selection.slot_programs[k];
  inputs.model_axes = input_.models.Axes(model);
  inputs.build_time = input_.build_time;
  inputs.program_warnings = input_.program_warnings;
  SavedProgramSource source(input_.install_folder);
  ProgramCompiler compiler(queue_, inputs, source, sink, input_.expander.get());
  // Returns 0 on success, kCompileCancelled when `cancel` stopped it, and otherwise a failure
  // code.
  return compiler.CompilePrograms(int32_t(model), output_.program_file, cancel);
}

bool Build::EncodeBlocks(uint32_t model, BuildMessageSink& sink) {
  // A value its encoding cannot carry would reach the controller wrapped or with its sign flipped.
  FactoryValueFinding finding;
  // The parameter block uses the target model's axis count and the system block the connected
  // controller's, so values are checked for the larger of the two. For example, 6 axes for the
  // target and 4 connected means 6 are checked.
  const int checked_axes = std::max(ConfigAxisCount(input_.models, model), ConfigAxisCount(input_.models, input_.connected_model));
  if (!CheckFactoryValues(input_.factory, checked_axes, finding)) {
    BuildMessageJob job;
    job.setting_key = finding.key;
    job.setting_name = finding.name;
    job.setting_value = BoundText(finding.value);
    job.setting_range = RangeText(finding.range);
    sink.Send(kMsgSettingOutOfRange, &job);
    return false;
  }
  const std::vector<uint8_t> items = EncodeParameterItems(input_.factory, ConfigAxisCount(input_.models, model));
  output_.parameter_file =
      BuildBlockFile(int32_t(kParameterItemSize), int32_t(items.size() / kParameterItemSize), items);

  // The system block is laid out for the connected controller (4 axes when none is connected).
  const int axes = ConfigAxisCount(input_.models, input_.connected_model);
  std::vector<uint8_t> block;
  const int failure = EncodeSystemBlock(input_.factory, axes, special_, input_.build_time, block);
  if (failure != 0) {
    // The encoder's failure code (106) is sent as the message, with no job.
    sink.Send(failure, nullptr);
    return false;
  }
  // The system block is stored as kSystemBlockSize records of one byte each.
  output_.system_file = BuildBlockFile(1, int32_t(kSystemBlockSize), block);
  return true;
}

bool Build::WriteIntermediateFiles(BuildMessageSink& sink) {
  // Each file is written under a name of this write's own and renamed into place, so builds beside
  // this one (in this process or another) never mix their bytes.
  const std::string& folder = input_.install_folder;
  // Short-circuits in order: if the folder cannot be made, nothing is written, and if the
  // parameter file fails, the system file is not tried.
  bool written = EnsureFolder(TempFolderPath(folder)) &&
                 WriteFileAtomic(TempFilePath(folder, kParameterFileName), output_.parameter_file) &&
                 WriteFileAtomic(TempFilePath(folder, kSystemFileName), output_.system_file);
  // The program file is written only when a program was compiled.
  if (written && !output_.program_file.empty())
    written = WriteFileAtomic(TempFilePath(folder, kProgramFileName), output_.program_file);
  if (!written) sink.Send(kMsgImageWriteFailed, nullptr);
  return written;
}

bool Build::WritePackage() {
  const std::string& name = input_.selection.package_name;
  // WritePackage returns true here but package_written_ stays false. Run tells this case apart by
  // calling IsSafeFileName again.
  if (!IsSafeFileName(name)) return true;  // no usable name: no package to write
  if (!JoinPackage(output_.parameter_file, output_.system_file, output_.program_file, target_model_,
                   output_.package))
    return false;
  const std::string folder = InstallPath(input_.install_folder, "\\build");
  package_written_ = EnsureFolder(folder) && WriteFileAtomic(PackagePath(input_.install_folder, name), output_.package);
  return package_written_;
}

void Build::RemoveIntermediateFiles() const {
  // All three names are removed whether or not this build wrote them, and the results are ignored.
  for (const char* name : {kParameterFileName, kSystemFileName, kProgramFileName})
    RemoveFile(TempFilePath(input_.install_folder, name));
}

BuildOutcome Build::Run(BuildMessageSink& sink, const std::atomic<bool>* cancel) {
  // A failed or cancelled build leaves none of the intermediate files behind.
  auto end = [this](BuildOutcome outcome) {
    if (outcome != BuildOutcome::kMade) RemoveIntermediateFiles();
    return outcome;
  };
  // Compiles for target_model_, which CheckSelection set.
  const int compiled = Compile(target_model_, sink, cancel);
  if (compiled == kCompileCancelled) return end(BuildOutcome::kCancelled);
  if (compiled != 0) {
    sink.Send(kMsgBuildFailed, nullptr);
    return end(BuildOutcome::kFailed);
  }
  if (!EncodeBlocks(target_model_, sink)) return end(BuildOutcome::kFailed);
  // Cancellation is checked again after encoding, as the last point before anything is written.
  if (Cancelled(cancel)) return end(BuildOutcome::kCancelled);
  // A build's files are written under the installation lock; success is told only once every file
  // is in place, and a file that could not be written fails the build with its message.
  EnsureFolder(TempFolderPath(input_.install_folder));
  FileLock lock(InstallationLockPath(input_.install_folder));
  const bool intermediates = !lock.GaveUp() && WriteIntermediateFiles(sink);
  // A lock that gave up writes nothing and sends 102, and then 201 follows below.
  if (lock.GaveUp()) sink.Send(kMsgImageWriteFailed, nullptr);
  if (intermediates && !WritePackage()) sink.Send(kMsgImageWriteFailed, nullptr);
  // The build fails when the intermediates are missing, or when a usable package name was given
  // but the package was not written.
  if (!intermediates || (!package_written_ && IsSafeFileName(input_.selection.package_name))) {
    sink.Send(kMsgBuildFailed, nullptr);
    return end(BuildOutcome::kFailed);
  }
  sink.Send(kMsgBuildSucceeded, nullptr);
  // Message 202 carries the package name, while 204 and 203 take their text from the clock and the
  // context.
  if (input_.write_package && package_written_) {
    BuildMessageJob package;
    package.program = input_.selection.package_name;
    sink.Send(kMsgPackageName, &package);
    sink.Send(kMsgBuildTime, nullptr);
    sink.Send(kMsgPackageFolder, nullptr);
  }
  // Only kMade keeps the intermediate files.
  return end(BuildOutcome::kMade);
}

bool Build::RunConfiguration(uint32_t model, BuildMessageSink& sink, bool* compiled) {
  *compiled = false;
  queue_.Clear();
  const int special = CheckSpecialPrograms(input_.install_folder, input_.factory.other, queue_, special_, sink);
  // A refused special program sends its own message (700..703) from CheckSpecialPrograms.
  if (special == kSpecialProgramRefused) return false;
  if (special == kSpecialProgramsQueued) {
    // No cancel pointer is passed, so this compile runs to the end. A failure returns false
    // without message 201.
    if (Compile(model, sink, nullptr) != 0) return false;
    *compiled = true;
  }
  if (!EncodeBlocks(model, sink)) return false;
  EnsureFolder(TempFolderPath(input_.install_folder));
  FileLock lock(InstallationLockPath(input_.install_folder));
  // Nothing is written without the lock, and the caller gets 102.
  if (lock.GaveUp()) {
    sink.Send(kMsgImageWriteFailed, nullptr);
    return false;
  }
  return WriteIntermediateFiles(sink);
}

}  // namespace zel
