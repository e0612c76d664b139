// The registry of extension instructions: codes, refusals in their order, the file and the library
// copies in "Ext", loading with dropped entries, renaming and unregistering.
#include <gtest/gtest.h>

#include "compile/encoder.h"
#include "core/name_tables.h"
#include "ext/ext_library.h"
#include "ext/ext_registry.h"
#include "services/build_service.h"
#include "services/workspace.h"
#include "ext_fixture.h"
#include "platform/file.h"
#include "settings/profile_file.h"

namespace zel::test {
namespace {

using ExtRegistryTest = ExtInstall;

// Codes start at 512. Registering copies the library into Ext, and unregistering deletes that
// copy. Once 512 is freed, "Three" takes 512 rather than 514. Names may be non-ASCII.
TEST_F(ExtRegistryTest, ReusesTheSmallestFreeCodeAndWritesEachEntry) {
  ExtensionRegistry registry = NewRegistry();
  registry.Load();
  ASSERT_EQ(registry.Register(Library("one.so"), "一号"), RegisterResult::kOk);
  ASSERT_EQ(registry.Register(Library("two.so"), "Two"), RegisterResult::kOk);
  EXPECT_EQ(registry.Find(512)->library, "one.so");
  EXPECT_EQ(registry.Find(513)->name, "Two");
  EXPECT_TRUE(PathExists(ExtFolder() + "/one.so"));

  ASSERT_TRUE(registry.Unregister("one.so", "一号"));
  EXPECT_FALSE(PathExists(ExtFolder() + "/one.so"));
  ASSERT_EQ(registry.Register(Library("three.so"), "Three"), RegisterResult::kOk);
  ASSERT_NE(registry.Find(512), nullptr);
  EXPECT_EQ(registry.Find(512)->name, "Three");
  EXPECT_TRUE(PathExists(ExtFolder() + "/three.so"));

  // The file holds the two entries in memory order, as a fresh load sees them.
  ProfileFile file(RegistryPath());
  // "Three" was appended after "Two", so DLL_0 holds code 513 and DLL_1 holds 512: entries are
  // written in insertion order, not sorted by code.
  EXPECT_EQ(file.ReadInt("DLLINFO", "num", -1), 2);
  EXPECT_EQ(file.ReadInt("DLL_0", "cmd", -1), 513);
  EXPECT_EQ(file.ReadString("DLL_1", "dllname", "", 126), "three.so");
  ExtensionRegistry again = NewRegistry();
  again.Load();
  EXPECT_EQ(again.Entries(), registry.Entries());
  // The file starts with the short header A.
  const std::string& header = SettingsHeaderBytes(SettingsHeader::kShortA);
  // Even with entries present, the file begins with the settings header bytes.
  EXPECT_EQ(FileText(RegistryPath()).substr(0, header.size()), header);
}

TEST_F(ExtRegistryTest, RefusesInTheStatedOrder) {
  ExtensionRegistry registry = NewRegistry();
  registry.Load();
  ASSERT_EQ(registry.Register(Library("Base.so"), "Cut"), RegisterResult::kOk);
  const std::string not_a_library = root_ + "/libs/text.so";
  ASSERT_TRUE(WriteFileAtomic(not_a_library, std::string("not a shared object")));
  const std::string long_name(124, 'n');

  struct Case {
    const char* what;
    std::string path;
    std::string name;
    RegisterResult expected;
  };
  // The checks run in this order. First the path must be an existing file (a folder counts as not
  // found). Next comes the duplicate check, which compares the library file name,
  // case-insensitively and from any folder, and the instruction name, also case-insensitively.
  // Then the library itself is checked: a non-shared-object, or one lacking ZEL_Ext_GetOtherData,
  // is not acceptable. 124 characters plus ".so" makes 127, one over the limit.
  const Case cases[] = {
      {"no such file", root_ + "/libs/missing.so", "A", RegisterResult::kLibraryNotFound},
      {"a folder is no library file", root_ + "/libs", "A", RegisterResult::kLibraryNotFound},
      {"same file name from another folder", Library("Base.so", ZEL_SAMPLE_EXT, "other"), "A",
       RegisterResult::kAlreadyRegistered},
      {"same file name in another case", Library("BASE.SO"), "A", RegisterResult::kAlreadyRegistered},
      {"same name in another case", Library("fresh.so"), "cUT", RegisterResult::kAlreadyRegistered},
      // A duplicate is refused before the file is looked at as a library.
      {"duplicate that is no library", not_a_library, "cut", RegisterResult::kAlreadyRegistered},
      {"lacks only ZEL_Ext_GetOtherData", Library("noother.so", ZEL_SAMPLE_EXT_NO_OTHER), "B",
       RegisterResult::kNotAcceptable},
      {"not a shared object", not_a_library, "C", RegisterResult::kNotAcceptable},
      {"file name of 127 characters", Library(long_name + ".so"), "D", RegisterResult::kLibraryNameTooLong},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(registry.Register(c.path, c.name), c.expected) << c.what;
  }
  // Every case was refused, so only "Cut" is registered. No library stays loaded, and a refused
  // library is never copied into Ext.
  EXPECT_EQ(registry.Entries().size(), 1u);
  EXPECT_FALSE(ExtensionLibraryLoaded());
  EXPECT_FALSE(PathExists(ExtFolder() + "/noother.so"));
  // 126 characters is still accepted.
  EXPECT_EQ(registry.Register(Library(std::string(123, 'm') + ".so"), "E"), RegisterResult::kOk);
}

TEST_F(ExtRegistryTest, RegisteringFromTheLibraryFolderKeepsTheFile) {
  ExtensionRegistry registry = NewRegistry();
  registry.Load();
  ASSERT_TRUE(CopyFile(ZEL_SAMPLE_EXT, ExtFolder() + "/inplace.so"));
  std::vector<uint8_t> before, after;
  ReadFileBytes(ExtFolder() + "/inplace.so", before);
  // The source already lies in Ext, so the copy step must not truncate or rewrite the file; its
  // bytes are compared before and after.
  ASSERT_EQ(registry.Register(ExtFolder() + "/inplace.so", "InPlace"), RegisterResult::kOk);
  ReadFileBytes(ExtFolder() + "/inplace.so", after);
  EXPECT_EQ(after, before);
}

TEST_F(ExtRegistryTest, LoadDropsCodesBelow512AndRewritesTheFile) {
  ASSERT_TRUE(WriteFileAtomic(RegistryPath(), std::string("[DLLINFO]\r\nnum=3\r\n"
                                                          "[DLL_0]\r\ncmd=512\r\ncmdname=A\r\ndllname=a.so\r\n"
                                                          "[DLL_1]\r\ncmd=100\r\ncmdname=Old\r\ndllname=old.so\r\n"
                                                          "[DLL_2]\r\ncmd=600\r\ncmdname=C\r\ndllname=c.so\r\n")));
  ExtensionRegistry registry = NewRegistry();
  registry.Load();
  // The code-100 entry is dropped and the others are renumbered on rewrite, so c.so moves from
  // DLL_2 to DLL_1 and num becomes 2.
  const std::vector<RegisteredExtension> expected = {{512, "A", "a.so"}, {600, "C", "c.so"}};
  EXPECT_EQ(registry.Entries(), expected);
  ProfileFile file(RegistryPath());
  EXPECT_EQ(file.ReadInt("DLLINFO", "num", -1), 2);
  EXPECT_EQ(file.ReadInt("DLL_1", "cmd", -1), 600);
  EXPECT_EQ(file.ReadString("DLL_1", "dllname", "", 126), "c.so");
  ExtensionRegistry again = NewRegistry();
  again.Load();
  EXPECT_EQ(again.Entries(), expected);
}

TEST_F(ExtRegistryTest, LoadCutsNamesAndCreatesAMissingFile) {
  ExtensionRegistry empty = NewRegistry();
  empty.Load();
  EXPECT_TRUE(empty.Entries().empty());
  // A missing registry file is created holding only the short header A.
  EXPECT_EQ(FileText(RegistryPath()), SettingsHeaderBytes(SettingsHeader::kShortA));

  ASSERT_TRUE(WriteFileAtomic(RegistryPath(), "[DLLINFO]\r\nnum=2000000000\r\n[DLL_0]\r\ncmd=700\r\ncmdname=" +
                                                   std::string(40, 'x') + "\r\ndllname=" + std::string(130, 'y') +
                                                   "\r\n"));
  ExtensionRegistry registry = NewRegistry();
  // Instruction names are cut to 31 characters and library names to 126.
  registry.Load();  // a damaged count ends at the entries that exist
  ASSERT_EQ(registry.Entries().size(), 1u);
  EXPECT_EQ(registry.Entries()[0].name, std::string(31, 'x'));
  EXPECT_EQ(registry.Entries()[0].library, std::string(126, 'y'));
}

TEST_F(ExtRegistryTest, RenameAndFind) {
  ExtensionRegistry registry = NewRegistry();
  registry.Load();
  ASSERT_EQ(registry.Register(Library("a.so"), "A"), RegisterResult::kOk);
  ASSERT_EQ(registry.Register(Library("b.so"), "B"), RegisterResult::kOk);
  // Renaming an unregistered code returns false. A successful rename is written to the file at
  // once, here into DLL_1 because 513 was registered second.
  EXPECT_TRUE(registry.Rename(513, "新名字"));
  EXPECT_FALSE(registry.Rename(514, "X"));
  EXPECT_EQ(ProfileFile(RegistryPath()).ReadString("DLL_1", "cmdname", "", 31), "新名字");
  EXPECT_EQ(registry.Find(513)->name, "新名字");
  // LibraryPath joins the Ext folder and the stored file name. It returns "" for an unknown code,
  // and Find returns null below 512.
  EXPECT_EQ(registry.LibraryPath(512), ExtFolder() + "/a.so");
  EXPECT_EQ(registry.Find(511), nullptr);
  EXPECT_EQ(registry.LibraryPath(514), "");
}

TEST_F(ExtRegistryTest, UnregisterFindsByNameOrLibraryAndNeverLeavesTheFolder) {
  const std::string outside = root_ + "/libs/keep.so";
  ASSERT_TRUE(WriteFileAtomic(outside, std::string("x")));
  ASSERT_TRUE(WriteFileAtomic(RegistryPath(), std::string("[DLLINFO]\r\nnum=2\r\n"
                                                          "[DLL_0]\r\ncmd=512\r\ncmdname=Evil\r\ndllname=../libs/keep.so\r\n"
                                                          "[DLL_1]\r\ncmd=513\r\ncmdname=Good\r\ndllname=good.so\r\n")));
  ExtensionRegistry registry = NewRegistry();
  registry.Load();
  // A stored name that climbs out of Ext with "../" gets no library path.
  EXPECT_EQ(registry.LibraryPath(512), "");  // never loaded from outside "Ext"
  EXPECT_FALSE(registry.Unregister("nothing.so", "Nothing"));
  // A match on either the name or the library file, case-insensitively, is enough. Removing "Evil"
  // does not delete the file outside Ext that its entry named.
  EXPECT_TRUE(registry.Unregister("other.so", "evil"));  // by name, any case
  EXPECT_TRUE(PathExists(outside));
  EXPECT_TRUE(registry.Unregister("GOOD.SO", "x"));  // by library, any case
  EXPECT_TRUE(registry.Entries().empty());
  // With both entries gone, the file is rewritten with num=0.
  EXPECT_EQ(ProfileFile(RegistryPath()).ReadInt("DLLINFO", "num", -1), 0);
}

TEST(ExtRegistryTexts, OneTextPerResult) {
  // Each RegisterResult has its own fixed message text.
  EXPECT_STREQ(RegisterResultText(RegisterResult::kOk), "增加成功!");
  EXPECT_STREQ(RegisterResultText(RegisterResult::kLibraryNotFound), "找不到函数库!");
  EXPECT_STREQ(RegisterResultText(RegisterResult::kAlreadyRegistered), "已经有相同的函数指令或函数库!");
  EXPECT_STREQ(RegisterResultText(RegisterResult::kNotAcceptable), "函数库不符合要求!");
  EXPECT_STREQ(RegisterResultText(RegisterResult::kLibraryNameTooLong), "函数库名称太长!");
}

}  // namespace
}  // namespace zel::test

namespace zel::test {
namespace {

using ExtStartupTest = ExtInstall;

TEST_F(ExtStartupTest, TheWorkspaceRegistryNamesTheCodesAndLetsTheBuildExpand) {
  ASSERT_TRUE(WriteFileAtomic(RegistryPath(), std::string("[DLLINFO]\r\nnum=1\r\n"
                                                          "[DLL_0]\r\ncmd=530\r\ncmdname=Glue\r\ndllname=glue.so\r\n")));
  Workspace ws(root_);
  // Entries appear in the workspace's instruction names only after Load. An unregistered code such
  // as 531 maps to "".
  ws.Extensions().Load();
  EXPECT_EQ(ws.Names().InstructionName(530), "Glue");
  EXPECT_EQ(ws.Names().InstructionName(531), "");
  EXPECT_EQ(ws.Extensions().LibraryPath(530), ExtFolder() + "/glue.so");
  // A rename reaches the names at once.
  ASSERT_TRUE(ws.Extensions().Rename(530, "Paint"));
  // The name table follows a rename without another Load.
  EXPECT_EQ(ws.Names().InstructionName(530), "Paint");
  // With a registry loaded, the build input snapshot carries an expander, which lets builds expand
  // extension lines.
  EXPECT_NE(SnapshotBuildInput(ws, 0, 1).expander, nullptr);
}

}  // namespace
}  // namespace zel::test
