// zelc downloading one package into many controllers at once: nine zelsims (six of the package's
// model, one of them behind ser2net and named in ports.ini, two of another model, one that stops
// answering in the system configuration's blocks). Six succeed, two are refused for their model with
// nothing sent, one fails and the table says what it now holds; the exit status says not all went.
#include "platform/file.h"
#include "tests/link/sim_process.h"
#include "tests/support/ser2net_process.h"
#include "tests/zelc/zelc_run.h"

#include <fstream>
#include <memory>

namespace zel::test {
namespace {

using Lines = std::vector<std::string>;

class ZelcFleetTest : public ZelcTest {
 protected:
  // zelsim as COM<number> of the demo's ports.ini.
  void StartSim(int number, const std::string& model, Lines more = {}) {
    Lines options{"--model", model};
    options.insert(options.end(), more.begin(), more.end());
    sims_.push_back(std::make_unique<SimProcess>());
    ASSERT_TRUE(sims_.back()->Start(options)) << sims_.back()->error();
    ports_ini_ += "COM" + std::to_string(number) + "=" + sims_.back()->pty_path() + "\n";
  }
  void WritePortsIni() {
    std::ofstream file(home_ + "/data/ports.ini");
    file << "[PORTS]\n" << ports_ini_;
  }
  // The table row of a controller: the line that starts with its label.
  std::string Row(const ZelcResult& r, const std::string& label) {
    for (const std::string& line : r.out)
      if (line.rfind(label + " ", 0) == 0) return line;
    return "";
  }

  std::vector<std::unique_ptr<SimProcess>> sims_;
  std::string ports_ini_;
};

TEST_F(ZelcFleetTest, NineControllersOneTable) {
  ZelcResult built = Zelc({"build", "--name", "demo", "--t1", "DEMO1", "--t2", "DEMO2"});
  ASSERT_EQ(built.status, 0) << (built.out.empty() ? "" : built.out.back());
  // COM101: through ser2net (raw TCP), by the name ports.ini gives it.
  StartSim(0, "0x804A");
  ports_ini_.clear();
  sim::test::Ser2netProcess server;
  std::string why;
  ASSERT_TRUE(server.Start(sims_[0]->pty_path(), false, 115200, why)) << why;
  ports_ini_ += "COM101=" + server.Address() + " 压装线1\n";
  for (int n = 102; n <= 106; ++n) StartSim(n, "0x804A");
  StartSim(107, "0x806A");
  StartSim(108, "0x806A");
  // Every reply to the system configuration's blocks from the eleventh on is lost.
  StartSim(109, "0x804A", {"--fault", "drop,code=0x83,skip=10,times=0"});
  WritePortsIni();

  ZelcResult r = Zelc({"download", "demo", "--ports", "101-109", "--fast", "--jobs", "9"});
  EXPECT_EQ(r.status, 1);
  std::string all;
  for (const std::string& line : r.out) all += line + "\n";
  for (const std::string& label : {"压装线1", "COM102", "COM103", "COM104", "COM105", "COM106"}) {
    const std::string row = Row(r, label);
    EXPECT_NE(row.find("zEL804A"), std::string::npos) << label << "\n" << all;
    EXPECT_NE(row.find("2.3.0.0"), std::string::npos) << row;
    EXPECT_NE(row.find("成功"), std::string::npos) << row;
  }
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(sims_[i]->Value("part program").substr(0, 2), "1 ") << i;
  for (const std::string& label : {"COM107", "COM108"}) {
    const std::string row = Row(r, label);
    EXPECT_NE(row.find("zEL806A"), std::string::npos) << row;
    EXPECT_NE(row.find("型号不符"), std::string::npos) << row;
  }
  // Refused before the first block.
  for (size_t i = 6; i < 8; ++i) {
    EXPECT_EQ(sims_[i]->Number("count 0x82"), 0) << i;
    EXPECT_EQ(sims_[i]->Number("count 0x83"), 0) << i;
  }
  const std::string failed = Row(r, "COM109");
  EXPECT_NE(failed.find("失败"), std::string::npos) << failed;
  // What the failed one holds, on the line below its row.
  bool held = false;
  for (size_t i = 0; i + 1 < r.out.size(); ++i)
    if (r.out[i] == failed)
      held = r.out[i + 1].find("控制器中：参数配置为新的，系统配置为原有的，程序为原有的。") != std::string::npos;
  EXPECT_TRUE(held) << all;
  EXPECT_EQ(r.out.back(), "6 台成功，3 台未成功。") << all;
}

TEST_F(ZelcFleetTest, AllSucceedExitsZeroAndJobsBoundTheTransfers) {
  ZelcResult built = Zelc({"build", "--name", "demo", "--t1", "DEMO1", "--t2", "DEMO2"});
  ASSERT_EQ(built.status, 0);
  for (int n = 101; n <= 103; ++n) StartSim(n, "0x804A");
  WritePortsIni();
  // Named by device path, one at a time: every controller still gets the package.
  ZelcResult r = Zelc({"download", "demo", "--device", sims_[0]->pty_path(), "--device", sims_[1]->pty_path(),
                       "--device", sims_[2]->pty_path(), "--jobs", "1", "--fast"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.back(), "3 台成功，0 台未成功。");
  for (const auto& sim : sims_) EXPECT_EQ(sim->Value("part program").substr(0, 2), "1 ");
}

// The package is read and checked once, before any controller is connected.
TEST_F(ZelcFleetTest, DamagedPackageTouchesNoController) {
  ZelcResult built = Zelc({"build", "--name", "demo", "--t1", "DEMO1"});
  ASSERT_EQ(built.status, 0);
  const std::string package = home_ + "/build/demo.zelExe";
  std::vector<uint8_t> bytes;
  ASSERT_EQ(ReadFileBytes(package, bytes), ReadResult::kOk);
  bytes[100] ^= 0x01;
  ASSERT_TRUE(WriteFileAtomic(package, bytes));
  for (int n = 101; n <= 102; ++n) StartSim(n, "0x804A");
  WritePortsIni();
  ZelcResult r = Zelc({"download", "demo", "--ports", "101,102"});
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(r.err.size(), 1u);
  EXPECT_EQ(r.err[0], "安装包已损坏：内容与校验和不符。 " + package);
  for (const auto& sim : sims_) EXPECT_EQ(sim->Number("count"), 0);
}

TEST_F(ZelcFleetTest, UsageErrors) {
  struct Case {
    Lines args;
    const char* reason;
  } cases[] = {
      {{"download", "demo", "--ports", "3-1"}, "zelc: --ports takes numbers and ranges, e.g. 1,3,5-8"},
      {{"download", "demo", "--ports", "1,,2"}, "zelc: --ports takes numbers and ranges, e.g. 1,3,5-8"},
      {{"download", "demo", "--ports", "1,2", "--jobs", "0"}, "zelc: --jobs takes a count of at least 1"},
      {{"download", "demo", "--ports", "1,2", "--port", "3"}, "zelc: --port names one controller; use --ports for several"},
      {{"download", "demo", "--device", "/dev/a", "--device", "/dev/a"}, "zelc: controller named twice: /dev/a"},
  };
  ZelcResult built = Zelc({"build", "--name", "demo", "--t1", "DEMO1"});
  ASSERT_EQ(built.status, 0);
  for (const Case& c : cases) {
    ZelcResult r = Zelc(c.args);
    EXPECT_EQ(r.status, 2) << c.reason;
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err[0], c.reason);
  }
}

}  // namespace
}  // namespace zel::test
