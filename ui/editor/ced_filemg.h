#pragma once
// The program management page "程序管理" (CED_FileMg): the system's programs on the left, a tree of
// drives and folders in the middle, the chosen folder's programs on the right, and the buttons that
// copy, delete and make folders. A thin view over FileManager (pages/editor/file_manager.h); it
// watches the mount table so that media plugged in or taken out show at once.
#include <QString>

#include <memory>

#include "pages/editor/file_manager.h"
#include "ui/my_dlg.h"
#include "ui/page_context.h"

class QLabel;
class QSocketNotifier;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace zel {

class CMyButton;

class CED_FileMg : public CMyDlg, private FileManagerHost {
  Q_OBJECT
 public:
  CED_FileMg(PageContext& context, const QString& label, QWidget* parent,
             FileManager::DriveSource drives = SystemDriveFolders);
  ~CED_FileMg() override;

  FileManager& Presenter() { return *presenter_; }
  QTableWidget* SystemList() const { return system_list_; }
  QTableWidget* FolderList() const { return folder_list_; }
  QTreeWidget* Tree() const { return tree_; }
  CMyButton* Button(const char* text) const;
  // The tree item of an entry (nullptr when not shown).
  QTreeWidgetItem* ItemOf(const FolderEntry* entry) const;
  // The mount table changed (also called by the watcher).
  void DrivesChanged();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Show(const std::string& text) override;
  bool Ask(const std::string& text) override;
  ReplaceAnswer AskReplace(const std::string& text) override;
  std::string OpenProgramName() const override;
  bool OpenProgramModified() const override;
  bool SaveOpenProgramAs() override;
  void CloseOpenProgram() override;

  void FillList(QTableWidget* list, const std::vector<ProgramFileRow>& rows);
  void RebuildTree();
  void AddChildren(QTreeWidgetItem* item, FolderEntry& entry);
  void EntrySelected(QTreeWidgetItem* item);
  void LabelEdited(QTreeWidgetItem* item);
  void WatchMounts();
  void ShowFolderList();

  PageContext& context_;
  std::unique_ptr<FileManager> presenter_;
  QTableWidget* system_list_ = nullptr;
  QTableWidget* folder_list_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QLabel* folder_label_ = nullptr;
  std::vector<std::pair<const char*, CMyButton*>> buttons_;
  QSocketNotifier* mounts_notifier_ = nullptr;
  int mounts_fd_ = -1;
  bool filling_tree_ = false;
};

}  // namespace zel
