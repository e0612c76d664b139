// Program files and texts at the largest program size the build accepts: 65,536 lines, every line
// with a comment. Reported, never asserted.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/instruction_text.h"
#include "core/program_file.h"

namespace zel {
namespace {

// Every benchmark here uses the largest program size the build accepts, so the per-line rates are
// figures taken at that limit.
constexpr size_t kLines = kProgramLinesMax;

// A mix of the common motion, port and flow types.
std::vector<InstructionRecord> LargeProgram() {
  const int kinds[] = {code::kLine, code::kPointToPoint, code::kInput, code::kOutput, code::kDelay,
                       code::kSetVariable, code::kIfVariable, code::kArc};
  std::vector<InstructionRecord> records;
  records.reserve(kLines);
  RecordDefaultsContext defaults;
  defaults.inter_vel1 = 100;
  for (size_t i = 0; i < kLines; ++i) {
    InstructionRecord r(kinds[i % std::size(kinds)]);
    ApplyDefaults(r, defaults);
    r.SetInt(Field::kLineAxisMask, 0b1011);
    r.SetReal(Field::kLineTarget, double(i) * 0.5, 1);
    records.push_back(r);
  }
  return records;
}

// One comment for each line, numbered from 1, so every line carries an attachment.
std::vector<LineAttachment> Comments() {
  std::vector<LineAttachment> lines(kLines);
  for (size_t i = 0; i < kLines; ++i) lines[i].comment = "第" + std::to_string(i + 1) + "行：移动到上料位置";
  return lines;
}

// Creates a unique folder under /tmp when constructed and removes it with rm -rf when destroyed,
// so each benchmark's files go with its scope.
struct TempDir {
  TempDir() {
    char tmpl[] = "/tmp/zel_bench_XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() { std::system(("rm -rf " + path).c_str()); }
  std::string path;
};

// The records and attachment chunks are built once, outside the loop, so each iteration times only
// the writing of the file.
void BM_WriteProgramFile(benchmark::State& state) {
  TempDir dir;
  const std::vector<InstructionRecord> records = LargeProgram();
  const AttachmentChunks chunks = CollectAttachments(Comments());
  for (auto _ : state) WriteProgramFile(dir.path + "/big.ilc", 0x806A, records, &chunks);
  // Items are iterations × lines, so the report shows lines per second.
  state.SetItemsProcessed(int64_t(state.iterations() * kLines));
}
BENCHMARK(BM_WriteProgramFile)->Unit(benchmark::kMillisecond);

void BM_EncodeProgram(benchmark::State& state) {
  const std::vector<InstructionRecord> records = LargeProgram();
  const AttachmentChunks chunks = CollectAttachments(Comments());
  // Encoding alone, with no file access. DoNotOptimize on the buffer's data keeps the encoded
  // result from being discarded.
  for (auto _ : state) benchmark::DoNotOptimize(EncodeProgram(0x806A, records, &chunks).data());
  state.SetItemsProcessed(int64_t(state.iterations() * kLines));
}
BENCHMARK(BM_EncodeProgram)->Unit(benchmark::kMillisecond);

void BM_ReadProgramFile(benchmark::State& state) {
  TempDir dir;
  const AttachmentChunks chunks = CollectAttachments(Comments());
  // The file is written once before timing. Each iteration parses it and then spreads the read
  // chunks back onto one attachment per record.
  WriteProgramFile(dir.path + "/big.ilc", 0x806A, LargeProgram(), &chunks);
  for (auto _ : state) {
    ProgramData p;
    ReadProgramFile(dir.path + "/big.ilc", true, p);
    std::vector<LineAttachment> lines = ApplyAttachments(p.records.size(), p.chunks);
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations() * kLines));
}
BENCHMARK(BM_ReadProgramFile)->Unit(benchmark::kMillisecond);

void BM_ShortTexts(benchmark::State& state) {
  const std::vector<InstructionRecord> records = LargeProgram();
  InstructionTextNames names;
  // Builds the short row text of every record. The names object is built once, outside the loop.
  for (auto _ : state)
    for (const InstructionRecord& r : records) benchmark::DoNotOptimize(ShortText(r, names));
  state.SetItemsProcessed(int64_t(state.iterations() * kLines));
}
BENCHMARK(BM_ShortTexts)->Unit(benchmark::kMillisecond);

void BM_ExportProgramText(benchmark::State& state) {
  const std::vector<InstructionRecord> records = LargeProgram();
  const std::vector<LineAttachment> lines = Comments();
  InstructionTextNames names;
  // A full text export of the program, every line's comment included.
  for (auto _ : state) benchmark::DoNotOptimize(ProgramTextGbk("BIG", records, lines, names));
  state.SetItemsProcessed(int64_t(state.iterations() * kLines));
}
BENCHMARK(BM_ExportProgramText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zel

BENCHMARK_MAIN();
