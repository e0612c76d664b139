#pragma once
// The program management page: the programs of the installation's "save" folder beside the programs
// of a folder chosen in a tree of drives and folders, copied between the two, deleted, and folders made
// and renamed. On Linux the "drives" are the home folder, mounted removable media and the mount points
// of block devices; the view tells the page when the mount table changed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zel {

// One program file of a list: its name without ".ilc", the version text "%04X.%X" of its model code
// and header minor number (minor -1, "FFFFFFFF", for a file too short to hold them), and its tick.
struct ProgramFileRow {
  std::string name;
  std::string version;
  bool ticked = true;
};

// The ".ilc" files of a folder (not sub-folders), in name order, each ticked as `ticked` says.
std::vector<ProgramFileRow> ListProgramFiles(const std::string& folder, bool ticked = true);
// The version text of one program file.
std::string ProgramVersionText(const std::string& path);

// The drive folders of this computer: `home` first, then the mount points of block devices in the
// mount table text (/proc/self/mounts), without loop devices, and the folders of /media/USER and
// /run/media/USER; each once.
std::vector<std::string> DriveFolders(const std::string& home, const std::string& user, const std::string& mounts);
// The same from this process's home folder, user and mount table.
std::vector<std::string> SystemDriveFolders();

struct FolderEntry {
  std::string label;
  std::string path;  // empty for the root
  bool drive = false;
  bool explored = false;  // its sub-folders have been listed
  FolderEntry* parent = nullptr;
  std::vector<std::unique_ptr<FolderEntry>> children;
};

// The answers to "X 已存在，是否覆盖？": this one and every one after it, this one, not this one.
enum class ReplaceAnswer { kAll, kYes, kNo };

// What the page asks of the window ("提示" message box).
class FileManagerHost {
 public:
  virtual ~FileManagerHost() = default;
  virtual void Show(const std::string& text) = 0;
  virtual bool Ask(const std::string& text) = 0;
  // A question with the buttons "全部", "是" and "否".
  virtual ReplaceAnswer AskReplace(const std::string& text) = 0;
  // The program open in the editor ("" for none): it is neither deleted nor replaced under it.
  virtual std::string OpenProgramName() const = 0;
  // Whether the open program differs from its file.
  virtual bool OpenProgramModified() const = 0;
  // The editor's "另存程序" on the open program, which then goes by the new name; false when the
  // user cancelled or the file could not be written.
  virtual bool SaveOpenProgramAs() = 0;
  // Closes the open program: the editor holds no program and no line of it.
  virtual void CloseOpenProgram() = 0;
};

namespace file_manager_texts {
inline constexpr char kRoot[] = "我的电脑";
inline constexpr char kSystemPrograms[] = "系统中的程序文件：";
inline constexpr char kComputerFolders[] = "电脑目录：";
inline constexpr char kDelete[] = "删除系统中的文件";
inline constexpr char kCopyIntoSystem[] = "复制到系统中《—";
inline constexpr char kCopyIntoFolder[] = "复制到选择的文件夹中 —》";
inline constexpr char kNewFolder[] = "新建文件夹";
inline constexpr char kNewFolderName[] = "新建文件夹%d";
inline constexpr char kAskDelete[] = "是否确定删除以下程序文件？\n%s";
inline constexpr char kNothingTicked[] = "请先勾选要删除的程序文件。";
inline constexpr char kCloseBeforeDelete[] = "程序%s正在编辑中，请先关闭再删除。";
inline constexpr char kAskSaveBeforeReplace[] =
    "程序%s正在编辑中，修改还没有保存。\n覆盖前是否先将它另存为其他名称？选“否”将放弃修改。";
inline constexpr char kNotReplaced[] = "程序%s没有被覆盖。";
inline constexpr char kClosedForReplace[] = "程序%s已关闭，将被复制的文件覆盖。";
inline constexpr char kAskReplace[] = "%s 已存在，是否覆盖？";
inline constexpr char kAskCopyIntoSystem[] = "是否确定将选择的程序文件复制到系统中？";
inline constexpr char kNoFolderChosen[] = "没有选择目录，无法复制！";
inline constexpr char kBadFolderName[] = "文件夹名称不能包含“/”或“\\”，也不能是“.”或“..”！";
}  // namespace file_manager_texts

enum class RenameResult {
  kRenamed,      // the folder was moved, or made when it did not exist
  kUnchanged,    // an empty text or the same name
  kNotAllowed,   // the root or a drive entry
  kBadName,      // a separator, "." or ".."; the message was shown
  kFailed,       // the file system refused; the label stays
};

class FileManager {
 public:
  using DriveSource = std::function<std::vector<std::string>()>;

  FileManager(std::string install_folder, FileManagerHost& host, DriveSource drives = SystemDriveFolders);

  // The page is shown: drive entries rebuilt, the system list filled, and the folder list when a
  // folder is selected.
  void PageShown();
  // The mount table changed: entries of drives that went away are removed, new ones added; the
  // explored folders of the others stay.
  void DrivesChanged();

  FolderEntry& Root() { return root_; }
  FolderEntry* Selected() const { return selected_; }
  // Selecting an entry lists its sub-folders the first time and fills the folder list from it.
  void Select(FolderEntry* entry);

  std::vector<ProgramFileRow>& SystemRows() { return system_rows_; }
  std::vector<ProgramFileRow>& FolderRows() { return folder_rows_; }
  // The "√" column header: ticks every row when one is unticked, else unticks them all.
  static void ToggleAll(std::vector<ProgramFileRow>& rows);

  // Deletes the ticked programs (the system list starts with none ticked) after a question that
  // names them; refuses while the program open in the editor is among them.
  void DeleteTicked();
  // Copies the ticked programs in; each one that exists is replaced only when the user says so ("全部"
  // says so for the rest). The program open in the editor is closed first, after an offer to save
  // its changes under another name; it is never replaced under the editor.
  void CopyIntoSystem();
  void CopyIntoFolder();
  // Makes "新建文件夹N" (the first N from 1 that is free) in the selected folder and selects its new
  // entry, whose label the view then edits; nullptr for the root or when the folder cannot be made.
  FolderEntry* NewFolder();
  RenameResult Rename(FolderEntry* entry, const std::string& label);

  void FillSystemList();
  void FillFolderList();

 private:
  std::string SaveFolder() const;
  FolderEntry* AddChild(FolderEntry& parent, const std::string& label, const std::string& path, bool drive);
  void Explore(FolderEntry& entry);
  // Frees the program open in the editor before its file is replaced; false when it stays open.
  bool ReleaseOpenProgram(const std::string& name);

  std::string install_folder_;
  FileManagerHost& host_;
  DriveSource drives_;
  FolderEntry root_;
  FolderEntry* selected_ = nullptr;
  std::vector<ProgramFileRow> system_rows_;
  std::vector<ProgramFileRow> folder_rows_;
};

}  // namespace zel
