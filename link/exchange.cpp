#include "link/exchange.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace zel {

namespace {

// One attempt: exchange and validate steps 1 to 3. Returns the attempt's code: 6 for no valid reply
// or a wrong echo, 1 for a bad check byte, else reply byte 5 through ResultText. `packet` and
// `size` receive the reply packet.
int Attempt(LinkSession& session, const std::vector<uint8_t>& frame, int wait, uint8_t code, PacketLengthFrom from,
            bool check_echo, uint8_t* packet, int& size, bool* heard = nullptr) {
  size = session.Exchange(frame.data(), frame.size(), wait, packet, heard);
  // A line closed by this exchange (write failed, connection lost) or by another thread.
  if (size <= 0) return session.IsOpen() ? kResultTimeout : kResultDisconnected;
  int check = CheckReplyPacket(packet, size_t(size), check_echo ? int(code) : -1, from);
  if (check != 0) return check;
  return session.ResultText(packet[kPktResult]);
}

bool LineClosed(LinkSession& session) {
  if (session.IsOpen()) return false;
  session.ResultText(kResultDisconnected);
  return true;
}

// Leaves one traffic record for an exchange procedure, however it ends: the request, the last
// attempt's reply and code, and the number of attempts.
class Traced {
 public:
  Traced(LinkSession& session, const std::vector<uint8_t>& frame) : session_(session) {
    record_.time = std::chrono::system_clock::now();
    record_.request = frame;
  }
  ~Traced() {
    if (record_.attempts > 0) session_.Traffic().Record(std::move(record_));
  }
  Traced(const Traced&) = delete;
  Traced& operator=(const Traced&) = delete;
  void Attempted(int code, const uint8_t* packet, int size) {
    ++record_.attempts;
    record_.result = code;
    record_.reply.assign(packet, packet + std::max(size, 0));
  }

 private:
  LinkSession& session_;
  TrafficRecord record_;
};

uint8_t CodeOf(const std::vector<uint8_t>& frame) { return frame.size() > 2 + kPktCode ? frame[2 + kPktCode] : 0; }

}  // namespace

int SendCommand(LinkSession& session, const std::vector<uint8_t>& frame, int wait_periods) {
  if (LineClosed(session)) return kResultDisconnected;
  const bool echo = session.Options().check_echo;
  uint8_t packet[kMaxReplyPacket];
  Traced traced(session, frame);
  int last = kResultTimeout;
  for (int attempt = 0; attempt < 3; ++attempt) {
    int size = 0;
    last = Attempt(session, frame, wait_periods, CodeOf(frame), PacketLengthFrom::kLengthByte, echo, packet, size);
    traced.Attempted(last, packet, size);
    if (last == kResultOk) return kResultOk;
    if (last == kResultDisconnected) break;
  }
  return session.ResultText(last);
}

int ReadData(LinkSession& session, const std::vector<uint8_t>& frame, void* dest, size_t dest_capacity,
             size_t item_size, int wait_periods, int* count, int max_items) {
  if (LineClosed(session)) return kResultDisconnected;
  const bool echo = session.Options().check_echo;
  uint8_t packet[kMaxReplyPacket];
  Traced traced(session, frame);
  for (int attempt = 0; attempt < 3; ++attempt) {
    int size = 0;
    const int code =
        Attempt(session, frame, wait_periods, CodeOf(frame), PacketLengthFrom::kReceived, echo, packet, size);
    traced.Attempted(code, packet, size);
    if (code == kResultDisconnected) return session.ResultText(code);
    if (code != kResultOk) continue;
    int items = DataReplyItemCount(packet, size_t(size), item_size, max_items);
    if (item_size) items = std::min<long>(items, long(dest_capacity / item_size));
    if (count) *count = items;
    if (items > 0) std::memcpy(dest, packet + kPktItems, size_t(items) * item_size);
    return kResultOk;
  }
  session.ResultText(kResultTimeout);
  return kResultTimeout;
}

bool SendBlocks(LinkSession& session, const uint8_t* data, size_t size, uint8_t transfer_code,
                const uint8_t header[kBlockHeaderSize], const TransferControl& control) {
  if (LineClosed(session)) return false;
  const ExchangeOptions options = session.Options();
  if (size == 0 || options.block_size == 0) return false;
  uint8_t packet[kMaxReplyPacket];
  const size_t blocks = (size + options.block_size - 1) / options.block_size;
  // Acknowledgements carry no block index, so each must belong to its own request: an attempt that
  // heard nothing may still be answered late, and the line is drained for as long as that attempt
  // waited before anything else is sent; after a block that needed another attempt, a reply of the
  // first may still be arriving, so the line must be silent for a gap before the next request.
  bool owed = false;
  bool retried = false;
  for (size_t index = 0; index < blocks; ++index) {
    if (TransferCancelled(control)) return false;
    size_t offset = index * options.block_size;
    size_t n = std::min(options.block_size, size - offset);
    std::vector<uint8_t> frame =
        BuildBlockRequest(session.DeviceId(), transfer_code, uint16_t(index), header, data + offset, n);
    Traced traced(session, frame);
    int last = kResultTimeout;
    int got = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (owed || retried) session.DrainLine(owed ? options.block_wait : 1);
      retried = attempt > 0;
      bool heard = false;
      last = Attempt(session, frame, options.block_wait, transfer_code, PacketLengthFrom::kLengthByte,
                     options.check_echo, packet, got, &heard);
      owed = !heard;
      traced.Attempted(last, packet, got);
      if (last == kResultOk || last == kResultDisconnected) break;
      session.CountFailure(last);
    }
    if (last != kResultOk) {
      if (got > 0 || options.text_on_silence || last == kResultDisconnected) session.ResultText(last);
      return false;
    }
    if (control.block_done) control.block_done(index + 1, blocks);
  }
  // The finish that follows is a new request too.
  if (retried) session.DrainLine(1);
  session.ResetConsecutiveFailures();
  return true;
}

bool FinishTransfer(LinkSession& session, uint8_t transfer_code, bool keep) {
  const std::vector<uint8_t> frame = BuildFinishRequest(session.DeviceId(), transfer_code, keep);
  if (LineClosed(session)) return false;
  const ExchangeOptions options = session.Options();
  const auto pause = std::chrono::milliseconds(options.finish_pause_ms);
  // Every wait of the finish ends by this deadline: a controller that answers busy, or nothing, for
  // ever does not hold the transfer for ever.
  const Deadline total(std::chrono::milliseconds(options.finish_total_ms));
  const int gap_ms = std::max(1, session.GapMs());
  // Wait periods for one ask (at least one). The first ask leaves half of the time that remains, so
  // that a finish whose reply was lost is asked once more in time (a repeated finish is answered
  // as the first).
  auto periods = [&](bool leave_room) {
    const int left = total.RemainingMs() / gap_ms / (leave_room ? 2 : 1);
    return std::max(1, std::min(options.finish_wait, left));
  };
  // Giving up is one failed exchange with the time-out text; a try that failed was counted already.
  bool counted = false;
  auto give_up = [&] {
    if (!counted) session.CountFailure(kResultTimeout);
    session.ResultText(kResultTimeout);
    return false;
  };
  auto sleep = [&](std::chrono::milliseconds ms) {
    std::this_thread::sleep_until(std::min(Deadline::Clock::now() + ms, total.At()));
  };
  uint8_t packet[kMaxReplyPacket];
  Traced traced(session, frame);
  int tries = 0;
  int busy = 0;
  for (;;) {
    if (total.Passed()) return give_up();
    counted = false;
    int size = 0;
    int code = Attempt(session, frame, periods(tries == 0 && busy == 0), transfer_code, PacketLengthFrom::kLengthByte,
                       options.check_echo, packet, size);
    traced.Attempted(code, packet, size);
    if (size <= 0 && session.IsOpen() && !total.Passed()) {
      // Nothing valid arrived: the controller may still be writing its memory. Ask once more.
      sleep(pause);
      if (total.Passed()) return give_up();
      code = Attempt(session, frame, periods(false), transfer_code, PacketLengthFrom::kLengthByte,
                     options.check_echo, packet, size);
      traced.Attempted(code, packet, size);
    }
    if (code == kResultOk || code == kResultBadCommand) {
      session.ResetConsecutiveFailures();
      return code == kResultOk;
    }
    if (code == kResultDisconnected) {
      session.ResultText(code);
      return false;
    }
    if (code == kResultBusy) {
      if (++busy > options.finish_busy_limit) return give_up();
      sleep(pause);
      continue;
    }
    ++tries;
    session.CountFailure(code);
    counted = true;
    if (tries > 2) return (size > 0 || options.text_on_silence) && session.ResultText(code) == kResultOk;
  }
}

}  // namespace zel
