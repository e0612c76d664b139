#pragma once
// The settings files of an installation: INI files (platform/profile_file.h) that begin with the header
// comments the editor writes when it creates them.
#include <functional>
#include <string>
#include <vector>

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

// What makes a file no backup of its kind: it cannot be read, it does not begin with the kind's
// header line, a line of it is not understood, or a section or key the kind's writers always write is
// not there.
enum class BackupFault { kNone, kUnreadable, kHeader, kDamaged, kSection, kKey };
struct BackupCheck {
  BackupFault fault = BackupFault::kNone;
  std::string section;  // the section missing, or the one missing `key`
  std::string key;      // the key missing; for kDamaged the number of the line not understood
};
// `path` checked against `reference`, the document the kind's writers make: every section and key of
// the reference must be in the file (a file may hold more).
BackupCheck CheckBackupFile(const std::string& path, SettingsHeader header, const ProfileFile& reference);

// A settings file the start-up load could not take as it is: the file and why, in words.
struct SettingsProblem {
  std::string path;
  std::string reason;  // "第3行损坏", "baud=255 超出范围，改用 115200"
};
using SettingsProblems = std::vector<SettingsProblem>;

// The line shown for a problem: "设置文件有误：PATH（REASON）".
std::string SettingsProblemText(const SettingsProblem& problem);
// Adds the problem of a file that exists but was not read whole (damaged, over the size cap,
// unreadable); such a file is never saved over (ProfileFile::Writable), which the reason says.
void NoteLoadProblem(const ProfileFile& pf, SettingsProblems& problems);

// One read-modify-write of a settings file: under a lock on the file's folder, creates the file with
// `header` when missing, reads it, lets `edit` change the document and writes it back. Programs editing
// the same installation at once wait for each other, so neither loses the other's keys. False, and the
// file untouched, when it exists but could not be read whole.
bool EditSettingsFile(const std::string& path, SettingsHeader header, const std::function<void(ProfileFile&)>& edit);

}  // namespace zel
