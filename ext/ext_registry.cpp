/*
 * Keeps the registered extension libraries in memory and mirrors them in a profile settings file.
 * The "DLLINFO" section holds the count, and each entry lives in section "DLL_<index>" with its
 * code, name and library file name. Load reads entries by index and drops any whose code is below
 * kFirstExtensionCode; if it dropped one, the file is rewritten. Register checks the file and
 * rejects a duplicate name or library, compared case-insensitively. It then tests the library by
 * loading it, copies it into the library folder and appends an entry with the lowest free code.
 * Unregister and Rename update the list, then the file.
 */
#include "ext/ext_registry.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <memory>

#include "ext/ext_library.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "settings/profile_file.h"
#include "platform/translation.h"

namespace zel {

namespace {

constexpr char kInfoSection[] = "DLLINFO";
constexpr char kCountKey[] = "num";
constexpr char kCodeKey[] = "cmd";
constexpr char kNameKey[] = "cmdname";
constexpr char kLibraryKey[] = "dllname";

struct RegisterText {
  RegisterResult result;
  const char* text;
};
// Each result maps to a message passed through Tr; a result not listed yields an empty string.
constexpr RegisterText kRegisterTexts[] = {
    {RegisterResult::kOk, "增加成功!"},
    {RegisterResult::kLibraryNotFound, "找不到函数库!"},
    {RegisterResult::kAlreadyRegistered, "已经有相同的函数指令或函数库!"},
    {RegisterResult::kNotAcceptable, "函数库不符合要求!"},
    {RegisterResult::kLibraryNameTooLong, "函数库名称太长!"},
};

// Section names follow list position, so removing an entry shifts the sections of later entries;
// Unregister therefore rewrites the whole file.
std::string EntrySection(size_t index) { return "DLL_" + std::to_string(index); }

// Only A–Z are folded; other bytes, including UTF-8 sequences, must match exactly.
std::string AsciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return text;
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether two paths name the same file (copying a file onto itself would empty it).
bool SameFile(const std::string& a, const std::string& b) {
  // The same device and inode number mean the same file, even when it is reached by two different
  // spellings.
  struct stat sa {}, sb {};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// The file name part of a path: after the last "/" or "\".
std::string FileNamePart(const std::string& path) {
  // For example, "dir/sub\x.so" gives "x.so"; a path with no separator is returned whole.
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

bool SameIgnoringCase(const std::string& a, const std::string& b) { return AsciiLower(a) == AsciiLower(b); }

const char* RegisterResultText(RegisterResult result) {
  for (const RegisterText& t : kRegisterTexts) {
    if (t.result == result) return Tr(t.text);
  }
  return "";
}

ExtensionRegistry::ExtensionRegistry(std::string registry_path, std::string library_folder)
    : registry_path_(std::move(registry_path)), library_folder_(std::move(library_folder)) {}

void ExtensionRegistry::Load() {
  // Creates the file with its header if it is missing, so the read below has a file to open.
  EnsureSettingsFile(registry_path_, SettingsHeader::kShortA);
  // Rewrites only when entries were dropped, so the remaining ones get consecutive sections and a
  // matching count.
  if (Load(ProfileFile(registry_path_))) Rewrite();
}

bool ExtensionRegistry::Load(const ProfileFile& file) {
  entries_.clear();
  int32_t count = file.ReadInt(kInfoSection, kCountKey, 0);
  // The count is capped at the maximum; a negative count reads nothing.
  if (count > kExtensionRegistryMaxEntries) count = kExtensionRegistryMaxEntries;
  bool dropped = false;
  for (int32_t i = 0; i < count; ++i) {
    const std::string section = EntrySection(size_t(i));
    RegisteredExtension entry;
    entry.code = file.ReadInt(section, kCodeKey, 0);
    entry.name = file.ReadString(section, kNameKey, "", kExtensionNameMaxChars);
    entry.library = file.ReadString(section, kLibraryKey, "", kExtensionLibraryMaxChars);
    // An entry with a code below kFirstExtensionCode is skipped and reported through the return
    // value.
    if (entry.code < kFirstExtensionCode) {
      dropped = true;
      continue;
    }
    entries_.push_back(std::move(entry));
  }
  return dropped;
}

bool ExtensionRegistry::WriteEntry(ProfileFile& file, size_t index) const {
  const RegisteredExtension& e = entries_[index];
  const std::string section = EntrySection(index);
  return file.WriteValue(section, kCodeKey, std::to_string(e.code)) &&
         file.WriteValue(section, kNameKey, e.name) && file.WriteValue(section, kLibraryKey, e.library);
}

bool ExtensionRegistry::Rewrite() const {
  bool ok = true;
  // `saved` reports the file edit and `ok` every single write; both must succeed.
  const bool saved = EditSettingsFile(registry_path_, SettingsHeader::kShortA,
                                      [&](ProfileFile& file) { ok = WriteTo(file); });
  return saved && ok;
}

bool ExtensionRegistry::WriteTo(ProfileFile& file) const {
  bool ok = file.WriteValue(kInfoSection, kCountKey, std::to_string(entries_.size()));
  // The write is called before `&& ok`, so every entry is still written after an earlier failure.
  for (size_t i = 0; i < entries_.size(); ++i) ok = WriteEntry(file, i) && ok;
  return ok;
}

int32_t ExtensionRegistry::FreeCode() const {
  // Linear search upward; with codes first and first + 2 taken, first + 1 is returned. INT32_MAX
  // is returned when no lower code is free.
  for (int32_t code = kFirstExtensionCode; code < INT32_MAX; ++code) {
    if (!Find(code)) return code;
  }
  return INT32_MAX;
}

RegisterResult ExtensionRegistry::Register(const std::string& library_path, const std::string& name) {
  // Checks run from cheapest to costliest: existence, duplicates, loading the library, then name
  // length.
  if (!IsRegularFile(library_path)) return RegisterResult::kLibraryNotFound;
  const std::string library = FileNamePart(library_path);
  for (const RegisteredExtension& e : entries_) {
    if (SameIgnoringCase(e.name, name) || SameIgnoringCase(e.library, library))
      return RegisterResult::kAlreadyRegistered;
  }
  if (!IsAcceptableExtensionLibrary(library_path)) return RegisterResult::kNotAcceptable;
  // Measured in UTF-16 units, against the same limit that Load reads names with.
  if (Utf16Length(library) > kExtensionLibraryMaxChars) return RegisterResult::kLibraryNameTooLong;

  // The copy comes before the entry is written: an entry whose library never reached the folder would
  // be registered but could never be loaded.
  if (!IsDirectory(library_folder_)) MakeFolder(library_folder_);
  const std::string target = JoinPath(library_folder_, library);
  // A library already in the folder is not copied onto itself; a failed copy is reported as
  // kNotAcceptable.
  if (!SameFile(library_path, target) && !CopyFile(library_path, target)) return RegisterResult::kNotAcceptable;

  // The code is chosen before the push, so FreeCode sees only the existing entries.
  RegisteredExtension entry{FreeCode(), name, library};
  entries_.push_back(entry);
  // Appending shifts no index, so only the count and the new section are written.
  EditSettingsFile(registry_path_, SettingsHeader::kShortA, [&](ProfileFile& file) {
    file.WriteValue(kInfoSection, kCountKey, std::to_string(entries_.size()));
    WriteEntry(file, entries_.size() - 1);
  });
  return RegisterResult::kOk;
}

bool ExtensionRegistry::Unregister(const std::string& library, const std::string& name) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    const RegisteredExtension& e = entries_[i];
    // An entry matches when either its name or its library matches; only the first match is
    // removed.
    if (!SameIgnoringCase(e.name, name) && !SameIgnoringCase(e.library, library)) continue;
    // The registered file name is deleted; a stored name that could leave the folder deletes nothing.
    if (IsSafeFileName(e.library)) RemoveFile(JoinPath(library_folder_, e.library));
    entries_.erase(entries_.begin() + std::ptrdiff_t(i));
    Rewrite();
    return true;
  }
  return false;
}

bool ExtensionRegistry::Rename(int32_t code, const std::string& name) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].code != code) continue;
    entries_[i].name = name;
    // Only the name key of that entry's section is written.
    return EditSettingsFile(registry_path_, SettingsHeader::kShortA,
                            [&](ProfileFile& file) { file.WriteValue(EntrySection(i), kNameKey, name); });
  }
  return false;
}

const RegisteredExtension* ExtensionRegistry::Find(int32_t code) const {
  for (const RegisteredExtension& e : entries_) {
    if (e.code == code) return &e;
  }
  return nullptr;
}

std::string ExtensionRegistry::LibraryPath(int32_t code) const {
  const RegisteredExtension* e = Find(code);
  // An unknown code or a library name that is not a plain file name gives an empty string, which
  // EditExtensionLine treats as a failed load.
  if (!e || !IsSafeFileName(e->library)) return std::string();
  return JoinPath(library_folder_, e->library);
}

}  // namespace zel
