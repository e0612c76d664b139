#pragma once
// The one serial line of the process. Raw 8N1 with RTS asserted; replies are read as a byte stream
// that ends at the first silent gap of 20·d ms, d growing as the baud rate falls. Each exchange
// (WriteFrame, then ReadReply) runs under the exchange lock, so threads sharing the port never cut
// into each other's request/reply pair.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "link/frame.h"
#include "link/transport.h"

namespace zel {

// Time-out factor d: 9600 → 5, 19200 → 4, 38400 → 3, 57600 → 2, any other rate → 1.
int TimeoutFactor(int baud);

// Operation names of the port error box.
extern const char* const kOpSetTimeouts;    // "设置串口超时时间"
extern const char* const kOpSetMask;        // "设置串口掩码"
extern const char* const kOpGetProperties;  // "获取串口属性"
extern const char* const kOpSetProperties;  // "设置串口属性"
extern const char* const kOpWriteFile;      // "WriteFile()"
extern const char* const kPortErrorCaption;  // "错误"

// "警告:  %s 失败! \n\n其原因是: \n%s\n端口: COM%d\n"
std::string FormatPortError(const std::string& operation, const std::string& reason, int port_number);

// Shows a port error: the editor puts up its error box, the command-line tool prints it. Without a
// handler the error is dropped.
using PortErrorHandler = std::function<void(const std::string& caption, const std::string& text)>;
void SetPortErrorHandler(PortErrorHandler handler);

class CSerialPort : public FrameTransport {
 public:
  CSerialPort() = default;
  CSerialPort(const CSerialPort&) = delete;
  CSerialPort& operator=(const CSerialPort&) = delete;
  virtual ~CSerialPort();

  // Opens COMn through the port list's number rule and configures it. False only when the device
  // does not open (the OS error is kept in LastOpenError); a failing configuration step shows a port
  // error but the port stays open and the result is true.
  bool OpenPort(int port_number, int baud);
  // The same on a device path; port_number names it in error texts.
  bool OpenDevice(const std::string& path, int port_number, int baud);
  // Closes under the exchange lock, so a running exchange ends first. Clears the connected model.
  void ClosePort();

  bool IsOpen() const override { return fd_.load() >= 0; }
  bool WriteFrame(const uint8_t* frame, size_t size) override;
  int ReadReply(uint8_t* packet, int wait_periods) override;

  int PortNumber() const { return port_number_; }
  int LastOpenError() const { return last_open_error_; }
  int Factor() const { return factor_; }
  // Silent gap that ends a reply and one wait period for its first byte: 20·d ms, unless a fixed
  // gap is set (the downloader's time-outs do not depend on the baud rate). 0 clears it.
  int GapMs() const {
    int fixed = fixed_gap_ms_.load();
    return fixed > 0 ? fixed : 20 * factor_;
  }
  void SetFixedGapMs(int ms) { fixed_gap_ms_ = ms; }

 private:
  void ShowPortError(const char* operation, int os_error);
  void CloseHandle();

  std::atomic<int> fd_{-1};
  int port_number_ = 0;
  int last_open_error_ = 0;
  int factor_ = 1;
  std::atomic<int> fixed_gap_ms_{0};
  uint8_t transmit_[kMaxRequestFrame] = {};
  uint8_t receive_[kMaxReplyFrame] = {};
  std::recursive_mutex exchange_lock_;
};

// The process-wide port, released at exit.
CSerialPort& SerialPort();

}  // namespace zel
