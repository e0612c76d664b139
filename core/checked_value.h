#pragma once
// A value typed into a numeric field, checked whole against the range of what it edits. The text must
// be one plain decimal number (sign, digits, a point, an exponent; blanks around it) and nothing else:
// no empty text, no trailing garbage, no NaN or infinity, no hexadecimal. The range is the narrowest of
// what the field means, what the controller can be sent without overflow, and what is physically
// meaningful; a refusal names the field, the range and the unit in one line.
#include <string>
#include <string_view>

namespace zel {

struct ValueRange {
  double min = 0.0;
  double max = 0.0;
  bool integer = false;  // only whole numbers
  std::string unit;      // "mm/秒", "µs", "" for none
};

enum class ValueCheck {
  kOk,
  kEmpty,
  kNotANumber,  // anything but one plain decimal number
  kNotInteger,  // a fraction for a whole-number field
  kOutOfRange,
};

// Reads `text` against `range`; `value` is set only on kOk.
ValueCheck CheckValueText(std::string_view text, const ValueRange& range, double& value);
bool InRange(double value, const ValueRange& range);

// A bound as fields show it: up to 3 decimals, no trailing zeros ("0.001", "100000", "-2147483.648");
// beyond 1e15 in exponent form ("3.4e+38").
std::string BoundText(double bound);
// "0.001 到 100000 mm/秒"
std::string RangeText(const ValueRange& range);
// The one refusal line of a field: "最大速度应在 0.001 到 100000 mm/秒 之间", for whole numbers
// "变量值应为 0 到 511 之间的整数".
std::string ValueRefusal(std::string_view field, const ValueRange& range);

// A controller variable's value: whole numbers in i32 below id 512, f32 values from 512 on.
ValueRange VariableValueRange(int id);

// Narrows a range to the whole thousandths inside it, so the bounds a message shows are values the
// field accepts.
ValueRange ShownRange(double min, double max, std::string unit);

}  // namespace zel
