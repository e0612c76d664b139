/*
 * Tests Updater against LocalServer and a TempInstallation, with a RecordingView in place of the
 * window. The installation's data/dup.isd gives cur, Get and the server url; the updater requests
 * index_<cur>.php, then the release description, and offers the update. StartInstall downloads the
 * package named in the description, installs it, updates the state and checks again. RecordingView
 * stores every view call as a string under a mutex and keeps its flags atomic, so tests can read
 * them while the updater runs. Tests wait with WaitUntil, or by destroying the Updater, which
 * waits for a running check.
 */
#include "update/updater.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "platform/text.h"
#include "tests/update/update_fixture.h"

namespace zel {
namespace {

using test::BuildPackage;
using test::LocalServer;
using test::TempInstallation;
using test::WaitUntil;

// Records what the updater shows; answers a posted check result as the window does.
class RecordingView : public UpdaterView {
 public:
  void AppendLog(const std::string& text) override { Add("log " + text); }
  void SetUpdateEnabled(bool on) override { Add(on ? "update on" : "update off"); update_enabled = on; }
  void SetCancelEnabled(bool on) override { Add(on ? "cancel on" : "cancel off"); }
  void SetProgressVisible(bool on) override { Add(on ? "progress shown" : "progress hidden"); }
  // Only counts reports; the byte values are dropped.
  void SetProgress(uint64_t, uint64_t) override { ++progress_reports; }
  // Calls HandleCheckResult at once on the calling thread, so updater must be set (Make does this)
  // before a check can finish.
  void PostCheckResult() override {
    Add("result");
    updater->HandleCheckResult();
  }

  // Returns a copy taken under the lock, so callers can iterate while new events arrive.
  std::vector<std::string> Events() {
    std::lock_guard<std::mutex> lock(mutex);
    return events;
  }
  // The log lines only, in order.
  std::vector<std::string> Log() {
    std::vector<std::string> lines;
    for (const std::string& e : Events())
      if (e.rfind("log ", 0) == 0) lines.push_back(e.substr(4));
    return lines;
  }
  size_t Count(const std::string& event) {
    size_t n = 0;
    for (const std::string& e : Events()) n += e == event;
    return n;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex);
    events.clear();
  }

  Updater* updater = nullptr;
  std::atomic<bool> update_enabled{false};
  std::atomic<int> progress_reports{0};

 private:
  void Add(const std::string& e) {
    std::lock_guard<std::mutex> lock(mutex);
    events.push_back(e);
  }
  std::mutex mutex;
  std::vector<std::string> events;
};

const char kChecking[] = "正在检查更新，请稍后 ...\r\n";

class UpdaterTest : public ::testing::Test {
 protected:
  // Also called again by looping tests to restore the state file and served answers; this release
  // description names the package pkg/zw57.zel and has two tips.
  void SetUp() override {
    inst.Write("data/dup.isd", "[VERSION]\r\ncur=50\r\nGet=50\r\n[SERVER]\r\nurl=" + server.base() + "\r\n");
    server.Serve(LocalServer::Under("index_50.php"), "#57");
    server.Serve(LocalServer::Under("index_57.php"), "#57");
    server.Serve(LocalServer::Under("update_57.rar"),
                 ToGbk("[VERSION]\r\nver1=2\r\nver2=1\r\nver3=6\r\nver4=0\r\n[NAME]\r\ndn=pkg/zw57.zel\r\n"
                       "[UPDATE_TIP]\r\nnum=2\r\n1=修复了圆弧插补\r\n2=新增指令\r\n"));
  }
  void Make() {
    UpdaterOptions options;
    options.install_folder = inst.folder();
    options.http = HttpOptions{2, 5, 5, ""};
    // The lambda reads the member on each call, so changing today later affects the next check.
    options.today = [this] { return today; };
    updater = std::make_unique<Updater>(options, view);
    view.updater = updater.get();
  }
  // Starts and waits until "更新" is offered.
  void StartUntilOffered() {
    Make();
    ASSERT_TRUE(updater->Start());
    ASSERT_TRUE(WaitUntil([this] { return view.update_enabled.load(); }));
  }
  void InstallAndWait() {
    // StartInstall must return true; the wait ends only when Busy turns false.
    ASSERT_TRUE(updater->StartInstall());
    ASSERT_TRUE(WaitUntil([this] { return !updater->Busy(); }));
  }
  static std::string Package() { return LocalServer::Under("pkg/zw57.zel"); }

  LocalServer server;
  TempInstallation inst;
  RecordingView view;
  LocalDate today{2026, 12, 14};
  std::unique_ptr<Updater> updater;
};

TEST_F(UpdaterTest, MissingEditorStopsAfterItsMessage) {
  std::remove(inst.Path("zelworks").c_str());
  Make();
  EXPECT_FALSE(updater->Start());
  EXPECT_EQ(view.Log(), std::vector<std::string>{"找不到主程序！请确定更新程序的位置是否正确\r\n"});
  // Start returns false and the server is never asked.
  EXPECT_EQ(server.Hits(LocalServer::Under("index_50.php")), 0);
}

TEST_F(UpdaterTest, CheckResultTexts) {
  struct Case {
    const char* what;
    uint32_t installed[4];
    const char* index;
    std::vector<std::string> log;
    bool offered;
  } cases[] = {
      {"offer", {2, 1, 5, 0}, "#57",
       {kChecking, "程序有新版本了，新版本为：\r\n2.1.6.0\r\n", "更新内容为：\r\n", "修复了圆弧插补\r\n",
        "新增指令\r\n", "\r\n"},
       true},
      {"latest", {2, 1, 6, 0}, "#57", {kChecking, "您的程序已经是最新版本了！\r\n"}, false},
      {"none suits", {1, 9, 9, 9}, "#57", {kChecking, "没有适合您的更新版本！\r\n"}, false},
      {"nothing new: the log says so", {2, 1, 5, 0}, "#50", {kChecking, "您的程序已经是最新版本了！\r\n"}, false},
  };
  for (const Case& c : cases) {
    SetUp();
    inst.Write("data/dup.isd", "[VERSION]\r\ncur=50\r\nGet=50\r\n[SERVER]\r\nurl=" + server.base() + "\r\n");
    inst.SetEditorVersion(c.installed[0], c.installed[1], c.installed[2], c.installed[3]);
    server.Serve(LocalServer::Under("index_50.php"), c.index);
    view.Clear();
    view.update_enabled = false;
    Make();
    ASSERT_TRUE(updater->Start()) << c.what;
    // Destroying the updater waits for the check, so the log is complete afterwards.
    updater.reset();  // waits for the check
    EXPECT_EQ(view.Log(), c.log) << c.what;
    EXPECT_EQ(view.update_enabled.load(), c.offered) << c.what;
  }
}

TEST_F(UpdaterTest, UpdateInstallsAndChecksAgain) {
  inst.Write("data/sd8.isd", "old");
  server.Serve(Package(), BuildPackage({{u"\\zelworks", std::string()}, {u"\\data\\sd8.isd", "new"}}));
  // The package's editor is version 2.1.6.0 so the fresh check finds it the latest.
  std::vector<uint8_t> editor = test::EditorExecutable(2, 1, 6, 0);
  server.Serve(Package(), BuildPackage({{u"\\zelworks", std::string(editor.begin(), editor.end())},
                                        {u"\\data\\sd8.isd", "new"}}));
  StartUntilOffered();
  view.Clear();
  // A new day makes the check after installing ask the server again; with cur now 57 it requests
  // index_57.php.
  today = LocalDate{2026, 12, 15};  // the fresh check asks the server again
  InstallAndWait();
  updater.reset();
  // The log ends with the fresh check's own result.
  EXPECT_EQ(view.Log(), (std::vector<std::string>{"正在下载文件...\r\n", "文件下载完成，正在更新...\r\n",
                                                  "更新完成！\r\n", kChecking, "您的程序已经是最新版本了！\r\n"}));
  std::vector<std::string> events = view.Events();
  ASSERT_GE(events.size(), 4u);
  // events[0] is the first download log line; progress shown, cancel on and update off must follow
  // in that order.
  EXPECT_EQ(events[1], "progress shown");
  EXPECT_EQ(events[2], "cancel on");
  EXPECT_EQ(events[3], "update off");
  EXPECT_NE(std::find(events.begin(), events.end(), "progress hidden"), events.end());
  EXPECT_GE(view.progress_reports.load(), 1);
  EXPECT_EQ(inst.Read("data/sd8.isd"), "new");
  // A successful installation deletes the package and clears package_kept.
  EXPECT_FALSE(inst.Exists("tool/dup.bak"));
  UpdateState s = LoadUpdateState(inst.folder());
  EXPECT_EQ(s.cur, 57);
  EXPECT_EQ(s.package_kept, 0);
  EXPECT_EQ(server.Hits(LocalServer::Under("index_57.php")), 1);  // the fresh check, with the new "cur"
  bool has_tick = false;
  // The package was requested with a "?dkj=" query after its path.
  for (const std::string& t : server.Targets()) has_tick |= t.rfind(Package() + "?dkj=", 0) == 0;
  EXPECT_TRUE(has_tick);
}

TEST_F(UpdaterTest, FailedInstallationsTellWhyAndDropThePackage) {
  std::string bad_sum = BuildPackage({{u"\\one", "1"}});
  // Flips the low bit of the second-to-last byte, part of the stored checksum.
  bad_sum[bad_sum.size() - 2] ^= 1;
  struct Case {
    const char* what;
    std::string package;
    const char* text;
  } cases[] = {
      {"checksum", bad_sum, "下载的文件校验错误！\r\n"},
      {"magic", BuildPackage({{u"\\one", "1"}}, 8, "ZEX"), "下载的文件格式错误！\r\n"},
      {"hostile name", BuildPackage({{u"\\one", "1"}, {u"\\..\\escaped", "x"}}), "下载的文件格式错误！\r\n"},
  };
  StartUntilOffered();
  // One started updater serves all cases; each install downloads the newly served package.
  for (const Case& c : cases) {
    server.Serve(Package(), c.package);
    view.Clear();
    InstallAndWait();
    EXPECT_EQ(view.Log(), (std::vector<std::string>{"正在下载文件...\r\n", "文件下载完成，正在更新...\r\n", c.text,
                                                    "更新失败！\r\n"}))
        << c.what;
    EXPECT_TRUE(view.update_enabled.load()) << c.what;
    // On checksum or format failure the package is deleted, cur stays 50 and the update is offered
    // again.
    EXPECT_FALSE(inst.Exists("tool/dup.bak")) << c.what;
    EXPECT_FALSE(inst.Exists("one")) << c.what;
    EXPECT_FALSE(PathExists(inst.outside() + "/escaped")) << c.what;
    EXPECT_EQ(LoadUpdateState(inst.folder()).package_kept, 0) << c.what;
    EXPECT_EQ(LoadUpdateState(inst.folder()).cur, 50) << c.what;
  }
}

TEST_F(UpdaterTest, UnwritableFileKeepsThePackageForTheNextUpdate) {
  server.Serve(Package(), BuildPackage({{u"\\one", "new"}, {u"\\two", "2"}}));
  inst.Write("one", "old");
  MakeFolder(inst.Path("two"));
  StartUntilOffered();
  view.Clear();
  InstallAndWait();
  EXPECT_EQ(view.Log(), (std::vector<std::string>{"正在下载文件...\r\n", "文件下载完成，正在更新...\r\n",
                                                  "无法更新文件，请检查程序是否正在运行！\r\n", "更新失败！\r\n"}));
  EXPECT_EQ(inst.Read("one"), "old");  // all files or none
  EXPECT_TRUE(inst.Exists("tool/dup.bak"));
  // A write failure keeps the package and sets package_kept to 1.
  EXPECT_EQ(LoadUpdateState(inst.folder()).package_kept, 1);
  EXPECT_TRUE(view.update_enabled.load());

  // The program stops "running": the next "更新" installs the kept package without downloading.
  rmdir(inst.Path("two").c_str());
  server.Remove(Package());
  view.Clear();
  InstallAndWait();
  // The hit count stays at the first download's one: the kept package is installed without asking
  // the server.
  EXPECT_EQ(server.Hits(Package()), 1);
  // The completion message is the third log line.
  EXPECT_EQ(view.Log()[2], "更新完成！\r\n");
  EXPECT_EQ(inst.Read("two"), "2");
  EXPECT_EQ(inst.Read("one"), "new");
  EXPECT_FALSE(inst.Exists("tool/dup.bak"));
  EXPECT_EQ(LoadUpdateState(inst.folder()).package_kept, 0);
  EXPECT_EQ(LoadUpdateState(inst.folder()).cur, 57);
}

// A check that gets no usable answer ends its log with why, and ends within its requests' time-outs
// (here one second each) whatever the server does.
TEST_F(UpdaterTest, EveryCheckFailureEndsTheLogWithItsReasonInTime) {
  // A port nothing listens on: bound, then closed.
  int closed = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Binding to port 0 lets the system pick a free port; after close nothing listens there, so
  // connections are refused.
  ASSERT_EQ(bind(closed, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  getsockname(closed, reinterpret_cast<sockaddr*>(&addr), &len);
  const int closed_port = ntohs(addr.sin_port);
  close(closed);
  // A server that takes the connection and never answers.
  int silent = socket(AF_INET, SOCK_STREAM, 0);
  addr.sin_port = 0;
  // This listening socket never accepts, but the system completes connections into its backlog, so
  // the client connects and then gets no reply.
  ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(silent, 4), 0);
  len = sizeof addr;
  getsockname(silent, reinterpret_cast<sockaddr*>(&addr), &len);
  const int silent_port = ntohs(addr.sin_port);
  const auto at = [](int port) { return "http://127.0.0.1:" + std::to_string(port) + "/softUpdate/zelworks/update/"; };

  struct Case {
    const char* what;
    std::string url;                 // "" for none set
    std::function<void()> serve;     // what the local server answers
    std::string reason;              // the last log line
  } cases[] = {
      {"no server set", "", [] {}, "没有设置更新服务器的地址，无法检查更新。\r\n"},
      {"unreachable", at(closed_port), [] {}, "无法连接更新服务器，请检查网络后再试。\r\n"},
      {"silent", at(silent_port), [] {}, "更新服务器在1秒内没有回答，请稍后再试。\r\n"},
      {"HTTP 500", server.base(), [this] { server.ServeStatus(LocalServer::Under("index_50.php"), 500); },
       "更新服务器回答错误（HTTP 500），请稍后再试。\r\n"},
      {"bad answer", server.base(), [this] { server.Serve(LocalServer::Under("index_50.php"), "<html>busy</html>"); },
       "更新服务器的回答无法识别，请稍后再试。\r\n"},
      {"no release description", server.base(), [this] { server.ServeStatus(LocalServer::Under("update_57.rar"), 404); },
       "无法下载新版本的说明，请稍后再试。\r\n"},
  };
  for (const Case& c : cases) {
    SetUp();
    // Runs after SetUp so its answer replaces the default one.
    c.serve();
    // Rewrites the state file, with or without a server url depending on the case.
    inst.Write("data/dup.isd", "[VERSION]\r\ncur=50\r\nGet=50\r\n" +
                                   (c.url.empty() ? std::string() : "[SERVER]\r\nurl=" + c.url + "\r\n"));
    view.Clear();
    UpdaterOptions options;
    options.install_folder = inst.folder();
    options.http = HttpOptions{1, 1, 1, "", 1};
    options.today = [this] { return today; };
    updater = std::make_unique<Updater>(options, view);
    view.updater = updater.get();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(updater->Start()) << c.what;
    // The reset waits for the check, so took covers the whole check.
    updater.reset();  // waits for the check
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(view.Log(), (std::vector<std::string>{kChecking, c.reason})) << c.what;
    EXPECT_FALSE(view.update_enabled.load()) << c.what;
    // Two requests of one second at most, and some room for a loaded machine.
    EXPECT_LT(took, std::chrono::seconds(5)) << c.what;
  }
  // Closed only after every case, so the silent port stays open throughout.
  close(silent);
}

TEST_F(UpdaterTest, DownloadFailureAndCancel) {
  StartUntilOffered();
  view.Clear();
  // The first attempt fails because pkg/zw57.zel is not served; no package file is left.
  InstallAndWait();  // the package is not on the server
  EXPECT_EQ(view.Log(), (std::vector<std::string>{"正在下载文件...\r\n", "文件下载失败！\r\n"}));
  EXPECT_TRUE(view.update_enabled.load());
  EXPECT_FALSE(inst.Exists("tool/dup.bak"));

  // "取消" while the package arrives (it would take 20 s): the download stops at its next report.
  server.ServeSlowly(Package(), size_t(64) << 20);
  view.Clear();
  ASSERT_TRUE(updater->StartInstall());
  // Waiting for a progress report makes Cancel land during the download.
  ASSERT_TRUE(WaitUntil([this] { return view.progress_reports.load() > 0; }));
  updater->Cancel();
  ASSERT_TRUE(WaitUntil([this] { return !updater->Busy(); }, 5000));
  EXPECT_EQ(view.Log(), (std::vector<std::string>{"正在下载文件...\r\n", "文件下载失败！\r\n"}));
  EXPECT_FALSE(inst.Exists("tool/dup.bak"));
  // After Clear, cancel is disabled exactly once when the cancelled download ends.
  EXPECT_EQ(view.Count("cancel off"), 1u);
}

}  // namespace
}  // namespace zel
