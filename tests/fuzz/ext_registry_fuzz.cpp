// Registrations files of any content, in memory: loading must end, keep only codes from 512 up, and the
// entries written back must load as the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ext/ext_registry.h"
#include "platform/profile_file.h"

namespace {

// A place that does not exist: nothing is ever written there.
constexpr const char* kNowhere = "/nonexistent/zel-fuzz/sd9.isd";
constexpr const char* kNoLibraries = "/nonexistent/zel-fuzz/Ext";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  zel::ExtensionRegistry registry(kNowhere, kNoLibraries);
  registry.Load(zel::ProfileFile(kNowhere, bytes));
  for (const zel::RegisteredExtension& e : registry.Entries()) {
    if (e.code < zel::kFirstExtensionCode) abort();
  }
  zel::ProfileFile written(kNowhere, bytes);
  registry.WriteTo(written);
  zel::ExtensionRegistry again(kNowhere, kNoLibraries);
  again.Load(zel::ProfileFile(kNowhere, written.Serialize()));
  if (!(again.Entries() == registry.Entries())) abort();
  return 0;
}
