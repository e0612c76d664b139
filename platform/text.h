#pragma once
// Text conversions between the core's UTF-8 strings, the UTF-16LE fields of binary records and the
// GBK (code page 936) of settings files and text exports.
#include <cstddef>
#include <cstdint>
#include <string>

namespace zel {

// UTF-8 → UTF-16. Invalid sequences become U+FFFD; never fails.
std::u16string Utf8ToUtf16(const std::string& utf8);
// UTF-16 → UTF-8. Unpaired surrogates become U+FFFD; never fails.
std::string Utf16ToUtf8(const std::u16string& utf16);

// GBK ↔ UTF-8 through iconv. Characters that have no GBK form become '?' and bytes that are not
// valid GBK become U+FFFD, so a damaged file still loads; the result says whether all was exact.
bool Utf8ToGbk(const std::string& utf8, std::string& gbk);
bool GbkToUtf8(const std::string& gbk, std::string& utf8);
// Conveniences when exactness does not matter.
std::string ToGbk(const std::string& utf8);
std::string FromGbk(const std::string& gbk);

// Number of UTF-16 code units of a UTF-8 text: the measure of every "at most N characters" limit.
size_t Utf16Length(const std::string& utf8);

// A zero-terminated UTF-16LE field of `units` code units at p (a record or file field).
std::string ReadUtf16Field(const uint8_t* p, size_t units);
// Writes text into a field of `units` code units, cut to units-1 and zero-filled behind.
void WriteUtf16Field(uint8_t* p, size_t units, const std::string& utf8);

}  // namespace zel
