#include "core/number_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zel {
namespace {

struct NumberCase {
  const char* text;
  NumberRead result;
  double value;  // when kOk
};

TEST(ParseNumber, ReadsTheNumberAFieldHolds) {
  const NumberCase cases[] = {
      {"", NumberRead::kOk, 0.0},
      {"abc", NumberRead::kOk, 0.0},          // garbage without a digit reads as 0
      {"-", NumberRead::kOk, 0.0},
      {".", NumberRead::kOk, 0.0},
      {"12.5", NumberRead::kOk, 12.5},
      {"  7", NumberRead::kOk, 7.0},          // leading blanks and letters are skipped
      {"速度3.25mm", NumberRead::kOk, 3.25},  // the number ends where its digits end
      {".5", NumberRead::kOk, 0.5},           // not 5: a point before the first digit belongs to it
      {"-.5", NumberRead::kOk, -0.5},
      {"x.25", NumberRead::kOk, 0.25},
      {"a.b5", NumberRead::kOk, 5.0},         // a point without a digit behind it is no number
      {"5.", NumberRead::kOk, 5.0},
      {"-12", NumberRead::kOk, -12.0},
      {"-x5", NumberRead::kOk, 0.0},          // the first '-' starts the number even without digits
      {"-0", NumberRead::kOk, 0.0},
      {"1e3", NumberRead::kOk, 1000.0},       // a decimal real number may carry an exponent
      {"2.5E-2", NumberRead::kOk, 0.025},
      {"1e", NumberRead::kOk, 1.0},           // an exponent without digits is not part of the number
      {"1e+", NumberRead::kOk, 1.0},
      {"1.2.3", NumberRead::kOk, 1.2},
      {"0x10", NumberRead::kOk, 0.0},         // no hexadecimal: the number is the 0 before the x
      {"inf", NumberRead::kOk, 0.0},
      {"-inf", NumberRead::kOk, 0.0},
      {"nan5", NumberRead::kOk, 5.0},
      {"12345678901234", NumberRead::kOk, 12345678901234.0},   // 14 digits fit
      {"123456789012345", NumberRead::kTooLong, 0.0},          // 15 digits would be cut
      {"0.123456789012", NumberRead::kOk, 0.123456789012},     // 14 characters
      {"0.1234567890123", NumberRead::kTooLong, 0.0},          // 15 characters
      {"          12345", NumberRead::kTooLong, 0.0},          // the 14 count from the field's start
      {"12 and some words behind", NumberRead::kOk, 12.0},    // text behind the number may be long
      {"速度速度速度速度速度速度12", NumberRead::kOk, 12.0},     // 12 Chinese characters + 2 digits
      {"速度速度速度速度速度速度速123", NumberRead::kTooLong, 0.0},
      {"1e400", NumberRead::kOutOfRange, 0.0},
      {"-1e400", NumberRead::kOutOfRange, 0.0},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    double value = -99.0;
    EXPECT_EQ(ParseNumber(c.text, value), c.result);
    if (c.result == NumberRead::kOk) {
      EXPECT_DOUBLE_EQ(value, c.value);
      EXPECT_FALSE(std::signbit(value) && value == 0.0) << "shown as -0.000";
    } else {
      EXPECT_EQ(value, -99.0) << "a refused field leaves the value alone";
    }
  }
}

TEST(ParseNumber, RefusalsSayWhy) {
  EXPECT_EQ(NumberReadMessage(NumberRead::kOk), "");
  EXPECT_EQ(NumberReadMessage(NumberRead::kTooLong), "数值不能多于14个字符！");
  EXPECT_EQ(NumberReadMessage(NumberRead::kOutOfRange), "数值超出范围！");
}

TEST(ParseDigits, ReadsDigitsOnlyFields) {
  const struct {
    const char* text;
    DigitsRead result;
    int32_t value;
  } cases[] = {
      {"", DigitsRead::kEmpty, 0},
      {"0", DigitsRead::kOk, 0},
      {"1023", DigitsRead::kOk, 1023},
      {"007", DigitsRead::kOk, 7},
      {"2147483647", DigitsRead::kOk, 2147483647},
      {"2147483648", DigitsRead::kOutOfRange, 0},
      {"99999999999999999999", DigitsRead::kOutOfRange, 0},
      {"-1", DigitsRead::kNotDigits, 0},
      {"1 ", DigitsRead::kNotDigits, 0},
      {"1a", DigitsRead::kNotDigits, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int32_t value = -1;
    EXPECT_EQ(ParseDigits(c.text, value), c.result);
    EXPECT_EQ(value, c.value);
  }
}

TEST(FormatNumber, ShowsThreeDecimals) {
  EXPECT_EQ(FormatNumber(0.0), "0.000");
  EXPECT_EQ(FormatNumber(10.0), "10.000");
  EXPECT_EQ(FormatNumber(-0.5), "-0.500");
  EXPECT_EQ(FormatNumber(1e300).size(), 305u);  // longer than any fixed buffer a caller might guess
}

}  // namespace
}  // namespace zel
