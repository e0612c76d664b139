/*
 * Turns a stream of received bytes into request frames and answers them from the simulated
 * controller. RequestAssembler buffers the bytes, cuts out each frame whose head and Modbus CRC
 * check out, and skips bytes that cannot start a frame; a half frame left at the front is dropped
 * once the silent gap has passed. Device feeds it through Receive or Expire, and Dispatch sends
 * every frame to Answer. Answer ignores frames for another device id, counts and logs the rest,
 * may apply a configured fault, and otherwise runs the command on the controller to build a result
 * or data reply.
 */
#include "sim/device.h"

#include "link/crc16.h"
#include "link/frame.h"
#include "platform/bytes.h"

namespace zel::sim {

namespace {

enum class Candidate { kComplete, kNeedMore, kInvalid };

// Frame head: device id, 0x42, then the packet's 0x0C, device id again, direction and L.
constexpr size_t kFrameHead = 6;
constexpr size_t kFrameOverhead = 4;  // id, function code, CRC
constexpr size_t kMaxBuffered = 4 * kMaxReplyFrame;

// Checks each head byte as soon as it is present, so a wrong byte rejects the start before the
// rest arrives. The frame length is L plus 4; with L = 8 the frame is 12 bytes, and the CRC over
// the first 10 must equal the last two.
Candidate CheckCandidate(const uint8_t* b, size_t avail, size_t& total) {
  if (avail >= 2 && b[1] != kFunctionCode) return Candidate::kInvalid;
  if (avail >= 3 && b[2] != kPacketMarker) return Candidate::kInvalid;
  if (avail >= 4 && b[3] != b[0]) return Candidate::kInvalid;
  if (avail < kFrameHead) return Candidate::kNeedMore;
  size_t length = b[2 + kPktLength];
  // An L below 6 cannot hold the packet head, so such a start is rejected rather than awaited.
  if (length < 6) return Candidate::kInvalid;
  total = length + kFrameOverhead;
  if (avail < total) return Candidate::kNeedMore;
  uint16_t crc = Crc16Modbus(b, total - 2);
  return GetU16(b + total - 2) == crc ? Candidate::kComplete : Candidate::kInvalid;
}

}  // namespace

// ---- RequestAssembler ----------------------------------------------------------------------------

void RequestAssembler::Feed(const uint8_t* data, size_t size, Clock::time_point now,
                            std::vector<std::vector<uint8_t>>& frames) {
  if (size == 0) return;
  buffer_.insert(buffer_.end(), data, data + size);
  last_byte_ = now;
  Extract(frames);
  // A flood without any valid frame must not grow the buffer without bound.
  if (buffer_.size() > kMaxBuffered) {
    size_t excess = buffer_.size() - kMaxBuffered;
    buffer_.erase(buffer_.begin(), buffer_.begin() + long(excess));
    skipped_ += excess;
    Extract(frames);
  }
}

void RequestAssembler::Extract(std::vector<std::vector<uint8_t>>& frames) {
  while (!buffer_.empty()) {
    size_t total = 0;
    Candidate c = CheckCandidate(buffer_.data(), buffer_.size(), total);
    if (c == Candidate::kComplete) {
      frames.emplace_back(buffer_.begin(), buffer_.begin() + long(total));
      buffer_.erase(buffer_.begin(), buffer_.begin() + long(total));
      continue;
    }
    // Dropping a single byte lets the scan try every later offset as a frame start.
    if (c == Candidate::kInvalid) {
      buffer_.erase(buffer_.begin());
      ++skipped_;
      continue;
    }
    // The start looks like an unfinished frame; a whole valid frame further on means the start was a
    // half frame that will never be completed.
    size_t found = 0;
    for (size_t k = 1; k < buffer_.size() && found == 0; ++k) {
      size_t t = 0;
      if (CheckCandidate(buffer_.data() + k, buffer_.size() - k, t) == Candidate::kComplete) found = k;
    }
    if (found == 0) return;
    buffer_.erase(buffer_.begin(), buffer_.begin() + long(found));
    skipped_ += found;
  }
}

void RequestAssembler::Expire(Clock::time_point now, std::vector<std::vector<uint8_t>>& frames) {
  // Does nothing until kSilentGap has passed since the last byte was fed.
  if (buffer_.empty() || now - last_byte_ < kSilentGap) return;
  // Nothing more is coming for the half frame at the front: skip it byte by byte, keeping any
  // complete frame behind it.
  while (!buffer_.empty()) {
    // Each dropped byte is followed by a new extraction, so frames queued behind the broken start
    // are still delivered. The loop ends only when the buffer is empty.
    buffer_.erase(buffer_.begin());
    ++skipped_;
    Extract(frames);
  }
}

// Returns the time at which Expire would find work to do, or nothing while no bytes are buffered.
std::optional<Clock::time_point> RequestAssembler::Deadline() const {
  if (buffer_.empty()) return std::nullopt;
  return last_byte_ + kSilentGap;
}

// ---- Device --------------------------------------------------------------------------------------

Device::Device(const Identity& identity) : controller_(identity) {}

void Device::ResetCounters() {
  requests_by_code_.fill(0);
  requests_total_ = foreign_frames_ = bad_packets_ = replies_ = 0;
  faults_.ResetCounts();
}

void Device::Receive(const uint8_t* data, size_t size, Clock::time_point now, std::vector<Reply>& replies) {
  std::vector<std::vector<uint8_t>> frames;
  assembler_.Feed(data, size, now, frames);
  Dispatch(frames, now, replies);
}

void Device::Expire(Clock::time_point now, std::vector<Reply>& replies) {
  std::vector<std::vector<uint8_t>> frames;
  assembler_.Expire(now, frames);
  Dispatch(frames, now, replies);
}

void Device::Dispatch(const std::vector<std::vector<uint8_t>>& frames, Clock::time_point now,
                      std::vector<Reply>& replies) {
  for (const auto& f : frames) {
    Reply r = Handle(f.data(), f.size(), now);
    // Frames that produce neither bytes nor a close request add no entry, so lost, dropped and
    // foreign frames leave replies unchanged.
    if (!r.bytes.empty() || r.close_line) replies.push_back(std::move(r));
  }
}

Reply Device::Handle(const uint8_t* frame, size_t size, Clock::time_point now) {
  Reply r = Answer(frame, size, now);
  if (!r.bytes.empty()) ++replies_;
  return r;
}

Reply Device::Answer(const uint8_t* frame, size_t size, Clock::time_point now) {
  Reply reply;
  ParsedRequest req;
  RequestError error = ParseRequest(frame, size, req);
  // Frames that fail parsing get no reply, except a bad packet check. That case still passes the
  // id test and is answered with the checksum result below.
  if (error != RequestError::kNone && error != RequestError::kBadPacketCheck) return reply;
  const uint8_t id = controller_.identity().device_id;
  // Frames for another device on the line are none of our business.
  if (frame[0] != id || frame[2 + kPktDeviceId] != id) {
    ++foreign_frames_;
    return reply;
  }
  const uint8_t code = frame[2 + kPktCode];
  ++requests_total_;
  ++requests_by_code_[code];
  log_.emplace_back(frame, frame + size);
  // The log keeps only the last kLogSize accepted frames.
  if (log_.size() > kLogSize) log_.pop_front();

  FaultRule fault;
  Part transfer_part;
  // A transfer packet whose L equals the finish length counts as a finish, which the fault rules
  // can match separately.
  bool is_finish = PartOfTransferCode(code, transfer_part) && frame[2 + kPktLength] == kFinishPacketLength;
  bool faulty = faults_.Take(code, is_finish, fault);
  if (faulty) {
    switch (fault.kind) {
      case FaultKind::kBusy:
        reply.bytes = BuildResultReply(id, code, kResultBusy);
        return reply;
      case FaultKind::kEcho:
        // Echo answers as if the request had the next command code, and the command is never run.
        reply.bytes = BuildResultReply(id, uint8_t(code + 1), kResultOk);
        return reply;
      case FaultKind::kResult:
        reply.bytes = BuildResultReply(id, code, uint8_t(fault.value));
        return reply;
      case FaultKind::kClose:
        reply.close_line = true;
        return reply;
      case FaultKind::kLost:
        return reply;
      default:
        break;  // the command runs; its reply is spoiled below
    }
  }

  if (error == RequestError::kBadPacketCheck) {
    ++bad_packets_;
    reply.bytes = BuildResultReply(id, code, kResultChecksum);
  } else {
    // A one-byte payload is passed as the parameter that tells apart rows sharing a code and
    // length; any other payload passes -1.
    int parameter = req.payload_size == 1 ? req.payload[0] : -1;
    const CommandRow* row = FindCommand(code, req.length, parameter);
    if (!row || row->direction != req.direction) {
      reply.bytes = BuildResultReply(id, code, kResultBadCommand);
    } else {
      Outcome out = controller_.Execute(*row, req.payload, req.payload_size, now);
      // Only a successful command on a data row returns items; any failure gets a plain result
      // reply.
      if (row->reply == ReplyKind::kData && out.result == kResultOk)
        reply.bytes = BuildDataReply(id, code, out.result, out.item_count, out.items.data(), out.items.size());
      else
        reply.bytes = BuildResultReply(id, code, out.result);
    }
  }

  // Faults that reach this point have already run the command, so the controller state changed
  // even when the reply is cleared or delayed.
  if (faulty) {
    if (fault.kind == FaultKind::kDrop) reply.bytes.clear();
    if (fault.kind == FaultKind::kLate) reply.delay = std::chrono::milliseconds(fault.ms);
    SpoilReply(fault, reply.bytes);
  }
  return reply;
}

}  // namespace zel::sim
