/*
 * Runs one controller link: it opens a serial or network line, runs request/reply exchanges on it
 * under exchange_mutex_, and drains late replies. It also keeps the link-health counters, the last
 * result text and the controller's identity under state_mutex_. Methods that touch the line take
 * the exchange guard first and the state lock only briefly inside it, the order the header sets.
 * Close and Exchange report port errors and link changes to the observer only after the exchange
 * guard is released.
 */
#include "link/link_session.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "link/reply_reader.h"
#include "platform/serial_access.h"
#include "platform/serial_line.h"
#include "platform/tcp_line.h"
#include "platform/translation.h"

namespace zel {

const char* const kOpGetProperties = "获取串口属性";
const char* const kOpSetProperties = "设置串口属性";
const char* const kOpWriteFile = "WriteFile()";
const char* const kOpReadFile = "ReadFile()";
const char* const kPortErrorCaption = "错误";
const char* const kCommandFailedText = "指令发送失败！";

namespace {

struct BaudFactor {
  int baud;
  int factor;
};
// Each listed baud rate maps to the factor d, which scales the write and gap time-outs; slower
// rates get larger factors.
constexpr BaudFactor kBaudFactors[] = {{9600, 5}, {19200, 4}, {38400, 3}, {57600, 2}};

struct ResultTextRow {
  int code;
  const char* text;  // nullptr: the previous text stays
};
constexpr ResultTextRow kResultTexts[] = {
    {kResultFailed, "指令执行失败！\r\n"},
    {kResultChecksum, "校验错误！\r\n"},
    {kResultBadCommand, "错误的指令！\r\n"},
    {kResultMainRunning, "还有主程序在运行！\r\n"},
    {kResultNotRunning, "没有程序运行！\r\n"},
    {kResultNothingToRun, "没有程序可运行！\r\n"},
    {kResultTimeout, "通信超时！\r\n"},
    {kResultBusy, nullptr},
    {kResultPassword, "密码错误！\r\n"},
    {kResultDebugging, "调试正在执行中...\r\n"},
    {kResultDisconnected, "设备已断开连接！\r\n"},
    {kResultOk, "指令执行成功！\r\n"},
};

// Binary frames on a serial line keep 3.5 character times of silence between them.
constexpr int kSilenceTenthsOfCharacters = 35;

// Writing a request may take 50·d ms a byte and 100·d ms more.
std::chrono::milliseconds WriteTime(int factor, size_t size) {
  // Example: d = 5 and a 14-byte frame give 50·5·14 + 100·5 = 4000 ms.
  return std::chrono::milliseconds(50 * factor * int(size) + 100 * factor);
}

}  // namespace

int TimeoutFactor(int baud) {
  for (const BaudFactor& b : kBaudFactors)
    if (b.baud == baud) return b.factor;
  // A rate that is not in the table gets 1, the shortest time-outs.
  return 1;
}

const char* ResultCodeText(int code) {
  for (const ResultTextRow& row : kResultTexts)
    if (row.code == code) return Tr(row.text);
  // A code without a row gives "", which ResultText turns into kResultTimeout.
  return "";
}

std::string FailureText(const LinkSession& session) {
  std::string text = session.LastResultText();
  return text.empty() ? kCommandFailedText : text;
}

std::string FormatPortError(const std::string& operation, const std::string& reason, const std::string& port_name) {
  return Tr("警告:  ") + Tr(operation) + Tr(" 失败! \n\n其原因是: \n") + reason + Tr("\n端口: ") + port_name + "\n";
}

LinkSession::LinkSession() = default;

LinkSession::~LinkSession() {
  std::lock_guard<std::mutex> guard(exchange_mutex_);
  CloseLocked();
}

bool LinkSession::OpenDevice(const std::string& path, int port_number, int baud) {
  // The line this session holds goes first: reopening the same device must not find it in use.
  {
    std::lock_guard<std::mutex> guard(exchange_mutex_);
    CloseLocked();
    std::lock_guard<std::mutex> lock(state_mutex_);
    port_number_ = port_number;
    device_path_ = path;
  }
  if (IsNetworkAddress(path)) {
    auto line = std::make_unique<TcpLine>();
    const int error = line->Open(path, baud);
    if (error != 0) {
      // A failed open leaves the session closed and reports it as not connected; the error is kept
      // for LastOpenError.
      SetLastOpenError(error);
      NotifyLinkChanged();
      return false;
    }
    AttachLine(std::move(line), port_number, baud);
    return true;
  }
  auto line = std::make_unique<SerialLine>();
  SerialOpenResult opened = line->Open(path, baud);
  if (!opened.ok()) {
    SetLastOpenError(opened.error);
    NotifyLinkChanged();
    return false;
  }
  AttachLine(std::move(line), port_number, baud);
  if (opened.failed_step != LineSetupStep::kNone)
    ReportPortError(opened.failed_step == LineSetupStep::kGetProperties ? kOpGetProperties : kOpSetProperties,
                    opened.step_error);
  return true;
}

void LinkSession::AttachLine(std::unique_ptr<ByteLine> line, int port_number, int baud) {
  std::lock_guard<std::mutex> guard(exchange_mutex_);
  // An attached line still replaces any line held before, and the old one is closed first.
  CloseLocked();
  line_ = std::move(line);
  std::lock_guard<std::mutex> lock(state_mutex_);
  port_number_ = port_number;
  last_open_error_ = 0;
  // A successful attach clears the last open error and takes d from the baud rate, so GapMs and
  // WriteTime follow the new rate.
  factor_ = TimeoutFactor(baud);
  open_ = line_ && line_->IsOpen();
}

void LinkSession::Close() {
  {
    std::lock_guard<std::mutex> guard(exchange_mutex_);
    CloseLocked();
  }
  NotifyLinkChanged();
}

void LinkSession::CloseLocked() {
  {
    std::lock_guard<std::mutex> lock(state_mutex_);
    open_ = false;
    // Only the model id is cleared, since 0 in it means not connected; the firmware and date are
    // kept.
    identity_.model_id = 0;
  }
  if (line_) line_->Close();
  line_.reset();
}

std::string LinkSession::PortName() const {
  const std::string path = DevicePath();
  // Example: port number 3 on a serial path gives "COM3".
  return IsNetworkAddress(path) ? path : "COM" + std::to_string(PortNumber());
}

int LinkSession::GapMs() const {
  std::lock_guard<std::mutex> lock(state_mutex_);
  // Example: d = 5 with no fixed gap gives 100 ms.
  return fixed_gap_ms_ > 0 ? fixed_gap_ms_ : 20 * factor_;
}

size_t LinkSession::DrainLine(int wait_periods) {
  if (!IsOpen()) return 0;
  std::lock_guard<std::mutex> guard(exchange_mutex_);
  // Checked again under the guard, since another thread may have closed the line while this one
  // waited for it.
  if (!line_ || !IsOpen()) return 0;
  uint8_t scratch[kMaxReplyPacket];
  size_t dropped = 0;
  // The first pass waits the requested periods, at least one. Later passes wait one period each,
  // so draining ends at the first pass that brings no bytes.
  for (int periods = std::max(1, wait_periods);; periods = 1) {
    const ReplyRead read = ReadReplyFrame(*line_, std::chrono::milliseconds(GapMs()), periods, false, scratch);
    if (read.received == 0) break;
    dropped += read.received;
    // Dropped bytes still move the time of the last byte, so the next request keeps its silence
    // after them.
    last_byte_at_ = read.last_byte_at;
    if (read.line_lost) break;
  }
  return dropped;
}

int LinkSession::Exchange(const uint8_t* frame, size_t size, int wait_periods, uint8_t* packet, bool* heard) {
  if (heard) *heard = false;
  if (!IsOpen()) return 0;  // the guard is not touched for a closed line
  // Read before the guard is taken, under the state lock alone.
  const bool end_at_frame = Options().end_at_frame;
  int write_error = 0;
  int lost_error = 0;
  int delivered = 0;
  {
    std::lock_guard<std::mutex> guard(exchange_mutex_);
    // Closed by another thread while this one waited for the guard, or a frame that cannot be sent.
    if (!line_ || !IsOpen() || size == 0 || size > kMaxRequestFrame) return 0;
    ByteLine& line = *line_;
    // Stale reply bytes of an earlier exchange must not be read as this one's answer.
    line.Flush();
    // Example: a character time of 1 ms gives 3.5 ms of silence after the last byte heard; a line
    // that reports no character time skips the wait.
    const auto silence = line.CharacterTime() * kSilenceTenthsOfCharacters / 10;
    if (silence > silence.zero()) std::this_thread::sleep_until(last_byte_at_ + silence);
    write_error = line.Write(frame, size, Deadline(WriteTime(Factor(), size)));
    if (write_error == 0) {
      // Over a network the gap is measured as the bytes arrive here, with the line's slack for the
      // network's jitter on top.
      const auto gap = std::chrono::duration_cast<Deadline::Clock::duration>(std::chrono::milliseconds(GapMs())) +
                       line.GapSlack();
      ReplyRead reply = ReadReplyFrame(line, gap, wait_periods, end_at_frame, packet);
      // Only a reply that brought bytes moves the silence reference; a silent attempt leaves it at
      // the earlier byte.
      if (reply.received > 0) last_byte_at_ = reply.last_byte_at;
      if (heard) *heard = reply.received > 0;
      delivered = reply.packet_size;
      // A line that hung up (a server that closed the connection, an adapter pulled out) stays
      // unusable: the link is lost now, not after twenty silent exchanges.
      if (reply.line_lost && delivered == 0) {
        lost_error = line.LostError();
        CloseLocked();
      }
    } else {
      CloseLocked();
    }
  }
  // Reported after the guard is released, so the observer never runs while the line is held.
  if (write_error != 0 || lost_error != 0) {
    ReportPortError(write_error != 0 ? kOpWriteFile : kOpReadFile, write_error != 0 ? write_error : lost_error);
    NotifyLinkChanged();
  }
  return delivered;
}

void LinkSession::ResetCounters() {
  std::lock_guard<std::mutex> lock(state_mutex_);
  consecutive_ = 0;
  total_ = 0;
}

void LinkSession::ResetConsecutiveFailures() {
  std::lock_guard<std::mutex> lock(state_mutex_);
  consecutive_ = 0;
}

void LinkSession::CountFailure(int code) {
  // A closed port counts nothing, so a link that is gone does not keep raising the failure counts.
  if (code == kResultDisconnected) return;
  std::lock_guard<std::mutex> lock(state_mutex_);
  ++consecutive_;
  ++total_;
}

bool LinkSession::CountResult(int code) {
  if (code == kResultOk) {
    ResetConsecutiveFailures();
    return true;
  }
  CountFailure(code);
  return false;
}

int LinkSession::ResultText(int code) {
  const char* text = ResultCodeText(code);
  if (text) {
    std::lock_guard<std::mutex> lock(state_mutex_);
    last_text_ = text;
  }
  // A null text (busy) leaves the stored text and keeps the code. An empty text is stored and
  // turns the code into kResultTimeout.
  bool known = text == nullptr || *text != '\0';
  return known ? code : kResultTimeout;
}

void LinkSession::ClearLastResult() {
  std::lock_guard<std::mutex> lock(state_mutex_);
  last_text_ = "";
}

void LinkSession::SetConnected(const ControllerIdentity& identity) {
  {
    std::lock_guard<std::mutex> lock(state_mutex_);
    identity_ = identity;
  }
  NotifyLinkChanged();
}

void LinkSession::RememberAxisPulsePositions(const std::vector<int32_t>& pulses) {
  std::array<int32_t, 16> copy;
  {
    std::lock_guard<std::mutex> lock(state_mutex_);
    // At most 16 values are taken: extra ones are ignored, and missing ones leave the earlier
    // positions in place.
    for (size_t i = 0; i < pulses.size() && i < pulses_.size(); ++i) pulses_[i] = pulses[i];
    copy = pulses_;
  }
  // The observer gets a copy taken under the lock and is called after the lock is released.
  if (LinkObserver* observer = Observer()) observer->AxisPulsePositionsRead(copy);
}

void LinkSession::ReportPortError(const char* operation, int os_error) {
  // The text is built before the state lock is taken, because PortName takes that non-recursive
  // lock itself.
  std::string text = FormatPortError(operation, SystemErrorText(os_error), PortName());
  {
    std::lock_guard<std::mutex> lock(state_mutex_);
    port_error_ = text;
  }
  if (LinkObserver* observer = Observer()) observer->PortError(text);
}

void LinkSession::NotifyLinkChanged() {
  LinkObserver* observer = Observer();
  if (!observer) return;
  // The open state and the identity are read under two separate locks, not as one snapshot.
  observer->LinkChanged(IsOpen(), Identity());
}

}  // namespace zel
