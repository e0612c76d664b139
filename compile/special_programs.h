#pragma once
// The special programs of the factory settings (interrupt programs IRQ0..IRQ3, power-on, emergency
// stop, reset): the check that none of them interpolates, their place in the program queue, and their
// program IDs in the build in progress (0 for a program that is not set).
#include <array>
#include <cstdint>

#include "compile/build_message_sink.h"

namespace zel {

struct SpecialProgramIds {
  std::array<uint32_t, 4> irq{};
  uint32_t power = 0;
  uint32_t emstop = 0;
  uint32_t reset = 0;
};

// The IDs the system block records; all 0 until a check has enqueued the programs of a build.
SpecialProgramIds CurrentSpecialProgramIds();
void ClearSpecialProgramIds();

enum SpecialProgramCheck : int {
  kSpecialProgramRefused = 0,  // one of them interpolates; its message (700..703) has been sent
  kNoSpecialPrograms = 1,
  kSpecialProgramsQueued = 2,
};

// Examines IRQ0..IRQ3, Power, emstop, reset of the global factory settings in this order. A program
// whose file holds a linear or circular interpolation (types 1, 2, 4) is refused with 700 (interrupt),
// 701 (power-on), 702 (emergency stop) or 703 (reset) naming it; every other set program is enqueued
// with slot value 0 and its ID recorded. A program file that cannot be read passes.
int CheckSpecialPrograms(BuildMessageSink& sink);

}  // namespace zel
