/*
 * Converts text between UTF-8, UTF-16 and GBK. The UTF-8 and UTF-16 conversions are written out by
 * hand over NextUtf8 and AppendUtf8, and they replace malformed input with U+FFFD. GBK goes
 * through iconv in Convert, which replaces each unit it cannot convert and reports whether the
 * result was exact. The field helpers move text into and out of fixed-size, zero-terminated UTF-16
 * records.
 */
#include "platform/text.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

#include "platform/bytes.h"

namespace zel {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    // Each range takes one more byte than the last; for example, U+00E9 becomes 0xC3 0xA9.
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// Decodes one code point at s[i], advancing i; invalid input yields U+FFFD and skips one byte.
char32_t NextUtf8(const std::string& s, size_t& i) {
  unsigned char b0 = s[i];
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  // The lead byte gives the number of continuation bytes. Stray continuation bytes and the
  // overlong leads 0xC0 and 0xC1 get -1. The whole sequence must fit inside s.
  int extra = (b0 >= 0xF0 && b0 < 0xF5) ? 3 : (b0 >= 0xE0) ? 2 : (b0 >= 0xC2 && b0 < 0xE0) ? 1 : -1;
  if (extra < 0 || i + extra >= s.size()) {
    ++i;
    return kReplacement;
  }
  // Keeps the payload bits of the lead byte (0x1F, 0x0F or 0x07). For C3 A9 this gives 0x03, then
  // (0x03 << 6) | 0x29 = 0xE9.
  char32_t c = b0 & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char b = s[i + k];
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    c = (c << 6) | (b & 0x3F);
  }
  static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms (E0 80 80 decodes to 0, below 0x800), values past U+10FFFF and
  // surrogates.
  if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
    ++i;
    return kReplacement;
  }
  i += extra + 1;
  return c;
}

// Runs iconv over the whole input; unconvertible input is replaced and reported through `exact`.
bool Convert(const char* to, const char* from, const std::string& in, std::string& out,
             const std::string& replacement) {
  out.clear();
  iconv_t cd = iconv_open(to, from);
  if (cd == iconv_t(-1)) return false;
  bool exact = true;
  std::string buf(in.size() * 4 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  while (src_left > 0) {
    char* dst = buf.data();
    size_t dst_left = buf.size();
    size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    out.append(buf.data(), buf.size() - dst_left);
    if (r == size_t(-1)) {
      // The output made so far was appended above, so the next round continues with an empty
      // buffer.
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: one bad input unit; replace it and go on.
      exact = false;
      out += replacement;
      // Input that is not UTF-8 skips one byte for each bad unit.
      size_t skip = 1;
      if (std::strcmp(from, "UTF-8") == 0) {
        // Skip the whole UTF-8 sequence that has no GBK form.
        std::string rest(src, src_left);
        size_t i = 0;
        NextUtf8(rest, i);
        skip = i;
      }
      src += skip;
      src_left -= skip;
    }
  }
  iconv_close(cd);
  return exact;
}

}  // namespace

std::u16string Utf8ToUtf16(const std::string& utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = NextUtf8(utf8, i);
    if (c >= 0x10000) {
      c -= 0x10000;
      // U+1F600 minus 0x10000 is 0xF600, which gives the pair 0xD83D, 0xDE00.
      out += char16_t(0xD800 + (c >> 10));
      out += char16_t(0xDC00 + (c & 0x3FF));
    } else {
      out += char16_t(c);
    }
  }
  return out;
}

std::string Utf16ToUtf8(const std::u16string& utf16) {
  std::string out;
  out.reserve(utf16.size() * 3);
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] < 0xE000) {
      // A high surrogate followed by a low one joins back into one code point; either half alone
      // becomes U+FFFD.
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = kReplacement;
    }
    AppendUtf8(out, c);
  }
  return out;
}

bool Utf8ToGbk(const std::string& utf8, std::string& gbk) {
  return Convert("GBK", "UTF-8", utf8, gbk, "?");
}

bool GbkToUtf8(const std::string& gbk, std::string& utf8) {
  return Convert("UTF-8", "GBK", gbk, utf8, "\xEF\xBF\xBD");
}

std::string ToGbk(const std::string& utf8) {
  std::string out;
  Utf8ToGbk(utf8, out);
  return out;
}

std::string FromGbk(const std::string& gbk) {
  std::string out;
  GbkToUtf8(gbk, out);
  return out;
}

// Supplementary code points count as two units, one for each half of their surrogate pair. A
// malformed byte counts as one, like the U+FFFD it decodes to.
size_t Utf16Length(const std::string& utf8) {
  size_t n = 0;
  size_t i = 0;
  while (i < utf8.size()) n += NextUtf8(utf8, i) >= 0x10000 ? 2 : 1;
  return n;
}

std::string ReadUtf16Field(const uint8_t* p, size_t units) {
  std::u16string s;
  for (size_t k = 0; k < units; ++k) {
    char16_t c = char16_t(GetU16(p + 2 * k));
    if (c == 0) break;
    s += c;
  }
  return Utf16ToUtf8(s);
}

void WriteUtf16Field(uint8_t* p, size_t units, const std::string& utf8) {
  std::memset(p, 0, units * 2);
  if (units == 0) return;
  std::u16string s = Utf8ToUtf16(utf8);
  // Leaves room for a zero unit; for example, with 4 units, "abcde" is stored as "abc" followed by
  // a zero.
  if (s.size() > units - 1) s.resize(units - 1);
  for (size_t k = 0; k < s.size(); ++k) PutU16(p + 2 * k, s[k]);
}

}  // namespace zel
