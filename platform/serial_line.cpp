#include "platform/serial_line.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/line_io.h"

namespace zel {

namespace {

struct BaudConstant {
  int baud;
  speed_t speed;
};
constexpr BaudConstant kBaudConstants[] = {
    {1200, B1200},     {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},
    {38400, B38400},   {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800},
    {921600, B921600},
};

speed_t SpeedOf(int baud) {
  for (const BaudConstant& b : kBaudConstants)
    if (b.baud == baud) return b.speed;
  return B115200;
}

int Fail(int fd, int error) {
  ::close(fd);
  return error;
}

}  // namespace

SerialOpenResult SerialLine::Open(const std::string& path, int baud) {
  Close();
  SerialOpenResult result;
  if (path.empty()) {
    result.error = ENOENT;
    return result;
  }
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    result.error = errno;
    return result;
  }
  // A regular file or any other non-terminal named as a port is refused before a byte is written.
  if (!::isatty(fd)) {
    result.error = Fail(fd, ENOTTY);
    return result;
  }
  // The advisory lock keeps a second program of ours off the line even where TIOCEXCL does not
  // (root opens through it).
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    result.error = Fail(fd, errno == EWOULDBLOCK ? EBUSY : errno);
    return result;
  }
  if (::ioctl(fd, TIOCEXCL) != 0) {
    result.error = Fail(fd, errno);
    return result;
  }
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) {
    result.failed_step = LineSetupStep::kGetProperties;
    result.step_error = errno;
  } else {
    // Binary frames: no line discipline, no echo, no character translation and no XON/XOFF, which
    // would swallow the bytes 0x11 and 0x13 of a frame. Hardware flow control stays as reported.
    tio.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
    tio.c_oflag &= ~tcflag_t(OPOST);
    tio.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tio.c_cflag &= ~tcflag_t(CSIZE | PARENB | CSTOPB);
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    speed_t speed = SpeedOf(baud);
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
      result.failed_step = LineSetupStep::kSetProperties;
      result.step_error = errno;
    }
  }
  // RTS asserted, no handshake. A pseudo-terminal has no modem lines; that is not an error.
  int rts = TIOCM_RTS;
  if (::ioctl(fd, TIOCMBIS, &rts) != 0 && errno != ENOTTY && errno != EINVAL &&
      result.failed_step == LineSetupStep::kNone) {
    result.failed_step = LineSetupStep::kSetProperties;
    result.step_error = errno;
  }
  ::tcflush(fd, TCIOFLUSH);
  fd_ = fd;
  character_time_ = std::chrono::duration_cast<Deadline::Clock::duration>(
      std::chrono::nanoseconds(10LL * 1000000000LL / (baud > 0 ? baud : 115200)));
  return result;
}

void SerialLine::Close() {
  if (fd_ < 0) return;
  ::close(fd_);  // also ends the advisory lock
  fd_ = -1;
}

void SerialLine::Flush() {
  if (fd_ >= 0) ::tcflush(fd_, TCIOFLUSH);
}

int SerialLine::Write(const uint8_t* data, size_t size, const Deadline& deadline) {
  if (fd_ < 0) return EBADF;
  return WriteAllBefore(fd_, data, size, deadline, false);
}

LineRead SerialLine::Read(uint8_t* buffer, size_t capacity, const Deadline& deadline, size_t& got) {
  got = 0;
  if (fd_ < 0) return LineRead::kLost;
  for (;;) {
    if (!WaitReadable(fd_, deadline)) return LineRead::kSilent;
    ssize_t n = ::read(fd_, buffer, capacity);
    if (n > 0) {
      got = size_t(n);
      return LineRead::kData;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    // Hang-up (end of file, EIO) or error: the device is gone.
    return LineRead::kLost;
  }
}

}  // namespace zel
