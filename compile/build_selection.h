#pragma once
// The build selection: the package name and the programs of the 16 thread slots (1..8 main thread 1,
// 9..16 main thread 2), kept by the workspace and stored in "<inst>/data/sd4.isd", section BIANYI.
#include <array>
#include <string>

namespace zel {

class ProfileFile;

constexpr int kSlotCount = 16;
constexpr int kSlotsPerThread = 8;
constexpr size_t kBuildNameMaxChars = 63;  // package and program names typed on the build page

struct BuildSelection {
  std::string package_name;                   // without ".zelExe"
  std::array<std::string, kSlotCount> slot_programs;  // slot k + 1 at index k; empty = no program
};

// "<install_folder>/data/sd4.isd".
std::string BuildSelectionPath(const std::string& install_folder);

// Reads a selection file: at most 62 characters per value; missing keys give empty names.
BuildSelection ReadBuildSelection(const std::string& path);
BuildSelection ReadBuildSelection(const ProfileFile& file);  // from a document read before
// Creates the file with its header when missing, replaces section BIANYI by `zelExe` (when the name is
// not empty) and one TH<thread>_<position> key per non-empty slot. False when it cannot be written.
bool WriteBuildSelection(const std::string& path, const BuildSelection& selection);

}  // namespace zel
