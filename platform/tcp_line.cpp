#include "platform/tcp_line.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/line_io.h"

namespace zel {

namespace {

struct SchemeRow {
  const char* prefix;
  LineScheme scheme;
};
// Both IsNetworkAddress and ParseLineAddress scan this table. Neither prefix begins the other, so
// at most one row matches.
constexpr SchemeRow kSchemes[] = {{"tcp://", LineScheme::kRawTcp}, {"rfc2217://", LineScheme::kRfc2217}};

// Telnet (RFC 854) and its COM-port-control option (RFC 2217).
enum Telnet : uint8_t {
  kSe = 240,
  kSb = 250,
  kWill = 251,
  kWont = 252,
  kDo = 253,
  kDont = 254,
  kIac = 255,
  kOptBinary = 0,
  kOptSuppressGoAhead = 3,
  kOptComPort = 44,
};
// Client-to-server COM-port commands; the server answers with the code + 100.
enum ComPort : uint8_t {
  kSetBaud = 1,
  kSetDataSize = 2,
  kSetParity = 3,
  kSetStopSize = 4,
  kSetControl = 5,
  kServerOffset = 100,
};
// The setting values that RFC 2217 defines for no parity, one stop bit, no flow control and RTS
// on.
constexpr uint8_t kParityNone = 1;
constexpr uint8_t kStopOne = 1;
constexpr uint8_t kControlNoFlow = 1;
constexpr uint8_t kControlRtsOn = 11;

// These are the only options for which we answer WILL when the server sends DO; the server gets
// WONT for any other.
bool Accepted(uint8_t option) { return option == kOptBinary || option == kOptSuppressGoAhead || option == kOptComPort; }

// Five digits at most, so atoi cannot overflow. The range check then rejects, for example, "65536"
// when checking a port.
bool ParseNumber(const std::string& digits, int low, int high, int& value) {
  if (digits.empty() || digits.size() > 5) return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  value = std::atoi(digits.c_str());
  return value >= low && value <= high;
}

// getaddrinfo() cannot be given a time limit: it runs on its own thread, and a look-up that outlasts
// the deadline is left to finish there while the open fails with ETIMEDOUT.
struct Lookup {
  std::mutex mutex;
  std::condition_variable done_signal;
  bool done = false;
  int error = 0;
  addrinfo* result = nullptr;
  // The helper thread and the caller share the object through shared_ptr, so the address list is
  // freed by whichever side drops the last reference, even after a timed-out open.
  ~Lookup() {
    if (result) freeaddrinfo(result);
  }
};

// Returns nullptr when the deadline passes first. The thread captures the host and port by value,
// so it does not depend on `address` outliving the call.
std::shared_ptr<Lookup> Resolve(const LineAddress& address, const Deadline& deadline) {
  auto lookup = std::make_shared<Lookup>();
  std::thread([lookup, host = address.host, port = std::to_string(address.port)] {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    int error = getaddrinfo(host.c_str(), port.c_str(), &hints, &result);
    std::lock_guard<std::mutex> hold(lookup->mutex);
    lookup->error = error;
    lookup->result = result;
    lookup->done = true;
    lookup->done_signal.notify_all();
  }).detach();
  std::unique_lock<std::mutex> hold(lookup->mutex);
  // The predicate form copes with spurious wake-ups and with a look-up that finished before the
  // wait began.
  if (!lookup->done_signal.wait_until(hold, deadline.At(), [&] { return lookup->done; })) return nullptr;
  return lookup;
}

void SetOption(int fd, int level, int name, int value) { setsockopt(fd, level, name, &value, sizeof value); }

}  // namespace

// Checks the prefix only; the host and port are validated by ParseLineAddress.
bool IsNetworkAddress(const std::string& text) {
  for (const SchemeRow& row : kSchemes)
    if (text.compare(0, std::string(row.prefix).size(), row.prefix) == 0) return true;
  return false;
}

bool ParseLineAddress(const std::string& text, LineAddress& address) {
  LineAddress parsed;
  std::string rest;
  for (const SchemeRow& row : kSchemes) {
    const std::string prefix = row.prefix;
    if (text.compare(0, prefix.size(), prefix) != 0) continue;
    parsed.scheme = row.scheme;
    rest = text.substr(prefix.size());
  }
  // A scheme still at kSerial means that no prefix matched.
  if (parsed.scheme == LineScheme::kSerial) return false;
  const size_t query = rest.find('?');
  if (query != std::string::npos) {
    const std::string option = rest.substr(query + 1);
    rest.resize(query);
    const std::string key = "slack=";
    if (option.compare(0, key.size(), key) != 0 ||
        !ParseNumber(option.substr(key.size()), 0, kMaxGapSlackMs, parsed.slack_ms))
      return false;
  }
  size_t colon;
  // A bracketed host: "[fe80::1]:4001" has ']' at 8, so the host is "fe80::1", colon is 9 and the
  // port text is "4001".
  if (!rest.empty() && rest[0] == '[') {
    const size_t close = rest.find(']');
    if (close == std::string::npos || close + 1 >= rest.size() || rest[close + 1] != ':') return false;
    parsed.host = rest.substr(1, close - 1);
    colon = close + 1;
  } else {
    colon = rest.rfind(':');
    if (colon == std::string::npos) return false;
    parsed.host = rest.substr(0, colon);
    if (parsed.host.find(':') != std::string::npos) return false;  // an IPv6 literal needs brackets
  }
  // Rejects hosts containing '/', a blank or '@', as in "user@host".
  if (parsed.host.empty() || parsed.host.find_first_of("/ \t@") != std::string::npos) return false;
  if (!ParseNumber(rest.substr(colon + 1), 1, 65535, parsed.port)) return false;
  // `address` is written only when every part has parsed.
  address = parsed;
  return true;
}

int TcpLine::Open(const std::string& text, int baud, int connect_ms) {
  Close();
  LineAddress address;
  if (!ParseLineAddress(text, address)) return EINVAL;
  const Deadline deadline{std::chrono::milliseconds(connect_ms)};
  int error = Connect(address, deadline);
  if (error != 0) return error;
  // telnet_ must be set before negotiating, because Decode, called from Receive, uses it to choose
  // between raw copying and telnet parsing.
  telnet_ = address.scheme == LineScheme::kRfc2217;
  slack_ = std::chrono::milliseconds(address.slack_ms);
  // Ten bit times per byte: at 9600 baud this is 10e9 / 9600 ≈ 1,041,666 ns, about 1.04 ms. A
  // non-positive baud uses 115200.
  character_time_ = std::chrono::duration_cast<Deadline::Clock::duration>(
      std::chrono::nanoseconds(10LL * 1000000000LL / (baud > 0 ? baud : 115200)));
  if (telnet_ && (error = NegotiatePortControl(baud, deadline)) != 0) {
    Close();
    return error;
  }
  return 0;
}

int TcpLine::Connect(const LineAddress& address, const Deadline& deadline) {
  std::shared_ptr<Lookup> lookup = Resolve(address, deadline);
  if (!lookup) return ETIMEDOUT;
  // With EAI_SYSTEM the reason is in errno. Every other look-up failure is reported as
  // EHOSTUNREACH.
  if (lookup->error != 0) return lookup->error == EAI_SYSTEM ? errno : EHOSTUNREACH;
  int error = EHOSTUNREACH;
  // Tries each resolved address in turn, keeping the last failure as the result.
  for (addrinfo* candidate = lookup->result; candidate; candidate = candidate->ai_next) {
    int fd = socket(candidate->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      error = errno;
      continue;
    }
    int result = connect(fd, candidate->ai_addr, candidate->ai_addrlen);
    // The socket is non-blocking, so connect usually reports EINPROGRESS. The outcome is known
    // once the socket is writable and is read from SO_ERROR into `error`.
    if (result != 0 && errno == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      int ready;
      do ready = poll(&p, 1, deadline.RemainingMs());
      while (ready < 0 && errno == EINTR);
      socklen_t size = sizeof error;
      // poll returns 0 when the deadline passes. A poll error other than EINTR is reported as a
      // timeout too.
      if (ready <= 0) {
        error = ETIMEDOUT;
      } else if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
        error = errno;
      }
      result = error == 0 ? 0 : -1;
    } else if (result != 0) {
      error = errno;
    }
    if (result == 0) {
      // Frames are small and each waits for its answer: no coalescing. A peer that stops answering
      // (no reset, no close) is given up by the kernel: keep-alive probes after 2 s of quiet, 1 s
      // apart, three of them; unacknowledged data after 5 s.
      SetOption(fd, IPPROTO_TCP, TCP_NODELAY, 1);
      SetOption(fd, SOL_SOCKET, SO_KEEPALIVE, 1);
      SetOption(fd, IPPROTO_TCP, TCP_KEEPIDLE, 2);
      SetOption(fd, IPPROTO_TCP, TCP_KEEPINTVL, 1);
      SetOption(fd, IPPROTO_TCP, TCP_KEEPCNT, 3);
      SetOption(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, 5000);
      SetOption(fd, IPPROTO_TCP, TCP_QUICKACK, 1);
      fd_ = fd;
      return 0;
    }
    close(fd);
    // Once the deadline has passed, no further addresses are tried.
    if (deadline.Passed()) break;
  }
  return error;
}

int TcpLine::NegotiatePortControl(int baud, const Deadline& deadline) {
  std::vector<uint8_t> out;
  // Records every offer, so that Negotiate does not answer the server's echo of our own request
  // and start a loop.
  auto offer = [&](uint8_t verb, uint8_t option) {
    out.insert(out.end(), {kIac, verb, option});
    (verb == kWill ? will_sent_ : do_sent_)[option] = true;
  };
  offer(kWill, kOptBinary);
  offer(kDo, kOptBinary);
  offer(kWill, kOptSuppressGoAhead);
  offer(kDo, kOptSuppressGoAhead);
  offer(kWill, kOptComPort);
  // Builds IAC SB 44 code value IAC SE, doubling any value byte of 255 so the server does not read
  // it as IAC.
  auto command = [&](uint8_t code, std::initializer_list<uint8_t> value) {
    out.insert(out.end(), {kIac, kSb, kOptComPort, code});
    for (uint8_t byte : value) {
      out.push_back(byte);
      if (byte == kIac) out.push_back(kIac);
    }
    out.insert(out.end(), {kIac, kSe});
  };
  const uint32_t rate = uint32_t(baud);
  // Sends the baud as four bytes, big-endian: 115200 = 0x0001C200 gives 00 01 C2 00.
  command(kSetBaud, {uint8_t(rate >> 24), uint8_t(rate >> 16), uint8_t(rate >> 8), uint8_t(rate)});
  command(kSetDataSize, {8});
  command(kSetParity, {kParityNone});
  command(kSetStopSize, {kStopOne});
  command(kSetControl, {kControlNoFlow});
  command(kSetControl, {kControlRtsOn});
  int error = SendRaw(out.data(), out.size(), deadline);
  if (error != 0) return error;
  // The server answers each setting with the value it now uses.
  while (!refused_ && (confirmed_baud_ == 0 || confirmed_settings_ < 3)) {
    LineRead read = Receive(deadline);
    if (read == LineRead::kLost) return lost_error_;
    if (read == LineRead::kSilent) return kServerDidNotConfirm;
  }
  if (refused_) return kServerRefusedPortControl;
  // A server that reports a baud other than the one requested fails the open.
  if (confirmed_baud_ != baud) return kServerDidNotConfirm;
  return 0;
}

void TcpLine::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  pending_.clear();
  replies_.clear();
  sub_.clear();
  state_ = State::kData;
  lost_error_ = 0;
  refused_ = false;
  confirmed_baud_ = 0;
  confirmed_settings_ = 0;
  // Clears the offer records, so a later Open negotiates again from the start.
  for (bool& sent : will_sent_) sent = false;
  for (bool& sent : do_sent_) sent = false;
}

void TcpLine::Flush() {
  if (fd_ < 0) return;
  // Whatever has arrived is stale; an end of stream found here is kept for the next read.
  while (lost_error_ == 0) {
    uint8_t raw[512];
    ssize_t n = recv(fd_, raw, sizeof raw, MSG_DONTWAIT);
    if (n > 0) {
      Decode(raw, size_t(n));
      continue;
    }
    if (n == 0) lost_error_ = ECONNRESET;
    else if (errno == EINTR) continue;
    else if (errno != EAGAIN) lost_error_ = errno;
    break;
  }
  pending_.clear();
}

int TcpLine::SendRaw(const uint8_t* data, size_t size, const Deadline& deadline) {
  if (fd_ < 0) return EBADF;
  return WriteAllBefore(fd_, data, size, deadline, true);
}

int TcpLine::Write(const uint8_t* data, size_t size, const Deadline& deadline) {
  if (fd_ < 0) return EBADF;
  // Once the connection has been lost, every write returns the recorded error until Close.
  if (lost_error_ != 0) return lost_error_;
  if (!telnet_) return SendRaw(data, size, deadline);
  std::vector<uint8_t> out;
  for (size_t i = 0; i < size; ++i) {
    out.push_back(data[i]);
    if (data[i] == kIac) out.push_back(kIac);  // a data byte 255 goes doubled
  }
  return SendRaw(out.data(), out.size(), deadline);
}

LineRead TcpLine::Receive(const Deadline& deadline) {
  if (fd_ < 0) return LineRead::kLost;
  for (;;) {
    if (lost_error_ != 0) return LineRead::kLost;
    if (!WaitReadable(fd_, deadline)) return LineRead::kSilent;
    uint8_t raw[512];
    ssize_t n = recv(fd_, raw, sizeof raw, MSG_DONTWAIT);
    if (n > 0) {
      // Acknowledge at once (the kernel leaves quick-ack mode by itself, so again after every read):
      // a server that holds back small segments until its last one is acknowledged (Nagle) would
      // otherwise pause a reply for our delayed acknowledgement, 40 ms, longer than the silent gap.
      SetOption(fd_, IPPROTO_TCP, TCP_QUICKACK, 1);
      Decode(raw, size_t(n));
      return LineRead::kData;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    // recv returning 0 means that the peer closed the connection, which is recorded as ECONNRESET;
    // the next Receive returns kLost at once.
    lost_error_ = n == 0 ? ECONNRESET : errno;
    return LineRead::kLost;
  }
}

LineRead TcpLine::Read(uint8_t* buffer, size_t capacity, const Deadline& deadline, size_t& got) {
  got = 0;
  // Telnet commands alone are no data: wait on for data until the deadline.
  while (pending_.empty()) {
    LineRead read = Receive(deadline);
    if (read != LineRead::kData) return read;
  }
  got = std::min(capacity, pending_.size());
  // Hands out the oldest bytes first; the rest stay in pending_ for the next call.
  std::copy(pending_.begin(), pending_.begin() + long(got), buffer);
  pending_.erase(pending_.begin(), pending_.begin() + long(got));
  return LineRead::kData;
}

// state_ persists between calls, so a command split across two reads is resumed where it stopped.
void TcpLine::Decode(const uint8_t* data, size_t size) {
  if (!telnet_) {
    pending_.insert(pending_.end(), data, data + size);
    return;
  }
  for (size_t i = 0; i < size; ++i) {
    const uint8_t byte = data[i];
    switch (state_) {
      case State::kData:
        if (byte == kIac) state_ = State::kCommand;
        else pending_.push_back(byte);
        break;
      case State::kCommand:
        if (byte == kIac) {
          pending_.push_back(kIac);
          state_ = State::kData;
        } else if (byte >= kWill && byte <= kDont) {
          verb_ = byte;
          state_ = State::kOption;
        } else if (byte == kSb) {
          sub_.clear();
          state_ = State::kSub;
        } else {
          state_ = State::kData;  // NOP, GA and the like
        }
        break;
      case State::kOption:
        Negotiate(verb_, byte);
        state_ = State::kData;
        break;
      case State::kSub:
        if (byte == kIac) state_ = State::kSubCommand;
        else if (sub_.size() < 64) sub_.push_back(byte);
        break;
      case State::kSubCommand:
        if (byte == kSe) {
          SubNegotiation();
          state_ = State::kData;
        } else if (byte == kIac) {
          if (sub_.size() < 64) sub_.push_back(kIac);
          state_ = State::kSub;
        } else {
          // IAC followed by anything other than SE or IAC abandons the subnegotiation.
          state_ = State::kData;
        }
        break;
    }
  }
  // Answers to the server's negotiation go out at once.
  if (!replies_.empty() && fd_ >= 0) {
    std::vector<uint8_t> out;
    out.swap(replies_);
    // The answers get their own 100 ms deadline, and the result of the send is discarded.
    SendRaw(out.data(), out.size(), Deadline(std::chrono::milliseconds(100)));
  }
}

void TcpLine::Negotiate(uint8_t verb, uint8_t option) {
  auto answer = [&](uint8_t reply) { replies_.insert(replies_.end(), {kIac, reply, option}); };
  switch (verb) {
    case kDo:  // the server asks us to do something
      if (Accepted(option)) {
        if (!will_sent_[option]) answer(kWill);
        will_sent_[option] = true;
      } else {
        answer(kWont);
      }
      break;
    case kDont:
      // DONT COM-PORT means the server will not control the port, which makes NegotiatePortControl
      // return kServerRefusedPortControl.
      if (option == kOptComPort) refused_ = true;
      if (will_sent_[option]) answer(kWont);
      will_sent_[option] = false;
      break;
    case kWill:  // the server offers something
      // Binary and suppress-go-ahead are accepted from the server. Any other offer is refused, and
      // only once, because do_sent_ is then set.
      if (option == kOptBinary || option == kOptSuppressGoAhead) {
        if (!do_sent_[option]) answer(kDo);
        do_sent_[option] = true;
      } else if (!do_sent_[option]) {
        answer(kDont);
        do_sent_[option] = true;  // refused once; asked again, refused again without a loop
      }
      break;
    default:  // kWont: nothing to answer
      break;
  }
}

void TcpLine::SubNegotiation() {
  // sub_ holds the option byte, then the server code (ours plus 100, e.g. 101 for the baud), then
  // the value. The baud comes as four big-endian bytes at 2 to 5.
  if (sub_.size() < 2 || sub_[0] != kOptComPort) return;
  const uint8_t code = sub_[1];
  if (code == kServerOffset + kSetBaud && sub_.size() >= 6) {
    confirmed_baud_ = int(uint32_t(sub_[2]) << 24 | uint32_t(sub_[3]) << 16 | uint32_t(sub_[4]) << 8 | sub_[5]);
  } else if (code == kServerOffset + kSetDataSize || code == kServerOffset + kSetParity ||
             code == kServerOffset + kSetStopSize) {
    // Counts replies, not values, so a repeated answer counts twice.
    ++confirmed_settings_;
  }
}

}  // namespace zel
