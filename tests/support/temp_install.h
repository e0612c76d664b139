#pragma once
// A temporary installation folder for one test: created empty, made the process's installation
// folder, removed afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>

#include "platform/paths.h"

namespace zel {

class TempInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/zel_install_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    SetInstallFolder(root_);
  }
  void TearDown() override { std::system(("rm -rf '" + root_ + "'").c_str()); }
  // Creates a working folder below the installation folder.
  void MakeWorkingFolder(const char* name) { MakeFolder(InstallPath(root_, name)); }
  std::string root_;
};

}  // namespace zel
