// How long an update package takes to check and install, and the version read from an executable.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "platform/elf_version.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "update/update_package.h"

namespace {

// A package of `files` entries of `bytes` each, laid out as the installer reads it.
std::vector<uint8_t> MakePackage(int files, size_t bytes) {
  std::vector<uint8_t> p(12, 0);
  std::memcpy(p.data(), "ZEL", 4);
  zel::PutI32(&p[4], files);
  zel::PutI32(&p[8], 8);
  for (int i = 0; i < files; ++i) {
    std::u16string name = u"\\f" + zel::Utf8ToUtf16(std::to_string(i));
    size_t at = p.size();
    p.resize(at + 8 + name.size() * 2 + bytes, uint8_t(i));
    zel::PutU32(&p[at], uint32_t(bytes));
    zel::PutU32(&p[at + 4], uint32_t(name.size()));
    for (size_t k = 0; k < name.size(); ++k) zel::PutU16(&p[at + 8 + 2 * k], name[k]);
  }
  p.resize(p.size() + 2);
  zel::PutU16(&p[p.size() - 2], zel::PackageChecksum(p.data(), p.size()));
  return p;
}

std::string TempFolder() {
  char tmpl[] = "/tmp/zel_update_bench_XXXXXX";
  return mkdtemp(tmpl);
}

void BM_ParsePackage(benchmark::State& state) {
  std::vector<uint8_t> p = MakePackage(20, (size_t(state.range(0)) << 20) / 20);
  std::vector<zel::PackageEntry> entries;
  for (auto _ : state) benchmark::DoNotOptimize(zel::ParsePackage(p.data(), p.size(), entries));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.size()));
}
BENCHMARK(BM_ParsePackage)->Arg(1)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_InstallPackage(benchmark::State& state) {
  std::string folder = TempFolder();
  std::vector<uint8_t> p = MakePackage(20, (size_t(32) << 20) / 20);
  zel::WriteFileAtomic(folder + "/pkg", p);
  for (auto _ : state) benchmark::DoNotOptimize(zel::InstallPackage(folder + "/pkg", folder));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(p.size()));
  system(("rm -rf " + folder).c_str());
}
BENCHMARK(BM_InstallPackage)->Unit(benchmark::kMillisecond);

void BM_ReadElfVersion(benchmark::State& state) {
  // The benchmark program itself: a full-size executable whose note sits among its sections.
  zel::FourPartVersion version;
  for (auto _ : state) benchmark::DoNotOptimize(zel::ReadElfVersion("/proc/self/exe", version));
}
BENCHMARK(BM_ReadElfVersion)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
