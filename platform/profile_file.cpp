/*
 * Holds an INI-style settings file as parsed lines that keep their original bytes, so untouched
 * lines serialize back unchanged. The constructor reads the file, or takes given bytes, and Parse
 * splits it into a preamble and sections; each section maps a lower-cased key to the first line
 * holding it. section_index_ maps lower-cased names to the first section of that name. Lookups
 * turn UTF-8 requests into the same lower-cased GBK form, and reads turn stored GBK back into
 * UTF-8. WriteValue edits the lines and both indexes together, so Serialize and Save see one
 * consistent document.
 */
#include "platform/profile_file.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <utility>

#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace zel {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Bytes 0x81 to 0xFE start a double-byte character. The callers below skip the byte that follows,
// whatever its value.
bool IsGbkLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Lower-cases the ASCII letters of a GBK text, leaving the trail bytes of double-byte characters alone
// (some of them fall in the range of ASCII letters).
std::string LowerGbk(const std::string& s) {
  std::string out = s;
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = out[i];
    if (IsGbkLead(c)) {
      // Skips the trail byte, which may equal an ASCII capital. For example, a trail byte of 0x41
      // stays 'A'.
      ++i;
    } else if (c >= 'A' && c <= 'Z') {
      out[i] = char(c - 'A' + 'a');
    }
  }
  return out;
}

// Position of the first ']' that is a character of its own, npos when there is none.
size_t FindClosingBracket(const std::string& s, size_t from) {
  for (size_t i = from; i < s.size(); ++i) {
    unsigned char c = s[i];
    if (IsGbkLead(c)) {
      // A trail byte equal to ']' belongs to its character and does not close the section name.
      ++i;
    } else if (c == ']') {
      return i;
    }
  }
  return std::string::npos;
}

bool IsAscii(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// ASCII text is identical in GBK and UTF-8, so only non-ASCII text goes through the conversion.
std::string Utf8FromGbk(const std::string& gbk) { return IsAscii(gbk) ? gbk : FromGbk(gbk); }

// A section or key name as the index holds it: GBK with ASCII letters lower-cased. The suite's own
// names are ASCII and take a single copy; every lookup pays this.
std::string IndexName(const std::string& utf8) {
  // Converts to GBK before lower-casing, so the result matches the names Parse stored from the
  // file's raw bytes.
  if (!IsAscii(utf8)) return LowerGbk(ToGbk(utf8));
  std::string out = utf8;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}
std::string GbkFromUtf8(const std::string& utf8) { return IsAscii(utf8) ? utf8 : ToGbk(utf8); }

// Cuts a UTF-8 text to `max_units` UTF-16 code units without splitting a character.
std::string CutToUnits(const std::string& s, size_t max_units) {
  size_t units = 0;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = s[i];
    // The lead byte gives the width. 0xF0 and above means 4 bytes and two UTF-16 units (a
    // surrogate pair), and a stray continuation byte counts as one byte and one unit. For example,
    // "a" followed by a 4-byte character, cut to 2 units, gives "a", because that character needs
    // units 2 and 3.
    size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    size_t cost = len == 4 ? 2 : 1;
    if (units + cost > max_units) break;
    units += cost;
    i += len;
  }
  // When a multi-byte lead is cut short at the end of the text, i steps past the size and the
  // whole text is returned.
  return i >= s.size() ? s : s.substr(0, i);
}

}  // namespace

std::string FormatReal(double value) {
  char buf[400];
  // Three fixed decimals turn 1000 into "1000.000". The largest double has 309 digits before the
  // point, which fits the buffer. Any error reported by to_chars gives "0.000".
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 3);
  if (r.ec != std::errc()) return "0.000";
  return std::string(buf, r.ptr);
}

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {
  std::string bytes;
  // Only a fully read file is parsed. Every other outcome leaves an empty document whose state
  // tells Writable() whether Save may replace it.
  switch (ReadFileText(path_, bytes, kMaxSettingsFileBytes)) {
    case ReadResult::kOk:
      loaded_ = true;
      state_ = ProfileState::kRead;
      Parse(bytes);
      break;
    case ReadResult::kTooLarge:
      state_ = ProfileState::kTooLarge;
      break;
    case ReadResult::kCannotOpen:
      // A path that exists but cannot be opened (a folder, no permission) becomes kUnreadable and
      // is never overwritten. An absent file becomes kMissing and may be created.
      state_ = PathExists(path_) ? ProfileState::kUnreadable : ProfileState::kMissing;
      break;
  }
}

ProfileFile::ProfileFile(std::string path, const std::string& bytes)
    : path_(std::move(path)), loaded_(true), state_(ProfileState::kRead) {
  Parse(bytes);
}

void ProfileFile::Parse(const std::string& bytes) {
  size_t pos = 0;
  size_t line_number = 0;
  // Records only the first damaged line. line_number starts at 1, so the 0 check holds, and later
  // damage leaves both the state and the line unchanged.
  auto damaged = [&] {
    if (damaged_line_ != 0) return;
    state_ = ProfileState::kDamaged;
    damaged_line_ = line_number;
  };
  while (pos < bytes.size()) {
    ++line_number;
    size_t nl = bytes.find('\n', pos);
    size_t end = nl == std::string::npos ? bytes.size() : nl;
    size_t stop = end;
    while (stop > pos && bytes[stop - 1] == '\r') --stop;
    Line line;
    line.raw.assign(bytes, pos, stop - pos);
    pos = nl == std::string::npos ? bytes.size() : nl + 1;

    size_t first = 0;
    while (first < line.raw.size() && IsBlank(line.raw[first])) ++first;
    // Leading blanks are allowed before '[', before ';' and before keys.
    if (first < line.raw.size() && line.raw[first] == '[') {
      size_t close = FindClosingBracket(line.raw, first + 1);
      if (close != std::string::npos) {
        Section section;
        // The name is the trimmed text between '[' and the first standalone ']'; anything after
        // ']' survives only in raw. For example, " [ Main ] ;x" is named "main".
        section.name = LowerGbk(Trim(line.raw.substr(first + 1, close - first - 1)));
        section.raw = std::move(line.raw);
        sections_.push_back(std::move(section));
        continue;
      }
      // An unterminated section line is kept as text and names nothing.
      damaged();
    } else if (first < line.raw.size() && line.raw[first] != ';') {
      size_t eq = line.raw.find('=');  // '=' is never the trail byte of a GBK character
      if (eq != std::string::npos) {
        // The key is everything before the first '=', so a value may itself contain '='. For
        // example, "A = b=c" gives key "a" and value "b=c".
        line.key = LowerGbk(Trim(line.raw.substr(0, eq)));
        line.value = Trim(line.raw.substr(eq + 1));
      } else {
        damaged();  // a cut or garbled entry
      }
    }
    // Lines before any section, damaged ones included, go to the preamble and are never reached by
    // key lookups.
    if (sections_.empty()) {
      preamble_.push_back(std::move(line));
    } else {
      Section& s = sections_.back();
      // emplace keeps the first line of a repeated key. A later duplicate is ignored by reads and
      // by WriteValue but is still written back.
      if (!line.key.empty()) s.index.emplace(line.key, s.lines.size());
      s.lines.push_back(std::move(line));
    }
  }
  // Builds the name index from the finished list, keeping the first section of each repeated name.
  Reindex();
}

void ProfileFile::Reindex() {
  section_index_.clear();
  for (size_t i = 0; i < sections_.size(); ++i) section_index_.emplace(sections_[i].name, i);
}

const ProfileFile::Line* ProfileFile::Find(const std::string& section, const std::string& key) const {
  // Only the first section of a name is searched, so keys in a later section of the same name are
  // not found.
  auto s = section_index_.find(IndexName(section));
  if (s == section_index_.end()) return nullptr;
  const Section& sec = sections_[s->second];
  auto k = sec.index.find(IndexName(key));
  if (k == sec.index.end()) return nullptr;
  return &sec.lines[k->second];
}

bool ProfileFile::HasSection(const std::string& section) const {
  return section_index_.count(IndexName(section)) != 0;
}

bool ProfileFile::HasKey(const std::string& section, const std::string& key) const {
  return Find(section, key) != nullptr;
}

std::vector<std::string> ProfileFile::SectionNames() const {
  std::vector<std::string> names;
  for (const Section& s : sections_)
    if (!s.erased && std::find(names.begin(), names.end(), s.name) == names.end()) names.push_back(s.name);
  return names;
}

std::vector<std::string> ProfileFile::Keys(const std::string& section) const {
  std::vector<std::string> keys;
  auto at = section_index_.find(IndexName(section));
  if (at == section_index_.end()) return keys;
  // Keys come from the first section of that name, in file order, and a repeated key is listed
  // each time it appears.
  for (const Line& line : sections_[at->second].lines)
    if (!line.key.empty()) keys.push_back(line.key);
  return keys;
}

int32_t ProfileFile::ReadInt(const std::string& section, const std::string& key, int32_t fallback) const {
  const Line* line = Find(section, key);
  if (!line || line->value.empty()) return fallback;
  const std::string& v = line->value;
  size_t i = 0;
  bool negative = false;
  // Only a leading sign is taken. No blanks need skipping, because Parse and WriteValue store
  // values trimmed.
  if (v[i] == '+' || v[i] == '-') negative = v[i++] == '-';
  int64_t n = 0;
  for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) {
    n = n * 10 + (v[i] - '0');
    // Accumulation is clamped at 2^31, so long digit strings cannot overflow int64, and
    // "-2147483648" still negates to INT32_MIN exactly.
    if (n > int64_t(INT32_MAX) + 1) n = int64_t(INT32_MAX) + 1;
  }
  if (negative) n = -n;
  // Positive results saturate. "99999999999" gives 2147483647, "-99999999999" gives -2147483648,
  // and "12ab" gives 12.
  if (n > INT32_MAX) n = INT32_MAX;
  return int32_t(n);
}

std::string ProfileFile::ReadString(const std::string& section, const std::string& key,
                                    const std::string& fallback, size_t max_chars) const {
  const Line* line = Find(section, key);
  // A key that is present with an empty value reads as "". Only an absent key uses the fallback.
  std::string text = line ? Utf8FromGbk(line->value) : fallback;
  return CutToUnits(text, max_chars);
}

double ProfileFile::ReadReal(const std::string& section, const std::string& key,
                             const std::string& fallback_text, double current) const {
  const Line* line = Find(section, key);
  // The fallback is trimmed like a stored value. A present key with an empty value and an absent
  // key with a blank fallback both give 0.0.
  const std::string text = line ? line->value : Trim(fallback_text);
  if (text.empty()) return 0.0;
  // The leading decimal number: sign, digits, optional fraction, optional exponent.
  size_t i = 0;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  size_t start = i;
  size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  // A sign or point with no digits, as in ".", "-" or "abc", is not a number, so the caller's
  // current value is returned.
  if (digits == 0) return current;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    // An exponent counts only when it has a digit. In "2e" or "2e+", the 'e' is left out and the
    // number is 2.
    if (j < text.size() && text[j] >= '0' && text[j] <= '9') {
      while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
      i = j;
    }
  }
  // The C locale's reader, so a user locale with a decimal comma (set by the GUI toolkit) never
  // changes what a settings file means.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
  // The sign was consumed above and is applied after parsing. The substring holds only digits, the
  // point and the exponent.
  const std::string number = text.substr(start, i - start);
  double value = strtod_l(number.c_str(), nullptr, c_locale);
  // Beyond the range of a double ("1e999") is no value a setting can hold.
  if (!std::isfinite(value)) return current;
  return negative ? -value : value;
}

bool ProfileFile::WriteValue(const std::string& section, const std::string& key, const std::string& value) {
  auto bad_name = [](const std::string& s, bool is_section) {
    // Refuses names that would read back as a comment, a section line or a different name. For
    // example, the key "a=b" would read back as "a".
    if (Trim(s).empty() || s.front() == ';' || s.front() == '[') return true;
    for (char c : s) {
      if (c == '\r' || c == '\n') return true;
      if (is_section ? c == ']' : c == '=') return true;
    }
    return false;
  };
  if (bad_name(section, true) || bad_name(key, false)) return false;
  std::string clean_value;
  clean_value.reserve(value.size());
  for (char c : value)
    if (c != '\r' && c != '\n') clean_value += c;

  const std::string gbk_section = GbkFromUtf8(section);
  const std::string gbk_key = GbkFromUtf8(key);
  // Raw lines keep the names as spelled. The trimmed, lower-cased forms are the index keys,
  // computed the way Find computes them.
  const std::string gbk_value = Trim(GbkFromUtf8(clean_value));
  const std::string lower_section = LowerGbk(Trim(gbk_section));
  const std::string lower_key = LowerGbk(Trim(gbk_key));

  auto s = section_index_.find(lower_section);
  if (s == section_index_.end()) {
    // New section at the end, one empty line after the text before it.
    std::vector<Line>& last = sections_.empty() ? preamble_ : sections_.back().lines;
    // Adds one blank separator line only when the text before does not already end with a blank
    // line.
    if (!last.empty() && !Trim(last.back().raw).empty()) last.push_back(Line{});
    Section sec;
    sec.raw = "[" + gbk_section + "]";
    sec.name = lower_section;
    sections_.push_back(std::move(sec));
    section_index_.emplace(lower_section, sections_.size() - 1);
    s = section_index_.find(lower_section);
  }
  Section& sec = sections_[s->second];
  auto k = sec.index.find(lower_key);
  if (k != sec.index.end()) {
    Line& line = sec.lines[k->second];
    // Keeps the key as originally spelled and drops the spacing around '='. For example, "Width =
    // 10" rewritten with 20 becomes "Width=20".
    std::string stored_key = Trim(line.raw.substr(0, line.raw.find('=')));
    line.raw = stored_key + "=" + gbk_value;
    line.value = gbk_value;
    return true;
  }
  // A new key goes after the last non-empty line of its section, before the blank lines that part it
  // from the next section.
  size_t at = sec.lines.size();
  while (at > 0 && Trim(sec.lines[at - 1].raw).empty()) --at;
  Line line;
  line.raw = gbk_key + "=" + gbk_value;
  line.key = lower_key;
  line.value = gbk_value;
  // Inserting before existing lines shifts their positions. Every indexed position at or after the
  // insertion point therefore moves up by one, so the index still points at the same lines.
  if (at < sec.lines.size()) {
    for (auto& entry : sec.index)
      if (entry.second >= at) ++entry.second;
  }
  sec.lines.insert(sec.lines.begin() + long(at), std::move(line));
  sec.index.emplace(lower_key, at);
  return true;
}

void ProfileFile::DeleteSection(const std::string& section) {
  const std::string lower = LowerGbk(Trim(GbkFromUtf8(section)));
  // An unknown name leaves the document untouched. Otherwise every section of that name is
  // dropped, and Reindex rebuilds the positions the removal shifted.
  if (section_index_.count(lower) == 0) return;
  std::vector<Section> kept;
  kept.reserve(sections_.size());
  for (Section& s : sections_)
    if (s.name != lower) kept.push_back(std::move(s));
  sections_ = std::move(kept);
  Reindex();
}

std::string ProfileFile::Serialize() const {
  std::string out;
  // Every line, including the last, ends in CR LF, so a file read without a final newline gains
  // one.
  for (const Line& line : preamble_) out += line.raw + "\r\n";
  for (const Section& s : sections_) {
    out += s.raw + "\r\n";
    for (const Line& line : s.lines) out += line.raw + "\r\n";
  }
  return out;
}

// Writable() is checked first, so a damaged, unreadable or oversized file is never replaced.
bool ProfileFile::Save() const { return Writable() && WriteFileAtomic(path_, Serialize()); }

}  // namespace zel
