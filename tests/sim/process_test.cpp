// zelsim as a process on a real pseudo-terminal: start and stop without leftovers, termios clients,
// bad input, block downloads through the link's own exchanges, line faults, command-line errors.
#include <gtest/gtest.h>

#include <random>

#include "link/crc16.h"
#include "link/exchange.h"
#include "link/frame.h"
#include "link/link_session.h"
#include "sim/control.h"
#include "tests/sim/sim_frames.h"
#include "tests/support/zelsim_process.h"

namespace zel::sim::test {
namespace {

const std::vector<uint8_t> kAxisPositionQuery = {0x01, 0x42, 0x0C, 0x01, 0x00, 0x07, 0x01, 0x01, 0x4C, 0x1F, 0x89};

bool ReplyValid(const std::vector<uint8_t>& reply, uint8_t code) {
  if (reply.size() < 9) return false;
  uint16_t crc = Crc16Modbus(reply.data(), reply.size() - 2);
  return GetU16(reply.data() + reply.size() - 2) == crc && reply[kReplyCode] == code && reply[kReplyResult] == 255;
}

bool Exists(const std::string& path) {
  struct stat st{};
  return lstat(path.c_str(), &st) == 0;
}

TEST(ZelsimProcess, StartedAndStoppedHundredTimesLeavesNothingBehind) {
  ZelsimProcess sim;
  for (int round = 0; round < 100; ++round) {
    ASSERT_TRUE(sim.Start()) << "round " << round;
    struct stat pty{};
    ASSERT_EQ(stat(sim.pty_path().c_str(), &pty), 0);
    char target[256] = {};
    ASSERT_GT(readlink(sim.link_path().c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(sim.pty_path(), target);
    ASSERT_EQ(sim.Control("ping"), "ok");
    if (round % 10 == 0) {
      // Now and then with a client on the line while it stops.
      LineClient client(sim.link_path());
      ASSERT_TRUE(client.ok());
      EXPECT_TRUE(ReplyValid(client.Exchange(kAxisPositionQuery), 0x01));
      EXPECT_EQ(sim.Stop(round % 20 == 0 ? SIGINT : SIGTERM), 0);
    } else {
      EXPECT_EQ(sim.Stop(round % 2 ? SIGINT : SIGTERM), 0) << "round " << round;
    }
    EXPECT_FALSE(Exists(sim.link_path())) << "round " << round;
    EXPECT_FALSE(Exists(sim.control_path())) << "round " << round;
    // The pseudo-terminal is gone; its number may already serve someone else's new one.
    struct stat after{};
    if (stat(sim.pty_path().c_str(), &after) == 0) {
      EXPECT_TRUE(after.st_ctim.tv_sec != pty.st_ctim.tv_sec || after.st_ctim.tv_nsec != pty.st_ctim.tv_nsec);
    }
  }
  // No child left running or unreaped.
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST(ZelsimProcess, ClientsMayCloseAndOpenTheLineAgain) {
  ZelsimProcess sim;
  ASSERT_TRUE(sim.Start());
  for (int i = 0; i < 3; ++i) {
    LineClient client(sim.pty_path());
    ASSERT_TRUE(client.ok());
    EXPECT_TRUE(ReplyValid(client.Exchange(kAxisPositionQuery, 200), 0x01)) << "opening " << i;
    usleep(80 * 1000);  // long enough for the simulator to see the line hang up in between
  }
  EXPECT_EQ(sim.Control("count 1"), "ok 3");
}

TEST(ZelsimProcess, BadInputNeverStopsTheNextGoodAnswer) {
  ZelsimProcess sim;
  ASSERT_TRUE(sim.Start());
  LineClient client(sim.link_path());
  ASSERT_TRUE(client.ok());
  std::mt19937 rng(11);
  std::vector<uint8_t> garbage(4096);
  for (uint8_t& b : garbage) b = uint8_t(rng());
  std::vector<uint8_t> bad_crc = kAxisPositionQuery;
  bad_crc[10] ^= 0x55;
  const std::vector<uint8_t> half(kAxisPositionQuery.begin(), kAxisPositionQuery.begin() + 7);
  const std::vector<uint8_t> oversized = {0x01, 0x42, 0x0C, 0x01, 0x80, 0xFF, 0x81};
  std::vector<uint8_t> flood;
  for (int i = 0; i < 3000; ++i) flood.insert(flood.end(), kAxisPositionQuery.begin(), kAxisPositionQuery.end());

  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } inputs[] = {{"garbage", garbage}, {"frame with a bad CRC", bad_crc}, {"half frame", half},
                {"oversized length", oversized}, {"flood of requests never read", flood}};
  for (const auto& in : inputs) {
    // Written in pieces as a line would deliver them; replies to the flood pile up unread.
    for (size_t at = 0; at < in.bytes.size(); at += 512) {
      std::vector<uint8_t> piece(in.bytes.begin() + long(at),
                                 in.bytes.begin() + long(std::min(in.bytes.size(), at + 512)));
      ASSERT_TRUE(client.Write(piece)) << in.what;
    }
    // Whatever the simulator still answers to the dirt (the flood) is read away; then the next
    // request, even right behind a half frame, gets its answer.
    while (!client.ReadReply(200, 50).empty()) {
    }
    std::vector<uint8_t> reply = client.Exchange(kAxisPositionQuery);
    EXPECT_TRUE(ReplyValid(reply, 0x01)) << in.what << ": " << HexBytes(reply);
    EXPECT_EQ(kill(sim.pid(), 0), 0) << in.what;
  }
  EXPECT_EQ(sim.Stop(), 0);
}

class ZelsimLink : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.Start());
    ASSERT_TRUE(session_.OpenDevice(sim_.link_path(), 1, 115200));
    session_.SetDeviceId(1);
    ExchangeOptions options;
    options.finish_pause_ms = 20;
    session_.SetOptions(options);
  }
  void TearDown() override {
    session_.Close();
    EXPECT_EQ(sim_.Stop(), 0);
  }
  ZelsimProcess sim_;
  LinkSession session_;
};

std::vector<uint8_t> RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(n);
  for (uint8_t& b : v) b = uint8_t(rng());
  return v;
}

TEST_F(ZelsimLink, DownloadedPartsAreByteIdenticalDespiteLineFaults) {
  // The three parts of a four-axis package: 3 + 19 × 4 + 6 = 85 parameter items of 8 bytes, the
  // 9872-byte system block and a program image of 385 bytes (6 × 56 + 49).
  const struct {
    uint8_t code;
    const char* part;
    std::vector<uint8_t> data;
  } parts[] = {{0x82, "parameters", RandomBytes(85 * 8, 1)},
               {0x83, "system", RandomBytes(9872, 2)},
               {0x81, "program", RandomBytes(385, 3)}};
  // A lost acknowledgement, a corrupted one and a busy finish, each answered by a retry.
  for (const char* rule : {"drop,code=0x83,skip=5", "flip,code=0x82,skip=3,byte=4", "busy,code=0x81,finish=1,times=2"})
    ASSERT_EQ(sim_.Control(std::string("fault ") + rule), "ok");
  const uint8_t header[8] = {};
  for (const auto& p : parts) {
    ASSERT_TRUE(SendBlocks(session_, p.data.data(), p.data.size(), p.code, header)) << p.part << ": " << session_.LastResultText();
    ASSERT_TRUE(FinishTransfer(session_, p.code, true)) << p.part;
  }
  for (const auto& p : parts)
    EXPECT_EQ(sim_.Control(std::string("part ") + p.part), "ok 1 " + HexBytes(p.data)) << p.part;
  EXPECT_EQ(sim_.Control("fired"), "ok 4");
  // 177 blocks of the system block, one of them twice, and its finish.
  EXPECT_EQ(sim_.Control("count 0x83"), "ok 179");
  EXPECT_EQ(sim_.Control("count 0x81"), "ok 10");  // 7 blocks, finish answered busy twice
}

TEST_F(ZelsimLink, CommandFaultsAsTheLinkSeesThem) {
  std::vector<uint8_t> set_output = Request(Cmd::kSetOutput, {3, 0, 1, 0});
  struct Case {
    const char* rule;
    int result;       // what SendCommand returns
    int attempts;     // requests the controller saw
  };
  const Case cases[] = {
      {"drop", 255, 2},
      {"late,ms=600", 255, 2},
      {"echo,times=3", 6, 3},
      {"result,value=4,times=3", 4, 3},
      {"busy,times=3", 7, 3},
      {"dropbyte,byte=3", 255, 2},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(sim_.Control("counters-reset"), "ok");
    ASSERT_EQ(sim_.Control(std::string("fault ") + c.rule), "ok");
    // Ten wait periods (200 ms) for the first byte keep a loaded machine from adding attempts.
    EXPECT_EQ(SendCommand(session_, set_output, 10), c.result) << c.rule;
    EXPECT_EQ(sim_.Control("count 0xa5"), "ok " + std::to_string(c.attempts)) << c.rule;
    ASSERT_EQ(sim_.Control("faults-clear"), "ok");
    usleep(650 * 1000);  // let a late reply go by before the next case
  }
}

TEST(ZelsimProcess, ClosedLineHangsUpTheClient) {
  ZelsimProcess sim;
  ASSERT_TRUE(sim.Start({"--fault", "close,code=0x0E"}));
  LineClient client(sim.pty_path());
  ASSERT_TRUE(client.ok());
  EXPECT_TRUE(ReplyValid(client.Exchange(kAxisPositionQuery), 0x01));
  // The device-info query closes the line instead of an answer.
  std::vector<uint8_t> reply = client.Exchange(Request(Cmd::kReadDeviceInfo, {1}), 500);
  EXPECT_TRUE(reply.empty());
  pollfd p{client.fd(), POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 1000), 1);
  EXPECT_TRUE(p.revents & (POLLHUP | POLLERR));
  EXPECT_FALSE(Exists(sim.link_path()));
  EXPECT_EQ(sim.Control("ping"), "ok");  // the process stays until told to stop
  EXPECT_EQ(sim.Stop(), 0);
}

TEST(ZelsimProcess, EmulatedBaudRateKeepsRepliesWhole) {
  ZelsimProcess sim;
  ASSERT_TRUE(sim.Start({"--baud-emulate", "9600", "--model", "0x806E", "--id", "3"}));
  LineClient client(sim.pty_path());
  ASSERT_TRUE(client.ok());
  std::vector<uint8_t> reply = client.Exchange(Request(Cmd::kReadDeviceInfo, {1}, 3));
  ASSERT_EQ(reply.size(), 27u);
  EXPECT_TRUE(ReplyValid(reply, 0x0E));
  EXPECT_EQ(GetU32(reply.data() + kReplyItems + 8), 0x806Eu);
  // 6 axes × 8 bytes at about 1 ms a byte: still one reply with no gap inside.
  reply = client.Exchange(Request(Cmd::kReadAxisPositions, {1}, 3));
  EXPECT_EQ(reply.size(), 4u + 10 + 48 + 1);
  EXPECT_TRUE(ReplyValid(reply, 0x01));
}

TEST(ZelsimProcess, BadCommandLinesAreRefused) {
  char tmpl[] = "/tmp/zelsim-args-XXXXXX";
  ASSERT_TRUE(mkdtemp(tmpl));
  std::string folder = tmpl;
  std::string file = folder + "/taken";
  int taken = open(file.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
  ASSERT_GE(taken, 0);
  close(taken);
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {
      {{"--id", "0"}, 2},          {{"--id", "248"}, 2},     {{"--model", "0x10000"}, 2},
      {{"--model", "-1"}, 2},      {{"--baud-emulate", "x"}, 2}, {{"--fault", "nope"}, 2},
      {{"--bogus", "1"}, 2},       {{"--link"}, 2},
      {{"--link", file}, 1},       // an existing file is never replaced by the link
      {{"--control", file}, 1},
  };
  for (const Case& c : cases) {
    int output = -1;
    pid_t pid = SpawnZelsim(c.args, true, output);
    ASSERT_GT(pid, 0);
    char buf[64];
    ssize_t printed = read(output, buf, sizeof buf);
    close(output);
    int status = 0;
    waitpid(pid, &status, 0);
    std::string what = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
    EXPECT_TRUE(WIFEXITED(status)) << what;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << what;
    EXPECT_EQ(printed, 0) << what;
  }
  struct stat st{};
  ASSERT_EQ(lstat(file.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  unlink(file.c_str());
  rmdir(folder.c_str());
}

}  // namespace
}  // namespace zel::sim::test
