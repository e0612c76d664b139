// zelc without a controller: usage errors, bad input, program and package commands, the build.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <fstream>
#include <thread>

#include "platform/file.h"
#include "platform/paths.h"
#include "platform/registry_store.h"
#include "platform/text.h"
#include "tests/support/package_checksum.h"
#include "tests/zelc/zelc_run.h"

namespace zel::test {
namespace {

using Lines = std::vector<std::string>;

std::vector<uint8_t> Bytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  ReadFileBytes(path, bytes);
  return bytes;
}

// Each command line is run on the fixture's installation: some usage errors show only after the
// start-up load, which must not touch the build tree or the user's registry.
TEST_F(ZelcTest, WrongCommandLinesExitTwoWithUsageOnStandardError) {
  struct Case {
    Lines args;
    std::string first_error;
  };
  const Case cases[] = {
      {{}, "zelc: no command"},
      {{"frobnicate"}, "zelc: unknown command frobnicate"},
      {{"show"}, "zelc: wrong number of arguments for show"},
      {{"show", "A", "B"}, "zelc: wrong number of arguments for show"},
      {{"build", "--bogus"}, "zelc: unknown option --bogus for build"},
      {{"build", "--name"}, "zelc: --name needs a value"},
      {{"info", "--port", "1", "--device", "/dev/null"}, "zelc: --port and --device exclude each other"},
      {{"info", "--baud", "9600"}, "zelc: --baud takes 38400, 57600 or 115200 (or the index 0, 1, 2)"},
      {{"info", "--id", "248"}, "zelc: --id takes 1..247"},
      {{"monitor", "--watch", "soon"}, "zelc: --watch takes a period in milliseconds"},
      {{"download"}, "zelc: download takes a package or --config"},
      {{"download", "demo", "--config"}, "zelc: download takes a package or --config"},
      {{"var", "get", "x"}, "zelc: ID must be a number: x"},
      {{"var", "put", "1"}, "zelc: var get ID | var set ID VALUE"},
      {{"reg", "rd", "a", "b"}, "zelc: reg rd NAME | reg wr NAME VALUE [AXIS] | reg run [FILE]"},
  };
  for (const Case& c : cases) {
    ZelcResult r = Zelc(c.args);
    EXPECT_EQ(r.status, 2) << c.first_error;
    ASSERT_FALSE(r.err.empty()) << c.first_error;
    EXPECT_EQ(r.err[0], c.first_error);
    EXPECT_EQ(r.err[1], "usage: zelc [--home DIR] [--trace FILE] [--wait SECONDS] COMMAND ...");
    EXPECT_TRUE(r.out.empty()) << c.first_error;
  }
  ZelcResult no_home = RunZelc({"--home"});
  EXPECT_EQ(no_home.status, 2);
  ASSERT_FALSE(no_home.err.empty());
  EXPECT_EQ(no_home.err[0], "zelc: --home needs a folder");
}

TEST_F(ZelcTest, UsageErrorsFoundAfterTheStartUpLoad) {
  EXPECT_EQ(Zelc({"describe", "DEMO1", "first"}).err[0], "zelc: LINE must be a number: first");
  ZelcResult nine = Zelc({"build", "--name", "x", "--t1", "A,B,C,D,E,F,G,H,I"});
  EXPECT_EQ(nine.status, 2);
  EXPECT_EQ(nine.err[0], "zelc: at most 8 programs per main thread");
}

TEST_F(ZelcTest, BadInputGivesOneLineAndExitOne) {
  ASSERT_EQ(mkdir((home_ + "/save/FOLDER.ilc").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((home_ + "/build/FOLDER.zelExe").c_str(), 0755), 0);
  ASSERT_TRUE(WriteFileAtomic(home_ + "/plain.txt", std::string("not a package")));
  struct Case {
    Lines args;
    std::string line;
  };
  const Case cases[] = {
      {{"show", "MISSING"}, "找不到文件：" + home_ + "/save/MISSING.ilc"},
      {{"show", "FOLDER"}, "不是文件：" + home_ + "/save/FOLDER.ilc"},
      {{"show", ".."}, "程序名称不能用作文件名：.."},
      {{"show", home_ + "/plain.txt"}, "打开失败，文件版本不正确！：" + home_ + "/plain.txt"},
      // Control characters of a name are shown escaped, never sent to the terminal.
      {{"show", "\x1b[31mred"}, "程序名称不能用作文件名：\\x1B[31mred"},
      {{"inspect", "a\x07" "b"}, "程序名称不能用作文件名：a\\x07b"},
      {{"describe", "DEMO1", "9"}, "没有第9行（程序\"DEMO1\"共5行）。"},
      {{"describe", "DEMO1", "0"}, "没有第0行（程序\"DEMO1\"共5行）。"},
      {{"export", "DEMO1", home_}, "不是文件：" + home_},
      {{"export", "DEMO1", home_ + "/no/such/folder/x.txt"}, "无法写入文件：" + home_ + "/no/such/folder/x.txt"},
      {{"inspect", "nothing"}, "找不到文件：" + home_ + "/build/nothing.zelExe"},
      {{"inspect", "FOLDER"}, "不是文件：" + home_ + "/build/FOLDER.zelExe"},
      {{"inspect", home_ + "/plain.txt"}, "文件不是zelExe程序文件或已损坏：" + home_ + "/plain.txt"},
      {{"split", home_ + "/save/DEMO1.ilc"}, "文件不是zelExe程序文件或已损坏：" + home_ + "/save/DEMO1.ilc"},
      {{"download", home_ + "/plain.txt"}, "只能下载build文件夹中的zelExe文件：" + home_ + "/plain.txt"},
      {{"info", "--device", "/dev/null"}, "无法连接设备，打开串口失败！原因： /dev/null 不是串口设备，请选择串口。"},
      {{"info", "--device", "/dev/zelc-no-such-device"},
       "无法连接设备，打开串口失败！原因： 串口 /dev/zelc-no-such-device 不存在，请检查连接线和设备。"},
      // An unknown register name is answered before any connection, with the names it may have meant.
      {{"reg", "rd", "logicpo"}, "没有名为“logicpo”的寄存器。相近的名称：logicpos"},
      {{"reg", "wr", "GOHOME", "0"}, "没有名为“GOHOME”的寄存器。相近的名称：gohome"},
      {{"reg", "rd", "xyz"}, "没有名为“xyz”的寄存器。"},
      {{"info", "--port", "200"}, "没有串口 COM200。"},
      {{"var", "get", "1024"}, "全局变量ID超出范围！"},
  };
  for (const Case& c : cases) {
    ZelcResult r = Zelc(c.args);
    EXPECT_EQ(r.status, 1) << c.line;
    EXPECT_EQ(r.err, Lines{c.line});
    EXPECT_TRUE(r.out.empty()) << c.line;
  }
}

TEST_F(ZelcTest, InstallationFolderProblemsStopBeforeTheCommand) {
  ASSERT_TRUE(WriteFileAtomic(dir_ + "/file", std::string("x")));
  EXPECT_EQ(RunZelc({"--home", dir_ + "/none", "ports"}).err, Lines{"找不到安装文件夹：" + dir_ + "/none"});
  EXPECT_EQ(RunZelc({"--home", dir_ + "/file", "ports"}).err, Lines{"不是文件夹：" + dir_ + "/file"});
  // A folder without the model catalogue is no installation: refused before anything is made in it.
  const std::string empty = dir_ + "/empty";
  ASSERT_EQ(mkdir(empty.c_str(), 0755), 0);
  ZelcResult not_installation = RunZelc({"--home", empty, "ports"});
  EXPECT_EQ(not_installation.status, 1);
  EXPECT_EQ(not_installation.err, Lines{"找不到文件：" + empty + "/data/sd8.isd"});
  EXPECT_TRUE(std::filesystem::is_empty(empty));
  ASSERT_EQ(unlink((home_ + "/data/sd8.isd").c_str()), 0);
  ZelcResult no_catalogue = Zelc({"show", "DEMO1"});
  EXPECT_EQ(no_catalogue.status, 1);
  EXPECT_EQ(no_catalogue.err, Lines{"找不到文件：" + home_ + "/data/sd8.isd"});
  if (geteuid() != 0) {  // root reads any folder
    ASSERT_EQ(chmod(home_.c_str(), 0), 0);
    ZelcResult closed = Zelc({"ports"});
    EXPECT_EQ(closed.status, 1);
    EXPECT_EQ(closed.err, Lines{"无法读取安装文件夹：" + home_});
    chmod(home_.c_str(), 0755);
  }
}

TEST_F(ZelcTest, UnreadableFilesGiveOneLine) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
  ASSERT_EQ(Zelc({"build", "--name", "job", "--t1", "DEMO1"}).status, 0);
  ASSERT_EQ(chmod((home_ + "/build/job.zelExe").c_str(), 0), 0);
  EXPECT_EQ(Zelc({"inspect", "job"}).err, Lines{"无法读取文件：" + home_ + "/build/job.zelExe"});
  ASSERT_EQ(chmod((home_ + "/save/DEMO1.ilc").c_str(), 0), 0);
  EXPECT_EQ(Zelc({"show", "DEMO1"}).err, Lines{"无法打开文件：" + home_ + "/save/DEMO1.ilc"});
}

TEST_F(ZelcTest, DemoInstallRefusesAFolderInUse) {
  ZelcResult again = RunZelc({"demo-install", home_});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err, Lines{"文件夹不是空的：" + home_});
}

TEST_F(ZelcTest, AKilledDemoInstallLeavesNothingTheNextOneRefuses) {
  const std::string zelc = std::string(ZEL_INSTALL_DIR) + "/zelc";
  for (int delay_ms : {0, 2, 5, 10, 20, 40}) {
    const std::string target = dir_ + "/demo" + std::to_string(delay_ms);
    pid_t pid = fork();
    if (pid == 0) {
      int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      execl(zelc.c_str(), zelc.c_str(), "demo-install", target.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    usleep(useconds_t(delay_ms) * 1000);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    ZelcResult again = RunZelc({"demo-install", target});
    // A run killed after its rename had finished the installation, and the next one refuses the
    // folder in use; either way the folder holds a whole installation, never a part of one.
    const bool finished_before_kill = again.status == 1 && again.err == Lines{"文件夹不是空的：" + target};
    ASSERT_TRUE(again.status == 0 || finished_before_kill)
        << delay_ms << " ms: " << (again.err.empty() ? "" : again.err[0]);
    EXPECT_EQ(RunZelc({"--home", target, "show", "DEMO2"}).status, 0) << delay_ms << " ms";
  }
  // The killed runs' scratch folders are gone too.
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    EXPECT_NE(entry.path().filename().string().rfind(".zelw-", 0), 0u) << entry.path();
}

TEST_F(ZelcTest, ShowListsModelNameThenNumberedShortTexts) {
  const Lines demo1 = {"zEL804A  DEMO1",         "001  开关量输出(Y01=1)", "002  点到点运动(X=L100.000)",
                       "003  直线插补(XY)",      "004  延时(0.500s)",      "005  开关量输出(Y01=0)"};
  ZelcResult r = Zelc({"show", "DEMO1"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, demo1);
  EXPECT_TRUE(r.err.empty());
  // A path or the file name with its extension names the same program.
  EXPECT_EQ(Zelc({"show", home_ + "/save/DEMO1.ilc"}).out, demo1);
  EXPECT_EQ(Zelc({"show", "DEMO1.ilc"}).out, demo1);
}

TEST_F(ZelcTest, DescribeAndExportUseTheProgramsTexts) {
  ZelcResult described = Zelc({"describe", "DEMO1", "4"});
  EXPECT_EQ(described.status, 0);
  ASSERT_EQ(described.out.size(), 1u);
  EXPECT_NE(described.out[0].find("0.5"), std::string::npos) << described.out[0];

  const std::string exported = dir_ + "/DEMO1.txt";
  ZelcResult r = Zelc({"export", "DEMO1", exported});
  EXPECT_EQ(r.status, 0);
  std::string gbk;
  ASSERT_EQ(ReadFileText(exported, gbk), ReadResult::kOk);
  // GBK with CR LF lines; the program name is in it.
  EXPECT_NE(gbk.find("\r\n"), std::string::npos);
  EXPECT_NE(FromGbk(gbk).find("DEMO1"), std::string::npos);
}

TEST_F(ZelcTest, BuildPrintsTheBuildLinesAndWritesThePackage) {
  ZelcResult r = Zelc({"build", "--name", "job", "--t1", "DEMO1", "--t2", "DEMO2"});
  EXPECT_EQ(r.status, 0) << (r.out.empty() ? "" : r.out.back());
  ASSERT_GE(r.out.size(), 4u);
  const size_t n = r.out.size();
  EXPECT_EQ(r.out[n - 4], "生成成功！");
  EXPECT_EQ(r.out[n - 3], "生成的文件名为：job.zelExe");
  EXPECT_EQ(r.out[n - 2].rfind("生成时间：", 0), 0u) << r.out[n - 2];
  EXPECT_EQ(r.out[n - 1], "文件存放路径：" + home_ + "/build/");
  EXPECT_TRUE(PathExists(home_ + "/build/job.zelExe"));

  // An existing package is the overwrite question: refused without --force, replaced with it.
  ZelcResult again = Zelc({"build", "--name", "job", "--t1", "DEMO1"});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err, Lines{"文件已经存在，是否覆盖？（覆盖请加 --force）"});
  EXPECT_EQ(Zelc({"build", "--name", "job", "--t1", "DEMO1", "--force"}).status, 0);

  // Without slots the saved selection of the last build is used, and named first.
  ZelcResult saved = Zelc({"build", "--name", "saved"});
  EXPECT_EQ(saved.status, 0);
  ASSERT_FALSE(saved.out.empty());
  EXPECT_EQ(saved.out[0], "未给出 --t1/--t2，生成已保存的程序选择：主线程1 DEMO1；主线程2 （无）");
}

TEST_F(ZelcTest, BuildFailuresExitOneWithTheirLines) {
  struct Case {
    Lines args;
    std::string last_line;
  };
  const Case cases[] = {
      {{"build", "--name", "x", "--t1", "NOPE"}, "生成失败！"},
      {{"build", "--name", "x", "--t1", ","}, "生成失败！ 请先选择程序。"},
      {{"build", "--name", "x", "--t1", "DEMO1", "--t2", "DEMO1"}, "主线程1和主线程2不能选择相同的程序。"},
      {{"build", "--name", "../x", "--t1", "DEMO1"}, "生成失败！ 请先输入目标文件名。"},
  };
  for (const Case& c : cases) {
    ZelcResult r = Zelc(c.args);
    EXPECT_EQ(r.status, 1) << c.last_line;
    ASSERT_FALSE(r.out.empty()) << c.last_line;
    EXPECT_EQ(r.out.back(), c.last_line);
    EXPECT_FALSE(PathExists(home_ + "/build/x.zelExe"));
  }
}

// A lock another program holds: the wait says so after a second (naming the holder when its lock file
// does) and gives up at the time --wait states, the command failing; a lock released within the
// second costs no word.
TEST_F(ZelcTest, AHeldLockIsWaitedForAloudAndGivenUpAtTheStatedTime) {
  const std::string holder = "（进程 " + std::to_string(getpid()) + "）";
  struct Case {
    const char* what;
    std::string lock_path;
    Lines args;
  } cases[] = {
      {"build lock", home_ + "/tmp/.lock", {"--wait", "2", "build", "--name", "x", "--t1", "DEMO1"}},
      // A command that only reads takes no registry lock; one that may register the installation does.
      {"registry lock", RegistryLockPath(dir_ + "/registry.ini"), {"--wait", "2", "build", "--name", "x", "--t1", "DEMO1"}},
      // A folder names no holder in it: the system's lock table does.
      {"settings folder", home_ + "/data", {"--wait", "2", "connection", "--id", "3"}},
  };
  for (const Case& c : cases) {
    ZelcResult r;
    std::chrono::duration<double> took{};
    {
      FileLock held(c.lock_path);
      ASSERT_TRUE(held.Held()) << c.what;
      const auto start = std::chrono::steady_clock::now();
      r = Zelc(c.args);
      took = std::chrono::steady_clock::now() - start;
    }
    EXPECT_EQ(r.status, 1) << c.what;
    ASSERT_GE(r.err.size(), 2u) << c.what;
    EXPECT_EQ(r.err[0], "安装目录正被另一个程序使用，等待中…" + holder) << c.what;
    EXPECT_EQ(r.err[1], "已等待2秒，安装目录仍被占用，放弃。") << c.what;
    EXPECT_GE(took.count(), 2.0) << c.what;
    EXPECT_LT(took.count(), 8.0) << c.what;
    EXPECT_FALSE(PathExists(home_ + "/build/x.zelExe")) << c.what;
  }
  EXPECT_EQ(Zelc({"connection"}).out, Lines{"COM99  baud 115200  id 1  zEL804A"});  // the given-up edit
  // Released after a moment: the build goes on without a word about the lock.
  ZelcResult r;
  {
    auto held = std::make_unique<FileLock>(home_ + "/tmp/.lock");
    std::thread release([&held] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      held.reset();
    });
    r = Zelc({"--wait", "2", "build", "--name", "x", "--t1", "DEMO1"});
    release.join();
  }
  EXPECT_EQ(r.status, 0) << (r.err.empty() ? "" : r.err[0]);
  EXPECT_TRUE(r.err.empty()) << r.err[0];
  EXPECT_TRUE(PathExists(home_ + "/build/x.zelExe"));
  EXPECT_EQ(Zelc({"--wait", "0", "show", "DEMO1"}).status, 2);
}

// A settings file edited by hand past the pages' checks: the build refuses naming the setting and
// writes no package.
TEST_F(ZelcTest, BuildRefusesAFactorySettingItsEncodingCannotCarry) {
  const std::string path = home_ + "/data/sd1.isd";
  std::string original;
  ASSERT_EQ(ReadFileText(path, original), ReadResult::kOk);
  struct Case {
    const char* line;      // as the file holds it
    const char* edited;
    std::string refusal;
  } cases[] = {
      {"a0_steptime=2.000", "a0_steptime=-5",
       "厂家设置a0_steptime（X轴 脉冲宽度）的值-5超出范围，应在 0.016 到 1000.064 µs 之间。"},
      {"pos0_a0=0.000", "pos0_a0=9999999999",
       "厂家设置pos0_a0（定点1 X轴）的值9999999999超出范围，应在 -2147483.647 到 2147483.647 cm 之间。"},
      // 16.16 pulses per ms²: (2^31 - 1) / (1000 pulses/cm * 65536 / 1000² ms²) = 32767999.98
      {"a1_accel=100.000", "a1_accel=0",  // no acceleration at all
       "厂家设置a1_accel（Y轴 加速度）的值0超出范围，应在 0.016 到 32767999.984 cm/秒² 之间。"},
  };
  for (const Case& c : cases) {
    std::string edited = original;
    const size_t at = edited.find(c.line);
    ASSERT_NE(at, std::string::npos) << c.line;
    edited.replace(at, std::string(c.line).size(), c.edited);
    ASSERT_TRUE(WriteFileAtomic(path, edited));
    ZelcResult r = Zelc({"build", "--name", "x", "--t1", "DEMO1"});
    EXPECT_EQ(r.status, 1) << c.edited;
    ASSERT_FALSE(r.out.empty()) << c.edited;
    EXPECT_EQ(r.out.back(), c.refusal);
    EXPECT_FALSE(PathExists(home_ + "/build/x.zelExe")) << c.edited;
  }
  ASSERT_TRUE(WriteFileAtomic(path, original));
  EXPECT_EQ(Zelc({"build", "--name", "x", "--t1", "DEMO1"}).status, 0);
  EXPECT_TRUE(PathExists(home_ + "/build/x.zelExe"));
}

// A jump past the end of its program once built "生成成功！": the build now names the line and fails.
TEST_F(ZelcTest, BuildOfAProgramWithAJumpPastItsEndExitsOneNamingTheLine) {
  const std::string text = dir_ + "/jumpy.txt";
  ASSERT_TRUE(WriteFileAtomic(text, std::string("zelworks-program 1 model=0x804A\noutput state=1\ndelay seconds=0.5\n"
                                                "jump line=39\ndelay seconds=1\n")));
  ASSERT_EQ(Zelc({"load", text, "JUMPY"}).status, 0);
  ZelcResult r = Zelc({"build", "--name", "j", "--t1", "JUMPY"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, (Lines{"正在编译程序： \"JUMPY\" ", "程序文件\"JUMPY\"第3行：跳转指向第40行，程序只有4行。", "生成失败！"}));
  EXPECT_FALSE(PathExists(home_ + "/build/j.zelExe"));
}

TEST_F(ZelcTest, InspectAndSplitReadTheBuiltPackage) {
  ASSERT_EQ(Zelc({"build", "--name", "job", "--t1", "DEMO1", "--t2", "DEMO2"}).status, 0);
  ZelcResult r = Zelc({"inspect", "job"});
  EXPECT_EQ(r.status, 0);
  auto has = [&r](const std::string& line) {
    return std::find(r.out.begin(), r.out.end(), line) != r.out.end();
  };
  EXPECT_TRUE(has("model: zEL804A (0x804A)"));
  EXPECT_TRUE(has("version: 0x02031909 (firmware 2, minor 3 or later)"));
  // Thread table: DEMO1 is ID 1 in slot 1 of thread 1, DEMO2 ID 2 in slot 1 of thread 2.
  EXPECT_TRUE(has("  main thread 1: 1 0 0 0 0 0 0 0"));
  EXPECT_TRUE(has("  main thread 2: 2 0 0 0 0 0 0 0"));
  // Parameter items: 3 + 19 × 4 axes + 6 = 85, the first one clearqor = -1 on axis 0, width 1.
  EXPECT_TRUE(has("parameters: 85 items"));
  EXPECT_TRUE(has("  0     1      clearqor              -1 (0xFFFFFFFF)"));
  EXPECT_TRUE(std::any_of(r.out.begin(), r.out.end(),
                          [](const std::string& l) { return l.rfind("system block: tag 0x01804016, size 9872", 0) == 0; }));

  // The split parts are the package's slices after its 44-byte header.
  const std::string parts = dir_ + "/parts";
  ZelcResult split = Zelc({"split", "job.zelExe", "--out", parts});
  EXPECT_EQ(split.status, 0);
  EXPECT_EQ(split.out.size(), 3u);
  std::vector<uint8_t> package = Bytes(home_ + "/build/job.zelExe");
  std::vector<uint8_t> joined;
  for (const char* name : {"_tmp_.cfgp", "_tmp_.cfgs", "_tmp_.bin"}) {
    std::vector<uint8_t> part = Bytes(parts + "/" + name);
    joined.insert(joined.end(), part.begin(), part.end());
  }
  EXPECT_EQ(joined, std::vector<uint8_t>(package.begin() + 44, package.end() - 40));  // less the checksum
}

// Splits into a user's folder killed at any moment: the next split there removes what they left and
// keeps every file of the user's, whatever its name.
TEST_F(ZelcTest, KilledSplitsLeaveNothingBehindAndUserFilesStay) {
  ASSERT_EQ(Zelc({"build", "--name", "job", "--t1", "DEMO1", "--t2", "DEMO2"}).status, 0);
  const std::string parts = dir_ + "/parts";
  ASSERT_TRUE(MakeFolder(parts));
  // A process that has ended: a child that exited and was reaped.
  const pid_t ended = fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) _exit(0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  const std::string live = ".zelw-" + std::to_string(getpid()) + "-0._tmp_.bin";  // a running write
  const Lines user_files = {"notes.tmp4000002", "_tmp_.bin.mine", ".zelw-notes", live};
  for (const std::string& name : user_files) ASSERT_TRUE(WriteFileAtomic(parts + "/" + name, name));
  ASSERT_TRUE(WriteFileAtomic(parts + "/.zelw-" + std::to_string(ended) + "-3._tmp_.cfgs", std::string("left")));

  const std::string zelc = std::string(ZEL_INSTALL_DIR) + "/zelc";
  for (int delay_us : {0, 500, 1000, 2000, 3000, 5000, 8000, 13000}) {
    const pid_t pid = fork();
    if (pid == 0) {
      int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      execl(zelc.c_str(), zelc.c_str(), "--home", home_.c_str(), "split", "job", "--out", parts.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    usleep(useconds_t(delay_us));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  ASSERT_EQ(Zelc({"split", "job", "--out", parts}).status, 0);

  Lines left;
  for (const auto& entry : std::filesystem::directory_iterator(parts)) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  Lines expected = user_files;
  expected.insert(expected.end(), {"_tmp_.bin", "_tmp_.cfgp", "_tmp_.cfgs"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
  for (const std::string& name : user_files) {
    std::string text;
    ReadFileText(parts + "/" + name, text);
    EXPECT_EQ(text, name);
  }
  const std::vector<uint8_t> package = Bytes(home_ + "/build/job.zelExe");
  std::vector<uint8_t> joined;
  for (const char* name : {"_tmp_.cfgp", "_tmp_.cfgs", "_tmp_.bin"}) {
    std::vector<uint8_t> part = Bytes(parts + "/" + name);
    joined.insert(joined.end(), part.begin(), part.end());
  }
  EXPECT_EQ(joined, std::vector<uint8_t>(package.begin() + 44, package.end() - 40));
}

TEST_F(ZelcTest, InspectRefusesADamagedPackageAndNotesAnOldOne) {
  ASSERT_EQ(Zelc({"build", "--name", "job", "--t1", "DEMO1"}).status, 0);
  const std::string path = home_ + "/build/job.zelExe";
  const std::vector<uint8_t> whole = Bytes(path);
  for (const char* command : {"inspect", "preview"}) {
    ASSERT_TRUE(WriteFileAtomic(path, Flipped(whole, whole.size() / 2)));
    ZelcResult damaged = Zelc({command, "job"});
    EXPECT_EQ(damaged.status, 1) << command;
    EXPECT_EQ(damaged.out, Lines{}) << command;
    EXPECT_EQ(damaged.err, Lines{"安装包已损坏：内容与校验和不符。 " + path}) << command;

    ASSERT_TRUE(WriteFileAtomic(path, std::vector<uint8_t>(whole.begin(), whole.end() - 40)));
    ZelcResult old = Zelc({command, "job"});
    EXPECT_EQ(old.status, 0) << command;
    EXPECT_EQ(old.err, Lines{"注意：安装包没有校验和（旧版本生成），无法确认其完整。"}) << command;
  }
}

TEST_F(ZelcTest, CommandsThatOnlyReadLeaveTheInstallationAsItWas) {
  // The first start on an installation not yet registered: a command that only reads registers
  // nothing either.
  ASSERT_FALSE(PathExists(dir_ + "/registry.ini"));
  EXPECT_EQ(Zelc({"show", "DEMO1"}).status, 0);
  Lines beside;  // the registry store and its lock file would lie beside the installation
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) beside.push_back(entry.path().filename().string());
  EXPECT_EQ(beside, Lines{"inst"});
  ASSERT_EQ(Zelc({"build", "--name", "job", "--t1", "DEMO1"}).status, 0);
  // What a start of the editor would mend or make: an extension entry below the first extension code
  // (dropped, and the registry rewritten), a missing settings file and working folder, what a killed
  // program left in tmp/.
  ASSERT_TRUE(WriteFileAtomic(home_ + "/data/sd9.isd",
                              std::string("[DLLINFO]\r\nnum=2\r\n[DLL_0]\r\ncmd=100\r\ncmdname=old\r\ndllname=old.so\r\n"
                                          "[DLL_1]\r\ncmd=512\r\ncmdname=ext\r\ndllname=ext.so\r\n")));
  RemoveFile(home_ + "/data/sd3.isd");
  std::filesystem::remove_all(home_ + "/ExtDat");
  ASSERT_TRUE(WriteFileAtomic(home_ + "/tmp/.zelw-999999999-0.job", std::string("left")));
  const std::vector<std::vector<std::string>> commands = {
      {"show", "DEMO1"},
      {"describe", "DEMO1", "2"},
      {"export", "DEMO1", dir_ + "/DEMO1.txt"},
      {"dump", "DEMO1"},
      {"dump", "DEMO1", dir_ + "/DEMO1.dump"},
      {"inspect", "job"},
      {"split", "job", "--out", dir_ + "/parts"},
      {"ports"},
      {"connection"},
      {"preview", "DEMO1", "--csv", dir_ + "/path.csv"},
      {"preview", "job"},
  };
  for (const auto& command : commands) {
    const Tree before = TreeOf(home_);
    ZelcResult r = Zelc(command);
    EXPECT_EQ(r.status, 0) << command[0] << ": " << (r.err.empty() ? "" : r.err[0]);
    EXPECT_EQ(TreeChanges(before, TreeOf(home_)), Lines{}) << command[0];
  }
}

TEST_F(ZelcTest, PortsListsThePortsFileEntries) {
  ZelcResult r = Zelc({"ports"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(std::find(r.out.begin(), r.out.end(), "COM99  " + home_ + "/tmp/zelsim.tty"), r.out.end());
}

TEST_F(ZelcTest, ConnectionShowsAndSavesTheConnectionSettings) {
  // The demo installation connects to the simulator's COM99 at 115200, device 1, zEL804A.
  EXPECT_EQ(Zelc({"connection"}).out, std::vector<std::string>{"COM99  baud 115200  id 1  zEL804A"});
  ZelcResult saved = Zelc({"connection", "--port", "3", "--baud", "38400", "--id", "7", "--model", "0x806E"});
  EXPECT_EQ(saved.status, 0);
  // What a later run (a fresh start-up load) reads back.
  EXPECT_EQ(Zelc({"connection"}).out, std::vector<std::string>{"COM3  baud 38400  id 7  zEL806E"});
  for (const auto& bad : std::vector<std::vector<std::string>>{
           {"--model", "0x1234"}, {"--port", "0"}, {"--baud", "3"}, {"--baud", "9600"}, {"--id", "248"}}) {
    std::vector<std::string> args{"connection"};
    args.insert(args.end(), bad.begin(), bad.end());
    EXPECT_EQ(Zelc(args).status, 2) << bad[0];
  }
  EXPECT_EQ(Zelc({"connection"}).out, std::vector<std::string>{"COM3  baud 38400  id 7  zEL806E"});
  // The index the settings file keeps is still understood.
  EXPECT_EQ(Zelc({"connection", "--baud", "1"}).out, std::vector<std::string>{"COM3  baud 57600  id 7  zEL806E"});
}

TEST_F(ZelcTest, SettingsFilesNotReadWholeAreReportedAndKept) {
  const std::string system = home_ + "/data/sd2.isd";
  // Over the size cap: 17 MB of variable names.
  std::string names = "[GVAR_NAME]\r\n";
  for (int i = 0; names.size() < (size_t(17) << 20); ++i) names += "gvar_" + std::to_string(i % 1024) + "=名字\r\n";
  // Damaged: a section line cut short.
  const std::string damaged = "[DEVICE]\r\ncom=99\r\n[CMD\r\nshowNum=3\r\n";
  for (const std::string& bytes : {names, damaged}) {
    ASSERT_TRUE(WriteFileAtomic(system, bytes));
    ZelcResult r = Zelc({"connection", "--id", "2"});
    EXPECT_EQ(r.status, 1);
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err[0].rfind("设置文件有误：" + system + "（", 0), 0u) << r.err[0];
    EXPECT_EQ(r.err.back(), "无法写入文件：" + system) << r.err.back();
    std::string after;
    ASSERT_EQ(ReadFileText(system, after, size_t(32) << 20), ReadResult::kOk);
    EXPECT_TRUE(after == bytes) << after.size() << " bytes";
  }

  // Damaged factory settings: the build refuses, naming the file.
  const std::string factory = home_ + "/data/sd1.isd";
  std::string factory_bytes;
  ASSERT_EQ(ReadFileText(factory, factory_bytes), ReadResult::kOk);
  const size_t usua = factory_bytes.find("[USUA]");
  ASSERT_NE(usua, std::string::npos);
  factory_bytes[usua + 5] = '}';
  ASSERT_TRUE(WriteFileAtomic(factory, factory_bytes));
  ZelcResult build = Zelc({"build", "--name", "job", "--t1", "DEMO1"});
  EXPECT_EQ(build.status, 1);
  EXPECT_FALSE(PathExists(home_ + "/build/job.zelExe"));
  bool named = false;
  for (const std::string& line : build.out) named = named || line.find(factory) != std::string::npos;
  EXPECT_TRUE(named);
}

TEST_F(ZelcTest, ConcurrentConnectionEditsOfTwoKeysKeepBoth) {
  // Each round two programs change different keys at the same moment; a later run sees both.
  const char* const kBauds[] = {"38400", "57600", "115200"};
  for (int round = 0; round < 30; ++round) {
    const std::string id = std::to_string(10 + round);
    const std::string baud = kBauds[round % 3];
    ZelcResult by_id, by_baud;
    std::thread other([&] { by_baud = Zelc({"connection", "--baud", baud}); });
    by_id = Zelc({"connection", "--id", id});
    other.join();
    ASSERT_EQ(by_id.status, 0);
    ASSERT_EQ(by_baud.status, 0);
    ASSERT_EQ(Zelc({"connection"}).out,
              std::vector<std::string>{"COM99  baud " + baud + "  id " + id + "  zEL804A"}) << "round " << round;
  }
}

}  // namespace
}  // namespace zel::test
