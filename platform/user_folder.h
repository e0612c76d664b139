#pragma once
// Where a user's programs and settings live when the suite is installed into a folder the user cannot
// write (a package under /opt/zelworks): ${XDG_DATA_HOME:-$HOME/.local/share}/zelworks, an
// installation folder of its own whose data/ is first filled from the delivered data/ of the programs.
#include <string>

namespace zel {

// ${XDG_DATA_HOME}/zelworks, or $HOME/.local/share/zelworks; empty when neither variable is set.
std::string UserDataFolder();

// Makes `folder` (and its data/) exist and copies each file of `program_folder`/data that its data/
// lacks; files already there are the user's and stay. False when a folder cannot be made or a file
// cannot be copied.
bool PrepareUserInstallation(const std::string& program_folder, const std::string& folder);

// The installation folder for programs in `program_folder`: that folder when this user can write
// it, else UserDataFolder() prepared by PrepareUserInstallation. When no user folder can be made, the
// program folder itself (a later write fails with its own message).
std::string ChooseInstallFolder(const std::string& program_folder);

// Sets XDG_RUNTIME_DIR to a private folder of this user (mode 0700) when it is unset, so that the
// windowing library finds one without complaining. Call before it starts.
void EnsureRuntimeFolder();

}  // namespace zel
