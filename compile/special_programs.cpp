/*
 * Reads the seven special programs named in the `other` section in a fixed order: four interrupt
 * programs, then power-on, emergency stop and reset. A build is refused at the first one that
 * interpolates. Every other program that is set is put into the queue, and its ID is written
 * through a pointer into `ids`.
 */
#include "compile/special_programs.h"

#include <string>

#include "compile/build_messages.h"
#include "compile/program_queue.h"
#include "core/instruction_record.h"
#include "core/program_file.h"
#include "settings/factory_settings.h"

namespace zel {

namespace {

// Interpolating instructions need a main thread's path planner; special programs run outside one.
bool Interpolates(const ProgramData& program) {
  // Returns at the first line, arc or preset-move record, so an empty program counts as not
  // interpolating.
  for (const InstructionRecord& record : program.records) {
    int type = record.Type();
    if (type == code::kLine || type == code::kArc || type == code::kPresetMove) return true;
  }
  return false;
}

// `name` refers into `other` and is not copied, so the table is only usable while `other` lives.
struct SpecialProgram {
  const std::string& name;
  int refusal;    // message code when it interpolates
  uint32_t* id;   // where its ID is recorded
};

}  // namespace

int CheckSpecialPrograms(const std::string& install_folder, const OtherSection& other, ProgramQueue& queue,
                         SpecialProgramIds& ids, BuildMessageSink& sink) {
  // Cleared first, so a program that is not set keeps ID 0.
  ids = SpecialProgramIds{};
  const SpecialProgram programs[] = {
      {other.irq[0], kMsgIrqProgramInterpolates, &ids.irq[0]},
      {other.irq[1], kMsgIrqProgramInterpolates, &ids.irq[1]},
      {other.irq[2], kMsgIrqProgramInterpolates, &ids.irq[2]},
      {other.irq[3], kMsgIrqProgramInterpolates, &ids.irq[3]},
      {other.power, kMsgPowerProgramInterpolates, &ids.power},
      {other.emstop, kMsgEmstopProgramInterpolates, &ids.emstop},
      {other.reset, kMsgResetProgramInterpolates, &ids.reset},
  };
  bool any = false;
  for (const SpecialProgram& special : programs) {
    // An empty name means the program is not set; it is neither read nor queued.
    if (special.name.empty()) continue;
    ProgramData program;
    // A read result other than kOk skips the interpolation test, so the program is still queued.
    if (ReadProgram(install_folder, special.name, false, program) == ProgramReadResult::kOk && Interpolates(program)) {
      BuildMessageJob job;
      job.program = special.name;
      sink.Send(special.refusal, &job);
      // IDs of programs queued earlier in this call are zeroed again, but their queue entries are
      // not taken back here.
      ids = SpecialProgramIds{};
      return kSpecialProgramRefused;
    }
    *special.id = queue.Enqueue(special.name, 0, "", 0, 0);
    any = true;
  }
  return any ? kSpecialProgramsQueued : kNoSpecialPrograms;
}

}  // namespace zel
