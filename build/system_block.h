#pragma once
// The system block "<inst>/tmp/_tmp_.cfgs": the fixed 9872-byte image of everything else the
// controller keeps from the factory settings (axis mapping, key bindings, scaling, homing, backlash
// compensation, coordinate systems, work positions, special programs, interlocks).
#include <cstdint>
#include <vector>

#include "build/build_message_sink.h"
#include "build/special_programs.h"

namespace zel {

struct FactorySettings;

constexpr size_t kSystemBlockSize = 9872;
constexpr uint32_t kSystemBlockTag = 0x01804016;

// Fills the block for the first `axes` axes (1..16). Fails with 106 when two of those axes drive the
// same controller axis; 0 otherwise.
int EncodeSystemBlock(const FactorySettings& settings, int axes, const SpecialProgramIds& special,
                      uint32_t build_time, std::vector<uint8_t>& block);

// Encodes the global factory settings for the connected controller's axis count (4 when not
// connected) and the special-program IDs of the current build, and writes the file. Sends 106 or
// 102 to `sink` and fails without writing when the block cannot be made or saved.
bool WriteSystemBlock(BuildMessageSink& sink);

}  // namespace zel
