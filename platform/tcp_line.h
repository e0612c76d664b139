#pragma once
// A controller behind a serial device server, as a byte line over TCP:
//   tcp://HOST:PORT       the server passes bytes as they are (raw TCP);
//   rfc2217://HOST:PORT   Telnet with the COM-port-control option: at connect we set the server's
//                         port to 8N1 at our baud rate, RTS on, no flow control, and wait until the
//                         server confirms the rate.
// Either may end in "?slack=MS" (0..1000, default 20): the network's jitter allowance, added to every
// silent gap that ends a reply. The gap itself is measured on arrival of the bytes here, so a reply
// the network splits into pieces still counts as one as long as the pieces are less than the serial
// gap plus the slack apart.
//
// Every wait is bounded: the name look-up and the connect by the connect time, reads and writes by
// their deadlines. A connection the server closes or resets is lost at the next read; one that goes
// silent (cable pulled, server powered off) is ended by the kernel within about 5 s through TCP
// keep-alive probes and the user time-out on unacknowledged data.
#include <string>
#include <vector>

#include "platform/byte_line.h"

namespace zel {

enum class LineScheme { kSerial, kRawTcp, kRfc2217 };

struct LineAddress {
  LineScheme scheme = LineScheme::kSerial;
  std::string host;  // without the brackets of an IPv6 literal
  int port = 0;
  int slack_ms = 20;
};

constexpr int kDefaultGapSlackMs = 20;
constexpr int kMaxGapSlackMs = 1000;
constexpr int kConnectTimeMs = 5000;

// True when `text` names a network line (tcp:// or rfc2217://), well formed or not.
bool IsNetworkAddress(const std::string& text);
// Parses a network address; false (with `address` unchanged) for a serial path or a malformed one.
bool ParseLineAddress(const std::string& text, LineAddress& address);

// Errors of a failed open beyond the OS's own.
constexpr int kServerRefusedPortControl = EPROTONOSUPPORT;  // the server will not do COM-port control
constexpr int kServerDidNotConfirm = EPROTO;                // no confirmation of the rate in time

class TcpLine final : public ByteLine {
 public:
  TcpLine() = default;
  TcpLine(const TcpLine&) = delete;
  TcpLine& operator=(const TcpLine&) = delete;
  ~TcpLine() override { Close(); }

  // Connects within `connect_ms`; 0 or the error (EINVAL for a malformed address, ETIMEDOUT, the
  // connect's errno, the two above).
  int Open(const std::string& address, int baud, int connect_ms = kConnectTimeMs);

  bool IsOpen() const override { return fd_ >= 0; }
  void Close() override;
  void Flush() override;
  int Write(const uint8_t* data, size_t size, const Deadline& deadline) override;
  LineRead Read(uint8_t* buffer, size_t capacity, const Deadline& deadline, size_t& got) override;
  Deadline::Clock::duration CharacterTime() const override { return character_time_; }
  Deadline::Clock::duration GapSlack() const override { return slack_; }
  int LostError() const override { return lost_error_; }

  // The rate the server confirmed (RFC 2217), 0 for raw TCP.
  int ConfirmedBaud() const { return confirmed_baud_; }

 private:
  int Connect(const LineAddress& address, const Deadline& deadline);
  int NegotiatePortControl(int baud, const Deadline& deadline);
  int SendRaw(const uint8_t* data, size_t size, const Deadline& deadline);
  // Reads what the socket holds (waiting until `deadline` for the first byte) and decodes it into
  // pending_; kLost on end of stream or error.
  LineRead Receive(const Deadline& deadline);
  void Decode(const uint8_t* data, size_t size);
  void Negotiate(uint8_t verb, uint8_t option);
  void SubNegotiation();

  int fd_ = -1;
  bool telnet_ = false;
  int lost_error_ = 0;
  Deadline::Clock::duration character_time_{};
  Deadline::Clock::duration slack_{};
  std::vector<uint8_t> pending_;  // data bytes decoded, not yet read
  std::vector<uint8_t> replies_;  // Telnet answers to send
  // Telnet decoder state.
  enum class State { kData, kCommand, kOption, kSub, kSubCommand } state_ = State::kData;
  uint8_t verb_ = 0;
  std::vector<uint8_t> sub_;
  bool will_sent_[256] = {};
  bool do_sent_[256] = {};
  bool refused_ = false;
  int confirmed_baud_ = 0;
  int confirmed_settings_ = 0;  // data size, parity and stop size confirmations seen
};

}  // namespace zel
