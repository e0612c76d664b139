#pragma once
// What the program model and the build need to know of the controller link, kept process-wide: the
// link updates it on connect, disconnect and position reads; encoders, dialogs and the build read it.
// Thread-safe: a download or debug worker may update it while the window thread reads.
#include <array>
#include <cstdint>

namespace zel {

struct LinkState {
  bool connected = false;
  uint16_t model_id = 0;   // connected controller model code (0 when not connected)
  uint32_t firmware = 0;   // firmware version word, major in the high byte
  uint32_t firmware_date = 0;
};

LinkState CurrentLinkState();
void SetLinkState(const LinkState& state);

// Axis pulse positions of the last successful position read (zeros before any); new arc records
// take their start point from these.
std::array<int32_t, 16> LastAxisPulsePositions();
void SetLastAxisPulsePositions(const std::array<int32_t, 16>& pulses);

}  // namespace zel
