#pragma once
// Bounded waits on the non-blocking descriptor of a byte line (a terminal device or a socket).
#include <cstddef>
#include <cstdint>

#include "platform/deadline.h"

namespace zel {

// Writes every byte before the deadline: 0, or the OS error (ETIMEDOUT when the deadline passed, EIO
// when the descriptor reports an error or a hang-up). A socket is written without SIGPIPE.
int WriteAllBefore(int fd, const uint8_t* data, size_t size, const Deadline& deadline, bool socket);

// Waits, timed to the microsecond (a millisecond poll() would stretch every silent gap), until the
// descriptor has input or reports a hang-up or error: false when the deadline passed first.
bool WaitReadable(int fd, const Deadline& deadline);

}  // namespace zel
