// A whole build as the build page runs it: two main threads of 8 programs with 4096 lines each,
// compiled, both configuration blocks encoded and the package written, files included, from a
// snapshot of the workspace.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "compile/build.h"
#include "core/instruction_record.h"
#include "core/program_file.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "settings/catalogues.h"
#include "services/build_service.h"
#include "services/workspace.h"
#include "settings/factory_settings.h"

namespace {

// Accepts every build message and drops it, so the timed loop measures the build without any
// message handling.
class NullSink : public zel::BuildMessageSink {
 public:
  void Send(int, const zel::BuildMessageJob*) override {}
};

// Program `n` of thread `t`: point-to-point moves of the thread's own axis, outputs and delays.
std::vector<zel::InstructionRecord> Program(int thread, int lines) {
  std::vector<zel::InstructionRecord> records;
  for (int i = 0; i < lines; ++i) {
    switch (i % 4) {
      case 0: {
        zel::InstructionRecord r(zel::code::kPointToPoint);
        // The axis is the thread index passed in, so each thread's programs move only that
        // thread's own axis.
        r.SetInt(zel::Field::kP2pAxis, thread);
        r.SetReal(zel::Field::kP2pValue, 10.0 + i);
        records.push_back(r);
        break;
      }
      case 1: {
        zel::InstructionRecord r(zel::code::kOutput);
        r.SetInt(zel::Field::kOutputPort, i % 16);
        r.SetInt(zel::Field::kOutputState, i & 1);
        records.push_back(r);
        break;
      }
      case 2: {
        zel::InstructionRecord r(zel::code::kDelay);
        r.SetReal(zel::Field::kDelaySeconds, 0.01);
        records.push_back(r);
        break;
      }
      default:
        records.push_back(zel::InstructionRecord(zel::code::kEmpty));
    }
  }
  return records;
}

void BM_RunBuildTwoThreadsOf8x4096Lines(benchmark::State& state) {
  // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array; the folder it
  // creates is the workspace root.
  char tmpl[] = "/tmp/zel_build_bench_XXXXXX";
  std::string dir = mkdtemp(tmpl);
  // The build writes its package under build/, which is read back after the timed loop.
  for (const char* sub : {"data", "save", "build", "tmp"}) zel::MakeFolder(zel::JoinPath(dir, sub));
  // A minimal model catalogue, loaded just below, so that the workspace has a model description to
  // build against.
  zel::WriteFileAtomic(zel::JoinPath(dir, "data/sd8.isd"),
                       std::string("[TYPEINFO]\r\nnum=1\r\nxilie0=B\r\n[B]\r\nnum=1\r\ntype0=806\r\n"
                                   "[ZEL0806]\r\nnaxis=6\r\nin=32\r\nout=32\r\n"));
  zel::Workspace ws(dir);
  ws.Models().Load(zel::JoinPath(dir, "data/sd8.isd"));

  zel::BuildSelection& selection = ws.Selection();
  selection.package_name = "bench";
  // Each slot gets its own 4096-line program, named p1, p2 and so on. The slot / kSlotsPerThread
  // step picks the thread: with 8 slots a thread, slot 9 falls to thread 1.
  for (int slot = 0; slot < zel::kSlotCount; ++slot) {
    std::string name = "p" + std::to_string(slot + 1);
    zel::WriteProgram(dir, name, 0x0806, Program(slot / zel::kSlotsPerThread, 4096), nullptr);
    selection.slot_programs[size_t(slot)] = name;
  }

  NullSink sink;
  // Each iteration takes a fresh snapshot of the workspace and runs the steps in order: the
  // selection check, then queueing the programs, then Run. A failing step, or any outcome other
  // than kMade, marks the benchmark as failed.
  for (auto _ : state) {
    zel::Build build(zel::SnapshotBuildInput(ws, 0, 0));
    zel::BuildRefusal refusal{};
    if (!build.CheckSelection(refusal) || !build.QueuePrograms(sink) || build.Run(sink) != zel::BuildOutcome::kMade)
      state.SkipWithError("build failed");
  }
  // The last iteration's package is read back and its size is reported as the package_bytes
  // counter. The temporary folder is removed only after that.
  std::vector<uint8_t> package;
  zel::ReadFileBytes(zel::JoinPath(dir, "build/bench.zelExe"), package);
  state.counters["package_bytes"] = double(package.size());
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RunBuildTwoThreadsOf8x4096Lines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
