/*
 * Loads the installation's tables and settings in a fixed order at start-up and tells an optional
 * observer about each step before it runs. Each observer call carries the step and, where the step
 * reads a named file, that file's path, so a caller can show progress or name the file that was
 * being read when start-up stopped. Most steps fill global objects, and their results are not
 * checked here. Only the model catalogue and the access profiles can end the sequence early, each
 * with its own result. The installation record is loaded well before the access profiles, which
 * are checked against it.
 */
#include "app/startup_load.h"

#include "compile/build_selection.h"
#include "core/display_texts.h"
#include "core/name_tables.h"
#include "core/working_folders.h"
#include "ext/ext_registry.h"
#include "platform/paths.h"
#include "settings/catalogues.h"
#include "settings/factory_settings.h"
#include "settings/system_settings.h"

namespace zel {

const char* const kStartupFailedText = "文件丢失或出错，无法启动程序！\r\n";

StartupResult RunStartupLoad(const StartupObserver& observer) {
  // The observer may be empty, and then every step is silent. The path defaults to empty for steps
  // that report no file.
  auto step = [&](StartupStep s, const std::string& path = std::string()) {
    if (observer) observer(s, path);
  };

  step(StartupStep::kInstallFolder);
  // Read once and handed to the installation record load below.
  const std::string folder = InstallFolder();

  step(StartupStep::kWorkingFolders);
  CreateWorkingFolders();

  step(StartupStep::kNameTables);
  ResetNameTables();

  step(StartupStep::kInstallationRecord);
  // Must come before the access profiles at the end, which are checked against this same record.
  LoadInstallationRecord(folder, GlobalInstallationRecord());

  const std::string registers = InstallPath("\\data\\sd6.isd");
  step(StartupStep::kRegisterCatalogue, registers);
  GlobalRegisterCatalogue().Load(registers);

  const std::string menus = InstallPath("\\data\\zelCtr.ini");
  step(StartupStep::kMenuOptions, menus);
  LoadMenuOptions(menus, GlobalMenuOptions());

  const std::string follow = InstallPath("\\data\\sd5.isd");
  step(StartupStep::kFollowTargets, follow);
  LoadFollowTargets(follow, GlobalFollowTargets());

  // The path goes to the observer only; LoadExtensionRegistry is called without it.
  step(StartupStep::kExtensions, InstallPath("\\data\\sd9.isd"));
  LoadExtensionRegistry();

  step(StartupStep::kDisplayTexts, InstallPath("\\data\\d4.dat"));
  LoadDisplayTexts();

  const std::string models = InstallPath("\\data\\sd8.isd");
  step(StartupStep::kModelCatalogue, models);
  // A catalogue that fails to load ends start-up here, so none of the settings after it are
  // loaded.
  if (!GlobalModelCatalogue().Load(models)) return StartupResult::kNoModelCatalogue;

  step(StartupStep::kSystemSettings, SystemSettingsPath());
  LoadSystemSettings();

  step(StartupStep::kFactorySettings, FactorySettingsPath());
  LoadFactorySettings();

  step(StartupStep::kVariableInits, VariableInitPath());
  LoadVariableInitList();

  step(StartupStep::kBuildSelection, BuildSelectionPath());
  LoadBuildSelection();

  const std::string profiles = InstallPath("\\data\\sd7.isd");
  step(StartupStep::kAccessProfiles, profiles);
  // Any result other than kOk ends start-up as kProfileMismatch.
  if (LoadAccessProfiles(profiles, GlobalInstallationRecord(), GlobalAccessProfiles()) != ProfileCheck::kOk)
    return StartupResult::kProfileMismatch;

  return StartupResult::kOk;
}

}  // namespace zel
