// Frames, checksums, reply validation, result texts, the command table and the register map: the
// parts of the link that need no line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>
#include <string>
#include <vector>

#include "link/command_table.h"
#include "link/crc16.h"
#include "link/exchange.h"
#include "link/frame.h"
#include "link/link_session.h"
#include "link/reply_reader.h"
#include "link/register_map.h"
#include "platform/serial_ports.h"
#include "tests/link/oracle.h"

namespace zel {
namespace {

using test::BitwiseCrc;
using test::Bytes;
using test::SealByOracle;

TEST(Crc16, CheckValueAndAgreementWithBitwiseForm) {
  const char* text = "123456789";
  EXPECT_EQ(Crc16Modbus(reinterpret_cast<const uint8_t*>(text), 9), 0x4B37);
  // Continuing over pieces gives the same as one pass.
  uint16_t first = Crc16Modbus(reinterpret_cast<const uint8_t*>(text), 4);
  EXPECT_EQ(Crc16Modbus(reinterpret_cast<const uint8_t*>(text) + 4, 5, first), 0x4B37);
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[size_t(i)] = uint8_t(i * 7 + 3);
  for (size_t n : {size_t(0), size_t(1), size_t(2), size_t(17), size_t(256)}) {
    Bytes piece(all.begin(), all.begin() + long(n));
    EXPECT_EQ(Crc16Modbus(piece.data(), n), BitwiseCrc(piece)) << n;
  }
}

TEST(RequestFrame, AxisPositionQueryIsTheGoldenFrame) {
  // 0C 01 00 07 01 01: marker, id 1, query, L 7, code 0x01, parameter 1; check 0x4C; CRC 0x891F.
  const Bytes golden{0x01, 0x42, 0x0C, 0x01, 0x00, 0x07, 0x01, 0x01, 0x4C, 0x1F, 0x89};
  EXPECT_EQ(BuildRequest(1, Command(Cmd::kReadAxisPositions), Bytes{0x01}), golden);
  EXPECT_EQ(BuildRequest(1, Command(Cmd::kReadAxisPulsePositions), Bytes{0x00}).size(), 11u);
}

TEST(RequestFrame, BlockAndFinishPacketsFollowTheirLayouts) {
  const uint8_t header[8] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
  const uint8_t data[3] = {0x10, 0x20, 0x30};
  // Block 258 (02 01 little-endian) of 3 bytes for command 0x82 to device 5:
  // L = 3 + 17 = 20 (0x14); byte 7 = n + 8 = 11 (0x0B); header; data.
  Bytes packet{0x0C, 0x05, 0x80, 0x14, 0x82, 0x02, 0x01, 0x0B, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 0x10, 0x20, 0x30};
  EXPECT_EQ(BuildBlockRequest(5, 0x82, 258, header, data, 3), SealByOracle(5, packet));
  // Finish of a kept transfer: L = 9, FF FF 00; a trial has 00 in byte 5. The frame is 13 bytes.
  Bytes kept = BuildFinishRequest(1, 0x81, true);
  EXPECT_EQ(kept, SealByOracle(1, {0x0C, 0x01, 0x80, 0x09, 0x81, 0xFF, 0xFF, 0x00}));
  EXPECT_EQ(kept.size(), 13u);
  EXPECT_EQ(BuildFinishRequest(1, 0x81, false), SealByOracle(1, {0x0C, 0x01, 0x80, 0x09, 0x81, 0x00, 0xFF, 0x00}));
}

TEST(RequestFrame, ControllerSideParsesWhatThePcBuildsAndRefusesDamage) {
  Bytes frame = BuildRequest(3, Command(Cmd::kSetOutput), Bytes{0x05, 0x00, 0x01, 0x00});
  ParsedRequest req;
  ASSERT_EQ(ParseRequest(frame.data(), frame.size(), req), RequestError::kNone);
  EXPECT_EQ(req.device_id, 3);
  EXPECT_EQ(req.direction, 0x80);
  EXPECT_EQ(req.code, 0xA5);
  EXPECT_EQ(req.length, 10);
  ASSERT_EQ(req.payload_size, 4u);
  EXPECT_EQ(Bytes(req.payload, req.payload + 4), (Bytes{0x05, 0x00, 0x01, 0x00}));

  struct Case {
    const char* what;
    size_t byte;
    uint8_t value;
    RequestError expected;
  } cases[] = {
      {"function code", 1, 0x43, RequestError::kBadFunction},
      {"marker", 2, 0x0D, RequestError::kBadMarker},
      {"length", 5, 0x0B, RequestError::kBadLength},
      {"packet check", 11, 0x00, RequestError::kBadPacketCheck},
  };
  for (const Case& c : cases) {
    Bytes bad = frame;
    bad[c.byte] = c.value == bad[c.byte] ? uint8_t(c.value + 1) : c.value;
    // Re-seal the frame CRC so that only the damaged field is wrong.
    uint16_t crc = BitwiseCrc(Bytes(bad.begin(), bad.end() - 2));
    bad[bad.size() - 2] = uint8_t(crc);
    bad[bad.size() - 1] = uint8_t(crc >> 8);
    EXPECT_EQ(ParseRequest(bad.data(), bad.size(), req), c.expected) << c.what;
  }
  Bytes bad_crc = frame;
  bad_crc.back() ^= 1;
  EXPECT_EQ(ParseRequest(bad_crc.data(), bad_crc.size(), req), RequestError::kBadCrc);
  EXPECT_EQ(ParseRequest(frame.data(), 9, req), RequestError::kTooShort);
}

// A reply as a controller sends it, built by the oracle: head 01 42, packet, CRC.
Bytes OracleResultReply(uint8_t code, uint8_t result) {
  return SealByOracle(1, {0x0C, 0x01, 0x00, 0x07, code, result});
}

// Validation steps 1..3 as the exchanges run them on a received frame; 255 when all pass.
int Validate(const Bytes& frame, uint8_t code) {
  if (!ReplyFrameValid(frame.data(), frame.size())) return kResultTimeout;
  int check = CheckReplyPacket(frame.data() + 2, frame.size() - 4, code, PacketLengthFrom::kLengthByte);
  return check ? check : frame[2 + kPktResult];
}

TEST(ReplyValidation, EverySingleFlippedBitFailsTheAttempt) {
  const Bytes reply = OracleResultReply(0xA5, 0xFF);
  ASSERT_EQ(Validate(reply, 0xA5), 255);
  ASSERT_EQ(BuildResultReply(1, 0xA5, 0xFF), reply);
  for (size_t bit = 0; bit < reply.size() * 8; ++bit) {
    Bytes bad = reply;
    bad[bit / 8] ^= uint8_t(1u << (bit % 8));
    EXPECT_NE(Validate(bad, 0xA5), 255) << "bit " << bit;
  }
}

TEST(ReplyValidation, ShortFramesWrongEchoAndBadCheckByte) {
  // Exactly 4 bytes, even a valid CRC pair: too short.
  Bytes four{0x01, 0x42, 0, 0};
  uint16_t crc = BitwiseCrc({0x01, 0x42});
  four[2] = uint8_t(crc);
  four[3] = uint8_t(crc >> 8);
  EXPECT_FALSE(ReplyFrameValid(four.data(), four.size()));
  // Valid CRC, another command's echo: code 6.
  EXPECT_EQ(Validate(OracleResultReply(0xA4, 0xFF), 0xA5), kResultTimeout);
  // Valid frame CRC over a packet whose check byte is wrong: code 1.
  Bytes packet{0x0C, 0x01, 0x00, 0x07, 0xA5, 0xFF, 0x00};
  packet.back() = uint8_t(BitwiseCrc(Bytes(packet.begin(), packet.end() - 1)) + 1);
  Bytes frame{0x01, 0x42};
  frame.insert(frame.end(), packet.begin(), packet.end());
  crc = BitwiseCrc(frame);
  frame.push_back(uint8_t(crc));
  frame.push_back(uint8_t(crc >> 8));
  EXPECT_EQ(Validate(frame, 0xA5), kResultChecksum);
  // A length byte pointing past the packet cannot be checked: code 1, never a read past the end.
  Bytes long_len = SealByOracle(1, {0x0C, 0x01, 0x00, 0xF0, 0xA5, 0xFF});
  EXPECT_EQ(Validate(long_len, 0xA5), kResultChecksum);
}

// A data packet of `items` bytes after offset 10 with the given count and length bytes.
Bytes DataPacket(uint8_t count, uint8_t length_byte, size_t item_bytes) {
  Bytes p{0x0C, 0x01, 0x00, length_byte, 0x0A, 0xFF, count, 0, 0, 0};
  for (size_t i = 0; i < item_bytes; ++i) p.push_back(uint8_t(i + 1));
  p.push_back(0);  // check byte (not examined by the count)
  return p;
}

TEST(ReplyValidation, DataItemCount) {
  struct Case {
    const char* what;
    uint8_t count;
    int length_delta;  // length byte = received length + delta
    size_t item_bytes, item_size;
    int max;
    int expected;
  } cases[] = {
      {"count as sent", 3, 0, 6, 2, 0, 3},
      {"cut to the maximum: 5 items, max 3", 5, 0, 20, 4, 3, 3},
      {"length byte 2 short adds 2 items", 4, -2, 6, 1, 0, 6},
      {"length byte 1 long takes one away", 3, +1, 6, 2, 0, 2},
      {"count larger than the items received is cut to them", 9, 0, 8, 4, 0, 2},
      {"never below zero", 0, +5, 4, 2, 0, 0},
  };
  for (const Case& c : cases) {
    Bytes p = DataPacket(c.count, 0, c.item_bytes);
    p[kPktLength] = uint8_t(int(p.size()) + c.length_delta);
    EXPECT_EQ(DataReplyItemCount(p.data(), p.size(), c.item_size, c.max), c.expected) << c.what;
  }
}

TEST(ResultTexts, EachCodeSetsItsTextAndIsNormalised) {
  struct Case {
    int code;
    const char* text;
    int returned;
  } cases[] = {
      {0, "指令执行失败！\r\n", 0},       {1, "校验错误！\r\n", 1},         {2, "错误的指令！\r\n", 2},
      {3, "还有主程序在运行！\r\n", 3},   {4, "没有程序运行！\r\n", 4},     {5, "没有程序可运行！\r\n", 5},
      {6, "通信超时！\r\n", 6},           {8, "密码错误！\r\n", 8},         {9, "调试正在执行中...\r\n", 9},
      {240, "设备已断开连接！\r\n", 240}, {255, "指令执行成功！\r\n", 255}, {100, "", 6},
      {10, "", 6},
  };
  LinkSession session;
  for (const Case& c : cases) {
    session.ResultText(kResultPassword);  // some text before
    EXPECT_EQ(session.ResultText(c.code), c.returned) << c.code;
    EXPECT_EQ(session.LastResultText(), c.text) << c.code;
  }
  session.ResultText(kResultChecksum);
  EXPECT_EQ(session.ResultText(7), 7);
  EXPECT_EQ(session.LastResultText(), "校验错误！\r\n");
  // A failed command shows the last-result text, or the send failure when the exchange left none.
  EXPECT_EQ(FailureText(session), "校验错误！\r\n");
  session.ResultText(100);
  EXPECT_EQ(FailureText(session), "指令发送失败！");
  // Sessions keep their own texts.
  LinkSession other;
  EXPECT_EQ(other.LastResultText(), "");
  EXPECT_EQ(FailureText(other), "指令发送失败！");
}

TEST(LinkCounters, CountingRule) {
  LinkSession session;
  EXPECT_FALSE(session.CountResult(6));
  EXPECT_FALSE(session.CountResult(1));
  EXPECT_FALSE(session.CountResult(240));  // a closed port is not counted
  EXPECT_EQ(session.ConsecutiveFailures(), 2);
  EXPECT_EQ(session.TotalFailures(), 2);
  EXPECT_TRUE(session.CountResult(255));
  EXPECT_EQ(session.ConsecutiveFailures(), 0);
  EXPECT_EQ(session.TotalFailures(), 2);
}

TEST(CommandTable, RowsAsTheControllerSelectsThem) {
  // Code 0x01 carries two queries told apart by the parameter byte.
  EXPECT_EQ(FindCommand(0x01, 7, 1)->id, Cmd::kReadAxisPositions);
  EXPECT_EQ(FindCommand(0x01, 7, 0)->id, Cmd::kReadAxisPulsePositions);
  EXPECT_EQ(FindCommand(0x01, 7, 2), nullptr);
  // WriteRegister takes L 14 or 18, nothing else.
  EXPECT_EQ(FindCommand(0xA0, 14, -1)->id, Cmd::kWriteRegister);
  EXPECT_EQ(FindCommand(0xA0, 18, -1)->id, Cmd::kWriteRegister);
  EXPECT_EQ(FindCommand(0xA0, 16, -1), nullptr);
  // Block transfers have any L.
  EXPECT_EQ(FindCommand(0x82, 73, -1)->id, Cmd::kTransferParameters);
  // WriteSlaveRegister changes something yet answers with a data reply.
  const CommandRow& slave = Command(Cmd::kWriteSlaveRegister);
  EXPECT_EQ(slave.direction, 0x80);
  EXPECT_EQ(slave.reply, ReplyKind::kData);
  EXPECT_EQ(slave.wait, 100);
  EXPECT_EQ(FindCommand(0x55, 7, 1), nullptr);
}

TEST(RegisterMap, LookupByName) {
  struct Case {
    const char* name;
    int index;
    uint16_t address;
    uint16_t length;
    bool global;
  } cases[] = {
      {"mcstgvel", 0, 0x006, 2, false},
      {"comdog", 261, 0x2bf, 1, true},
      {"gearratio", -2, 0x0af, 3, false},
      {"fwversion", -2, 0x1ff, 1, true},
      {"user48b1", -2, 0x154, 3, true},
  };
  for (const Case& c : cases) {
    int i = FindRegister(c.name);
    ASSERT_GE(i, 0) << c.name;
    if (c.index != -2) {
      EXPECT_EQ(i, c.index) << c.name;
    }
    EXPECT_EQ(RegisterAt(i).address, c.address) << c.name;
    EXPECT_EQ(RegisterAt(i).length_code, c.length) << c.name;
    EXPECT_EQ(RegisterAt(i).IsGlobal(), c.global) << c.name;
  }
  EXPECT_TRUE(RegisterAt(FindRegister("fwversion")).IsReadOnly());
  EXPECT_EQ(FindRegister("MCSTGVEL"), -1);
  EXPECT_EQ(FindRegister(""), -1);
  EXPECT_EQ(FindRegister("mcstgve"), -1);
  int counter = FindRegister("counter"), clear = FindRegister("clrcounter");
  EXPECT_NE(counter, clear);
  EXPECT_EQ(RegisterAt(counter).address, 0x21d);
  EXPECT_EQ(RegisterAt(clear).address, 0x21d);
  // The terminating entry stands for no register.
  EXPECT_STREQ(RegisterAt(262).name, "");
  EXPECT_EQ(RegisterAt(262).address, 0);
  EXPECT_EQ(RegisterAt(262).length_code, 0);
  EXPECT_EQ(RegisterAt(-1).length_code, 0);
}

TEST(SerialPorts, NumberRuleAndPortsFile) {
  struct Case {
    const char* path;
    int number;
  } cases[] = {{"/dev/ttyS0", 1}, {"/dev/ttyS11", 12}, {"/dev/ttyUSB0", 33}, {"/dev/ttyACM2", 67},
               {"/dev/ttyS32", 0}, {"/dev/pts/3", 0},    {"/dev/ttyUSBx", 0}, {"ttyS0", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ComNumberOfDevice(c.path), c.number) << c.path;
  }

  auto entries = ParsePortsIni(
      "[OTHER]\r\nCOM5=/dev/null\r\n[PORTS]\r\nCOM12 = /dev/pts/7\r\nCOM0=/dev/x\r\nCOMx=/dev/y\r\nCOM3=\r\n"
      "COM12=/dev/second\r\n; note\r\nCOM40=/dev/serial/by-id/usb-x\r\n"
      // Ports on serial device servers, the second with the name the lists show for it.
      "COM101=tcp://10.0.0.7:4001\r\nCOM102 = rfc2217://box3:2002?slack=40   压装线 3号\r\n");
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].number, 12);
  EXPECT_EQ(entries[0].name, "COM12");
  EXPECT_EQ(entries[0].path, "/dev/pts/7");
  EXPECT_EQ(entries[1].number, 40);
  EXPECT_EQ(entries[2].name, "COM101");
  EXPECT_EQ(entries[2].path, "tcp://10.0.0.7:4001");
  EXPECT_EQ(entries[3].number, 102);
  EXPECT_EQ(entries[3].name, "压装线 3号");
  EXPECT_EQ(entries[3].path, "rfc2217://box3:2002?slack=40");
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

// A line that answers each request with the next scripted reply frame (empty: silence, reported at
// once) and keeps the requests it was given.
class ScriptedLine : public ByteLine {
 public:
  std::vector<Bytes> replies;
  std::vector<Bytes> requests;
  bool open = true;

  bool IsOpen() const override { return open; }
  void Close() override { open = false; }
  void Flush() override {}
  int Write(const uint8_t* frame, size_t size, const Deadline&) override {
    if (!open) return EIO;
    requests.emplace_back(frame, frame + size);
    current_ = next_ < replies.size() ? replies[next_++] : Bytes{};
    return 0;
  }
  LineRead Read(uint8_t* buffer, size_t capacity, const Deadline&, size_t& got) override {
    got = std::min(capacity, current_.size());
    if (got == 0) return LineRead::kSilent;
    std::memcpy(buffer, current_.data(), got);
    current_.erase(current_.begin(), current_.begin() + long(got));
    return LineRead::kData;
  }
  Deadline::Clock::duration CharacterTime() const override { return {}; }

 private:
  size_t next_ = 0;
  Bytes current_;
};

class Exchanges : public ::testing::Test {
 protected:
  void SetUp() override {
    ExchangeOptions options;
    options.finish_pause_ms = 1;
    session_.SetOptions(options);
    Fresh();
  }
  // A new scripted line in place of the last one.
  ScriptedLine& Fresh(bool open = true) {
    auto line = std::make_unique<ScriptedLine>();
    line->open = open;
    line_ = line.get();
    session_.AttachLine(std::move(line), 1, 115200);
    return *line_;
  }
  LinkSession session_;
  ScriptedLine* line_ = nullptr;
};

// Items 01 02 .. 14: five 4-byte items.
Bytes Pattern20() {
  Bytes b(20);
  for (size_t i = 0; i < b.size(); ++i) b[i] = uint8_t(i + 1);
  return b;
}

// Data reply by the oracle: 0C 01 00 L code result count 0 0 0 items, check byte.
Bytes OracleDataReply(uint8_t code, uint8_t count, const Bytes& items, int length_delta = 0) {
  Bytes packet{0x0C, 0x01, 0x00, uint8_t(11 + items.size() + length_delta), code, 0xFF, count, 0, 0, 0};
  packet.insert(packet.end(), items.begin(), items.end());
  return SealByOracle(1, packet);
}

TEST_F(Exchanges, ReadDataCutsToTheMaximumAndAddsTheLengthDifference) {
  const Bytes request = BuildRequest(1, Command(Cmd::kReadOutputs), Bytes{0x01});
  // Five 4-byte items, maximum 3: exactly 12 bytes and a count of 3.
  line_->replies = {OracleDataReply(0x0A, 5, Pattern20())};
  uint8_t dest[32];
  std::memset(dest, 0xEE, sizeof dest);
  int count = -1;
  EXPECT_EQ(ReadData(session_, request, dest, sizeof dest, 4, 1, &count, 3), kResultOk);
  EXPECT_EQ(count, 3);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(dest[i], uint8_t(i + 1)) << i;
  EXPECT_EQ(dest[12], 0xEE);

  // Length byte 2 smaller than the packet received: 2 more items than the count byte says.
  Fresh();
  line_->replies = {OracleDataReply(0x0A, 3, Bytes{1, 2, 3, 4, 5}, -2)};
  EXPECT_EQ(ReadData(session_, request, dest, sizeof dest, 1, 1, &count, 0), kResultOk);
  EXPECT_EQ(count, 5);

  // Never more than the destination holds.
  Fresh();
  line_->replies = {OracleDataReply(0x0A, 5, Pattern20())};
  uint8_t small[8];
  EXPECT_EQ(ReadData(session_, request, small, sizeof small, 4, 1, &count, 0), kResultOk);
  EXPECT_EQ(count, 2);
}

TEST_F(Exchanges, AttemptsRetriesAndClosedLine) {
  const Bytes request = BuildRequest(1, Command(Cmd::kSetOutput), Bytes{0, 0, 1, 0});
  // Silence, a bad check byte, then success: three writes, success.
  Bytes bad = OracleResultReply(0xA5, 0xFF);
  bad[8] ^= 0x01;  // packet check byte
  uint16_t crc = BitwiseCrc(Bytes(bad.begin(), bad.end() - 2));
  bad[9] = uint8_t(crc);
  bad[10] = uint8_t(crc >> 8);
  line_->replies = {{}, bad, OracleResultReply(0xA5, 0xFF)};
  EXPECT_EQ(SendCommand(session_, request, 1), kResultOk);
  EXPECT_EQ(line_->requests.size(), 3u);
  // The last failing code comes back after three attempts: here the bad check byte.
  Fresh();
  line_->replies = {{}, {}, bad};
  EXPECT_EQ(SendCommand(session_, request, 1), kResultChecksum);
  EXPECT_EQ(session_.LastResultText(), "校验错误！\r\n");
  // Closed: 240 at once, nothing written.
  Fresh(false);
  EXPECT_EQ(SendCommand(session_, request, 1), kResultDisconnected);
  EXPECT_EQ(session_.LastResultText(), "设备已断开连接！\r\n");
  EXPECT_FALSE(FinishTransfer(session_, 0x81, true));
  EXPECT_EQ(session_.ConsecutiveFailures(), 0);
}

TEST_F(Exchanges, FinishRules) {
  // 7, 7, 255: success, nothing counted.
  line_->replies = {OracleResultReply(0x81, 7), OracleResultReply(0x81, 7), OracleResultReply(0x81, 0xFF)};
  EXPECT_TRUE(FinishTransfer(session_, 0x81, true));
  EXPECT_EQ(session_.TotalFailures(), 0);
  EXPECT_EQ(line_->requests.size(), 3u);
  // Silence twice counts one try; three tries of silence fail with the time-out text.
  Fresh();
  EXPECT_FALSE(FinishTransfer(session_, 0x81, true));
  EXPECT_EQ(line_->requests.size(), 6u);
  EXPECT_EQ(session_.TotalFailures(), 3);
  EXPECT_EQ(session_.LastResultText(), "通信超时！\r\n");
  // Code 8 three times: three tries, the password text.
  session_.ResetCounters();
  Fresh();
  line_->replies = {OracleResultReply(0x81, 8), OracleResultReply(0x81, 8), OracleResultReply(0x81, 8)};
  EXPECT_FALSE(FinishTransfer(session_, 0x81, true));
  EXPECT_EQ(line_->requests.size(), 3u);
  EXPECT_EQ(session_.LastResultText(), "密码错误！\r\n");
}


TEST_F(Exchanges, DownloaderOptions) {
  ExchangeOptions options;
  options.block_size = 192;
  options.check_echo = false;
  options.text_on_silence = false;
  options.finish_pause_ms = 1;
  session_.SetOptions(options);
  // 385 bytes go in blocks of 192, 192 and 1 (L = n + 17: 209, 209, 18).
  Bytes data(385, 0x33);
  line_->replies.assign(3, OracleResultReply(0x81, 0xFF));
  const uint8_t header[8] = {};
  EXPECT_TRUE(SendBlocks(session_, data.data(), data.size(), 0x81, header));
  ASSERT_EQ(line_->requests.size(), 3u);
  EXPECT_EQ(line_->requests[0][5], 209);
  EXPECT_EQ(line_->requests[1][5], 209);
  EXPECT_EQ(line_->requests[2][5], 18);
  // Another command's echo is accepted.
  Fresh();
  line_->replies = {OracleResultReply(0x55, 0xFF)};
  EXPECT_EQ(SendCommand(session_, BuildRequest(1, Command(Cmd::kReset), Bytes{1}), 1), kResultOk);
  // Unanswered blocks and finishes leave the text as the last reply left it.
  Fresh();
  session_.ResultText(kResultPassword);
  EXPECT_FALSE(SendBlocks(session_, data.data(), 10, 0x81, header));
  EXPECT_FALSE(FinishTransfer(session_, 0x81, true));
  EXPECT_EQ(session_.LastResultText(), "密码错误！\r\n");
}

// A line that hands out its chunks one per read, then waits out the deadline in silence; it counts
// how often a reader waited for silence.
class ChunkLine : public ByteLine {
 public:
  explicit ChunkLine(std::vector<Bytes> chunks) : chunks_(std::move(chunks)) {}
  bool IsOpen() const override { return true; }
  void Close() override {}
  void Flush() override {}
  int Write(const uint8_t*, size_t, const Deadline&) override { return 0; }
  LineRead Read(uint8_t* buffer, size_t capacity, const Deadline& deadline, size_t& got) override {
    got = 0;
    if (next_ < chunks_.size()) {
      got = std::min(capacity, chunks_[next_].size());
      std::memcpy(buffer, chunks_[next_++].data(), got);
      return LineRead::kData;
    }
    ++silent_waits;
    std::this_thread::sleep_until(deadline.At());
    return LineRead::kSilent;
  }
  Deadline::Clock::duration CharacterTime() const override { return {}; }
  int silent_waits = 0;

 private:
  std::vector<Bytes> chunks_;
  size_t next_ = 0;
};

TEST(ReplyReader, FastLineEndsAtACompleteValidFrameAndFallsBackToTheGap) {
  const Bytes reply = OracleResultReply(0xA5, 0xFF);  // 11 bytes, L = 7
  Bytes bad_crc = reply;
  bad_crc.back() ^= 0x40;
  Bytes trailing = reply;
  trailing.insert(trailing.end(), {0x55, 0x55, 0x55});
  const Bytes first(reply.begin(), reply.begin() + 4), rest(reply.begin() + 4, reply.end());
  struct Case {
    const char* name;
    std::vector<Bytes> chunks;
    bool fast;
    int delivered;
    int silent_waits;  // 0: the reply ended without waiting for silence
  } cases[] = {
      {"whole frame, gap", {reply}, false, 7, 1},
      {"whole frame, fast", {reply}, true, 7, 0},
      {"frame in two pieces, fast", {first, rest}, true, 7, 0},
      {"bad CRC, fast", {bad_crc}, true, 0, 1},
      {"bytes behind the frame, fast", {trailing}, true, 0, 1},
      {"bytes behind the frame, gap", {trailing}, false, 0, 1},
      {"four bytes only, fast", {Bytes(reply.begin(), reply.begin() + 4)}, true, 0, 1},
  };
  for (const Case& c : cases) {
    ChunkLine line(c.chunks);
    uint8_t packet[kMaxReplyPacket];
    ReplyRead read = ReadReplyFrame(line, std::chrono::milliseconds(5), 1, c.fast, packet);
    EXPECT_EQ(read.packet_size, c.delivered) << c.name;
    EXPECT_EQ(line.silent_waits, c.silent_waits) << c.name;
    if (c.delivered) {
      EXPECT_EQ(packet[kPktCode], 0xA5) << c.name;
    }
  }
}

}  // namespace
}  // namespace zel
