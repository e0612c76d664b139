/*
 * Checks the slave-device definition reader: ParseSlaveRange turns "(first,last)step" text into a
 * SlaveRegisterRange, ReadSlaveDevice reads a GBK ini file with one section per register kind into
 * per-kind range lists, and Addresses expands those lists into register numbers. The path helpers
 * are checked to keep every device file inside the installation's dini folder. Each test writes
 * its files into a TempFolder that is removed with it.
 */
#include "settings/slave_device.h"

#include <gtest/gtest.h>

#include <vector>

#include "settings_test_util.h"

namespace zel {
namespace {

// Accepted rows show that blanks and tabs around every token are ignored, that a missing step
// means 1 and that first may equal last. Refused rows cover a bad step, broken brackets or comma,
// trailing text, a negative bound, a number too large for int32_t and empty text.
TEST(SlaveDeviceTest, RangeForms) {
  const struct {
    const char* text;
    bool ok;
    int32_t first, last, step;
  } cases[] = {
      {"(0,15)2", true, 0, 15, 2},
      {" ( 0 , 15 ) 2 ", true, 0, 15, 2},
      {"\t(1,\t3)\t1", true, 1, 3, 1},
      {"(0,15)", true, 0, 15, 1},
      {"(7,7)", true, 7, 7, 1},
      {"(0,15)3", false, 0, 0, 0},
      {"(0,15)0", false, 0, 0, 0},
      {"0,15)", false, 0, 0, 0},
      {"(a,15)", false, 0, 0, 0},
      {"(,15)", false, 0, 0, 0},
      {"(0 15)", false, 0, 0, 0},
      {"(0,15", false, 0, 0, 0},
      {"(0,15)2x", false, 0, 0, 0},
      {"(0,15)2 2", false, 0, 0, 0},
      {"(-1,5)", false, 0, 0, 0},
      {"(99999999999,1)", false, 0, 0, 0},
      {"", false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SlaveRegisterRange r;
    // ASSERT ends the loop at the first wrong parse result, so the fields below are only compared
    // for texts that were meant to parse.
    ASSERT_EQ(ParseSlaveRange(c.text, r), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(r.first, c.first) << c.text;
    EXPECT_EQ(r.last, c.last) << c.text;
    EXPECT_EQ(r.step, c.step) << c.text;
  }
}

TEST(SlaveDeviceTest, ReadsEveryKindInFileOrderAndSkipsBadRanges) {
  TempFolder dir;
  const std::string path = dir.File("变频器.ini");
  // Keys use CRLF line ends like a file saved on Windows, and the file name itself is non-ASCII.
  WriteGbk(path,
           "[DevName]\r\nname=变频器\r\n"
           "[COIL]\r\nnum=3\r\nC_0= ( 0 , 15 ) 2\r\nC_1=(0,15)3\r\nC_2=(20,21)\r\n"
           "[Discrete_Input]\r\nnum=1\r\nDI_0=(5,4)\r\n"
           "[Hold_REG]\r\nnum=2\r\nHR_0=(100,102)\r\nHR_1=(1,3)2\r\nHR_2=(9,9)\r\n"
           "[Input_REG]\r\nnum=2000000000\r\nIR_1=(3,3)\r\n");
  SlaveDeviceDefinition def = ReadSlaveDevice(path);
  EXPECT_EQ(def.name, "变频器");
  // (0,15)2 gives the eight even numbers 0..14, the (0,15)3 entry is dropped, and (20,21) with its
  // default step adds 20 and 21, in file order.
  EXPECT_EQ(def.Addresses(SlaveRegisterKind::kCoil), (std::vector<int32_t>{0, 2, 4, 6, 8, 10, 12, 14, 20, 21}));
  EXPECT_EQ(def.Ranges(SlaveRegisterKind::kDiscreteInput).size(), 1u);
  // (5,4) has first above last: it is kept as a range but expands to no addresses.
  EXPECT_TRUE(def.Addresses(SlaveRegisterKind::kDiscreteInput).empty());
  // The result follows file order, not numeric order, and HR_2 lies past num=2, so (9,9) is never
  // read.
  EXPECT_EQ(def.Addresses(SlaveRegisterKind::kHoldingRegister), (std::vector<int32_t>{100, 101, 102, 1, 3}));
  // A count of two billion does not stop the read; the missing IR_0 is passed over and IR_1 is
  // still found.
  EXPECT_EQ(def.Addresses(SlaveRegisterKind::kInputRegister), (std::vector<int32_t>{3}));
  EXPECT_EQ(SlaveSectionName(SlaveRegisterKind::kHoldingRegister), std::string("Hold_REG"));
  EXPECT_EQ(SlaveKeyPrefix(SlaveRegisterKind::kDiscreteInput), std::string("DI_"));

  // Expanding a huge range stops at the limit.
  def.ranges[0] = {SlaveRegisterRange{0, 2000000000, 1}};
  // The second argument caps the expansion, so a two-billion-address range yields exactly 1000
  // values.
  EXPECT_EQ(def.Addresses(SlaveRegisterKind::kCoil, 1000).size(), 1000u);

  // A missing file gives an empty name and an empty list for every kind.
  SlaveDeviceDefinition none = ReadSlaveDevice(dir.File("none.ini"));
  EXPECT_TRUE(none.name.empty());
  for (const auto& list : none.ranges) EXPECT_TRUE(list.empty());
}

TEST(SlaveDeviceTest, DeviceFilesStayInTheirFolder) {
  TempFolder dir;
  const std::string home = dir.Path();
  ASSERT_TRUE(MakeFolder(InstallPath(home, "\\dini")));
  // The backslash-style relative folder maps to a real subfolder, and the device name plus ".ini"
  // becomes the file name.
  EXPECT_EQ(SlaveDeviceFilePath(home, "变频器"), dir.Path() + "/dini/变频器.ini");
  // Empty, ".", "..", or any name with a forward or back slash gives an empty path, so no name
  // reaches outside dini.
  for (const char* unsafe : {"", ".", "..", "../etc/x", "a/b", "a\\b"})
    EXPECT_EQ(SlaveDeviceFilePath(home, unsafe), "") << unsafe;
  EXPECT_EQ(SlaveDeviceTempPath(home), dir.Path() + "/dini/__tmp__.ini");

  WriteBytes(SlaveDeviceFilePath(home, "b"), "");
  WriteBytes(SlaveDeviceFilePath(home, "a"), "");
  WriteBytes(dir.File("dini/notes.txt"), "");
  ASSERT_TRUE(MakeFolder(dir.File("dini/folder.ini")));
  // Only regular .ini files are listed, without extension and sorted: "b" was written first yet
  // "a" leads, while notes.txt and the folder named folder.ini are left out.
  EXPECT_EQ(ListSlaveDevices(home), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace zel
