// The control channel against arbitrary command lines.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sim/control.h"

// Splits the input at newlines and runs each piece as one control command at a fixed time. Every
// answer must be a single non-empty line.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zel::sim::Device device{zel::sim::Identity{}};
  zel::sim::ControlChannel control(device);
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  // Uses <= so that empty input, and the empty piece after a final newline, are also run.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string answer = control.Run(text.substr(start, end - start), zel::sim::Clock::time_point{});
    if (answer.empty() || answer.find('\n') != std::string::npos) __builtin_trap();
    start = end + 1;
  }
  return 0;
}
