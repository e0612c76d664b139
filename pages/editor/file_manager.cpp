/*
 * Manages program files (".ilc") between the install's "save" folder and folders on the drives.
 * Drives come from a `DriveSource` callback, and `SystemDriveFolders` builds them from the home
 * folder, the mount table and the media folders. `FileManager` owns a tree of `FolderEntry` nodes
 * under `root_` whose subfolders are read on first selection. `selected_` points into that tree,
 * `folder_rows_` lists the selected folder's files and `system_rows_` lists the save folder's.
 * Deleting and copying ask the host for consent and check the program open in the editor so it is
 * not overwritten or deleted beneath it.
 */
#include "pages/editor/file_manager.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/program_file.h"
#include "pages/editor/program_actions.h"
#include "core/qvx_header.h"
#include "platform/bytes.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/translation.h"

namespace zel {

namespace fs = std::filesystem;
namespace texts = file_manager_texts;

namespace {

// `kSuffixLength` must match the length of this suffix.
constexpr char kProgramSuffix[] = ".ilc";
constexpr size_t kSuffixLength = 4;
constexpr size_t kHeadBytes = kProgramRecordsOffset;  // QVX header and the model code
constexpr size_t kMinorOffset = 8;

bool EndsWithSuffix(const std::string& name) {
  return name.size() >= kSuffixLength && name.compare(name.size() - kSuffixLength, kSuffixLength, kProgramSuffix) == 0;
}

// Mount table fields write blanks, tabs, newlines and backslashes as octal escapes.
std::string UnescapeMountField(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    // A backslash followed by three octal digits becomes one byte, so "\040" becomes a blank. Any
    // other backslash is kept as written.
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string digits = field.substr(i + 1, 3);
      if (digits.size() == 3 && digits.find_first_not_of("01234567") == std::string::npos) {
        out += char(std::strtol(digits.c_str(), nullptr, 8));
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

std::vector<std::string> SubFolders(const std::string& path) {
  std::vector<std::string> out;
  std::error_code error;
  // A read error ends the listing quietly, so a folder that cannot be read gives no subfolders.
  // Entries whose kind cannot be read are skipped.
  for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
    std::error_code kind_error;
    if (it->is_directory(kind_error)) out.push_back(it->path().filename().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

std::string ProgramVersionText(const std::string& path) {
  uint8_t head[kHeadBytes] = {};
  int32_t minor = -1;
  int32_t model = 0;
  std::ifstream in(path, std::ios::binary);
  // A file shorter than the header keeps model 0 and minor -1, which shows as "0000.FFFFFFFF".
  // Model 0x12 with minor 3 shows as "0012.3".
  if (in.read(reinterpret_cast<char*>(head), sizeof head) && in.gcount() == std::streamsize(sizeof head)) {
    minor = GetI32(head + kMinorOffset);
    model = GetI32(head + kProgramModelOffset);
  }
  char text[32];
  std::snprintf(text, sizeof text, "%04X.%X", unsigned(model), unsigned(minor));
  return text;
}

std::vector<ProgramFileRow> ListProgramFiles(const std::string& folder, bool ticked) {
  std::vector<ProgramFileRow> rows;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code kind_error;
    const std::string file = it->path().filename().string();
    // Folders are skipped even when their names end in the suffix.
    if (it->is_directory(kind_error) || !EndsWithSuffix(file)) continue;
    ProgramFileRow row;
    // The suffix is cut from the name; a file named only ".ilc" keeps its whole name.
    row.name = file.size() > kSuffixLength ? file.substr(0, file.size() - kSuffixLength) : file;
    row.version = ProgramVersionText(it->path().string());
    row.ticked = ticked;
    rows.push_back(std::move(row));
  }
  std::sort(rows.begin(), rows.end(), [](const ProgramFileRow& a, const ProgramFileRow& b) { return a.name < b.name; });
  return rows;
}

std::vector<std::string> DriveFolders(const std::string& home, const std::string& user, const std::string& mounts) {
  std::vector<std::string> drives;
  // Each path appears once, at the place it was first added; empty paths are dropped.
  auto add = [&](const std::string& path) {
    if (!path.empty() && !Contains(drives, path)) drives.push_back(path);
  };
  add(home);
  std::vector<std::string> mounted;
  std::istringstream lines(mounts);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string source, target;
    if (!(fields >> source >> target)) continue;
    // Only device mounts count, and loop devices are left out. Their mount points are listed
    // sorted, after home.
    if (source.compare(0, 5, "/dev/") != 0 || source.compare(0, 9, "/dev/loop") == 0) continue;
    mounted.push_back(UnescapeMountField(target));
  }
  std::sort(mounted.begin(), mounted.end());
  for (const std::string& path : mounted) add(path);
  if (!user.empty()) {
    // The user's own media folders add each of their subfolders as a drive.
    for (const std::string& media : {"/media/" + user, "/run/media/" + user})
      for (const std::string& name : SubFolders(media)) add(media + "/" + name);
  }
  return drives;
}

std::vector<std::string> SystemDriveFolders() {
  std::string home;
  std::string user;
  if (const passwd* pw = getpwuid(getuid())) {
    home = pw->pw_dir ? pw->pw_dir : "";
    user = pw->pw_name ? pw->pw_name : "";
  }
  // `HOME`, when set, takes the place of the home folder from the password database.
  if (const char* env_home = std::getenv("HOME")) home = env_home;
  std::string mounts;
  ReadFileText("/proc/self/mounts", mounts);
  return DriveFolders(home, user, mounts);
}

FileManager::FileManager(std::string install_folder, FileManagerHost& host, DriveSource drives)
    : install_folder_(std::move(install_folder)), host_(host), drives_(std::move(drives)) {
  root_.label = texts::kRoot;
  // The selection starts at the root, which lists no files.
  selected_ = &root_;
}

std::string FileManager::SaveFolder() const { return JoinPath(install_folder_, "save"); }

FolderEntry* FileManager::AddChild(FolderEntry& parent, const std::string& label, const std::string& path,
                                   bool drive) {
  auto entry = std::make_unique<FolderEntry>();
  entry->label = label;
  entry->path = path;
  entry->drive = drive;
  entry->parent = &parent;
  // The parent owns the new entry, and the returned pointer stays valid while the entry remains in
  // the parent's list.
  parent.children.push_back(std::move(entry));
  return parent.children.back().get();
}

void FileManager::PageShown() {
  // The drive tree is rebuilt from scratch, so every folder read before must be read again, and
  // the selection goes back to the root.
  root_.children.clear();
  for (const std::string& path : drives_()) AddChild(root_, path, path, true);
  root_.explored = true;
  selected_ = &root_;
  FillSystemList();
  folder_rows_.clear();
}

void FileManager::DrivesChanged() {
  const std::vector<std::string> now = drives_();
  auto& drives = root_.children;
  for (auto it = drives.begin(); it != drives.end();) {
    // Drives still present keep their entries, including subfolders already read; new drives are
    // added at the end.
    if (Contains(now, (*it)->path)) {
      ++it;
      continue;
    }
    // The selection goes back to the root when its drive went away.
    for (FolderEntry* e = selected_; e; e = e->parent) {
      if (e == it->get()) {
        selected_ = &root_;
        folder_rows_.clear();
      }
    }
    it = drives.erase(it);
  }
  for (const std::string& path : now) {
    bool known = false;
    for (const auto& d : drives) known = known || d->path == path;
    if (!known) AddChild(root_, path, path, true);
  }
}

void FileManager::Explore(FolderEntry& entry) {
  // Subfolders are read only once; the root's children are the drives set by `PageShown`.
  if (entry.explored || &entry == &root_) return;
  entry.explored = true;
  for (const std::string& name : SubFolders(entry.path)) AddChild(entry, name, JoinPath(entry.path, name), false);
}

void FileManager::Select(FolderEntry* entry) {
  folder_rows_.clear();
  // A null entry clears the file list but keeps the previous selection.
  if (!entry) return;
  selected_ = entry;
  Explore(*entry);
  FillFolderList();
}

void FileManager::ToggleAll(std::vector<ProgramFileRow>& rows) {
  // If any row is unticked, every row gets ticked; if all are ticked, every row gets unticked. An
  // empty list stays empty.
  const bool any_unticked = std::any_of(rows.begin(), rows.end(), [](const ProgramFileRow& r) { return !r.ticked; });
  for (ProgramFileRow& r : rows) r.ticked = any_unticked;
}

void FileManager::FillSystemList() { system_rows_ = ListProgramFiles(SaveFolder(), false); }

void FileManager::FillFolderList() {
  folder_rows_.clear();
  if (selected_ && selected_ != &root_) folder_rows_ = ListProgramFiles(selected_->path);
}

namespace {

// A text with its one "%s" replaced by `name`.
std::string WithName(const char* pattern, const std::string& name) {
  // Translates first, then replaces only the first "%s".
  std::string text = Tr(pattern);
  const size_t at = text.find("%s");
  return at == std::string::npos ? text : text.replace(at, 2, name);
}

}  // namespace

void FileManager::DeleteTicked() {
  std::string names;
  bool open_ticked = false;
  const std::string open = host_.OpenProgramName();
  for (const ProgramFileRow& row : system_rows_) {
    if (!row.ticked) continue;
    // Names are joined with "、" for the question.
    names += (names.empty() ? "" : "、") + row.name;
    open_ticked |= !open.empty() && row.name == open;
  }
  if (names.empty()) {
    host_.Show(texts::kNothingTicked);
    return;
  }
  // When the open program is ticked, nothing is deleted, not even the other ticked files.
  if (open_ticked) {
    host_.Show(WithName(texts::kCloseBeforeDelete, open));
    return;
  }
  if (!host_.Ask(WithName(texts::kAskDelete, names))) return;
  for (const ProgramFileRow& row : system_rows_)
    if (row.ticked) RemoveFile(SavedProgramPath(install_folder_, row.name));
  // The save folder is read again to show what is left after removal.
  FillSystemList();
}

void FileManager::CopyIntoSystem() {
  if (folder_rows_.empty() || !selected_ || selected_ == &root_ || !host_.Ask(texts::kAskCopyIntoSystem)) return;
  bool replace_all = false;
  for (const ProgramFileRow& row : folder_rows_) {
    const std::string target = SavedProgramPath(install_folder_, row.name);
    // Unticked rows and rows without a save path are skipped.
    if (!row.ticked || target.empty()) continue;
    if (PathExists(target)) {
      if (!replace_all) {
        const ReplaceAnswer answer = host_.AskReplace(WithName(texts::kAskReplace, row.name));
        if (answer == ReplaceAnswer::kNo) continue;
        // Answering "all" stops the questions for the rest of the rows.
        replace_all = answer == ReplaceAnswer::kAll;
      }
      const std::string open = host_.OpenProgramName();
      // Overwriting the program open in the editor first needs the editor to let it go; when it
      // does not, this row is skipped.
      if (!open.empty() && row.name == open && !ReleaseOpenProgram(open)) continue;
    }
    CopyFile(JoinPath(selected_->path, row.name + kProgramSuffix), target);
  }
  FillSystemList();
}

bool FileManager::ReleaseOpenProgram(const std::string& name) {
  // A modified program is kept when the user agrees to save it, unless it was saved under another
  // name. A program that is unmodified, or whose user declines to save, is closed.
  if (host_.OpenProgramModified() && host_.Ask(WithName(texts::kAskSaveBeforeReplace, name))) {
    // Saved under another name, the editor no longer holds this program.
    if (host_.SaveOpenProgramAs() && host_.OpenProgramName() != name) return true;
    host_.Show(WithName(texts::kNotReplaced, name));
    return false;
  }
  host_.CloseOpenProgram();
  host_.Show(WithName(texts::kClosedForReplace, name));
  return true;
}

// Copies ticked files into the folder without asking about files already there.
void FileManager::CopyIntoFolder() {
  if (!selected_ || selected_ == &root_) {
    host_.Show(texts::kNoFolderChosen);
    return;
  }
  for (const ProgramFileRow& row : system_rows_) {
    const std::string source = SavedProgramPath(install_folder_, row.name);
    if (row.ticked && !source.empty()) CopyFile(source, JoinPath(selected_->path, row.name + kProgramSuffix));
  }
  FillFolderList();
}

FolderEntry* FileManager::NewFolder() {
  if (!selected_ || selected_ == &root_) return nullptr;
  // Reading the subfolders first keeps a later `Explore` from adding the new folder a second time.
  Explore(*selected_);
  // Tries numbered names from 1 until one is unused on disk; the new folder is then marked as read
  // and selected.
  for (int n = 1;; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, Tr(texts::kNewFolderName), n);
    const std::string path = JoinPath(selected_->path, name);
    std::error_code error;
    if (fs::exists(path, error)) continue;
    if (!fs::create_directory(path, error) || error) return nullptr;
    FolderEntry* entry = AddChild(*selected_, name, path, false);
    entry->explored = true;
    selected_ = entry;
    folder_rows_.clear();
    return entry;
  }
}

RenameResult FileManager::Rename(FolderEntry* entry, const std::string& label) {
  // The root and the drives cannot be renamed.
  if (!entry || entry == &root_ || entry->drive || !entry->parent) return RenameResult::kNotAllowed;
  if (label.empty() || label == entry->label) return RenameResult::kUnchanged;
  // The label becomes a path below the parent folder: it must name one folder there.
  if (label == "." || label == ".." || label.find_first_of("/\\") != std::string::npos ||
      label.find('\0') != std::string::npos) {
    host_.Show(texts::kBadFolderName);
    return RenameResult::kBadName;
  }
  const std::string new_path = JoinPath(entry->parent->path, label);
  std::error_code error;
  // A folder that has vanished from disk is created under the new name instead of being renamed.
  if (fs::exists(entry->path, error)) {
    fs::rename(entry->path, new_path, error);
  } else {
    fs::create_directory(new_path, error);
  }
  if (error) return RenameResult::kFailed;
  entry->label = label;
  // The entry and everything explored below it now live under the new path.
  std::function<void(FolderEntry&, const std::string&)> move = [&](FolderEntry& e, const std::string& path) {
    e.path = path;
    for (auto& child : e.children) move(*child, JoinPath(path, child->label));
  };
  move(*entry, new_path);
  return RenameResult::kRenamed;
}

}  // namespace zel
