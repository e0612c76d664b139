/*
 * Builds a workspace whose settings, catalogues and registries are heap objects at their defaults,
 * with the extension registry pointed at its file and library folder under the install folder. The
 * name tables ask the registry for extension names each time they need one, so the names follow
 * whatever a later load puts in the registry.
 */
#include "services/workspace.h"

#include "compile/build_selection.h"
#include "core/display_texts.h"
#include "core/name_tables.h"
#include "ext/ext_registry.h"
#include "platform/paths.h"
#include "settings/catalogues.h"
#include "settings/factory_settings.h"
#include "settings/instruction_text_names.h"
#include "settings/system_settings.h"

namespace zel {

// folder_ is declared first, so it is already set when extensions_ calls Path in its initializer.
Workspace::Workspace(std::string install_folder)
    : folder_(std::move(install_folder)),
      factory_(std::make_unique<FactorySettings>()),
      system_(std::make_unique<SystemSettings>()),
      variable_inits_(std::make_unique<VariableInitList>()),
      selection_(std::make_unique<BuildSelection>()),
      models_(std::make_unique<ModelCatalogue>()),
      registers_(std::make_unique<RegisterCatalogue>()),
      follow_(std::make_unique<FollowTargets>()),
      menus_(std::make_unique<MenuOptions>()),
      profiles_(std::make_unique<AccessProfiles>()),
      record_(std::make_unique<InstallationRecord>()),
      extensions_(std::make_unique<ExtensionRegistry>(Path("\\data\\sd9.isd"), Path("\\Ext"))),
      texts_(std::make_unique<DisplayTexts>()) {
  // Extension instructions are named by this workspace's registry, whatever it holds at the time.
  const ExtensionRegistry* registry = extensions_.get();
  // The raw registry pointer stays valid as long as the workspace, which owns the registry and
  // cannot be copied; a code the registry does not know returns false with `name` untouched.
  names_ = std::make_unique<NameTables>([registry](int32_t code, std::string& name) {
    const RegisteredExtension* e = registry->Find(code);
    if (!e) return false;
    name = e->name;
    return true;
  });
}

Workspace::~Workspace() = default;

std::string Workspace::Path(const std::string& relative) const { return InstallPath(folder_, relative); }

SettingsTextNames TextNamesOf(const Workspace& ws, int32_t program_model) {
  // The returned names hold references into the workspace, so it must outlive them.
  return SettingsTextNames(program_model, ws.Names(), ws.Factory(), ws.Models(), ws.Registers(), ws.Follow());
}

}  // namespace zel
