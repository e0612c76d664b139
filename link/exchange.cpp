#include "link/exchange.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "link/serial_port.h"

namespace zel {

namespace {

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

std::mutex g_text_mutex;
std::string g_last_result;
std::atomic<int> g_consecutive{0};
std::atomic<int> g_total{0};
std::atomic<FrameTransport*> g_transport{nullptr};
std::atomic<uint8_t> g_device_id{1};
std::mutex g_options_mutex;
ExchangeOptions g_options;

ExchangeOptions Options() {
  std::lock_guard<std::mutex> lock(g_options_mutex);
  return g_options;
}

void CountFailure(int code) {
  if (code == kResultDisconnected) return;
  ++g_consecutive;
  ++g_total;
}

// One attempt: write, read, validate steps 1 to 3. Returns the attempt's code: 6 for no valid reply
// or a wrong echo, 1 for a bad check byte, else reply byte 5 through ResultText. `packet` and
// `size` receive the reply packet.
int Attempt(FrameTransport& line, const std::vector<uint8_t>& frame, int wait, uint8_t code,
            PacketLengthFrom from, bool check_echo, uint8_t* packet, int& size) {
  size = 0;
  if (!line.WriteFrame(frame.data(), frame.size())) return kResultTimeout;  // no reply can come
  size = line.ReadReply(packet, wait);
  if (size <= 0) return kResultTimeout;
  int check = CheckReplyPacket(packet, size_t(size), check_echo ? int(code) : -1, from);
  if (check != 0) return check;
  return ResultText(packet[kPktResult]);
}

bool PortClosed(FrameTransport& line) {
  if (line.IsOpen()) return false;
  ResultText(kResultDisconnected);
  return true;
}

}  // namespace

FrameTransport& ExchangeTransport() {
  FrameTransport* t = g_transport.load();
  return t ? *t : SerialPort();
}
void SetExchangeTransport(FrameTransport* transport) { g_transport.store(transport); }

ExchangeOptions CurrentExchangeOptions() { return Options(); }
void SetExchangeOptions(const ExchangeOptions& options) {
  std::lock_guard<std::mutex> lock(g_options_mutex);
  g_options = options;
}

uint8_t DeviceId() { return g_device_id.load(); }
void SetDeviceId(uint8_t id) { g_device_id.store(id); }

int ResultText(int code) {
  for (const ResultTextRow& row : kResultTexts) {
    if (row.code != code) continue;
    if (row.text) SetLastResultText(row.text);
    return code;
  }
  SetLastResultText("");
  return kResultTimeout;
}

std::string LastResultText() {
  std::lock_guard<std::mutex> lock(g_text_mutex);
  return g_last_result;
}
void SetLastResultText(const std::string& text) {
  std::lock_guard<std::mutex> lock(g_text_mutex);
  g_last_result = text;
}

int ConsecutiveFailures() { return g_consecutive.load(); }
int TotalFailures() { return g_total.load(); }
void ResetLinkCounters() {
  g_consecutive = 0;
  g_total = 0;
}
void ResetConsecutiveFailures() { g_consecutive = 0; }

bool CountResult(int code) {
  if (code == kResultOk) {
    g_consecutive = 0;
    return true;
  }
  CountFailure(code);
  return false;
}

int SendCommand(const std::vector<uint8_t>& frame, int wait_periods) {
  FrameTransport& line = ExchangeTransport();
  if (PortClosed(line)) return kResultDisconnected;
  const bool echo = Options().check_echo;
  const uint8_t code = frame.size() > 2 + kPktCode ? frame[2 + kPktCode] : 0;
  uint8_t packet[kMaxReplyPacket];
  int last = kResultTimeout;
  for (int attempt = 0; attempt < 3; ++attempt) {
    int size = 0;
    last = Attempt(line, frame, wait_periods, code, PacketLengthFrom::kLengthByte, echo, packet, size);
    if (last == kResultOk) return kResultOk;
  }
  return ResultText(last);
}

int ReadData(const std::vector<uint8_t>& frame, void* dest, size_t dest_capacity, size_t item_size,
             int wait_periods, int* count, int max_items) {
  FrameTransport& line = ExchangeTransport();
  if (PortClosed(line)) return kResultDisconnected;
  const bool echo = Options().check_echo;
  const uint8_t code = frame.size() > 2 + kPktCode ? frame[2 + kPktCode] : 0;
  uint8_t packet[kMaxReplyPacket];
  for (int attempt = 0; attempt < 3; ++attempt) {
    int size = 0;
    if (Attempt(line, frame, wait_periods, code, PacketLengthFrom::kReceived, echo, packet, size) != kResultOk)
      continue;
    int items = DataReplyItemCount(packet, size_t(size), item_size, max_items);
    if (item_size) items = std::min<long>(items, long(dest_capacity / item_size));
    if (count) *count = items;
    if (items > 0) std::memcpy(dest, packet + kPktItems, size_t(items) * item_size);
    return kResultOk;
  }
  SetLastResultText("通信超时！\r\n");
  return kResultTimeout;
}

bool SendBlocks(const uint8_t* data, size_t size, uint8_t transfer_code, const uint8_t header[kBlockHeaderSize]) {
  FrameTransport& line = ExchangeTransport();
  if (PortClosed(line)) return false;
  const ExchangeOptions options = Options();
  if (size == 0 || options.block_size == 0) return false;
  uint8_t packet[kMaxReplyPacket];
  const size_t blocks = (size + options.block_size - 1) / options.block_size;
  for (size_t index = 0; index < blocks; ++index) {
    size_t offset = index * options.block_size;
    size_t n = std::min(options.block_size, size - offset);
    std::vector<uint8_t> frame = BuildBlockRequest(DeviceId(), transfer_code, uint16_t(index), header, data + offset, n);
    int last = kResultTimeout;
    int got = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
      last = Attempt(line, frame, options.block_wait, transfer_code, PacketLengthFrom::kLengthByte,
                     options.check_echo, packet, got);
      if (last == kResultOk) break;
      CountFailure(last);
    }
    if (last != kResultOk) {
      if (got > 0 || options.text_on_silence) ResultText(last);
      return false;
    }
  }
  g_consecutive = 0;
  return true;
}

bool FinishTransfer(uint8_t transfer_code, bool keep) {
  const std::vector<uint8_t> frame = BuildFinishRequest(DeviceId(), transfer_code, keep);
  FrameTransport& line = ExchangeTransport();
  if (PortClosed(line)) return false;
  const ExchangeOptions options = Options();
  const auto pause = std::chrono::milliseconds(options.finish_pause_ms);
  uint8_t packet[kMaxReplyPacket];
  int tries = 0;
  for (;;) {
    int size = 0;
    int code = Attempt(line, frame, options.finish_wait, transfer_code, PacketLengthFrom::kLengthByte,
                       options.check_echo, packet, size);
    if (size <= 0 && line.IsOpen()) {
      // Nothing valid arrived: the controller may still be writing its memory. Ask once more.
      std::this_thread::sleep_for(pause);
      code = Attempt(line, frame, options.finish_wait, transfer_code, PacketLengthFrom::kLengthByte,
                     options.check_echo, packet, size);
    }
    if (code == kResultOk || code == kResultBadCommand) {
      g_consecutive = 0;
      return code == kResultOk;
    }
    if (code == kResultBusy) {
      std::this_thread::sleep_for(pause);
      continue;
    }
    ++tries;
    CountFailure(code);
    if (tries > 2) return (size > 0 || options.text_on_silence) && ResultText(code) == kResultOk;
  }
}

}  // namespace zel
