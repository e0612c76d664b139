// The downloader against zelsim: its device fields, its download of a package given by path with its
// own lines, 192-byte blocks, replies taken without comparing their echo, no temporary folder left
// behind, a package of another model refused before anything is sent, a silent controller.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "compile/system_block.h"
#include "link/connection.h"
#include "link/link_session.h"
#include "pages/zelload/downloader.h"
#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "tests/link/sim_process.h"
#include "tests/pages_zelload/package_fixture.h"
#include "tests/support/temp_install.h"

namespace zel {
namespace {

using test::Bytes;
using test::Package;

using Lines = std::vector<std::string>;

// One logged request: its command code (frame byte 6) and packet length (frame byte 5).
struct Request {
  int code;
  int length;
};
std::vector<Request> ParseLog(const std::string& hex_frames) {
  std::vector<Request> out;
  std::istringstream in(hex_frames);
  std::string frame;
  while (in >> frame) {
    if (frame.size() < 14) continue;
    out.push_back({std::stoi(frame.substr(12, 2), nullptr, 16), std::stoi(frame.substr(10, 2), nullptr, 16)});
  }
  return out;
}
constexpr int kFinishLength = 9;
constexpr int kBlockOverhead = 17;

class Downloader : public TempInstall {
 protected:
  void SetUp() override {
    TempInstall::SetUp();
    // The private temporary folders go below a folder of this test, where a leftover shows.
    temp_ = root_ + "/private_tmp";
    ASSERT_TRUE(MakeFolder(temp_));
    ASSERT_EQ(setenv("TMPDIR", temp_.c_str(), 1), 0);
    package_ = root_ + "/片 A.zelExe";
  }
  void TearDown() override {
    Disconnect(session_);
    sim_.Stop();
    unsetenv("TMPDIR");
    TempInstall::TearDown();
  }

  void Connect(const std::vector<std::string>& sim_options = {}) {
    ASSERT_TRUE(sim_.Start(sim_options)) << sim_.error();
    MakeWorkingFolder("data");
    ASSERT_TRUE(WriteFileAtomic(root_ + "/data/ports.ini", "[PORTS]\nCOM7=" + sim_.pty_path() + "\n"));
    UseDownloaderLine(session_, false);
    ASSERT_TRUE(ConnectAtBaud(session_, root_, 7, 115200)) << ConnectFailureText(session_);
    sim_.Control("log-clear");
  }

  Lines Download(uint32_t package_model, bool* ok = nullptr) { return Download(Package(package_model), ok); }
  Lines Download(const Bytes& package, bool* ok = nullptr) {
    EXPECT_TRUE(WriteFileAtomic(package_, package));
    Lines lines;
    PackageDownload download;
    download.path = package_;
    download.line = [&lines](const std::string& line) { lines.push_back(line); };
    const bool result = RunPackageDownload(session_, download);
    if (ok) *ok = result;
    return lines;
  }

  std::vector<Request> Requests() { return ParseLog(sim_.Value("log")); }

  bool NoTemporaryFolderLeft() const {
    return std::filesystem::is_empty(temp_) && !PathExists(root_ + "/tmp");
  }

  test::SimProcess sim_;
  LinkSession session_;
  std::string temp_;
  std::string package_;
};

const Lines kSuccessLines = {"开始下载，请稍后...", "正在下载参数配置...", "参数配置下载完成。", "正在下载系统配置...",
                             "系统配置下载完成。",   "正在下载程序...",     "程序下载完成！"};

TEST_F(Downloader, ConnectShowsTheDeviceFieldsAndDisconnectClearsThem) {
  Connect({"--model", "0x806E", "--firmware", "0x02031A05", "--date", "0x20190305"});
  DeviceFields fields = DeviceFieldsOf(session_.Identity());
  EXPECT_EQ(fields.model, "zEL806E");
  EXPECT_EQ(fields.axes, "6");
  EXPECT_EQ(fields.firmware, "02031A05");
  EXPECT_EQ(fields.date, "2019.03.05");

  Disconnect(session_);
  EXPECT_FALSE(session_.IsOpen());
  fields = DeviceFieldsOf(session_.Identity());
  EXPECT_EQ(fields.model + fields.axes + fields.firmware + fields.date, "");
}

TEST_F(Downloader, PackageByPathGoesDownIn192ByteBlocksWithTheDownloadersLines) {
  Connect();
  bool ok = false;
  EXPECT_EQ(Download(0x804A, &ok), kSuccessLines);
  EXPECT_TRUE(ok);

  std::vector<int> program_blocks, system_blocks;
  for (const Request& r : Requests()) {
    if (r.length == kFinishLength) continue;
    if (r.code == 0x81) program_blocks.push_back(r.length - kBlockOverhead);
    if (r.code == 0x83) system_blocks.push_back(r.length - kBlockOverhead);
  }
  EXPECT_EQ(program_blocks, (std::vector<int>{192, 192, 1}));
  // 9872 bytes: 51 blocks of 192 and one of 80.
  ASSERT_EQ(system_blocks.size(), 52u);
  EXPECT_EQ(system_blocks.front(), 192);
  EXPECT_EQ(system_blocks.back(), 80);
  EXPECT_TRUE(NoTemporaryFolderLeft());
}

TEST_F(Downloader, AReplyWithAnotherEchoIsTakenAsItsAnswer) {
  // The program's finish is answered with the echo of another command: the downloader takes the
  // answer and asks no second time.
  Connect({"--fault", "echo,code=0x81,finish=1"});
  EXPECT_EQ(Download(0x804A), kSuccessLines);
  int program_finishes = 0;
  for (const Request& r : Requests()) program_finishes += r.code == 0x81 && r.length == kFinishLength;
  EXPECT_EQ(program_finishes, 1);
}

TEST_F(Downloader, APackageOfAnotherModelIsRefusedBeforeAnythingIsSent) {
  Connect({"--model", "0x804A"});
  bool ok = true;
  EXPECT_EQ(Download(0x806A, &ok), Lines{"文件与目标设备型号不符，下载失败。"});
  EXPECT_FALSE(ok);
  for (const Request& r : Requests()) EXPECT_TRUE(r.code < 0x81 || r.code > 0x83) << "transfer sent: " << r.code;
  EXPECT_TRUE(NoTemporaryFolderLeft());
}

TEST_F(Downloader, ADamagedPackageIsRefusedBeforeAnyBlockAndAnOldOneGoesWithItsNotice) {
  Connect();
  const Bytes whole = Package(0x804A);
  for (size_t at : {test::kPackageParametersAt + 20, test::kPackageSystemAt + 4000, test::kPackageProgramAt + 200}) {
    sim_.Control("log-clear");
    bool ok = true;
    EXPECT_EQ(Download(test::Flipped(whole, at), &ok), Lines{"安装包已损坏：内容与校验和不符。"}) << at;
    EXPECT_FALSE(ok);
    for (const Request& r : Requests()) EXPECT_TRUE(r.code < 0x81 || r.code > 0x83) << "transfer sent: " << r.code;
    EXPECT_TRUE(NoTemporaryFolderLeft());
  }
  Lines with_notice = {"注意：安装包没有校验和（旧版本生成），无法确认其完整。"};
  with_notice.insert(with_notice.end(), kSuccessLines.begin(), kSuccessLines.end());
  bool ok = false;
  EXPECT_EQ(Download(test::OldPackage(0x804A), &ok), with_notice);
  EXPECT_TRUE(ok);
}

// Which exchange failed decides the line: blocks of the system configuration or the program give
// (1), a finish packet of any part (2), blocks of the parameters the reason.
struct FailureCase {
  const char* fault;
  const char* last_line;
};
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.fault; }
// "Block83", "Finish82": the exchange that was refused and the refusing code.
std::string FailureCaseName(const ::testing::TestParamInfo<FailureCase>& info) {
  const std::string fault = info.param.fault;
  const size_t code = fault.find("code=0x") + 7;
  return (fault.find("finish=1") != std::string::npos ? "Finish" : "Block") + fault.substr(code, 2);
}
class DownloaderFailure : public Downloader, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DownloaderFailure, EndsWithItsLineAndLeavesNoTemporaryFolder) {
  Connect({"--fault", GetParam().fault});
  bool ok = true;
  Lines lines = Download(0x804A, &ok);
  EXPECT_FALSE(ok);
  ASSERT_GE(lines.size(), 2u);
  // After something was sent for keeping, the last line says which parts the controller holds.
  EXPECT_EQ(lines[lines.size() - 2], GetParam().last_line);
  EXPECT_EQ(lines.back().rfind("控制器中：", 0), 0u) << lines.back();
  EXPECT_TRUE(NoTemporaryFolderLeft());
}

INSTANTIATE_TEST_SUITE_P(Faults, DownloaderFailure,
                         ::testing::Values(FailureCase{"result,code=0x83,value=3,times=0", "下载失败(1)！"},
                                           FailureCase{"result,code=0x81,value=3,times=0", "下载失败(1)！"},
                                           FailureCase{"result,code=0x82,finish=1,value=3,times=0", "下载失败(2)！"},
                                           FailureCase{"result,code=0x81,finish=1,value=3,times=0", "下载失败(2)！"}),
                         FailureCaseName);

TEST_F(Downloader, ASilentControllerFailsWithTheTimeOutText) {
  // Connected, then nothing answers: the device query fails, the parameter blocks too, and the reason
  // is the time-out, not the text of the last reply that came.
  Connect();
  sim_.Control("fault drop,times=0");
  bool ok = true;
  Lines lines = Download(0x804A, &ok);
  EXPECT_FALSE(ok);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[2], "下载失败！原因：");
  EXPECT_EQ(lines[3], "通信超时！\r\n");
  EXPECT_TRUE(NoTemporaryFolderLeft());
}

struct StartCase {
  bool connected;
  bool busy;
  const char* path;
  const char* password;
  const char* line;  // nullptr: may start
};
TEST(DownloaderStart, ChecksInTheirOrder) {
  const StartCase cases[] = {
      {false, true, "", "x", "设备已断开。"},
      {true, true, "", "x", "正在下载..."},
      {true, false, "", "x", "请先选择下载的程序文件。"},
      {true, false, "/p.zelExe", "1234567", "下载密码 长度不正确。"},
      {true, false, "/p.zelExe", "123456789", "下载密码 长度不正确。"},
      {true, false, "/p.zelExe", "密码密码密码密码", nullptr},
      {true, false, "/p.zelExe", "", nullptr},
  };
  for (const StartCase& c : cases) {
    DownloadPassword password;
    password.fill(0xEE);
    std::string line;
    const bool may = CheckDownloadStart(c.connected, c.busy, c.path, c.password, password, line);
    EXPECT_EQ(may, c.line == nullptr) << c.password;
    if (c.line) EXPECT_EQ(line, c.line);
    if (may && std::string(c.password).empty()) EXPECT_EQ(password, DownloadPassword{});
  }
}

TEST(DownloaderModels, AxesFromTheDownloadersTableAndZeroOutsideIt) {
  const std::pair<uint32_t, int> cases[] = {{0x804A, 4}, {0x804E, 4}, {0x810E, 10}, {0x816A, 16},
                                            {0x805A, 0}, {0x818A, 0}, {0x000A, 0}, {0, 0}};
  for (const auto& [model, axes] : cases) EXPECT_EQ(DownloaderAxisCount(model), axes) << std::hex << model;
}

}  // namespace
}  // namespace zel
