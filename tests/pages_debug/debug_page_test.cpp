// The debug page against zelsim on a pseudo-terminal, on the demo installation (DEMO1: Y01 on; X
// moves 100 further; X and Y to (0, 50) by linear interpolation; 0.5 s delay; Y01 off): entering
// with its build and trial download, one line, a range, to the end, a breakpoint, pause, emergency
// stop and leaving, with the message lines and the run-state bytes the page reacts to. The button
// checks without a controller.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "compile/build_selection.h"
#include "compile/package.h"
#include "link/commands.h"
#include "link/connection.h"
#include "link/link_session.h"
#include "pages/debug/debug_environment.h"
#include "pages/debug/debug_page.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "services/download.h"
#include "services/startup_load.h"
#include "services/workspace.h"
#include "tests/link/sim_process.h"
#include "tests/zelc/zelc_run.h"

namespace zel::test {
namespace {

using Lines = std::vector<std::string>;
constexpr uint32_t kDemoModel = 0x804A;

// A fresh demo installation loaded into a workspace, and a debug page on it.
class DebugPageFixture : public ZelcTest {
 protected:
  void SetUp() override {
    ZelcTest::SetUp();
    ws_ = std::make_unique<Workspace>(home_);
    RunStartupLoad(*ws_);
    page_ = std::make_unique<DebugPage>(*ws_);
  }
  std::unique_ptr<Workspace> ws_;
  std::unique_ptr<DebugPage> page_;
};

// The same with zelsim connected.
class DebugOnZelsim : public DebugPageFixture {
 protected:
  void SetUp() override {
    DebugPageFixture::SetUp();
    ASSERT_TRUE(sim_.Start({"--model", "0x804A"})) << sim_.error();
    ASSERT_TRUE(ConnectDevice(session_, sim_.pty_path(), 99, 2));
  }
  void TearDown() override {
    Disconnect(session_);
    sim_.Stop();
    DebugPageFixture::TearDown();
  }

  // Loads DEMO1, presses the start button and runs the enter worker; its lines.
  Lines Enter(const std::string& password_field = "") {
    std::string line;
    EXPECT_TRUE(page_->LoadProgram("DEMO1", 4, line)) << line;
    DownloadPassword password{};
    EXPECT_EQ(page_->PressStart(kDemoModel, password_field, password, line), DebugPage::StartAction::kEnter) << line;
    Lines lines;
    DebugEnterRequest request{DebugBuildInput(*ws_, "DEMO1", kDemoModel, 0), password,
                              [&lines](const std::string& l) { lines.push_back(l); }};
    entered_ = EnterDebug(session_, request);
    page_->EnterEnded();
    Poll();
    return lines;
  }
  // One poll of the page; the message lines it added.
  Lines Poll() {
    DebugPoll poll;
    PollDebug(session_, poll);
    return page_->ApplyPoll(poll).lines;
  }
  // Polls every 5 ms until `done` or 20 seconds have passed; every line the polls added.
  Lines PollUntil(const std::function<bool()>& done) {
    Lines lines;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < until) {
      for (const std::string& l : Poll()) lines.push_back(l);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(done());
    return lines;
  }
  // Presses a run button and sends its range; the range sent.
  DebugRunRequest Run(RunButton button, const std::string& start, const std::string& end = "1") {
    DebugRunRequest request;
    std::string line;
    EXPECT_TRUE(page_->PressRun(button, start, end, request, line)) << line;
    const bool ok = DebugRun(session_, request.first, request.last, request.mode);
    EXPECT_TRUE(ok) << session_.LastResultText();
    run_lines_ = page_->RunAnswered(button, request, ok).lines;
    return request;
  }
  bool Finished() { return page_->ActiveRunButton() == kNoRunButton; }
  std::string Status(int byte) { return sim_.Value("get status " + std::to_string(byte)); }

  SimProcess sim_;
  LinkSession session_;
  bool entered_ = false;
  Lines run_lines_;  // what the page said when the last range was accepted
};

TEST_F(DebugOnZelsim, EnteringBuildsAndDownloadsTheProgramAndLeavesTheUsersSelectionAndNoPackage) {
  std::string selection_file;
  ASSERT_EQ(ReadFileText(BuildSelectionPath(home_), selection_file), ReadResult::kOk);
  const BuildSelection before = ws_->Selection();

  const Lines lines = Enter();
  EXPECT_TRUE(entered_);
  EXPECT_EQ(lines, (Lines{"正在编译程序： \"DEMO1\" ", "生成成功！", "开始下载，请稍后...", "正在下载参数配置...",
                          "参数配置下载完成。", "正在下载系统配置...", "系统配置下载完成。", "正在下载程序...",
                          "程序下载完成！", "正在准备调试环境...", "调试环境准备完成，可以开始调试！"}));
  EXPECT_EQ(Status(19), "1");
  EXPECT_TRUE(page_->DebugActive());
  EXPECT_EQ(page_->StartButtonText(), "退出调试");
  EXPECT_EQ(sim_.Value("part program").substr(0, 1), "0") << "a trial download is not kept";

  EXPECT_FALSE(PathExists(PackagePath(home_, kDebugPackageName)));
  EXPECT_EQ(ws_->Selection().package_name, before.package_name);
  EXPECT_EQ(ws_->Selection().slot_programs, before.slot_programs);
  std::string after_file;
  ASSERT_EQ(ReadFileText(BuildSelectionPath(home_), after_file), ReadResult::kOk);
  EXPECT_EQ(after_file, selection_file);

  // "退出调试": the leave worker, then the poll that sees byte 19 clear.
  DownloadPassword password{};
  std::string line;
  ASSERT_EQ(page_->PressStart(kDemoModel, "", password, line), DebugPage::StartAction::kLeave);
  Lines leave_lines;
  page_->LeaveStarted();
  EXPECT_TRUE(LeaveDebug(session_, [&](const std::string& l) { leave_lines.push_back(l); }));
  page_->LeaveEnded();
  EXPECT_EQ(leave_lines, Lines{"正在退出调试环境..."});
  EXPECT_EQ(Poll(), Lines{"已退出调试环境！"});
  EXPECT_EQ(page_->StartButtonText(), "启动调试");
  EXPECT_EQ(page_->ExecutingLine(), -1) << "outside the debug environment no line executes";
  EXPECT_EQ(page_->CurrentLineField(), "");
  EXPECT_EQ(sim_.Number("count 0xF6"), 3) << "enter once, leave twice";
}

TEST_F(DebugOnZelsim, LeavingBringsBackThePackageTheDebugBuildReplaced) {
  // The demo package downloaded to stay; entering replaces its program part with a trial of DEMO1
  // alone; leaving gives the package back, as a reload does.
  ASSERT_EQ(Zelc({"build", "--name", "demo", "--t1", "DEMO1", "--t2", "DEMO2"}).status, 0);
  std::atomic<bool> busy{true};
  DownloadRequest download;
  download.progress = [](int, const std::string&) {};
  download.expected_model = kDemoModel;
  download.busy = &busy;
  download.package_name = "demo";
  download.install_folder = home_;
  ASSERT_TRUE(DownloadWorker(session_, download));
  const std::string package = sim_.Value("part program");
  ASSERT_EQ(package.substr(0, 2), "1 ") << "kept";

  Enter();
  ASSERT_TRUE(entered_);
  const std::string trial = sim_.Value("part program");
  EXPECT_EQ(trial.substr(0, 2), "0 ");
  EXPECT_NE(trial.substr(2), package.substr(2));
  const long reloads = sim_.Number("get reloads");

  page_->LeaveStarted();
  ASSERT_TRUE(LeaveDebug(session_, {}));
  page_->LeaveEnded();
  EXPECT_EQ(Poll(), Lines{"已退出调试环境！"});
  EXPECT_EQ(sim_.Value("part program"), package);
  EXPECT_EQ(sim_.Number("get reloads"), reloads + 1) << "the second leave finds nothing to bring back";
  // Both main threads start from the package again: main thread 2 has DEMO2.
  EXPECT_TRUE(StartThread(session_, 1)) << session_.LastResultText();
}

TEST_F(DebugOnZelsim, OneLineARangeAndToTheEndRunTheProgramsLines) {
  Enter();
  ASSERT_TRUE(entered_);

  // "执行一行" from "1": line 1 switches Y01 on.
  DebugRunRequest sent = Run(RunButton::kOneLine, "1");
  EXPECT_EQ(sent.first, 0);
  EXPECT_EQ(sent.last, 0);
  EXPECT_EQ(sent.mode, 0);
  EXPECT_EQ(run_lines_, Lines{"指令开始执行"});
  // The line is over within 20 ms, long before the next poll: that poll still reports the end.
  EXPECT_EQ(PollUntil([&] { return Finished(); }), Lines{"第1行执行完毕"});
  EXPECT_EQ(sim_.Value("get outputs"), "0x1");
  EXPECT_EQ(page_->StartLineField(), "2") << "the next line to run";
  EXPECT_EQ(page_->ExecutingLine(), 1) << "the controller stands on line 2";
  EXPECT_EQ(page_->CurrentLineField(), "2");

  // "执行一段" 2..3: the point-to-point move of line 2 takes two seconds, and line 3 waits for it.
  sent = Run(RunButton::kRange, page_->StartLineField(), "3");
  EXPECT_EQ(sent.first, 1);
  EXPECT_EQ(sent.last, 2);
  EXPECT_EQ(sent.mode, 1);
  EXPECT_EQ(run_lines_, Lines{"指令开始执行"});
  EXPECT_EQ(PollUntil([&] { return page_->CurrentLineField() == "3"; }), Lines{});
  EXPECT_EQ(page_->ExecutingLine(), 2) << "line 3 waits for X";
  EXPECT_EQ(Status(20), "0");
  EXPECT_EQ(page_->ActiveRunButton(), int(RunButton::kRange));
  sim_.Control("time-scale 20");
  EXPECT_EQ(PollUntil([&] { return Finished(); }), Lines{"第3行执行完毕"});
  EXPECT_EQ(page_->StartLineField(), "4");
  EXPECT_EQ(page_->CurrentLineField(), "4");
  Poll();  // positions are read before the run state: the poll that saw the end read them earlier
  EXPECT_EQ(page_->PositionText(0), "0.000");
  EXPECT_EQ(page_->PositionText(1), "50.000");

  // "执行到结束" from line 4 sends the line count; the delay and Y01 off run.
  sent = Run(RunButton::kToEnd, page_->StartLineField());
  EXPECT_EQ(sent.first, 3);
  EXPECT_EQ(sent.last, 5);
  EXPECT_EQ(sent.mode, 2);
  const Lines lines = PollUntil([&] { return Finished(); });
  EXPECT_EQ(lines.back(), "第5行执行完毕");
  EXPECT_EQ(sim_.Value("get outputs"), "0x0");
  EXPECT_FALSE(page_->OutputOn(0));
}

TEST_F(DebugOnZelsim, RunToTheEndStopsBeforeTheNextMarkedLine) {
  Enter();
  ASSERT_TRUE(entered_);
  sim_.Control("time-scale 20");
  page_->ToggleBreakpoint(3);  // line 4, the delay before Y01 goes off
  page_->ToggleBreakpoint(0);  // a mark on the first line does not hold a run that starts there
  DebugRunRequest sent = Run(RunButton::kToEnd, "1");
  EXPECT_EQ(sent.first, 0);
  EXPECT_EQ(sent.last, 2);
  EXPECT_EQ(sent.mode, 1);
  EXPECT_EQ(PollUntil([&] { return Finished(); }), (Lines{"第3行执行完毕", "在第4行的断点停止"}));
  EXPECT_EQ(page_->StartLineField(), "4") << "the run stopped at the marked line";
  EXPECT_EQ(page_->ExecutingLine(), 3) << "the list shows the marked line as where the controller stands";
  EXPECT_EQ(page_->CurrentLineField(), "4");
  EXPECT_EQ(sim_.Number("get position 1"), 50000) << "line 3 ran";
  EXPECT_EQ(sim_.Value("get outputs"), "0x1") << "line 5 did not";

  // Pressed again on the marked line, the run goes past it to the end.
  sent = Run(RunButton::kToEnd, page_->StartLineField());
  EXPECT_EQ(sent.first, 3);
  EXPECT_EQ(sent.last, 5);
  EXPECT_EQ(sent.mode, 2);
  EXPECT_EQ(PollUntil([&] { return Finished(); }), Lines{"第5行执行完毕"});
  EXPECT_EQ(sim_.Value("get outputs"), "0x0");
}

TEST_F(DebugOnZelsim, ARangeStopsBeforeAMarkedLineInsideIt) {
  Enter();
  ASSERT_TRUE(entered_);
  sim_.Control("time-scale 20");
  page_->ToggleBreakpoint(2);  // line 3, the move to (0, 50)
  DebugRunRequest sent = Run(RunButton::kRange, "1", "5");
  EXPECT_EQ(sent.first, 0);
  EXPECT_EQ(sent.last, 1);
  EXPECT_EQ(sent.mode, 1);
  EXPECT_EQ(sent.breakpoint, 2);
  EXPECT_EQ(PollUntil([&] { return Finished(); }), (Lines{"第2行执行完毕", "在第3行的断点停止"}));
  EXPECT_EQ(page_->ExecutingLine(), 2);
  EXPECT_EQ(sim_.Number("get position 0"), 100000) << "line 2's move had arrived";
  EXPECT_EQ(sim_.Number("get position 1"), 0) << "line 3 did not run";
  // A range whose own end lies before the mark was not cut by it and says nothing of it.
  sent = Run(RunButton::kRange, "1", "2");
  EXPECT_EQ(sent.breakpoint, -1);
  EXPECT_EQ(PollUntil([&] { return Finished(); }), Lines{"第2行执行完毕"});
  // Nor does a range that starts on the marked line.
  sent = Run(RunButton::kRange, "3", "3");
  EXPECT_EQ(sent.last, 2);
  EXPECT_EQ(PollUntil([&] { return Finished(); }), Lines{"第3行执行完毕"});
}

TEST_F(DebugOnZelsim, PauseAndEmergencyStopFollowTheirStatusBytes) {
  Enter();
  ASSERT_TRUE(entered_);
  struct Case {
    bool emergency;
    bool expected_value;
    const char* byte;
    const char* state;
    const char* button;
  };
  const Case cases[] = {
      {false, true, "16", "1", "继续"},
      {false, false, "16", "0", "暂停"},
      {true, true, "17", "1", "急停恢复"},
      {true, false, "17", "0", "急停"},
  };
  for (const Case& c : cases) {
    bool value = !c.expected_value;
    std::string line;
    ASSERT_TRUE(c.emergency ? page_->PressEmergencyStop(value, line) : page_->PressPause(value, line));
    EXPECT_EQ(value, c.expected_value) << c.button;
    EXPECT_TRUE(c.emergency ? EmergencyStop(session_, value) : Pause(session_, value));
    Poll();
    EXPECT_EQ(Status(std::atoi(c.byte)), c.state);
    EXPECT_EQ(c.emergency ? page_->EmergencyStopButtonText() : page_->PauseButtonText(), c.button);
  }
}

TEST_F(DebugOnZelsim, EmergencyStopEndsARunningRange) {
  Enter();
  ASSERT_TRUE(entered_);
  Run(RunButton::kRange, "2", "3");
  PollUntil([&] { return page_->CurrentLineField() == "3"; });
  bool stop = false;
  std::string line;
  ASSERT_TRUE(page_->PressEmergencyStop(stop, line));
  ASSERT_TRUE(EmergencyStop(session_, stop));
  EXPECT_EQ(PollUntil([&] { return Finished(); }), Lines{"指令执行完毕！"});
  EXPECT_EQ(page_->EmergencyStopButtonText(), "急停恢复");
  const long x = sim_.Number("get position 0");
  EXPECT_GT(x, 0);
  EXPECT_LT(x, 100000) << "the move ended where it was";
}

TEST_F(DebugOnZelsim, AFailedDownloadOrARefusedEnterLeavesNoPackageAndTheControllerOutside) {
  // Every parameter block answered with result 0 (bad parameters).
  sim_.Control("fault result,code=0x82,value=0,times=0");
  Lines lines = Enter();
  EXPECT_FALSE(entered_);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "下载失败！原因：");
  EXPECT_EQ(sim_.Number("count 0xF6"), 0) << "no enter was asked for";
  EXPECT_FALSE(PathExists(PackagePath(home_, kDebugPackageName)));
  EXPECT_FALSE(page_->Starting());
  EXPECT_FALSE(page_->DebugActive());

  // The controller refusing the debug environment: its reason is the last line.
  ASSERT_EQ(sim_.Control("faults-clear"), "ok");
  ASSERT_EQ(sim_.Control("fault result,code=0xF6,value=5,times=0"), "ok");
  page_ = std::make_unique<DebugPage>(*ws_);
  lines = Enter();
  EXPECT_FALSE(entered_);
  EXPECT_EQ(lines.back(), ResultCodeText(5));
  EXPECT_EQ(lines[lines.size() - 2], "正在准备调试环境...");
  EXPECT_FALSE(PathExists(PackagePath(home_, kDebugPackageName)));
  EXPECT_EQ(Status(19), "0");
}

TEST_F(DebugOnZelsim, LeavingWorksWithNoProgramOrOneOfAnotherModel) {
  // The controller is in its debug environment (left there by an earlier session).
  sim_.Control("set status 19 1");
  Poll();
  ASSERT_TRUE(page_->DebugActive());
  DownloadPassword password{};
  std::string line;
  EXPECT_EQ(page_->PressStart(kDemoModel, "", password, line), DebugPage::StartAction::kLeave) << "no program";
  EXPECT_EQ(page_->PressStart(0x806A, "", password, line), DebugPage::StartAction::kLeave) << "another model";
  EXPECT_TRUE(LeaveDebug(session_, {}));
  EXPECT_EQ(Poll(), Lines{"已退出调试环境！"});
  EXPECT_EQ(page_->PressStart(kDemoModel, "", password, line), DebugPage::StartAction::kRefused);
  EXPECT_EQ(line, "请先选择程序！");
}

// ---- Without a controller ------------------------------------------------------------------------

TEST_F(DebugPageFixture, TheStartButtonRefusesWithItsLineAndASecondPressStartsNoSecondWorker) {
  std::string line;
  DownloadPassword password{};
  ASSERT_TRUE(page_->LoadProgram("DEMO1", 4, line));
  struct Case {
    uint32_t connected;
    const char* password;
    const char* line;
  };
  const Case cases[] = {
      {0x806A, "", "选择的程序与目标设备型号不符."},
      {0, "", "选择的程序与目标设备型号不符."},
      {kDemoModel, "1234567", "下载密码长度不正确。"},
      {kDemoModel, "123456789", "下载密码长度不正确。"},
  };
  for (const Case& c : cases) {
    line.clear();
    EXPECT_EQ(page_->PressStart(c.connected, c.password, password, line), DebugPage::StartAction::kRefused);
    EXPECT_EQ(line, c.line) << c.password;
    EXPECT_FALSE(page_->Starting());
  }
  ASSERT_EQ(page_->PressStart(kDemoModel, "abcdefgh", password, line), DebugPage::StartAction::kEnter);
  EXPECT_EQ(password, (DownloadPassword{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}));
  EXPECT_TRUE(page_->Starting()) << "set before the worker runs";
  EXPECT_EQ(page_->PressStart(kDemoModel, "", password, line), DebugPage::StartAction::kRefused);
  EXPECT_EQ(line, "正在启动调试中...");
  for (RunButton b : {RunButton::kOneLine, RunButton::kRange, RunButton::kToEnd}) {
    DebugRunRequest request;
    line.clear();
    EXPECT_FALSE(page_->PressRun(b, "1", "1", request, line));
    EXPECT_EQ(line, "正在启动调试中...");
  }
  bool value = false;
  EXPECT_FALSE(page_->PressPause(value, line));
  page_->EnterEnded();
  EXPECT_EQ(page_->PressStart(kDemoModel, "", password, line), DebugPage::StartAction::kEnter);
}

TEST_F(DebugPageFixture, RunButtonsNeedTheDebugEnvironmentAndReadTheirFieldsLikeNumbers) {
  std::string line;
  ASSERT_TRUE(page_->LoadProgram("DEMO1", 4, line));
  DebugRunRequest request;
  EXPECT_FALSE(page_->PressRun(RunButton::kOneLine, "1", "1", request, line));
  EXPECT_EQ(line, "请先启动调试！");

  DebugPoll active;
  active.status_ok = true;
  active.status.assign(32, 0);
  active.status[19] = 1;
  page_->ApplyPoll(active);
  struct Case {
    RunButton button;
    const char* start;
    const char* end;
    DebugRunRequest sent;
  };
  const Case cases[] = {
      {RunButton::kOneLine, "0", "", {0, 0, 0}},
      {RunButton::kOneLine, "", "", {0, 0, 0}},
      {RunButton::kOneLine, "3", "", {2, 2, 0}},
      {RunButton::kRange, "", "4", {0, 3, 1}},
      {RunButton::kRange, "2", "5", {1, 4, 1}},
      {RunButton::kToEnd, "0", "", {0, 5, 2}},
      {RunButton::kToEnd, "4", "1", {3, 5, 2}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(page_->PressRun(c.button, c.start, c.end, request, line));
    EXPECT_EQ(request.first, c.sent.first) << c.start;
    EXPECT_EQ(request.last, c.sent.last) << c.start;
    EXPECT_EQ(request.mode, c.sent.mode) << c.start;
  }
  // A typo or a line past the program's five is named, and nothing is sent.
  const struct {
    RunButton button;
    const char* start;
    const char* end;
    const char* refusal;
  } refused[] = {
      {RunButton::kOneLine, "abc", "", "开始行应为 1 到 5 之间的整数"},
      {RunButton::kOneLine, "3x", "", "开始行应为 1 到 5 之间的整数"},
      {RunButton::kToEnd, "6", "", "开始行应为 1 到 5 之间的整数"},
      {RunButton::kRange, "2", "40", "结束行应为 1 到 5 之间的整数"},
      {RunButton::kRange, "2", "4.5", "结束行应为 1 到 5 之间的整数"},
  };
  for (const auto& r : refused) {
    EXPECT_FALSE(page_->PressRun(r.button, r.start, r.end, request, line)) << r.start << "/" << r.end;
    EXPECT_EQ(line, r.refusal);
  }
  EXPECT_EQ(page_->ChooseRefusal(), "正在调试中...");
}

TEST_F(DebugPageFixture, ProgramLinesAndLoadFailures) {
  std::string line;
  EXPECT_FALSE(page_->LoadProgram("NOPE", 4, line));
  EXPECT_EQ(line, "无法打开文件");
  ASSERT_TRUE(WriteFileAtomic(home_ + "/save/BAD.ilc", std::string("QVX\0\7\0\0\0\1\0\0\0", 12)));
  EXPECT_FALSE(page_->LoadProgram("BAD", 4, line));
  EXPECT_EQ(line, "打开失败，文件版本不正确！");
  EXPECT_FALSE(page_->LoadProgram("DEMO1", 2, line)) << "a 4-axis program on a 2-axis controller";
  EXPECT_EQ(line, "打开失败！程序中所控制的轴数多于当前系统的轴数！");

  ASSERT_TRUE(page_->LoadProgram("DEMO1", 4, line));
  EXPECT_EQ(page_->ProgramName(), "DEMO1");
  EXPECT_EQ(page_->ProgramModel(), int32_t(kDemoModel));
  ASSERT_EQ(page_->LineCount(), 5u);
  EXPECT_EQ(page_->LineNumberText(0), "001");
  EXPECT_FALSE(page_->LineText(0).empty());
  EXPECT_FALSE(page_->Details(2).empty());
}

TEST_F(DebugPageFixture, ATypedFeedRateIsSentOnlyWhenTypedAndInRange) {
  struct Case {
    const char* text;
    bool sent;
    bool refused;
  };
  const Case cases[] = {
      {"1.5", true, false}, {"0.1", true, false}, {"100", true, false}, {"0.05", false, true}, {"0", false, true},
      {"-1", false, true},  {"abc", false, true}, {"", false, true},    {"1e9", false, true},  {"nan", false, true},
  };
  for (const Case& c : cases) {
    page_->FeedRateEdited();
    float value = 0;
    std::string line;
    EXPECT_EQ(page_->FeedRateEntered(c.text, value, line), c.sent) << c.text;
    EXPECT_EQ(!line.empty(), c.refused) << c.text;
  }
  // A poll writing the field is not the user's typing; neither is an entry without a change.
  DebugPoll poll;
  poll.feed_rate_ok = true;
  poll.feed_rate = 0.75f;
  EXPECT_TRUE(page_->ApplyPoll(poll).feed_rate);
  EXPECT_EQ(page_->FeedRateText(), "0.75");
  page_->Ramp().PollWritesField();
  page_->FeedRateEdited();
  float value = 0;
  std::string line;
  EXPECT_FALSE(page_->FeedRateEntered("0.75", value, line));
  EXPECT_FALSE(page_->FeedRateEntered("0.75", value, line));
  EXPECT_TRUE(line.empty());
}

}  // namespace
}  // namespace zel::test
