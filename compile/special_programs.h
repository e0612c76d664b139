#pragma once
// The special programs of the factory settings (interrupt programs IRQ0..IRQ3, power-on, emergency
// stop, reset): the check that none of them interpolates, their place in the program queue, and their
// program IDs in a build (0 for a program that is not set).
#include <array>
#include <cstdint>
#include <string>

#include "compile/build_message_sink.h"
#include "compile/program_queue.h"

namespace zel {

struct SpecialProgramIds {
  std::array<uint32_t, 4> irq{};
  uint32_t power = 0;
  uint32_t emstop = 0;
  uint32_t reset = 0;
};

struct OtherSection;

enum SpecialProgramCheck : int {
  kSpecialProgramRefused = 0,  // one of them interpolates; its message (700..703) has been sent
  kNoSpecialPrograms = 1,
  kSpecialProgramsQueued = 2,
};

// Examines IRQ0..IRQ3, Power, emstop, reset of the factory settings' `other` section in this order,
// reading the programs of the installation `install_folder`. A program whose file holds a linear or
// circular interpolation (types 1, 2, 4) is refused with 700 (interrupt), 701 (power-on), 702
// (emergency stop) or 703 (reset) naming it; every other set program is put into `queue` with slot
// value 0 and its ID recorded in `ids` (which is all 0 otherwise). A program file that cannot be read
// passes.
int CheckSpecialPrograms(const std::string& install_folder, const OtherSection& other, ProgramQueue& queue,
                         SpecialProgramIds& ids, BuildMessageSink& sink);

}  // namespace zel
