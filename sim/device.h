#pragma once
// The controller as the serial line sees it: cuts the received byte stream into request frames,
// answers each with the reply frame the command table calls for, and lets scripted faults spoil
// the answer. No I/O: the server feeds it bytes and writes what it returns.
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "sim/controller.h"
#include "sim/faults.h"

namespace zel::sim {

struct Reply {
  std::vector<uint8_t> bytes;  // empty: the line stays silent
  Clock::duration delay{};     // late reply
  bool close_line = false;     // close the pseudo-terminal instead of answering
};

// Finds request frames in a byte stream that may hold garbage, half frames and frames with a bad
// CRC. A frame is the 4-byte head and the length byte L of its packet, then L + 4 bytes in all,
// accepted only when its CRC holds; anything else is skipped a byte at a time. A half frame left
// alone for longer than the silent gap is given up.
class RequestAssembler {
 public:
  static constexpr Clock::duration kSilentGap = std::chrono::milliseconds(20);

  // Appends bytes and moves every complete frame to `frames`.
  void Feed(const uint8_t* data, size_t size, Clock::time_point now, std::vector<std::vector<uint8_t>>& frames);
  // Gives up a half frame after the silent gap; frames found behind it are moved to `frames`.
  void Expire(Clock::time_point now, std::vector<std::vector<uint8_t>>& frames);
  // When Expire has something to do; nullopt when nothing is buffered.
  std::optional<Clock::time_point> Deadline() const;
  // Bytes thrown away as not belonging to any frame.
  uint64_t skipped_bytes() const { return skipped_; }

 private:
  void Extract(std::vector<std::vector<uint8_t>>& frames);
  std::vector<uint8_t> buffer_;
  Clock::time_point last_byte_{};
  uint64_t skipped_ = 0;
};

class Device {
 public:
  explicit Device(const Identity& identity);

  // Bytes from the line; the replies to send, in order.
  void Receive(const uint8_t* data, size_t size, Clock::time_point now, std::vector<Reply>& replies);
  void Expire(Clock::time_point now, std::vector<Reply>& replies);
  std::optional<Clock::time_point> Deadline() const { return assembler_.Deadline(); }

  // One complete frame (already cut from the stream).
  Reply Handle(const uint8_t* frame, size_t size, Clock::time_point now);

  Controller& controller() { return controller_; }
  const Controller& controller() const { return controller_; }
  FaultPlan& faults() { return faults_; }

  // Counters for tests: requests addressed to us by command code, frames for other device ids,
  // frames with a valid CRC but a bad packet, bytes skipped, replies sent.
  uint64_t requests(uint8_t code) const { return requests_by_code_[code]; }
  uint64_t requests_total() const { return requests_total_; }
  uint64_t foreign_frames() const { return foreign_frames_; }
  uint64_t bad_packets() const { return bad_packets_; }
  uint64_t skipped_bytes() const { return assembler_.skipped_bytes(); }
  uint64_t replies() const { return replies_; }
  void ResetCounters();

  // Wire timing of the last reply written at an emulated baud rate: its size and the time from
  // writing its first byte to writing its last (recorded by the server).
  void RecordWireTiming(size_t bytes, Clock::duration span) {
    last_wire_bytes_ = bytes;
    last_wire_span_ = span;
  }
  size_t last_wire_bytes() const { return last_wire_bytes_; }
  Clock::duration last_wire_span() const { return last_wire_span_; }

  // The most recent request frames addressed to us, oldest first.
  static constexpr size_t kLogSize = 256;
  const std::deque<std::vector<uint8_t>>& request_log() const { return log_; }
  void ClearLog() { log_.clear(); }

 private:
  Reply Answer(const uint8_t* frame, size_t size, Clock::time_point now);
  void Dispatch(const std::vector<std::vector<uint8_t>>& frames, Clock::time_point now, std::vector<Reply>& replies);

  Controller controller_;
  FaultPlan faults_;
  RequestAssembler assembler_;
  std::array<uint64_t, 256> requests_by_code_{};
  uint64_t requests_total_ = 0;
  uint64_t foreign_frames_ = 0;
  uint64_t bad_packets_ = 0;
  uint64_t replies_ = 0;
  std::deque<std::vector<uint8_t>> log_;
  size_t last_wire_bytes_ = 0;
  Clock::duration last_wire_span_{};
};

}  // namespace zel::sim
