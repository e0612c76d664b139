/*
 * Bounded writes and waits on a byte line's descriptor; poll sleeps only while the descriptor
 * cannot make progress and the deadline has not passed.
 */
#include "platform/line_io.h"

#include <errno.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zel {

int WriteAllBefore(int fd, const uint8_t* data, size_t size, const Deadline& deadline, bool socket) {
  size_t sent = 0;
  while (sent < size) {
    ssize_t n = socket ? ::send(fd, data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT)
                       : ::write(fd, data + sent, size - sent);
    if (n > 0) {
      sent += size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // EAGAIN or a zero-byte write falls through to a wait for POLLOUT; any other error is returned
    // as it is.
    if (n < 0 && errno != EAGAIN) return errno;
    pollfd p{fd, POLLOUT, 0};
    int left = deadline.RemainingMs();
    if (left == 0) return ETIMEDOUT;
    int ready = ::poll(&p, 1, left);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return ETIMEDOUT;
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return EIO;
  }
  return 0;
}

bool WaitReadable(int fd, const Deadline& deadline) {
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.Remaining());
    timespec wait{time_t(left.count() / 1000000000), long(left.count() % 1000000000)};
    // A deadline already passed returns false without a call; EINTR recomputes the time left.
    int ready = left.count() > 0 ? ::ppoll(&p, 1, &wait, nullptr) : 0;
    if (ready < 0 && errno == EINTR) continue;
    // POLLHUP and POLLERR also count as ready, so the caller's read sees the hang-up.
    return ready > 0;
  }
}

}  // namespace zel
