#pragma once
// The registered extension instructions ("\data\sd9.isd", section "DLLINFO" and one "DLL_%d" section per
// entry) and the operations of the registration dialog: register a library under a new code, unregister,
// rename, find by code.
#include <cstdint>
#include <string>
#include <vector>

namespace zel {

class ProfileFile;

inline constexpr int32_t kFirstExtensionCode = 512;
inline constexpr size_t kExtensionNameMaxChars = 31;
inline constexpr size_t kExtensionLibraryMaxChars = 126;
// A damaged "num" is cut to this many entries, so loading never loops without end.
inline constexpr int32_t kExtensionRegistryMaxEntries = 4096;

struct RegisteredExtension {
  int32_t code = 0;
  std::string name;     // at most 31 UTF-16 units when read from the file
  std::string library;  // file name of the library in "\Ext\"
  bool operator==(const RegisteredExtension& o) const {
    return code == o.code && name == o.name && library == o.library;
  }
};

enum class RegisterResult : int {
  kOk = 0,
  kLibraryNotFound = 1,
  kAlreadyRegistered = 2,  // same name or same library file (any letter case)
  kNotAcceptable = 3,      // does not load, lacks an export, or cannot be copied into "\Ext\"
  kLibraryNameTooLong = 4,
};

// Names, libraries and paths compare without regard to letter case (ASCII letters).
bool SameIgnoringCase(const std::string& a, const std::string& b);

// The registration dialog's text of each result (results 0..4 in order).
const char* RegisterResultText(RegisterResult result);

class ExtensionRegistry {
 public:
  // `registry_path` is the registrations file, `library_folder` the folder libraries are copied into.
  ExtensionRegistry(std::string registry_path, std::string library_folder);

  // Reads the file (created with its header when missing). Entries with a code below 512 are dropped
  // and, when any was, the file is rewritten from the rest.
  void Load();
  // The same from a document read before, writing nothing; true when an entry was dropped (the caller
  // rewrites the file when it may).
  bool Load(const ProfileFile& file);
  // Writes "num" and one section per entry, in order.
  bool Rewrite() const;
  // What Rewrite() writes, into a document.
  bool WriteTo(ProfileFile& file) const;

  // Registers the library file at `library_path` under the instruction name `name`: the smallest code
  // from 512 up that is free, the entry written to the file and the library copied into the folder.
  RegisterResult Register(const std::string& library_path, const std::string& name);
  // Removes the first entry named `name` or using `library` (any letter case), deletes its library
  // file and rewrites the registry; false when there is no such entry.
  bool Unregister(const std::string& library, const std::string& name);
  // Gives the entry of `code` the name and writes its "cmdname"; false for an unknown code.
  bool Rename(int32_t code, const std::string& name);

  const RegisteredExtension* Find(int32_t code) const;
  // The path of the library registered for `code`; empty for an unknown code or a stored file name
  // that could name something outside the library folder.
  std::string LibraryPath(int32_t code) const;
  const std::vector<RegisteredExtension>& Entries() const { return entries_; }
  const std::string& RegistryPath() const { return registry_path_; }

 private:
  int32_t FreeCode() const;
  bool WriteEntry(class ProfileFile& file, size_t index) const;

  std::string registry_path_;
  std::string library_folder_;
  std::vector<RegisteredExtension> entries_;
};

}  // namespace zel
