// Link timing against zelsim emulating 115200 baud byte timing. Each figure is reported with the
// floor of the protocol: the bytes of request and reply on the line (10 bits a byte) plus the one
// silent gap (20 ms at 115200) that ends every reply.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <vector>

#include "link/commands.h"
#include "link/connection.h"
#include "link/exchange.h"
#include "tests/link/sim_process.h"

namespace zel {
namespace {

constexpr double kBaud = 115200;
constexpr double kGapMs = 20;

double LineMs(double bytes) { return bytes * 10.0 * 1000.0 / kBaud; }

// One simulator per byte timing; the port is connected to the one last asked for.
test::SimProcess& Sim(bool byte_timing = true) {
  static test::SimProcess timed, instant;
  static bool* connected_to = nullptr;
  static bool timed_flag = true, instant_flag = false;
  test::SimProcess& sim = byte_timing ? timed : instant;
  bool* flag = byte_timing ? &timed_flag : &instant_flag;
  if (sim.pty_path().empty() && !sim.Start(byte_timing ? std::vector<std::string>{"--baud-emulate", "115200"}
                                                       : std::vector<std::string>{}))
    return sim;
  if (connected_to != flag) {
    ConnectDevice(sim.pty_path(), 99, 2);
    connected_to = flag;
  }
  return sim;
}

// 100 KB in 56-byte blocks and its finish. Block exchange: request 4 + 56 + 17 = 77 bytes, reply
// 4 + 7 = 11 bytes, one gap.
void BM_DownloadBlocks(benchmark::State& state) {
  Sim();
  if (!IsConnected()) {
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
    bool ok = SendBlocks(data.data(), data.size(), 0x81, password);
    auto end = std::chrono::steady_clock::now();
    if (!ok || !FinishTransfer(0x81, false)) state.SkipWithError("transfer failed");
    block_ms = std::chrono::duration<double, std::milli>(end - start).count() / blocks;
  }
  const double floor_ms = LineMs(77 + 11) + kGapMs;
  state.counters["block_ms"] = block_ms;
  state.counters["floor_ms"] = floor_ms;
  state.counters["ratio"] = block_ms / floor_ms;
}
BENCHMARK(BM_DownloadBlocks)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The same exchanges without byte timing (bytes arrive at once): what is left above the 20 ms gap
// is the cost of the two processes and the pseudo-terminal.
void BM_DownloadBlocksWithoutByteTiming(benchmark::State& state) {
  Sim(false);
  if (!IsConnected()) {
    state.SkipWithError("zelsim not connected");
    return;
  }
  std::vector<uint8_t> data(20 * 1024, 0x3C);
  const uint8_t password[8] = {};
  const double blocks = double((data.size() + 55) / 56);
  double block_ms = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (!SendBlocks(data.data(), data.size(), 0x81, password)) state.SkipWithError("transfer failed");
    block_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / blocks;
  }
  state.counters["block_ms"] = block_ms;
  state.counters["floor_ms"] = kGapMs;
  state.counters["ratio"] = block_ms / kGapMs;
}
BENCHMARK(BM_DownloadBlocksWithoutByteTiming)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The main monitor page's nine queries back to back.
void BM_MainPagePollCycle(benchmark::State& state) {
  Sim();
  if (!IsConnected()) {
    state.SkipWithError("zelsim not connected");
    return;
  }
  std::vector<double> positions;
  std::vector<uint8_t> status;
  std::vector<uint16_t> axis_status;
  std::array<int32_t, 2> programs{}, pieces{};
  std::array<uint32_t, 2> piece_times{}, run_times{};
  int32_t coordinate = 0;
  float feed = 0;
  double floor_ms = 0;
  for (auto _ : state) {
    bool ok = ReadAxisPositions(positions) && ReadRunStatus(status) && ReadCoordinateSystem(coordinate) &&
              ReadStartPrograms(programs) && ReadAxisStatus(axis_status) && ReadPieceCounts(pieces) &&
              ReadPieceTimes(piece_times) && ReadRunTimes(run_times) && ReadFeedRate(feed);
    if (!ok) state.SkipWithError("poll failed");
    // Each query: an 11-byte request, a reply of 4 + 11 bytes around its items, one gap.
    const double items = double(positions.size() * 8 + status.size() + 4 + 8 + axis_status.size() * 2 + 8 + 8 + 8 + 4);
    floor_ms = LineMs(9 * (11 + 15) + items) + 9 * kGapMs;
  }
  // The cycle's own time is the benchmark's real time per iteration.
  state.counters["floor_ms"] = floor_ms;
}
BENCHMARK(BM_MainPagePollCycle)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
}  // namespace zel

BENCHMARK_MAIN();
