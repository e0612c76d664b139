#pragma once
// The settings files of an installation: INI files (platform/profile_file.h) that begin with the header
// comments the editor writes when it creates them.
#include <functional>
#include <string>

#include "platform/profile_file.h"

namespace zel {

// The header comments a settings file begins with when the editor creates it.
enum class SettingsHeader {
  kFactory,   // sd1.isd, .fbak
  kSystem,    // sd2.isd, .sbak
  kVariable,  // sd3.isd
  kBuild,     // sd4.isd
  kShortA,    // sd9.isd
  kShortB,    // sd7.isd
};

// The GBK bytes of a header: its comment lines and one empty line, each ended by CR LF.
const std::string& SettingsHeaderBytes(SettingsHeader header);

// True when the file exists; otherwise creates it holding only the header bytes. False only when it
// cannot be created.
bool EnsureSettingsFile(const std::string& path, SettingsHeader header);

// One read-modify-write of a settings file: under a lock on the file's folder, creates the file with
// `header` when missing, reads it, lets `edit` change the document and writes it back. Programs editing
// the same installation at once wait for each other, so neither loses the other's keys.
bool EditSettingsFile(const std::string& path, SettingsHeader header, const std::function<void(ProfileFile&)>& edit);

}  // namespace zel
