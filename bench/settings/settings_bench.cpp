// Start-up load of a full installation (every settings file present, 1024 variable aliases, 1024
// initial values, passwords set) and the loaders it is made of.
#include <benchmark/benchmark.h>
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "services/startup_load.h"
#include "compile/build_selection.h"
#include "core/name_tables.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "services/workspace.h"
#include "settings/catalogues.h"
#include "settings/factory_settings.h"
#include "settings/profile_file.h"
#include "settings/system_settings.h"

namespace zel {
namespace {

// Builds a throwaway installation in a fresh /tmp folder with every settings file written at full
// size, so the benchmarks load realistic files. ZEL_REGISTRY points the registry file into that
// same folder while the object lives.
class FullInstallation {
 public:
  FullInstallation() {
    char tmpl[] = "/tmp/zel_settings_bench_XXXXXX";
    // mkdtemp fills in the XXXXXX inside tmpl and creates the folder; root_ keeps that path so the
    // destructor can remove the whole tree.
    root_ = mkdtemp(tmpl);
    setenv("ZEL_REGISTRY", JoinPath(root_, "registry.ini").c_str(), 1);
    inst_ = JoinPath(root_, "inst");
    MakeFolder(inst_);
    MakeFolder(InstallPath(inst_, "\\data"));
    // Copies the shipped data files from the source tree; ZEL_SOURCE_DIR is joined to the literal
    // at compile time.
    for (const char* name : {"sd5.isd", "sd6.isd", "sd8.isd", "zelCtr.ini"})
      CopyFile(std::string(ZEL_SOURCE_DIR "/data/") + name, InstallPath(inst_, std::string("\\data\\") + name));

    FactorySettings fs;
    for (int n = 0; n < kWorkPosCount; ++n) fs.workpos.pos[n].name = "工位" + std::to_string(n);
    // Fills each interlock slot; the first byte cycles through 1..32, so entry 32 wraps back to 1.
    for (int n = 0; n < kIoRelationCapacity; ++n) fs.inlock.entry[n] = {uint8_t(n % 32 + 1), 0, uint8_t(n + 1), 1};
    SaveAllFactorySections(FactorySettingsPath(inst_), fs);

    SystemSettings ss;
    // Every global variable gets an alias, so loading and saving the aliases handles the largest
    // possible table.
    for (int n = 0; n < kGlobalVariableCount; ++n) ss.gvarName[n] = "变量别名" + std::to_string(n);
    const std::string system = SystemSettingsPath(inst_);
    const NameTables& names = DefaultNameTables();
    // All four savers write into the same system settings file, one section each.
    SaveDevice(system, ss);
    SaveInstructionNames(system, ss, names);
    SaveVariableAliases(system, ss);
    for (PortKind kind : {PortKind::kInput, PortKind::kOutput, PortKind::kAxisSignal}) SavePortNames(system, kind, names);

    VariableInitList inits;
    // Variable n starts at n × 0.5, so variable 3 gets 1.5.
    for (int n = 0; n < kGlobalVariableCount; ++n) inits.entries.push_back({n, n * 0.5});
    SaveVariableInitList(VariableInitPath(inst_), inits);

    BuildSelection selection;
    selection.package_name = "machine";
    for (int k = 0; k < kSlotCount; ++k) selection.slot_programs[k] = "程序" + std::to_string(k);
    WriteBuildSelection(BuildSelectionPath(inst_), selection);

    // Passwords set: the record and sd7.isd agree.
    InstallationRecord record;
    // The record is loaded first because its offset feeds into each scramble below.
    LoadInstallationRecord(inst_, record);
    AccessProfiles profiles;
    AccessProfile p = GetActiveProfile(profiles);
    for (int i = 0; i < 3; ++i) {
      // Each of the three passwords is scrambled from the same text, and the first element of each
      // result is copied into the record, so that the record and sd7.isd agree.
      p.info[i] = PasswordScramble(u"12345678", p.offset, true, record.offset);
      record.pef[i] = p.info[i][0];
    }
    SetActiveProfile(profiles, p);
    // The record is marked changed before SaveAccessProfiles writes the profiles together with the
    // record.
    record.changed = true;
    SaveAccessProfiles(InstallPath(inst_, "\\data\\sd7.isd"), profiles, record);
  }
  ~FullInstallation() {
    // FTW_DEPTH visits the contents of a folder before the folder itself, so remove() deletes the
    // files first and then the emptied folders. FTW_PHYS does not follow symlinks, and 16 caps the
    // descriptors nftw holds open.
    nftw(root_.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
         FTW_DEPTH | FTW_PHYS);
    unsetenv("ZEL_REGISTRY");
  }
  const std::string& Folder() const { return inst_; }

 private:
  std::string root_;
  std::string inst_;
};

void BM_StartupLoadFullInstallation(benchmark::State& state) {
  // The installation is built once outside the loop, so only the start-up load is timed.
  FullInstallation install;
  for (auto _ : state) {
    // Each iteration gets a fresh Workspace, so no state carries over from the previous load.
    Workspace ws(install.Folder());
    if (RunStartupLoad(ws) != StartupResult::kOk) state.SkipWithError("start-up load failed");
  }
}
BENCHMARK(BM_StartupLoadFullInstallation)->Unit(benchmark::kMillisecond);

void BM_LoadSystemSettings1024Aliases(benchmark::State& state) {
  FullInstallation install;
  Workspace ws(install.Folder());
  // The same workspace is reused, so every pass loads over settings that are already loaded.
  for (auto _ : state) LoadSystemSettings(SystemSettingsPath(install.Folder()), ws.System(), ws.Names());
}
BENCHMARK(BM_LoadSystemSettings1024Aliases)->Unit(benchmark::kMillisecond);

void BM_LoadFactorySettings(benchmark::State& state) {
  FullInstallation install;
  FactorySettings fs;
  for (auto _ : state) LoadFactorySettings(FactorySettingsPath(install.Folder()), fs);
}
BENCHMARK(BM_LoadFactorySettings)->Unit(benchmark::kMillisecond);

void BM_SaveVariableAliases(benchmark::State& state) {
  FullInstallation install;
  Workspace ws(install.Folder());  // the 1024 aliases loaded, as the editor holds them
  // One load first, so that each timed save writes the full alias table back into the file.
  LoadSystemSettings(SystemSettingsPath(install.Folder()), ws.System(), ws.Names());
  for (auto _ : state) SaveVariableAliases(SystemSettingsPath(install.Folder()), ws.System());
}
BENCHMARK(BM_SaveVariableAliases)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zel

BENCHMARK_MAIN();
