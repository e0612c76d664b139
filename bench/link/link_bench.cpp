// Link timing against zelsim emulating 115200 baud byte timing, with the silent-gap reader (arg 0)
// and the fast line (arg 1). Each figure is reported with the silent-gap floor of the protocol: the
// bytes of request and reply on the line (10 bits a byte) plus the one silent gap (20 ms at 115200)
// that ends every reply; "ratio" is the figure over that floor.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <vector>

#include "link/commands.h"
#include "link/connection.h"
#include "link/exchange.h"
#include "link/link_session.h"
#include "tests/link/sim_process.h"

namespace zel {
namespace {

constexpr double kBaud = 115200;
constexpr double kGapMs = 20;

double LineMs(double bytes) { return bytes * 10.0 * 1000.0 / kBaud; }

// One simulator and one session per byte timing, connected once.
LinkSession* Session(bool byte_timing, bool fast) {
  struct Peer {
    test::SimProcess sim;
    LinkSession session;
    bool connected = false;
  };
  static Peer timed, instant;
  Peer& peer = byte_timing ? timed : instant;
  if (!peer.connected) {
    if (!peer.sim.Start(byte_timing ? std::vector<std::string>{"--baud-emulate", "115200"}
                                    : std::vector<std::string>{}))
      return nullptr;
    peer.connected = ConnectDevice(peer.session, peer.sim.pty_path(), 99, 2);
  }
  if (!peer.connected) return nullptr;
  ExchangeOptions options = peer.session.Options();
  options.end_at_frame = fast;
  peer.session.SetOptions(options);
  return &peer.session;
}

const char* LineName(bool fast) { return fast ? "fast line" : "silent gap"; }

// 100 KB in 56-byte blocks and its finish. Block exchange: request 4 + 56 + 17 = 77 bytes, reply
// 4 + 7 = 11 bytes, one gap.
void BM_DownloadBlocks(benchmark::State& state) {
  const bool fast = state.range(0) != 0;
  LinkSession* session = Session(true, fast);
  if (!session) {
    state.SkipWithError("zelsim not connected");
    return;
  }
  const size_t size = 100 * 1024;
  std::vector<uint8_t> data(size);
  for (size_t i = 0; i < size; ++i) data[i] = uint8_t(i * 31);
  const uint8_t password[8] = {};
  const double blocks = double((size + 55) / 56);
  double block_ms = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    bool ok = SendBlocks(*session, data.data(), data.size(), 0x81, password);
    auto end = std::chrono::steady_clock::now();
    if (!ok || !FinishTransfer(*session, 0x81, false))
      state.SkipWithError(("transfer failed: " + session->LastResultText()).c_str());
    block_ms = std::chrono::duration<double, std::milli>(end - start).count() / blocks;
  }
  const double floor_ms = LineMs(77 + 11) + kGapMs;
  state.SetLabel(LineName(fast));
  state.counters["block_ms"] = block_ms;
  state.counters["floor_ms"] = floor_ms;
  state.counters["ratio"] = block_ms / floor_ms;
}
BENCHMARK(BM_DownloadBlocks)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The same exchanges without byte timing (bytes arrive at once): what is left above the 20 ms gap
// (or above nothing, on the fast line) is the cost of the two processes and the pseudo-terminal.
void BM_DownloadBlocksWithoutByteTiming(benchmark::State& state) {
  const bool fast = state.range(0) != 0;
  LinkSession* session = Session(false, fast);
  if (!session) {
    state.SkipWithError("zelsim not connected");
    return;
  }
  std::vector<uint8_t> data(20 * 1024, 0x3C);
  const uint8_t password[8] = {};
  const double blocks = double((data.size() + 55) / 56);
  double block_ms = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (!SendBlocks(*session, data.data(), data.size(), 0x81, password)) state.SkipWithError("transfer failed");
    block_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / blocks;
  }
  state.SetLabel(LineName(fast));
  state.counters["block_ms"] = block_ms;
  state.counters["floor_ms"] = kGapMs;
  state.counters["ratio"] = block_ms / kGapMs;
}
BENCHMARK(BM_DownloadBlocksWithoutByteTiming)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The main monitor page's nine queries back to back.
void BM_MainPagePollCycle(benchmark::State& state) {
  const bool fast = state.range(0) != 0;
  LinkSession* session = Session(true, fast);
  if (!session) {
    state.SkipWithError("zelsim not connected");
    return;
  }
  LinkSession& s = *session;
  std::vector<double> positions;
  std::vector<uint8_t> status;
  std::vector<uint16_t> axis_status;
  std::array<int32_t, 2> programs{}, pieces{};
  std::array<uint32_t, 2> piece_times{}, run_times{};
  int32_t coordinate = 0;
  float feed = 0;
  double floor_ms = 0;
  double total_ms = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    bool ok = ReadAxisPositions(s, positions) && ReadRunStatus(s, status) && ReadCoordinateSystem(s, coordinate) &&
              ReadStartPrograms(s, programs) && ReadAxisStatus(s, axis_status) && ReadPieceCounts(s, pieces) &&
              ReadPieceTimes(s, piece_times) && ReadRunTimes(s, run_times) && ReadFeedRate(s, feed);
    total_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!ok) state.SkipWithError("poll failed");
    // Each query: an 11-byte request, a reply of 4 + 11 bytes around its items, one gap.
    const double items = double(positions.size() * 8 + status.size() + 4 + 8 + axis_status.size() * 2 + 8 + 8 + 8 + 4);
    floor_ms = LineMs(9 * (11 + 15) + items) + 9 * kGapMs;
  }
  state.SetLabel(LineName(fast));
  state.counters["floor_ms"] = floor_ms;
  state.counters["ratio"] = total_ms / double(state.iterations()) / floor_ms;
}
BENCHMARK(BM_MainPagePollCycle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
}  // namespace zel

BENCHMARK_MAIN();
