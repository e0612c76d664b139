// Reply and request frames from the line are outside input: every byte string must be refused or
// taken without reading or writing outside the buffers, and a data reply never delivers more than
// its packet and the destination hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "link/command_table.h"
#include "link/crc16.h"
#include "link/exchange.h"
#include "link/frame.h"
#include "link/link_session.h"
#include "platform/byte_line.h"

namespace {

// A line that answers every request with the fuzzer's bytes, then stays silent (at once: the
// reader's waits cost nothing here).
class FuzzLine : public zel::ByteLine {
 public:
  FuzzLine(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool IsOpen() const override { return true; }
  void Close() override {}
  void Flush() override {}
  int Write(const uint8_t*, size_t, const zel::Deadline&) override {
    at_ = 0;
    return 0;
  }
  zel::LineRead Read(uint8_t* buffer, size_t capacity, const zel::Deadline&, size_t& got) override {
    got = size_ - at_ < capacity ? size_ - at_ : capacity;
    if (got == 0) return zel::LineRead::kSilent;
    std::memcpy(buffer, data_ + at_, got);
    at_ += got;
    return zel::LineRead::kData;
  }
  zel::Deadline::Clock::duration CharacterTime() const override { return {}; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zel::ParsedRequest request;
  if (zel::ParseRequest(data, size, request) == zel::RequestError::kNone) {
    if (request.payload + request.payload_size > data + size) std::abort();
    zel::FindCommand(request.code, request.length, request.payload_size ? request.payload[0] : -1);
  }

  if (size > 4) {
    const uint8_t* packet = data + 2;
    size_t packet_size = size - 4;
    zel::CheckReplyPacket(packet, packet_size, packet[0], zel::PacketLengthFrom::kLengthByte);
    zel::CheckReplyPacket(packet, packet_size, -1, zel::PacketLengthFrom::kReceived);
    for (size_t item : {size_t(1), size_t(2), size_t(4), size_t(8)}) {
      int count = zel::DataReplyItemCount(packet, packet_size, item, 0);
      if (count < 0 || (count > 0 && zel::kPktItems + size_t(count) * item > packet_size)) std::abort();
    }
  }

  // Through the exchanges, with the reply forced to a valid frame CRC half of the time so that the
  // later steps are reached.
  std::vector<uint8_t> reply(data, data + size);
  if (reply.size() >= 5 && (reply[0] & 1)) {
    uint16_t crc = zel::Crc16Modbus(reply.data(), reply.size() - 2);
    reply[reply.size() - 2] = uint8_t(crc);
    reply[reply.size() - 1] = uint8_t(crc >> 8);
  }
  zel::LinkSession session;
  session.AttachLine(std::make_unique<FuzzLine>(reply.data(), reply.size()), 1, 115200);
  zel::ExchangeOptions options;
  options.finish_pause_ms = 0;
  options.end_at_frame = size > 0 && (data[0] & 2);
  session.SetOptions(options);
  const std::vector<uint8_t> frame = zel::BuildRequest(1, zel::Command(zel::Cmd::kReadOutputs), {0x01});
  uint8_t dest[6];
  int count = 0;
  zel::ReadData(session, frame, dest, sizeof dest, 2, 1, &count, 0);
  if (count < 0 || size_t(count) * 2 > sizeof dest) std::abort();
  zel::SendCommand(session, frame, 1);
  return 0;
}
