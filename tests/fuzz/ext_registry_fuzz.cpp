// Registrations files of any content: loading must end, keep only codes from 512 up, and a rewrite must
// load back as the same entries.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ext/ext_registry.h"
#include "platform/file.h"

namespace {

// A plain array, so the clean-up at exit never sees a destroyed string.
char g_folder[] = "/tmp/zel_ext_fuzz_XXXXXX";

std::string Folder() {
  static const bool made = [] {
    if (!mkdtemp(g_folder)) return false;
    std::atexit([] { std::system((std::string("rm -rf '") + g_folder + "'").c_str()); });
    return true;
  }();
  return made ? std::string(g_folder) : std::string("/tmp");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = Folder() + "/sd9.isd";
  if (!zel::WriteFileAtomic(path, data, size)) return 0;
  zel::ExtensionRegistry registry(path, Folder() + "/Ext");
  registry.Load();
  for (const zel::RegisteredExtension& e : registry.Entries()) {
    if (e.code < zel::kFirstExtensionCode) abort();
  }
  registry.Rewrite();
  zel::ExtensionRegistry again(path, Folder() + "/Ext");
  again.Load();
  if (!(again.Entries() == registry.Entries())) abort();
  return 0;
}
