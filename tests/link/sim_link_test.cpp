// The link against the simulator, on a pseudo-terminal over real termios and in-process, each with
// the silent-gap reader and the fast line: every command function as the controller receives it,
// the exchange rules under scripted line faults (the same result codes every way), the finish
// bounds, the broken-link rule and two threads sharing one session.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <future>
#include <sstream>
#include <thread>

#include "core/controller_rules.h"
#include "link/commands.h"
#include "link/connection.h"
#include "link/crc16.h"
#include "link/exchange.h"
#include "link/frame.h"
#include "link/link_session.h"
#include "platform/serial_line.h"
#include "tests/link/link_peer.h"
#include "tests/link/oracle.h"

namespace zel {
namespace {

using test::BitwiseCrc;
using test::Bytes;
using test::Hex;

// The request frame for device 1 by the packet table: 0C, id, direction, L = payload + 6, code,
// payload, check byte; then id, 42 in front and the CRC behind.
std::string ExpectedHex(uint8_t direction, uint8_t code, const Bytes& payload) {
  Bytes packet{0x0C, 0x01, direction, uint8_t(payload.size() + 6), code};
  packet.insert(packet.end(), payload.begin(), payload.end());
  return Hex(test::SealByOracle(1, packet));
}

std::vector<std::string> Split(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

class SimLink : public ::testing::TestWithParam<test::LinkCase> {
 protected:
  SimLink() : sim_(GetParam().peer) {}
  void StartSim(const sim::Identity& identity = sim::Identity{}) {
    ASSERT_TRUE(sim_.Start(identity)) << sim_.error();
    ASSERT_TRUE(sim_.Connect(session_)) << LastConnectErrorText(session_);
    sim_.Control("log-clear");
  }
  void SetUp() override {
    session_.SetDeviceId(1);
    ExchangeOptions options;
    options.end_at_frame = GetParam().fast;
    session_.SetOptions(options);
    session_.SetObserver(&observer_);
  }
  void TearDown() override {
    Disconnect(session_);
    sim_.Stop();
    session_.SetObserver(nullptr);
  }
  std::vector<std::string> Log() { return Split(sim_.Value("log")); }

  test::RecordingObserver observer_;
  LinkSession session_;
  test::LinkPeer sim_;
};

INSTANTIATE_TEST_SUITE_P(Lines, SimLink, ::testing::ValuesIn(test::AllLinkCases()),
                         [](const auto& info) { return test::LinkCaseName(info.param); });

const uint8_t kNoPassword[8] = {};
const uint8_t kNewPassword[8] = {'1', '2', '3', '4', '5', '6', '7', '8'};

TEST_P(SimLink, EveryCommandFunctionSendsItsRequest) {
  StartSim();
  std::vector<double> f64;
  std::vector<int32_t> i32;
  std::vector<uint16_t> u16;
  std::vector<uint8_t> u8;
  std::vector<uint32_t> u32;
  std::array<uint16_t, 2> in2;
  std::array<uint16_t, 3> out3;
  std::array<int32_t, 2> i2;
  std::array<uint32_t, 2> u2;
  double value = 0;
  DeviceInfo info;
  int32_t scalar = 0;
  JogSettings jog;
  float rate = 0;
  uint16_t mask = 0;
  SlaveReply slave;
  int32_t status = 0;
  struct Row {
    const char* name;
    std::function<bool()> call;
    uint8_t direction, code;
    Bytes payload;
  } rows[] = {
      {"ReadAxisPositions", [&] { return ReadAxisPositions(session_, f64); }, 0x00, 0x01, {0x01}},
      {"ReadAxisPulsePositions", [&] { return ReadAxisPulsePositions(session_, i32); }, 0x00, 0x01, {0x00}},
      {"ReadPulseCounters", [&] { return ReadPulseCounters(session_, i32); }, 0x00, 0x03, {0x00}},
      {"ReadRunStatus", [&] { return ReadRunStatus(session_, u8); }, 0x00, 0x06, {0x01}},
      {"ReadAxisErrors", [&] { return ReadAxisErrors(session_, u16); }, 0x00, 0x07, {0x01}},
      {"ReadInputs", [&] { return ReadInputs(session_, in2); }, 0x00, 0x08, {0x01}},
      {"ReadAxisStatus", [&] { return ReadAxisStatus(session_, u16); }, 0x00, 0x09, {0x01}},
      {"ReadOutputs", [&] { return ReadOutputs(session_, out3); }, 0x00, 0x0A, {0x01}},
      {"ReadStartPrograms", [&] { return ReadStartPrograms(session_, i2); }, 0x00, 0x0B, {0x01}},
      {"ReadRegister", [&] { return ReadRegister(session_, 0x0143, 2, 0, u16); }, 0x00, 0x0C, {0x43, 0x01, 0x02, 0x00}},
      {"ReadVariable", [&] { return ReadVariable(session_, 511, value); }, 0x00, 0x0D, {0xFF, 0x01}},
      {"ReadDeviceInfo", [&] { return ReadDeviceInfo(session_, info); }, 0x00, 0x0E, {0x01}},
      {"ReadSystemError", [&] { return ReadSystemError(session_, scalar); }, 0x00, 0x0F, {0x01}},
      {"ReadHandwheel", [&] { return ReadHandwheel(session_, i32); }, 0x00, 0x10, {0x01}},
      {"ReadPieceCounts", [&] { return ReadPieceCounts(session_, i2); }, 0x00, 0x11, {0x01}},
      {"ReadPieceTimes", [&] { return ReadPieceTimes(session_, u2); }, 0x00, 0x12, {0x01}},
      {"ReadRunTimes", [&] { return ReadRunTimes(session_, u2); }, 0x00, 0x13, {0x01}},
      {"ReadJogSettings", [&] { return ReadJogSettings(session_, jog); }, 0x00, 0x14, {0x01}},
      {"ReadCoordinateSystem", [&] { return ReadCoordinateSystem(session_, scalar); }, 0x00, 0x17, {0x01}},
      {"ReadFeedRate", [&] { return ReadFeedRate(session_, rate); }, 0x00, 0x18, {0x01}},
      {"ReadVariableBlock", [&] { return ReadVariableBlock(session_, 3, u32); }, 0x00, 0x19, {0x03}},
      {"ReadAnalogInputs", [&] { return ReadAnalogInputs(session_, u16); }, 0x00, 0x1A, {0x01}},
      {"ReadAnalogOutputs", [&] { return ReadAnalogOutputs(session_, u16); }, 0x00, 0x1B, {0x01}},
      {"ReadAnalogInputEnable", [&] { return ReadAnalogInputEnable(session_, mask); }, 0x00, 0x1C, {0x01}},
      {"ReadSlaveRegister", [&] { return ReadSlaveRegister(session_, 2, 2, 16, 0x10, slave); }, 0x00, 0x1E,
       {0x02, 0x00, 0x02, 0x00, 0x10, 0x00, 0x10, 0x00}},
      {"ReadDebugLine", [&] { return ReadDebugLine(session_, scalar); }, 0x00, 0xF8, {0x01}},
      {"StartThread", [&] { return StartThread(session_, 1); }, 0x80, 0x91, {1, 0, 0, 0, 2, 0, 0, 0}},
      {"Pause", [&] { return Pause(session_, true); }, 0x80, 0x92, {0x01}},
      {"StopThread", [&] { return StopThread(session_, 0); }, 0x80, 0x93, {0, 0, 0, 0, 1, 0, 0, 0}},
      {"EmergencyStop", [&] { return EmergencyStop(session_, false); }, 0x80, 0x94, {0x00}},
      {"Reset", [&] { return Reset(session_); }, 0x80, 0x95, {0x01}},
      {"Reload", [&] { return Reload(session_); }, 0x80, 0x96, {0x01}},
      {"SelectStartProgram", [&] { return SelectStartProgram(session_, 1, 5); }, 0x80, 0x97, {1, 0, 0, 0, 5, 0, 0, 0}},
      // 511 is an i32: -2 = FE FF FF FF; 512 an f32: 1.5f = 0x3FC00000.
      {"WriteVariable 511", [&] { return WriteVariable(session_, 511, -2); }, 0x80, 0x98, {0xFF, 0x01, 0xFE, 0xFF, 0xFF, 0xFF}},
      {"WriteVariable 512", [&] { return WriteVariable(session_, 512, 1.5); }, 0x80, 0x98, {0x00, 0x02, 0x00, 0x00, 0xC0, 0x3F}},
      // 2.0f = 0x40000000, 0.5f = 0x3F000000, -1.0f = 0xBF800000, 4.0f = 0x40800000.
      {"JogContinuous", [&] { return JogContinuous(session_, 2, 1, 2.0f); }, 0x80, 0x99, {2, 1, 0x00, 0x00, 0x00, 0x40}},
      {"JogStep", [&] { return JogStep(session_, 0.5f, 2.0f, 0, 1); }, 0x80, 0x9B, {0, 0, 0, 0x3F, 0, 0, 0, 0x40, 0, 1}},
      {"JogMoveTo", [&] { return JogMoveTo(session_, -1.0f, 4.0f, 3); }, 0x80, 0x9C, {0, 0, 0x80, 0xBF, 0, 0, 0x80, 0x40, 3}},
      {"StartHoming", [&] { return StartHoming(session_, 2); }, 0x80, 0x9E, {2, 0, 0, 0}},
      {"SetAxisPosition", [&] { return SetAxisPosition(session_, 1000, 1, 1); }, 0x80, 0x9F, {0xE8, 0x03, 0, 0, 1, 0, 1, 0}},
      {"WriteRegister 32", [&] { return WriteRegister(session_, 0x0143, 2, 0, 0x12345678); }, 0x80, 0xA0,
       {0x43, 0x01, 0x02, 0x00, 0x78, 0x56, 0x34, 0x12}},
      {"WriteRegister 48", [&] { return WriteRegister(session_, 0x0151, 3, 0, 0x123456789ABCLL); }, 0x80, 0xA0,
       {0x51, 0x01, 0x03, 0x00, 0xBC, 0x9A, 0x78, 0x56, 0x34, 0x12, 0x00, 0x00}},
      {"SelectHandwheel", [&] { return SelectHandwheel(session_, -1, 2); }, 0x80, 0xA4, {0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0}},
      {"SetOutput", [&] { return SetOutput(session_, 5, 1); }, 0x80, 0xA5, {5, 0, 1, 0}},
      {"OutputHoldMode", [&] { return OutputHoldMode(session_); }, 0x80, 0xA6, {}},
      {"SelectCoordinateSystem", [&] { return SelectCoordinateSystem(session_, 3); }, 0x80, 0xA7, {3, 0, 0, 0}},
      {"SetFeedRate", [&] { return SetFeedRate(session_, 0.5f); }, 0x80, 0xA8, {0, 0, 0, 0x3F}},
      {"AnalogTestMode", [&] { return AnalogTestMode(session_); }, 0x80, 0xA9, {1, 1, 0, 1, 0}},
      {"EnableAnalogOutput", [&] { return EnableAnalogOutput(session_, 1, 2); }, 0x80, 0xAA, {1, 1, 0, 2, 0}},
      {"EnablePwm", [&] { return EnablePwm(session_, 1, 0, 3); }, 0x80, 0xAB, {1, 1, 0, 0, 0, 3, 0}},
      {"SetAnalogOutput", [&] { return SetAnalogOutput(session_, 2048, 1); }, 0x80, 0xAC, {1, 0x00, 0x08, 1, 0}},
      {"SetPwm", [&] { return SetPwm(session_, 0x8000, 0x10000, 2); }, 0x80, 0xAD, {1, 0x00, 0x80, 0, 0, 1, 0, 2, 0}},
      {"SetGantry", [&] { return SetGantry(session_, {1, 0xFFFF, 100, 20, 0xFFFF, 0, 1}); }, 0x80, 0xAE,
       {1, 0, 0xFF, 0xFF, 100, 0, 20, 0, 0xFF, 0xFF, 0, 0, 1, 0}},
      {"SetBacklashTest", [&] { return SetBacklashTest(session_, {1, 2, 10, 20, 30, 40, 50, 60}); }, 0x80, 0xAF,
       {1, 0, 2, 0, 10, 0, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0, 40, 0, 0, 0, 50, 0, 0, 0, 60, 0, 0, 0}},
      // 22 words, words 1 and 13 (bytes 2 and 26) hold the axis.
      {"CancelLinearCompensation", [&] { return CancelLinearCompensation(session_, 3); }, 0x80, 0xB0,
       {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"WriteSlaveRegister", [&] { return WriteSlaveRegister(session_, 2, 2, 32, 0x10, 0xDEADBEEF, status); }, 0x80, 0xB2,
       {2, 0, 2, 0, 32, 0, 0x10, 0, 0xEF, 0xBE, 0xAD, 0xDE}},
      {"DebugMode", [&] { return DebugMode(session_, true); }, 0x80, 0xF6, {0x01}},
      {"DebugRun", [&] { return DebugRun(session_, 0, 4, 1); }, 0x80, 0xF7, {0, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0}},
  };
  for (Row& row : rows) {
    sim_.Control("log-clear");
    session_.ClearLastResult();
    bool ok = row.call();
    std::vector<std::string> log = Log();
    ASSERT_FALSE(log.empty()) << row.name;
    EXPECT_EQ(log.back(), ExpectedHex(row.direction, row.code, row.payload)) << row.name;
    // A reply was read and decoded: its result code set a text other than the time-out.
    EXPECT_NE(session_.LastResultText(), "通信超时！\r\n") << row.name;
    if (row.direction == 0x00) {
      EXPECT_TRUE(ok) << row.name << ": " << session_.LastResultText();
    }
  }

  // ClearCounters: three frames of eight zero bytes, in the order A1, A3, A2.
  sim_.Control("log-clear");
  EXPECT_TRUE(ClearCounters(session_));
  const Bytes zeros(8, 0);
  EXPECT_EQ(Log(), (std::vector<std::string>{ExpectedHex(0x80, 0xA1, zeros), ExpectedHex(0x80, 0xA3, zeros),
                                             ExpectedHex(0x80, 0xA2, zeros)}));

  // Password change: one block of 12 bytes (flag 1, 3 zeros, new password) behind the old password
  // (zeros), L = 12 + 17 = 29, byte 7 = 12 + 8 = 20; then the kept finish.
  sim_.Control("log-clear");
  EXPECT_TRUE(TransferDownloadPassword(session_, kNoPassword, true, kNewPassword)) << session_.LastResultText();
  Bytes block{0x00, 0x00, 20, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, '1', '2', '3', '4', '5', '6', '7', '8'};
  EXPECT_EQ(Log(), (std::vector<std::string>{ExpectedHex(0x80, 0x86, block),
                                             ExpectedHex(0x80, 0x86, {0xFF, 0xFF, 0x00})}));
  EXPECT_EQ(sim_.Value("get password"), "3132333435363738");
}

TEST_P(SimLink, RepliesAreDecodedIntoTypedValues) {
  sim::Identity identity;
  identity.model = 0x806A;
  identity.firmware = 0x02030405;
  identity.date = 0x20240102;
  StartSim(identity);
  EXPECT_EQ(ConnectedModelId(session_), 0x806Au);
  EXPECT_TRUE(observer_.connected);
  EXPECT_EQ(observer_.identity.model_id, 0x806Au);
  EXPECT_EQ(ModelName(session_.Identity().model_id), "zEL806A");
  EXPECT_EQ(FirmwareVersionText(session_.Identity().firmware), "2.3.4.5");
  EXPECT_EQ(FirmwareDateText(session_.Identity().date), "2024.01.02");

  sim_.Control("inputs 0x12345678");
  std::array<uint16_t, 2> inputs{};
  ASSERT_TRUE(ReadInputs(session_, inputs));
  EXPECT_EQ(inputs[0], 0x5678);
  EXPECT_EQ(inputs[1], 0x1234);

  // 511 travels as i32, 512 as f32, both ways.
  ASSERT_TRUE(WriteVariable(session_, 511, -2.7));
  ASSERT_TRUE(WriteVariable(session_, 512, 1.5));
  EXPECT_EQ(sim_.Number("get variable 511"), 0xFFFFFFFE);
  EXPECT_EQ(sim_.Number("get variable 512"), 0x3FC00000);
  double v511 = 0, v512 = 0;
  ASSERT_TRUE(ReadVariable(session_, 511, v511));
  ASSERT_TRUE(ReadVariable(session_, 512, v512));
  EXPECT_EQ(v511, -2.0);
  EXPECT_EQ(v512, 1.5);

  // Position reads are remembered for new arc records.
  ASSERT_TRUE(SetAxisPosition(session_, 1000, 1, 1));
  std::vector<int32_t> pulses;
  ASSERT_TRUE(ReadAxisPulsePositions(session_, pulses));
  ASSERT_EQ(pulses.size(), 6u);
  EXPECT_EQ(pulses[1], 1000);
  EXPECT_EQ(session_.LastAxisPulsePositions()[1], 1000);
  EXPECT_EQ(observer_.pulses[1], 1000);

  int32_t status = -1;
  sim_.Control("slave 7 0");
  ASSERT_TRUE(WriteSlaveRegister(session_, 7, 2, 32, 0x10, 0x01020304, status));
  EXPECT_EQ(status, 0);
  SlaveReply reply;
  ASSERT_TRUE(ReadSlaveRegister(session_, 7, 2, 32, 0x10, reply));
  EXPECT_EQ(reply.status, 0);
  EXPECT_EQ(reply.value, 0x01020304u);
  // The status item, not the result code, tells that a silent slave refused the value.
  ASSERT_TRUE(WriteSlaveRegister(session_, 9, 2, 32, 0x10, 1, status));
  EXPECT_EQ(status, 1);
}

TEST_P(SimLink, WrongEchoThreeTimesGivesTimeoutAndFlippedBitIsRetried) {
  StartSim();
  session_.ResetCounters();
  sim_.Control("fault echo,code=0xA5,times=3");
  EXPECT_FALSE(SetOutput(session_, 1, 1));
  EXPECT_EQ(session_.LastResultText(), "通信超时！\r\n");
  EXPECT_EQ(sim_.Number("count 0xA5"), 3);
  EXPECT_EQ(session_.ConsecutiveFailures(), 1);
  EXPECT_EQ(session_.TotalFailures(), 1);

  // One reply with a flipped bit: the attempt fails, the second attempt succeeds.
  sim_.Control("counters-reset");
  sim_.Control("fault flip,code=0xA5,byte=7,bit=3");
  EXPECT_TRUE(SetOutput(session_, 1, 1));
  EXPECT_EQ(sim_.Number("count 0xA5"), 2);
  EXPECT_EQ(session_.ConsecutiveFailures(), 0);

  // A controller answer other than 255 is passed on after three attempts, with its text.
  sim_.Control("counters-reset");
  sim_.Control("fault result,code=0x91,value=5,times=0");
  EXPECT_FALSE(StartThread(session_, 0));
  EXPECT_EQ(session_.LastResultText(), "没有程序可运行！\r\n");
  EXPECT_EQ(sim_.Number("count 0x91"), 3);
  sim_.Control("faults-clear");

  // ClearCounters stops at its first failing frame: 0xA3 fails, 0xA2 is never sent.
  sim_.Control("counters-reset");
  sim_.Control("fault result,code=0xA3,value=0,times=3");
  EXPECT_FALSE(ClearCounters(session_));
  EXPECT_EQ(sim_.Number("count 0xA1"), 1);
  EXPECT_EQ(sim_.Number("count 0xA3"), 3);
  EXPECT_EQ(sim_.Number("count 0xA2"), 0);
  EXPECT_EQ(session_.LastResultText(), "指令执行失败！\r\n");

  // A query fails with the time-out whatever the controller answered.
  sim_.Control("fault result,code=0x08,value=2,times=3");
  std::array<uint16_t, 2> inputs{7, 7};
  EXPECT_FALSE(ReadInputs(session_, inputs));
  EXPECT_EQ(session_.LastResultText(), "通信超时！\r\n");
  EXPECT_EQ(inputs[0], 7);  // destination unchanged
}

TEST_P(SimLink, BlocksAreSplitAt56Bytes) {
  StartSim();
  struct Case {
    size_t size;
    std::vector<int> blocks;
  } cases[] = {{112, {56, 56}}, {100, {56, 44}}, {1, {1}}};
  for (const Case& c : cases) {
    Bytes data(c.size);
    for (size_t i = 0; i < c.size; ++i) data[i] = uint8_t(i);
    sim_.Control("log-clear");
    ASSERT_TRUE(SendBlocks(session_, data.data(), data.size(), 0x82, kNewPassword)) << c.size;
    std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), c.blocks.size()) << c.size;
    for (size_t b = 0; b < log.size(); ++b) {
      // Hex offsets: packet L at frame byte 5, block index at 7..8, n + 8 at 9.
      unsigned L = std::stoul(log[b].substr(10, 2), nullptr, 16);
      unsigned index = std::stoul(log[b].substr(14, 2), nullptr, 16);
      unsigned n8 = std::stoul(log[b].substr(18, 2), nullptr, 16);
      EXPECT_EQ(int(L), c.blocks[b] + 17);
      EXPECT_EQ(index, b);
      EXPECT_EQ(int(n8), c.blocks[b] + 8);
    }
  }
  EXPECT_FALSE(SendBlocks(session_, nullptr, 0, 0x82, kNewPassword));
}

TEST_P(SimLink, FinishWaitsOutBusyAnswersWithoutCounting) {
  StartSim();
  Bytes data(112, 0x5A);
  session_.ResetCounters();
  // Two blocks go through, then the finish is answered 7, 7 and 255.
  sim_.Control("fault busy,code=0x81,skip=2,times=2");
  ASSERT_TRUE(SendBlocks(session_, data.data(), data.size(), 0x81, kNoPassword));
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(FinishTransfer(session_, 0x81, true));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1900));
  EXPECT_EQ(sim_.Number("fired busy"), 2);
  EXPECT_EQ(session_.TotalFailures(), 0);
  EXPECT_EQ(sim_.Value("part program").substr(0, 2), "1 ");

  // Code 2 ends the finish loop at once, as a failure.
  sim_.Control("fault result,code=0x81,skip=2,value=2");
  ASSERT_TRUE(SendBlocks(session_, data.data(), data.size(), 0x81, kNoPassword));
  sim_.Control("counters-reset");
  EXPECT_FALSE(FinishTransfer(session_, 0x81, false));
  EXPECT_EQ(sim_.Number("count 0x81"), 1);
}

// A controller that answers busy, or nothing, for ever: the finish gives up within its total time or
// after its busy answers, with the time-out text, and counts one failed exchange.
TEST_P(SimLink, FinishGivesUpWithinItsBounds) {
  StartSim();
  struct Case {
    const char* fault;
    int total_ms, busy_limit;
    int min_ms, max_ms;
    long finish_requests;  // -1: not checked
    bool applied;          // the controller ran the finish (its answers were lost)
  } cases[] = {
      {"busy,code=0x81,finish=1,times=0", 1500, 100, 1400, 3000, -1, false},
      {"busy,code=0x81,finish=1,times=0", 60000, 3, 100, 2000, 4, false},
      {"drop,code=0x81,finish=1,times=0", 1500, 100, 1400, 3000, -1, true},
  };
  const Bytes data(60, 0x11);
  for (const Case& c : cases) {
    ExchangeOptions options = session_.Options();
    options.finish_total_ms = c.total_ms;
    options.finish_busy_limit = c.busy_limit;
    options.finish_pause_ms = 100;
    session_.SetOptions(options);
    sim_.Control("faults-clear");
    ASSERT_TRUE(SendBlocks(session_, data.data(), data.size(), 0x81, kNoPassword)) << c.fault;
    ASSERT_EQ(sim_.Control("fault " + std::string(c.fault)), "ok");
    sim_.Control("counters-reset");
    session_.ResetCounters();
    session_.ClearLastResult();
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(FinishTransfer(session_, 0x81, true)) << c.fault;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(ms, c.min_ms) << c.fault;
    EXPECT_LE(ms, c.max_ms) << c.fault;
    EXPECT_EQ(session_.LastResultText(), "通信超时！\r\n") << c.fault;
    // Each try that ran out counts once and giving up counts the unfinished one; the first try leaves
    // half of the time for a second ask, so a silent controller is tried once or twice in the bound.
    EXPECT_GE(session_.TotalFailures(), 1) << c.fault;
    EXPECT_LE(session_.TotalFailures(), 2) << c.fault;
    if (c.finish_requests >= 0) EXPECT_EQ(sim_.Number("count 0x81"), c.finish_requests) << c.fault;
    // Busy: the part was never finished, the controller holds no program.
    if (!c.applied) EXPECT_EQ(sim_.Value("part program"), "!err none") << c.fault;
  }
}

TEST_P(SimLink, TwentyOneFailedPollsThenCheckLinkClosesThePort) {
  StartSim();
  session_.ResetCounters();
  sim_.Control("fault drop,code=0x08,times=0");
  std::array<uint16_t, 2> inputs{};
  for (int i = 0; i < 21; ++i) EXPECT_FALSE(ReadInputs(session_, inputs));
  EXPECT_EQ(session_.ConsecutiveFailures(), 21);
  EXPECT_EQ(session_.TotalFailures(), 21);
  EXPECT_TRUE(session_.IsOpen());
  EXPECT_FALSE(CheckLink(session_));
  EXPECT_FALSE(session_.IsOpen());
  EXPECT_EQ(session_.ConsecutiveFailures(), 0);
  EXPECT_EQ(ConnectedModelId(session_), 0u);
  EXPECT_FALSE(observer_.connected);
  // The next command reports the disconnected device and is not counted.
  EXPECT_FALSE(SetOutput(session_, 0, 1));
  EXPECT_EQ(session_.LastResultText(), "设备已断开连接！\r\n");
  EXPECT_EQ(session_.ConsecutiveFailures(), 0);
  EXPECT_EQ(session_.TotalFailures(), 21);
}

TEST_P(SimLink, TwentyFailuresKeepTheLink) {
  StartSim();
  session_.ResetCounters();
  sim_.Control("fault drop,code=0x08,times=60");
  std::array<uint16_t, 2> inputs{};
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(ReadInputs(session_, inputs));
  EXPECT_TRUE(CheckLink(session_));
}

TEST_P(SimLink, ExchangeOnAClosedLineDoesNotTouchTheGuard) {
  StartSim();
  Disconnect(session_);
  sim_.Control("counters-reset");
  const Bytes frame = BuildRequest(1, Command(Cmd::kSetOutput), Bytes{0, 0, 1, 0});
  // An exchange on the closed line must neither block nor keep the guard: a close from another
  // thread (which takes the guard) still completes at once.
  uint8_t packet[kMaxReplyPacket];
  EXPECT_EQ(session_.Exchange(frame.data(), frame.size(), 1, packet), 0);
  auto closed = std::async(std::launch::async, [this] { session_.Close(); });
  EXPECT_EQ(closed.wait_for(std::chrono::seconds(2)), std::future_status::ready);
  EXPECT_EQ(SendCommand(session_, frame, 1), kResultDisconnected);
  EXPECT_EQ(sim_.Number("count"), 0);
}

TEST_P(SimLink, LateAndSilentRepliesWithinTheWaitPeriods) {
  StartSim();
  // Reload grants 2000 periods (40 s): a reply 300 ms late is still taken.
  sim_.Control("fault late,code=0x96,ms=300");
  EXPECT_TRUE(Reload(session_));
  EXPECT_EQ(sim_.Number("count 0x96"), 1);
  // A poll grants one period: a 300 ms late reply is a failed attempt, the retry succeeds.
  sim_.Control("counters-reset");
  sim_.Control("fault late,code=0x08,ms=300");
  std::array<uint16_t, 2> inputs{};
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(ReadInputs(session_, inputs));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
  EXPECT_GE(sim_.Number("count 0x08"), 2);
  // A reply with a byte missing fails its attempt.
  sim_.Control("counters-reset");
  sim_.Control("fault dropbyte,code=0xA5");
  EXPECT_TRUE(SetOutput(session_, 2, 1));
  EXPECT_EQ(sim_.Number("count 0xA5"), 2);
}

TEST_P(SimLink, PollerAndTransferShareThePortWithoutCuttingExchanges) {
  StartSim();
  session_.ResetCounters();
  std::atomic<bool> stop{false};
  std::atomic<int> polls{0}, poll_failures{0};
  std::thread poller([&] {
    std::array<uint16_t, 2> inputs{};
    std::vector<int32_t> pulses;
    while (!stop.load() && polls.load() < 400) {
      bool ok = ReadInputs(session_, inputs) && ReadAxisPulsePositions(session_, pulses);
      ++polls;
      if (!ok) ++poll_failures;
    }
  });
  Bytes data(56 * 30);
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 13);
  // The transfer starts once the poller runs, so that their exchanges meet.
  for (int i = 0; i < 2000 && polls.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  bool sent = SendBlocks(session_, data.data(), data.size(), 0x81, kNoPassword) && FinishTransfer(session_, 0x81, true);
  stop = true;
  poller.join();
  EXPECT_TRUE(sent) << session_.LastResultText();
  EXPECT_GT(polls.load(), 0);
  EXPECT_EQ(poll_failures.load(), 0);
  EXPECT_EQ(session_.TotalFailures(), 0);
  // The controller saw every frame whole and kept the transfer byte for byte.
  std::string stats = sim_.Value("stats");
  EXPECT_NE(stats.find("bad_packets=0 skipped=0"), std::string::npos) << stats;
  EXPECT_EQ(sim_.Value("part program"), "1 " + Hex(data));
}


TEST_P(SimLink, ConnectFailuresLeaveTheLinkDown) {
  sim::Identity id5;
  id5.device_id = 5;
  ASSERT_TRUE(sim_.Start(id5)) << sim_.error();
  // A device that does not open: the OS error, nothing open.
  EXPECT_FALSE(ConnectDevice(session_, "/dev/zel-no-such-port", 7, 2));
  EXPECT_EQ(session_.LastConnectError(), ENOENT);
  EXPECT_FALSE(LastConnectErrorText(session_).empty());
  EXPECT_FALSE(session_.IsOpen());
  // A controller that does not answer our device id: error 1, port closed again, counters reset.
  EXPECT_FALSE(sim_.Connect(session_));
  EXPECT_EQ(session_.LastConnectError(), 1);
  EXPECT_EQ(ConnectFailureText(session_).rfind("无法连接设备！请检查：\r\n", 0), 0u);
  EXPECT_FALSE(session_.IsOpen());
  EXPECT_EQ(ConnectedModelId(session_), 0u);
  EXPECT_EQ(session_.ConsecutiveFailures(), 0);
  // With the right id it connects; an answer other than 255 to the device query is no connection.
  session_.SetDeviceId(5);
  ASSERT_TRUE(sim_.Connect(session_));
  EXPECT_EQ(ConnectedModelId(session_), 0x804Au);
  EXPECT_TRUE(observer_.connected);
  sim_.Control("fault result,code=0x0E,value=0,times=0");
  EXPECT_FALSE(sim_.Connect(session_));
  EXPECT_EQ(session_.LastConnectError(), 1);
  EXPECT_FALSE(observer_.connected);
}

// A controller whose answers come 100 ms late (five poll periods) is still connected; a poll
// with its one period would give it up.
TEST_P(SimLink, ConnectGrantsALateFirstAnswerSomeSlack) {
  ASSERT_TRUE(sim_.Start()) << sim_.error();
  sim_.Control("fault late,code=0x0E,ms=100,times=0");
  EXPECT_TRUE(sim_.Connect(session_));
  DeviceInfo info;
  EXPECT_FALSE(ReadDeviceInfo(session_, info));
}

TEST_P(SimLink, BaudIndexChoosesTheTimeoutFactor) {
  StartSim();
  struct Case {
    int index, baud, factor;
  } cases[] = {{0, 38400, 3}, {1, 57600, 2}, {2, 115200, 1}, {5, 115200, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(BaudOfIndex(c.index), c.baud);
    ASSERT_TRUE(sim_.Connect(session_, c.index));
    EXPECT_EQ(session_.Factor(), c.factor) << c.index;
  }
  EXPECT_EQ(TimeoutFactor(9600), 5);
  EXPECT_EQ(TimeoutFactor(19200), 4);
  EXPECT_EQ(TimeoutFactor(4800), 1);
  EXPECT_EQ(ModelName(0x0A), "zEL000A");
  EXPECT_TRUE(ModelHasAnalog(0x0A));
  EXPECT_FALSE(ModelHasAnalog(0x804B));
}

TEST_P(SimLink, WaitPeriodsGrantTimeForTheFirstByte) {
  StartSim();
  sim_.Control("fault drop,code=0xA5,times=0");
  const Bytes frame = BuildRequest(1, Command(Cmd::kSetOutput), Bytes{0, 0, 1, 0});
  // One period is 20 ms at 115200; 0 and 1 both mean one period. The downloader fixes 16 ms.
  struct Case {
    int periods, fixed_gap;
    int min_ms, max_ms;
  } cases[] = {{0, 0, 18, 95}, {1, 0, 18, 95}, {5, 0, 98, 300}, {5, 16, 78, 300}};
  for (const Case& c : cases) {
    session_.SetFixedGapMs(c.fixed_gap);
    uint8_t packet[kMaxReplyPacket];
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(session_.Exchange(frame.data(), frame.size(), c.periods, packet), 0);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(ms, c.min_ms) << c.periods;
    EXPECT_LE(ms, c.max_ms) << c.periods;
  }
  session_.SetFixedGapMs(0);
}

TEST_P(SimLink, FailedWriteClosesThePortAndShowsTheError) {
  StartSim();
  ASSERT_EQ(sim_.Control("close-pty"), "ok");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(SetOutput(session_, 0, 1));
  EXPECT_FALSE(session_.IsOpen());
  EXPECT_FALSE(observer_.connected);
  ASSERT_EQ(observer_.port_errors.size(), 1u);
  const std::string text = observer_.port_errors[0];
  EXPECT_EQ(session_.LastPortError(), text);
  EXPECT_EQ(text.rfind("警告:  WriteFile() 失败! \n\n其原因是: \n", 0), 0u) << text;
  EXPECT_NE(text.find("\n端口: COM99\n"), std::string::npos) << text;
  EXPECT_FALSE(SetOutput(session_, 0, 1));
  EXPECT_EQ(session_.LastResultText(), "设备已断开连接！\r\n");
}


// The finish bounds as shipped (115200 baud): a controller that answers busy, or whose finish reply
// is lost, for ever is given up well under 30 s.
TEST(FinishDefaults, EndlessBusyOrSilenceEndsWithinTheStatedBound) {
  for (const char* fault : {"busy,code=0x81,finish=1,times=0", "drop,code=0x81,finish=1,times=0"}) {
    sim::InProcessController controller;
    LinkSession session;
    ASSERT_TRUE(ConnectLine(session, controller.OpenLine(), 99, 115200));
    const Bytes data(60, 0x22);
    ASSERT_TRUE(SendBlocks(session, data.data(), data.size(), 0x81, kNoPassword));
    ASSERT_EQ(controller.Control(std::string("fault ") + fault), "ok");
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(FinishTransfer(session, 0x81, true)) << fault;
    const auto took = std::chrono::steady_clock::now() - start;
    // The total is checked between attempts: the last one may run on past it, and a loaded machine
    // stretches every wait. What matters is that it ends, well under 30 s.
    EXPECT_LE(took, std::chrono::milliseconds(ExchangeOptions{}.finish_total_ms + 5000)) << fault;
    EXPECT_EQ(session.LastResultText(), "通信超时！\r\n") << fault;
  }
}

// A file that is not a terminal, named as the port (by --device or a ports.ini entry), is refused
// before a byte is written: a regular file keeps its bytes.
TEST(SerialLineOpen, OnlyTerminalsAreOpened) {
  char path[] = "/tmp/zel-not-a-port-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const std::string content = "settings that must stay";
  ASSERT_EQ(write(fd, content.data(), content.size()), ssize_t(content.size()));
  close(fd);
  for (const char* device : {static_cast<const char*>(path), "/dev/null"}) {
    LinkSession session;
    EXPECT_FALSE(ConnectDevice(session, device, 3, 2)) << device;
    EXPECT_EQ(session.LastConnectError(), ENOTTY) << device;
    EXPECT_FALSE(session.IsOpen()) << device;
  }
  char back[64] = {};
  fd = open(path, O_RDONLY);
  ASSERT_EQ(read(fd, back, sizeof back), ssize_t(content.size()));
  close(fd);
  unlink(path);
  EXPECT_EQ(std::string(back), content);
}

// A line one session holds is refused to a second opener of ours with "in use" (the advisory lock
// holds even where the exclusive-open flag does not, as for root), until the first closes it.
TEST(SerialLineOpen, ASecondOpenerIsToldTheLineIsInUse) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string path = ptsname(master);
  LinkSession first, second;
  ASSERT_TRUE(first.OpenDevice(path, 5, 115200));
  EXPECT_FALSE(ConnectDevice(second, path, 5, 2));
  EXPECT_EQ(second.LastOpenError(), EBUSY);
  EXPECT_NE(ConnectFailureText(second).find("串口 " + path + " 正被其他程序使用"), std::string::npos)
      << ConnectFailureText(second);
  first.Close();
  EXPECT_TRUE(second.OpenDevice(path, 5, 115200));
  second.Close();
  close(master);
}

// A bare pseudo-terminal peer for what no controller sends: replies longer than the receive buffer.
TEST(SerialPortCap, ReplyIsCutAt512Bytes) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  std::string path = ptsname(master);
  termios tio{};
  tcgetattr(master, &tio);
  cfmakeraw(&tio);
  tcsetattr(master, TCSANOW, &tio);
  auto line = std::make_unique<SerialLine>();
  ASSERT_TRUE(line->Open(path, 115200).ok());
  LinkSession session;
  session.AttachLine(std::move(line), 77, 115200);
  const Bytes request = BuildRequest(1, Command(Cmd::kReadRunStatus), Bytes{1});

  // 512 bytes whose last two are the CRC of the 510 before them, then 88 bytes more: the first 512
  // are the reply (508 delivered). A frame valid only at 600 bytes is cut and fails.
  Bytes valid_at_512(510);
  for (size_t i = 0; i < valid_at_512.size(); ++i) valid_at_512[i] = uint8_t(i * 3);
  uint16_t crc = BitwiseCrc(valid_at_512);
  valid_at_512.push_back(uint8_t(crc));
  valid_at_512.push_back(uint8_t(crc >> 8));
  Bytes long_reply = valid_at_512;
  long_reply.insert(long_reply.end(), 88, 0x55);
  Bytes valid_at_600(598);
  for (size_t i = 0; i < valid_at_600.size(); ++i) valid_at_600[i] = uint8_t(i * 5 + 1);
  crc = BitwiseCrc(valid_at_600);
  valid_at_600.push_back(uint8_t(crc));
  valid_at_600.push_back(uint8_t(crc >> 8));
  struct Case {
    const Bytes* reply;
    int delivered;
  } cases[] = {{&long_reply, 508}, {&valid_at_600, 0}};
  for (const Case& c : cases) {
    // The controller's side answers as soon as the request has arrived.
    auto reply = std::async(std::launch::async, [&] {
      uint8_t got[32];
      size_t n = 0;
      while (n < request.size()) {
        ssize_t r = read(master, got + n, sizeof got - n);
        if (r <= 0) return false;
        n += size_t(r);
      }
      return write(master, c.reply->data(), c.reply->size()) == ssize_t(c.reply->size());
    });
    uint8_t packet[kMaxReplyPacket + 16];
    std::memset(packet, 0xEE, sizeof packet);
    EXPECT_EQ(session.Exchange(request.data(), request.size(), 50, packet), c.delivered);
    EXPECT_TRUE(reply.get());
    EXPECT_EQ(packet[kMaxReplyPacket], 0xEE);  // nothing written past 508 bytes
    if (c.delivered) {
      EXPECT_EQ(packet[0], valid_at_512[2]);
    }
  }
  session.Close();
  close(master);
}

}  // namespace
}  // namespace zel
