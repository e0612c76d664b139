#pragma once
// The program and package chooser (CPopup_File): lists the programs of "save" or the packages of
// "build" below the installation folder and returns the name the user entered and the chosen type.
#include <functional>
#include <string>
#include <vector>

#include "pages/choosers/chooser_list.h"

namespace zel {

// The type list's values; a caller given the text-file type runs the text export instead of using a name.
enum class ChooserFileType { kProgram = 0, kPackage = 1, kTextFile = 4 };

enum class FilePurpose {
  kOpen,        // an existing program: the entered text must begin some listed name
  kChooseName,  // a program for an instruction or the build page: any name
  kNewName,     // a new program: asks before a listed program is overwritten
  kSaveAs,      // the open program under another name: asks before any existing program is overwritten
};

struct FileTypeEntry {
  const char* text;
  ChooserFileType type;
};

constexpr int kMaxProgramNameChars = 63;

class FileChooser : public ListChooser {
 public:
  // Lists "<install_folder>/save/*.ilc" for programs, "<install_folder>/build/*.zelExe" for packages.
  FileChooser(ChooserFileType type, FilePurpose purpose, const std::string& install_folder);

  // The type list: the programs (and for choosing a name or saving, the text file) or the packages.
  const std::vector<FileTypeEntry>& Types() const { return types_; }
  // A type chosen in the type list. True when the chooser closes at once (the text file).
  bool ChooseType(size_t index);

  // Confirms the entered name ("确定" or a double click). `ask` puts the overwrite question ("是" gives
  // true). When the chooser closes, Name() and FileType() are its result.
  ChooserOutcome Confirm(const std::function<bool(const std::string& question)>& ask);

  const std::string& Name() const { return name_; }
  ChooserFileType FileType() const { return type_; }

 private:
  bool ProgramExists(const std::string& name) const;

  FilePurpose purpose_;
  std::string save_folder_;
  std::vector<FileTypeEntry> types_;
  ChooserFileType type_;
  std::string name_;
};

}  // namespace zel
