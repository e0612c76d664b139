// The control channel: what a test sets from outside reaches the replies, and what the controller
// received comes back out byte for byte.
#include <gtest/gtest.h>

#include "sim/control.h"
#include "tests/sim/sim_frames.h"

namespace zel::sim::test {
namespace {

// Run passes the fixture's now, so control lines and device requests share one clock.
struct ControlFixture : SimFixture {
  ControlChannel control{device};
  std::string Run(const std::string& line) { return control.Run(line, now); }
};

TEST(SimControl, OutsideStateReachesTheReplies) {
  ControlFixture sim;
  // The word sets bits 31 and 0, then bit 4 is set and bit 0 cleared, leaving 0x80000010, read
  // back as 0x0010 and 0x8000.
  ASSERT_EQ(sim.Run("inputs 0x80000001"), "ok");
  ASSERT_EQ(sim.Run("input 4 1"), "ok");
  ASSERT_EQ(sim.Run("input 0 0"), "ok");
  std::vector<uint8_t> inputs = sim.Items(Cmd::kReadInputs);
  ASSERT_EQ(inputs.size(), 4u);
  EXPECT_EQ(GetU16(inputs.data()), 0x0010);
  EXPECT_EQ(GetU16(inputs.data() + 2), 0x8000);

  // Status bits as set, with bit 5 (in position) still derived from the motion.
  ASSERT_EQ(sim.Run("axis-status 2 0x0013"), "ok");
  ASSERT_EQ(sim.Run("axis-error 3 0x4081"), "ok");
  ASSERT_EQ(sim.Run("system-error 0xff"), "ok");
  // Two bytes per axis, so axis 2 is at offset 4: the set 0x0013 plus bit 5 (0x20) from the motion
  // gives 0x0033.
  EXPECT_EQ(GetU16(sim.Items(Cmd::kReadAxisStatus).data() + 4), 0x0033);
  // Axis 3's error word sits at offset 6.
  EXPECT_EQ(GetU16(sim.Items(Cmd::kReadAxisErrors).data() + 6), 0x4081);
  EXPECT_EQ(GetI32(sim.Items(Cmd::kReadSystemError).data()), 255);

  ASSERT_EQ(sim.Run("analog-in 7 0xfff"), "ok");
  // Channel 7 is the eighth two-byte value, at offset 14.
  EXPECT_EQ(GetU16(sim.Items(Cmd::kReadAnalogInputs).data() + 14), 0x0FFF);
  ASSERT_EQ(sim.Run("feedback-offset 1 -3"), "ok");
  std::vector<uint8_t> counters = sim.Items(Cmd::kReadPulseCounters, {0});
  ASSERT_EQ(counters.size(), 48u);  // command, feedback, logic pulses of 4 axes
  // Four-byte values: index 5, after the four command counts, is the feedback count of axis 1,
  // where the offset -3 appears.
  EXPECT_EQ(GetI32(counters.data() + 4 * 5), -3);
  ASSERT_EQ(sim.Run("slave 3 0"), "ok");
  ASSERT_EQ(sim.Run("slave-value 3 2 10 77"), "ok");
  // Only slave 3 was created by "slave 3 0", so slave 4 is refused.
  EXPECT_EQ(sim.Run("slave-value 4 2 10 77"), "err no such slave");
  std::vector<uint8_t> read;
  AddU16(read, 3);
  AddU16(read, 2);
  AddU16(read, 16);
  AddU16(read, 10);
  // The request's first, second and fourth fields match the slave, kind and address given to
  // slave-value, and 77 returns at offset 4.
  EXPECT_EQ(GetU32(sim.Items(Cmd::kReadSlaveRegister, read).data() + 4), 77u);
}

TEST(SimControl, SetsWhatTheCommandsCannotReach) {
  ControlFixture sim;
  const char* lines[] = {"set pieces 1 42",        "set piece-time 0 3725",  "set run-time 1 3725",
                         "set start-program 0 9",  "set coordinate -1",      "set feedrate 0.5",
                         "set variable 600 0x3fc00000", "set status 16 1",   "set register -1 0x15c 0x1234"};
  // Each line sets a value that no device command can write; the reads below find them in the
  // replies.
  for (const char* line : lines) ASSERT_EQ(sim.Run(line), "ok") << line;
  EXPECT_EQ(GetI32(sim.Items(Cmd::kReadPieceCounts).data() + 4), 42);
  EXPECT_EQ(GetU32(sim.Items(Cmd::kReadPieceTimes).data()), 3725u);
  EXPECT_EQ(GetU32(sim.Items(Cmd::kReadRunTimes).data() + 4), 3725u);
  EXPECT_EQ(GetI32(sim.Items(Cmd::kReadStartPrograms).data()), 9);
  EXPECT_EQ(GetI32(sim.Items(Cmd::kReadCoordinateSystem).data()), -1);
  EXPECT_FLOAT_EQ(GetF32(sim.Items(Cmd::kReadFeedRate).data()), 0.5f);
  // 0x3fc00000 is the IEEE single-precision bit pattern of 1.5; block 18 starts at variable 576,
  // so 600 is the 24th float.
  EXPECT_FLOAT_EQ(GetF32(sim.Items(Cmd::kReadVariableBlock, {18}).data() + 4 * (600 - 576)), 1.5f);
  EXPECT_EQ(sim.Items(Cmd::kReadRunStatus)[16], 1);
  // encs 0x15c, the hand-wheel counter, global.
  std::vector<uint8_t> read = {0x5C, 0x01, 1, 0};
  // The first two request bytes are 0x15c in little-endian order.
  EXPECT_EQ(GetU16(sim.Items(Cmd::kReadRegister, read).data()), 0x1234);
  const char* bad[] = {"set",          "set pieces 2 1", "set piece-time 0 -1", "set status 32 1",
                       "set feedrate x", "set feedrate -1", "set register 0 0x400 1", "set nothing 1"};
  // Only the "err " prefix is checked, since the reason after it differs per line.
  for (const char* line : bad) EXPECT_EQ(sim.Run(line).compare(0, 4, "err "), 0) << line;
}

TEST(SimControl, DumpsPartsLogAndCounters) {
  ControlFixture sim;
  // No program part has been received yet.
  EXPECT_EQ(sim.Run("part program"), "err none");
  uint8_t header[8] = {};
  std::vector<uint8_t> data = {0x00, 0x7F, 0x80, 0xFF, 0x10};
  sim.Send(BuildBlockRequest(1, 0x81, 0, header, data.data(), data.size()));
  sim.Send(BuildFinishRequest(1, 0x81, false));
  // The five part bytes come back as lowercase hex, including 0x00 and 0xFF.
  EXPECT_EQ(sim.Run("part program"), "ok 0 007f80ff10");

  ASSERT_EQ(sim.Run("log-clear"), "ok");
  std::vector<uint8_t> query = Request(Cmd::kReadInputs, {1});
  sim.Send(query);
  sim.Send(query);
  // The log keeps requests in arrival order, as hex separated by single spaces.
  EXPECT_EQ(sim.Run("log"), "ok " + HexBytes(query) + " " + HexBytes(query));
  EXPECT_EQ(sim.Run("count 0x08"), "ok 2");
  // The count survives log-clear: the two part requests and the two queries make 4.
  EXPECT_EQ(sim.Run("count"), "ok 4");

  ASSERT_EQ(sim.Run("fault busy,code=8,times=2"), "ok");
  sim.Send(query);
  // The fault fired once on the one query and stays armed for its second time.
  EXPECT_EQ(sim.Run("fired busy"), "ok 1");
  EXPECT_EQ(sim.Run("fired"), "ok 1");
  EXPECT_EQ(sim.Run("stats"), "ok requests=5 replies=5 foreign=0 bad_packets=0 skipped=0 faults=1 armed=1");
  ASSERT_EQ(sim.Run("faults-clear"), "ok");
  ASSERT_EQ(sim.Run("counters-reset"), "ok");
  // counters-reset brings the request count back to zero.
  EXPECT_EQ(sim.Run("count"), "ok 0");

  std::vector<uint8_t> set_output = Request(Cmd::kSetOutput, {2, 0, 1, 0});
  sim.Send(set_output);
  // Setting output 2 sets bit 2 of the outputs word, 0x4.
  EXPECT_EQ(sim.Run("get outputs"), "ok 0x4");
  EXPECT_EQ(sim.Run("get register 0 0x226"), "ok 0xffff");
  EXPECT_EQ(sim.Run("get status 2"), "ok 1");
  EXPECT_EQ(sim.Run("get password"), "ok 0000000000000000");
}

TEST(SimControl, BadCommandsAreRefusedWithAReason) {
  ControlFixture sim;
  const char* bad[] = {"",          "nope",          "input 32 1",     "input 1 2",       "inputs x",
                       "axis-status 16 1", "analog-in 8 1", "fault",          "fault nope",       "fired nope",
                       "part data", "get",           "get position 99", "get variable 1024", "slave 1 3",
                       "count 256", "factor 0 0"};
  for (const char* line : bad) {
    std::string answer = sim.Run(line);
    EXPECT_EQ(answer.compare(0, 4, "err "), 0) << line << " -> " << answer;
  }
  // Refused lines leave close_requested unset; only close-pty sets it, and quit sets
  // quit_requested.
  EXPECT_FALSE(sim.control.close_requested);
  EXPECT_EQ(sim.Run("close-pty"), "ok");
  EXPECT_TRUE(sim.control.close_requested);
  EXPECT_EQ(sim.Run("quit"), "ok");
  EXPECT_TRUE(sim.control.quit_requested);
}

}  // namespace
}  // namespace zel::sim::test
