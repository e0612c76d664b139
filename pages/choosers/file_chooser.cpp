/*
 * Fills the chooser's rows from the program files of "save" or the package files of "build", and
 * checks the entered name on confirm. Checks run in a fixed order: length, emptiness, a selected
 * row when opening, file-name safety, then the overwrite question. The first that fails keeps the
 * chooser open. Only a passed confirm sets name_.
 */
#include "pages/choosers/file_chooser.h"

#include "pages/choosers/chooser_texts.h"
#include "pages/choosers/folder_list.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace zel {
namespace {

constexpr FileTypeEntry kProgramType{"程序文件", ChooserFileType::kProgram};
constexpr FileTypeEntry kTextFileType{"文本文件(*.txt)", ChooserFileType::kTextFile};
constexpr FileTypeEntry kPackageType{"zelExe文件", ChooserFileType::kPackage};

}  // namespace

FileChooser::FileChooser(ChooserFileType type, FilePurpose purpose, const std::string& install_folder)
    : ListChooser(PrefixMatch::kExact), purpose_(purpose), save_folder_(JoinPath(install_folder, "save")), type_(type) {
  std::vector<std::string> names;
  if (type == ChooserFileType::kPackage) {
    types_ = {kPackageType};
    names = FileNamesWithExtension(JoinPath(install_folder, "build"), ".zelExe");
  } else {
    types_ = {kProgramType};
    // The text-file type is offered only when choosing a name or saving as.
    if (purpose == FilePurpose::kChooseName || purpose == FilePurpose::kSaveAs) types_.push_back(kTextFileType);
    names = FileNamesWithExtension(save_folder_, ".ilc");
  }
  std::vector<ChooserRow> rows;
  for (std::string& name : names) rows.push_back({std::move(name), 0});
  list_.SetRows(std::move(rows));
}

bool FileChooser::ChooseType(size_t index) {
  if (index >= types_.size()) return false;
  type_ = types_[index].type;
  return type_ == ChooserFileType::kTextFile;
}

bool FileChooser::ProgramExists(const std::string& name) const {
  return PathExists(JoinPath(save_folder_, name + ".ilc"));
}

ChooserOutcome FileChooser::Confirm(const std::function<bool(const std::string& question)>& ask) {
  const std::string& entry = list_.Entry();
  // Length counts UTF-16 units: a 64-unit name is refused, with 63 put into the message.
  if (Utf16Length(entry) > size_t(kMaxProgramNameChars))
    return ChooserOutcome::Stay(TextWithNumber(chooser_text::kNameTooLong, kMaxProgramNameChars));
  if (entry.empty()) return ChooserOutcome::Stay(chooser_text::kNothingChosen);
  // When opening, some row must be selected; typing selects one whenever a listed name begins with
  // the entry, so a prefix passes.
  if (purpose_ == FilePurpose::kOpen && list_.Selected() < 0) return ChooserOutcome::Stay(chooser_text::kNoSuchFile);
  // The name becomes a file name below "save" or "build": it must not lead anywhere else.
  if (!IsSafeFileName(entry)) return ChooserOutcome::Stay(chooser_text::kInvalidFileName);
  // A new name asks only when a row is selected and its file exists; save-as asks whenever the
  // file exists, listed or not.
  bool overwrites = (purpose_ == FilePurpose::kNewName && list_.Selected() >= 0 && ProgramExists(entry)) ||
                    (purpose_ == FilePurpose::kSaveAs && ProgramExists(entry));
  // Answering no keeps the chooser open and leaves name_ as it was.
  if (overwrites && !ask(chooser_text::kOverwrite)) return ChooserOutcome::Stay(std::string());
  name_ = entry;
  return ChooserOutcome::Close();
}

}  // namespace zel
