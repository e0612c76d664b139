#include "core/number_text.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <system_error>

#include "platform/translation.h"

namespace zel {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// UTF-16 units of the UTF-8 character whose lead byte is `c` (continuation bytes count 0).
int Utf16UnitsOfByte(unsigned char c) {
  if ((c & 0xC0) == 0x80) return 0;
  return (c & 0xF8) == 0xF0 ? 2 : 1;
}

// Where the number of `text` starts: the first digit, '-', or '.' followed by a digit; npos if none.
size_t NumberStart(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (IsDigit(c) || c == '-') return i;
    if (c == '.' && i + 1 < text.size() && IsDigit(text[i + 1])) return i;
  }
  return std::string_view::npos;
}

// Length of the decimal real number at the start of `s` ("-12.5e3"); 0 when there is none.
size_t NumberLength(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    size_t after_point = i + 1;
    size_t fraction = 0;
    while (after_point + fraction < s.size() && IsDigit(s[after_point + fraction])) ++fraction;
    if (digits + fraction > 0) {
      i = after_point + fraction;
      digits += fraction;
    }
  }
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t e = i + 1;
    if (e < s.size() && (s[e] == '-' || s[e] == '+')) ++e;
    size_t exponent_digits = 0;
    while (e + exponent_digits < s.size() && IsDigit(s[e + exponent_digits])) ++exponent_digits;
    if (exponent_digits > 0) i = e + exponent_digits;
  }
  return i;
}

struct NumberMessage {
  NumberRead result;
  const char* text;
};
constexpr std::array<NumberMessage, 2> kNumberMessages = {{
    {NumberRead::kTooLong, "数值不能多于14个字符！"},
    {NumberRead::kOutOfRange, "数值超出范围！"},
}};

}  // namespace

NumberRead ParseNumber(std::string_view text, double& value) {
  size_t start = NumberStart(text);
  size_t length = start == std::string_view::npos ? 0 : NumberLength(text.substr(start));
  if (length == 0) {
    value = 0.0;
    return NumberRead::kOk;
  }
  int units = 0;
  for (size_t i = 0; i < start + length; ++i) units += Utf16UnitsOfByte(static_cast<unsigned char>(text[i]));
  if (units > kNumberFieldChars) return NumberRead::kTooLong;

  // from_chars reads neither "+" nor a leading "." in every library version; hand it the digits with a
  // leading zero where the field has none before the point.
  std::array<char, 2 * kNumberFieldChars> buffer{};
  std::string_view number = text.substr(start, length);
  size_t n = 0;
  bool negative = number.front() == '-';
  if (negative) number.remove_prefix(1);
  if (number.front() == '.') buffer[n++] = '0';
  for (char c : number) buffer[n++] = c;
  double read = 0.0;
  auto [end, error] = std::from_chars(buffer.data(), buffer.data() + n, read);
  if (error != std::errc() || end != buffer.data() + n) return NumberRead::kOutOfRange;
  value = negative && read != 0.0 ? -read : read;
  return NumberRead::kOk;
}

std::string NumberReadMessage(NumberRead result) {
  for (const NumberMessage& m : kNumberMessages) {
    if (m.result == result) return Tr(m.text);
  }
  return std::string();
}

DigitsRead ParseDigits(std::string_view text, int32_t& value) {
  value = 0;
  if (text.empty()) return DigitsRead::kEmpty;
  int64_t read = 0;
  for (char c : text) {
    if (!IsDigit(c)) return DigitsRead::kNotDigits;
    read = read * 10 + (c - '0');
    if (read > INT32_MAX) return DigitsRead::kOutOfRange;
  }
  value = static_cast<int32_t>(read);
  return DigitsRead::kOk;
}

std::string FormatNumber(double value) {
  std::array<char, 64> buffer{};
  int n = std::snprintf(buffer.data(), buffer.size(), "%0.03lf", value);
  if (n < 0) return std::string();
  if (size_t(n) < buffer.size()) return std::string(buffer.data(), size_t(n));
  std::string big(size_t(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), "%0.03lf", value);
  big.resize(size_t(n));
  return big;
}

std::string NumberedEntry(long long number, const std::string& name) {
  char text[32];
  std::snprintf(text, sizeof text, Tr("%lld、"), number);
  return text + name;
}

}  // namespace zel
