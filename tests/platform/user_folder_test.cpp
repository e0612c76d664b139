// The user's own installation folder beside a package installation the user cannot write.
#include "platform/user_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/file.h"
#include "platform/paths.h"
#include "tests/support/unprivileged.h"

namespace zel {
namespace {

class UserFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/zel_user_folder_XXXXXX";
    dir_ = mkdtemp(tmpl);
    // mkdtemp makes the folder 0700; 0755 lets the "nobody" user pass through it in
    // ReadOnlyProgramFolderSendsTheUserToTheirOwnFolder.
    chmod(dir_.c_str(), 0755);
    programs_ = dir_ + "/opt";
    ASSERT_TRUE(MakeFolder(programs_));
    ASSERT_TRUE(MakeFolder(programs_ + "/data"));
    // The subfolder shows later that preparing copies only files, not folders.
    ASSERT_TRUE(MakeFolder(programs_ + "/data/sub"));
    ASSERT_TRUE(WriteFileAtomic(programs_ + "/data/sd8.isd", std::string("delivered models")));
    ASSERT_TRUE(WriteFileAtomic(programs_ + "/data/ports.ini", std::string("delivered ports")));
    // The tests change both variables, so their values are saved here; an unset variable leaves
    // the slot empty, and TearDown then removes it again.
    SaveEnv("XDG_DATA_HOME", saved_xdg_);
    SaveEnv("HOME", saved_home_);
  }
  void TearDown() override {
    RestoreEnv("XDG_DATA_HOME", saved_xdg_);
    RestoreEnv("HOME", saved_home_);
    std::system(("rm -rf " + dir_).c_str());
  }
  static void SaveEnv(const char* name, std::optional<std::string>& slot) {
    const char* v = getenv(name);
    if (v) slot = v;
  }
  static void RestoreEnv(const char* name, const std::optional<std::string>& slot) {
    if (slot) setenv(name, slot->c_str(), 1);
    else unsetenv(name);
  }
  static std::string Read(const std::string& path) {
    std::string text;
    // The "<missing>" text makes a failed EXPECT_EQ show an absent file instead of an empty
    // string.
    return ReadFileText(path, text) == ReadResult::kOk ? text : "<missing>";
  }

  std::string dir_, programs_;
  std::optional<std::string> saved_xdg_, saved_home_;
};

TEST_F(UserFolderTest, FolderFollowsTheDataHomeVariables) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string expected;
  } cases[] = {
      {"/srv/data", "/home/ann", "/srv/data/zelworks"},
      {nullptr, "/home/ann", "/home/ann/.local/share/zelworks"},
      {"", "/home/ann", "/home/ann/.local/share/zelworks"},
      {"relative/data", "/home/ann", "/home/ann/.local/share/zelworks"},  // only absolute paths count
      {nullptr, nullptr, ""},
  };
  // An empty or relative XDG_DATA_HOME falls back to HOME/.local/share; with neither variable
  // there is no folder and the result is empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    EXPECT_EQ(UserDataFolder(), c.expected);
  }
}

TEST_F(UserFolderTest, PreparingCopiesDeliveredFilesAndKeepsTheUsersOwn) {
  const std::string user = dir_ + "/home/.local/share/zelworks";
  // The folders above the user folder do not exist yet, and preparing creates them.
  ASSERT_TRUE(PrepareUserInstallation(programs_, user));
  EXPECT_EQ(Read(user + "/data/sd8.isd"), "delivered models");
  EXPECT_EQ(Read(user + "/data/ports.ini"), "delivered ports");
  EXPECT_FALSE(PathExists(user + "/data/sub"));

  ASSERT_TRUE(WriteFileAtomic(user + "/data/ports.ini", std::string("the user's ports")));
  // A second preparation leaves a file the user already has untouched.
  ASSERT_TRUE(PrepareUserInstallation(programs_, user));
  EXPECT_EQ(Read(user + "/data/ports.ini"), "the user's ports");
}

TEST_F(UserFolderTest, WritableProgramFolderIsTheInstallation) {
  // A program folder the user can write is used as it is.
  EXPECT_EQ(ChooseInstallFolder(programs_), programs_);
}

TEST_F(UserFolderTest, ReadOnlyProgramFolderSendsTheUserToTheirOwnFolder) {
  if (!test::RunningAsRoot()) GTEST_SKIP() << "needs root to run as a user who cannot write the programs";
  const std::string data_home = dir_ + "/home";
  ASSERT_TRUE(MakeFolder(data_home));
  // "nobody" must own the data home to create its zelworks folder there.
  ASSERT_EQ(chown(data_home.c_str(), test::NobodyUid(), test::NobodyGid()), 0);
  setenv("XDG_DATA_HOME", data_home.c_str(), 1);
  const std::string programs = programs_;
  // As "nobody" the program folder cannot be written, so the user folder is prepared, filled with
  // the delivered files, and returned.
  EXPECT_EQ(test::RunAsNobody([programs] { return ChooseInstallFolder(programs); }), data_home + "/zelworks");
  EXPECT_EQ(Read(data_home + "/zelworks/data/sd8.isd"), "delivered models");

  // Without a place of its own the user stays on the program folder; writes there fail later.
  setenv("XDG_DATA_HOME", (dir_ + "/opt/locked").c_str(), 1);
  // opt/locked does not exist and "nobody" cannot create it in opt, so the program folder is
  // returned.
  EXPECT_EQ(test::RunAsNobody([programs] { return ChooseInstallFolder(programs); }), programs_);
}

}  // namespace
}  // namespace zel
