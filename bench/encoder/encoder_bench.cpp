// Compiling a 65 536-line program of mixed instructions: the time per line, once with the records
// already in memory (the encoding alone) and once from a saved program file (read and encode).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "compile/encoder.h"
#include "platform/paths.h"

namespace {

using namespace zel;
using F = Field;

// The same model value goes into the prepared program, the saved file and each job's target_model.
constexpr int32_t kModel = 0x5A4;
constexpr size_t kLines = 65536;

std::vector<InstructionRecord> MixedProgram() {
  std::vector<InstructionRecord> records;
  records.reserve(kLines);
  // The loop runs until exactly kLines records exist. The kind comes from i % 10, so each group of
  // ten lines holds nine instruction kinds and one empty line.
  for (size_t i = 0; records.size() < kLines; ++i) {
    InstructionRecord r;
    switch (i % 10) {
      case 0:
        r = InstructionRecord(code::kLine);
        // Mask 0b101 has bits 0 and 2 set, the same two indices the targets are written at.
        r.SetInt(F::kLineAxisMask, 0b101);
        r.SetReal(F::kLineTarget, 12.5, 0);
        r.SetReal(F::kLineTarget, -3.0, 2);
        break;
      case 1:
        r = InstructionRecord(code::kArc);
        r.SetInt(F::kArcSecondAxis, 1);
        r.SetReal(F::kArcEndX, 2);
        r.SetReal(F::kArcCentreX, 1);
        break;
      case 2:
        r = InstructionRecord(code::kPointToPoint);
        r.SetInt(F::kP2pAxis, 3);
        r.SetReal(F::kP2pValue, 4.5);
        break;
      case 3:
        r = InstructionRecord(code::kDelay);
        r.SetReal(F::kDelaySeconds, 0.25);
        break;
      case 4:
        r = InstructionRecord(code::kOutput);
        r.SetInt(F::kOutputPort, int64_t(i % 48));
        break;
      case 5:
        r = InstructionRecord(code::kInput);
        r.SetInt(F::kInputDetectAction, 3);
        r.SetInt(F::kInputDetectLine, int64_t(i / 2));
        break;
      case 6:
        r = InstructionRecord(code::kSetVariable);
        r.SetInt(F::kSetVarOperation, 2);
        r.SetReal(F::kSetVarConstant, 1.5);
        break;
      case 7:
        r = InstructionRecord(code::kLoop);
        r.SetInt(F::kLoopCount, 2);
        r.SetInt(F::kLoopStartLine, int64_t(i - 3));
        break;
      case 8:
        r = InstructionRecord(code::kAnalogOutput);
        r.SetReal(F::kDaVoltage, 2.5);
        break;
      default:
        r = InstructionRecord(code::kEmpty);
        break;
    }
    records.push_back(r);
  }
  return records;
}

EncoderInputs BenchInputs() {
  EncoderInputs in;
  // All 16 axes get the same scale, and model_axes is 16.
  for (int k = 0; k < 16; ++k) in.scale.SetAxis(k, 1000, 1000, 100, 100, 100);
  in.scale.SetSystemSpeeds(100, 200, 100);
  in.model_axes = 16;
  return in;
}

class NullSink : public BuildMessageSink {
 public:
  // Drops every compiler message, so message handling is not timed.
  void Send(int, const BuildMessageJob*) override {}
};

// Hands out a prepared program by swapping it in; the benchmark refills it outside the timing.
class PreparedSource : public ProgramSource {
 public:
  // Holds the next program to hand out. Read swaps it into out and ignores the name and the flag,
  // so afterwards this field holds whatever out held before. The caller must refill it before
  // every compile.
  ProgramData program;
  ProgramReadResult Read(const std::string&, bool, ProgramData& out) override {
    std::swap(out, program);
    return ProgramReadResult::kOk;
  }
};

// ns_per_line multiplies kLines × 1e-9 by the iterations, divides by the time and then inverts the
// result. A 6.5 ms iteration gives 6.5e-3 / 6.5536e-5 ≈ 99.2 ns a line.
void SetLineCounters(benchmark::State& state) {
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kLines));
  state.counters["ns_per_line"] = benchmark::Counter(
      double(kLines) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_EncodeProgramInMemory(benchmark::State& state) {
  const std::vector<InstructionRecord> records = MixedProgram();
  const EncoderInputs inputs = BenchInputs();
  PreparedSource source;
  NullSink sink;
  for (auto _ : state) {
    // Timing is paused while the program is refilled, since the previous Read swapped it away, and
    // while a fresh queue, compiler and job are built. Only CompileProgram is timed.
    state.PauseTiming();
    source.program.model = kModel;
    source.program.records = records;
    ProgramQueue queue;
    ProgramCompiler compiler(queue, inputs, source, sink);
    CompileJob job;
    job.info.program = "Bench";
    job.info.target_model = kModel;
    job.slot = 1;
    // The job carries the queue's id for this entry, which it needs before it is compiled.
    job.id = queue.Enqueue("Bench", 1, "", 0, 0);
    state.ResumeTiming();
    int result = compiler.CompileProgram(job);
    benchmark::DoNotOptimize(result);
    // Both the result and the compiled code are kept alive, so the encoding cannot be optimised
    // away.
    benchmark::DoNotOptimize(job.code.data());
  }
  SetLineCounters(state);
}
BENCHMARK(BM_EncodeProgramInMemory)->Unit(benchmark::kMillisecond);

void BM_CompileSavedProgram(benchmark::State& state) {
  char pattern[] = "/tmp/zel_encoder_bench_XXXXXX";
  const std::string folder = mkdtemp(pattern);
  MakeFolder(folder + "/save");
  // The program is saved once under save/. SavedProgramSource reads it back on every compile, so
  // each timed iteration includes reading the file as well as encoding it, with no paused section.
  WriteProgram(folder, "Bench", kModel, MixedProgram(), nullptr);
  const EncoderInputs inputs = BenchInputs();
  SavedProgramSource source(folder);
  NullSink sink;
  for (auto _ : state) {
    ProgramQueue queue;
    ProgramCompiler compiler(queue, inputs, source, sink);
    CompileJob job;
    job.info.program = "Bench";
    job.info.target_model = kModel;
    job.slot = 1;
    job.id = queue.Enqueue("Bench", 1, "", 0, 0);
    int result = compiler.CompileProgram(job);
    benchmark::DoNotOptimize(result);
  }
  SetLineCounters(state);
  // The temporary folder is removed once timing ends; its path is quoted for the shell.
  std::system(("rm -rf '" + folder + "'").c_str());
}
BENCHMARK(BM_CompileSavedProgram)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
