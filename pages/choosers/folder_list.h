#pragma once
// The files of one folder with a given extension, as the choosers and lists of the editor show them.
#include <string>
#include <vector>

namespace zel {

// The names of the regular files in `folder` whose name ends in `extension` (".ilc"), without it,
// sorted. A missing folder gives an empty list.
std::vector<std::string> FileNamesWithExtension(const std::string& folder, const std::string& extension);

}  // namespace zel
