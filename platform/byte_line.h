#pragma once
// A line that carries bytes both ways: a serial device, a pseudo-terminal, or an in-process peer.
// Knows nothing of frames; every wait ends at a deadline.
#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "platform/deadline.h"

namespace zel {

enum class LineRead {
  kData,    // at least one byte was read
  kSilent,  // the deadline passed without a byte
  kLost,    // the line hung up or failed; it stays unusable
};

class ByteLine {
 public:
  virtual ~ByteLine() = default;
  virtual bool IsOpen() const = 0;
  virtual void Close() = 0;
  // Drops unread input and unsent output (stale bytes of an earlier exchange).
  virtual void Flush() = 0;
  // Writes every byte before the deadline: 0, or the OS error (ETIMEDOUT when the deadline passed).
  virtual int Write(const uint8_t* data, size_t size, const Deadline& deadline) = 0;
  // Waits for input until the deadline and reads what has arrived, at most `capacity` bytes.
  virtual LineRead Read(uint8_t* buffer, size_t capacity, const Deadline& deadline, size_t& got) = 0;
  // Time one character takes on the line (10 bits at the line's baud rate); zero when unknown.
  virtual Deadline::Clock::duration CharacterTime() const = 0;
  // Added to every silent gap that ends a reply: a network between us and the serial port may hold
  // back part of a reply for a while. Zero for a line that is the serial port itself.
  virtual Deadline::Clock::duration GapSlack() const { return {}; }
  // The OS error that ended the line once a read returned kLost (EIO when it is not known).
  virtual int LostError() const { return EIO; }
};

}  // namespace zel
