#include "platform/file.h"

#include <gtest/gtest.h>

#include <filesystem>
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

// The text and permission bits of a file.
void ExpectFile(const std::string& path, const std::string& expected_text, unsigned expected_mode) {
  std::string text;
  ASSERT_EQ(ReadFileText(path, text), ReadResult::kOk);
  EXPECT_EQ(text, expected_text);
  struct stat st;
  stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, expected_mode);
}

TEST_F(FileTest, AtomicWriteReplacesAndKeepsMode) {
  std::string path = dir_ + "/f";
  ASSERT_TRUE(WriteFileAtomic(path, std::string("one")));
  chmod(path.c_str(), 0755);
  ASSERT_TRUE(WriteFileAtomic(path, std::string("second")));
  ExpectFile(path, "second", 0755u);
}

// A file made read-only is not replaced, even by root, and keeps its bytes and mode.
TEST_F(FileTest, AReadOnlyFileIsNotReplaced) {
  const std::string path = dir_ + "/sd2.isd";
  ASSERT_TRUE(WriteFileAtomic(path, std::string("mine")));
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  EXPECT_FALSE(WriteFileAtomic(path, std::string("theirs")));
  ExpectFile(path, "mine", 0444u);
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string(), "sd2.isd");  // no temporary file left either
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
      {".zelw-" + dead + "-0.sd2.isd", true},
      {".zelw-" + dead + "-17.P1.ilc", true},
      {"sd2.isd", false},                          // the file the write was replacing
      {".zelw-" + alive + "-3.sd1.isd", false},    // a write of a running process
      // Users' files, whatever their names look like.
      {"notes.tmp4000002", false},
      {"sd2.isd.tmp" + dead, false},
      {".zelw-" + dead + ".x", false},
      {".zelw-" + dead + "-1.", false},
      {"zelw-" + dead + "-1.a", false},
  };
  for (const auto& c : cases) ASSERT_TRUE(WriteFileAtomic(dir_ + "/" + c.name, std::string("x"))) << c.name;
  // A killed demo installation's scratch folder is ours too; a user's folder named like the old
  // scratch folders is not.
  ASSERT_EQ(mkdir((dir_ + "/.zelw-" + dead + "-0.demo").c_str(), 0755), 0);
  ASSERT_TRUE(WriteFileAtomic(dir_ + "/.zelw-" + dead + "-0.demo/data", std::string("x")));
  ASSERT_EQ(mkdir((dir_ + "/DIR.tmp" + dead).c_str(), 0755), 0);
  EXPECT_EQ(RemoveStaleTemporaryFiles(dir_), 3);
  for (const auto& c : cases) EXPECT_EQ(access((dir_ + "/" + c.name).c_str(), F_OK) != 0, c.removed) << c.name;
  EXPECT_NE(access((dir_ + "/.zelw-" + dead + "-0.demo").c_str(), F_OK), 0);
  EXPECT_EQ(access((dir_ + "/DIR.tmp" + dead).c_str(), F_OK), 0);
  EXPECT_EQ(RemoveStaleTemporaryFiles(dir_ + "/none"), 0);
  // The names of this process's own temporary files are recognised as its own.
  EXPECT_EQ(OwnTemporaryOwner(OwnTemporaryPath(dir_, "a.ilc").substr(dir_.size() + 1)), long(getpid()));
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
