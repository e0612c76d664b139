// Update packages from arbitrary bytes: parsing never reads outside the buffer, and every accepted
// entry names a path inside the installation folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "update/update_package.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);  // exact size, so any overread is caught
  std::vector<zel::PackageEntry> entries;
  if (zel::ParsePackage(bytes.data(), bytes.size(), entries) != zel::InstallResult::kOk) return 0;
  for (const zel::PackageEntry& e : entries) {
    const std::string& p = e.path;
    if (p.empty() || p.front() == '/' || p.back() == '/') __builtin_trap();
    if (p == ".." || p.rfind("../", 0) == 0 || p.find("/../") != std::string::npos ||
        (p.size() >= 3 && p.compare(p.size() - 3, 3, "/..") == 0))
      __builtin_trap();
    if (p.find('\\') != std::string::npos || p.find('\0') != std::string::npos) __builtin_trap();
    if (e.size && (e.data < bytes.data() || e.data + e.size > bytes.data() + bytes.size())) __builtin_trap();
  }
  return 0;
}
