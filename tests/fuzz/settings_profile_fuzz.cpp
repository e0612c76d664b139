// Settings files from arbitrary bytes: the reader, the editing operations and every loader must
// neither crash nor allocate without bound, and a written document must read back as itself.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file.h"
#include "settings/catalogues.h"
#include "settings/factory_settings.h"
#include "settings/profile_file.h"
#include "settings/slave_device.h"
#include "settings/system_settings.h"

namespace {

const std::string& ScratchFile() {
  static const std::string path = "/tmp/zel_settings_fuzz_" + std::to_string(getpid()) + ".isd";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zel;
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  ProfileFile doc("unused", bytes);
  doc.ReadInt("USUA", "a0_axisMap", 0);
  doc.ReadReal("AIO", "a0_plim", "1.0", 0.0);
  doc.ReadString("CMD", "Name_1", "", 30);
  // Normalised once, a document is a fixed point of reading and writing.
  const std::string once = doc.Serialize();
  if (ProfileFile("unused", once).Serialize() != once) __builtin_trap();
  doc.WriteValue("USUA", "a0_axisName", bytes.substr(0, 40));
  doc.DeleteSection("INLOCK");
  doc.WriteValue("INLOCK", "num", "1");
  const std::string edited = doc.Serialize();
  ProfileFile reread("unused", edited);
  if (reread.ReadInt("INLOCK", "num", 0) != 1 || reread.Serialize() != edited) __builtin_trap();

  WriteFileAtomic(ScratchFile(), bytes);
  FactorySettings fs;
  LoadFactorySettings(ScratchFile(), fs);
  SystemSettings ss;
  LoadSystemSettings(ScratchFile(), ss);
  VariableInitList inits;
  LoadVariableInitList(ScratchFile(), inits);
  ModelCatalogue models;
  models.Load(ScratchFile());
  RegisterCatalogue registers;
  registers.Load(ScratchFile());
  FollowTargets follow;
  LoadFollowTargets(ScratchFile(), follow);
  MenuOptions menus;
  LoadMenuOptions(ScratchFile(), menus);
  AccessProfiles profiles;
  LoadAccessProfiles(ScratchFile(), InstallationRecord{}, profiles);
  return 0;
}
