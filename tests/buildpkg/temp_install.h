#pragma once
// A throw-away installation folder for one test: the working folders below a mkdtemp folder, made the
// installation folder for the test's duration and removed afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/paths.h"
#include "settings/catalogues.h"
#include "tests/support/temp_install.h"

namespace zel {

class TempInstallTest : public TempInstall {
 protected:
  void SetUp() override {
    TempInstall::SetUp();
    for (const char* sub : {"data", "save", "build", "tmp"}) MakeWorkingFolder(sub);
  }

  // A model catalogue of 3-, 6- and (damaged) 20-axis controllers, written into the installation and
  // loaded into `models`.
  void LoadTestCatalogue(ModelCatalogue& models) {
    const std::string text =
        "[TYPEINFO]\r\nnum=1\r\nxilie0=Test\r\n"
        "[TEST]\r\nnum=3\r\ntype0=803\r\ntype1=806\r\ntype2=820\r\n"
        "[ZEL0803]\r\nnaxis=3\r\nin=16\r\nout=16\r\n"
        "[ZEL0806]\r\nnaxis=6\r\nin=32\r\nout=32\r\n"
        "[ZEL0820]\r\nnaxis=20\r\nin=32\r\nout=48\r\n";
    ASSERT_TRUE(WriteFileAtomic(Path("data/sd8.isd"), text));
    ASSERT_TRUE(models.Load(Path("data/sd8.isd")));
  }

  std::string Path(const std::string& relative) const { return JoinPath(root_, relative); }
  void Put(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    ASSERT_TRUE(WriteFileAtomic(Path(relative), bytes));
  }
  std::vector<uint8_t> Get(const std::string& relative) const {
    std::vector<uint8_t> bytes;
    ReadFileBytes(Path(relative), bytes);
    return bytes;
  }

};

}  // namespace zel
