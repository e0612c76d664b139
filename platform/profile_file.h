#pragma once
// INI-format files with the profile-string behaviour every settings file relies on:
// sections and keys matched without regard to ASCII case, values replaced in place, new keys appended
// at the end of their section, new sections at the end of the file. Files are GBK with CR LF line ends
// (LF-only files read as well); in memory every text is UTF-8.
//
// A ProfileFile reads the whole file once when it is constructed; reads then come from memory and
// edits change the in-memory copy until Save() writes the whole file atomically (temporary file +
// rename), so a crash never leaves half a settings file. Lines the editor does not touch are written
// back byte for byte, including bytes that are not valid GBK.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace zel {

// Settings files larger than this are treated as unreadable (all keys read as their defaults).
constexpr size_t kMaxSettingsFileBytes = size_t(16) << 20;

// How a file was found when it was read.
enum class ProfileState {
  kRead,        // read whole and every line understood
  kMissing,     // no such file: an empty document that may be saved
  kUnreadable,  // it exists but cannot be read (a folder, no permission): an empty document
  kTooLarge,    // above kMaxSettingsFileBytes, not read: an empty document
  kDamaged,     // read, but a line is neither a section, an entry, a comment nor empty ("[USUA}")
};

class ProfileFile {
 public:
  // Reads and parses `path`; a missing, unreadable or oversized file gives an empty document.
  explicit ProfileFile(std::string path);
  // A document holding `bytes` as if they had been read from `path`.
  ProfileFile(std::string path, const std::string& bytes);

  const std::string& Path() const { return path_; }
  // Whether the file was read when the object was made.
  bool Loaded() const { return loaded_; }
  ProfileState State() const { return state_; }
  // The first line (from 1) that made the file damaged, 0 when none did.
  size_t DamagedLine() const { return damaged_line_; }
  // Whether Save() may write the file: it was read whole and understood, or it does not exist. A file
  // that exists but could not be read as a whole is never written over, so nothing in it is lost.
  bool Writable() const { return state_ == ProfileState::kRead || state_ == ProfileState::kMissing; }

  bool HasSection(const std::string& section) const;
  bool HasKey(const std::string& section, const std::string& key) const;
  // The sections in file order (lower case, each name once) and the keys of one (lower case).
  std::vector<std::string> SectionNames() const;
  std::vector<std::string> Keys(const std::string& section) const;

  // The default when the section or key is absent or the value is empty; otherwise an optional sign
  // and the decimal digits up to the first other character (0 when there are none). Values beyond the
  // 32-bit range saturate.
  int32_t ReadInt(const std::string& section, const std::string& key, int32_t fallback) const;

  // The value without leading and trailing blanks, or `fallback` when the key is absent; cut to
  // `max_chars` UTF-16 code units (a character is never split).
  std::string ReadString(const std::string& section, const std::string& key, const std::string& fallback,
                         size_t max_chars) const;

  // Reads the value text (`fallback_text` when the key is absent): an empty text gives 0.0; otherwise
  // the leading decimal number; a text that does not begin with one returns `current` unchanged.
  double ReadReal(const std::string& section, const std::string& key, const std::string& fallback_text,
                  double current) const;

  // Replaces the value of an existing key in place, or appends the key at the end of its section, or
  // appends the section at the end of the file. CR and LF are stripped from the value, so a value can
  // never add lines; a section or key name that could not be read back as itself (brackets, "=", a
  // leading ";", CR, LF, empty) is refused and nothing changes.
  bool WriteValue(const std::string& section, const std::string& key, const std::string& value);
  // Removes every section of that name with all its lines.
  void DeleteSection(const std::string& section);

  // Writes the document back (GBK, CR LF) atomically; false when it cannot be written or is not
  // Writable().
  bool Save() const;
  // The bytes Save() writes.
  std::string Serialize() const;

 private:
  struct Line {
    std::string raw;    // the line as stored, GBK, without its line end
    std::string key;    // lower-case key of an entry line, empty for other lines
    std::string value;  // trimmed GBK value of an entry line
  };
  struct Section {
    std::string raw;   // the "[NAME]" line as stored
    std::string name;  // lower-case trimmed section name
    std::vector<Line> lines;
    std::unordered_map<std::string, size_t> index;  // first line of each key
    bool erased = false;
  };

  void Parse(const std::string& bytes);
  const Line* Find(const std::string& section, const std::string& key) const;
  void Reindex();

  std::string path_;
  bool loaded_ = false;
  ProfileState state_ = ProfileState::kMissing;
  size_t damaged_line_ = 0;
  std::vector<Line> preamble_;  // lines before the first section
  std::vector<Section> sections_;
  std::unordered_map<std::string, size_t> section_index_;  // first section of each name
};

// Formats a real as every settings file stores it: fixed point with three decimals ("1000.000").
std::string FormatReal(double value);

}  // namespace zel
