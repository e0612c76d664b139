#pragma once
// The control side of the simulator: one text command per line, one answer line each, "ok ..." or
// "err <reason>". Sets what a real controller would see from its machine (inputs, axis status and
// errors, slave devices), scripts faults, and dumps what the controller received. The command list
// is in sim/README.md.
#include <string>
#include <vector>

#include "sim/device.h"

namespace zel::sim {

class ControlChannel {
 public:
  explicit ControlChannel(Device& device) : device_(device) {}

  // Runs one line (without its line break) and returns the answer (without its line break).
  std::string Run(const std::string& line, Clock::time_point now);

  // Set by "close-pty" and "quit"; the server acts on them and clears them.
  bool close_requested = false;
  bool quit_requested = false;
  // The pseudo-terminal's master side (-1 when none), for "get line".
  int line_fd = -1;

 private:
  Device& device_;
};

// Lower-case hexadecimal, two digits a byte, no separators.
std::string HexBytes(const std::vector<uint8_t>& bytes);

}  // namespace zel::sim
