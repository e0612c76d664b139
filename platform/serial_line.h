#pragma once
// A serial device as a byte line: raw 8N1 through termios, RTS asserted, no flow control in
// software. Only terminal devices are opened, exclusively (TIOCEXCL) and under an advisory lock
// (flock), so a second program of ours never writes into a line in use, not even as root.
#include <string>

#include "platform/byte_line.h"

namespace zel {

// Steps of the configuration whose failure is reported while the line stays open.
enum class LineSetupStep { kNone, kGetProperties, kSetProperties };

struct SerialOpenResult {
  int error = 0;  // OS error of a failed open; ENOTTY: not a terminal, EBUSY: in use
  LineSetupStep failed_step = LineSetupStep::kNone;  // a configuration step that failed (open still true)
  int step_error = 0;
  bool ok() const { return error == 0; }
};

class SerialLine final : public ByteLine {
 public:
  SerialLine() = default;
  SerialLine(const SerialLine&) = delete;
  SerialLine& operator=(const SerialLine&) = delete;
  ~SerialLine() override { Close(); }

  SerialOpenResult Open(const std::string& path, int baud);

  bool IsOpen() const override { return fd_ >= 0; }
  void Close() override;
  void Flush() override;
  int Write(const uint8_t* data, size_t size, const Deadline& deadline) override;
  LineRead Read(uint8_t* buffer, size_t capacity, const Deadline& deadline, size_t& got) override;
  Deadline::Clock::duration CharacterTime() const override { return character_time_; }

 private:
  int fd_ = -1;
  Deadline::Clock::duration character_time_{};
};

}  // namespace zel
