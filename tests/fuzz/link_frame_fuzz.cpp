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
#include "link/transport.h"

namespace {

// A line that answers every request with the fuzzer's bytes, as the port would deliver them.
class FuzzLine : public zel::FrameTransport {
 public:
  FuzzLine(const uint8_t* data, size_t size) : data_(data), size_(size < zel::kMaxReplyFrame ? size : zel::kMaxReplyFrame) {}
  bool IsOpen() const override { return true; }
  bool WriteFrame(const uint8_t*, size_t) override { return true; }
  int ReadReply(uint8_t* packet, int) override {
    if (size_ < 5 || !zel::ReplyFrameValid(data_, size_)) return 0;
    std::memcpy(packet, data_ + 2, size_ - 4);
    return int(size_ - 4);
  }

 private:
  const uint8_t* data_;
  size_t size_;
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
  std::vector<uint8_t> reply(data, data + (size < zel::kMaxReplyFrame ? size : zel::kMaxReplyFrame));
  if (reply.size() >= 5 && (reply[0] & 1)) {
    uint16_t crc = zel::Crc16Modbus(reply.data(), reply.size() - 2);
    reply[reply.size() - 2] = uint8_t(crc);
    reply[reply.size() - 1] = uint8_t(crc >> 8);
  }
  FuzzLine line(reply.data(), reply.size());
  zel::SetExchangeTransport(&line);
  zel::ExchangeOptions options;
  options.finish_pause_ms = 0;
  zel::SetExchangeOptions(options);
  const std::vector<uint8_t> frame = zel::BuildRequest(1, zel::Command(zel::Cmd::kReadOutputs), {0x01});
  uint8_t dest[6];
  int count = 0;
  zel::ReadData(frame, dest, sizeof dest, 2, 1, &count, 0);
  if (count < 0 || size_t(count) * 2 > sizeof dest) std::abort();
  zel::SendCommand(frame, 1);
  zel::SetExchangeTransport(nullptr);
  return 0;
}
