#pragma once
// Reading one reply frame off a byte line. The reply's first byte may take `wait_periods` periods of
// one silent gap each; after it the reply ends at the first silent gap, or, on a fast line, as soon
// as the bytes received form a complete frame whose CRC holds. At most kMaxReplyFrame bytes are
// taken; the frame check decides on what arrived.
#include <cstddef>
#include <cstdint>

#include "platform/byte_line.h"

namespace zel {

struct ReplyRead {
  int packet_size = 0;     // bytes copied to `packet` (frame without head and CRC); 0: no valid reply
  size_t received = 0;     // bytes read in all
  bool line_lost = false;  // the line hung up; later periods were not waited out
  Deadline::Clock::time_point last_byte_at{};  // when the last byte arrived
};

// `packet` holds at least kMaxReplyPacket bytes.
ReplyRead ReadReplyFrame(ByteLine& line, Deadline::Clock::duration gap, int wait_periods, bool end_at_frame,
                         uint8_t* packet);

// Size of the complete frame that the first bytes of a reply announce (head, packet of length L,
// CRC), or 0 while fewer than 6 bytes are known.
size_t AnnouncedReplySize(const uint8_t* frame, size_t received);

}  // namespace zel
