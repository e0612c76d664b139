// The engine offline on a 65,536-line program (the most lines a program may have): variable
// arithmetic, untaken conditions and outputs, one piece per iteration in a single step. Target:
// over 5 million lines per second. Also the cost of one motion tick of zelsim.
#include <benchmark/benchmark.h>

#include "compile/program_table.h"
#include "engine/engine.h"
#include "platform/bytes.h"

namespace {

constexpr size_t kLines = 65536;

void Append(std::vector<uint8_t>& code, size_t size, int opcode, void (*fill)(uint8_t*, size_t), size_t i) {
  const size_t at = code.size();
  code.resize(at + size, 0);
  zel::PutU16(code.data() + at, uint16_t(size));
  zel::PutU16(code.data() + at + 2, uint16_t(opcode));
  fill(code.data() + at, i);
}

std::vector<uint8_t> Image() {
  std::vector<uint8_t> code;
  for (size_t i = 0; i + 1 < kLines; ++i) {
    switch (i % 4) {
      case 0:
      case 1:  // G(i%8) = G(i+1 %8) + 1.5, then G = A x B
        Append(code, 24, 87, [](uint8_t* p, size_t i) {
          zel::PutU16(p + 4, uint16_t(i % 8));
          zel::PutU16(p + 6, uint16_t(i % 2 == 0 ? 1 : 4));
          zel::PutU16(p + 8, uint16_t((i + 1) % 8));
          zel::PutU16(p + 10, uint16_t((i + 2) % 8));
          zel::PutF64(p + 12, 1.5);
        }, i);
        break;
      case 2:  // if G3 = -1 jump to line 0: never taken
        Append(code, 32, 84, [](uint8_t* p, size_t) {
          zel::PutU16(p + 4, 3);
          zel::PutU16(p + 10, 1);
          zel::PutF64(p + 12, -1);
        }, i);
        break;
      default:  // output (i / 4) % 48 toggles
        Append(code, 12, 65, [](uint8_t* p, size_t i) {
          zel::PutU16(p + 4, uint16_t((i / 4) % 48));
          zel::PutU16(p + 6, uint16_t((i / 8) % 2));
        }, i);
        break;
    }
  }
  Append(code, 8, 88, [](uint8_t*, size_t) {}, 0);
  std::array<uint32_t, 16> threads{};
  threads[0] = 1;
  std::vector<uint8_t> image =
      zel::BuildProgramTable(0, threads, {{1, uint32_t(code.size()), uint32_t(kLines)}}, {});
  image.insert(image.end(), code.begin(), code.end());
  return image;
}

void BM_EngineLines(benchmark::State& state) {
  zel::EngineSettings settings;
  settings.run_loop = {false, false};
  settings.instructions_per_step = int(kLines) + 1;
  zel::Engine engine(settings);
  if (engine.Load(Image()) != zel::ImageResult::kOk) {
    state.SkipWithError("image refused");
    return;
  }
  for (auto _ : state) {
    engine.StartMain(0);
    engine.Step(0);
    if (engine.MainRunning(0)) {
      state.SkipWithError("the program did not finish in one step");
      return;
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kLines));
  state.counters["lines_per_s"] =
      benchmark::Counter(double(state.iterations()) * double(kLines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EngineLines)->Unit(benchmark::kMillisecond);

// zelsim's motion tick: both main threads running, thread 1 moving X and Y back and forth by linear
// interpolation and switching an output at each end, thread 2 moving Z by point-to-point moves beside
// variable arithmetic and a 10 ms delay. One iteration is one 1 ms tick; it must take far less than 1 ms.
std::vector<uint8_t> MotionImage() {
  auto line = [](std::vector<uint8_t>& code, int32_t x, int32_t y) {
    Append(code, 36, 1, [](uint8_t* p, size_t) {
      zel::PutU16(p + 4, 0x3);
      zel::PutU16(p + 6, 1);
      zel::PutI32(p + 8, 1);
      zel::PutI32(p + 12, 20 * 65536);  // 20 pulses/ms
      zel::PutI32(p + 16, 6553);        // 0.1 pulses/ms²
    }, 0);
    // Targets follow the fixed fields at 20; the last 8 bytes of a linear move are reserved.
    zel::PutI32(code.data() + code.size() - 16, x);
    zel::PutI32(code.data() + code.size() - 12, y);
  };
  auto output = [](std::vector<uint8_t>& code, size_t state) {
    Append(code, 12, 65, [](uint8_t* p, size_t state) { zel::PutU16(p + 6, uint16_t(state)); }, state);
  };
  auto jump0 = [](std::vector<uint8_t>& code) { Append(code, 12, 86, [](uint8_t*, size_t) {}, 0); };
  std::vector<uint8_t> first;
  line(first, 100000, 50000);
  output(first, 1);
  line(first, 0, 0);
  output(first, 0);
  jump0(first);
  std::vector<uint8_t> second;
  for (size_t sign = 0; sign < 2; ++sign) {
    Append(second, 40, 3, [](uint8_t* p, size_t sign) {
      zel::PutU16(p + 4, 2);
      zel::PutI32(p + 12, 10 * 65536);
      zel::PutI32(p + 24, 6553);
      zel::PutI32(p + 28, 6553);
      zel::PutI32(p + 32, sign ? -30000 : 30000);  // relative length
    }, sign);
    Append(second, 24, 87, [](uint8_t* p, size_t) {
      zel::PutU16(p + 4, 1);
      zel::PutU16(p + 6, 1);
      zel::PutU16(p + 8, 1);
      zel::PutF64(p + 12, 1);
    }, 0);
    Append(second, 12, 80, [](uint8_t* p, size_t) { zel::PutI32(p + 4, 10); }, 0);
  }
  jump0(second);
  std::array<uint32_t, 16> threads{};
  threads[0] = 1;
  threads[8] = 2;
  std::vector<uint8_t> image = zel::BuildProgramTable(
      0, threads, {{1, uint32_t(first.size()), 5}, {2, uint32_t(second.size()), 7}}, {});
  image.insert(image.end(), first.begin(), first.end());
  image.insert(image.end(), second.begin(), second.end());
  return image;
}

void BM_MotionTickBothThreads(benchmark::State& state) {
  zel::Engine engine;
  if (engine.Load(MotionImage()) != zel::ImageResult::kOk || !engine.StartMain(0) || !engine.StartMain(1)) {
    state.SkipWithError("image refused");
    return;
  }
  for (int ms = 0; ms < 10000; ++ms) engine.Step(1);  // both threads well into their cycles
  for (auto _ : state) engine.Step(1);
  if (!engine.MainRunning(0) || !engine.MainRunning(1) || engine.counters(0).pieces != 0) {
    state.SkipWithError("a thread stopped");
  }
  state.counters["ticks_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MotionTickBothThreads)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
