/*
 * Maps a build selection to and from the BIANYI section of a profile file. Reading takes each key
 * with an empty default and a 62-character cap, so a missing key gives an empty name. Writing
 * rebuilds the whole section and stores only non-empty values, so a slot cleared since the last
 * save leaves no key behind.
 */
#include "compile/build_selection.h"

#include "platform/paths.h"
#include "settings/profile_file.h"

namespace zel {

namespace {

constexpr const char* kSection = "BIANYI";
constexpr const char* kPackageKey = "zelExe";
constexpr size_t kStoredValueMaxChars = 62;

// "TH%d_%d": thread 0 or 1, position 0..7 within the thread.
std::string SlotKey(int slot) {
  // Slot 11, for example, gives "TH1_3": thread 11 / 8 = 1, position 11 % 8 = 3.
  return "TH" + std::to_string(slot / kSlotsPerThread) + "_" + std::to_string(slot % kSlotsPerThread);
}

}  // namespace

std::string BuildSelectionPath(const std::string& install_folder) {
  return InstallPath(install_folder, "\\data\\sd4.isd");
}

// Opens the file as a profile document and reads it through the overload below.
BuildSelection ReadBuildSelection(const std::string& path) { return ReadBuildSelection(ProfileFile(path)); }

BuildSelection ReadBuildSelection(const ProfileFile& file) {
  BuildSelection selection;
  selection.package_name = file.ReadString(kSection, kPackageKey, "", kStoredValueMaxChars);
  for (int slot = 0; slot < kSlotCount; ++slot)
    selection.slot_programs[size_t(slot)] = file.ReadString(kSection, SlotKey(slot), "", kStoredValueMaxChars);
  return selection;
}

bool WriteBuildSelection(const std::string& path, const BuildSelection& selection) {
  return EditSettingsFile(path, SettingsHeader::kBuild, [&](ProfileFile& file) {
    // Dropping the section first removes the keys of slots that are now empty; only the values
    // written below remain.
    file.DeleteSection(kSection);
    if (!selection.package_name.empty()) file.WriteValue(kSection, kPackageKey, selection.package_name);
    for (int slot = 0; slot < kSlotCount; ++slot) {
      const std::string& name = selection.slot_programs[size_t(slot)];
      if (!name.empty()) file.WriteValue(kSection, SlotKey(slot), name);
    }
  });
}

}  // namespace zel
