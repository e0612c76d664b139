#pragma once
// The nine working folders directly below the installation folder, in the order start-up creates them.
#include <array>
#include <string>

namespace zel {

inline constexpr std::array<const char*, 9> kWorkingFolders = {
    "\\data", "\\save", "\\build", "\\tmp", "\\doc", "\\dini", "\\tool", "\\Ext", "\\ExtDat"};

// Start-up step 2: creates each missing working folder in order. A folder that cannot be created is
// not reported; a later read or write in it fails on its own terms.
void CreateWorkingFolders(const std::string& install_folder);

}  // namespace zel
