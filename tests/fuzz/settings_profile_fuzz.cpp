// Settings files from arbitrary bytes: the reader, the editing operations and every loader must
// neither crash nor allocate without bound, and a written document must read back as itself.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "settings/catalogues.h"
#include "settings/factory_settings.h"
#include "settings/profile_file.h"
#include "settings/slave_device.h"
#include "core/name_tables.h"
#include "settings/system_settings.h"

namespace {

// One scratch file per fuzzing process, removed when it ends.
struct Scratch {
  std::string path = "/tmp/zel_settings_fuzz_" + std::to_string(getpid()) + ".isd";
  ~Scratch() { unlink(path.c_str()); }
};

const std::string& ScratchFile() {
  static const Scratch scratch;
  return scratch.path;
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

  // One loader per input, chosen by the first byte, reading the bytes from a scratch file.
  if (size == 0) return 0;
  {
    std::ofstream out(ScratchFile(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
  }
  const std::string& path = ScratchFile();
  switch (data[0] % 8) {
    case 0: {
      FactorySettings fs;
      LoadFactorySettings(path, fs);
      break;
    }
    case 1: {
      SystemSettings ss;
      NameTables names;
      LoadSystemSettings(path, ss, names);
      break;
    }
    case 2: {
      VariableInitList inits;
      LoadVariableInitList(path, inits);
      break;
    }
    case 3:
      ModelCatalogue().Load(path);
      break;
    case 4:
      RegisterCatalogue().Load(path);
      break;
    case 5: {
      FollowTargets follow;
      LoadFollowTargets(path, follow);
      break;
    }
    case 6: {
      MenuOptions menus;
      LoadMenuOptions(path, menus);
      break;
    }
    default: {
      AccessProfiles profiles;
      LoadAccessProfiles(path, InstallationRecord{}, profiles);
      break;
    }
  }
  return 0;
}
