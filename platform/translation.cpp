/*
 * Reads the messages of a Qt .qm release file and serves this run's translations from one
 * catalogue shared by the whole process. Load walks the file's blocks and decodes each message
 * record. It files the record's first translation both under its (context, source) pair and under
 * its source alone. Find tries the pair first, then the source alone. UseUiLanguage replaces the
 * active catalogue; Tr and TrArgs read it and fall back to the source text.
 */
#include "platform/translation.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace zel {
namespace {

// The .qm layout: a 16-byte magic, then blocks {tag u8, length u32 big-endian, bytes}. The messages
// block is a run of records, each a list of {tag u8, ...} closed by kEnd.
constexpr uint8_t kQmMagic[16] = {0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                                  0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};
constexpr uint8_t kBlockMessages = 0x69;
enum MessageTag : uint8_t {
  kEnd = 1,
  kTranslation = 3,  // u32 length, UTF-16BE (0xFFFFFFFF: none)
  kObsolete1 = 5,    // u32, ignored
  kSourceText = 6,   // u32 length, UTF-8
  kContext = 7,      // u32 length, UTF-8
  kComment = 8,      // u32 length, UTF-8
};

uint32_t ReadBigEndian32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// An odd trailing byte is dropped, and each unit is assembled high byte first.
std::string Utf16BigEndianToUtf8(const uint8_t* p, size_t bytes) {
  std::u16string units(bytes / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i) units[i] = char16_t(p[2 * i] << 8 | p[2 * i + 1]);
  return Utf16ToUtf8(units);
}

// The catalogue of this run: written once at start, read afterwards.
TranslationCatalogue& Active() {
  static TranslationCatalogue catalogue;
  return catalogue;
}

}  // namespace

bool TranslationCatalogue::Load(const std::string& path) {
  by_context_.clear();
  by_source_.clear();
  std::vector<uint8_t> bytes;
  if (ReadFileBytes(path, bytes, size_t(64) << 20) != ReadResult::kOk) return false;
  if (bytes.size() < sizeof kQmMagic || std::memcmp(bytes.data(), kQmMagic, sizeof kQmMagic) != 0) return false;
  size_t at = sizeof kQmMagic;
  // Each block needs its 5-byte header (tag and big-endian length); a shorter remnant at the end
  // is ignored.
  while (at + 5 <= bytes.size()) {
    const uint8_t tag = bytes[at];
    const size_t length = ReadBigEndian32(&bytes[at + 1]);
    at += 5;
    // Keeps each block inside the file.
    if (length > bytes.size() - at) return false;
    if (tag != kBlockMessages) {
      at += length;
      continue;
    }
    const uint8_t* p = &bytes[at];
    const uint8_t* end = p + length;
    std::string context, source, translation;
    bool has_translation = false;
    while (p < end) {
      const uint8_t item = *p++;
      if (item == kEnd) {
        if (has_translation && !source.empty()) {
          // emplace keeps the first entry when the same pair appears again.
          by_context_.emplace(std::make_pair(context, source), translation);
          // A text of the Qt-free table ("zel") wins over the same text of a view's own context.
          if (context == "zel") by_source_[source] = translation;
          else by_source_.emplace(source, translation);
        }
        context.clear(), source.clear(), translation.clear();
        has_translation = false;
        continue;
      }
      // Every other tag carries a 4-byte size.
      if (end - p < 4) return false;
      const uint32_t size = ReadBigEndian32(p);
      p += 4;
      // kObsolete1 consists only of its 4-byte value.
      if (item == kObsolete1) continue;
      // A size of 0xFFFFFFFF marks a missing translation with no bytes behind it, so
      // has_translation stays false.
      if (item == kTranslation && size == 0xFFFFFFFFu) continue;
      if (size > size_t(end - p)) return false;
      switch (item) {
        case kTranslation:
          // Plural forms repeat the tag; the first form serves.
          if (!has_translation) translation = Utf16BigEndianToUtf8(p, size);
          has_translation = true;
          break;
        case kSourceText: source.assign(reinterpret_cast<const char*>(p), size); break;
        case kContext: context.assign(reinterpret_cast<const char*>(p), size); break;
        case kComment: break;
        default:
          // An unknown tag means an unknown layout, so everything read so far is dropped.
          by_context_.clear();
          by_source_.clear();
          return false;
      }
      p += size;
    }
    at += length;
  }
  return true;
}

const std::string* TranslationCatalogue::Find(const char* context, const char* source) const {
  // Every kept entry goes into both maps, so an empty by_source_ means the catalogue is empty, as
  // it is for Chinese.
  if (by_source_.empty() || !source || !*source) return nullptr;
  if (context) {
    auto it = by_context_.find(std::make_pair(std::string(context), std::string(source)));
    if (it != by_context_.end()) return &it->second;
  }
  auto it = by_source_.find(source);
  return it == by_source_.end() ? nullptr : &it->second;
}

std::string TranslationFile(const std::string& program_folder, UiLanguage resolved) {
  if (resolved != UiLanguage::kEnglish) return std::string();
  return JoinPath(program_folder, "translations/zelworks_en.qm");
}

bool UseUiLanguage(const std::string& program_folder, UiLanguage resolved) {
  TranslationCatalogue loaded;
  // The file is loaded into a local catalogue and moved in only on success, so a failed load keeps
  // the previous texts.
  if (resolved == UiLanguage::kEnglish && !loaded.Load(TranslationFile(program_folder, resolved))) return false;
  Active() = std::move(loaded);
  return true;
}

const TranslationCatalogue& ActiveTranslations() { return Active(); }

// The returned pointer points into the active catalogue, so it stays valid only until
// UseUiLanguage replaces that catalogue.
const char* Tr(const char* source) {
  const std::string* found = Active().Find(nullptr, source);
  return found ? found->c_str() : source;
}

std::string Tr(const std::string& source) {
  const std::string* found = Active().Find(nullptr, source.c_str());
  return found ? *found : source;
}

std::string TrArgs(const char* source, std::initializer_list<std::string> args) {
  const std::string pattern = Tr(source);
  std::string out;
  out.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    // Markers are read from the translated pattern. With args {"3", "10"}, "%2 of %1" gives "10 of
    // 3". "%0" and a marker past the last argument are copied unchanged.
    const size_t which = size_t(next - '1');
    if (pattern[i] == '%' && next >= '1' && next <= '9' && which < args.size()) {
      out += *(args.begin() + which);
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace zel
