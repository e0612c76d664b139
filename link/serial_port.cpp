#include "link/serial_port.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "core/link_state.h"
#include "link/deadline.h"
#include "platform/serial_ports.h"

namespace zel {

const char* const kOpSetTimeouts = "设置串口超时时间";
const char* const kOpSetMask = "设置串口掩码";
const char* const kOpGetProperties = "获取串口属性";
const char* const kOpSetProperties = "设置串口属性";
const char* const kOpWriteFile = "WriteFile()";
const char* const kPortErrorCaption = "错误";

namespace {

std::mutex g_handler_mutex;
PortErrorHandler g_handler;

struct BaudFactor {
  int baud;
  int factor;
};
constexpr BaudFactor kBaudFactors[] = {{9600, 5}, {19200, 4}, {38400, 3}, {57600, 2}};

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

void ClearLinkState() {
  LinkState state = CurrentLinkState();
  state.connected = false;
  state.model_id = 0;
  SetLinkState(state);
}

}  // namespace

int TimeoutFactor(int baud) {
  for (const BaudFactor& b : kBaudFactors)
    if (b.baud == baud) return b.factor;
  return 1;
}

std::string FormatPortError(const std::string& operation, const std::string& reason, int port_number) {
  return "警告:  " + operation + " 失败! \n\n其原因是: \n" + reason + "\n端口: COM" + std::to_string(port_number) +
         "\n";
}

void SetPortErrorHandler(PortErrorHandler handler) {
  std::lock_guard<std::mutex> lock(g_handler_mutex);
  g_handler = std::move(handler);
}

CSerialPort::~CSerialPort() { CloseHandle(); }

void CSerialPort::ShowPortError(const char* operation, int os_error) {
  std::string text = FormatPortError(operation, std::strerror(os_error), port_number_);
  std::lock_guard<std::mutex> lock(g_handler_mutex);
  if (g_handler) g_handler(kPortErrorCaption, text);
}

void CSerialPort::CloseHandle() {
  int fd = fd_.exchange(-1);
  if (fd >= 0) ::close(fd);
}

bool CSerialPort::OpenPort(int port_number, int baud) {
  return OpenDevice(SerialDevicePath(port_number), port_number, baud);
}

bool CSerialPort::OpenDevice(const std::string& path, int port_number, int baud) {
  std::lock_guard<std::recursive_mutex> lock(exchange_lock_);
  port_number_ = port_number;
  CloseHandle();
  if (path.empty()) {
    last_open_error_ = ENOENT;
    return false;
  }
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    last_open_error_ = errno;
    return false;
  }
  // No sharing: a second opener gets EBUSY while we hold the line.
  if (::ioctl(fd, TIOCEXCL) != 0 && errno != ENOTTY) {
    last_open_error_ = errno;
    ::close(fd);
    return false;
  }
  last_open_error_ = 0;
  factor_ = TimeoutFactor(baud);

  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) {
    ShowPortError(kOpGetProperties, errno);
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
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) ShowPortError(kOpSetProperties, errno);
  }
  // RTS asserted, no handshake. A pseudo-terminal has no modem lines; that is not an error.
  int rts = TIOCM_RTS;
  if (::ioctl(fd, TIOCMBIS, &rts) != 0 && errno != ENOTTY && errno != EINVAL)
    ShowPortError(kOpSetProperties, errno);
  ::tcflush(fd, TCIOFLUSH);
  fd_.store(fd);
  return true;
}

void CSerialPort::ClosePort() {
  {
    std::lock_guard<std::recursive_mutex> lock(exchange_lock_);
    CloseHandle();
  }
  ClearLinkState();
}

bool CSerialPort::WriteFrame(const uint8_t* frame, size_t size) {
  if (!IsOpen()) return false;  // the lock is not touched for a closed port
  exchange_lock_.lock();
  int fd = fd_.load();
  // Closed by another thread while this one waited for the lock, or a frame that cannot be sent.
  if (fd < 0 || size == 0 || size > sizeof transmit_) {
    exchange_lock_.unlock();
    return false;
  }
  std::memcpy(transmit_, frame, size);
  // Stale reply bytes of an earlier exchange must not be read as this one's answer.
  ::tcflush(fd, TCIOFLUSH);
  Deadline deadline(std::chrono::milliseconds(50 * factor_ * int(size) + 100 * factor_));
  size_t sent = 0;
  int error = 0;
  while (sent < size) {
    ssize_t n = ::write(fd, transmit_ + sent, size - sent);
    if (n > 0) {
      sent += size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) {
      error = errno;
      break;
    }
    pollfd p{fd, POLLOUT, 0};
    int left = deadline.RemainingMs();
    if (left == 0 || ::poll(&p, 1, left) <= 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL))) {
      error = (p.revents & (POLLHUP | POLLERR)) ? EIO : ETIMEDOUT;
      break;
    }
  }
  if (error == 0) return true;  // the lock stays held until ReadReply
  ShowPortError(kOpWriteFile, error);
  CloseHandle();
  ClearLinkState();
  exchange_lock_.unlock();
  return false;
}

int CSerialPort::ReadReply(uint8_t* packet, int wait_periods) {
  int fd = fd_.load();
  if (fd < 0) {
    exchange_lock_.unlock();
    return 0;
  }
  const std::chrono::milliseconds gap(GapMs());
  size_t received = 0;
  int remaining = wait_periods;
  bool line_lost = false;
  for (;;) {
    if (remaining > 0) --remaining;
    Deadline deadline(gap);
    while (received < sizeof receive_ && !line_lost) {
      // The gap is timed to the microsecond: a millisecond poll() would stretch every reply.
      pollfd p{fd, POLLIN, 0};
      auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.Remaining());
      timespec wait{time_t(left.count() / 1000000000), long(left.count() % 1000000000)};
      int ready = left.count() > 0 ? ::ppoll(&p, 1, &wait, nullptr) : 0;
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) break;  // silent gap: the reply (or this wait period) ends
      if (p.revents & POLLIN) {
        ssize_t n = ::read(fd, receive_ + received, sizeof receive_ - received);
        if (n > 0) {
          received += size_t(n);
          deadline.Restart(gap);
          continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      }
      // Hang-up or error: the device is gone. What arrived so far is all there is; later periods
      // are not waited out on a dead line.
      line_lost = true;
    }
    if (received > 0 || remaining == 0 || line_lost) break;
  }
  int delivered = 0;
  if (received >= 5 && ReplyFrameValid(receive_, received)) {
    delivered = int(received - 4);
    std::memcpy(packet, receive_ + 2, size_t(delivered));
  }
  exchange_lock_.unlock();
  return delivered;
}

CSerialPort& SerialPort() {
  static CSerialPort port;
  return port;
}

}  // namespace zel
