/*
 * Converts a program (its records plus their attachments) to and from a line-oriented text form.
 * Writing emits a header line carrying the model, then one line per record: a type word, then
 * name=value tokens for the non-zero fields, the sub mode, the edit line, the comment and the
 * extension data. Each written line is parsed back with the reader's own parser, and the bytes the
 * rebuilt record does not match are appended as raw@offset=hex tokens. Reading skips blank lines
 * and lines starting with #, requires the header before any record, and parses each line through
 * LineParser. The first failure stops the read and is reported in ProgramTextError together with
 * its physical line number.
 */
#include "core/program_dump.h"

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

#include "platform/bytes.h"
#include "platform/text.h"
#include "platform/translation.h"

namespace zel {

namespace {

// Every text must open with these two words followed by model=. ParseHeader accepts nothing else
// before the first record.
constexpr char kHeaderWord[] = "zelworks-program";
constexpr char kHeaderVersion[] = "1";
// Prefixes for the type words of codes that have no word of their own: ext for extension codes and
// code for all others, each followed by the decimal code.
constexpr char kExtensionWord[] = "ext";
constexpr char kCodeWord[] = "code";

struct TypeWordRow {
  int code;
  const char* word;
};

// Maps type codes to the words written at the start of each line and back again. TypeWord and
// TypeFromWord both scan the rows and take the first match.
constexpr TypeWordRow kTypeWords[] = {
    {code::kEmpty, "empty"},
    {code::kLine, "line"},
    {code::kArc, "arc"},
    {code::kPointToPoint, "p2p"},
    {code::kPresetMove, "preset_move"},
    {code::kVelocity, "velocity"},
    {code::kElectronicGear, "gear"},
    {code::kHome, "home"},
    {code::kGantry, "gantry"},
    {code::kLineVelocity, "line_velocity"},
    {code::kStopVelocity, "stop_velocity"},
    {code::kSetLineVelocity, "set_line_velocity"},
    {code::kInput, "wait_input"},
    {code::kOutput, "output"},
    {code::kAnalogInput, "analog_input"},
    {code::kAnalogOutput, "analog_output"},
    {code::kPwmOutput, "pwm"},
    {code::kCompareOutput, "compare_output"},
    {code::kDelay, "delay"},
    {code::kRunState, "run_state"},
    {code::kLoop, "loop"},
    {code::kCall, "call"},
    {code::kIfVariable, "if_variable"},
    {code::kWaitVariable, "wait_variable"},
    {code::kJump, "jump"},
    {code::kSetVariable, "set_variable"},
    {code::kProgramEnd, "end"},
    {code::kSetPosition, "set_position"},
    {code::kCoordinateSystem, "coordinate_system"},
    {code::kSavePosition, "save_position"},
    {code::kToolCompensation, "tool_compensation"},
    {code::kSlaveWrite, "slave_write"},
    {code::kSlaveRead, "slave_read"},
    {code::kSetParameter, "set_parameter"},
    {code::kTimer, "timer"},
};

struct FaultText {
  ProgramTextFault fault;
  const char* text;
};

// Each format takes the line number and then the detail, in the order ProgramTextMessage passes
// them. Rows are found by their fault value, not by their position.
constexpr FaultText kFaultTexts[] = {
    {ProgramTextFault::kNone, ""},
    {ProgramTextFault::kNoHeader, "第%zu行：不是程序文本（第一行应为 zelworks-program 1）%s"},
    {ProgramTextFault::kUnknownName, "第%zu行：未知的名称：%s"},
    {ProgramTextFault::kOutOfRange, "第%zu行：数值超出范围：%s"},
    {ProgramTextFault::kDamaged, "第%zu行：无法识别：%s"},
    {ProgramTextFault::kTooManyLines, "第%zu行：程序行数超出上限%s"},
};

// Names of the line's own items beside the record's fields.
constexpr char kSubMode[] = "sub_mode";
// Reserved token names that sit beside the field names. Fields are matched first in LineParser, so
// a field with the same name would take the token.
constexpr char kEditLine[] = "edit_line";
constexpr char kComment[] = "comment";
constexpr char kExtBodies[] = "ext_bodies";
constexpr char kExtBytes[] = "ext_bytes";
// Followed by the decimal byte offset within the record: raw@40=0a0b writes two bytes, at offsets
// 40 and 41.
constexpr char kRaw[] = "raw@";
constexpr int64_t kI16Min = std::numeric_limits<int16_t>::min();
constexpr int64_t kI16Max = std::numeric_limits<int16_t>::max();

// ---- writing ----

std::string Hex(const uint8_t* p, size_t n) {
  // Lowercase, two digits per byte, high nibble first, so byte 0x3C becomes 3c.
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(2 * n);
  for (size_t i = 0; i < n; ++i) {
    out += kDigits[p[i] >> 4];
    out += kDigits[p[i] & 15];
  }
  return out;
}

// The shortest decimal that reads back to the same bits (NaN payloads excepted: raw bytes keep them).
std::string Real(double v) {
  char buffer[64];
  // to_chars without a precision gives the shortest form that reads back to the same value,
  // independent of the locale.
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

std::string Quoted(const std::string& text) {
  // Escapes the quote, the backslash and the control bytes, so a value never holds a raw line
  // break. Bytes of 0x80 and above pass through unchanged, which keeps UTF-8 text intact, and
  // spaces stay inside the quotes, where Tokenise keeps them.
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\x%02x", c);
          out += escape;
        } else {
          out += char(c);
        }
    }
  }
  return out + "\"";
}

std::string FieldValue(const InstructionRecord& record, const FieldLayout& f) {
  if (f.type == FieldType::kText) {
    // A text filling its whole field has no terminator; its raw bytes say it exactly.
    const std::string text = record.Text(f.field);
    return text.empty() || Utf16Length(text) > size_t(f.count) - 1 ? std::string() : Quoted(text);
  }
  // Trailing zero elements are dropped, so an all-zero field gives an empty value that NamedLine
  // leaves out. For example, the elements 1.5,0,2,0,0 are written as 1.5,0,2.
  size_t used = f.count;
  auto is_zero = [&](size_t i) {
    // Reals are tested for zero by their bit pattern, so -0.0 counts as non-zero and is written
    // out, keeping its sign.
    return f.type == FieldType::kF64 ? GetU64(record.Bytes().data() + f.offset + 8 * i) == 0
                                     : record.Int(f.field, i) == 0;
  };
  while (used > 0 && is_zero(used - 1)) --used;
  std::string out;
  for (size_t i = 0; i < used; ++i) {
    if (i) out += ',';
    out += f.type == FieldType::kF64 ? Real(record.Real(f.field, i)) : std::to_string(record.Int(f.field, i));
  }
  return out;
}

std::string NamedLine(const InstructionRecord& record, const LineAttachment& attachment) {
  std::string line = TypeWord(record.Type());
  for (const FieldLayout* f : FieldsOfType(record.Type())) {
    // An empty record gets only its type word. Any field bytes it holds reach the text only
    // through raw tokens, since the reader gives this type no fields either.
    if (record.Type() == code::kEmpty) break;
    std::string value = FieldValue(record, *f);
    if (!value.empty()) line += std::string(" ") + f->name + "=" + value;
  }
  if (record.SubMode() != 0) line += std::string(" ") + kSubMode + "=" + std::to_string(record.SubMode());
  if (record.EditLine() != 0) line += std::string(" ") + kEditLine + "=" + std::to_string(record.EditLine());
  if (!attachment.comment.empty()) line += std::string(" ") + kComment + "=" + Quoted(attachment.comment);
  const ExtensionData& ext = attachment.extension;
  // Extension bytes are written only together with bodies, because the reader refuses ext_bytes
  // that arrive without ext_bodies.
  if (!ext.bodies.empty()) {
    line += std::string(" ") + kExtBodies + "=";
    for (size_t i = 0; i < ext.bodies.size(); ++i) {
      if (i) line += ',';
      // Each body is written in full as kRecordBodySize bytes, the exact size the reader demands.
      line += Hex(ext.bodies[i].data(), kRecordBodySize);
    }
    if (!ext.bytes.empty()) line += std::string(" ") + kExtBytes + "=" + Hex(ext.bytes.data(), ext.bytes.size());
  }
  return line;
}

// ---- reading ----

struct Token {
  std::string name;
  std::string value;  // a quoted value unescaped
  bool quoted = false;
};

// Appends the unescaped text to out and leaves i just past the closing quote. Returns false for an
// unterminated string, a dangling backslash, an unknown escape or a malformed \x escape.
bool Unescape(const std::string& text, size_t& i, std::string& out) {
  // text[i] is the opening quote.
  for (++i; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      ++i;
      return true;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= text.size()) return false;
    switch (text[i]) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'x': {
        if (i + 2 >= text.size()) return false;
        char digits[3] = {text[i + 1], text[i + 2], 0};
        char* end = nullptr;
        long v = std::strtol(digits, &end, 16);
        if (end != digits + 2) return false;
        // A \xHH escape yields one byte; for example, \x1f appends byte 31.
        out += char(v);
        i += 2;
        break;
      }
      default: return false;
    }
  }
  return false;
}

// Splits "word name=value name="text" ..." into the word and the tokens.
bool Tokenise(const std::string& text, std::string& word, std::vector<Token>& tokens, std::string& bad) {
  size_t i = 0;
  auto skip_blanks = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  };
  skip_blanks();
  while (i < text.size() && text[i] != ' ' && text[i] != '\t') word += text[i++];
  for (skip_blanks(); i < text.size(); skip_blanks()) {
    const size_t start = i;
    Token token;
    while (i < text.size() && text[i] != '=' && text[i] != ' ' && text[i] != '\t') token.name += text[i++];
    if (i >= text.size() || text[i] != '=' || token.name.empty()) {
      bad = text.substr(start, i - start);
      return false;
    }
    ++i;
    if (i < text.size() && text[i] == '"') {
      token.quoted = true;
      if (!Unescape(text, i, token.value) || (i < text.size() && text[i] != ' ' && text[i] != '\t')) {
        bad = text.substr(start, std::min<size_t>(i - start, 40));
        return false;
      }
    } else {
      while (i < text.size() && text[i] != ' ' && text[i] != '\t') token.value += text[i++];
    }
    tokens.push_back(std::move(token));
  }
  return true;
}

// Decimal, or hexadecimal after "0x" (model codes); never octal, so "010" is ten.
bool ParseInteger(const std::string& text, int64_t& v) {
  const bool negative = !text.empty() && text[0] == '-';
  size_t at = negative ? 1 : 0;
  int base = 10;
  // The 0x prefix is looked for after the sign, so -0x10 reads as -16.
  if (text.compare(at, 2, "0x") == 0 || text.compare(at, 2, "0X") == 0) {
    base = 16;
    at += 2;
  }
  // Refuses an empty magnitude and a second sign, such as --5 or -+5.
  if (at >= text.size() || text[at] == '-' || text[at] == '+') return false;
  uint64_t magnitude = 0;
  const char* end = text.data() + text.size();
  const std::from_chars_result r = std::from_chars(text.data() + at, end, magnitude, base);
  // The whole text must be consumed and the magnitude must fit int64_t. So -9223372036854775808 is
  // refused even though an int64_t can hold it.
  if (r.ec != std::errc() || r.ptr != end || magnitude > uint64_t(std::numeric_limits<int64_t>::max())) return false;
  v = negative ? -int64_t(magnitude) : int64_t(magnitude);
  return true;
}

// Locale-independent: the editor runs with the user's locale, whose decimal point may be a comma.
bool ParseRealText(const std::string& text, double& v) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  // from_chars also reads inf and nan; SetField refuses non-finite results after this returns.
  const std::from_chars_result r = std::from_chars(text.data(), end, v);
  return r.ec == std::errc() && r.ptr == end;
}

bool ParseHex(const std::string& text, std::vector<uint8_t>& out) {
  // An odd number of digits is refused. An empty text succeeds and gives an empty vector.
  if (text.size() % 2 != 0) return false;
  out.clear();
  out.reserve(text.size() / 2);
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < text.size(); i += 2) {
    int hi = digit(text[i]), lo = digit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(uint8_t(hi * 16 + lo));
  }
  return true;
}

// Empty pieces are kept: a,,b gives three parts and an empty text gives one empty part.
// ParseInteger and ParseRealText both refuse an empty part.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

// Range check of an integer value for each storage type. Reals always pass here, because their
// finiteness is checked separately.
bool FitsField(FieldType type, int64_t v) {
  switch (type) {
    case FieldType::kU8: return v >= 0 && v <= 0xFF;
    case FieldType::kI16: return v >= kI16Min && v <= kI16Max;
    case FieldType::kU16:
    case FieldType::kText: return v >= 0 && v <= 0xFFFF;
    case FieldType::kI32: return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
    case FieldType::kF64: return true;
  }
  return false;
}

// Known words are tried first. After that, only ext or code followed by a decimal in the int16
// range is accepted, and only in the form that TypeWord would write.
bool TypeFromWord(const std::string& word, int& type_code) {
  for (const TypeWordRow& row : kTypeWords) {
    if (word == row.word) {
      type_code = row.code;
      return true;
    }
  }
  for (const char* prefix : {kExtensionWord, kCodeWord}) {
    const size_t n = std::strlen(prefix);
    if (word.compare(0, n, prefix) != 0 || word.size() == n) continue;
    int64_t v = 0;
    const std::string digits = word.substr(n);
    // Only a sign and digits may follow the prefix, so hexadecimal forms such as code0x10 are
    // refused here.
    if (digits.find_first_not_of("-0123456789") != std::string::npos || !ParseInteger(digits, v)) return false;
    if (v < kI16Min || v > kI16Max) return false;
    // Each code has one word: an extension code only as "ext", a code with a word of its own only so.
    const bool extension = prefix == kExtensionWord;
    if (extension != IsExtensionCode(int(v)) || (!extension && TypeWord(int(v)) != word)) return false;
    type_code = int(v);
    return true;
  }
  return false;
}

struct ParsedLine {
  InstructionRecord record;
  LineAttachment attachment;
};

// Parses one line into a record and its attachment. On failure it stores the fault and its detail
// in the shared error and returns false; the line number is left to the caller.
class LineParser {
 public:
  explicit LineParser(ProgramTextError& error) : error_(error) {}

  bool Parse(const std::string& text, ParsedLine& out) {
    std::string word;
    std::vector<Token> tokens;
    std::string bad;
    if (!Tokenise(text, word, tokens, bad)) return Fail(ProgramTextFault::kDamaged, bad);
    int type_code = 0;
    if (!TypeFromWord(word, type_code)) return Fail(ProgramTextFault::kUnknownName, word);
    out = ParsedLine();
    out.record.SetType(type_code);
    const std::vector<const FieldLayout*> fields =
        type_code == code::kEmpty ? std::vector<const FieldLayout*>() : FieldsOfType(type_code);
    // Each name may appear only once on a line, whether it names a field, a reserved item or a raw
    // run.
    std::set<std::string> seen;
    // Raw byte runs are collected during the scan and copied in only after every field is set. So
    // they override field values wherever they stand on the line.
    std::vector<std::pair<size_t, std::vector<uint8_t>>> raws;
    bool has_bytes = false;
    for (const Token& token : tokens) {
      if (!seen.insert(token.name).second) return Fail(ProgramTextFault::kDamaged, token.name);
      const FieldLayout* field = nullptr;
      for (const FieldLayout* f : fields)
        if (token.name == f->name) field = f;
      if (field) {
        if (!SetField(out.record, *field, token)) return false;
      } else if (token.name == kSubMode || token.name == kEditLine) {
        int64_t v = 0;
        // sub_mode is limited to the int16 range and edit_line to the int32 range, and both must
        // be unquoted integers.
        if (token.quoted || !ParseInteger(token.value, v)) return Fail(ProgramTextFault::kDamaged, token.value);
        const bool sub_mode = token.name == kSubMode;
        if (!FitsField(sub_mode ? FieldType::kI16 : FieldType::kI32, v))
          return Fail(ProgramTextFault::kOutOfRange, token.name + "=" + token.value);
        sub_mode ? out.record.SetSubMode(int(v)) : out.record.SetEditLine(int32_t(v));
      } else if (token.name == kComment) {
        if (!token.quoted) return Fail(ProgramTextFault::kDamaged, token.value);
        out.attachment.comment = token.value;
      } else if (token.name == kExtBodies) {
        // Several bodies may be given, separated by commas, and each must decode to exactly
        // kRecordBodySize bytes.
        for (const std::string& hex : SplitCommas(token.value)) {
          std::vector<uint8_t> bytes;
          if (token.quoted || !ParseHex(hex, bytes) || bytes.size() != kRecordBodySize)
            return Fail(ProgramTextFault::kDamaged, kExtBodies);
          InstructionBody body;
          std::memcpy(body.data(), bytes.data(), kRecordBodySize);
          out.attachment.extension.bodies.push_back(body);
        }
      } else if (token.name == kExtBytes) {
        if (token.quoted || !ParseHex(token.value, out.attachment.extension.bytes))
          return Fail(ProgramTextFault::kDamaged, kExtBytes);
        has_bytes = true;
      } else if (token.name.compare(0, std::strlen(kRaw), kRaw) == 0) {
        int64_t offset = 0;
        std::vector<uint8_t> bytes;
        if (!ParseInteger(token.name.substr(std::strlen(kRaw)), offset) || token.quoted ||
            !ParseHex(token.value, bytes) || bytes.empty())
          return Fail(ProgramTextFault::kDamaged, token.name);
        // Offsets near the integer limits must not wrap: compare against the room left.
        if (offset < int64_t(kRecordTypeOffset) || offset > int64_t(kRecordSize) ||
            int64_t(bytes.size()) > int64_t(kRecordSize) - offset)
          return Fail(ProgramTextFault::kOutOfRange, token.name);
        raws.emplace_back(size_t(offset), std::move(bytes));
      } else {
        return Fail(ProgramTextFault::kUnknownName, token.name);
      }
    }
    // Extension data lives only while it has bodies; a byte block alone would be dropped silently.
    if (has_bytes && out.attachment.extension.bodies.empty()) return Fail(ProgramTextFault::kDamaged, kExtBytes);
    // Runs may overlap, in which case a later token overwrites an earlier one.
    for (const auto& raw : raws) std::memcpy(out.record.Bytes().data() + raw.first, raw.second.data(), raw.second.size());
    // Raw bytes may not smuggle in what a field value may not be.
    if (const FieldLayout* f = FirstNonFiniteField(out.record)) return Fail(ProgramTextFault::kOutOfRange, f->name);
    return true;
  }

 private:
  // A text must be quoted and fit in count - 1 UTF-16 units. A numeric value is a list of
  // comma-separated elements, filled from index 0, and it may hold fewer elements than the field.
  bool SetField(InstructionRecord& record, const FieldLayout& f, const Token& token) {
    const std::string shown = std::string(f.name) + "=" + token.value;
    if (f.type == FieldType::kText) {
      if (!token.quoted) return Fail(ProgramTextFault::kDamaged, shown);
      if (Utf16Length(token.value) > size_t(f.count) - 1) return Fail(ProgramTextFault::kOutOfRange, f.name);
      record.SetText(f.field, token.value);
      return true;
    }
    if (token.quoted) return Fail(ProgramTextFault::kDamaged, shown);
    const std::vector<std::string> values = SplitCommas(token.value);
    // A value with more elements than the field holds is out of range, such as four values for a
    // three-element field.
    if (values.size() > f.count) return Fail(ProgramTextFault::kOutOfRange, shown);
    for (size_t i = 0; i < values.size(); ++i) {
      if (f.type == FieldType::kF64) {
        double v = 0;
        if (!ParseRealText(values[i], v)) return Fail(ProgramTextFault::kDamaged, shown);
        if (!std::isfinite(v)) return Fail(ProgramTextFault::kOutOfRange, shown);
        record.SetReal(f.field, v, i);
      } else {
        int64_t v = 0;
        if (!ParseInteger(values[i], v)) return Fail(ProgramTextFault::kDamaged, shown);
        if (!FitsField(f.type, v)) return Fail(ProgramTextFault::kOutOfRange, shown);
        record.SetInt(f.field, v, i);
      }
    }
    return true;
  }

  // Always returns false, so that a caller can return Fail(...) directly.
  bool Fail(ProgramTextFault fault, const std::string& detail) {
    error_.fault = fault;
    error_.detail = detail;
    return false;
  }

  ProgramTextError& error_;
};

// Raw tokens for the bytes where `rebuilt` differs from `original`; runs closer than a few bytes join.
std::string RawTokens(const InstructionRecord& original, const InstructionRecord& rebuilt) {
  // Gaps of up to four equal bytes are taken into one run. Differences at offsets 10 and 14 give
  // one token, raw@10, with five bytes; differences at 10 and 15 give two tokens. The bytes
  // written are always the original record's.
  constexpr size_t kJoinGap = 4;
  const auto& a = original.Bytes();
  const auto& b = rebuilt.Bytes();
  std::string out;
  size_t i = kRecordTypeOffset;
  while (i < kRecordSize) {
    if (a[i] == b[i]) {
      ++i;
      continue;
    }
    size_t end = i + 1, last_diff = i;
    while (end < kRecordSize && end - last_diff <= kJoinGap) {
      if (a[end] != b[end]) last_diff = end;
      ++end;
    }
    out += " " + std::string(kRaw) + std::to_string(i) + "=" + Hex(a.data() + i, last_diff + 1 - i);
    i = last_diff + 1;
  }
  return out;
}

std::string ModelText(int32_t model) {
  // Zero and negative models are written in decimal. Positive models are written as 0x followed by
  // at least four uppercase hex digits, so 161 becomes 0x00A1; ParseInteger reads both forms back.
  if (model <= 0) return std::to_string(model);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%04" PRIX32, uint32_t(model));
  return buffer;
}

bool ParseHeader(const std::string& line, int32_t& model) {
  std::string word;
  std::vector<Token> tokens;
  std::string bad;
  // "zelworks-program 1 model=..." : the version is the word after the header word.
  const std::string prefix = std::string(kHeaderWord) + " " + kHeaderVersion;
  if (line.compare(0, prefix.size(), prefix) != 0) return false;
  // The prefix check alone would also pass a version such as 10, so the tokenised word must equal
  // the version exactly.
  if (!Tokenise(line.substr(std::strlen(kHeaderWord) + 1), word, tokens, bad) || word != kHeaderVersion) return false;
  // Exactly one unquoted model token is allowed, and any further token makes the header fail.
  if (tokens.size() != 1 || tokens[0].name != "model" || tokens[0].quoted) return false;
  int64_t v = 0;
  if (!ParseInteger(tokens[0].value, v) || !FitsField(FieldType::kI32, v)) return false;
  model = int32_t(v);
  return true;
}

}  // namespace

std::string TypeWord(int type_code) {
  for (const TypeWordRow& row : kTypeWords)
    if (row.code == type_code) return row.word;
  // A fallback word carries the decimal code. TypeFromWord reads it back only within the int16
  // range.
  return (IsExtensionCode(type_code) ? kExtensionWord : kCodeWord) + std::to_string(type_code);
}

std::string ProgramTextMessage(const ProgramTextError& error) {
  for (const FaultText& row : kFaultTexts) {
    // A fault without a row gives an empty message. For kNoHeader the detail is usually empty, so
    // its %s adds nothing.
    if (row.fault != error.fault) continue;
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, Tr(row.text), error.line, error.detail.c_str());
    return buffer;
  }
  return std::string();
}

std::string ProgramToText(const ProgramData& program) {
  // Attachments are spread out to one per record, so that each line can carry its own comment and
  // extension data.
  const std::vector<LineAttachment> attachments = ApplyAttachments(program.records.size(), program.chunks);
  std::string text = std::string(kHeaderWord) + " " + kHeaderVersion + " model=" + ModelText(program.model) + "\n";
  ProgramTextError ignored;
  LineParser parser(ignored);
  for (size_t i = 0; i < program.records.size(); ++i) {
    std::string line = NamedLine(program.records[i], attachments[i]);
    ParsedLine rebuilt;
    // Parsing with the reader's own parser lets RawTokens compare against the record that reading
    // this line would build.
    parser.Parse(line, rebuilt);
    text += line + RawTokens(program.records[i], rebuilt.record) + "\n";
  }
  return text;
}

bool ProgramFromText(const std::string& text, ProgramData& program, ProgramTextError& error) {
  error = ProgramTextError();
  // The program is read into a local object and moved into program only on success, so a failed
  // read leaves the caller's program as it was.
  ProgramData read;
  std::vector<LineAttachment> attachments;
  LineParser parser(error);
  bool header = false;
  size_t number = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    // Counts every physical line from 1, skipped lines included, so error.line matches the line as
    // the text shows it.
    ++number;
    // A trailing carriage return is dropped, so CRLF line endings read the same as LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only a # in the first column starts a comment; a # after leading blanks does not.
    if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
    error.line = number;
    if (!header) {
      if (!ParseHeader(line, read.model)) {
        error.fault = ProgramTextFault::kNoHeader;
        return false;
      }
      header = true;
      continue;
    }
    // The limit is checked before each record is parsed, so kProgramLinesMax records are accepted
    // and the next one fails on its own line.
    if (read.records.size() >= size_t(kProgramLinesMax)) {
      error.fault = ProgramTextFault::kTooManyLines;
      error.detail = std::to_string(kProgramLinesMax);
      return false;
    }
    ParsedLine parsed;
    if (!parser.Parse(line, parsed)) return false;
    read.records.push_back(parsed.record);
    attachments.push_back(std::move(parsed.attachment));
  }
  if (!header) {
    // With no header anywhere, the error points one line past the last line of the text.
    error.line = number + 1;
    error.fault = ProgramTextFault::kNoHeader;
    return false;
  }
  // The per-line attachments are gathered back into the chunk form that ProgramToText expands with
  // ApplyAttachments.
  read.chunks = CollectAttachments(attachments);
  // Clears the line number and detail that parsing left behind.
  error = ProgramTextError();
  program = std::move(read);
  return true;
}

}  // namespace zel
