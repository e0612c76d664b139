#include "core/working_folders.h"

#include <gtest/gtest.h>

#include "tests/support/temp_install.h"

namespace zel {
namespace {

using WorkingFolders = TempInstall;

TEST_F(WorkingFolders, EmptyInstallationGetsAllNineFolders) {
  CreateWorkingFolders(root_);
  for (const char* name : {"data", "save", "build", "tmp", "doc", "dini", "tool", "Ext", "ExtDat"})
    EXPECT_TRUE(IsDirectory(root_ + "/" + name)) << name;
  CreateWorkingFolders(root_);  // existing folders are left alone
  EXPECT_TRUE(IsDirectory(root_ + "/ExtDat"));
}

TEST_F(WorkingFolders, NonAsciiInstallationPath) {
  std::string inner = root_ + "/安装 目录";
  ASSERT_TRUE(MakeFolder(inner));
  CreateWorkingFolders(inner);
  EXPECT_TRUE(IsDirectory(inner + "/save"));
}

TEST_F(WorkingFolders, AFolderThatCannotBeMadeIsSkippedSilently) {
  // A plain file where "tmp" should be: that folder fails, the others are still made.
  ASSERT_TRUE(std::system(("touch '" + root_ + "/tmp'").c_str()) == 0);
  CreateWorkingFolders(root_);
  EXPECT_FALSE(IsDirectory(root_ + "/tmp"));
  EXPECT_TRUE(IsDirectory(root_ + "/doc"));
  EXPECT_TRUE(IsDirectory(root_ + "/ExtDat"));
}

}  // namespace
}  // namespace zel
