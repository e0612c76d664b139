#pragma once
// One link to one controller: the byte line, the device id, how exchanges run, the link-health
// counters, what the controller said about itself and the result of the last exchange. The editor,
// the downloader and zelc each hold their own; two sessions in one process never share anything.
//
// Each exchange (flush, write one request, read one reply) runs under the session's exchange guard,
// so threads sharing a session never cut into each other's request/reply pair. Everything else the
// session knows is kept under one state lock, held only for a read or a write and never while the
// line is waited on, so asking the session from the window never waits for an exchange. Every wait
// on the line ends at a deadline.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "link/frame.h"
#include "link/traffic_log.h"
#include "platform/byte_line.h"

namespace zel {

// How exchanges run on the line. The editor's defaults; the downloader brings other values.
struct ExchangeOptions {
  size_t block_size = kBlockDataSize;
  int block_wait = 200;                  // wait periods per block attempt
  int finish_wait = kFinishWaitPeriods;  // wait periods per finish attempt
  int finish_pause_ms = 1000;            // before asking again after busy or silence
  // A finish gives up after this long in all (busy answers and silence included), and after this
  // many busy answers, with the time-out text.
  int finish_total_ms = 20000;
  int finish_busy_limit = 15;
  bool check_echo = true;                // reply byte 4 must echo the request's code
  // Blocks and finishes whose attempts all went unanswered set the time-out text; when false the
  // text stays as the last reply left it.
  bool text_on_silence = true;
  // Fast line: a reply ends at the CRC of a complete valid frame instead of at the silent gap; any
  // other reply still ends at the gap.
  bool end_at_frame = false;
};

// Time-out factor d: 9600 → 5, 19200 → 4, 38400 → 3, 57600 → 2, any other rate → 1.
int TimeoutFactor(int baud);

// The last-result text of a result code: nullptr for busy (7, the text stays), "" for a code
// without text.
const char* ResultCodeText(int code);

class LinkSession;
// The text of a command that failed: the session's last-result text, or "指令发送失败！" when the
// exchange left none.
std::string FailureText(const LinkSession& session);
extern const char* const kCommandFailedText;  // "指令发送失败！"

// Operation names of the port error text.
extern const char* const kOpGetProperties;   // "获取串口属性"
extern const char* const kOpSetProperties;   // "设置串口属性"
extern const char* const kOpWriteFile;       // "WriteFile()"
extern const char* const kOpReadFile;        // "ReadFile()": the line was lost while a reply was awaited
extern const char* const kPortErrorCaption;  // "错误"
// "警告:  %s 失败! \n\n其原因是: \n%s\n端口: %s\n" with the port's name ("COM%d", or the address
// of a line through a serial device server).
std::string FormatPortError(const std::string& operation, const std::string& reason, const std::string& port_name);

struct ControllerIdentity {
  uint32_t model_id = 0;  // 0 while not connected
  uint32_t firmware = 0;  // byte 3 major, 2 minor, 1 patch, 0 build
  uint32_t date = 0;      // BCD 0xYYYYMMDD
};

// What a session reports as it happens, on the thread of the exchange. The editor turns these into
// signals; zelc prints port errors.
class LinkObserver {
 public:
  virtual ~LinkObserver() = default;
  // Connected (with the controller's identity) or not connected any more.
  virtual void LinkChanged(bool connected, const ControllerIdentity& identity) = 0;
  // A configuration step of the open or a write failed: the port error text (caption "错误").
  virtual void PortError(const std::string& text) = 0;
  // A position read: the axis pulse positions new arc records start from.
  virtual void AxisPulsePositionsRead(const std::array<int32_t, 16>& pulses) = 0;
};

class LinkSession {
 public:
  LinkSession();
  ~LinkSession();
  LinkSession(const LinkSession&) = delete;
  LinkSession& operator=(const LinkSession&) = delete;

  // ---- The line -------------------------------------------------------------------------------
  // Opens a serial device (a pseudo-terminal for the simulator), or a serial device server's port
  // by its address (tcp://HOST:PORT, rfc2217://HOST:PORT). False when it does not open
  // (LastOpenError); a failing configuration step is reported as a port error and the line stays.
  bool OpenDevice(const std::string& path, int port_number, int baud);
  // Takes a line that is already open (the simulator in-process, a test's own peer).
  void AttachLine(std::unique_ptr<ByteLine> line, int port_number, int baud);
  // Closes under the exchange guard, so a running exchange ends first; forgets the identity.
  void Close();
  bool IsOpen() const { return Locked(open_); }
  int PortNumber() const { return Locked(port_number_); }
  // The device path of the last open (empty for a line attached in-process).
  std::string DevicePath() const { return Locked(device_path_); }
  // The port as error texts name it: "COM%d", or the address of a network line.
  std::string PortName() const;
  int LastOpenError() const { return Locked(last_open_error_); }
  int Factor() const { return Locked(factor_); }
  // Silent gap that ends a reply and one wait period for its first byte: 20·d ms, unless a fixed
  // gap is set (the downloader's time-outs do not depend on the baud rate). 0 clears it.
  int GapMs() const;
  void SetFixedGapMs(int ms) { SetLocked(fixed_gap_ms_, ms); }

  // ---- One exchange ---------------------------------------------------------------------------
  // Flushes stale input, keeps the minimum silence before a request, writes `frame` and reads the
  // reply within `wait_periods`. Returns the reply packet's size in `packet` (at least
  // kMaxReplyPacket bytes), 0 on any failure. A failed write closes the line with a port error.
  // `heard` (may be null) tells whether any reply byte arrived, valid or not.
  int Exchange(const uint8_t* frame, size_t size, int wait_periods, uint8_t* packet, bool* heard = nullptr);
  // Reads and drops whatever arrives within `wait_periods`, and after a reply until the line is
  // silent for one gap: a late reply to an attempt that timed out is never taken for the answer
  // to the next request. The number of bytes dropped.
  size_t DrainLine(int wait_periods);

  // ---- Settings of the exchanges ----------------------------------------------------------------
  uint8_t DeviceId() const { return Locked(device_id_); }
  void SetDeviceId(uint8_t id) { SetLocked(device_id_, id); }
  ExchangeOptions Options() const { return Locked(options_); }
  void SetOptions(const ExchangeOptions& options) { SetLocked(options_, options); }

  // ---- Link health --------------------------------------------------------------------------------
  int ConsecutiveFailures() const { return Locked(consecutive_); }
  int TotalFailures() const { return Locked(total_); }
  void ResetCounters();
  void ResetConsecutiveFailures();
  // A failed attempt: 240 (port closed) counts nothing, any other code adds one to both counters.
  void CountFailure(int code);
  // The counting rule of command functions: 255 resets the consecutive count and gives true; any
  // other code counts as a failure (240 excepted) and gives false.
  bool CountResult(int code);

  // ---- The last result ------------------------------------------------------------------------
  // Stores the text of `code` and returns the code normalised: 7 keeps the previous text, unknown
  // codes empty it and give 6.
  int ResultText(int code);
  std::string LastResultText() const { return Locked(last_text_); }
  void ClearLastResult();
  // The last port error text (open configuration or write), "" when none.
  std::string LastPortError() const { return Locked(port_error_); }

  // ---- The controller ---------------------------------------------------------------------------
  ControllerIdentity Identity() const { return Locked(identity_); }
  // Stores the identity of a controller that answered and reports the link connected.
  void SetConnected(const ControllerIdentity& identity);
  // 1 when the controller did not answer, otherwise the OS error of the failed open.
  int LastConnectError() const { return Locked(last_connect_error_); }
  void SetLastConnectError(int error) { SetLocked(last_connect_error_, error); }
  std::array<int32_t, 16> LastAxisPulsePositions() const { return Locked(pulses_); }
  void RememberAxisPulsePositions(const std::vector<int32_t>& pulses);

  // The exchanges of this session, newest last (bounded).
  TrafficLog& Traffic() { return traffic_; }
  const TrafficLog& Traffic() const { return traffic_; }

  // One observer (the link worker, or the program's wiring); nullptr for none. Set it before the
  // session is shared between threads.
  void SetObserver(LinkObserver* observer) { SetLocked(observer_, observer); }

 private:
  void ReportPortError(const char* operation, int os_error);
  void SetLastOpenError(int error) { SetLocked(last_open_error_, error); }
  // Under the exchange guard.
  void CloseLocked();
  void NotifyLinkChanged();
  LinkObserver* Observer() const { return Locked(observer_); }

  // The exchange guard: the line and the time of its last byte. Taken before the state lock,
  // never after it.
  std::mutex exchange_mutex_;
  std::unique_ptr<ByteLine> line_;
  Deadline::Clock::time_point last_byte_at_{};

  template <typename T>
  T Locked(const T& field) const {
    std::lock_guard<std::mutex> lock(state_mutex_);
    return field;
  }
  template <typename T>
  void SetLocked(T& field, const T& value) {
    std::lock_guard<std::mutex> lock(state_mutex_);
    field = value;
  }

  // The state lock: everything below.
  mutable std::mutex state_mutex_;
  bool open_ = false;
  int port_number_ = 0;
  int last_open_error_ = 0;
  int factor_ = 1;
  int fixed_gap_ms_ = 0;
  uint8_t device_id_ = 1;
  ExchangeOptions options_;
  ControllerIdentity identity_;
  std::string port_error_;
  std::string device_path_;
  std::array<int32_t, 16> pulses_{};
  const char* last_text_ = "";
  int consecutive_ = 0;
  int total_ = 0;
  int last_connect_error_ = 0;
  LinkObserver* observer_ = nullptr;

  TrafficLog traffic_;
};

}  // namespace zel
