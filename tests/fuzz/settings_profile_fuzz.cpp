// Settings files from arbitrary bytes, in memory: the reader, the editing operations and every loader must
// neither crash nor allocate without bound, and a written document must read back as itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/catalogues.h"
#include "settings/factory_settings.h"
#include "settings/profile_file.h"
#include "settings/slave_device.h"
#include "core/name_tables.h"
#include "settings/system_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zel;
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  const ProfileFile file("unused", bytes);
  ProfileFile doc = file;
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

  // One loader per input, chosen by the first byte, on the document as read.
  if (size == 0) return 0;
  switch (data[0] % 8) {
    case 0: {
      FactorySettings fs;
      LoadFactorySettings(file, fs);
      break;
    }
    case 1: {
      SystemSettings ss;
      NameTables names;
      LoadSystemSettings(file, ss, names);
      break;
    }
    case 2: {
      VariableInitList inits;
      LoadVariableInitList(file, inits);
      break;
    }
    case 3:
      ModelCatalogue().Load(file);
      break;
    case 4:
      RegisterCatalogue().Load(file);
      break;
    case 5: {
      FollowTargets follow;
      LoadFollowTargets(file, follow);
      break;
    }
    case 6: {
      MenuOptions menus;
      LoadMenuOptions(file, menus);
      break;
    }
    default: {
      AccessProfiles profiles;
      LoadAccessProfiles(file, InstallationRecord{}, profiles);
      break;
    }
  }
  return 0;
}
