/*
 * Reads a folder with opendir and readdir, keeps names that end in the extension and are not
 * directories, strips the extension and sorts the rest byte-wise.
 */
#include "pages/choosers/folder_list.h"

#include <dirent.h>

#include <algorithm>

#include "platform/paths.h"

namespace zel {

std::vector<std::string> FileNamesWithExtension(const std::string& folder, const std::string& extension) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string file = entry->d_name;
    // A file named only the extension, such as ".ilc", is skipped, since it would give an empty
    // name.
    if (file.size() <= extension.size() ||
        file.compare(file.size() - extension.size(), extension.size(), extension) != 0)
      continue;
    if (IsDirectory(JoinPath(folder, file))) continue;
    names.push_back(file.substr(0, file.size() - extension.size()));
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace zel
