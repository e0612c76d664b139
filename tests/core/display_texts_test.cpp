/*
 * Tests the display-text block: the built-in contents and the byte offsets of its fields, loading
 * data\d4.dat from a temporary installation, and saving it back. DisplayFile builds a file image
 * byte by byte, so each case can vary the format, the minor number, the payload length and the
 * name written into it. The DisplayTextsFile fixture writes that image where LoadDisplayTexts
 * reads it and loads the result into its own texts_. Refused or missing files must leave the
 * built-in system name in place, and a saved block must carry the same 24-byte header that
 * DisplayFile writes for format 3, minor 1.
 */
#include "core/display_texts.h"

#include <gtest/gtest.h>

#include "platform/file.h"
#include "tests/support/temp_install.h"

namespace zel {
namespace {

// A d4.dat image: "QVX" 0, format, minor, reserved 0, record size 832, count 1, then the payload.
std::vector<uint8_t> DisplayFile(uint8_t format, uint8_t minor, size_t payload, const std::string& name) {
  // Six little-endian 32-bit words: magic, format, minor, reserved, record size and count; 832 is
  // written as the bytes 0x40, 0x03.
  std::vector<uint8_t> b = {'Q', 'V', 'X', 0, format, 0, 0, 0, minor, 0, 0, 0,
                            0,   0,   0,   0, 0x40,   3, 0, 0, 1,     0, 0, 0};  // 832 = 0x0340
  std::vector<uint8_t> block(payload, 0);
  // Name characters go only to even bytes, so each ASCII character becomes one UTF-16 unit with a
  // zero high byte. The 2 * i < payload bound keeps a long name inside a short payload; a 20-byte
  // payload holds at most 10 characters.
  for (size_t i = 0; i < name.size() && 2 * i < payload; ++i) block[2 * i] = uint8_t(name[i]);
  b.insert(b.end(), block.begin(), block.end());
  return b;
}

class DisplayTextsFile : public TempInstall {
 protected:
  void SetUp() override {
    TempInstall::SetUp();
    // The data folder must exist before Put can write d4.dat into it.
    MakeWorkingFolder("\\data");
  }
  // Put and Load both resolve through root_, so Load reads exactly the image Put wrote.
  void Put(const std::vector<uint8_t>& b) { ASSERT_TRUE(WriteFileAtomic(InstallPath(root_, "\\data\\d4.dat"), b)); }
  bool Load() { return LoadDisplayTexts(root_, texts_); }
  DisplayTexts texts_;
};

TEST(DisplayTexts, BuiltInContentAndFieldOffsets) {
  DisplayTexts t;
  EXPECT_EQ(t.Get(DisplayText::kSystemName), "ZEL8xxK/B控制器编程系统");
  EXPECT_EQ(t.Get(DisplayText::kDate), "2018/11/17");
  // Bytes() exposes the raw block, so fixed offsets can be checked directly: the date starts at
  // byte 256 and the web address at byte 704.
  EXPECT_EQ(t.Bytes()[256], '2');  // the date field starts at byte 256
  t.Set(DisplayText::kWebAddress, "w");
  EXPECT_EQ(t.Bytes()[704], 'w');
  // 200 characters go into a 128-unit field: 127 are kept, the last unit holds the terminator, and
  // the following web-address field keeps its "w".
  t.Set(DisplayText::kAddress, std::string(200, 'a'));  // 128-unit field keeps 127
  EXPECT_EQ(t.Get(DisplayText::kAddress), std::string(127, 'a'));
  EXPECT_EQ(t.Get(DisplayText::kWebAddress), "w");
}

TEST_F(DisplayTextsFile, AcceptedFileReplacesTheBlock) {
  Put(DisplayFile(3, 1, 832, "Mine"));
  EXPECT_TRUE(Load());
  EXPECT_EQ(texts_.Get(DisplayText::kSystemName), "Mine");
  // The accepted image has zeros where the date sits, so the whole block was replaced, not just
  // the name.
  EXPECT_EQ(texts_.Get(DisplayText::kDate), "");
}

TEST_F(DisplayTextsFile, RejectedOrMissingFileKeepsTheBlock) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  std::vector<uint8_t> bad_magic = DisplayFile(3, 1, 832, "Bad");
  bad_magic[0] = 'X';
  const Case cases[] = {
      {"version 4", DisplayFile(4, 1, 832, "Bad")},
      {"minor 2", DisplayFile(3, 2, 832, "Bad")},
      {"magic", bad_magic},
      {"shorter than a header", {'Q', 'V', 'X', 0, 3}},
  };
  // Runs before any Put, so this covers the case where no file exists.
  EXPECT_FALSE(Load());  // no file
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put(c.file);
    EXPECT_FALSE(Load());
    // After each refusal the built-in name must still be there.
    EXPECT_EQ(texts_.Get(DisplayText::kSystemName), "ZEL8xxK/B控制器编程系统");
  }
}

TEST_F(DisplayTextsFile, AtMost832BytesAreTaken) {
  // A 900-byte payload is cut to the first 832 bytes; minor 0 is accepted here, while minor 2 is
  // refused above.
  std::vector<uint8_t> longer = DisplayFile(3, 0, 900, "Long");
  Put(longer);
  EXPECT_TRUE(Load());
  EXPECT_EQ(texts_.Get(DisplayText::kSystemName), "Long");
  // A short payload replaces what it has; the rest of the block stays.
  texts_ = DisplayTexts();
  Put(DisplayFile(3, 1, 20, "Short"));
  EXPECT_TRUE(Load());
  EXPECT_EQ(texts_.Get(DisplayText::kSystemName), "Short");
  // A 20-byte payload reaches only the first 10 units of the system name, so the date at byte 256
  // keeps its built-in text.
  EXPECT_EQ(texts_.Get(DisplayText::kDate), "2018/11/17");
}

TEST_F(DisplayTextsFile, SavedBlockHasTheHeaderAndReadsBack) {
  DisplayTexts t;
  t.Set(DisplayText::kCompany, "公司");
  ASSERT_TRUE(SaveDisplayTexts(root_, t));
  std::vector<uint8_t> file;
  ASSERT_EQ(ReadFileBytes(InstallPath(root_, "\\data\\d4.dat"), file), ReadResult::kOk);
  // One 24-byte header followed by one 832-byte record.
  ASSERT_EQ(file.size(), 24u + 832);
  const std::vector<uint8_t> header = {'Q', 'V', 'X', 0, 3, 0, 0, 0, 1, 0, 0, 0,
                                       0,   0,   0,   0, 0x40, 3, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 24), header);
  ASSERT_TRUE(Load());
  EXPECT_EQ(texts_.Get(DisplayText::kCompany), "公司");
}

}  // namespace
}  // namespace zel
