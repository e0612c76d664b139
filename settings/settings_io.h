#pragma once
// Small helpers shared by the settings loaders and writers: indexed key names and typed reads and
// writes of one key.
#include <cstdint>
#include <string>

#include "settings/profile_file.h"

namespace zel {

// "a" + axis + "_" + name, the per-axis key form ("a3_timeF").
std::string AxisKey(int axis, const char* name);
// prefix + n + suffix ("ID" 2 "_out" -> "ID2_out").
std::string IndexedKey(const char* prefix, int n, const char* suffix = "");

// A real key whose default is a number: the default when missing, otherwise the real-number rule
// (an empty value gives 0.0, a text that is no number keeps `current`).
double ReadRealKey(const ProfileFile& pf, const char* section, const std::string& key, double fallback,
                   double current);

void WriteInt(ProfileFile& pf, const char* section, const std::string& key, int64_t value);
void WriteReal(ProfileFile& pf, const char* section, const std::string& key, double value);
// Writes the text; with `skip_empty` an empty text writes nothing (optional keys of replacing writers).
void WriteText(ProfileFile& pf, const char* section, const std::string& key, const std::string& text,
               bool skip_empty = false);

// Reads a stored list count, cut to 0..capacity.
int ReadCount(const ProfileFile& pf, const char* section, const std::string& key, int capacity);

}  // namespace zel
