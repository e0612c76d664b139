#pragma once
// Request and reply frames of the controller protocol, for both ends of the line. Pure functions:
// no I/O, no global state, so the editor, the downloader and the simulator share them.
//
// Request frame:  device id, 0x42, packet (L bytes), CRC-16/MODBUS of the L + 2 bytes before it (low first).
// Packet:         0x0C, device id, direction, L, command code, payload (L - 6), check byte.
// Reply frame:    two head bytes, reply packet, CRC over everything before it.
// Reply packet:   3 bytes, L, echoed code, result code, [item count, 3 bytes, items], check byte.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/command_table.h"

namespace zel {

constexpr uint8_t kFunctionCode = 0x42;
constexpr uint8_t kPacketMarker = 0x0C;
constexpr size_t kMaxRequestFrame = 256;  // transmit buffer
constexpr size_t kMaxReplyFrame = 512;    // receive buffer; the reply is cut there
constexpr size_t kFrameHeadSize = 2;  // device id and function code (a reply's two head bytes)
constexpr size_t kCrcSize = 2;        // CRC-16 at the end of every frame
constexpr size_t kMaxReplyPacket = kMaxReplyFrame - kFrameHeadSize - kCrcSize;

// Packet offsets (request and reply).
constexpr size_t kPktMarker = 0;
constexpr size_t kPktDeviceId = 1;
constexpr size_t kPktDirection = 2;
constexpr size_t kPktLength = 3;
constexpr size_t kPktCode = 4;
constexpr size_t kPktPayload = 5;
constexpr size_t kPktResult = 5;     // reply
constexpr size_t kPktItemCount = 6;  // data reply
constexpr size_t kPktItems = 10;     // data reply

// Block transfers.
constexpr size_t kBlockDataSize = 56;
constexpr size_t kBlockHeaderSize = 8;          // password bytes in front of the data of every block
constexpr size_t kBlockPacketOverhead = 17;     // L = n + 17
constexpr uint8_t kFinishPacketLength = 9;      // finish frame: 13 bytes
constexpr size_t kBlkIndex = 5;                 // u16
constexpr size_t kBlkDataLength = 7;            // n + 8
constexpr size_t kBlkHeader = 8;
constexpr size_t kBlkData = 16;

// Result codes of reply byte 5, and the PC-side codes that share their numbering.
enum ResultCode : int {
  kResultFailed = 0,
  kResultChecksum = 1,      // also a bad reply check byte
  kResultBadCommand = 2,
  kResultMainRunning = 3,
  kResultNotRunning = 4,
  kResultNothingToRun = 5,
  kResultTimeout = 6,       // also no valid reply, wrong echo
  kResultBusy = 7,
  kResultPassword = 8,
  kResultDebugging = 9,
  kResultDisconnected = 240,  // port not open
  kResultOk = 255,
};

// Low byte of CRC-16/MODBUS over packet bytes 0 .. L - 2.
uint8_t PacketCheck(const uint8_t* packet, size_t length);

// Wraps a complete packet (with its check byte) into a request frame: id, 0x42, packet, CRC.
std::vector<uint8_t> WrapPacket(uint8_t device_id, const std::vector<uint8_t>& packet);

// Request of one command row with its payload (L - 6 bytes; the caller passes exactly that many).
std::vector<uint8_t> BuildRequest(uint8_t device_id, const CommandRow& row, const uint8_t* payload,
                                  size_t payload_size);
inline std::vector<uint8_t> BuildRequest(uint8_t device_id, const CommandRow& row,
                                         const std::vector<uint8_t>& payload) {
  return BuildRequest(device_id, row, payload.data(), payload.size());
}
// Any direction/code/payload; L = payload size + 6.
std::vector<uint8_t> BuildRawRequest(uint8_t device_id, uint8_t direction, uint8_t code,
                                     const uint8_t* payload, size_t payload_size);

// Block packet of a transfer (1 <= size <= 56 for the editor; up to 238 for other block sizes).
std::vector<uint8_t> BuildBlockRequest(uint8_t device_id, uint8_t transfer_code, uint16_t block_index,
                                       const uint8_t header[kBlockHeaderSize], const uint8_t* data,
                                       size_t size);
// Finish packet: byte 5 = 0xFF when the transfer is kept, 0x00 for a trial.
std::vector<uint8_t> BuildFinishRequest(uint8_t device_id, uint8_t transfer_code, bool keep);

// ---- Controller side -------------------------------------------------------------------------

enum class RequestError { kNone, kTooShort, kBadCrc, kBadFunction, kBadMarker, kBadLength, kBadPacketCheck };

struct ParsedRequest {
  uint8_t device_id = 0;
  uint8_t direction = 0;
  uint8_t length = 0;  // L
  uint8_t code = 0;
  const uint8_t* packet = nullptr;   // points into the frame
  const uint8_t* payload = nullptr;  // packet + 5, L - 6 bytes
  size_t payload_size = 0;
};

// Checks a received request frame (CRC, function code, marker, L against the frame size, packet
// check byte) and points into it.
RequestError ParseRequest(const uint8_t* frame, size_t size, ParsedRequest& out);

// Reply frames as the controller sends them. Head bytes are {device id, 0x42}; packet bytes 0..2
// are {0x0C, device id, 0x00}; bytes 7..9 of a data reply are zero.
std::vector<uint8_t> BuildResultReply(uint8_t device_id, uint8_t code, uint8_t result);
std::vector<uint8_t> BuildDataReply(uint8_t device_id, uint8_t code, uint8_t result, uint8_t item_count,
                                    const uint8_t* items, size_t items_size);

// ---- PC side ---------------------------------------------------------------------------------

// Step 1: at least 5 bytes and the trailing CRC matches everything before it.
bool ReplyFrameValid(const uint8_t* frame, size_t size);

// Where the reply packet's length comes from in step 2.
enum class PacketLengthFrom { kLengthByte, kReceived };

// Steps 2 and 3 on the reply packet (frame without head and CRC): returns 0 when the packet check
// byte and the echo pass, else kResultChecksum (bad check byte, or a packet too short to hold its
// result code) or kResultTimeout (another command's echo). `expected_code` below 0 skips the echo
// check. The result byte is left to the caller.
int CheckReplyPacket(const uint8_t* packet, size_t size, int expected_code, PacketLengthFrom from);

// Item count of a validated data reply: count byte + (received length - length byte), cut to
// max_items when that is not 0, to what the received packet holds from offset 10, and never below 0.
int DataReplyItemCount(const uint8_t* packet, size_t size, size_t item_size, int max_items);

}  // namespace zel
