/*
 * Builds key names and reads or writes typed values in a ProfileFile for the settings loaders and
 * writers.
 */
#include "settings/settings_io.h"

#include <algorithm>

namespace zel {

// Example: AxisKey(3, "homeDir") gives "a3_homeDir".
std::string AxisKey(int axis, const char* name) { return "a" + std::to_string(axis) + "_" + name; }

std::string IndexedKey(const char* prefix, int n, const char* suffix) {
  return prefix + std::to_string(n) + suffix;
}

double ReadRealKey(const ProfileFile& pf, const char* section, const std::string& key, double fallback,
                   double current) {
  // A missing key takes the default. A present key is parsed with `current` as its fallback, so a
  // value that does not start with a number keeps what the image held.
  if (!pf.HasKey(section, key)) return fallback;
  return pf.ReadReal(section, key, std::string(), current);
}

void WriteInt(ProfileFile& pf, const char* section, const std::string& key, int64_t value) {
  pf.WriteValue(section, key, std::to_string(value));
}

void WriteReal(ProfileFile& pf, const char* section, const std::string& key, double value) {
  pf.WriteValue(section, key, FormatReal(value));
}

void WriteText(ProfileFile& pf, const char* section, const std::string& key, const std::string& text,
               bool skip_empty) {
  // Skipping empty text writes no key at all.
  if (skip_empty && text.empty()) return;
  pf.WriteValue(section, key, text);
}

int ReadCount(const ProfileFile& pf, const char* section, const std::string& key, int capacity) {
  // A missing key counts as 0. Example: 60 with capacity 48 gives 48, and -2 gives 0.
  return std::clamp(pf.ReadInt(section, key, 0), 0, capacity);
}

}  // namespace zel
