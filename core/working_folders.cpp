/*
 * Joins each working folder name to the install folder through InstallPath and makes that folder
 * only when PathExists reports it missing.
 */
#include "core/working_folders.h"

#include "platform/paths.h"

namespace zel {

void CreateWorkingFolders(const std::string& install_folder) {
  for (const char* folder : kWorkingFolders) {
    std::string path = InstallPath(install_folder, folder);
    if (!PathExists(path)) MakeFolder(path);
  }
}

}  // namespace zel
