/*
 * Loads one installation into a workspace step by step, calling the observer before each step with
 * the file that step reads. Settings files go through one read helper, which notes in the
 * workspace's load problems any file that exists but cannot be taken whole; the problems are
 * cleared at the start of each load. Files and folders are written only in mend mode: working
 * folders, stale temporary files, the installation record in the registry store and the extension
 * registry. The load returns at the first failing check, which is the installation record, the
 * model catalogue or the access profiles; steps after it leave their objects as they were.
 */
#include "services/startup_load.h"

#include "compile/build_selection.h"
#include "core/display_texts.h"
#include "core/name_tables.h"
#include "core/working_folders.h"
#include "ext/ext_registry.h"
#include "platform/file.h"
#include "services/workspace.h"
#include "settings/catalogues.h"
#include "settings/factory_settings.h"
#include "settings/profile_file.h"
#include "settings/system_settings.h"

namespace zel {

const char* const kStartupFailedText = "文件丢失或出错，无法启动程序！\r\n";

StartupResult RunStartupLoad(Workspace& ws, const StartupObserver& observer, StartupWrites writes) {
  const bool mend = writes == StartupWrites::kMend;
  auto step = [&](StartupStep s, const std::string& path = std::string()) {
    if (observer) observer(s, path);
  };

  step(StartupStep::kInstallFolder);
  // A reference to the workspace's own folder string, valid for the whole load.
  const std::string& folder = ws.Folder();

  step(StartupStep::kWorkingFolders);
  if (mend) {
    CreateWorkingFolders(folder);
    // What writes killed half-way left behind; the files they were replacing are whole.
    for (const char* working : kWorkingFolders) RemoveStaleTemporaryFiles(ws.Path(working));
  }

  step(StartupStep::kNameTables);
  // Cleared on every load, so a second load into the same workspace starts with no working names
  // left over.
  ws.Names().Reset();

  step(StartupStep::kInstallationRecord);
  // A record that could not be read (its lock held past the wait) leaves nothing to check the profiles by.
  if (!LoadInstallationRecord(folder, ws.Record(), mend)) return StartupResult::kProfileMismatch;

  // Each settings file is read once; one that exists but cannot be taken whole is noted.
  SettingsProblems& problems = ws.LoadProblems();
  // Cleared here so the list holds only what this load found.
  problems.clear();
  auto read = [&problems](const std::string& path) {
    ProfileFile pf(path);
    NoteLoadProblem(pf, problems);
    return pf;
  };

  const std::string registers = ws.Path("\\data\\sd6.isd");
  step(StartupStep::kRegisterCatalogue, registers);
  ws.Registers().Load(read(registers));

  const std::string menus = ws.Path("\\data\\zelCtr.ini");
  step(StartupStep::kMenuOptions, menus);
  LoadMenuOptions(read(menus), ws.Menus());

  const std::string follow = ws.Path("\\data\\sd5.isd");
  step(StartupStep::kFollowTargets, follow);
  LoadFollowTargets(read(follow), ws.Follow());

  step(StartupStep::kExtensions, ws.Extensions().RegistryPath());
  // The registry is rewritten only when its Load returns true and writes are allowed.
  if (ws.Extensions().Load(read(ws.Extensions().RegistryPath())) && mend) ws.Extensions().Rewrite();

  step(StartupStep::kDisplayTexts, ws.Path("\\data\\d4.dat"));
  // Display texts are read by folder rather than through `read`, so their problems are not noted.
  LoadDisplayTexts(folder, ws.Texts());

  const std::string models = ws.Path("\\data\\sd8.isd");
  step(StartupStep::kModelCatalogue, models);
  // Without a model catalogue the load stops here; the settings, selection and profiles keep their
  // previous contents.
  if (!ws.Models().Load(read(models))) return StartupResult::kNoModelCatalogue;

  step(StartupStep::kSystemSettings, SystemSettingsPath(folder));
  // The system settings also take the name tables, and they note out-of-range values into the same
  // problems list.
  LoadSystemSettings(read(SystemSettingsPath(folder)), ws.System(), ws.Names(), &problems);

  step(StartupStep::kFactorySettings, FactorySettingsPath(folder));
  LoadFactorySettings(read(FactorySettingsPath(folder)), ws.Factory());

  step(StartupStep::kVariableInits, VariableInitPath(folder));
  LoadVariableInitList(read(VariableInitPath(folder)), ws.VariableInits());

  step(StartupStep::kBuildSelection, BuildSelectionPath(folder));
  ws.Selection() = ReadBuildSelection(read(BuildSelectionPath(folder)));

  const std::string profiles = ws.Path("\\data\\sd7.isd");
  step(StartupStep::kAccessProfiles, profiles);
  // Any profile check other than kOk is reported as kProfileMismatch.
  if (LoadAccessProfiles(read(profiles), ws.Record(), ws.Profiles()) != ProfileCheck::kOk)
    return StartupResult::kProfileMismatch;

  return StartupResult::kOk;
}

}  // namespace zel
