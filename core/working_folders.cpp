#include "core/working_folders.h"

#include "platform/paths.h"

namespace zel {

void CreateWorkingFolders() {
  for (const char* folder : kWorkingFolders) {
    std::string path = InstallPath(folder);
    if (!PathExists(path)) MakeFolder(path);
  }
}

}  // namespace zel
