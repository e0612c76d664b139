/*
 * Checks the text helpers against fixed byte strings: GBK and UTF-8 conversion both ways, where a
 * false result flags a lossy conversion but the output is still filled; UTF-16 code-unit counting;
 * fixed-size UTF-16 fields; and a byte reader whose failure lasts.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include "platform/bytes.h"

namespace zel {
namespace {

TEST(Text, GbkRoundTripOfChineseText) {
  // "轴" is D6 E1 in GBK.
  std::string gbk;
  EXPECT_TRUE(Utf8ToGbk("X轴", gbk));
  EXPECT_EQ(gbk, std::string("X\xD6\xE1"));
  std::string back;
  EXPECT_TRUE(GbkToUtf8(gbk, back));
  EXPECT_EQ(back, "X轴");
}

TEST(Text, InvalidGbkBytesAreReplacedNotFatal) {
  std::string utf8;
  // 0xFF is not valid GBK, so the call reports false, yet the 'a' before it and the 'b' after it
  // still come through.
  EXPECT_FALSE(GbkToUtf8(std::string("a\xFF" "b"), utf8));
  EXPECT_EQ(utf8.front(), 'a');
  EXPECT_EQ(utf8.back(), 'b');
}

TEST(Text, CharactersWithoutGbkFormBecomeQuestionMarks) {
  std::string gbk;
  EXPECT_FALSE(Utf8ToGbk("a\xF0\x9F\x98\x80" "b", gbk));  // an emoji
  EXPECT_EQ(gbk, "a?b");
}

TEST(Text, Utf16LengthCountsCodeUnits) {
  EXPECT_EQ(Utf16Length("X轴"), 2u);
  EXPECT_EQ(Utf16Length("\xF0\x9F\x98\x80"), 2u);  // a surrogate pair
  EXPECT_EQ(Utf16Length("\xC0"), 1u);              // a broken byte counts as one replacement
}

TEST(Text, Utf16FieldIsCutAndZeroFilled) {
  uint8_t field[8];
  std::memset(field, 0xAA, sizeof field);
  // A field of 4 units holds three characters and a zero unit, so 'D' and 'E' are dropped and
  // every 0xAA fill byte is overwritten.
  WriteUtf16Field(field, 4, "ABCDE");
  const uint8_t expected[8] = {'A', 0, 'B', 0, 'C', 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(field, expected, 8));
  EXPECT_EQ(ReadUtf16Field(field, 4), "ABC");
}

TEST(Bytes, ReaderFailsPastTheEndAndStaysFailed) {
  const uint8_t data[] = {0x01, 0x02, 0x03};
  ByteReader r(data, sizeof data);
  EXPECT_EQ(r.U16(), 0x0201);
  // Only one byte is left, so this read fails and gives 0; the failure lasts, so the U8 below also
  // gives 0 although a byte remains.
  EXPECT_EQ(r.U16(), 0);
  EXPECT_FALSE(r.Ok());
  EXPECT_EQ(r.U8(), 0);
}

}  // namespace
}  // namespace zel
