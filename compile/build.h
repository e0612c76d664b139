#pragma once
// One build: compile the queued programs, encode the parameter and system blocks and join the three
// files into a package — all in memory, from a copy of everything it reads — then write the files the
// installation keeps ("tmp/_tmp_.bin", "tmp/_tmp_.cfgp", "tmp/_tmp_.cfgs", "build/NAME.zelExe") at the
// end. Every step is reported to a message sink, in order and synchronously. The program queue and
// the special-program IDs belong to the build, so builds of two installations run side by side.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compile/build_message_sink.h"
#include "compile/build_messages.h"
#include "compile/build_selection.h"
#include "compile/encoder.h"
#include "compile/package.h"
#include "compile/program_queue.h"
#include "compile/program_table.h"
#include "compile/special_programs.h"
#include "settings/catalogues.h"
#include "settings/factory_settings.h"

namespace zel {

class ExtensionExpander;

// Everything a build reads, copied from the workspace on the window thread before the build starts;
// the window may go on editing the workspace while the build runs.
struct BuildInput {
  std::string install_folder;
  FactorySettings factory;
  ModelCatalogue models;
  FollowTargets follow;
  std::vector<RegisterInfo> registers;
  std::vector<VariableInitValue> variables;
  BuildSelection selection;                      // the package name and the 16 slot programs
  uint32_t connected_model = 0;                  // the connected controller's model, 0 when not connected
  std::shared_ptr<ExtensionExpander> expander;  // null: extension lines fail with message 8
  uint32_t build_time = 0;                       // seconds since 1970, recorded in the blocks
  bool write_package = true;                     // false from the debug page: no package lines
  ProgramWarnings program_warnings;              // the program check's warnings; none when empty
};

// What a build made, as the files hold it (the program file is empty when no program was compiled).
struct BuildOutput : PartFiles {
  std::vector<uint8_t> package;  // empty until the package is joined
};

enum class BuildOutcome {
  kMade,       // programs and both blocks made and written (the package too when it has a usable name)
  kFailed,     // a message said why; no intermediate file is left behind
  kCancelled,  // stopped between programs or before writing; no intermediate file is left behind
};

class Build {
 public:
  explicit Build(BuildInput input);

  const BuildInput& Input() const { return input_; }
  const BuildOutput& Output() const { return output_; }
  uint32_t TargetModel() const { return target_model_; }
  // Whether Run wrote the package file.
  bool PackageWritten() const { return package_written_; }

  // Steps 5 to 7 of the build button, on the window thread: the model the programs are written for
  // (they must agree; it becomes the target model), at least one program, no program in both main
  // threads. False with `refusal` set when one fails.
  bool CheckSelection(BuildRefusal& refusal);
  // Step 8: the slot programs queued, then the special programs checked and queued. False when a
  // special program interpolates (its message 700..703 sent to `sink`).
  bool QueuePrograms(BuildMessageSink& sink);

  // The worker procedure after QueuePrograms: compile (on failure 201), parameter block, system block, then
  // the files, 200 and the package (202, 204, 203 when `write_package`). Checks `cancel` between
  // programs and before anything is written.
  BuildOutcome Run(BuildMessageSink& sink, const std::atomic<bool>* cancel = nullptr);

  // The configuration download's build: the special programs checked and, when any is set, compiled
  // for `model` (the connected controller); both blocks for `model`; the files written. True when all
  // of it was made. `compiled` tells whether a program image was made (the controller's programs are
  // then replaced by it).
  bool RunConfiguration(uint32_t model, BuildMessageSink& sink, bool* compiled);

 private:
  int Compile(uint32_t model, BuildMessageSink& sink, const std::atomic<bool>* cancel);
  bool EncodeBlocks(uint32_t model, BuildMessageSink& sink);
  bool WriteIntermediateFiles(BuildMessageSink& sink);
  bool WritePackage();
  void RemoveIntermediateFiles() const;

  BuildInput input_;
  ProgramQueue queue_;
  SpecialProgramIds special_;
  uint32_t target_model_ = 0;
  BuildOutput output_;
  bool package_written_ = false;
};

// The installation's programs that the build button compares: the model of the first readable slot
// program, or false when two readable programs disagree.
bool SlotProgramsModel(const std::string& install_folder, const std::array<std::string, kSlotCount>& slot_names,
                       uint32_t& model);

}  // namespace zel
