// Feeds arbitrary bytes as a package to the splitter and the written parts to their readers. A split
// must never read outside the file, and a successful one must give back exactly the bytes it holds.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "build/package.h"
#include "core/link_state.h"
#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace {

const std::string& Folder() {
  static const std::string folder = [] {
    char tmpl[] = "/tmp/zel_fuzz_pkg_XXXXXX";
    std::string dir = mkdtemp(tmpl) ? tmpl : "/tmp";
    zel::MakeFolder(zel::JoinPath(dir, "tmp"));
    zel::SetInstallFolder(dir);
    zel::LinkState state;
    state.connected = true;
    state.model_id = 0x0803;
    state.firmware = 0x02030000;
    zel::SetLinkState(state);
    return dir;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string package = zel::JoinPath(Folder(), "p.zelExe");
  for (const char* part : {zel::kParameterFileName, zel::kSystemFileName, zel::kProgramFileName})
    zel::RemoveFile(zel::TempFilePath(part));
  zel::WriteFileAtomic(package, data, size);

  int result = zel::SplitPackage(package, 0x0803);
  if (result < 0 || result > 5) abort();
  if (result != zel::kSplitOk) {
    if (zel::PathExists(zel::TempFilePath(zel::kParameterFileName))) abort();  // a failed split wrote
    return 0;
  }
  std::vector<uint8_t> joined, part;
  for (const char* name : {zel::kParameterFileName, zel::kSystemFileName, zel::kProgramFileName}) {
    zel::ReadFileBytes(zel::TempFilePath(name), part);
    joined.insert(joined.end(), part.begin(), part.end());
  }
  if (joined.size() > size - zel::kPackageHeaderSize ||
      !std::equal(joined.begin(), joined.end(), data + zel::kPackageHeaderSize))
    abort();

  std::vector<uint8_t> payload;
  zel::ReadParameterPayload(zel::TempFolderPath(), payload);
  zel::ReadSystemPayload(zel::TempFolderPath(), payload);
  zel::ReadProgramImage(zel::TempFilePath(zel::kProgramFileName), payload);
  return 0;
}
