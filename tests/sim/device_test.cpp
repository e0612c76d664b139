// The simulated controller's side of the line: reply layout, cutting frames out of a dirty byte
// stream, and scripted faults.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "link/crc16.h"
#include "sim/faults.h"
#include "tests/sim/sim_frames.h"

namespace zel::sim::test {
namespace {

// The axis-position query to device 1, as the protocol documents it byte for byte.
const std::vector<uint8_t> kAxisPositionQuery = {0x01, 0x42, 0x0C, 0x01, 0x00, 0x07, 0x01, 0x01, 0x4C, 0x1F, 0x89};

void ExpectSealed(const std::vector<uint8_t>& frame) {
  ASSERT_GE(frame.size(), 9u);
  size_t packet_size = frame.size() - 4;
  EXPECT_EQ(frame[kReplyLength], packet_size);
  // Packet check byte: low byte of the CRC over the packet without it; frame CRC low byte first.
  EXPECT_EQ(frame[frame.size() - 3], uint8_t(Crc16Modbus(frame.data() + 2, packet_size - 1)));
  uint16_t crc = Crc16Modbus(frame.data(), frame.size() - 2);
  EXPECT_EQ(frame[frame.size() - 2], uint8_t(crc));
  EXPECT_EQ(frame[frame.size() - 1], uint8_t(crc >> 8));
}

TEST(SimReply, DataReplyLayoutByHand) {
  SimFixture sim;
  Reply r = sim.Send(kAxisPositionQuery);
  // 4 axes × 8-byte positions: packet L = 10 + 32 + 1 = 43 = 0x2B, frame 47 bytes.
  ASSERT_EQ(r.bytes.size(), 47u);
  const std::vector<uint8_t> head = {0x01, 0x42, 0x0C, 0x01, 0x00, 0x2B, 0x01, 0xFF, 0x04, 0x00, 0x00, 0x00};
  EXPECT_EQ(std::vector<uint8_t>(r.bytes.begin(), r.bytes.begin() + 12), head);
  ExpectSealed(r.bytes);

  // Device info of firmware 0x02030000, date 0x20181117, model 0x804A: three u32 items, L = 10 + 12 + 1 = 0x17.
  r = sim.Send(Cmd::kReadDeviceInfo, {1});
  const std::vector<uint8_t> info = {0x01, 0x42, 0x0C, 0x01, 0x00, 0x17, 0x0E, 0xFF, 0x03, 0x00, 0x00, 0x00,
                                     0x00, 0x00, 0x03, 0x02, 0x17, 0x11, 0x18, 0x20, 0x4A, 0x80, 0x00, 0x00};
  ASSERT_EQ(r.bytes.size(), info.size() + 3);
  EXPECT_EQ(std::vector<uint8_t>(r.bytes.begin(), r.bytes.begin() + long(info.size())), info);
  ExpectSealed(r.bytes);
}

TEST(SimReply, CommandRepliesAndRefusals) {
  SimFixture sim;
  // SetOutput 5 on: a result-only reply of 11 bytes, packet L = 7.
  Reply r = sim.Send(Cmd::kSetOutput, {5, 0, 1, 0});
  ASSERT_EQ(r.bytes.size(), 11u);
  EXPECT_EQ(std::vector<uint8_t>(r.bytes.begin(), r.bytes.begin() + 8),
            (std::vector<uint8_t>{0x01, 0x42, 0x0C, 0x01, 0x00, 0x07, 0xA5, 0xFF}));
  ExpectSealed(r.bytes);

  struct Case {
    const char* what;
    std::vector<uint8_t> frame;
    int result;
  };
  uint8_t no_payload[1] = {0};
  std::vector<uint8_t> bad_check = Request(Cmd::kReadInputs, {1});
  bad_check[bad_check.size() - 3] ^= 0xFF;  // packet check byte, then the frame CRC made valid again
  uint16_t crc = Crc16Modbus(bad_check.data(), bad_check.size() - 2);
  bad_check[bad_check.size() - 2] = uint8_t(crc);
  bad_check[bad_check.size() - 1] = uint8_t(crc >> 8);
  const Case cases[] = {
      {"unknown code", BuildRawRequest(1, 0x00, 0x55, no_payload, 1), 2},
      {"query with the wrong length", BuildRawRequest(1, 0x00, 0x08, no_payload, 0), 2},
      {"command sent as a query", BuildRawRequest(1, 0x00, 0x95, no_payload, 1), 2},
      {"position query with parameter 2", BuildRawRequest(1, 0x00, 0x01, std::vector<uint8_t>{2}.data(), 1), 2},
      {"packet check byte wrong under a good CRC", bad_check, 1},
  };
  for (const Case& c : cases) {
    Reply reply = sim.Send(c.frame);
    ASSERT_EQ(reply.bytes.size(), 11u) << c.what;
    EXPECT_EQ(reply.bytes[kReplyCode], c.frame[2 + 4]) << c.what;
    EXPECT_EQ(reply.bytes[kReplyResult], c.result) << c.what;
  }
}

TEST(SimReply, SilentForOtherDevicesAndBadCrc) {
  SimFixture sim;
  std::vector<uint8_t> other = Request(Cmd::kReadInputs, {1}, 2);
  std::vector<uint8_t> broken = kAxisPositionQuery;
  broken[9] ^= 0x01;
  EXPECT_TRUE(sim.Send(other).bytes.empty());
  EXPECT_TRUE(sim.Send(broken).bytes.empty());
  EXPECT_EQ(sim.device.foreign_frames(), 1u);
  EXPECT_EQ(sim.device.requests_total(), 0u);

  // A controller set to id 7 answers id 7 only.
  SimFixture seven(Identity{0x804A, 7, 0x02030000, 0x20181117});
  EXPECT_TRUE(seven.Send(kAxisPositionQuery).bytes.empty());
  EXPECT_EQ(seven.Send(Request(Cmd::kReadInputs, {1}, 7)).bytes[kReplyResult], 255);
}

// ---- The byte stream ---------------------------------------------------------------------------

struct StreamCase {
  const char* what;
  std::vector<uint8_t> before;  // bytes that arrive in front of a good frame
  int replies_before;           // replies those bytes deserve
};

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(SimStream, GoodFrameIsFoundBehindAnyDirt) {
  std::mt19937 rng(7);
  std::vector<uint8_t> garbage(300);
  for (uint8_t& b : garbage) b = uint8_t(rng());
  std::vector<uint8_t> bad_crc = kAxisPositionQuery;
  bad_crc.back() ^= 0x80;
  std::vector<uint8_t> half(kAxisPositionQuery.begin(), kAxisPositionQuery.begin() + 6);
  // A head announcing L = 255: it would need 259 bytes that never come.
  const std::vector<uint8_t> oversized = {0x01, 0x42, 0x0C, 0x01, 0x80, 0xFF, 0x81, 0x00};
  std::vector<uint8_t> foreign = Request(Cmd::kReadInputs, {1}, 9);
  std::vector<uint8_t> good = Request(Cmd::kReadOutputs, {1});

  const StreamCase cases[] = {
      {"random garbage", garbage, 0},
      {"frame with a bad CRC", bad_crc, 0},
      {"half frame", half, 0},
      {"head with an oversized length", oversized, 0},
      {"frame for another device", foreign, 0},
      {"zero bytes", std::vector<uint8_t>(64, 0), 0},
      {"a good frame first", good, 1},
      {"everything at once", Concat({garbage, half, bad_crc, oversized, foreign, good}), 1},
  };
  for (const StreamCase& c : cases) {
    SimFixture sim;
    std::vector<uint8_t> stream = Concat({c.before, kAxisPositionQuery});
    std::vector<Reply> replies;
    sim.device.Receive(stream.data(), stream.size(), sim.now, replies);
    ASSERT_EQ(replies.size(), size_t(c.replies_before + 1)) << c.what;
    EXPECT_EQ(replies.back().bytes[kReplyCode], 0x01) << c.what;
    EXPECT_EQ(replies.back().bytes[kReplyResult], 255) << c.what;
  }
}

TEST(SimStream, FramesInPiecesAndHalfFrameGivenUpAfterSilence) {
  SimFixture sim;
  std::vector<Reply> replies;
  // One byte at a time, as a slow line would deliver it.
  for (uint8_t b : kAxisPositionQuery) sim.device.Receive(&b, 1, sim.now, replies);
  ASSERT_EQ(replies.size(), 1u);

  // A half frame alone stays buffered until the silent gap has passed, then is dropped.
  replies.clear();
  sim.device.Receive(kAxisPositionQuery.data(), 5, sim.now, replies);
  EXPECT_TRUE(replies.empty());
  ASSERT_TRUE(sim.device.Deadline().has_value());
  sim.device.Expire(sim.now + std::chrono::milliseconds(5), replies);
  EXPECT_TRUE(sim.device.Deadline().has_value());
  sim.device.Expire(sim.now + RequestAssembler::kSilentGap, replies);
  EXPECT_FALSE(sim.device.Deadline().has_value());
  EXPECT_TRUE(replies.empty());
  sim.device.Receive(kAxisPositionQuery.data(), kAxisPositionQuery.size(), sim.now, replies);
  EXPECT_EQ(replies.size(), 1u);
}

TEST(SimStream, FloodIsAnsweredFrameByFrame) {
  SimFixture sim;
  std::vector<uint8_t> flood;
  for (int i = 0; i < 2000; ++i) flood.insert(flood.end(), kAxisPositionQuery.begin(), kAxisPositionQuery.end());
  std::vector<Reply> replies;
  // Delivered in odd-sized chunks that cut frames anywhere.
  for (size_t at = 0; at < flood.size(); at += 97)
    sim.device.Receive(flood.data() + at, std::min<size_t>(97, flood.size() - at), sim.now, replies);
  EXPECT_EQ(replies.size(), 2000u);
  EXPECT_EQ(sim.device.requests(0x01), 2000u);
  EXPECT_EQ(sim.device.skipped_bytes(), 0u);
}

// ---- Faults ------------------------------------------------------------------------------------

TEST(SimFaults, EachKindSpoilsTheReplyAsNamed) {
  struct Case {
    const char* rule;
    bool reply;           // any bytes at all
    size_t size;          // reply frame size when there is one
    int code;             // echoed code at reply byte 6
    int result;           // reply byte 7
    bool runs;            // the command took effect (output 5 switched on)
    int delay_ms;
    bool closes;
  };
  const Case cases[] = {
      {"drop", false, 0, 0, 0, true, 0, false},
      {"busy", true, 11, 0xA5, 7, false, 0, false},
      {"result,value=3", true, 11, 0xA5, 3, false, 0, false},
      {"echo", true, 11, 0xA6, 255, false, 0, false},
      {"late,ms=250", true, 11, 0xA5, 255, true, 250, false},
      {"flip,byte=7,bit=1", true, 11, 0xA5, 0xFD, true, 0, false},
      {"dropbyte", true, 10, 0xA5, -1, true, 0, false},
      {"close", false, 0, 0, 0, false, 0, true},
  };
  for (const Case& c : cases) {
    SimFixture sim;
    FaultRule rule;
    std::string error;
    ASSERT_TRUE(ParseFaultRule(c.rule, rule, error)) << c.rule << ": " << error;
    sim.device.faults().Add(rule);
    Reply r = sim.Send(Cmd::kSetOutput, {5, 0, 1, 0});
    EXPECT_EQ(!r.bytes.empty(), c.reply) << c.rule;
    EXPECT_EQ(r.close_line, c.closes) << c.rule;
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(r.delay).count(), c.delay_ms) << c.rule;
    if (c.reply) {
      ASSERT_EQ(r.bytes.size(), c.size) << c.rule;
      EXPECT_EQ(r.bytes[kReplyCode], c.code) << c.rule;
      if (c.result >= 0) {
        EXPECT_EQ(r.bytes[kReplyResult], c.result) << c.rule;
      }
    }
    EXPECT_EQ(sim.device.controller().outputs == (uint64_t(1) << 5), c.runs) << c.rule;
    EXPECT_EQ(sim.device.faults().FiredTotal(), 1) << c.rule;
    // Fired once by default: the next request is answered normally.
    EXPECT_EQ(sim.Result(Cmd::kSetOutput, {5, 0, 0, 0}), 255) << c.rule;
  }
}

TEST(SimFaults, RulesWaitForTheirCodeSkipAndCount) {
  SimFixture sim;
  FaultRule rule;
  std::string error;
  // Busy twice for the third and fourth output query; other commands pass untouched.
  ASSERT_TRUE(ParseFaultRule("busy,code=0x0A,skip=2,times=2", rule, error));
  sim.device.faults().Add(rule);
  std::vector<int> results;
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(sim.Result(Cmd::kReadInputs, {1}), 255);
    results.push_back(sim.Result(Cmd::kReadOutputs, {1}));
  }
  EXPECT_EQ(results, (std::vector<int>{255, 255, 7, 7, 255, 255}));
  EXPECT_EQ(sim.device.faults().Fired(FaultKind::kBusy), 2);
  EXPECT_EQ(sim.device.faults().ArmedRules(), 0u);
  EXPECT_EQ(sim.device.requests(0x0A), 6u);

  // times=0 spoils every matching request until cleared.
  ASSERT_TRUE(ParseFaultRule("drop,times=0", rule, error));
  sim.device.faults().Add(rule);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(sim.Result(Cmd::kReadInputs, {1}), -1);
  sim.device.faults().Clear();
  EXPECT_EQ(sim.Result(Cmd::kReadInputs, {1}), 255);

  // finish=1 lets the blocks of a transfer through and spoils only its finish packet.
  ASSERT_TRUE(ParseFaultRule("busy,code=0x82,finish=1,times=2", rule, error));
  sim.device.faults().Add(rule);
  uint8_t header[8] = {};
  uint8_t data[3] = {1, 2, 3};
  EXPECT_EQ(sim.Send(BuildBlockRequest(1, 0x82, 0, header, data, 3)).bytes[kReplyResult], 255);
  for (int expected : {7, 7, 255})
    EXPECT_EQ(sim.Send(BuildFinishRequest(1, 0x82, true)).bytes[kReplyResult], expected);
}

TEST(SimFaults, RuleTextErrors) {
  const char* bad[] = {"", "nope", "drop,code=300", "drop,bogus=1", "late,ms=", "flip,bit=8", "busy,times=-1",
                       "drop,code"};
  for (const char* text : bad) {
    FaultRule rule;
    std::string error;
    EXPECT_FALSE(ParseFaultRule(text, rule, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

}  // namespace
}  // namespace zel::sim::test
