/*
 * Builds a three-column file page over a FileManager presenter: the system's programs with a
 * delete button, a tree of drives and folders with copy and new-folder buttons, and the programs
 * of the selected folder. Ticks and row contents live in the presenter's row vectors, which the
 * handlers change and FillList redraws. Tree items carry the address of their FolderEntry, so
 * clicks and renames reach the presenter's entries. filling_tree_ is raised while the page itself
 * changes the tree, so only user edits are sent as renames. A watch on the process's mount table
 * tells the presenter when drives come or go.
 */
#include "ui/editor/ced_filemg.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFileIconProvider>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSocketNotifier>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "services/workspace.h"
#include "ui/editor/ced_edit.h"
#include "ui/editor/program_actions_view.h"
#include "ui/palette.h"
#include "ui/styled_controls.h"

namespace zel {

namespace texts = file_manager_texts;

namespace {

// The tick and version columns have fixed widths, and the name column stretches between them.
constexpr int kTickColumnWidth = 30;
constexpr int kVersionColumnWidth = 75;
constexpr int kNameColumnMargin = 110;
// Tree item role that holds the FolderEntry address as a quintptr.
constexpr int kEntryRole = Qt::UserRole + 1;

QString Tr(const char* text) { return QCoreApplication::translate("zel::editor", text); }

QTableWidget* MakeProgramList(QWidget* parent) {
  // Both program lists share this setup; cells are never edited, and row clicks toggle ticks in
  // the handlers.
  auto* list = new QTableWidget(0, 3, parent);
  list->setHorizontalHeaderLabels({QStringLiteral("√"), Tr("程序名"), Tr("版本")});
  list->verticalHeader()->hide();
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
  list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  list->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
  list->setColumnWidth(0, kTickColumnWidth);
  list->setColumnWidth(2, kVersionColumnWidth);
  list->setMinimumWidth(kNameColumnMargin + 160);
  list->verticalHeader()->setDefaultSectionSize(26);
  list->setStyleSheet(QStringLiteral(
      "QTableWidget { background: rgb(250,250,250); color: rgb(3,78,141); gridline-color: rgb(180,200,220);"
      " selection-background-color: rgb(3,78,141); selection-color: rgb(250,240,0); }"
      "QHeaderView::section { background: rgb(3,113,181); color: rgb(250,240,0); border: 1px solid rgb(250,250,250);"
      " padding: 2px; }"));
  return list;
}

}  // namespace

CED_FileMg::CED_FileMg(PageContext& context, const QString& label, QWidget* parent, FileManager::DriveSource drives)
    : CMyDlg(parent), context_(context) {
  setObjectName(QStringLiteral("CED_FileMg"));
  setAccessibleName(label);
  FileManagerHost& host = *this;
  // The drive source goes to the presenter. The presenter is made before any widget, so every
  // handler can use it.
  presenter_ = std::make_unique<FileManager>(context.workspace->Folder(), host, std::move(drives));
  SetDesignedSize(QSize(960, 560));

  auto* grid = new QGridLayout(Content());
  grid->setContentsMargins(12, 10, 12, 10);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(8);
  // Registered by untranslated label so that Button can find each button below.
  auto add_button = [this](const char* text) {
    auto* b = new CMyButton(Tr(text), Content());
    b->setFixedHeight(36);
    b->setMinimumWidth(QFontMetrics(b->font()).horizontalAdvance(b->text()) + 28);
    buttons_.emplace_back(text, b);
    return b;
  };

  grid->addWidget(new QLabel(Tr(texts::kSystemPrograms), Content()), 0, 0);
  system_list_ = MakeProgramList(Content());
  grid->addWidget(system_list_, 1, 0);
  grid->addWidget(add_button(texts::kDelete), 2, 0, Qt::AlignLeft);

  grid->addWidget(new QLabel(Tr(texts::kComputerFolders), Content()), 0, 1);
  tree_ = new QTreeWidget(Content());
  tree_->setHeaderHidden(true);
  tree_->setMinimumWidth(240);
  // A selected folder can be renamed with the edit key or a second click, but only items marked
  // editable in AddChildren accept the edit.
  tree_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  tree_->setStyleSheet(QStringLiteral(
      "QTreeWidget { background: rgb(250,250,250); color: rgb(3,78,141); }"
      "QTreeWidget::item:selected { background: rgb(3,78,141); color: rgb(250,240,0); }"));
  grid->addWidget(tree_, 1, 1);
  auto* middle = new QVBoxLayout();
  middle->addWidget(add_button(texts::kCopyIntoSystem));
  middle->addWidget(add_button(texts::kCopyIntoFolder));
  middle->addWidget(add_button(texts::kNewFolder));
  grid->addLayout(middle, 2, 1);

  // The folder the right list shows.
  folder_label_ = new QLabel(Content());
  folder_label_->setTextFormat(Qt::PlainText);
  grid->addWidget(folder_label_, 0, 2);
  folder_list_ = MakeProgramList(Content());
  grid->addWidget(folder_list_, 1, 2);
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(1, 3);
  grid->setColumnStretch(2, 3);
  grid->setRowStretch(1, 1);

  // rows is a FileManager member returning a reference to that list's row vector, so a click flips
  // the tick in the presenter's own row. Row indexes outside the vector are ignored.
  auto connect_list = [this](QTableWidget* list, std::vector<ProgramFileRow>& (FileManager::*rows)()) {
    connect(list, &QTableWidget::cellClicked, this, [this, list, rows](int row, int) {
      std::vector<ProgramFileRow>& r = ((*presenter_).*rows)();
      if (row < 0 || size_t(row) >= r.size()) return;
      r[size_t(row)].ticked = !r[size_t(row)].ticked;
      FillList(list, r);
    });
    connect(list->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, list, rows](int section) {
      // Only the tick column's header toggles every row through ToggleAll; other headers do
      // nothing.
      if (section != 0) return;
      FileManager::ToggleAll(((*presenter_).*rows)());
      FillList(list, ((*presenter_).*rows)());
    });
  };
  connect_list(system_list_, &FileManager::SystemRows);
  connect_list(folder_list_, &FileManager::FolderRows);
  connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { EntrySelected(item); });
  connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { LabelEdited(item); });

  connect(Button(texts::kDelete), &CMyButton::clicked, this, [this] {
    presenter_->DeleteTicked();
    FillList(system_list_, presenter_->SystemRows());
  });
  connect(Button(texts::kCopyIntoSystem), &CMyButton::clicked, this, [this] {
    presenter_->CopyIntoSystem();
    FillList(system_list_, presenter_->SystemRows());
  });
  connect(Button(texts::kCopyIntoFolder), &CMyButton::clicked, this, [this] {
    presenter_->CopyIntoFolder();
    ShowFolderList();
  });
  connect(Button(texts::kNewFolder), &CMyButton::clicked, this, [this] {
    // The parent is read before NewFolder, so the new item goes under the folder selected at the
    // click. The new folder's item is then selected and opened for editing, and the typed name
    // reaches LabelEdited as a rename.
    FolderEntry* parent_entry = presenter_->Selected();
    FolderEntry* made = presenter_->NewFolder();
    if (!made) return;
    QTreeWidgetItem* parent_item = ItemOf(parent_entry);
    AddChildren(parent_item, *parent_entry);
    parent_item->setExpanded(true);
    QTreeWidgetItem* item = ItemOf(made);
    tree_->setCurrentItem(item);
    ShowFolderList();
    tree_->editItem(item);
  });
  WatchMounts();
}

CED_FileMg::~CED_FileMg() {
  // The notifier is a child of the page, but the descriptor must be closed here.
  if (mounts_fd_ >= 0) ::close(mounts_fd_);
}

CMyButton* CED_FileMg::Button(const char* text) const {
  for (const auto& [label, button] : buttons_)
    if (std::string(label) == text) return button;
  return nullptr;
}

// The kernel marks /proc/self/mounts as exceptional whenever the mount table changes.
void CED_FileMg::WatchMounts() {
  // O_CLOEXEC keeps the descriptor out of child processes.
  mounts_fd_ = open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
  if (mounts_fd_ < 0) return;
  mounts_notifier_ = new QSocketNotifier(mounts_fd_, QSocketNotifier::Exception, this);
  connect(mounts_notifier_, &QSocketNotifier::activated, this, [this] {
    char buffer[4096];
    // Reading the table from its start to its end takes up the change, so the notifier reports
    // only the next one.
    lseek(mounts_fd_, 0, SEEK_SET);
    while (read(mounts_fd_, buffer, sizeof buffer) > 0) {
    }
    DrivesChanged();
  });
}

void CED_FileMg::showEvent(QShowEvent* event) {
  CMyDlg::showEvent(event);
  // Each show refreshes the presenter through PageShown and then redraws the tree and both lists.
  presenter_->PageShown();
  RebuildTree();
  FillList(system_list_, presenter_->SystemRows());
  ShowFolderList();
}

void CED_FileMg::DrivesChanged() {
  presenter_->DrivesChanged();
  RebuildTree();
  ShowFolderList();
}

void CED_FileMg::keyPressEvent(QKeyEvent* event) {
  // Enter and Esc are swallowed by the page.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) return;
  CMyDlg::keyPressEvent(event);
}

void CED_FileMg::Show(const std::string& text) { context_.messages->Show(this, Tr(text.c_str())); }
bool CED_FileMg::Ask(const std::string& text) { return context_.messages->Ask(this, Tr(text.c_str())); }

ReplaceAnswer CED_FileMg::AskReplace(const std::string& text) {
  // Answer 0 replaces all and 1 replaces this one; any other value means no.
  switch (context_.messages->AskAll(this, Tr(text.c_str()))) {
    case 0: return ReplaceAnswer::kAll;
    case 1: return ReplaceAnswer::kYes;
    default: return ReplaceAnswer::kNo;
  }
}

std::string CED_FileMg::OpenProgramName() const {
  // A page without a workspace reports no open program.
  return context_.workspace ? context_.workspace->Program().name : std::string();
}

bool CED_FileMg::OpenProgramModified() const {
  return context_.workspace && context_.workspace->Dirty().IsSet(Dirty::kProgramModified);
}

bool CED_FileMg::SaveOpenProgramAs() {
  const std::string before = OpenProgramName();
  RunEditorProgramAction(context_, this, ProgramAction::SaveAs);
  // Save-as counts as done only if the open program's name changed and it is no longer modified;
  // cancelling, or saving under the same name, returns false.
  return OpenProgramName() != before && !OpenProgramModified();
}

void CED_FileMg::CloseOpenProgram() {
  Workspace& ws = *context_.workspace;
  // Empties the lines, name and modified flag, then refreshes every editor page under the same
  // window so none keeps showing the old lines.
  ws.Program().lines.Load({}, {});
  ws.Program().name.clear();
  ws.Dirty().Set(Dirty::kProgramModified, false);
  for (CED_Edit* page : window()->findChildren<CED_Edit*>()) page->Refresh();
}

void CED_FileMg::ShowFolderList() {
  FillList(folder_list_, presenter_->FolderRows());
  const FolderEntry* selected = presenter_->Selected();
  const QString path = selected ? QString::fromStdString(selected->path) : QString();
  // Long paths are cut in the middle to the list's width, and the tooltip keeps the whole path;
  // with nothing selected both are empty.
  folder_label_->setText(QFontMetrics(folder_label_->font()).elidedText(path, Qt::ElideMiddle, folder_list_->width()));
  folder_label_->setToolTip(path);
}

void CED_FileMg::FillList(QTableWidget* list, const std::vector<ProgramFileRow>& rows) {
  // Updates stay off until every row is filled. The row count follows the vector, so extra rows
  // are dropped; items are made once, with tick and version centred.
  list->setUpdatesEnabled(false);
  list->setRowCount(int(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    const QString cells[3] = {rows[i].ticked ? QStringLiteral("√") : QString(), QString::fromStdString(rows[i].name),
                              QString::fromStdString(rows[i].version)};
    for (int c = 0; c < 3; ++c) {
      QTableWidgetItem* item = list->item(int(i), c);
      if (!item) {
        item = new QTableWidgetItem();
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        if (c != 1) item->setTextAlignment(Qt::AlignCenter);
        list->setItem(int(i), c, item);
      }
      if (item->text() != cells[c]) item->setText(cells[c]);
    }
  }
  list->setUpdatesEnabled(true);
}

QTreeWidgetItem* CED_FileMg::ItemOf(const FolderEntry* entry) const {
  if (!entry) return nullptr;
  // Walks every tree item and compares the stored address. A null entry, or an entry with no item,
  // gives null.
  for (QTreeWidgetItemIterator it(tree_); *it; ++it)
    if ((*it)->data(0, kEntryRole).value<quintptr>() == quintptr(entry)) return *it;
  return nullptr;
}

void CED_FileMg::RebuildTree() {
  // clear deletes every item, so the tree is rebuilt from the root; the presenter's selected
  // entry, if it has an item, becomes current again.
  filling_tree_ = true;
  tree_->clear();
  QFileIconProvider icons;
  FolderEntry& root = presenter_->Root();
  auto* top = new QTreeWidgetItem(tree_, {Tr(root.label.c_str())});
  top->setIcon(0, icons.icon(QFileIconProvider::Computer));
  top->setData(0, kEntryRole, quintptr(&root));
  AddChildren(top, root);
  top->setExpanded(true);
  if (QTreeWidgetItem* selected = ItemOf(presenter_->Selected())) tree_->setCurrentItem(selected);
  filling_tree_ = false;
}

// Adds items for the entry's children that have none yet, and theirs below them.
void CED_FileMg::AddChildren(QTreeWidgetItem* item, FolderEntry& entry) {
  if (!item) return;
  // The flag is saved and restored rather than cleared, so a call from RebuildTree leaves it
  // raised for the caller.
  const bool was_filling = filling_tree_;
  filling_tree_ = true;
  QFileIconProvider icons;
  for (const auto& child : entry.children) {
    // Children that already have items are not added twice, but they are still walked for their
    // own new children.
    QTreeWidgetItem* child_item = ItemOf(child.get());
    if (!child_item) {
      child_item = new QTreeWidgetItem(item, {QString::fromStdString(child->label)});
      child_item->setIcon(0, icons.icon(child->drive ? QFileIconProvider::Drive : QFileIconProvider::Folder));
      child_item->setData(0, kEntryRole, quintptr(child.get()));
      // Folders take a new name by editing their label; the root and the drives do not.
      if (!child->drive) child_item->setFlags(child_item->flags() | Qt::ItemIsEditable);
    }
    AddChildren(child_item, *child);
  }
  filling_tree_ = was_filling;
}

void CED_FileMg::EntrySelected(QTreeWidgetItem* item) {
  // An item without an entry reads as 0 and is ignored.
  auto* entry = reinterpret_cast<FolderEntry*>(item->data(0, kEntryRole).value<quintptr>());
  if (!entry) return;
  presenter_->Select(entry);
  // Items for the selected entry's children are added, and the item is expanded.
  AddChildren(item, *entry);
  item->setExpanded(true);
  ShowFolderList();
}

void CED_FileMg::LabelEdited(QTreeWidgetItem* item) {
  // Label changes made by the page itself are not renames.
  if (filling_tree_) return;
  auto* entry = reinterpret_cast<FolderEntry*>(item->data(0, kEntryRole).value<quintptr>());
  if (!entry) return;
  const RenameResult result = presenter_->Rename(entry, item->text(0).toStdString());
  // A refused or failed rename puts the old label back.
  const QString shown = QString::fromStdString(entry->label);
  if (result != RenameResult::kRenamed && item->text(0) != shown) {
    // Raising the flag stops the restored text from coming back here as another rename.
    filling_tree_ = true;
    item->setText(0, shown);
    filling_tree_ = false;
  }
}

}  // namespace zel
