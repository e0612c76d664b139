#include "platform/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/paths.h"

namespace zel {
namespace {

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/zel_file_XXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }
  std::string dir_;
};

TEST_F(FileTest, AtomicWriteReplacesAndKeepsMode) {
  std::string path = dir_ + "/f";
  ASSERT_TRUE(WriteFileAtomic(path, std::string("one")));
  chmod(path.c_str(), 0755);
  ASSERT_TRUE(WriteFileAtomic(path, std::string("second")));
  std::string text;
  ASSERT_EQ(ReadFileText(path, text), ReadResult::kOk);
  EXPECT_EQ(text, "second");
  struct stat st;
  stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
}

TEST_F(FileTest, WriteIntoMissingFolderFailsAndLeavesNothing) {
  EXPECT_FALSE(WriteFileAtomic(dir_ + "/missing/f", std::string("x")));
  EXPECT_FALSE(WriteFileAtomic(dir_, std::string("x")));  // a folder is not replaced
  EXPECT_TRUE(IsDirectory(dir_));
}

TEST_F(FileTest, ReadRefusesOversizedFilesAndFolders) {
  std::string path = dir_ + "/big";
  ASSERT_TRUE(WriteFileAtomic(path, std::string(100, 'x')));
  std::vector<uint8_t> bytes;
  EXPECT_EQ(ReadFileBytes(path, bytes, 99), ReadResult::kTooLarge);
  EXPECT_EQ(ReadFileBytes(dir_, bytes), ReadResult::kCannotOpen);
  EXPECT_EQ(ReadFileBytes(dir_ + "/none", bytes), ReadResult::kCannotOpen);
}

TEST_F(FileTest, StaleTemporaryFilesOfEndedProcessesAreRemoved) {
  // A process id that has certainly ended: a child that exited and was reaped.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  const std::string dead = std::to_string(child), alive = std::to_string(getpid());
  const struct {
    std::string name;
    bool removed;
  } cases[] = {
      {"sd2.isd.tmp" + dead, true},
      {"P1.ilc.tmp" + dead, true},
      {"sd2.isd", false},                // the file the write was replacing
      {"sd1.isd.tmp" + alive, false},    // a write of a running process
      {"notes.tmpx", false},
      {".tmp" + dead, false},
      {"a.tmp", false},
  };
  for (const auto& c : cases) ASSERT_TRUE(WriteFileAtomic(dir_ + "/" + c.name, std::string("x"))) << c.name;
  ASSERT_EQ(mkdir((dir_ + "/folder.tmp" + dead).c_str(), 0755), 0);  // only files go
  EXPECT_EQ(RemoveStaleTemporaryFiles(dir_), 2);
  for (const auto& c : cases) EXPECT_EQ(access((dir_ + "/" + c.name).c_str(), F_OK) != 0, c.removed) << c.name;
  EXPECT_EQ(access((dir_ + "/folder.tmp" + dead).c_str(), F_OK), 0);
  EXPECT_EQ(RemoveStaleTemporaryFiles(dir_ + "/none"), 0);
}

TEST(Paths, BackslashPathsBecomeInstallationPaths) {
  SetInstallFolder("/opt/zel/");
  EXPECT_EQ(InstallPath("\\data\\sd8.isd"), "/opt/zel/data/sd8.isd");
  EXPECT_EQ(InstallPath("save/a.ilc"), "/opt/zel/save/a.ilc");
}

TEST(Paths, UnsafeNamesAreRefused) {
  for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b"}) EXPECT_FALSE(IsSafeFileName(bad)) << bad;
  EXPECT_FALSE(IsSafeFileName(std::string("a\0b", 3)));
  for (const char* control : {"a\nb", "a\rb", "a\tb", "\x1b[31m", "a\x7f"})
    EXPECT_FALSE(IsSafeFileName(control)) << int(control[1]);
  for (const char* good : {"prog", "程序1", "..x", "a.b"}) EXPECT_TRUE(IsSafeFileName(good)) << good;
}

}  // namespace
}  // namespace zel
