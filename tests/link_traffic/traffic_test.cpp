// The traffic record of a session: zelc --trace lists a command's exchanges with their bytes in the
// order they went over the line, and the ring a long poll fills stays at its capacity.
#include <gtest/gtest.h>

#include <sstream>

#include "link/commands.h"
#include "link/connection.h"
#include "link/traffic_log.h"
#include "platform/file.h"
#include "sim/in_process.h"
#include "tests/link/sim_process.h"
#include "tests/zelc/zelc_run.h"

namespace zel::test {
namespace {

std::vector<std::string> FileLines(const std::string& path) {
  std::string text;
  EXPECT_EQ(ReadFileText(path, text), ReadResult::kOk);
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class TraceTest : public ZelcTest {
 protected:
  SimProcess sim_;
};

TEST_F(TraceTest, InfoExchangesAppearWithTheirBytesInOrder) {
  ASSERT_TRUE(sim_.Start({"--model", "0x804A", "--link", home_ + "/tmp/zelsim.tty"})) << sim_.error();
  const std::string trace = dir_ + "/trace.txt";
  ZelcResult r = RunZelc({"--trace", trace, "--home", home_, "info", "--port", "99"});
  ASSERT_EQ(r.status, 0);
  const std::vector<std::string> lines = FileLines(trace);
  ASSERT_FALSE(lines.empty());
  // Connecting asks for the device information first: id 1, query, L = 7, code 0x0E, parameter 1;
  // the reply carries three 4-byte items, result 255.
  EXPECT_NE(lines[0].find(" ReadDeviceInfo result 255 attempts 1 > 01 42 0C 01 00 07 0E 01 "), std::string::npos)
      << lines[0];
  EXPECT_NE(lines[0].find("< 0C 01 00 "), std::string::npos) << lines[0];
  // Three items: firmware 0x02030000, date 0x20181117, model 0x804A, each little-endian.
  EXPECT_NE(lines[0].find(" 0E FF 03 00 00 00 00 00 03 02 17 11 18 20 4A 80 00 00 "), std::string::npos) << lines[0];
  // The request frames, each as often as it was attempted, are the frames the simulator received,
  // in the same order.
  std::string traced;
  for (const std::string& line : lines) {
    const size_t at = line.find(" attempts ");
    const size_t from = line.find(" > ");
    const size_t to = line.find(" < ");
    ASSERT_TRUE(at != std::string::npos && from != std::string::npos && to != std::string::npos) << line;
    std::string hex;
    for (char c : line.substr(from + 3, to - from - 3))
      if (c != ' ') hex += char(std::tolower(static_cast<unsigned char>(c)));
    for (int n = std::atoi(line.c_str() + at + 10); n > 0; --n) traced += (traced.empty() ? "" : " ") + hex;
  }
  EXPECT_EQ(sim_.Control("log"), "ok " + traced);
  // Times never go backwards.
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_LE(lines[i - 1].substr(0, 12), lines[i].substr(0, 12));
}

TEST_F(TraceTest, AFailedExchangeIsTracedWithItsAttempts) {
  ASSERT_TRUE(sim_.Start({"--model", "0x804A", "--link", home_ + "/tmp/zelsim.tty"})) << sim_.error();
  const std::string trace = dir_ + "/trace.txt";
  // A register read the controller never answers: three attempts and the time-out code 6.
  ASSERT_EQ(sim_.Control("fault drop,code=0x0C,times=0"), "ok");
  ZelcResult r = RunZelc({"--home", home_, "--trace", trace, "reg", "rd", "fwversion", "--port", "99"});
  EXPECT_EQ(r.status, 1);
  const std::vector<std::string> lines = FileLines(trace);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find(" ReadRegister result 6 attempts 3 > 01 42 0C 01 00 0A 0C FF 01 01 00 "),
            std::string::npos)
      << lines.back();
  EXPECT_NE(lines.back().find("< none"), std::string::npos);
}

TEST(TrafficRing, StaysAtItsCapacityUnderALongPoll) {
  // Ten minutes of a 50 ms poll of inputs and axis status: 24000 exchanges.
  sim::InProcessController controller;
  LinkSession session;
  ExchangeOptions options = session.Options();
  options.end_at_frame = true;  // a reply ends at its CRC: no silent gap to wait out in-process
  session.SetOptions(options);
  ASSERT_TRUE(ConnectLine(session, controller.OpenLine(), 99, 115200));
  std::array<uint16_t, 2> inputs{};
  std::vector<uint16_t> status;
  for (int tick = 0; tick < 12000; ++tick) {
    ASSERT_TRUE(ReadInputs(session, inputs));
    ASSERT_TRUE(ReadAxisStatus(session, status));
  }
  EXPECT_EQ(session.Traffic().Size(), TrafficLog::kDefaultCapacity);
  EXPECT_EQ(session.Traffic().LastNumber(), 24001u);  // and the connect's device information
  const std::vector<TrafficRecord> kept = session.Traffic().Since(0);
  EXPECT_EQ(kept.front().number, 24001u - TrafficLog::kDefaultCapacity + 1);
  EXPECT_EQ(kept.back().Code(), 0x09);
}

TEST(TrafficRing, UnknownCodesAreNamedByNumber) {
  EXPECT_EQ(TrafficCommandName({1, 0x42, 0x0C, 1, 0x00, 7, 0x77, 1, 0, 0, 0}), "0x77");
  EXPECT_EQ(TrafficCommandName({1, 0x42, 0x0C, 1, 0x00, 7, 0x01, 0, 0, 0, 0}), "ReadAxisPulsePositions");
  EXPECT_EQ(TrafficCommandName({1, 0x42, 0x0C, 1, 0x00, 7, 0x01, 1, 0, 0, 0}), "ReadAxisPositions");
}

}  // namespace
}  // namespace zel::test
