#pragma once
// How the editor reads the numbers typed into its fields. Real-valued fields are read leniently: the
// number starts at the first digit, '-' or '.' before a digit, so "速度 .5" is 0.5; what follows the
// number is ignored; a field without a number is 0. A field keeps at most 14 characters of a number,
// and a number that would not fit is refused rather than read cut short (1234567890123456 must not
// become 12345678901234). Digits-only fields (variable ids, counts) hold plain decimal integers.
#include <cstdint>
#include <string>
#include <string_view>

namespace zel {

// Characters of a field (UTF-16 units, counted from its start) that may hold the number.
constexpr int kNumberFieldChars = 14;

enum class NumberRead {
  kOk,
  kTooLong,     // the number runs past the 14th character of the field
  kOutOfRange,  // too large (or too small) for a double
};

// Reads a real-valued field. `value` is set only on kOk; a field without a number reads as 0.
NumberRead ParseNumber(std::string_view text, double& value);
// The message shown for a refused number ("" for kOk).
std::string NumberReadMessage(NumberRead result);

enum class DigitsRead {
  kOk,
  kEmpty,       // nothing typed; `value` is 0
  kNotDigits,   // a character other than 0-9
  kOutOfRange,  // more than a 32-bit integer holds
};

// Reads a digits-only field as a non-negative integer.
DigitsRead ParseDigits(std::string_view text, int32_t& value);

// The text a real value is shown with in fields and list cells ("%0.03lf").
std::string FormatNumber(double value);

// An entry of a numbered list as the pages show it: "3、name" ("3. name" in English).
std::string NumberedEntry(long long number, const std::string& name);

}  // namespace zel
