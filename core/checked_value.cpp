/*
 * Checks typed text and stored values against a ValueRange and formats ranges and refusals as
 * translated texts. CheckValueText trims blanks and checks the text's shape with PlainDecimal
 * before calling strtod. This keeps forms such as hex, inf or nan from reaching strtod. Bounds are
 * printed with at most three decimals and no trailing zeros.
 */
#include "core/checked_value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/controller_rules.h"
#include "platform/translation.h"

namespace zel {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Sign, digits with at most one point (at least one digit), optional exponent with digits.
bool PlainDecimal(std::string_view s) {
  // Examples: ".5", "5." and "-1e3" pass, while ".", "1e", "0x10" and "1 2" fail.
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t exponent = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++exponent;
    if (exponent == 0) return false;
  }
  return i == s.size();
}

}  // namespace

bool InRange(double value, const ValueRange& range) {
  // NaN and infinities always fail; integer ranges also reject values with a fraction.
  return std::isfinite(value) && value >= range.min && value <= range.max &&
         (!range.integer || value == std::trunc(value));
}

ValueCheck CheckValueText(std::string_view text, const ValueRange& range, double& value) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  // Text made only of blanks counts as empty.
  if (text.empty()) return ValueCheck::kEmpty;
  if (!PlainDecimal(text)) return ValueCheck::kNotANumber;
  const std::string plain(text);
  const double read = std::strtod(plain.c_str(), nullptr);
  // A well-formed but huge number such as "1e999" reads as infinity and is reported out of range.
  if (!std::isfinite(read)) return ValueCheck::kOutOfRange;
  // The integer test runs before the bounds, so "2.5" in an integer range 0..1 gives kNotInteger.
  if (range.integer && read != std::trunc(read)) return ValueCheck::kNotInteger;
  if (read < range.min || read > range.max) return ValueCheck::kOutOfRange;
  // `value` is written only on success and is left untouched on every refusal.
  value = read;
  return ValueCheck::kOk;
}

std::string BoundText(double bound) {
  char text[64];
  // Very large bounds use %g, so 3.4e38 prints as "3.4e+38".
  if (std::fabs(bound) >= 1e15) {
    std::snprintf(text, sizeof text, "%.7g", bound);
    return text;
  }
  // Examples: 2.5 gives "2.5", 3 gives "3", and -0.0004 rounds to "-0.000", which trims to "-0"
  // and is returned as "0".
  std::snprintf(text, sizeof text, "%.3f", bound);
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

std::string RangeText(const ValueRange& range) {
  std::string text = TrArgs("%1 到 %2", {BoundText(range.min), BoundText(range.max)});
  if (!range.unit.empty()) text += " " + range.unit;
  return text;
}

std::string ValueRefusal(std::string_view field, const ValueRange& range) {
  const std::string name = Tr(std::string(field));
  // For integer ranges the unit is appended after the sentence in full-width brackets.
  if (range.integer)
    return TrArgs("%1应为 %2 到 %3 之间的整数", {name, BoundText(range.min), BoundText(range.max)}) +
           (range.unit.empty() ? "" : TrArgs("（%1）", {range.unit}));
  return TrArgs("%1应在 %2 之间", {name, RangeText(range)});
}

ValueRange VariableValueRange(int id) {
  // Float variables get ±3.4e38 with fractions allowed; all other IDs get the full signed 32-bit
  // integer range.
  if (IsFloatVariable(id)) return ValueRange{-3.4e38, 3.4e38, false, ""};
  return ValueRange{-2147483648.0, 2147483647.0, true, ""};
}

ValueRange ShownRange(double min, double max, std::string unit) {
  ValueRange range;
  // Bounds are rounded inward to thousandths, so the shown range never exceeds the real one; for
  // example, 0.0001 becomes 0.001 and 1.2345 becomes 1.234. The 1e-9 keeps exact thousandths such
  // as 0.001 where they are.
  range.min = std::ceil(min * 1000.0 - 1e-9) / 1000.0;
  range.max = std::floor(max * 1000.0 + 1e-9) / 1000.0;
  range.unit = std::move(unit);
  return range;
}

}  // namespace zel
