// Feeds arbitrary bytes as a package to the splitter and the written parts to their readers. A split
// must never read outside the file, and a successful one must give back exactly the bytes it holds.
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "compile/package.h"
#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace {

// A private installation folder, made anew for each input and removed after it (libFuzzer ends the
// process without running exit handlers, so nothing may be left for the end).
const std::string& Folder() {
  static const std::string folder = [] {
    const char* base = zel::IsDirectory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string tmpl = std::string(base) + "/zel_fuzz_pkg_XXXXXX";
    std::string dir = mkdtemp(&tmpl[0]) ? tmpl : std::string(base) + "/zel_fuzz_pkg";
    return dir;
  }();
  return folder;
}

struct FolderForOneInput {
  FolderForOneInput() {
    zel::MakeFolder(Folder());
    zel::MakeFolder(zel::TempFolderPath(Folder()));
  }
  ~FolderForOneInput() {
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FolderForOneInput folder;
  const std::string package = zel::JoinPath(Folder(), "p.zelExe");
  // An odd first byte puts a package header of the right format in front of the rest, so that runs
  // reach the size checks instead of stopping at the magic.
  std::vector<uint8_t> file;
  if (size > 0 && (data[0] & 1)) file = {'Q', 'V', 'X', 0, 12, 0, 0, 0, 1, 0, 0, 0};
  if (size > 0) file.insert(file.end(), data + 1, data + size);
  if (FILE* f = std::fopen(package.c_str(), "wb")) {
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
  }

  int result = zel::SplitPackage(Folder(), package, 0x0803, 0x02030000);
  if (result < 0 || result > 5) abort();
  if (result != zel::kSplitOk) {
    if (zel::PathExists(zel::TempFilePath(Folder(), zel::kParameterFileName))) abort();  // a failed split wrote
    return 0;
  }
  std::vector<uint8_t> joined, part;
  for (const char* name : {zel::kParameterFileName, zel::kSystemFileName, zel::kProgramFileName}) {
    zel::ReadFileBytes(zel::TempFilePath(Folder(), name), part);
    joined.insert(joined.end(), part.begin(), part.end());
  }
  if (joined.size() > file.size() - zel::kPackageHeaderSize ||
      !std::equal(joined.begin(), joined.end(), file.begin() + zel::kPackageHeaderSize))
    abort();

  std::vector<uint8_t> payload;
  zel::ReadParameterPayload(zel::TempFolderPath(Folder()), payload);
  zel::ReadSystemPayload(zel::TempFolderPath(Folder()), payload);
  zel::ReadProgramImage(zel::TempFilePath(Folder(), zel::kProgramFileName), payload);
  return 0;
}
