// The monitor pages' reads and the homing page's switch of coordinate systems against zelsim on a
// pseudo-terminal: what the controller holds (set through its control channel) arrives in the cells,
// in the order of the page's cycle.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "link/commands.h"
#include "link/connection.h"
#include "link/link_session.h"
#include "pages/monitor/analog_monitor.h"
#include "pages/monitor/homing_monitor.h"
#include "pages/monitor/main_monitor.h"
#include "pages/monitor/port_monitor.h"
#include "pages/monitor/variable_monitor.h"
#include "services/workspace.h"
#include "settings/factory_settings.h"
#include "settings/system_settings.h"
#include "tests/pages_monitor/demo_program.h"
#include "tests/support/zelsim_process.h"

namespace zel {
namespace {

// Each test gets its own zelsim process on a pseudo-terminal with the session connected to it; the
// test sets and reads the controller's state through the simulator's control channel, not through
// the session.
class MonitorSimTest : public ::testing::Test {
 protected:
  // The request log is cleared last, so LoggedCodes only sees the requests a test makes after
  // connecting.
  void Connect(const std::vector<std::string>& options = {"--model", "0x804A"}) {
    ASSERT_TRUE(sim_.Start(options));
    ASSERT_TRUE(ConnectDevice(session_, sim_.pty_path(), 99, 2));
    Control("log-clear");
  }
  // Any reply that does not begin with "ok" fails the test, and the failure message names the
  // command.
  void Control(const std::string& command) { ASSERT_EQ(sim_.Control(command).substr(0, 2), "ok") << command; }
  std::string Get(const std::string& what) {
    // Drops the first three characters of the reply: "ok 5" gives "5", and a reply of three
    // characters or fewer gives "".
    const std::string answer = sim_.Control("get " + what);
    return answer.size() > 3 ? answer.substr(3) : std::string();
  }
  // Command codes of the requests since the last "log-clear" (packet byte 4 of each frame).
  std::vector<int> LoggedCodes() {
    // The first word is skipped, and any word shorter than 14 characters is ignored; characters 12
    // and 13 are read as hex, so "1B" there gives 27.
    std::istringstream words(sim_.Control("log"));
    std::string word;
    words >> word;  // "ok"
    std::vector<int> codes;
    while (words >> word)
      if (word.size() >= 14) codes.push_back(std::stoi(word.substr(12, 2), nullptr, 16));
    return codes;
  }

  sim::test::ZelsimProcess sim_;
  LinkSession session_;
};

// 3725 seconds is 62 minutes and 5 seconds: a piece time shows it as 62:05, a run time as
// 01:02:05.
TEST_F(MonitorSimTest, MainCycleShowsWhatTheControllerHoldsInNineQueries) {
  Connect();
  for (const char* c : {"set pieces 0 17", "set piece-time 0 3725", "set run-time 1 3725", "set start-program 0 9",
                        "set coordinate 2", "set feedrate 1.5", "set status 16 1", "axis-status 1 16"})
    Control(c);
  Workspace ws("/tmp/zel-mon-none");
  MainMonitor page(ws, 4);
  page.Shown();
  MainPollResult r;
  ReadMainPoll(session_, r);
  page.Apply(r);
  // A single ReadMainPoll must send exactly these nine requests in this order, since the log was
  // empty before it.
  EXPECT_EQ(LoggedCodes(), (std::vector<int>{0x01, 0x06, 0x17, 0x0B, 0x09, 0x11, 0x12, 0x13, 0x18}));
  EXPECT_EQ(page.PiecesText(0), "17");
  EXPECT_EQ(page.PieceTimeText(0), "62:05");
  EXPECT_EQ(page.RunTimeText(1), "01:02:05");
  EXPECT_EQ(page.SelectedProgram(0), 1);
  EXPECT_EQ(page.CoordinateText().substr(0, 4), "3、");
  EXPECT_EQ(page.FeedRateText(), "1.50");
  EXPECT_STREQ(page.PauseText(), "继续");
  EXPECT_TRUE(page.AxisBit(1, AxisPicture::kServoAlarm));
  EXPECT_EQ(page.PositionText(0), "0.000");
}

TEST_F(MonitorSimTest, HomingPageSwitchesToSystemZeroAndBack) {
  Connect();
  struct Case {
    const char* before;        // the controller's system when the page is shown
    const char* fault;         // armed before showing, "" for none
    const char* while_shown;   // the system while the page is shown
    const char* after;         // the system after the page is hidden
  };
  const Case cases[] = {
      {"5", "", "0", "5"},
      {"0", "", "0", "0"},
      {"-1", "", "0", "0"},                       // the temporary system cannot be selected again
      {"5", "result,code=0x17,value=0,times=0", "5", "5"},  // unread system: nothing switched, nothing sent back
  };
  // Faults are cleared right after EnterHoming, so an armed fault only affects the reads made on
  // entry and never LeaveHoming's requests.
  for (const Case& c : cases) {
    Control(std::string("set coordinate ") + c.before);
    if (*c.fault) Control(std::string("fault ") + c.fault);
    HomingEntry entry;
    EnterHoming(session_, entry);
    Control("faults-clear");
    EXPECT_EQ(Get("coordinate"), c.while_shown) << c.before << " " << c.fault;
    LeaveHoming(session_, entry);
    EXPECT_EQ(Get("coordinate"), c.after) << c.before << " " << c.fault;
  }
}

// With thread 0 of the demo program running, entering homing must leave system 4 as it is and
// record nothing to restore on leaving.
TEST_F(MonitorSimTest, HomingPageKeepsTheSystemOfARunningThread) {
  Connect();
  char folder[] = "/tmp/zel-mon-demo-XXXXXX";
  // mkdtemp fills in the X's of the buffer in place, so folder names the directory that was
  // created.
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string home = std::string(folder) + "/inst";
  ASSERT_TRUE(test::MakeDemoPackage(home));
  ASSERT_TRUE(test::DownloadDemoPackage(session_, home));
  ASSERT_TRUE(StartThread(session_, 0));
  Control("set coordinate 4");
  HomingEntry entry;
  EnterHoming(session_, entry);
  EXPECT_EQ(Get("coordinate"), "4");
  EXPECT_FALSE(entry.left_system.has_value());

  Workspace ws("/tmp/zel-mon-none");
  ws.Factory().home.axis[0].homeAxis = 1;
  HomingMonitor page(ws, 4);
  HomingPollResult poll;
  ReadHomingPoll(session_, poll);
  // The refusal is decided from a poll read while thread 0 is still running, so Press returns
  // kNone and fills the refusal text instead.
  page.Apply(poll);
  std::string refusal;
  EXPECT_EQ(page.Press(HomingAction::kStartHoming, refusal), HomingAction::kNone);
  EXPECT_EQ(refusal, "有线程在运行中，不能启动搜零！");
  // The thread is stopped before its package folder is removed.
  StopThread(session_, 0);
  std::filesystem::remove_all(folder);
}

TEST_F(MonitorSimTest, PortsFollowInputsSetFromOutside) {
  Connect();
  NameTables names;
  PortMonitor ports(names, 32, 48);
  PortPollResult r;
  ReadPortPoll(session_, r);
  ports.Apply(r);
  EXPECT_EQ(LoggedCodes(), (std::vector<int>{0x0A, 0x08}));
  const bool input5 = *ports.Connected(5);
  // The input is set to the level that Connected currently shows, and the test expects Connected
  // to flip. So the page shows the opposite of the level that was sent, and Apply reports port 5
  // as the one change.
  Control(std::string("input 5 ") + (input5 ? "1" : "0"));
  ReadPortPoll(session_, r);
  EXPECT_EQ(ports.Apply(r), std::vector<int>{5});
  EXPECT_NE(*ports.Connected(5), input5);
}

TEST_F(MonitorSimTest, VariablePhasesReadTheirBlocks) {
  Connect();
  Control("set variable 300 4294967291");  // -5
  Control("set variable 1023 1069547520");  // 1.5f
  SystemSettings ss;
  VariableMonitor page(ss);
  page.Shown();
  for (int tick = 0; tick < kVariablePhases; ++tick) {
    VariablePhaseResult r;
    ReadVariablePhase(session_, page.NextPhase(), r);
    // Each phase's Apply reports 256 values, whether or not they changed.
    EXPECT_EQ(page.Apply(r).size(), 256u) << tick;
  }
  EXPECT_EQ(page.ValueText(300), "-5");
  EXPECT_EQ(page.ValueText(1023), "1.500");
  std::vector<int> blocks;
  std::istringstream words(sim_.Control("log"));
  std::string word;
  words >> word;
  while (words >> word) blocks.push_back(std::stoi(word.substr(14, 2), nullptr, 16));
  ASSERT_EQ(blocks.size(), 32u);
  for (int b = 0; b < 32; ++b) EXPECT_EQ(blocks[size_t(b)], b);
}

TEST_F(MonitorSimTest, AnalogPageOnAnAnalogModel) {
  Connect({"--model", "0x804A"});
  // 2048 shows as 5.000 and 1024 as 2.500: the voltage scales in a straight line with the count.
  Control("analog-in 2 2048");
  AnalogReading reading;
  ASSERT_TRUE(ReadAnalogFill(session_, reading));
  EXPECT_EQ(LoggedCodes(), (std::vector<int>{0x1B, 0x1A, 0x1C}));
  AnalogTable table;
  table.Apply(reading);
  EXPECT_EQ(table.Text(2, AnalogColumn::kAdVoltage), "5.000");
  Control("analog-in 2 1024");
  ASSERT_TRUE(ReadAnalogPoll(session_, reading));
  // After a single input changes, the poll's Apply returns exactly that one cell.
  const std::vector<AnalogTable::Cell> changed = table.Apply(reading);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(table.Text(2, AnalogColumn::kAdVoltage), "2.500");
}

}  // namespace
}  // namespace zel
