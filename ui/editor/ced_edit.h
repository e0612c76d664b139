#pragma once
// The program editor page "编程" (CED_Edit): the open program's lines in a paged list, the palette of
// instruction buttons below it, the line buttons and the information box beside it; undo and redo,
// cut, copy and paste of lines, and search. A thin view over EditPage (pages/editor/edit_page.h),
// working on the workspace's open program.
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "pages/editor/edit_page.h"
#include "ui/my_dlg.h"
#include "ui/page_context.h"
#include "ui/page_roles.h"

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace zel {

class CMyButton;
class PathPreviewView;

class CED_Edit : public CMyDlg, public ProgramEditorRole, private EditPageHost {
  Q_OBJECT
 public:
  // Opens the instruction dialog of a line (the dialogs of the instruction types by default).
  using DialogRunner = std::function<bool(InstructionRecord& record, std::string& comment, int line)>;

  CED_Edit(PageContext& context, const QString& label, QWidget* parent, DialogRunner dialogs = {});
  ~CED_Edit() override;

  QString OpenProgramName() const override;
  void InitPage() override;

  EditPage& Presenter() { return *presenter_; }
  QTableWidget* List() const { return list_; }
  QLineEdit* PageField() const { return page_field_; }
  QLineEdit* FindField() const { return find_field_; }
  QLabel* PageCountLabel() const { return page_count_; }
  QLabel* StatusLabel() const { return status_; }
  QPlainTextEdit* InfoBox() const { return info_; }
  // The path preview beside the list, shown by its toggle button.
  PathPreviewView* Preview() const { return preview_; }
  const std::vector<CMyButton*>& PaletteButtons() const { return palette_; }
  // The page's keyboard shortcuts (undo, redo, cut, copy, paste, find, delete, insert).
  const std::vector<QAction*>& Shortcuts() const { return shortcuts_; }
  // The buttons by their label text (the Chinese source), for tests and shortcuts.
  CMyButton* Button(const char* text) const;

  // Shows the presenter's state: rows, selection, page field, status, information, palette.
  void Refresh();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // EditPageHost
  void Show(const std::string& text) override;
  bool Ask(const std::string& text) override;
  bool EditInstruction(InstructionRecord& record, std::string& comment, int line) override;
  EditResult EditExtension(InstructionRecord& record, ExtensionData& data) override;
  void PostRepeat(const InstructionRecord& filled) override;
  void SetModified() override;

  CMyButton* AddButton(const char* text, QWidget* parent);
  void RefreshRows();
  void RefreshPalette();
  bool UpdateLinesPerPage();
  void AddShortcuts();
  void RowClicked(int row);
  void Run(bool (EditPage::*action)());

  PageContext& context_;
  DialogRunner dialogs_;
  std::unique_ptr<EditPage> presenter_;
  QLabel* status_ = nullptr;
  QTableWidget* list_ = nullptr;
  QPlainTextEdit* info_ = nullptr;
  QString shown_info_;
  PathPreviewView* preview_ = nullptr;
  QLineEdit* page_field_ = nullptr;
  QLabel* page_count_ = nullptr;
  QLineEdit* find_field_ = nullptr;
  std::vector<std::pair<const char*, CMyButton*>> buttons_;
  std::vector<CMyButton*> palette_;
  int widest_text_ = 0;
  int wheel_rest_ = 0;  // wheel turn below one notch (high-resolution wheels and touchpads)
  std::vector<QAction*> shortcuts_;
};

}  // namespace zel
