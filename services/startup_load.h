#pragma once
// The start-up load of the editor, zelload and zelc: working folders, name tables, installation
// record, catalogues and settings of one installation, in their fixed order, into a workspace, before
// any page is shown.
#include <functional>
#include <string>

namespace zel {

class Workspace;

// The steps in their order (numbered as the start-up sequence counts them).
enum class StartupStep {
  kInstallFolder = 1,
  kWorkingFolders = 2,
  kNameTables = 3,
  kInstallationRecord = 4,
  kRegisterCatalogue = 5,
  kMenuOptions = 6,
  kFollowTargets = 7,
  kExtensions = 8,
  kDisplayTexts = 9,
  kModelCatalogue = 10,
  kSystemSettings = 11,
  kFactorySettings = 12,
  kVariableInits = 13,
  kBuildSelection = 14,
  kAccessProfiles = 15,
  kMenus = 16,
};

enum class StartupResult {
  kOk,
  kNoModelCatalogue,  // the model catalogue lists no controller model
  kProfileMismatch,   // the access profiles disagree with the installation record
};

// Told of each step just before it runs, with the file it reads (empty for steps without one).
using StartupObserver = std::function<void(StartupStep step, const std::string& path)>;

// What the start-up load may change in the installation. kMend: it creates missing working folders,
// removes what killed programs of this suite left there, registers the installation in the registry
// store and rewrites an extension registry whose entries it dropped. kReadOnly (commands that only
// read): it changes no file and no folder, in the installation or the registry store.
enum class StartupWrites { kMend, kReadOnly };

// Runs steps 1 to 15 in order on the installation folder of `workspace`, filling it; building the
// page-group menus (step 16) is left to the main window. Stops at the first failing step. Files that
// could not be taken as they are end up in workspace.LoadProblems() for the window to show.
StartupResult RunStartupLoad(Workspace& workspace, const StartupObserver& observer = {},
                             StartupWrites writes = StartupWrites::kMend);

// What the main window shows before it closes when the start-up load fails.
extern const char* const kStartupFailedText;

}  // namespace zel
