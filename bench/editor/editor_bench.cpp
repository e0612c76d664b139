// The program editor's line model at the largest program: opening a 65,536-line program file with a
// comment on every line into the page's lines and paging to its end, and one undo. Reported, never
// asserted (targets: open and page to the end under 300 ms, one undo under 1 ms).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/instruction_text.h"
#include "core/program_file.h"
#include "core/program_lines.h"

namespace zel {
namespace {

constexpr size_t kLines = kProgramLinesMax;
constexpr int kRowsPerPage = 17;  // the list at 1366x768

struct BigProgram {
  BigProgram() {
    char tmpl[] = "/tmp/zel_editor_bench_XXXXXX";
    folder = mkdtemp(tmpl);
    path = folder + "/big.ilc";
    const int kinds[] = {code::kLine, code::kPointToPoint, code::kOutput, code::kDelay, code::kSetVariable};
    std::vector<InstructionRecord> records;
    std::vector<LineAttachment> lines(kLines);
    for (size_t i = 0; i < kLines; ++i) {
      records.emplace_back(kinds[i % std::size(kinds)]);
      records.back().SetReal(Field::kLineSpeed, 100.0);
      lines[i].comment = "第" + std::to_string(i + 1) + "行：移动到上料位置";
    }
    const AttachmentChunks chunks = CollectAttachments(lines);
    WriteProgramFile(path, 0x0804, records, &chunks);
  }
  ~BigProgram() { std::system(("rm -rf " + folder).c_str()); }
  std::string folder, path;
};

// What the page does: read the file, load its lines, turn to the last page and make that page's row
// texts.
void BM_OpenAndPageToEnd(benchmark::State& state) {
  BigProgram big;
  InstructionTextNames names;
  for (auto _ : state) {
    ProgramData data;
    ReadProgramFile(big.path, true, data);
    ProgramLines lines(kRowsPerPage);
    lines.Load(data);
    lines.GoToPage(lines.PageCount());
    size_t text_bytes = 0;
    for (int row = 0; row < kRowsPerPage; ++row) {
      const long line = lines.RowLine(row);
      if (line != ProgramLines::kNone) text_bytes += ShortText(lines.Line(size_t(line)).record, names).size();
    }
    benchmark::DoNotOptimize(text_bytes);
  }
}
BENCHMARK(BM_OpenAndPageToEnd)->Unit(benchmark::kMillisecond);

// "下一页" from the first page to the last, one page at a time.
void BM_NextPageThroughTheProgram(benchmark::State& state) {
  BigProgram big;
  ProgramData data;
  ReadProgramFile(big.path, true, data);
  ProgramLines lines(kRowsPerPage);
  lines.Load(data);
  for (auto _ : state) {
    lines.GoToPage(1);
    while (lines.NextPage()) {
    }
  }
}
BENCHMARK(BM_NextPageThroughTheProgram)->Unit(benchmark::kMillisecond);

// One undo and its redo of the costliest single-line changes: a line inserted or deleted at the top
// of the largest program, and a pasted block of 1000 lines.
void BM_UndoRedo(benchmark::State& state) {
  BigProgram big;
  ProgramData data;
  ReadProgramFile(big.path, true, data);
  ProgramLines lines(kRowsPerPage);
  lines.Load(data);
  switch (state.range(0)) {
    case 0: lines.InsertBeforeSelected(); break;
    case 1: lines.DeleteSelected(); break;
    default: lines.InsertLines(0, lines.CopyLines(100, 1000)); break;
  }
  for (auto _ : state) {
    lines.Undo();
    lines.Redo();
  }
  state.SetLabel(state.range(0) == 0 ? "insert" : state.range(0) == 1 ? "delete" : "paste 1000");
  state.counters["per_step_us"] =
      benchmark::Counter(double(state.iterations()) * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UndoRedo)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zel

BENCHMARK_MAIN();
