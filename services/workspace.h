#pragma once
// One installation as the editor, zelload and zelc work on it: its folder, the settings images, the
// build selection, the catalogues, the working name tables, the display texts, the extension
// registry and the one set of dirty flags. Made and filled by the start-up load
// (services/startup_load.h), then passed down: nothing below reaches for a process-wide copy. Two
// workspaces on two installations live side by side in one process.
//
// Owned and changed on the window thread. Workers never read it: a build takes a snapshot of what it
// reads (services/build_service.h) before it starts.
#include <cstdint>
#include <memory>
#include <string>

#include "core/dirty_flags.h"
#include "core/program_lines.h"
#include "settings/profile_file.h"

namespace zel {

class NameTables;
class DisplayTexts;
class ExtensionRegistry;
class ModelCatalogue;
class RegisterCatalogue;
struct FactorySettings;
struct SystemSettings;
struct VariableInitList;
struct BuildSelection;
struct FollowTargets;
struct MenuOptions;
struct AccessProfiles;
struct InstallationRecord;
class SettingsTextNames;

class Workspace {
 public:
  // Everything at its built-in defaults, on the installation folder `install_folder` (nothing is read
  // or created until the start-up load runs).
  explicit Workspace(std::string install_folder);
  ~Workspace();
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  const std::string& Folder() const { return folder_; }
  // The folder followed by a relative path written as the suite's files name them ("\data\sd8.isd").
  std::string Path(const std::string& relative) const;

  // Settings images: "\data\sd1.isd", "\data\sd2.isd", "\data\sd3.isd", "\data\sd4.isd" (BIANYI).
  FactorySettings& Factory() { return *factory_; }
  const FactorySettings& Factory() const { return *factory_; }
  SystemSettings& System() { return *system_; }
  const SystemSettings& System() const { return *system_; }
  VariableInitList& VariableInits() { return *variable_inits_; }
  const VariableInitList& VariableInits() const { return *variable_inits_; }
  BuildSelection& Selection() { return *selection_; }
  const BuildSelection& Selection() const { return *selection_; }

  // Catalogues delivered with the installation, access profiles and the installation record.
  ModelCatalogue& Models() { return *models_; }
  const ModelCatalogue& Models() const { return *models_; }
  RegisterCatalogue& Registers() { return *registers_; }
  const RegisterCatalogue& Registers() const { return *registers_; }
  FollowTargets& Follow() { return *follow_; }
  const FollowTargets& Follow() const { return *follow_; }
  MenuOptions& Menus() { return *menus_; }
  const MenuOptions& Menus() const { return *menus_; }
  AccessProfiles& Profiles() { return *profiles_; }
  const AccessProfiles& Profiles() const { return *profiles_; }
  InstallationRecord& Record() { return *record_; }
  const InstallationRecord& Record() const { return *record_; }

  // Instruction, port and extension names (extension names come from Extensions()).
  NameTables& Names() { return *names_; }
  const NameTables& Names() const { return *names_; }
  // The start screen's and about box's texts ("\data\d4.dat").
  DisplayTexts& Texts() { return *texts_; }
  const DisplayTexts& Texts() const { return *texts_; }
  // Registered extension instructions ("\data\sd9.isd", libraries in "\Ext").
  ExtensionRegistry& Extensions() { return *extensions_; }
  const ExtensionRegistry& Extensions() const { return *extensions_; }

  // The program open in the editor page; saving, the build and the debug page read it.
  OpenProgram& Program() { return program_; }
  const OpenProgram& Program() const { return program_; }

  // Controller values the monitor and debug pages share: the feed-rate override last polled (-1: not
  // known, read it again before showing it) and the current coordinate system (-1: temporary).
  double& PolledFeedRate() { return polled_feed_rate_; }
  int32_t& CurrentCoordinateSystem() { return coordinate_system_; }

  // Choices that last while the program runs and no file keeps: how the output diagnosis page
  // switches outputs (true: momentary, false: latch) and the start page the main window opens
  // ("软件启动默认界面": 0 the start screen, 1 the monitor group, 2 the diagnosis group).
  bool& MomentaryOutputs() { return momentary_outputs_; }
  int& StartPage() { return start_page_; }

  // What was changed and not yet saved; the leave hooks clear it.
  DirtyFlags& Dirty() { return dirty_; }
  const DirtyFlags& Dirty() const { return dirty_; }

  // What the last start-up load could not take as it was: damaged or oversized files (never saved
  // over) and values out of range (replaced by their defaults). The window shows them once.
  SettingsProblems& LoadProblems() { return load_problems_; }
  const SettingsProblems& LoadProblems() const { return load_problems_; }

 private:
  std::string folder_;
  std::unique_ptr<FactorySettings> factory_;
  std::unique_ptr<SystemSettings> system_;
  std::unique_ptr<VariableInitList> variable_inits_;
  std::unique_ptr<BuildSelection> selection_;
  std::unique_ptr<ModelCatalogue> models_;
  std::unique_ptr<RegisterCatalogue> registers_;
  std::unique_ptr<FollowTargets> follow_;
  std::unique_ptr<MenuOptions> menus_;
  std::unique_ptr<AccessProfiles> profiles_;
  std::unique_ptr<InstallationRecord> record_;
  std::unique_ptr<ExtensionRegistry> extensions_;
  std::unique_ptr<NameTables> names_;
  std::unique_ptr<DisplayTexts> texts_;
  OpenProgram program_;
  double polled_feed_rate_ = -1;
  int32_t coordinate_system_ = -1;
  bool momentary_outputs_ = false;
  int start_page_ = 0;
  DirtyFlags dirty_;
  SettingsProblems load_problems_;
};

// The names the instruction texts of a program for `program_model` take from the workspace; they
// refer to the workspace, which must outlive them.
SettingsTextNames TextNamesOf(const Workspace& workspace, int32_t program_model);

}  // namespace zel
