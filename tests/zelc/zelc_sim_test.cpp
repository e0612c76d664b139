// zelc against zelsim on a pseudo-terminal: device information, downloads, monitor, variables and
// registers, with the lines the commands print and what the simulated controller received.
#include <pty.h>
#include <signal.h>

#include "platform/bytes.h"
#include "platform/file.h"
#include "tests/link/sim_process.h"
#include "tests/support/package_checksum.h"
#include "tests/zelc/zelc_run.h"

namespace zel::test {
namespace {

using Lines = std::vector<std::string>;

const Lines kPackageDownloadLines = {
    "开始下载，请稍后...", "正在下载参数配置...", "参数配置下载完成。", "正在下载系统配置...",
    "系统配置下载完成。",   "正在下载程序...",     "下载完成！ 可进入监控界面启动程序。",
};

class ZelcSimTest : public ZelcTest {
 protected:
  // zelsim of `model` linked as the demo's COM99, and a package "demo" of the demo programs.
  void StartSim(const std::string& model = "0x804A", Lines more = {}) {
    Lines options{"--model", model, "--link", home_ + "/tmp/zelsim.tty"};
    options.insert(options.end(), more.begin(), more.end());
    ASSERT_TRUE(sim_.Start(options)) << sim_.error();
  }
  void BuildDemo() {
    ZelcResult built = Zelc({"build", "--name", "demo", "--t1", "DEMO1", "--t2", "DEMO2"});
    ASSERT_EQ(built.status, 0) << (built.out.empty() ? "" : built.out.back());
  }
  SimProcess sim_;
};

TEST_F(ZelcSimTest, InfoPrintsTheConnectionDialogTable) {
  StartSim();
  ZelcResult r = Zelc({"info", "--port", "99"});
  EXPECT_EQ(r.status, 0);
  // Catalogue zEL804A: 4 axes, 32 inputs, 48 outputs, 8 analog inputs, 4 analog outputs, 4 PWM;
  // firmware 0x02030000 → "2.3.0.0", date 0x20181117 → "2018.11.17".
  EXPECT_EQ(r.out, (Lines{"控制器型号：zEL804A", "最大可控轴数：4", "开关量输入端口数：32", "开关量输出端口数：48",
                          "模拟量输入通道数：8", "模拟量输出通道数：4", "PWM通道数：4", "控制器版本：2.3.0.0",
                          "更新日期：2018.11.17"}));
  // The same device by its path.
  EXPECT_EQ(Zelc({"info", "--device", sim_.pty_path()}).out, r.out);
}

TEST_F(ZelcSimTest, InfoOfASilentControllerNamesTheChecks) {
  StartSim();
  ZelcResult r = Zelc({"info", "--port", "99", "--id", "7"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, (Lines{"无法连接设备！请检查： 1、串口、波特率和设备ID是否选择正确。 2、控制器是否与电脑连接。 "
                          "3、上述都没问题，将控制器重新上电后再试一次。"}));
}

// The same download with the silent-gap reader, with --fast, and with the fast line saved in the
// connection settings.
TEST_F(ZelcSimTest, DownloadSendsThePackageAndPrintsItsLines) {
  BuildDemo();
  StartSim();
  struct Case {
    Lines saved;  // connection options saved first
    Lines flags;
  } cases[] = {{{}, {}}, {{}, {"--fast"}}, {{"--fast", "1"}, {}}};
  for (const Case& c : cases) {
    if (!c.saved.empty()) {
      Lines args{"connection"};
      args.insert(args.end(), c.saved.begin(), c.saved.end());
      ZelcResult saved = Zelc(args);
      ASSERT_EQ(saved.status, 0);
      EXPECT_NE(saved.out.back().find("  fast"), std::string::npos);
    }
    sim_.Control("counters-reset");
    Lines args{"download", "demo", "--port", "99"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    ZelcResult r = Zelc(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kPackageDownloadLines);  // a pipe: no progress bar
    EXPECT_GT(sim_.Number("count 0x81"), 0);
    EXPECT_EQ(sim_.Value("part program").substr(0, 2), "1 ");  // kept
    EXPECT_EQ(sim_.Value("part system").substr(0, 2), "1 ");
    EXPECT_EQ(sim_.Value("part parameters").substr(0, 2), "1 ");
  }
}

// Ctrl-C during the system configuration's blocks ends the download between two blocks with its
// line and which parts the controller holds; the system part is never finished.
TEST_F(ZelcSimTest, InterruptedDownloadStopsBetweenBlocks) {
  BuildDemo();
  StartSim();
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::string zelc = std::string(ZEL_INSTALL_DIR) + "/zelc";
    execl(zelc.c_str(), zelc.c_str(), "--home", home_.c_str(), "download", "demo", "--port", "99",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buffer[4096];
  bool interrupted = false;
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
    text.append(buffer, size_t(n));
    if (!interrupted && text.find("正在下载系统配置...\n") != std::string::npos) {
      kill(pid, SIGINT);
      interrupted = true;
    }
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << text;
  EXPECT_NE(text.find("下载已取消。\n控制器中：参数配置为新的，系统配置为原有的，程序为原有的。\n"), std::string::npos)
      << text;
  EXPECT_EQ(sim_.Value("part parameters").substr(0, 2), "1 ");
  EXPECT_EQ(sim_.Value("part system"), "!err none");
}

// Standard output on a terminal: the progress bar runs up to all blocks of the three parts, and is
// erased before each line.
TEST_F(ZelcSimTest, DownloadDrawsAProgressBarOnATerminal) {
  BuildDemo();
  StartSim();
  std::string zelc = std::string(ZEL_INSTALL_DIR) + "/zelc";
  Lines args{zelc, "--home", home_, "download", "demo", "--port", "99"};
  int terminal = -1;
  pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  close(terminal);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Parameters 85 items × 8 bytes = 680 → 13 blocks of 56; system 9872 → 177; programs 292 − 24 → 5.
  EXPECT_NE(text.find("] 1/195"), std::string::npos);
  EXPECT_NE(text.find("[########################################] 195/195"), std::string::npos);
  EXPECT_NE(text.find("\r\033[K下载完成！ 可进入监控界面启动程序。"), std::string::npos);
}

TEST_F(ZelcSimTest, DownloadFailuresExitOne) {
  BuildDemo();
  StartSim("0x806A");
  ZelcResult other_model = Zelc({"download", "demo", "--port", "99"});
  EXPECT_EQ(other_model.status, 1);
  EXPECT_EQ(other_model.out, Lines{"文件与目标设备型号不符。"});
  EXPECT_EQ(sim_.Value("part program"), "!err none");

  // A password of 7 characters, given on the command line or read from standard input.
  for (const auto& [password, input] : {std::pair<std::string, std::string>{"1234567", ""}, {"-", "1234567\n"}}) {
    ZelcResult short_password = Zelc({"download", "demo", "--port", "99", "--password", password}, input);
    EXPECT_EQ(short_password.status, 1) << password;
    EXPECT_EQ(short_password.err, Lines{"下载密码 长度不正确。"}) << password;
  }
}

// 48 bytes flipped in any part of a built package: refused before a single request goes to the
// controller. The same package without its checksum (an older build) goes down with a notice.
TEST_F(ZelcSimTest, ADamagedPackageSendsNothingAndAnOldOneGoesWithItsNotice) {
  BuildDemo();
  StartSim();
  const std::string path = home_ + "/build/demo.zelExe";
  std::vector<uint8_t> whole;
  ASSERT_EQ(ReadFileBytes(path, whole), ReadResult::kOk);
  const size_t parameters = GetU32(&whole[32]), system = GetU32(&whole[36]), programs = GetU32(&whole[40]);
  ASSERT_EQ(whole.size(), 44 + parameters + system + programs + 40);
  for (size_t at : {size_t(44 + 30), 44 + parameters + 5000, 44 + parameters + system + 30}) {
    ASSERT_TRUE(WriteFileAtomic(path, Flipped(whole, at)));
    sim_.Control("log-clear");
    ZelcResult r = Zelc({"download", "demo", "--port", "99"});
    EXPECT_EQ(r.status, 1) << at;
    EXPECT_EQ(r.out, Lines{"安装包已损坏：内容与校验和不符，下载失败，未发送任何数据。"}) << at;
    for (const std::string& frame : SplitLines(sim_.Value("log")))
      EXPECT_TRUE(frame.size() < 14 || frame.substr(12, 2) < "81" || frame.substr(12, 2) > "83") << frame;
  }
  EXPECT_EQ(sim_.Value("part program"), "!err none");

  ASSERT_TRUE(WriteFileAtomic(path, std::vector<uint8_t>(whole.begin(), whole.end() - 40)));
  ZelcResult old = Zelc({"download", "demo", "--port", "99"});
  EXPECT_EQ(old.status, 0);
  Lines expected{"注意：安装包没有校验和（旧版本生成），无法确认其完整。"};
  expected.insert(expected.end(), kPackageDownloadLines.begin(), kPackageDownloadLines.end());
  EXPECT_EQ(old.out, expected);
  EXPECT_EQ(sim_.Value("part program").substr(0, 2), "1 ");
}

TEST_F(ZelcSimTest, DownloadReportsARefusedParameterTransfer) {
  BuildDemo();
  StartSim("0x804A", {"--fault", "result,code=0x82,value=8,times=0"});
  ZelcResult r = Zelc({"download", "demo", "--port", "99"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, (Lines{"开始下载，请稍后...", "正在下载参数配置...", "下载失败！原因：", "密码错误！",
                          "控制器中：参数配置为原有的，系统配置为原有的，程序为原有的。"}));
}

TEST_F(ZelcSimTest, ConfigurationDownloadEndsWithReload) {
  StartSim();
  ZelcResult r = Zelc({"download", "--config", "--port", "99"});
  EXPECT_EQ(r.status, 0) << (r.out.empty() ? "" : r.out.back());
  ASSERT_FALSE(r.out.empty());
  EXPECT_EQ(r.out.back(), "配置下载完成！");
  EXPECT_EQ(sim_.Value("get reloads"), "1");
}

TEST_F(ZelcSimTest, MonitorShowsPositionsPortsStateAndFeedRate) {
  StartSim();
  ASSERT_EQ(sim_.Control("inputs 0x5"), "ok");
  ZelcResult r = Zelc({"monitor", "--port", "99"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, (Lines{"轴名称  位置", "X轴  0.000", "Y轴  0.000", "Z轴  0.000", "A轴  0.000",
                          "输入：0x00000005", "输出：0x000000000000", "主线程1：停止", "主线程2：停止",
                          "暂停：否  急停：否", "进给倍率：1.00"}));
}

// The watch shows two rounds and ends normally on Ctrl-C, also when a poll fails on the way (the
// first poll's three position queries go unanswered): it shows the failure and polls on.
TEST_F(ZelcSimTest, MonitorWatchRepeatsUntilInterrupted) {
  for (const Lines& faults : {Lines{}, Lines{"--fault", "drop,code=0x01,times=3"}}) {
    StartSim("0x804A", faults);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t pid = fork();
    if (pid == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      std::string zelc = std::string(ZEL_INSTALL_DIR) + "/zelc";
      execl(zelc.c_str(), zelc.c_str(), "--home", home_.c_str(), "monitor", "--port", "99", "--watch", "50",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[4096];
    auto rounds = [&text] {
      size_t count = 0;
      for (size_t at = 0; (at = text.find("进给倍率：1.00\n\n", at)) != std::string::npos; ++at) ++count;
      return count;
    };
    for (ssize_t n; rounds() < 2 && (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    kill(pid, SIGINT);
    int status = 0;
    waitpid(pid, &status, 0);
    close(out[0]);
    EXPECT_GE(rounds(), 2u) << faults.size();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << faults.size();
    sim_.Stop();
  }
}

TEST_F(ZelcSimTest, VariablesAreWrittenAndReadBack) {
  StartSim();
  ZelcResult set_int = Zelc({"var", "set", "5", "-12.7", "--port", "99"});
  EXPECT_EQ(set_int.status, 0);
  // Integer variables keep the integer part, and say so.
  EXPECT_EQ(set_int.out, (Lines{"G5 是整数变量：-12.7 按整数保存。", "G5 = -12"}));
  EXPECT_EQ(Zelc({"var", "get", "5", "--port", "99"}).out, Lines{"G5 = -12"});
  EXPECT_EQ(Zelc({"var", "set", "600", "2.5", "--port", "99"}).status, 0);
  EXPECT_EQ(Zelc({"var", "get", "600", "--port", "99"}).out, Lines{"G600 = 2.5"});
}

TEST_F(ZelcSimTest, RegistersFollowTheCommandBox) {
  StartSim();
  struct Case {
    Lines args;
    int status;
    Lines out;
  };
  const Case cases[] = {
      // homepos (0x091, 32 bits per axis) on axis 2.
      {{"reg", "wr", "homepos", "-3.9", "2"}, 0, {"执行第1条指令！"}},
      {{"reg", "rd", "homepos"}, 0, {"homepos[X] = 0(0x0), homepos[Y] = 0(0x0), homepos[Z] = -3(0xFFFFFFFD), homepos[A] = 0(0x0), "}},
      // encsctr (0x213) is global, 16 bits: 0xFFFF shows as -1.
      {{"reg", "wr", "encsctr", "65535"}, 0, {"执行第1条指令！"}},
      {{"reg", "rd", "encsctr"}, 0, {"encsctr = -1(0xFFFF)"}},
      // Names are case-sensitive; an unknown one is refused with the close names before connecting.
      {{"reg", "rd", "HOMEPOS"}, 1, {}},
      {{"reg", "wr", "homepos", "many"}, 1, {"第1条指令语法错误！"}},
  };
  for (const Case& c : cases) {
    Lines args = c.args;
    args.insert(args.end(), {"--port", "99"});
    ZelcResult r = Zelc(args);
    EXPECT_EQ(r.status, c.status) << c.args[2];
    EXPECT_EQ(r.out, c.out) << c.args[2];
  }
  EXPECT_EQ(sim_.Value("get register 2 0x91"), "0xfffd");  // low word of -3
}

TEST_F(ZelcSimTest, CommandsThatOnlyTalkToTheControllerLeaveTheInstallationAsItWas) {
  StartSim();
  const std::vector<Lines> commands = {
      {"info", "--port", "99"},
      {"monitor", "--port", "99"},
      {"var", "get", "5", "--port", "99"},
      {"var", "set", "5", "7", "--port", "99"},
      {"reg", "rd", "encsctr", "--port", "99"},
  };
  for (const Lines& command : commands) {
    const Tree before = TreeOf(home_);
    ZelcResult r = Zelc(command);
    EXPECT_EQ(r.status, 0) << command[0] << ": " << (r.err.empty() ? "" : r.err[0]);
    EXPECT_EQ(TreeChanges(before, TreeOf(home_)), Lines{}) << command[0];
  }
}

// A command box text: commands end at a line break or ";", words part at blanks and commas, empty
// commands are skipped, and the first bad command stops the run with its number.
TEST_F(ZelcSimTest, RegisterCommandTextRunsUntilTheFirstBadCommand) {
  StartSim();
  ASSERT_TRUE(WriteFileAtomic(home_ + "/data/d13.dat", std::string("wr homepos,7,1;;\r\n rd encsctr\nrd nope\nwr homepos 9 1")));
  ZelcResult r = Zelc({"reg", "run", "--port", "99"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, (Lines{"执行第1条指令！", "encsctr = 0(0x0)", "第3条指令语法错误！"}));
  EXPECT_EQ(sim_.Value("get register 1 0x91"), "0x7");  // the fourth command never ran

  ZelcResult missing = Zelc({"reg", "run", home_ + "/none.txt", "--port", "99"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, Lines{"找不到文件：" + home_ + "/none.txt"});
}

}  // namespace
}  // namespace zel::test
