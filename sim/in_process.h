#pragma once
// The simulated controller inside the caller's process: a device model with its fault plan and
// control channel, and byte lines onto it that a link session can take in place of a serial port.
// What the PC writes reaches the device at once and its replies become readable when their delay
// is over; there is no pseudo-terminal and no byte timing, so link tests that need no real timing
// run without zelsim.
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/byte_line.h"
#include "sim/control.h"
#include "sim/device.h"

namespace zel::sim {

class InProcessController {
 public:
  explicit InProcessController(const Identity& identity = Identity{});
  ~InProcessController();

  // A line onto this controller. One line at a time: a new one replaces (hangs up) the last.
  std::unique_ptr<ByteLine> OpenLine();

  // One command of the control channel (see sim/README.md), e.g. "fault busy,finish=1,times=0".
  std::string Control(const std::string& line);
  // "ok <value>" → value; anything else → "!" + the answer.
  std::string Value(const std::string& command);
  long Number(const std::string& command);

  // Runs `inspect` on the device while no line touches it.
  template <typename F>
  auto WithDevice(F inspect) {
    std::lock_guard<std::mutex> lock(DeviceMutex());
    return inspect(DeviceModel());
  }

  struct State;

 private:
  // The state is complete only in the source file.
  std::mutex& DeviceMutex();
  Device& DeviceModel();

  std::shared_ptr<State> state_;
};

}  // namespace zel::sim
