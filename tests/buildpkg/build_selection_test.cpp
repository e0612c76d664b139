// The build selection file "data/sd4.isd", section BIANYI.
#include "compile/build_selection.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "settings/profile_file.h"
#include "temp_install.h"

namespace zel {
namespace {

class BuildSelectionTest : public TempInstallTest {
 protected:
  // ReadFileText's return value is ignored, so a missing file yields an empty string.
  std::string Text(const std::string& relative) const {
    std::string text;
    ReadFileText(Path(relative), text);
    return text;
  }
};

TEST_F(BuildSelectionTest, MissingFileGivesAnEmptySelection) {
  // Reading a file that does not exist gives empty fields, and the check at the end shows that
  // reading does not create the file.
  BuildSelection loaded = ReadBuildSelection(BuildSelectionPath(root_));
  EXPECT_EQ(loaded.package_name, "");
  for (const std::string& slot : loaded.slot_programs) EXPECT_EQ(slot, "");
  EXPECT_FALSE(PathExists(Path("data/sd4.isd")));
}

TEST_F(BuildSelectionTest, WritesOnlyTheNamesThatAreSet) {
  BuildSelection selection;
  selection.package_name = "job";
  selection.slot_programs[0] = "A";
  selection.slot_programs[7] = "H";
  selection.slot_programs[8] = "程序二";
  selection.slot_programs[15] = "P";
  // Slots 0–7 are written as TH0_0…TH0_7 and slots 8–15 as TH1_0…TH1_7, so slot 8 becomes TH1_0
  // and slot 15 becomes TH1_7.
  ASSERT_TRUE(WriteBuildSelection(BuildSelectionPath(root_), selection));
  const std::string text = Text("data/sd4.isd");
  // The build header first, then the section in GBK with CR LF.
  const std::string& header = SettingsHeaderBytes(SettingsHeader::kBuild);
  ASSERT_EQ(text.compare(0, header.size(), header), 0);
  // Only the part after the header is GBK, so only that part is converted before searching.
  const std::string body = FromGbk(text.substr(header.size()));
  EXPECT_NE(body.find("[BIANYI]\r\n"), std::string::npos);
  for (const char* entry : {"zelExe=job\r\n", "TH0_0=A\r\n", "TH0_7=H\r\n", "TH1_0=程序二\r\n", "TH1_7=P\r\n"})
    EXPECT_NE(body.find(entry), std::string::npos) << entry;
  // Slot 1 was left empty, so it must not appear as a key.
  EXPECT_EQ(body.find("TH0_1"), std::string::npos);

  BuildSelection loaded = ReadBuildSelection(BuildSelectionPath(root_));
  EXPECT_EQ(loaded.package_name, "job");
  EXPECT_EQ(loaded.slot_programs, selection.slot_programs);
}

TEST_F(BuildSelectionTest, RewritingReplacesTheWholeSection) {
  const std::string path = Path("data/sd4.isd");
  // This file starts with another section and has no header, so it stands for a file that already
  // existed.
  ASSERT_TRUE(WriteFileAtomic(path, std::string("[OTHER]\r\nkeep=1\r\n[BIANYI]\r\nzelExe=old\r\nTH1_3=Q\r\n")));
  BuildSelection selection;
  selection.slot_programs[1] = "B";
  ASSERT_TRUE(WriteBuildSelection(path, selection));
  BuildSelection read = ReadBuildSelection(path);
  // The old zelExe and TH1_3 (slot 11) entries are gone, which shows the section was rewritten
  // rather than merged.
  EXPECT_EQ(read.package_name, "");  // an empty name writes no key
  EXPECT_EQ(read.slot_programs[1], "B");
  EXPECT_EQ(read.slot_programs[11], "");
  EXPECT_EQ(ProfileFile(path).ReadInt("OTHER", "keep", 0), 1);
  // An existing file gets no header.
  EXPECT_EQ(Text("data/sd4.isd").rfind("[OTHER]", 0), 0u);
}

// Both values are 70 characters long and must come back cut to 62.
TEST_F(BuildSelectionTest, ValuesAreReadUpTo62Characters) {
  const std::string path = Path("data/sd4.isd");
  std::string long_name(70, 'n');
  std::string wide;
  for (int i = 0; i < 70; ++i) wide += "轴";
  ASSERT_TRUE(WriteFileAtomic(path, ToGbk("[BIANYI]\r\nzelExe=" + long_name + "\r\nTH0_2=" + wide + "\r\n")));
  BuildSelection read = ReadBuildSelection(path);
  EXPECT_EQ(read.package_name, std::string(62, 'n'));
  // The wide value is counted in characters, not GBK bytes, so the limit applies the same way to
  // Chinese names.
  EXPECT_EQ(Utf16Length(read.slot_programs[2]), 62u);
}

// If the line breaks were written raw, the name would create a section X and a TH0_5 key; neither
// may appear when the file is read back.
TEST_F(BuildSelectionTest, LineBreaksInANameCannotAddEntries) {
  BuildSelection selection;
  selection.package_name = "a\r\n[X]\r\nTH0_5=evil";
  ASSERT_TRUE(WriteBuildSelection(Path("data/sd4.isd"), selection));
  BuildSelection read = ReadBuildSelection(Path("data/sd4.isd"));
  EXPECT_EQ(read.slot_programs[5], "");
  EXPECT_FALSE(ProfileFile(Path("data/sd4.isd")).HasSection("X"));
}

}  // namespace
}  // namespace zel
