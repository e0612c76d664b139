// A typed value is read whole against its range: one plain decimal number or a refusal, and the one
// line that names the field, the range and the unit.
#include "core/checked_value.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

TEST(CheckedValue, ReadsOnlyWholePlainNumbersWithinTheRange) {
  const ValueRange speed{0.001, 100000, false, "mm/秒"};
  const ValueRange variable{-2147483648.0, 2147483647.0, true, ""};
  struct Case {
    const char* text;
    const ValueRange& range;
    ValueCheck expected;
    double value;
  } cases[] = {
      {"12.5", speed, ValueCheck::kOk, 12.5},
      {"  7 ", speed, ValueCheck::kOk, 7},
      {"+.5", speed, ValueCheck::kOk, 0.5},
      {"1e3", speed, ValueCheck::kOk, 1000},
      {"100000", speed, ValueCheck::kOk, 100000},
      {"0.001", speed, ValueCheck::kOk, 0.001},
      {"", speed, ValueCheck::kEmpty, 0},
      {"   ", speed, ValueCheck::kEmpty, 0},
      {"abc", speed, ValueCheck::kNotANumber, 0},
      {"12abc", speed, ValueCheck::kNotANumber, 0},   // trailing garbage
      {"速度 .5", speed, ValueCheck::kNotANumber, 0},  // leading garbage
      {"1.2.3", speed, ValueCheck::kNotANumber, 0},
      {"nan", speed, ValueCheck::kNotANumber, 0},
      {"inf", speed, ValueCheck::kNotANumber, 0},
      {"0x10", speed, ValueCheck::kNotANumber, 0},
      {"1e", speed, ValueCheck::kNotANumber, 0},
      {"-", speed, ValueCheck::kNotANumber, 0},
      {"1 2", speed, ValueCheck::kNotANumber, 0},
      {"0", speed, ValueCheck::kOutOfRange, 0},  // a speed of 0 divides
      {"-5", speed, ValueCheck::kOutOfRange, 0},
      {"100000.001", speed, ValueCheck::kOutOfRange, 0},
      {"1e400", speed, ValueCheck::kOutOfRange, 0},  // beyond a double
      {"12.5", variable, ValueCheck::kNotInteger, 0},
      {"-2147483648", variable, ValueCheck::kOk, -2147483648.0},
      {"2147483648", variable, ValueCheck::kOutOfRange, 0},
      {"1e2", variable, ValueCheck::kOk, 100},
  };
  for (const Case& c : cases) {
    double value = -1;
    EXPECT_EQ(CheckValueText(c.text, c.range, value), c.expected) << c.text;
    if (c.expected == ValueCheck::kOk) EXPECT_EQ(value, c.value) << c.text;
    else EXPECT_EQ(value, -1) << c.text << ": a refused text leaves the value alone";
  }
}

TEST(CheckedValue, OneRefusalLineNamesFieldRangeAndUnit) {
  EXPECT_EQ(ValueRefusal("最大速度", ValueRange{0.001, 100000, false, "mm/s"}), "最大速度应在 0.001 到 100000 mm/s 之间");
  EXPECT_EQ(ValueRefusal("零点偏移", ValueRange{-2147483.647, 2147483.647, false, "cm"}),
            "零点偏移应在 -2147483.647 到 2147483.647 cm 之间");
  EXPECT_EQ(ValueRefusal("变量值", ValueRange{0, 511, true, ""}), "变量值应为 0 到 511 之间的整数");
  // Bounds are narrowed to thousandths the field accepts, so the message never shows a value it refuses.
  const ValueRange shown = ShownRange(1.0 / 65.536, 2147483647.0 / 1000.0, "cm");
  EXPECT_EQ(RangeText(shown), "0.016 到 2147483.647 cm");
  double value = 0;
  EXPECT_EQ(CheckValueText("0.016", shown, value), ValueCheck::kOk);
  EXPECT_EQ(CheckValueText("0.015", shown, value), ValueCheck::kOutOfRange);
  EXPECT_EQ(CheckValueText("2147483.648", shown, value), ValueCheck::kOutOfRange);
}

}  // namespace
}  // namespace zel
