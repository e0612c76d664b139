// Downloads through a serial device server against the direct line, with zelsim emulating 115200 baud
// byte timing: the same 10 KB of blocks on the pseudo-terminal and through ser2net in raw TCP mode, with
// the silent-gap reader (arg 0) and the fast line (arg 1); "ratio" is the server's time per block over
// the direct line's. Then one package into one and into eight controllers at once (fleet download,
// fast line): "ratio" is the eight's wall time over the one's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "link/connection.h"
#include "link/exchange.h"
#include "link/link_session.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "services/fleet_download.h"
#include "tests/link/package_bytes.h"
#include "tests/link/sim_process.h"
#include "tests/support/ser2net_process.h"

namespace zel {
namespace {

const std::vector<std::string> kByteTiming = {"--baud-emulate", "115200"};

// A zelsim at 115200 byte timing, reached directly or through ser2net.
struct Peer {
  test::SimProcess sim;
  sim::test::Ser2netProcess server;
  LinkSession session;
  bool connected = false;
};

LinkSession* Session(bool through_server, bool fast) {
  static std::map<bool, std::unique_ptr<Peer>> peers;
  std::unique_ptr<Peer>& peer = peers[through_server];
  if (!peer) {
    peer = std::make_unique<Peer>();
    if (!peer->sim.Start(kByteTiming)) return nullptr;
    std::string why;
    if (through_server && !peer->server.Start(peer->sim.pty_path(), false, 115200, why)) return nullptr;
    peer->connected =
        ConnectDevice(peer->session, through_server ? peer->server.Address() : peer->sim.pty_path(), 0, 2);
  }
  if (!peer->connected) return nullptr;
  ExchangeOptions options = peer->session.Options();
  options.end_at_frame = fast;
  peer->session.SetOptions(options);
  return &peer->session;
}

double BlockMs(LinkSession& session) {
  std::vector<uint8_t> data(10 * 1024);
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 31);
  const uint8_t password[8] = {};
  const auto start = std::chrono::steady_clock::now();
  if (!SendBlocks(session, data.data(), data.size(), 0x81, password)) return -1;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
         double((data.size() + 55) / 56);
}

void BM_BlocksThroughServer(benchmark::State& state) {
  const bool fast = state.range(0) != 0;
  LinkSession* direct = Session(false, fast);
  LinkSession* served = Session(true, fast);
  if (!direct || !served) {
    state.SkipWithError("zelsim or ser2net did not start");
    return;
  }
  double direct_ms = 0, served_ms = 0;
  for (auto _ : state) {
    direct_ms = BlockMs(*direct);
    served_ms = BlockMs(*served);
    if (direct_ms < 0 || served_ms < 0)
      state.SkipWithError(("transfer failed: " + (direct_ms < 0 ? direct : served)->LastResultText()).c_str());
  }
  state.SetLabel(fast ? "fast line" : "silent gap");
  state.counters["direct_ms"] = direct_ms;
  state.counters["server_ms"] = served_ms;
  state.counters["ratio"] = served_ms / direct_ms;
}
BENCHMARK(BM_BlocksThroughServer)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

class Quiet : public FleetListener {
 public:
  void Changed(size_t, const FleetResult&) override {}
  void Line(size_t, const std::string&) override {}
  void Blocks(size_t, size_t, size_t) override {}
};

// Wall time of one package into `count` controllers at once; -1 when any failed.
double FleetSeconds(size_t count, const std::string& folder, const std::string& package) {
  std::vector<std::unique_ptr<test::SimProcess>> sims;
  FleetRequest request;
  for (size_t i = 0; i < count; ++i) {
    sims.push_back(std::make_unique<test::SimProcess>());
    if (!sims.back()->Start(kByteTiming)) return -1;
    request.targets.push_back({"COM" + std::to_string(i + 1), sims.back()->pty_path(), int(i + 1)});
  }
  request.package_path = package;
  request.install_folder = folder;
  request.fast = true;
  Quiet quiet;
  const auto start = std::chrono::steady_clock::now();
  for (const FleetResult& result : RunFleetDownload(request, quiet))
    if (result.outcome != FleetOutcome::kSucceeded) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FleetDownload(benchmark::State& state) {
  char folder_template[] = "/tmp/zel-fleet-bench-XXXXXX";
  const std::string folder = mkdtemp(folder_template);
  MakeFolder(folder + "/tmp");
  MakeFolder(folder + "/build");
  // 10 parameter items, the 9872-byte system block, a program image of 2 KB.
  const test::Bytes parameters = test::Pattern(80, 1), system = test::Pattern(9872, 2);
  const std::string package = folder + "/build/fleet.zelExe";
  WriteFileAtomic(package, test::PackageFile(test::QvxFile(11, 8, 10, parameters),
                                             test::QvxFile(11, 1, int32_t(system.size()), system),
                                             test::QvxFile(11, 100, 1, test::ProgramImage(2048, 3)), 0x804A, 0x02031909));
  double one = 0, eight = 0;
  for (auto _ : state) {
    one = FleetSeconds(1, folder, package);
    eight = FleetSeconds(8, folder, package);
    if (one < 0 || eight < 0) state.SkipWithError("a download failed");
  }
  std::system(("rm -rf '" + folder + "'").c_str());
  state.counters["one_s"] = one;
  state.counters["eight_s"] = eight;
  state.counters["ratio"] = eight / one;
}
BENCHMARK(BM_FleetDownload)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace zel

BENCHMARK_MAIN();
