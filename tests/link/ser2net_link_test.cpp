// A controller behind a serial device server: Debian's ser2net on a loopback port in front of a zelsim
// pseudo-terminal, in raw TCP and in RFC 2217 mode. Device information, a package download whose parts
// the controller holds byte for byte (silent-gap reader and fast line), a monitor poll, the line
// settings RFC 2217 gives the server's port, and a dropped connection that ends with its message
// within its bound. Where ser2net cannot be started the tests fail and say why.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "link/commands.h"
#include "link/connection.h"
#include "link/exchange.h"
#include "link/link_session.h"
#include "platform/file.h"
#include "platform/tcp_line.h"
#include "services/download.h"
#include "tests/link/oracle.h"
#include "tests/link/package_bytes.h"
#include "tests/link/sim_process.h"
#include "tests/support/ser2net_process.h"
#include "tests/support/temp_install.h"

namespace zel {
namespace {

using test::Bytes;
using test::Hex;
using test::PackageFile;
using test::Pattern;
using test::ProgramImage;
using test::QvxFile;

constexpr int kBaudIndex115200 = 2;
constexpr int kBaudIndex57600 = 1;

class PortErrors : public LinkObserver {
 public:
  void LinkChanged(bool, const ControllerIdentity&) override {}
  void PortError(const std::string& text) override { texts.push_back(text); }
  void AxisPulsePositionsRead(const std::array<int32_t, 16>&) override {}
  std::vector<std::string> texts;
};

// GetParam(): true for RFC 2217, false for raw TCP.
class Ser2netLink : public TempInstall, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    TempInstall::SetUp();
    MakeWorkingFolder("tmp");
    MakeWorkingFolder("build");
    // Reply bytes written one at a time at 115200 baud, as a controller does: a server then sends a
    // reply in several segments (the case where delayed acknowledgements would stall it).
    ASSERT_TRUE(sim_.Start({"--baud-emulate", "115200"})) << sim_.error();
    std::string why;
    ASSERT_TRUE(server_.Start(sim_.pty_path(), GetParam(), 115200, why)) << why;
    session_.SetObserver(&errors_);
  }
  void TearDown() override {
    Disconnect(session_);
    session_.SetObserver(nullptr);
    server_.Stop();
    sim_.Stop();
    TempInstall::TearDown();
  }

  void Connect(int baud_index = kBaudIndex115200) {
    ASSERT_TRUE(ConnectDevice(session_, server_.Address(), 0, baud_index))
        << ConnectFailureText(session_) << "\n" << server_.Log();
  }

  // build/job.zelExe for zEL804A: 10 parameter items (80 bytes: 2 blocks), a system block of 9872
  // bytes (177 blocks) and the program image.
  void WriteJob(const Bytes& image) {
    ASSERT_TRUE(WriteFileAtomic(root_ + "/build/job.zelExe",
                                PackageFile(QvxFile(11, 8, 10, parameters_), QvxFile(11, 1, int32_t(system_.size()), system_),
                                            QvxFile(11, 100, 1, image), 0x804A, 0x02031909)));
  }

  // Runs a package download; its lines.
  std::vector<std::string> Download(const std::string& name, bool* ok,
                                    std::function<void(size_t, size_t)> blocks = nullptr) {
    std::vector<std::string> lines;
    std::atomic<bool> busy{false};
    DownloadRequest request;
    std::string refusal;
    EXPECT_TRUE(PreparePackageDownload(session_, name, "", busy, request, refusal)) << refusal;
    request.install_folder = root_;
    request.progress = [&lines](int, const std::string& line) { lines.push_back(line); };
    request.blocks = std::move(blocks);
    *ok = DownloadWorker(session_, request);
    return lines;
  }

  const Bytes parameters_ = Pattern(80, 1), system_ = Pattern(9872, 2);
  test::SimProcess sim_;
  sim::test::Ser2netProcess server_;
  LinkSession session_;
  PortErrors errors_;
};

TEST_P(Ser2netLink, DeviceInformationThroughTheServer) {
  Connect();
  const ControllerIdentity identity = session_.Identity();
  EXPECT_EQ(identity.model_id, 0x804Au);
  EXPECT_EQ(identity.firmware, 0x02030000u);
  EXPECT_EQ(identity.date, 0x20181117u);
  EXPECT_EQ(session_.DevicePath(), server_.Address());
}

// RFC 2217 sets the server's port to 8N1 at our rate; raw TCP leaves the server's own setting.
TEST_P(Ser2netLink, PortControlSetsTheServersLine) {
  Connect(kBaudIndex57600);
  EXPECT_EQ(sim_.Value("get line"), GetParam() ? "57600 8N1" : "115200 8N1");
}

// A whole package on the fast line (a reply ends at its frame's CRC): every byte value goes through
// both ways (the Telnet escape of 0xFF in RFC 2217 mode) and each block goes once.
TEST_P(Ser2netLink, PackageDownloadArrivesByteForByte) {
  Connect();
  const Bytes image = ProgramImage(600, 3);
  WriteJob(image);
  ExchangeOptions options = session_.Options();
  options.end_at_frame = true;
  session_.SetOptions(options);
  sim_.Control("counters-reset");
  bool ok = false;
  const std::vector<std::string> lines = Download("job", &ok);
  ASSERT_TRUE(ok) << (lines.empty() ? "" : lines.back());
  EXPECT_EQ(lines.back(), "下载完成！ 可进入监控界面启动程序。");
  EXPECT_EQ(sim_.Value("part parameters"), "1 " + Hex(parameters_));
  EXPECT_EQ(sim_.Value("part system"), "1 " + Hex(system_));
  EXPECT_EQ(sim_.Value("part program"), "1 " + Hex(image));
  EXPECT_EQ(sim_.Number("count 0x81"), 13 + 1);  // 700 bytes: 13 blocks, the finish
  // With a program there, the debug environment opens and closes through the server too.
  int32_t debug_line = -1;
  EXPECT_TRUE(DebugMode(session_, true)) << session_.LastResultText();
  EXPECT_TRUE(ReadDebugLine(session_, debug_line));
  EXPECT_TRUE(DebugMode(session_, false)) << session_.LastResultText();
}

// The same bytes with replies that end at the silent gap measured on arrival (plus the slack): no
// reply is cut where the network paused, so no block goes twice.
TEST_P(Ser2netLink, SilentGapBlocksArriveByteForByte) {
  Connect();
  const Bytes data = Pattern(600, 5);
  const uint8_t password[8] = {};
  sim_.Control("counters-reset");
  ASSERT_TRUE(SendBlocks(session_, data.data(), data.size(), 0x81, password));
  ASSERT_TRUE(FinishTransfer(session_, 0x81, true));
  EXPECT_EQ(sim_.Value("part program"), "1 " + Hex(data));
  EXPECT_EQ(sim_.Number("count 0x81"), 11 + 1);  // 600 bytes: 11 blocks, the finish
}

TEST_P(Ser2netLink, MonitorPoll) {
  Connect();
  ASSERT_EQ(sim_.Control("inputs 0x00050003"), "ok");
  ASSERT_EQ(sim_.Control("set feedrate 0.5"), "ok");
  std::array<uint16_t, 2> inputs{};
  std::vector<double> positions;
  std::vector<uint8_t> status;
  float feed = 0;
  int32_t debug_line = -1;
  ASSERT_TRUE(ReadAxisPositions(session_, positions));
  ASSERT_TRUE(ReadInputs(session_, inputs));
  ASSERT_TRUE(ReadRunStatus(session_, status));
  ASSERT_TRUE(ReadFeedRate(session_, feed));
  ASSERT_TRUE(SetOutput(session_, 3, 1));
  ASSERT_TRUE(ReadDebugLine(session_, debug_line));
  EXPECT_EQ(positions.size(), 4u);
  EXPECT_EQ(inputs[0], 0x0003);
  EXPECT_EQ(inputs[1], 0x0005);
  EXPECT_FLOAT_EQ(feed, 0.5f);
  EXPECT_EQ(sim_.Number("get outputs") & 0x8, 0x8);
  EXPECT_EQ(session_.TotalFailures(), 0);
}

// The server goes away (its process killed: the kernel closes the connection). The next exchange
// finds the connection closed: the link is lost at once, with the port error naming the address and
// the disconnected text, not after twenty silent exchanges. Bound: one exchange, well under a second.
TEST_P(Ser2netLink, DroppedConnectionIsALostLinkWithItsMessage) {
  Connect();
  ASSERT_TRUE(SetOutput(session_, 0, 1));
  server_.Stop(SIGKILL);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(SetOutput(session_, 0, 0));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_FALSE(session_.IsOpen());
  EXPECT_EQ(session_.LastResultText(), "设备已断开连接！\r\n");
  ASSERT_EQ(errors_.texts.size(), 1u);
  const std::string& text = errors_.texts[0];
  EXPECT_TRUE(text.rfind("警告:  ReadFile() 失败! ", 0) == 0 || text.rfind("警告:  WriteFile() 失败! ", 0) == 0) << text;
  EXPECT_NE(text.find("\n端口: " + server_.Address() + "\n"), std::string::npos) << text;
}

// The same during a download: it stops at the drop with the reason and what the controller holds.
TEST_P(Ser2netLink, DroppedConnectionEndsADownloadWithWhatTheControllerHolds) {
  Connect();
  WriteJob(ProgramImage(40, 3));
  std::chrono::steady_clock::time_point dropped{};
  bool ok = true;
  // Blocks: 2 of parameters, then the system's; the server dies after the system's tenth.
  const std::vector<std::string> lines = Download("job", &ok, [&](size_t done, size_t) {
    if (done == 12 && server_.Running()) {
      server_.Stop(SIGKILL);
      dropped = std::chrono::steady_clock::now();
    }
  });
  EXPECT_FALSE(ok);
  EXPECT_LT(std::chrono::steady_clock::now() - dropped, std::chrono::seconds(1));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{"正在下载系统配置...", "下载失败。",
                                      "控制器中：参数配置为新的，系统配置为原有的，程序为原有的。"}));
  EXPECT_EQ(session_.LastResultText(), "设备已断开连接！\r\n");
  ASSERT_EQ(errors_.texts.size(), 1u);
  EXPECT_NE(errors_.texts[0].find("\n端口: " + server_.Address() + "\n"), std::string::npos) << errors_.texts[0];
}

// Addresses that cannot work are refused with a sentence that names them, within the connect bound.
TEST(Ser2netAddress, UnusableAddressesSaySo) {
  struct Case {
    const char* address;
    const char* expected;  // part of the text
  } cases[] = {
      {"tcp://127.0.0.1", "格式不对"},
      {"rfc2217://:4000", "格式不对"},
      {"tcp://127.0.0.1:70000", "格式不对"},
      {"tcp://127.0.0.1:4000?slack=5000", "格式不对"},
      {"tcp://127.0.0.1:PORT", "拒绝连接"},  // a loopback port nobody listens on
  };
  for (const Case& c : cases) {
    std::string address = c.address;
    const size_t at = address.find("PORT");
    if (at != std::string::npos) address.replace(at, 4, std::to_string(sim::test::FreeLoopbackPort()));
    LinkSession session;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ConnectDevice(session, address, 0, kBaudIndex115200)) << address;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kConnectTimeMs + 1000));
    const std::string text = ConnectFailureText(session);
    EXPECT_NE(text.find(c.expected), std::string::npos) << address << ": " << text;
    EXPECT_NE(text.find(address), std::string::npos) << text;
  }
}

// A plain TCP listener that is no RFC 2217 server (it never confirms the rate): refused within the
// connect bound with its own text.
TEST(Ser2netAddress, ServerThatNeverConfirmsIsRefused) {
  const int port = sim::test::FreeLoopbackPort();
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(uint16_t(port));
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  TcpLine line;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(line.Open("rfc2217://127.0.0.1:" + std::to_string(port), 115200, 300), kServerDidNotConfirm);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1300));
  EXPECT_FALSE(line.IsOpen());
  close(listener);
}

TEST(Ser2netAddress, Parsing) {
  struct Case {
    const char* text;
    bool ok;
    LineScheme scheme;
    const char* host;
    int port;
    int slack;
  } cases[] = {
      {"tcp://127.0.0.1:4001", true, LineScheme::kRawTcp, "127.0.0.1", 4001, kDefaultGapSlackMs},
      {"rfc2217://box-3.plant:2001?slack=45", true, LineScheme::kRfc2217, "box-3.plant", 2001, 45},
      {"tcp://[::1]:7000?slack=0", true, LineScheme::kRawTcp, "::1", 7000, 0},
      {"tcp://::1:7000", false, LineScheme::kSerial, "", 0, 0},
      {"tcp://host:0", false, LineScheme::kSerial, "", 0, 0},
      {"tcp://host:65536", false, LineScheme::kSerial, "", 0, 0},
      {"tcp://host:12x", false, LineScheme::kSerial, "", 0, 0},
      {"tcp://host:1?slack=1001", false, LineScheme::kSerial, "", 0, 0},
      {"tcp://host:1?speed=9", false, LineScheme::kSerial, "", 0, 0},
      {"tcp://user@host:1", false, LineScheme::kSerial, "", 0, 0},
      {"/dev/ttyUSB0", false, LineScheme::kSerial, "", 0, 0},
  };
  for (const Case& c : cases) {
    LineAddress address;
    EXPECT_EQ(ParseLineAddress(c.text, address), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(address.scheme, c.scheme) << c.text;
    EXPECT_EQ(address.host, c.host) << c.text;
    EXPECT_EQ(address.port, c.port) << c.text;
    EXPECT_EQ(address.slack_ms, c.slack) << c.text;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, Ser2netLink, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Rfc2217" : "RawTcp"; });

}  // namespace
}  // namespace zel
