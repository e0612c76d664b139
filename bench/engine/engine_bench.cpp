// The engine offline on a 65,536-line program (the most lines a program may have): variable
// arithmetic, untaken conditions and outputs, one piece per iteration in a single step. Target:
// over 5 million lines per second.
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

}  // namespace

BENCHMARK_MAIN();
