#pragma once
// What the frame layer needs of a line: write one request frame, read one reply within a number of
// wait periods. The serial port is one; tests and other programs may bring their own.
#include <cstddef>
#include <cstdint>

namespace zel {

class FrameTransport {
 public:
  virtual ~FrameTransport() = default;
  virtual bool IsOpen() const = 0;
  // Starts an exchange; on true the caller must call ReadReply exactly once.
  virtual bool WriteFrame(const uint8_t* frame, size_t size) = 0;
  // Ends the exchange: copies the reply packet (frame without head and CRC, at most 508 bytes) to
  // `packet` when the frame CRC holds and returns its size; 0 on any failure.
  virtual int ReadReply(uint8_t* packet, int wait_periods) = 0;
};

}  // namespace zel
