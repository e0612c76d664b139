// The simulated controller against arbitrary line input: raw byte streams cut anywhere, and
// well-framed requests with arbitrary codes and payloads, interleaved with time passing.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/frame.h"
#include "sim/device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  zel::sim::Device device{zel::sim::Identity{uint16_t(0x8000 | (data[1] << 4) | 0xA), 1, 0x02030000, 0x20181117}};
  zel::sim::Clock::time_point now{};
  std::vector<zel::sim::Reply> replies;
  const uint8_t mode = data[0] & 1;
  size_t at = 2;
  while (at < size) {
    replies.clear();
    if (mode == 0) {
      // Raw stream: a chunk length, then that many bytes.
      size_t chunk = size_t(data[at] % 64) + 1;
      ++at;
      chunk = std::min(chunk, size - at);
      device.Receive(data + at, chunk, now, replies);
      at += chunk;
    } else {
      // Framed: direction bit and payload length, command code, payload.
      if (at + 2 > size) break;
      uint8_t direction = (data[at] & 0x80) ? 0x80 : 0x00;
      size_t length = std::min<size_t>(data[at] & 0x7F, size - at - 2);
      uint8_t code = data[at + 1];
      std::vector<uint8_t> frame = zel::BuildRawRequest(1, direction, code, data + at + 2, length);
      at += 2 + length;
      device.Receive(frame.data(), frame.size(), now, replies);
    }
    for (const zel::sim::Reply& r : replies) {
      if (r.bytes.size() > zel::kMaxReplyFrame) __builtin_trap();
    }
    now += std::chrono::milliseconds(7);
    device.Expire(now, replies);
  }
  return 0;
}
