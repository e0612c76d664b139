// The password pages without their windows: the download password's checks and the bytes each
// character becomes, the page passwords changed, saved when the page is left and asked for by the
// gate afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "core/dirty_flags.h"
#include "pages/relations/password_presenters.h"
#include "platform/paths.h"
#include "tests/support/temp_install.h"

namespace zel {
namespace {

// The table pins the order of the checks. Connection comes first, then the old password's length,
// then the new password's length, then the confirmation; "only confirm typed" gets the length
// refusal, not the mismatch one. Lengths 0 and 8 pass and 7 and 9 are refused, and an empty
// refusal string means the change is accepted.
TEST(DownloadPasswordChecks, RefusalsInTheirOrder) {
  struct Case {
    const char* name;
    bool connected;
    const char* old_password;
    const char* new_password;
    const char* confirm;
    std::string refusal;
  } cases[] = {
      {"not connected", false, "", "12345678", "12345678", "设备没有连接！"},
      {"old of 7", true, "1234567", "12345678", "12345678", "下载密码错误！"},
      {"old of 9", true, "123456789", "", "", "下载密码错误！"},
      {"new of 7", true, "", "1234567", "1234567", "新密码长度错误！"},
      {"new of 9", true, "", "123456789", "123456789", "新密码长度错误！"},
      {"only confirm typed", true, "", "", "12345678", "新密码长度错误！"},
      {"confirm differs", true, "", "12345678", "12345679", "2次输入的新密码不相同！"},
      {"confirm empty", true, "", "12345678", "", "2次输入的新密码不相同！"},
      {"set", true, "", "12345678", "12345678", ""},
      {"clear", true, "abcdefgh", "", "", ""},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh change, so nothing filled in by an earlier accepted case can carry
    // over.
    DownloadPasswordChange change;
    EXPECT_EQ(CheckDownloadPasswordChange(c.connected, c.old_password, c.new_password, c.confirm, change), c.refusal)
        << c.name;
  }
}

// Each character becomes one byte. "abcdefgh" gives its ASCII codes 0x61 to 0x68, and 密 (U+5BC6)
// gives 0xC6, so 8 characters always make 8 bytes whatever their code points.
TEST(DownloadPasswordChecks, CharactersBecomeTheirLowBytes) {
  DownloadPasswordChange change;
  // 密 is U+5BC6, 码 U+7801: eight characters, each sent as the low byte of its code.
  ASSERT_EQ(CheckDownloadPasswordChange(true, "abcdefgh", "密码123456", "密码123456", change), "");
  EXPECT_TRUE(change.set);
  const DownloadPassword old_bytes{{0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68}};
  const DownloadPassword new_bytes{{0xC6, 0x01, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36}};
  EXPECT_EQ(change.old_password, old_bytes);
  EXPECT_EQ(change.new_password, new_bytes);

  // The same change object is reused, so this call must clear both byte arrays and the set flag
  // that the previous call filled. Comparing with default-constructed passwords shows it does.
  ASSERT_EQ(CheckDownloadPasswordChange(true, "", "", "", change), "");
  EXPECT_FALSE(change.set);
  EXPECT_EQ(change.old_password, DownloadPassword{});
  EXPECT_EQ(change.new_password, DownloadPassword{});
}

// ZEL_REGISTRY is overwritten (flag 1) to point at a file under the temporary root before the
// installation record is loaded. TearDown unsets it so later tests don't inherit the path. path is
// where the page saves the profiles.
class PagePasswords : public TempInstall {
 protected:
  void SetUp() override {
    TempInstall::SetUp();
    setenv("ZEL_REGISTRY", (root_ + "/registry.ini").c_str(), 1);
    ASSERT_TRUE(LoadInstallationRecord(root_, record));
    path = root_ + "/sd7.isd";
  }
  void TearDown() override {
    unsetenv("ZEL_REGISTRY");
    TempInstall::TearDown();
  }
  AccessProfiles profiles;
  InstallationRecord record;
  DirtyFlags dirty;
  // page takes profiles, record and dirty by reference, so they are declared above it and are
  // constructed first.
  PagePasswordPresenter page{profiles, record, dirty};
  std::string path;
};

// Setting the factory password with an empty old field works only because the slot starts open.
// The change only raises kPasswordChanged until SaveIfChanged writes the file and lowers it.
// Reloading both the record and the profiles stands in for a restart; kOk from LoadAccessProfiles
// is what lets the gate use the stored password.
TEST_F(PagePasswords, ChangeSavedOnLeaveAndAskedByTheGate) {
  EXPECT_EQ(GateOf(profiles, record, PasswordSlot::kFactory).decision, GateDecision::kOpen);
  EXPECT_EQ(page.Change(PasswordSlot::kFactory, "", "fact01", "fact01"), "密码设置成功！");
  EXPECT_TRUE(dirty.IsSet(Dirty::kPasswordChanged));

  page.SaveIfChanged(path);
  EXPECT_FALSE(dirty.IsSet(Dirty::kPasswordChanged));
  // A later start: the stored profile agrees with the installation record and the gate asks.
  InstallationRecord record_back;
  ASSERT_TRUE(LoadInstallationRecord(root_, record_back));
  AccessProfiles back;
  ASSERT_EQ(LoadAccessProfiles(path, record_back, back), ProfileCheck::kOk);
  const PasswordGate gate = GateOf(back, record_back, PasswordSlot::kFactory);
  ASSERT_EQ(gate.decision, GateDecision::kAskPassword);
  EXPECT_TRUE(PasswordMatches(gate.Scramble(u"fact01"), gate.stored));
  EXPECT_FALSE(PasswordMatches(gate.Scramble(u"fact02"), gate.stored));
  // The other groups keep theirs.
  EXPECT_EQ(GateOf(back, record_back, PasswordSlot::kSystem).decision, GateDecision::kOpen);
  EXPECT_EQ(GateOf(back, record_back, PasswordSlot::kProgram).decision, GateDecision::kOpen);
}

// The empty old field is accepted only while the slot has no password. Once "abc" is set it must
// be typed. Clearing with "abc" and an empty new password reopens the gate, and the empty old
// field is accepted again.
TEST_F(PagePasswords, EmptyOldFieldOnlyWithoutAPassword) {
  ASSERT_EQ(page.Change(PasswordSlot::kProgram, "", "abc", "abc"), "密码设置成功！");
  EXPECT_EQ(page.Change(PasswordSlot::kProgram, "", "xyz", "xyz"), "密码错误， 请重新输入旧密码！");
  EXPECT_EQ(page.Change(PasswordSlot::kProgram, "abc", "", ""), "密码设置成功！");
  EXPECT_EQ(GateOf(profiles, record, PasswordSlot::kProgram).decision, GateDecision::kOpen);
  EXPECT_EQ(page.Change(PasswordSlot::kProgram, "", "xyz", "xyz"), "密码设置成功！");
}

// Six characters pass elsewhere in this file while nine are too long, and a mismatch is refused as
// well. Since neither change took, SaveIfChanged does not even create the file.
TEST_F(PagePasswords, RefusedChangeLeavesNothingToSave) {
  EXPECT_EQ(page.Change(PasswordSlot::kSystem, "", "123456789", "123456789"), "密码太长，请重新设置！");
  EXPECT_EQ(page.Change(PasswordSlot::kSystem, "", "abc", "abd"), "2次设置的密码不同，请重新设置！");
  page.SaveIfChanged(path);
  EXPECT_FALSE(PathExists(path));
}

// The factory password was just set, yet an active profile holding only kMayOpenSystem and
// kMayOpenProgram makes the factory gate answer kNoPermission rather than ask.
TEST_F(PagePasswords, RestrictedProfileRefusedEvenWithTheRightPassword) {
  ASSERT_EQ(page.Change(PasswordSlot::kFactory, "", "fact01", "fact01"), "密码设置成功！");
  AccessProfile active = GetActiveProfile(profiles);
  active.mk = kMayOpenSystem | kMayOpenProgram;
  SetActiveProfile(profiles, active);
  EXPECT_EQ(GateOf(profiles, record, PasswordSlot::kFactory).decision, GateDecision::kNoPermission);
}

}  // namespace
}  // namespace zel
