// End to end: the demo package built by zelc, downloaded into zelsim on a pseudo-terminal and run
// there with zelc run; a debug range over the link; zelc preview of the same programs. The demo's
// DEMO1 is: output Y01 on; X moves 100 further (point to point); X and Y to (0, 50) by linear
// interpolation; 0.5 s delay; output Y01 off.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <regex>
#include <thread>

#include "link/commands.h"
#include "link/connection.h"
#include "link/link_session.h"
#include "link/run_status.h"
#include "platform/file.h"
#include "tests/link/sim_process.h"
#include "tests/zelc/zelc_run.h"

namespace zel::test {
namespace {

using Lines = std::vector<std::string>;

class EngineZelcTest : public ZelcTest {
 protected:
  void StartDemo() {
    ZelcResult built = Zelc({"build", "--name", "demo", "--t1", "DEMO1", "--t2", "DEMO2"});
    ASSERT_EQ(built.status, 0);
    ASSERT_TRUE(sim_.Start({"--link", home_ + "/tmp/zelsim.tty"})) << sim_.error();
    ASSERT_EQ(Zelc({"download", "demo", "--port", "99"}).status, 0);
  }
  // The monitor's position of an axis ("X轴  12.500"), or NaN.
  double MonitorPosition(const std::string& axis_name) {
    for (const std::string& line : Zelc({"monitor", "--port", "99"}).out) {
      if (line.rfind(axis_name, 0) == 0) return std::stod(line.substr(axis_name.size()));
    }
    return std::nan("");
  }
  bool ThreadRunning(int thread) { return sim_.Value("get status " + std::to_string(kStatusThreadRunning + thread)) == "1"; }
  void WaitUntilStopped(int thread) {
    for (int i = 0; i < 200 && ThreadRunning(thread); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_FALSE(ThreadRunning(thread));
  }
  SimProcess sim_;
};

TEST_F(EngineZelcTest, RunStartMovesTheAxesToTheProgramsTargetsAndCountsEachPiece) {
  StartDemo();
  ZelcResult started = Zelc({"run", "start", "--port", "99"});
  ASSERT_EQ(started.status, 0);
  EXPECT_EQ(started.out, Lines{"主线程1已启动。"});
  // Half a second into the 2 s move of X by 100 units (100 units/s², a triangle): X is under way.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const double x = MonitorPosition("X轴");
  EXPECT_GT(x, 1);
  EXPECT_LT(x, 99);
  EXPECT_EQ(sim_.Value("get outputs"), "0x1") << "Y01 is on while the piece runs";

  // Stop lets the thread finish its piece; faster than real time from here. On a slow machine the
  // first piece may have ended and the next begun before the stop came: count from what was done.
  EXPECT_EQ(Zelc({"run", "stop", "--port", "99"}).out, Lines{"主线程1停止循环启动。"});
  sim_.Control("time-scale 20");
  WaitUntilStopped(0);
  EXPECT_DOUBLE_EQ(MonitorPosition("X轴"), 0.0);
  EXPECT_DOUBLE_EQ(MonitorPosition("Y轴"), 50.0);
  const std::string first = sim_.Value("get pieces");
  const int pieces = std::atoi(first.c_str());
  EXPECT_GE(pieces, 1) << first;
  EXPECT_EQ(first, std::to_string(pieces) + " 0");
  EXPECT_EQ(sim_.Value("get outputs"), "0x0");

  // Each end of the program is one more piece; the second piece also ends at (0, 50).
  sim_.Control("time-scale 1");
  ASSERT_EQ(Zelc({"run", "start", "--port", "99"}).status, 0);
  ASSERT_EQ(Zelc({"run", "stop", "--port", "99"}).status, 0);
  sim_.Control("time-scale 20");
  WaitUntilStopped(0);
  EXPECT_EQ(sim_.Value("get pieces"), std::to_string(pieces + 1) + " 0");
  EXPECT_DOUBLE_EQ(MonitorPosition("X轴"), 0.0);
  EXPECT_DOUBLE_EQ(MonitorPosition("Y轴"), 50.0);
  const std::string threads = sim_.Value("dump threads");
  EXPECT_NE(threads.find("T0=main1,program=1,line=5,wait=none,error=none,alive=0"), std::string::npos) << threads;
}

TEST_F(EngineZelcTest, RunControlsReachTheController) {
  StartDemo();
  struct Case {
    Lines args;
    Lines out;
    std::string status_byte;
    std::string value;
  };
  const Case cases[] = {
      {{"run", "start", "--thread", "2"}, {"主线程2已启动。"}, "13", "1"},
      {{"run", "pause"}, {"暂停"}, "16", "1"},
      {{"run", "resume"}, {"暂停恢复"}, "16", "0"},
      {{"run", "estop"}, {"急停"}, "17", "1"},
      {{"run", "estop"}, {"急停恢复"}, "17", "0"},
  };
  for (const Case& c : cases) {
    Lines args = c.args;
    args.insert(args.end(), {"--port", "99"});
    ZelcResult r = Zelc(args);
    EXPECT_EQ(r.status, 0) << c.args[1];
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(sim_.Value("get status " + c.status_byte), c.value) << c.args[1];
  }
  // A thread that is not running cannot stop: the controller's reason, exit status 1.
  ZelcResult refused = Zelc({"run", "stop", "--thread", "1", "--port", "99"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err.size(), 1u);
  EXPECT_EQ(Zelc({"run", "go", "--port", "99"}).status, 2);
  EXPECT_EQ(Zelc({"run", "start", "--thread", "3", "--port", "99"}).status, 2);
}

TEST_F(EngineZelcTest, DebugRangeRunsTheRealLinesAndSetsByte20AtItsEnd) {
  StartDemo();
  LinkSession session;
  ASSERT_TRUE(ConnectDevice(session, sim_.pty_path(), 0, 2));
  ASSERT_TRUE(DebugMode(session, true));
  // Lines 1..3 of DEMO1: Y01 on, X moves 100 (a 2 s triangle), the line to (0, 50).
  ASSERT_TRUE(DebugRun(session, 0, 2, 1));
  std::vector<uint8_t> status;
  ASSERT_TRUE(ReadRunStatus(session, status));
  EXPECT_EQ(status[kStatusDebugRangeDone], 0);
  EXPECT_NE(status[kStatusAnyRunning], 0) << "a running range refuses homing";
  int32_t line = -1;
  ASSERT_TRUE(ReadDebugLine(session, line));
  EXPECT_EQ(line, 2) << "the line waits for X, which the point-to-point move still drives";
  EXPECT_EQ(sim_.Value("get outputs"), "0x1");
  sim_.Control("time-scale 20");
  for (int i = 0; i < 100 && status[kStatusDebugRangeDone] == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(ReadRunStatus(session, status));
  }
  EXPECT_EQ(status[kStatusDebugRangeDone], 1);
  ASSERT_TRUE(ReadDebugLine(session, line));
  EXPECT_EQ(line, 3) << "the next line to run";
  EXPECT_EQ(sim_.Number("get position 0"), 0);
  EXPECT_EQ(sim_.Number("get position 1"), 50000);
  EXPECT_EQ(sim_.Value("get outputs"), "0x1") << "line 5 switching Y01 off lies outside the range";
  EXPECT_FALSE(DebugRun(session, 3, 5, 1)) << "the program has 5 lines: 3..5 (0-based) runs past its end";
  Disconnect(session);
}

TEST_F(EngineZelcTest, PreviewOfTheDemoEndsAtTheTargetsOfItsLastMove) {
  const std::string svg = dir_ + "/demo1.svg", csv = dir_ + "/demo1.csv";
  ZelcResult r = Zelc({"preview", "DEMO1", "--svg", svg, "--csv", csv});
  ASSERT_EQ(r.status, 0) << (r.err.empty() ? "" : r.err[0]);
  EXPECT_EQ(r.out.back().substr(r.out.back().find("终点")), "终点 X=0.000 Y=50.000 Z=0.000 A=0.000");

  std::string text;
  ASSERT_EQ(ReadFileText(csv, text), ReadResult::kOk);
  const Lines rows = SplitLines(text);
  EXPECT_EQ(rows.front(), "time_s,line,X,Y,Z,A");
  EXPECT_EQ(rows.back().substr(rows.back().find(',')), ",3,0.0000,50.0000,0.0000,0.0000");
  ASSERT_EQ(ReadFileText(svg, text), ReadResult::kOk);
  const std::regex polyline("<polyline[^>]*>");
  EXPECT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), polyline), std::sregex_iterator()), 2)
      << "the point-to-point move and the linear interpolation";
  EXPECT_EQ(text.find("stroke-dasharray"), text.rfind("stroke-dasharray")) << "only the rapid move is dashed";

  // The package runs both main threads; DEMO2 moves nothing, so the path is the same.
  ASSERT_EQ(Zelc({"build", "--name", "demo", "--t1", "DEMO1", "--t2", "DEMO2"}).status, 0);
  ZelcResult package = Zelc({"preview", "demo"});
  ASSERT_EQ(package.status, 0);
  EXPECT_EQ(package.out.back(), r.out.back());
  EXPECT_EQ(Zelc({"preview", "DEMO1", "--axes", "XX"}).status, 2);
  EXPECT_EQ(Zelc({"preview", "NOTHING"}).status, 1);
}

}  // namespace
}  // namespace zel::test
