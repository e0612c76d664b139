// End to end: the demo package built by zelc, downloaded into zelsim on a pseudo-terminal and run
// there with zelc run; a debug range over the link; zelc preview of the same programs. The demo's
// DEMO1 is: output Y01 on; X moves 100 further (point to point); X and Y to (0, 50) by linear
// interpolation; 0.5 s delay; output Y01 off.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <regex>
#include <set>
#include <thread>

#include "core/program_file.h"
#include "link/commands.h"
#include "link/connection.h"
#include "link/link_session.h"
#include "link/run_status.h"
#include "platform/file.h"
#include "settings/system_settings.h"
#include "tests/link/sim_process.h"
#include "tests/support/sample_programs.h"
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

TEST_F(EngineZelcTest, ASteppedPointToPointLineIsDoneOnlyWhenItsAxisHasArrived) {
  // Line 2 of DEMO1 sends X 100 further point to point (a 2 s triangle); the program would go on at
  // once, but a step of that line ends when X stands at its target.
  StartDemo();
  LinkSession session;
  ASSERT_TRUE(ConnectDevice(session, sim_.pty_path(), 0, 2));
  ASSERT_TRUE(DebugMode(session, true));
  sim_.Control("time-scale 4");
  ASSERT_TRUE(DebugRun(session, 1, 1, 0));
  std::vector<uint8_t> status;
  bool seen_under_way = false;
  int32_t line = -1;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    ASSERT_TRUE(ReadRunStatus(session, status));
    const long x = sim_.Number("get position 0");
    if (status[kStatusDebugRangeDone]) {
      EXPECT_EQ(x, 100000) << "the step reported done before X arrived";
      break;
    }
    if (x > 0 && x < 100000) {
      seen_under_way = true;
      ASSERT_TRUE(ReadDebugLine(session, line));
      EXPECT_EQ(line, 1) << "the stepped line is the one executing while X moves";
    }
    ASSERT_LT(std::chrono::steady_clock::now(), until) << "the step never ended";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(seen_under_way) << "the step was shown running while X moved";
  ASSERT_TRUE(ReadDebugLine(session, line));
  EXPECT_EQ(line, 2) << "the next line to run";
  EXPECT_EQ(sim_.Value("get moving 0"), "0");

  // The next step runs line 3 itself, from where X stands: X and Y to (0, 50).
  ASSERT_TRUE(DebugRun(session, 2, 2, 0));
  sim_.Control("time-scale 20");
  ASSERT_TRUE(ReadRunStatus(session, status));
  for (int i = 0; i < 200 && status[kStatusDebugRangeDone] == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(ReadRunStatus(session, status));
  }
  ASSERT_TRUE(ReadRunStatus(session, status));
  EXPECT_EQ(status[kStatusDebugRangeDone], 1);
  EXPECT_EQ(sim_.Number("get position 0"), 0);
  EXPECT_EQ(sim_.Number("get position 1"), 50000);
  ASSERT_TRUE(ReadDebugLine(session, line));
  EXPECT_EQ(line, 3);
  Disconnect(session);
}

TEST_F(EngineZelcTest, AnAxisAProgramSetMovingArrivesAfterItsThreadHasStopped) {
  // Line 1 sends X 100 point to point, line 2 divides by G6 (0): the thread stops on the fault while
  // X is under way, and X still runs to its target.
  const std::string text = dir_ + "/fault.txt";
  ASSERT_TRUE(WriteFileAtomic(text, std::string("zelworks-program 1 model=0x804A\n"
                                                "p2p speed=50 value=100\n"
                                                "set_variable target=5 operation=7 b=6 constant=1\n")));
  ASSERT_EQ(Zelc({"load", text, "FAULT"}).status, 0);
  ASSERT_EQ(Zelc({"build", "--name", "fault", "--t1", "FAULT"}).status, 0);
  ASSERT_TRUE(sim_.Start({"--link", home_ + "/tmp/zelsim.tty"})) << sim_.error();
  ASSERT_EQ(Zelc({"download", "fault", "--port", "99"}).status, 0);
  sim_.Control("time-scale 10");
  ASSERT_EQ(Zelc({"run", "start", "--port", "99"}).status, 0);
  WaitUntilStopped(0);
  const std::string threads = sim_.Value("dump threads");
  EXPECT_NE(threads.find("T0=main1,program=1,line=1,wait=none,error=divide-by-zero,alive=0"), std::string::npos)
      << threads;
  for (int i = 0; i < 100 && sim_.Value("get moving 0") == "1"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(sim_.Number("get position 0"), 100000);
}

TEST_F(EngineZelcTest, DownloadedInitialValuesAreWhatTheVariablesHold) {
  // G20 is an integer variable and holds 12 (a fraction would fail the build); G520 keeps 12.5.
  VariableInitList list;
  list.entries = {{20, 12}, {520, 12.5}, {7, -3}};
  ASSERT_TRUE(SaveVariableInitList(VariableInitPath(home_), list));
  StartDemo();
  const struct {
    const char* id;
    const char* line;
  } cases[] = {{"20", "G20 = 12"}, {"520", "G520 = 12.5"}, {"7", "G7 = -3"}, {"8", "G8 = 0"}};
  for (const auto& c : cases) EXPECT_EQ(Zelc({"var", "get", c.id, "--port", "99"}).out, Lines{c.line}) << c.id;

  // A run keeps them (the demo's programs write no variable); a changed value survives a reload of
  // the same package, and a new download of it sets the initial values again.
  ASSERT_EQ(Zelc({"run", "start", "--port", "99"}).status, 0);
  ASSERT_EQ(Zelc({"run", "stop", "--port", "99"}).status, 0);
  sim_.Control("time-scale 20");
  WaitUntilStopped(0);
  EXPECT_EQ(Zelc({"var", "get", "520", "--port", "99"}).out, Lines{"G520 = 12.5"});
  ASSERT_EQ(Zelc({"var", "set", "520", "1", "--port", "99"}).status, 0);
  ASSERT_EQ(Zelc({"download", "demo", "--port", "99"}).status, 0);
  EXPECT_EQ(Zelc({"var", "get", "520", "--port", "99"}).out, Lines{"G520 = 12.5"});
}

TEST_F(EngineZelcTest, PreviewOfTheDemoEndsAtTheTargetsOfItsLastMove) {
  const std::string svg = dir_ + "/demo1.svg", csv = dir_ + "/demo1.csv";
  ZelcResult r = Zelc({"preview", "DEMO1", "--svg", svg, "--csv", csv});
  ASSERT_EQ(r.status, 0) << (r.err.empty() ? "" : r.err[0]);
  EXPECT_EQ(r.out.back().substr(r.out.back().find("终点")), "终点 X=0.000 Y=50.000 Z=0.000 A=0.000");

  std::string text;
  ASSERT_EQ(ReadFileText(csv, text), ReadResult::kOk);
  const Lines rows = SplitLines(text);
  EXPECT_EQ(rows.front(), "time_s,line,called_line,X,Y,Z,A");
  EXPECT_EQ(rows.back().substr(rows.back().find(',')), ",3,,0.0000,50.0000,0.0000,0.0000");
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

TEST_F(EngineZelcTest, PreviewNamesTheLineOfTheWaitAndTheCallingLineOfCalledMoves) {
  struct Program {
    const char* name;
    const char* text;
  };
  const Program programs[] = {
      // Line 2 pauses the program when input X04 is off (normally closed): nothing resumes it.
      {"WAIT2", "output state=1\nwait_input port=3 state=1 detect_action=2\noutput\n"},
      // Line 2 calls SUBY, whose line 2 moves Y to 5.
      {"SUBY", "output state=1 port=2\nline axis_mask=2 absolute=1 speed=50 target=0,5\n"},
      {"CALLER", "line axis_mask=1 absolute=1 speed=50 target=10\ncall program=\"SUBY\"\noutput\n"},
  };
  for (const Program& p : programs) {
    const std::string file = dir_ + "/" + p.name + ".txt";
    ASSERT_TRUE(WriteFileAtomic(file, std::string("zelworks-program 1 model=0x804A\n") + p.text));
    ZelcResult loaded = Zelc({"load", file, p.name});
    ASSERT_EQ(loaded.status, 0) << p.name << (loaded.err.empty() ? "" : loaded.err[0]);
  }
  ZelcResult waited = Zelc({"preview", "WAIT2"});
  EXPECT_EQ(waited.status, 1);
  EXPECT_EQ(waited.err, Lines{"程序 1 第2行的等待在预览中不会结束（0.000 秒）。"});

  const std::string csv = dir_ + "/caller.csv";
  ZelcResult called = Zelc({"preview", "CALLER", "--csv", csv});
  ASSERT_EQ(called.status, 0) << (called.err.empty() ? "" : called.err[0]);
  std::string text;
  ASSERT_EQ(ReadFileText(csv, text), ReadResult::kOk);
  const Lines rows = SplitLines(text);
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows.front(), "time_s,line,called_line,X,Y,Z,A");
  // Every row of the path names a line of CALLER: X's move line 1, SUBY's move line 2 (its own 2).
  std::set<std::string> lines;
  for (size_t i = 2; i < rows.size(); ++i) {
    const size_t a = rows[i].find(','), b = rows[i].find(',', a + 1), c = rows[i].find(',', b + 1);
    lines.insert(rows[i].substr(a + 1, c - a - 1));
  }
  EXPECT_EQ(lines, (std::set<std::string>{"1,", "2,2"}));
  EXPECT_EQ(rows.back().substr(rows.back().find(',')), ",2,2,10.0000,5.0000,0.0000,0.0000");

  // A moment while SUBY moves Y names CALLER's line 2 (program 1), with SUBY's own line 2 (program 2)
  // beside it; a moment of CALLER's own move names line 1 alone.
  auto time_of_row = [&](const char* columns) {
    std::vector<std::string> times;
    for (const std::string& row : rows)
      if (row.find(columns) != std::string::npos) times.push_back(row.substr(0, row.find(',')));
    return times.empty() ? std::string("0") : times[times.size() / 2];
  };
  const struct {
    const char* columns;
    const char* line;
  } moments[] = {{",2,2,", "行：程序 1 第2行（所调用的程序 2 第2行）"}, {",1,,", "行：程序 1 第1行"}};
  for (const auto& m : moments) {
    const std::string at = time_of_row(m.columns);
    ZelcResult moment = Zelc({"preview", "CALLER", "--at", at});
    ASSERT_EQ(moment.status, 0) << at;
    ASSERT_GE(moment.out.size(), 2u);
    EXPECT_EQ(moment.out[1], m.line) << at;
  }
}

TEST_F(EngineZelcTest, PreviewAtAMomentPrintsThePositionsTheLineAndTheOutputs) {
  // L: X to 10, then Y to 20, both at 20 units a second, then output Y02 on.
  ProgramData demo;
  ASSERT_EQ(ReadProgramFile(home_ + "/save/DEMO1.ilc", false, demo), ProgramReadResult::kOk);
  const std::vector<InstructionRecord> records = {LinearTo({{0, 10}}, 20), LinearTo({{1, 20}}, 20), OutputTo(1, 1),
                                                  InstructionRecord(code::kProgramEnd)};
  ASSERT_EQ(WriteProgramFile(home_ + "/save/L.ilc", demo.model, records, nullptr), ProgramWriteResult::kOk);

  // The first move's time from the path's rows ("time_s,line,called_line,..."): its last row of line 1.
  const std::string csv = dir_ + "/l.csv";
  ASSERT_EQ(Zelc({"preview", "L", "--csv", csv}).status, 0);
  std::string text;
  ASSERT_EQ(ReadFileText(csv, text), ReadResult::kOk);
  double first_move_s = 0;
  for (const std::string& row : SplitLines(text))
    if (row.find(",1,,") != std::string::npos) first_move_s = std::stod(row);
  ASSERT_GT(first_move_s, 0.5) << "10 units at 20 units a second";

  // Half way through it: X half way to 10 (within half of the engine's 1 ms step, 0.01 units), line 1,
  // no output yet.
  char at[32];
  std::snprintf(at, sizeof at, "%.4f", first_move_s / 2);
  ZelcResult half = Zelc({"preview", "L", "--at", at});
  ASSERT_EQ(half.status, 0) << (half.err.empty() ? "" : half.err[0]);
  ASSERT_GE(half.out.size(), 4u);
  const std::regex positions(R"(^[0-9.]+ 秒：X=([-0-9.]+) Y=([-0-9.]+) Z=0\.000 A=0\.000$)");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(half.out[0], m, positions)) << half.out[0];
  EXPECT_NEAR(std::stod(m[1]), 5, 0.011);
  EXPECT_EQ(m[2], "0.000");
  EXPECT_EQ(half.out[1].substr(half.out[1].find("第")), "第1行");
  EXPECT_EQ(half.out[2], "输出：0x000000000000");

  // Past the end: the end point, the last line that ran and Y02 on.
  ZelcResult end = Zelc({"preview", "L", "--at", "1000"});
  ASSERT_EQ(end.status, 0);
  EXPECT_EQ(end.out[0].substr(end.out[0].find("：")), "：X=10.000 Y=20.000 Z=0.000 A=0.000");
  EXPECT_EQ(end.out[2], "输出：0x000000000002");
  for (const char* bad : {"-1", "soon", "nan"}) EXPECT_EQ(Zelc({"preview", "L", "--at", bad}).status, 2) << bad;
}

}  // namespace
}  // namespace zel::test
