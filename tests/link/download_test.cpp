// Downloads of packages into zelsim in the three modes, with the silent-gap reader and the fast
// line: the exact progress lines, the button checks, the faults that must end a download with its
// documented message, a cancelled download, and two sessions downloading at the same time.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "compile/build.h"
#include "core/program_file.h"
#include "link/connection.h"
#include "link/link_session.h"
#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/serial_ports.h"
#include "services/build_service.h"
#include "services/download.h"
#include "services/workspace.h"
#include "tests/link/oracle.h"
#include "tests/link/package_bytes.h"
#include "tests/link/sim_process.h"
#include "tests/support/package_checksum.h"
#include "tests/support/temp_install.h"

namespace zel {
namespace {

using test::Bytes;
using test::Hex;
using test::OldPackageFile;
using test::PackageFile;
using test::Pattern;
using test::ProgramImage;
using test::QvxFile;

class NullSink : public BuildMessageSink {
 public:
  void Send(int, const BuildMessageJob*) override {}
};

class Download : public TempInstall, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    TempInstall::SetUp();
    ExchangeOptions options;
    options.end_at_frame = GetParam();
    session_.SetOptions(options);
    MakeWorkingFolder("tmp");
    MakeWorkingFolder("build");
    // 10 parameter items (80 bytes: blocks of 56 and 24), a system block of 9872 bytes (176 blocks of
    // 56 and one of 16) and a program image of a 100-byte table listing one program of 40 bytes
    // (140 bytes: 3 blocks).
    parameters_ = Pattern(80, 1);
    system_ = Pattern(9872, 2);
    image_ = ProgramImage(40, 3);
  }
  void TearDown() override {
    Disconnect(session_);
    sim_.Stop();
    TempInstall::TearDown();
  }

  void StartSim(const std::vector<std::string>& options = {}) {
    ASSERT_TRUE(sim_.Start(options)) << sim_.error();
    ASSERT_TRUE(ConnectDevice(session_, sim_.pty_path(), 99, 2)) << LastConnectErrorText(session_);
    sim_.Control("counters-reset");
    sim_.Control("log-clear");
  }

  Bytes ParameterFile() const { return QvxFile(11, 8, 10, parameters_); }
  Bytes SystemFile() const { return QvxFile(11, 1, int32_t(system_.size()), system_); }
  Bytes ProgramFile() const { return QvxFile(11, 100, 1, image_); }

  // What a build hands to a trial or configuration download.
  PartFiles BuildParts(bool with_program) const {
    PartFiles parts;
    parts.parameter_file = ParameterFile();
    parts.system_file = SystemFile();
    if (with_program) parts.program_file = ProgramFile();
    return parts;
  }

  void WritePackageFile(const std::string& name, uint32_t model, uint32_t version = 0x02031909,
                        bool empty_count = false) {
    ASSERT_TRUE(WriteFileAtomic(root_ + "/build/" + name + ".zelExe",
                                PackageFile(ParameterFile(), SystemFile(), ProgramFile(), model, version, empty_count)));
  }

  // Runs the worker and returns its lines as the page would show them.
  std::vector<std::string> Run(DownloadRequest& request, bool* result = nullptr) {
    std::vector<std::string> lines;
    request.progress = [&lines](int, const std::string& line) { lines.push_back(line); };
    request.busy = &busy_;
    request.install_folder = root_;
    busy_ = true;
    bool ok = DownloadWorker(session_, request);
    EXPECT_FALSE(busy_.load()) << "busy flag cleared at every end";
    if (result) *result = ok;
    return lines;
  }

  // A package download of build/NAME.zelExe to the simulated zEL804A.
  static DownloadRequest PackageRequest(const std::string& name) {
    DownloadRequest request;
    request.mode = kDownloadPackage;
    request.package_name = name;
    request.expected_model = 0x804A;
    return request;
  }

  // "ok KEPT HEX" of a part the simulator holds.
  std::string Part(const std::string& name) { return sim_.Value("part " + name); }

  Bytes parameters_, system_, image_;
  std::atomic<bool> busy_{false};
  LinkSession session_;
  test::SimProcess sim_;
};

INSTANTIATE_TEST_SUITE_P(Lines, Download, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Fast" : "Gap"); });

const std::vector<std::string> kPackageLines = {
    "开始下载，请稍后...", "正在下载参数配置...", "参数配置下载完成。", "正在下载系统配置...",
    "系统配置下载完成。",   "正在下载程序...",     "下载完成！ 可进入监控界面启动程序。"};

TEST_P(Download, PackageGoesThroughInThreePartsKept) {
  StartSim();
  WritePackageFile("job", 0x804A);
  DownloadRequest request;
  std::string line;
  ASSERT_TRUE(PreparePackageDownload(session_, "job", "abcdefgh", busy_, request, line)) << line;
  EXPECT_EQ(request.expected_model, 0x804Au);
  bool ok = false;
  EXPECT_EQ(Run(request, &ok), kPackageLines);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Part("parameters"), "1 " + Hex(parameters_));
  EXPECT_EQ(Part("system"), "1 " + Hex(system_));
  EXPECT_EQ(Part("program"), "1 " + Hex(image_));
  // 2 + 4 + 3 blocks, each with the password in its header bytes (frame bytes 10..17).
  EXPECT_EQ(sim_.Number("count 0x82"), 3);  // 2 blocks + finish
  std::string log = sim_.Value("log");
  EXPECT_NE(log.find(Hex({'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'})), std::string::npos);
}

TEST_P(Download, PackageRefusalsSendNothing) {
  StartSim();
  WritePackageFile("other", 0x806A);
  WritePackageFile("empty", 0x804A, 0x02031909, true);
  WritePackageFile("newer", 0x804A, 0x02041909);
  ASSERT_TRUE(WriteFileAtomic(root_ + "/build/junk.zelExe", Bytes(60, 0x11)));
  // The same package with 48 bytes flipped in each part, in the header's model field, and in the
  // checksum itself.
  const Bytes whole = PackageFile(ParameterFile(), SystemFile(), ProgramFile(), 0x804A, 0x02031909);
  const size_t system_at = 44 + ParameterFile().size(), program_at = system_at + SystemFile().size();
  const struct {
    const char* name;
    size_t at;
  } damages[] = {{"damaged_parameters", 44 + 30},  {"damaged_system", system_at + 5000},
                 {"damaged_program", program_at + 60}, {"damaged_model", 24},
                 {"damaged_checksum", whole.size() - 48}};
  for (const auto& d : damages)
    ASSERT_TRUE(WriteFileAtomic(root_ + "/build/" + d.name + ".zelExe", test::Flipped(whole, d.at)));
  // A program image whose table lists 40 bytes of code but holds 39, and a system block one byte
  // short: the package is refused before anything is sent.
  Bytes cut_image = image_;
  cut_image.pop_back();
  ASSERT_TRUE(WriteFileAtomic(root_ + "/build/cutprogram.zelExe",
                              PackageFile(ParameterFile(), SystemFile(), QvxFile(11, 100, 1, cut_image), 0x804A,
                                          0x02031909)));
  Bytes short_system(system_.begin(), system_.end() - 1);
  ASSERT_TRUE(WriteFileAtomic(root_ + "/build/shortsystem.zelExe",
                              PackageFile(ParameterFile(), QvxFile(11, 1, int32_t(short_system.size()), short_system),
                                          ProgramFile(), 0x804A, 0x02031909)));
  const std::string started = "开始下载，请稍后...";
  const std::string kDamaged = "安装包已损坏：内容与校验和不符，下载失败，未发送任何数据。";
  struct Case {
    const char* name;
    std::vector<std::string> lines;
  } cases[] = {
      {"other", {"文件与目标设备型号不符。"}},
      {"empty", {"没有程序数据，下载失败。"}},
      {"newer", {"程序与硬件版本不匹配，下载失败。"}},
      {"junk", {"文件版本不对，下载失败。"}},
      {"missing", {"找不到文件，下载失败。"}},
      {"../build/other", {"找不到文件，下载失败。"}},  // a name that leaves the build folder
      {"cutprogram", {started, "没有程序数据，下载失败。"}},
      {"shortsystem", {started, "找不到系统配置文件，下载失败。"}},
      {"damaged_parameters", {kDamaged}},
      {"damaged_system", {kDamaged}},
      {"damaged_program", {kDamaged}},
      {"damaged_model", {kDamaged}},
      {"damaged_checksum", {kDamaged}},
  };
  for (const Case& c : cases) {
    DownloadRequest request;
    request.mode = kDownloadPackage;
    request.package_name = c.name;
    request.expected_model = ConnectedModelId(session_);
    bool ok = true;
    EXPECT_EQ(Run(request, &ok), c.lines) << c.name;
    EXPECT_FALSE(ok);
  }
  EXPECT_EQ(sim_.Number("count"), 0);
  EXPECT_EQ(sim_.Value("log"), "");
}

TEST_P(Download, PackageOfAnOlderBuildGoesThroughWithItsNotice) {
  StartSim();
  ASSERT_TRUE(WriteFileAtomic(root_ + "/build/old.zelExe",
                              OldPackageFile(ParameterFile(), SystemFile(), ProgramFile(), 0x804A, 0x02031909)));
  DownloadRequest request;
  std::string line;
  ASSERT_TRUE(PreparePackageDownload(session_, "old", "", busy_, request, line)) << line;
  std::vector<std::string> expected = {"注意：安装包没有校验和（旧版本生成），无法确认其完整。"};
  expected.insert(expected.end(), kPackageLines.begin(), kPackageLines.end());
  bool ok = false;
  EXPECT_EQ(Run(request, &ok), expected);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Part("program"), "1 " + Hex(image_));
}

// A download takes its package from memory: a "tmp" that cannot be written (a plain file in its
// place) or that holds another build's intermediate files changes nothing of what goes down, and
// the download leaves "tmp" as it was.
TEST_P(Download, PackageGoesDownWhateverTmpHolds) {
  StartSim();
  WritePackageFile("job", 0x804A);
  const Bytes foreign = QvxFile(11, 8, 1, Pattern(8, 99));
  struct Case {
    const char* what;
    std::function<void()> prepare;
  } cases[] = {
      {"tmp is a plain file", [&] { ASSERT_TRUE(WriteFileAtomic(root_ + "/tmp", std::string("x"))); }},
      {"tmp holds another build's files",
       [&] {
         MakeWorkingFolder("tmp");
         for (const char* name : {"_tmp_.cfgp", "_tmp_.cfgs", "_tmp_.bin"})
           ASSERT_TRUE(WriteFileAtomic(root_ + "/tmp/" + name, foreign));
       }},
  };
  for (const Case& c : cases) {
    std::system(("rm -rf '" + root_ + "/tmp'").c_str());
    c.prepare();
    DownloadRequest request = PackageRequest("job");
    bool ok = false;
    EXPECT_EQ(Run(request, &ok), kPackageLines) << c.what;
    EXPECT_TRUE(ok) << c.what;
    EXPECT_EQ(Part("parameters"), "1 " + Hex(parameters_)) << c.what;
    EXPECT_EQ(Part("system"), "1 " + Hex(system_)) << c.what;
    EXPECT_EQ(Part("program"), "1 " + Hex(image_)) << c.what;
  }
  Bytes left;
  ASSERT_EQ(ReadFileBytes(root_ + "/tmp/_tmp_.cfgp", left), ReadResult::kOk);
  EXPECT_EQ(left, foreign);
}

TEST_P(Download, ButtonChecksAndPasswords) {
  DownloadRequest request;
  std::string line;
  // Closed port first.
  EXPECT_FALSE(PreparePackageDownload(session_, "job", "", busy_, request, line));
  EXPECT_EQ(line, "设备已断开。");
  StartSim();
  busy_ = true;
  EXPECT_FALSE(PreparePackageDownload(session_, "job", "", busy_, request, line));
  EXPECT_EQ(line, "正在下载...");
  busy_ = false;
  EXPECT_FALSE(PreparePackageDownload(session_, "", "", busy_, request, line));
  EXPECT_EQ(line, "请先选择下载的程序文件。");
  for (const char* bad : {"1234567", "123456789", "a"}) {
    EXPECT_FALSE(PreparePackageDownload(session_, "job", bad, busy_, request, line)) << bad;
    EXPECT_EQ(line, "下载密码 长度不正确。");
  }
  EXPECT_FALSE(busy_.load());
  EXPECT_FALSE(PrepareTrialDownload(session_, "", PartFiles{}, busy_, request, line));
  EXPECT_EQ(line, "请先选择测试的zelExe文件。");

  // Eight characters are their low bytes; an empty field gives eight zero bytes in every block.
  DownloadPassword pw;
  ASSERT_TRUE(PasswordFromField("密码abcdef", pw));  // 密 = U+5BC6, 码 = U+7801
  EXPECT_EQ(pw, (DownloadPassword{0xC6, 0x01, 'a', 'b', 'c', 'd', 'e', 'f'}));
  WritePackageFile("job", 0x804A);
  ASSERT_TRUE(PreparePackageDownload(session_, "job", "", busy_, request, line));
  EXPECT_EQ(request.password, DownloadPassword{});
  EXPECT_EQ(Run(request), kPackageLines);
  // Every block frame carries 0C 01 80 L code index(2) n+8, then eight zero header bytes.
  std::string log = sim_.Value("log");
  size_t blocks = 0;
  for (size_t at = 0; at < log.size();) {
    size_t end = log.find(' ', at);
    std::string frame = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? log.size() : end + 1;
    if (frame.size() <= 26 || frame.substr(4, 6) != "0c0180" || frame.substr(10, 2) == "09") continue;
    ++blocks;
    EXPECT_EQ(frame.substr(20, 16), "0000000000000000") << frame;
  }
  EXPECT_EQ(blocks, 2u + 177u + 3u);
}

TEST_P(Download, ConfigurationNeedsFirmwareAboveTwoPointTwo) {
  StartSim({"--firmware", "0x02020000"});
  std::string line;
  EXPECT_FALSE(CheckConfigurationDownload(session_, busy_, line));
  EXPECT_EQ(line, "软件与硬件版本不匹配！");
  Disconnect(session_);
  sim_.Stop();
  StartSim({"--firmware", "0x02030000"});
  EXPECT_TRUE(CheckConfigurationDownload(session_, busy_, line));
  EXPECT_FALSE(FirmwareAcceptsConfiguration(0x03050000));
  EXPECT_FALSE(FirmwareAcceptsConfiguration(0x01090000));
}

TEST_P(Download, ConfigurationDownloadReloadsAndEnds) {
  StartSim();
  DownloadRequest request;
  StartConfigurationDownload(session_, BuildParts(false), DownloadPassword{}, busy_, request);
  bool ok = false;
  EXPECT_EQ(Run(request, &ok), (std::vector<std::string>{"开始下载，请稍后...", "正在下载参数配置...",
                                                         "参数配置下载完成。", "正在下载系统配置...",
                                                         "系统配置下载完成。", "配置下载完成！"}));
  EXPECT_TRUE(ok);
  EXPECT_EQ(sim_.Number("get reloads"), 1);
  EXPECT_EQ(sim_.Value("part program"), "!err none");
}

TEST_P(Download, TrialWithoutProgramFileStillSucceedsNotKept) {
  StartSim();
  DownloadRequest request;
  request.mode = kDownloadTrial;
  request.parts = BuildParts(false);
  bool ok = false;
  EXPECT_EQ(Run(request, &ok),
            (std::vector<std::string>{"开始下载，请稍后...", "正在下载参数配置...", "参数配置下载完成。",
                                      "正在下载系统配置...", "系统配置下载完成。", "正在下载程序...",
                                      "程序下载完成！"}));
  EXPECT_TRUE(ok);
  EXPECT_EQ(Part("parameters"), "0 " + Hex(parameters_));  // trial: finish byte 5 = 00
}

TEST_P(Download, MissingConfigurationFiles) {
  StartSim();
  DownloadRequest request;
  request.mode = kDownloadTrial;
  EXPECT_EQ(Run(request), (std::vector<std::string>{"开始下载，请稍后...", "找不到参数配置文件，下载失败。"}));
  request.parts.parameter_file = ParameterFile();
  EXPECT_EQ(Run(request), (std::vector<std::string>{"开始下载，请稍后...", "正在下载参数配置...",
                                                    "找不到系统配置文件，下载失败。"}));
}

TEST_P(Download, LineFaultsEndWithTheirMessages) {
  StartSim();
  WritePackageFile("job", 0x804A);
  struct Case {
    const char* fault;
    std::vector<std::string> tail;  // the last lines
  } cases[] = {
      // Every parameter block reply spoiled: three tries, then the reason; nothing was kept.
      {"flip,code=0x82,byte=4,times=0",
       {"下载失败！原因：", "通信超时！\r\n", "控制器中：参数配置为原有的，系统配置为原有的，程序为原有的。"}},
      {"drop,code=0x82,times=0",
       {"下载失败！原因：", "通信超时！\r\n", "控制器中：参数配置为原有的，系统配置为原有的，程序为原有的。"}},
      {"result,code=0x82,value=8,times=0",
       {"下载失败！原因：", "密码错误！\r\n", "控制器中：参数配置为原有的，系统配置为原有的，程序为原有的。"}},
      // The system finish answered "invalid command": the transfer ends as a failure.
      {"result,code=0x83,finish=1,value=2",
       {"正在下载系统配置...", "下载失败。", "控制器中：参数配置为新的，系统配置为原有的，程序为原有的。"}},
      // The line disappears during the program blocks.
      {"close,code=0x81,skip=1",
       {"正在下载程序...", "下载失败。", "控制器中：参数配置为新的，系统配置为新的，程序为原有的。"}},
      // The line disappears while the system finish waits for its answer: it may have been applied.
      {"close,code=0x83,finish=1",
       {"正在下载系统配置...", "下载失败。",
        "控制器中：参数配置为新的，系统配置为不确定（结束命令未得到回复），程序为原有的。"}},
  };
  for (const Case& c : cases) {
    if (!session_.IsOpen()) {
      Disconnect(session_);
      sim_.Stop();
      StartSim();
    }
    sim_.Control("faults-clear");
    ASSERT_EQ(sim_.Control("fault " + std::string(c.fault)), "ok") << c.fault;
    DownloadRequest request;
    request.mode = kDownloadPackage;
    request.package_name = "job";
    request.expected_model = 0x804A;
    auto start = std::chrono::steady_clock::now();
    bool ok = true;
    std::vector<std::string> lines = Run(request, &ok);
    EXPECT_FALSE(ok) << c.fault;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << c.fault;
    ASSERT_GE(lines.size(), c.tail.size()) << c.fault;
    EXPECT_EQ(std::vector<std::string>(lines.end() - long(c.tail.size()), lines.end()), c.tail) << c.fault;
  }
}

// Acknowledgements carry no block index. The second program block is answered after its attempt
// timed out, and the request of the last block is lost on the line: the late reply must not be
// taken for the last block's acknowledgement. The download retries the block, and the controller
// holds the whole program.
TEST_P(Download, ALateReplyIsNeverTakenForTheNextBlock) {
  StartSim();
  WritePackageFile("job", 0x804A);
  const int attempt_ms = session_.GapMs() * session_.Options().block_wait;
  // The program's three blocks: the second answered late, then the third lost (the late rule does
  // not count the request it spoils, the lost rule counts every other).
  ASSERT_EQ(sim_.Control("fault late,code=0x81,skip=1,ms=" + std::to_string(attempt_ms + 500)), "ok");
  ASSERT_EQ(sim_.Control("fault lost,code=0x81,skip=2"), "ok");
  DownloadRequest request = PackageRequest("job");
  bool ok = false;
  std::vector<std::string> lines = Run(request, &ok);
  EXPECT_EQ(sim_.Number("fired"), 2);
  EXPECT_TRUE(ok) << lines.back();
  EXPECT_EQ(Part("program"), "1 " + Hex(image_));
}

// The finish's reply is lost, though the controller finished: the finish is asked once more within
// its bounds, and the controller's answer to the repeated finish ends the part.
TEST_P(Download, ALostFinishReplyIsAskedAgain) {
  StartSim();
  ExchangeOptions options = session_.Options();
  options.finish_total_ms = 4000;
  session_.SetOptions(options);
  WritePackageFile("job", 0x804A);
  ASSERT_EQ(sim_.Control("fault drop,code=0x81,finish=1"), "ok");
  DownloadRequest request = PackageRequest("job");
  bool ok = false;
  EXPECT_EQ(Run(request, &ok), kPackageLines);
  EXPECT_TRUE(ok);
  EXPECT_EQ(sim_.Number("count 0x81"), 3 + 2);  // three blocks, the finish twice
  EXPECT_EQ(Part("program"), "1 " + Hex(image_));
}

// A cancel during the system configuration's blocks: no further block is sent, the part is not
// finished, and the controller keeps the system and program parts of the earlier download.
TEST_P(Download, CancelledDownloadStopsWithinOneBlockAndAppliesNoHalfPart) {
  StartSim();
  WritePackageFile("old", 0x804A);
  DownloadRequest first;
  first.mode = kDownloadPackage;
  first.package_name = "old";
  first.expected_model = 0x804A;
  ASSERT_EQ(Run(first), kPackageLines);
  const std::string old_system = Part("system"), old_program = Part("program");

  parameters_ = Pattern(80, 11);
  system_ = Pattern(9872, 12);
  image_ = ProgramImage(40, 13);
  WritePackageFile("new", 0x804A);
  std::atomic<bool> cancel{false};
  DownloadRequest request;
  request.mode = kDownloadPackage;
  request.package_name = "new";
  request.expected_model = 0x804A;
  request.cancel = &cancel;
  // Blocks: 2 of parameters, then the system's 177; cancel after the system's second.
  std::vector<size_t> acknowledged;
  request.blocks = [&](size_t done, size_t total) {
    acknowledged.push_back(done);
    EXPECT_EQ(total, 2u + 177u + 3u);
    if (done == 4) cancel = true;
  };
  sim_.Control("log-clear");
  bool ok = true;
  std::vector<std::string> lines = Run(request, &ok);
  EXPECT_FALSE(ok);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "下载已取消。");
  EXPECT_EQ(lines.back(), "控制器中：参数配置为新的，系统配置为原有的，程序为原有的。");
  EXPECT_EQ(acknowledged, (std::vector<size_t>{1, 2, 3, 4}));
  // Parameters went through whole; of the system only the two blocks before the cancel, no finish.
  EXPECT_EQ(Part("parameters"), "1 " + Hex(parameters_));
  EXPECT_EQ(Part("system"), old_system);
  EXPECT_EQ(Part("program"), old_program);
  std::string log = sim_.Value("log");
  size_t system_frames = 0;
  for (size_t at = log.find("0c0180"); at != std::string::npos; at = log.find("0c0180", at + 1))
    if (log.compare(at + 8, 2, "83") == 0) ++system_frames;
  EXPECT_EQ(system_frames, 2u);
}

TEST_P(Download, ConnectByPortNumberThroughThePortsFile) {
  ASSERT_TRUE(sim_.Start({"--link", root_ + "/tmp/sim.tty"})) << sim_.error();
  MakeFolder(root_ + "/data");
  ASSERT_TRUE(WriteFileAtomic(root_ + "/data/ports.ini", std::string("[PORTS]\r\nCOM42=tmp/sim.tty\r\n")));
  EXPECT_EQ(SerialDevicePath(root_, 42), root_ + "/tmp/sim.tty");
  EXPECT_EQ(SerialDevicePath(root_, 12), "/dev/ttyS11");
  EXPECT_EQ(SerialDevicePath(root_, 34), "/dev/ttyUSB1");
  bool listed = false;
  for (const SerialPortEntry& e : ListSerialPorts(root_)) {
    if (e.number == 42) listed = e.name == "COM42" && e.path == root_ + "/tmp/sim.tty";
  }
  EXPECT_TRUE(listed);
  ASSERT_TRUE(Connect(session_, root_, 42, 2)) << LastConnectErrorText(session_);
  EXPECT_EQ(ConnectedModelId(session_), 0x804Au);
  EXPECT_EQ(session_.PortNumber(), 42);
}

// Two sessions in one process, each on its own zelsim, download two different packages from two
// installations at the same time: each simulator holds exactly the parts of its own package.
TEST(TwoLinks, DownloadTwoPackagesAtTheSameTime) {
  struct Link {
    std::string root;
    test::SimProcess sim;
    LinkSession session;
    Bytes parts[3];
    bool ok = false;
    std::vector<std::string> lines;
  };
  Link links[2];
  for (int i = 0; i < 2; ++i) {
    Link& l = links[i];
    char tmpl[] = "/tmp/zel_install_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    l.root = tmpl;
    MakeFolder(l.root + "/tmp");
    MakeFolder(l.root + "/build");
    // Different sizes and bytes, so that a part crossing over would show.
    l.parts[0] = Pattern(8 * size_t(20 + 10 * i), uint8_t(40 + i));
    l.parts[1] = Pattern(9872, uint8_t(50 + i));
    l.parts[2] = ProgramImage(size_t(300 + 60 * i), uint8_t(60 + i));
    Bytes package = PackageFile(QvxFile(11, 8, int32_t(l.parts[0].size() / 8), l.parts[0]),
                                QvxFile(11, 1, int32_t(l.parts[1].size()), l.parts[1]),
                                QvxFile(11, int32_t(100), 1, l.parts[2]), 0x804A, 0x02031909);
    ASSERT_TRUE(WriteFileAtomic(l.root + "/build/job.zelExe", package));
    ASSERT_TRUE(l.sim.Start()) << l.sim.error();
    ASSERT_TRUE(ConnectDevice(l.session, l.sim.pty_path(), 99, 2));
  }
  std::vector<std::thread> threads;
  for (Link& l : links) {
    threads.emplace_back([&l] {
      DownloadRequest request;
      request.mode = kDownloadPackage;
      request.package_name = "job";
      request.install_folder = l.root;
      request.expected_model = 0x804A;
      request.progress = [&l](int, const std::string& line) { l.lines.push_back(line); };
      l.ok = DownloadWorker(l.session, request);
    });
  }
  for (std::thread& t : threads) t.join();
  for (Link& l : links) {
    EXPECT_TRUE(l.ok) << (l.lines.empty() ? "" : l.lines.back());
    EXPECT_EQ(l.sim.Value("part parameters"), "1 " + Hex(l.parts[0]));
    EXPECT_EQ(l.sim.Value("part system"), "1 " + Hex(l.parts[1]));
    EXPECT_EQ(l.sim.Value("part program"), "1 " + Hex(l.parts[2]));
    Disconnect(l.session);
    l.sim.Stop();
    std::system(("rm -rf '" + l.root + "'").c_str());
  }
}

// Two controllers programmed from one installation at the same time, 20 rounds: each controller
// holds exactly its own package, never a part of the other.
TEST(OneInstallation, TwoDownloadsIntoTwoControllersEachGetTheirOwnPackage) {
  char tmpl[] = "/tmp/zel_install_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string root = tmpl;
  MakeFolder(root + "/build");
  MakeFolder(root + "/tmp");
  struct Link {
    test::SimProcess sim;
    LinkSession session;
    Bytes parts[3];
    bool ok = false;
    std::string last_line;
  };
  Link links[2];
  for (int i = 0; i < 2; ++i) {
    Link& l = links[i];
    l.parts[0] = Pattern(8 * size_t(20 + 10 * i), uint8_t(40 + i));
    l.parts[1] = Pattern(9872, uint8_t(50 + i));
    l.parts[2] = ProgramImage(size_t(300 + 60 * i), uint8_t(60 + i));
    ASSERT_TRUE(WriteFileAtomic(root + "/build/job" + std::to_string(i) + ".zelExe",
                                PackageFile(QvxFile(11, 8, int32_t(l.parts[0].size() / 8), l.parts[0]),
                                            QvxFile(11, 1, int32_t(l.parts[1].size()), l.parts[1]),
                                            QvxFile(11, 100, 1, l.parts[2]), 0x804A, 0x02031909)));
    ASSERT_TRUE(l.sim.Start()) << l.sim.error();
    ExchangeOptions options;
    options.end_at_frame = true;
    l.session.SetOptions(options);
    ASSERT_TRUE(ConnectDevice(l.session, l.sim.pty_path(), 99, 2));
  }
  for (int round = 0; round < 20; ++round) {
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
      Link& l = links[i];
      threads.emplace_back([&l, &root, i] {
        DownloadRequest request;
        request.mode = kDownloadPackage;
        request.package_name = "job" + std::to_string(i);
        request.install_folder = root;
        request.expected_model = 0x804A;
        request.progress = [&l](int, const std::string& line) { l.last_line = line; };
        l.ok = DownloadWorker(l.session, request);
      });
    }
    for (std::thread& t : threads) t.join();
    for (Link& l : links) {
      ASSERT_TRUE(l.ok) << "round " << round << ": " << l.last_line;
      ASSERT_EQ(l.sim.Value("part parameters"), "1 " + Hex(l.parts[0])) << "round " << round;
      ASSERT_EQ(l.sim.Value("part system"), "1 " + Hex(l.parts[1])) << "round " << round;
      ASSERT_EQ(l.sim.Value("part program"), "1 " + Hex(l.parts[2])) << "round " << round;
    }
  }
  for (Link& l : links) {
    Disconnect(l.session);
    l.sim.Stop();
  }
  std::system(("rm -rf '" + root + "'").c_str());
}

// A download while builds of the same installation run and rewrite their files, 20 rounds: the
// controller holds exactly the downloaded package.
TEST(OneInstallation, DownloadWhileBuildsRunGetsItsOwnPackage) {
  char tmpl[] = "/tmp/zel_install_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string root = tmpl;
  for (const char* sub : {"data", "save", "build", "tmp"}) MakeFolder(root + "/" + sub);
  ASSERT_TRUE(WriteFileAtomic(root + "/data/sd8.isd",
                              std::string("[TYPEINFO]\r\nnum=1\r\nxilie0=T\r\n[T]\r\nnum=1\r\ntype0=804A\r\n"
                                          "[ZEL804A]\r\nnaxis=4\r\nin=16\r\nout=16\r\n")));
  Workspace ws(root);
  ASSERT_TRUE(ws.Models().Load(root + "/data/sd8.isd"));
  std::vector<InstructionRecord> lines;
  for (int i = 0; i < 400; ++i) {
    InstructionRecord r(code::kPointToPoint);
    r.SetInt(Field::kP2pSpeedMode, 1);
    r.SetReal(Field::kP2pSpeed, 2.0);
    r.SetReal(Field::kP2pValue, 1.0 + i);
    lines.push_back(r);
  }
  ASSERT_EQ(WriteProgram(root, "MAIN", 0x804A, lines, nullptr), ProgramWriteResult::kOk);
  ws.Selection().package_name = "built";
  ws.Selection().slot_programs[0] = "MAIN";

  Bytes parts[3] = {Pattern(8 * 30, 71), Pattern(9872, 72), ProgramImage(420, 73)};
  ASSERT_TRUE(WriteFileAtomic(root + "/build/job.zelExe",
                              PackageFile(QvxFile(11, 8, 30, parts[0]), QvxFile(11, 1, 9872, parts[1]),
                                          QvxFile(11, 100, 1, parts[2]), 0x804A, 0x02031909)));
  test::SimProcess sim;
  ASSERT_TRUE(sim.Start()) << sim.error();
  LinkSession session;
  ExchangeOptions options;
  options.end_at_frame = true;
  session.SetOptions(options);
  ASSERT_TRUE(ConnectDevice(session, sim.pty_path(), 99, 2));

  std::atomic<bool> stop{false};
  std::atomic<int> builds{0};
  std::thread builder([&] {
    while (!stop.load()) {
      Build build(SnapshotBuildInput(ws, 0x804A, uint32_t(builds.load())));
      BuildRefusal refusal{};
      NullSink sink;
      if (!build.CheckSelection(refusal) || !build.QueuePrograms(sink)) return;
      if (build.Run(sink) == BuildOutcome::kMade) ++builds;
    }
  });
  for (int round = 0; round < 20; ++round) {
    DownloadRequest request;
    request.mode = kDownloadPackage;
    request.package_name = "job";
    request.install_folder = root;
    request.expected_model = 0x804A;
    std::string last;
    request.progress = [&last](int, const std::string& line) { last = line; };
    ASSERT_TRUE(DownloadWorker(session, request)) << "round " << round << ": " << last;
    EXPECT_EQ(sim.Value("part parameters"), "1 " + Hex(parts[0])) << "round " << round;
    EXPECT_EQ(sim.Value("part system"), "1 " + Hex(parts[1])) << "round " << round;
    EXPECT_EQ(sim.Value("part program"), "1 " + Hex(parts[2])) << "round " << round;
  }
  stop = true;
  builder.join();
  EXPECT_GT(builds.load(), 0);
  Disconnect(session);
  sim.Stop();
  std::system(("rm -rf '" + root + "'").c_str());
}

}  // namespace
}  // namespace zel
