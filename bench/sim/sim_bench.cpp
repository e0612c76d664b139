// How fast zelsim answers, and how close its emulated byte timing comes to the nominal rate.
//   BM_ReplyLatency: from the request written to the whole reply read, baud emulation off.
//   BM_EmulatedByteTiming/RATE: time between the first and last byte of a 143-byte reply, as a
//     byte time against the nominal 10 bits per byte; counters give the error in percent (median
//     and slowest reply), measured at the reader, where a busy machine's scheduling shows, and as
//     written by the simulator ("written_" counters).
//   BM_DeviceAnswers: the in-process cost of cutting and answering one frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "link/command_table.h"
#include "link/frame.h"
#include "sim/device.h"
#include "tests/support/zelsim_process.h"

namespace {

using zel::sim::test::LineClient;
using zel::sim::test::ZelsimProcess;
using Clock = std::chrono::steady_clock;

const std::vector<uint8_t> kAxisPositionQuery = {0x01, 0x42, 0x0C, 0x01, 0x00, 0x07, 0x01, 0x01, 0x4C, 0x1F, 0x89};

// The q-quantile (0..1) of the samples.
double Quantile(std::vector<double> samples, double q) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  return samples[size_t(q * double(samples.size() - 1))];
}

// Reads exactly `size` bytes, noting when the first and the last arrived.
bool ReadTimed(int fd, size_t size, Clock::time_point& first, Clock::time_point& last) {
  size_t got = 0;
  uint8_t buf[512];
  while (got < size) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 2000) <= 0) return false;
    ssize_t n = read(fd, buf, std::min(sizeof buf, size - got));
    if (n <= 0) return false;
    Clock::time_point now = Clock::now();
    if (got == 0) first = now;
    last = now;
    got += size_t(n);
  }
  return true;
}

void BM_ReplyLatency(benchmark::State& state) {
  ZelsimProcess sim;
  if (!sim.Start()) {
    state.SkipWithError("zelsim did not start");
    return;
  }
  LineClient client(sim.pty_path());
  std::vector<double> first_us, whole_us;
  for (auto _ : state) {
    tcflush(client.fd(), TCIOFLUSH);
    Clock::time_point sent = Clock::now();
    client.Write(kAxisPositionQuery);
    Clock::time_point first, last;
    if (!ReadTimed(client.fd(), 47, first, last)) {
      state.SkipWithError("no reply");
      break;
    }
    first_us.push_back(std::chrono::duration<double, std::micro>(first - sent).count());
    whole_us.push_back(std::chrono::duration<double, std::micro>(last - sent).count());
    state.SetIterationTime(whole_us.back() / 1e6);
  }
  state.counters["first_byte_p50_us"] = Quantile(first_us, 0.5);
  state.counters["whole_p50_us"] = Quantile(whole_us, 0.5);
  state.counters["whole_p99_us"] = Quantile(whole_us, 0.99);
  sim.Stop();
}
BENCHMARK(BM_ReplyLatency)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_EmulatedByteTiming(benchmark::State& state) {
  const long baud = long(state.range(0));
  ZelsimProcess sim;
  // 16 axes: the position reply is 4 + 10 + 128 + 1 = 143 bytes.
  if (!sim.Start({"--baud-emulate", std::to_string(baud), "--model", "0x816A"})) {
    state.SkipWithError("zelsim did not start");
    return;
  }
  LineClient client(sim.pty_path());
  const size_t reply_size = 143;
  const double nominal_us = 10.0 * 1e6 / double(baud);
  std::vector<double> byte_us_samples, written_us_samples;
  for (auto _ : state) {
    tcflush(client.fd(), TCIOFLUSH);
    client.Write(kAxisPositionQuery);
    Clock::time_point first, last;
    if (!ReadTimed(client.fd(), reply_size, first, last)) {
      state.SkipWithError("no reply");
      break;
    }
    double span = std::chrono::duration<double, std::micro>(last - first).count();
    double byte_us = span / double(reply_size - 1);
    byte_us_samples.push_back(byte_us);
    // The simulator's own view: first to last byte as written, free of the reader's scheduling.
    std::string wire = sim.Control("wire");
    long span_us = 0;
    if (std::sscanf(wire.c_str(), "ok %*zu %ld", &span_us) == 1)
      written_us_samples.push_back(double(span_us) / double(reply_size - 1));
    state.SetIterationTime(span / 1e6);
  }
  auto error_pct = [&](double byte_us) { return (byte_us - nominal_us) / nominal_us * 100; };
  state.counters["nominal_byte_us"] = nominal_us;
  state.counters["byte_p50_us"] = Quantile(byte_us_samples, 0.5);
  state.counters["error_p50_pct"] = error_pct(Quantile(byte_us_samples, 0.5));
  state.counters["error_max_pct"] = error_pct(Quantile(byte_us_samples, 1.0));
  state.counters["written_error_p50_pct"] = error_pct(Quantile(written_us_samples, 0.5));
  state.counters["written_error_max_pct"] = error_pct(Quantile(written_us_samples, 1.0));
  sim.Stop();
}
BENCHMARK(BM_EmulatedByteTiming)
    ->Arg(9600)->Arg(19200)->Arg(38400)->Arg(57600)->Arg(115200)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_DeviceAnswers(benchmark::State& state) {
  zel::sim::Device device{zel::sim::Identity{}};
  std::vector<zel::sim::Reply> replies;
  Clock::time_point now = Clock::now();
  for (auto _ : state) {
    replies.clear();
    device.Receive(kAxisPositionQuery.data(), kAxisPositionQuery.size(), now, replies);
    benchmark::DoNotOptimize(replies.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_DeviceAnswers);

}  // namespace

BENCHMARK_MAIN();
