/*
 * Builds and checks the protocol's frames in memory. A request starts as a zero-filled packet from
 * StartPacket, gets its fields, receives its check byte from Seal, and is wrapped by WrapPacket
 * into id, function code, packet and CRC; controller replies take the same path through
 * ReplyFrame. On the PC side a reply is checked in order by ReplyFrameValid, then
 * CheckReplyPacket, then DataReplyItemCount. ParseRequest points into the caller's buffer instead
 * of copying it.
 */
#include "link/frame.h"

#include <algorithm>

#include "link/crc16.h"
#include "platform/bytes.h"

namespace zel {

// The check byte covers every packet byte but itself, so `length` is the full packet size
// including the check byte and must be at least 1.
uint8_t PacketCheck(const uint8_t* packet, size_t length) {
  return uint8_t(Crc16Modbus(packet, length - 1) & 0xFF);
}

// The CRC covers the device id, the function code and the whole packet; the 4 reserved bytes are
// the two head bytes and the two CRC bytes.
std::vector<uint8_t> WrapPacket(uint8_t device_id, const std::vector<uint8_t>& packet) {
  std::vector<uint8_t> frame;
  frame.reserve(packet.size() + 4);
  frame.push_back(device_id);
  frame.push_back(kFunctionCode);
  frame.insert(frame.end(), packet.begin(), packet.end());
  uint16_t crc = Crc16Modbus(frame.data(), frame.size());
  frame.push_back(uint8_t(crc & 0xFF));
  frame.push_back(uint8_t(crc >> 8));
  return frame;
}

namespace {

// Packet with header, room for the payload, and the check byte filled in by Seal.
std::vector<uint8_t> StartPacket(uint8_t device_id, uint8_t direction, uint8_t length, uint8_t code) {
  // Zero-filled, so bytes that are never set stay 0, and the last byte is left for Seal.
  std::vector<uint8_t> packet(length, 0);
  packet[kPktMarker] = kPacketMarker;
  packet[kPktDeviceId] = device_id;
  packet[kPktDirection] = direction;
  packet[kPktLength] = length;
  packet[kPktCode] = code;
  return packet;
}

void Seal(std::vector<uint8_t>& packet) { packet.back() = PacketCheck(packet.data(), packet.size()); }

}  // namespace

std::vector<uint8_t> BuildRawRequest(uint8_t device_id, uint8_t direction, uint8_t code,
                                     const uint8_t* payload, size_t payload_size) {
  // L counts five header bytes, the payload and the check byte: a 4-byte payload gives L = 10 and
  // a 14-byte frame.
  std::vector<uint8_t> packet = StartPacket(device_id, direction, uint8_t(payload_size + 6), code);
  if (payload_size) std::copy(payload, payload + payload_size, packet.begin() + kPktPayload);
  Seal(packet);
  return WrapPacket(device_id, packet);
}

std::vector<uint8_t> BuildRequest(uint8_t device_id, const CommandRow& row, const uint8_t* payload,
                                  size_t payload_size) {
  return BuildRawRequest(device_id, row.direction, row.code, payload, payload_size);
}

std::vector<uint8_t> BuildBlockRequest(uint8_t device_id, uint8_t transfer_code, uint16_t block_index,
                                       const uint8_t header[kBlockHeaderSize], const uint8_t* data,
                                       size_t size) {
  // L = n + 17: five header bytes, the two-byte index, the length byte, eight header bytes, n data
  // bytes and the check byte; 56 data bytes give L = 73, a 77-byte frame and 64 in byte 7.
  std::vector<uint8_t> packet =
      StartPacket(device_id, kDirectionCommand, uint8_t(size + kBlockPacketOverhead), transfer_code);
  PutU16(&packet[kBlkIndex], block_index);
  packet[kBlkDataLength] = uint8_t(size + kBlockHeaderSize);
  std::copy(header, header + kBlockHeaderSize, packet.begin() + kBlkHeader);
  std::copy(data, data + size, packet.begin() + kBlkData);
  Seal(packet);
  return WrapPacket(device_id, packet);
}

std::vector<uint8_t> BuildFinishRequest(uint8_t device_id, uint8_t transfer_code, bool keep) {
  // Nine bytes: the five header bytes, bytes 5 to 7 and the check byte in byte 8; the four frame
  // bytes make 13.
  std::vector<uint8_t> packet = StartPacket(device_id, kDirectionCommand, kFinishPacketLength, transfer_code);
  packet[5] = keep ? 0xFF : 0x00;
  packet[6] = 0xFF;
  packet[7] = 0x00;
  Seal(packet);
  return WrapPacket(device_id, packet);
}

RequestError ParseRequest(const uint8_t* frame, size_t size, ParsedRequest& out) {
  // Smallest request: 4 frame bytes around a packet of 6 (no payload).
  if (size < 10) return RequestError::kTooShort;
  // The CRC is checked first, so a damaged frame reports kBadCrc rather than whichever field the
  // damage hit.
  if (!ReplyFrameValid(frame, size)) return RequestError::kBadCrc;
  if (frame[1] != kFunctionCode) return RequestError::kBadFunction;
  const uint8_t* packet = frame + kFrameHeadSize;
  // The packet is the frame minus two head and two CRC bytes, and its length byte must equal that:
  // a 14-byte frame needs L = 10 and gets a payload of 4.
  size_t packet_size = size - kFrameHeadSize - kCrcSize;
  if (packet[kPktMarker] != kPacketMarker) return RequestError::kBadMarker;
  if (packet[kPktLength] != packet_size) return RequestError::kBadLength;
  if (packet[packet_size - 1] != PacketCheck(packet, packet_size)) return RequestError::kBadPacketCheck;
  out.device_id = frame[0];
  out.direction = packet[kPktDirection];
  out.length = packet[kPktLength];
  out.code = packet[kPktCode];
  out.packet = packet;
  out.payload = packet + kPktPayload;
  out.payload_size = packet_size - 6;
  return RequestError::kNone;
}

namespace {

std::vector<uint8_t> ReplyFrame(uint8_t device_id, std::vector<uint8_t> packet) {
  Seal(packet);
  return WrapPacket(device_id, packet);  // head bytes {id, 0x42}, like a request
}

}  // namespace

std::vector<uint8_t> BuildResultReply(uint8_t device_id, uint8_t code, uint8_t result) {
  std::vector<uint8_t> packet = StartPacket(device_id, kDirectionQuery, 7, code);
  packet[kPktResult] = result;
  return ReplyFrame(device_id, std::move(packet));
}

std::vector<uint8_t> BuildDataReply(uint8_t device_id, uint8_t code, uint8_t result, uint8_t item_count,
                                    const uint8_t* items, size_t items_size) {
  // The length byte holds the low 8 bits of L; the receiver counts the bytes it got.
  size_t length = kPktItems + items_size + 1;
  std::vector<uint8_t> packet = StartPacket(device_id, kDirectionQuery, uint8_t(length), code);
  // StartPacket sized the packet by the truncated length byte, and this grows it to the full
  // length: 300 item bytes give L = 311, a length byte of 55 and a 311-byte packet.
  packet.resize(length, 0);
  packet[kPktResult] = result;
  packet[kPktItemCount] = item_count;
  if (items_size) std::copy(items, items + items_size, packet.begin() + kPktItems);
  return ReplyFrame(device_id, std::move(packet));
}

bool ReplyFrameValid(const uint8_t* frame, size_t size) {
  if (size <= kFrameHeadSize + kCrcSize) return false;
  uint16_t crc = Crc16Modbus(frame, size - kCrcSize);
  return GetU16(frame + size - kCrcSize) == crc;
}

int CheckReplyPacket(const uint8_t* packet, size_t size, int expected_code, PacketLengthFrom from) {
  // Without a result byte there is nothing to check against; treat it as a broken packet.
  if (size <= kPktResult) return kResultChecksum;
  // kReceived takes the received byte count as L. kLengthByte takes byte 3, so a length byte of 20
  // with 15 bytes received fails as a checksum error.
  size_t length = from == PacketLengthFrom::kLengthByte ? packet[kPktLength] : size;
  // A length byte that points outside the received packet cannot be checked: a broken packet.
  if (length <= kPktResult || length > size) return kResultChecksum;
  if (packet[length - 1] != PacketCheck(packet, length)) return kResultChecksum;
  // The echo is compared only after the check byte has passed, so a damaged reply reports a
  // checksum failure, never a wrong echo.
  if (expected_code >= 0 && packet[kPktCode] != expected_code) return kResultTimeout;
  return 0;
}

int DataReplyItemCount(const uint8_t* packet, size_t size, size_t item_size, int max_items) {
  if (size <= kPktItemCount || item_size == 0) return 0;
  // Signed arithmetic lets bytes received beyond the length byte add to the count, and a shorter
  // reception subtract from it, without wrapping.
  long count = long(packet[kPktItemCount]) + (long(size) - long(packet[kPktLength]));
  if (max_items != 0 && count > max_items) count = max_items;
  // Items lie between offset 10 and the check byte; a count beyond them is not delivered.
  long room = size > kPktItems + 1 ? long((size - kPktItems - 1) / item_size) : 0;
  count = std::min(count, room);
  return count < 0 ? 0 : int(count);
}

}  // namespace zel
