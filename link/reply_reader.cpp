#include "link/reply_reader.h"

#include <cstring>

#include "link/frame.h"

namespace zel {

size_t AnnouncedReplySize(const uint8_t* frame, size_t received) {
  if (received < kFrameHeadSize + kPktLength + 1) return 0;
  return kFrameHeadSize + frame[kFrameHeadSize + kPktLength] + kCrcSize;
}

ReplyRead ReadReplyFrame(ByteLine& line, Deadline::Clock::duration gap, int wait_periods, bool end_at_frame,
                         uint8_t* packet) {
  ReplyRead result;
  uint8_t frame[kMaxReplyFrame];
  size_t& received = result.received;
  int remaining = wait_periods;
  bool complete = false;
  for (;;) {
    if (remaining > 0) --remaining;
    Deadline deadline(gap);
    while (received < sizeof frame && !complete) {
      size_t got = 0;
      LineRead read = line.Read(frame + received, sizeof frame - received, deadline, got);
      if (read == LineRead::kSilent) break;  // silent gap: the reply (or this wait period) ends
      if (read == LineRead::kLost) {
        result.line_lost = true;
        break;
      }
      received += got;
      result.last_byte_at = Deadline::Clock::now();
      deadline.Restart(gap);
      if (end_at_frame) {
        // Only a frame that is exactly complete and whose CRC holds ends the reply early; anything
        // else (more bytes than announced, a bad CRC) waits for the gap as without the option.
        size_t announced = AnnouncedReplySize(frame, received);
        complete = announced == received && ReplyFrameValid(frame, received);
      }
    }
    if (received > 0 || remaining == 0 || result.line_lost) break;
  }
  if (received > kFrameHeadSize + kCrcSize && ReplyFrameValid(frame, received)) {
    result.packet_size = int(received - kFrameHeadSize - kCrcSize);
    std::memcpy(packet, frame + kFrameHeadSize, size_t(result.packet_size));
  }
  return result;
}

}  // namespace zel
