#include "sim/server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zel::sim {

namespace {

constexpr size_t kMaxControlLine = 64 * 1024;
constexpr int kBitsPerByte = 10;  // start bit, 8 data bits, stop bit
constexpr int kControlStallMs = 200;  // a control client that takes nothing for this long is dropped
constexpr int kHungRecheckMs = 50;  // while no client has the line open

Clock::duration ByteTime(long baud) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(double(kBitsPerByte) / double(baud)));
}

void SleepUntil(Clock::time_point t) {
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
  timespec ts{time_t(ns / 1000000000), long(ns % 1000000000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

// Writes everything, waiting up to stall_ms whenever the reader is full; false when it stays full.
bool WriteAll(int fd, const uint8_t* data, size_t size, int stall_ms) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n > 0) {
      data += n;
      size -= size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      if (stall_ms <= 0 || poll(&p, 1, stall_ms) <= 0) return false;
      continue;
    }
    return false;
  }
  return true;
}

std::string ReadLinkTarget(const std::string& path) {
  char buf[4096];
  ssize_t n = readlink(path.c_str(), buf, sizeof buf - 1);
  if (n < 0) return "";
  return std::string(buf, size_t(n));
}

}  // namespace

Server::Server(const ServerOptions& options) : options_(options), device_(options.identity), control_(device_) {
  for (const FaultRule& rule : options_.faults) device_.faults().Add(rule);
}

Server::~Server() { Shutdown(); }

bool Server::Start(std::string& error) {
  // Stop signals arrive through a descriptor, so they end the loop at a clean point.
  sigset_t mask;
  sigemptyset(&mask);
  sigaddset(&mask, SIGTERM);
  sigaddset(&mask, SIGINT);
  sigaddset(&mask, SIGHUP);
  sigprocmask(SIG_BLOCK, &mask, nullptr);
  signal(SIGPIPE, SIG_IGN);
  signal_fd_ = signalfd(-1, &mask, SFD_CLOEXEC | SFD_NONBLOCK);
  if (signal_fd_ < 0) {
    error = std::string("signalfd: ") + std::strerror(errno);
    return false;
  }
  // Byte timing needs sleeps that end when asked, not up to 50 us later.
  prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);

  if (!pty_.Open(error)) return false;
  control_.line_fd = pty_.master();

  if (!options_.link_path.empty()) {
    struct stat st{};
    if (lstat(options_.link_path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
      error = options_.link_path + " exists and is not a symbolic link; not replacing it";
      return false;
    }
    // Made beside the final name and renamed over it, so a stale link is replaced in one step.
    std::string temp = options_.link_path + ".zelsim-" + std::to_string(getpid());
    unlink(temp.c_str());
    if (symlink(pty_.slave_path().c_str(), temp.c_str()) != 0 || rename(temp.c_str(), options_.link_path.c_str()) != 0) {
      error = "cannot make the link " + options_.link_path + ": " + std::strerror(errno);
      unlink(temp.c_str());
      return false;
    }
    link_made_ = true;
  }

  if (!options_.control_path.empty()) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (options_.control_path.size() >= sizeof addr.sun_path) {
      error = "control socket path too long: " + options_.control_path;
      return false;
    }
    struct stat st{};
    if (lstat(options_.control_path.c_str(), &st) == 0) {
      if (!S_ISSOCK(st.st_mode)) {
        error = options_.control_path + " exists and is not a socket; not replacing it";
        return false;
      }
      unlink(options_.control_path.c_str());
    }
    std::memcpy(addr.sun_path, options_.control_path.c_str(), options_.control_path.size() + 1);
    listen_fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // Owner only: whoever reaches the socket can script faults and read every received byte.
    if (listen_fd_ < 0 || bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      error = "cannot open the control socket " + options_.control_path + ": " + std::strerror(errno);
      return false;
    }
    control_made_ = true;
    if (chmod(options_.control_path.c_str(), 0600) != 0 || listen(listen_fd_, 8) != 0) {
      error = "cannot open the control socket " + options_.control_path + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

void Server::CloseLine() {
  if (link_made_ && ReadLinkTarget(options_.link_path) == pty_.slave_path()) unlink(options_.link_path.c_str());
  link_made_ = false;
  pty_.Close();
  control_.line_fd = -1;
  pending_.clear();
}

void Server::Shutdown() {
  for (ControlClient& c : clients_) close(c.fd);
  clients_.clear();
  if (listen_fd_ >= 0) close(listen_fd_);
  listen_fd_ = -1;
  if (control_made_) unlink(options_.control_path.c_str());
  control_made_ = false;
  CloseLine();
  if (signal_fd_ >= 0) close(signal_fd_);
  signal_fd_ = -1;
}

void Server::Run() {
  std::vector<pollfd> fds;
  while (!stop_) {
    Clock::time_point now = Clock::now();
    SendDue(now);
    std::vector<Reply> expired;
    device_.Expire(now, expired);
    Queue(expired, now, 0);
    SendDue(now);

    // Sleep until the next event, or the next due reply or half-frame time-out, to the microsecond: a
    // wait rounded up to whole milliseconds would add to every emulated reply.
    long long timeout_us = -1;
    std::optional<Clock::time_point> next = device_.Deadline();
    if (!pending_.empty() && (!next || pending_.front().due < *next)) next = pending_.front().due;
    if (next) {
      auto wait = std::chrono::duration_cast<std::chrono::microseconds>(*next - Clock::now()).count();
      timeout_us = wait <= 0 ? 0 : wait;
    }

    fds.clear();
    fds.push_back({signal_fd_, POLLIN, 0});
    int line_at = -1, watch_at = -1, listen_at = -1;
    if (pty_.IsOpen() && !line_hung_) {
      line_at = int(fds.size());
      fds.push_back({pty_.master(), POLLIN, 0});
    } else if (pty_.IsOpen()) {
      // Nobody has the line open: the master would report a hang-up at once, so wait for the open
      // watch instead, and look again now and then in case the watch is missed.
      if (pty_.open_watch() >= 0) {
        watch_at = int(fds.size());
        fds.push_back({pty_.open_watch(), POLLIN, 0});
      }
      if (timeout_us < 0 || timeout_us > kHungRecheckMs * 1000LL) timeout_us = kHungRecheckMs * 1000LL;
    }
    if (listen_fd_ >= 0) {
      listen_at = int(fds.size());
      fds.push_back({listen_fd_, POLLIN, 0});
    }
    size_t clients_at = fds.size();
    for (const ControlClient& c : clients_) fds.push_back({c.fd, POLLIN, 0});
    timespec timeout{time_t(timeout_us / 1000000), long(timeout_us % 1000000) * 1000};
    int n = ppoll(fds.data(), fds.size(), timeout_us < 0 ? nullptr : &timeout, nullptr);
    if (n < 0 && errno != EINTR) break;
    now = Clock::now();

    if (n > 0 && fds[0].revents) {
      signalfd_siginfo info;
      while (read(signal_fd_, &info, sizeof info) == ssize_t(sizeof info)) stop_ = true;
    }
    if (line_at >= 0 && fds[size_t(line_at)].revents) {
      short revents = fds[size_t(line_at)].revents;
      if (revents & POLLIN) ReadLine(now);
      if ((revents & (POLLHUP | POLLERR)) && !(revents & POLLIN)) line_hung_ = true;
    }
    if (line_hung_ && pty_.IsOpen() && line_at < 0) {
      if (watch_at >= 0) pty_.DrainOpenWatch();
      pollfd line{pty_.master(), POLLIN, 0};
      if (poll(&line, 1, 0) >= 0 && !(line.revents & POLLHUP)) {
        line_hung_ = false;
        if (line.revents & POLLIN) ReadLine(now);
      }
    }
    if (listen_at >= 0 && fds[size_t(listen_at)].revents) AcceptControl();
    // Clients accepted just now were not polled yet.
    size_t polled_clients = fds.size() - clients_at;
    for (size_t k = 0; k < polled_clients && k < clients_.size();) {
      if (fds[clients_at + k].revents && !ServeControl(clients_[k], now)) {
        close(clients_[k].fd);
        clients_.erase(clients_.begin() + long(k));
        fds.erase(fds.begin() + long(clients_at + k));
        --polled_clients;
        continue;
      }
      ++k;
    }
    if (control_.close_requested) {
      control_.close_requested = false;
      CloseLine();
    }
    if (control_.quit_requested) stop_ = true;
  }
  Shutdown();
}

void Server::ReadLine(Clock::time_point now) {
  uint8_t buf[4096];
  for (;;) {
    ssize_t n = read(pty_.master(), buf, sizeof buf);
    if (n > 0) {
      std::vector<Reply> replies;
      device_.Receive(buf, size_t(n), now, replies);
      Queue(replies, now, size_t(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EIO) line_hung_ = true;  // the client closed the line
    return;  // EAGAIN: all read
  }
}

void Server::Queue(std::vector<Reply>& replies, Clock::time_point now, size_t request_bytes) {
  for (Reply& r : replies) {
    if (r.close_line) {
      CloseLine();
      return;
    }
    Clock::time_point due = now + r.delay;
    // At an emulated rate the request itself took this long to arrive.
    if (options_.baud_emulate > 0) due += ByteTime(options_.baud_emulate) * long(request_bytes);
    auto at = std::upper_bound(pending_.begin(), pending_.end(), due,
                               [](Clock::time_point t, const PendingReply& p) { return t < p.due; });
    pending_.insert(at, PendingReply{due, std::move(r.bytes)});
  }
  SendDue(now);
}

void Server::SendDue(Clock::time_point now) {
  while (!pending_.empty() && pending_.front().due <= now && pty_.IsOpen()) {
    std::vector<uint8_t> bytes = std::move(pending_.front().bytes);
    pending_.pop_front();
    WriteReply(bytes);
  }
}

void Server::WriteReply(const std::vector<uint8_t>& bytes) {
  if (options_.baud_emulate <= 0) {
    // A client that does not read loses the reply, as a full receive buffer would on a real line.
    WriteAll(pty_.master(), bytes.data(), bytes.size(), 0);
    return;
  }
  // One byte per byte time, against absolute deadlines so that sleeping late never adds up.
  Clock::duration byte_time = ByteTime(options_.baud_emulate);
  Clock::time_point next = Clock::now();
  Clock::time_point first{}, last{};
  for (size_t i = 0; i < bytes.size(); ++i) {
    SleepUntil(next);
    if (!WriteAll(pty_.master(), &bytes[i], 1, 0)) return;
    last = Clock::now();
    if (i == 0) first = last;
    next += byte_time;
  }
  device_.RecordWireTiming(bytes.size(), last - first);
}

void Server::AcceptControl() {
  for (;;) {
    int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    clients_.push_back(ControlClient{fd, {}});
  }
}

bool Server::ServeControl(ControlClient& client, Clock::time_point now) {
  char buf[4096];
  for (;;) {
    ssize_t n = read(client.fd, buf, sizeof buf);
    if (n == 0) return false;
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) break;
      return false;
    }
    client.in.append(buf, size_t(n));
    if (client.in.size() > kMaxControlLine) return false;
  }
  size_t eol;
  while ((eol = client.in.find('\n')) != std::string::npos) {
    std::string line = client.in.substr(0, eol);
    client.in.erase(0, eol + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string answer = control_.Run(line, now) + "\n";
    if (!WriteAll(client.fd, reinterpret_cast<const uint8_t*>(answer.data()), answer.size(), kControlStallMs))
      return false;
  }
  return true;
}

}  // namespace zel::sim
