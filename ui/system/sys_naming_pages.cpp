/*
 * Builds the three naming pages of the system settings, each a view over its own presenter taken
 * from the workspace. Port names sit in a fixed-size table, variable aliases in a list that can be
 * filtered, and instructions in a table with a shown check box, a rename field and a button that
 * opens the extension library popup. Each page follows the same loop: a user action calls the
 * presenter, a result other than kOk is shown as a warning, and Fill redraws the widgets from the
 * presenter's state. On each showEvent the presenter's Shown is called before Fill, so the page
 * draws whatever state Shown leaves.
 */
#include "ui/system/sys_naming_pages.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "pages/system/system_texts.h"
#include "services/workspace.h"
#include "settings/system_settings.h"
#include "ui/factory/fact_common.h"
#include "ui/palette.h"
#include "ui/styled_controls.h"
#include "ui/system/popup_extdll.h"
#include "ui/system/sys_common.h"

namespace zel {
namespace {

// Wraps a caption in a label whose text is translated through SysTr.
QLabel* FieldLabel(const char* text, QWidget* parent) { return new QLabel(SysTr(text), parent); }

// Creates an edit field with a minimum width in pixels and a maximum length in characters, which
// the field enforces while the user types.
CMyEdit* EditField(QWidget* parent, int width, int max_length) {
  auto* field = new CMyEdit(parent);
  field->setMinimumWidth(width);
  field->setMaxLength(max_length);
  return field;
}

}  // namespace

// ================================================================ IO改名

CSys_Name::CSys_Name(PageContext& context, const QString& label, QWidget* parent)
    : CMyDlg(parent),
      context_(context),
      presenter_(context.workspace->Names(), context.workspace->Dirty(),
                 SystemSettingsPath(context.workspace->Folder())) {
  setObjectName(label);
  auto* layout = PageLayout(this, QSize(900, 690));
  // The table is created with PortNamesPresenter::kRows rows, so Fill writes every row without
  // resizing the table.
  list_ = MakeList(Content(), {SysTr("默认名称"), SysTr("名称")}, PortNamesPresenter::kRows);
  layout->addWidget(list_, 1);
  auto* edit = new QHBoxLayout();
  edit->setSpacing(10);
  edit->addWidget(FieldLabel("新名称：", Content()));
  // Longer texts reach the check, which refuses them with its message.
  name_ = EditField(Content(), 300, 64);
  edit->addWidget(name_);
  modify_ = MakeButton(sys_text::kModify, Content(), 110);
  default_ = MakeButton(sys_text::kDefault, Content(), 110);
  edit->addWidget(modify_);
  edit->addWidget(default_);
  edit->addStretch(1);
  layout->addLayout(edit);
  layout->addWidget(MakeNote(SysTr(sys_text::kPortNamesNote), Content()));

  // Copies the selected port's current name into the edit field. A row of -1, as when the
  // selection is cleared, only updates the presenter.
  connect(list_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    presenter_.Select(row);
    if (row >= 0) name_->setText(QString::fromStdString(presenter_.NameText(row)));
  });
  // Both buttons pass their NamingResult to Show, which warns on a refusal but redraws in either
  // case.
  connect(modify_, &QPushButton::clicked, this, [this] { Show(presenter_.Modify(name_->text().toStdString())); });
  connect(default_, &QPushButton::clicked, this, [this] { Show(presenter_.RestoreDefault()); });
}

// Refills the table even after a refusal and then reloads the edit field from the selected row. A
// rejected name left in the field is therefore replaced by the name the presenter actually holds.
void CSys_Name::Show(NamingResult result) {
  if (result != NamingResult::kOk) context_.messages->Show(this, NamingText(result), MessageTitle::Warning);
  Fill();
  if (presenter_.Selected() >= 0) name_->setText(QString::fromStdString(presenter_.NameText(presenter_.Selected())));
}

void CSys_Name::Fill() {
  for (int row = 0; row < PortNamesPresenter::kRows; ++row) {
    SetCellText(list_, row, 0, QString::fromStdString(presenter_.DefaultText(row)));
    SetCellText(list_, row, 1, QString::fromStdString(presenter_.NameText(row)));
  }
}

void CSys_Name::showEvent(QShowEvent* event) {
  CMyDlg::showEvent(event);
  // The presenter is notified before Fill, so the table draws whatever state Shown leaves.
  presenter_.Shown();
  Fill();
}

// ================================================================ 变量别名

CSys_Gbname::CSys_Gbname(PageContext& context, const QString& label, QWidget* parent)
    : CMyDlg(parent),
      context_(context),
      presenter_(context.workspace->System(), context.workspace->Dirty(),
                 SystemSettingsPath(context.workspace->Folder())) {
  setObjectName(label);
  auto* layout = PageLayout(this, QSize(900, 690));
  auto* filter = new QHBoxLayout();
  all_ = new QRadioButton(SysTr(sys_text::kShowAllVariables), Content());
  aliased_ = new QRadioButton(SysTr(sys_text::kShowAliasedVariables), Content());
  auto* group = new QButtonGroup(this);
  group->addButton(all_);
  group->addButton(aliased_);
  // Starts on the all-variables filter. Only the aliased button's toggled signal is connected; it
  // fires in both directions because the two buttons are exclusive in the group.
  all_->setChecked(true);
  filter->addWidget(all_);
  filter->addWidget(aliased_);
  filter->addStretch(1);
  layout->addLayout(filter);

  list_ = new CMyListBox(Content());
  StyleChoiceView(list_, 18);  // rows with room, the chosen one dark on yellow
  layout->addWidget(list_, 1);
  auto* edit = new QHBoxLayout();
  edit->setSpacing(10);
  edit->addWidget(FieldLabel("变量编号：", Content()));
  number_ = EditField(Content(), 100, 8);
  edit->addWidget(number_);
  edit->addWidget(FieldLabel("别名：", Content()));
  alias_ = EditField(Content(), 360, 100);
  edit->addWidget(alias_);
  modify_ = MakeButton(sys_text::kModify, Content(), 110);
  edit->addWidget(modify_);
  edit->addStretch(1);
  layout->addLayout(edit);

  connect(aliased_, &QRadioButton::toggled, this, [this](bool only) {
    presenter_.SetOnlyAliased(only);
    Fill();
  });
  // Each item carries its variable number in Qt::UserRole, so the row is turned back into that
  // number before the fields are filled.
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row < 0) return;
    const int number = list_->item(row)->data(Qt::UserRole).toInt();
    number_->setText(QString::number(number));
    alias_->setText(QString::fromStdString(presenter_.Alias(number)));
  });
  connect(modify_, &QPushButton::clicked, this, [this] {
    // Only the number text is trimmed, and the alias is passed as typed. On a refusal the list is
    // left unchanged.
    const NamingResult result = presenter_.Modify(number_->text().trimmed().toStdString(), alias_->text().toStdString());
    if (result != NamingResult::kOk) {
      context_.messages->Show(this, NamingText(result), MessageTitle::Warning);
      return;
    }
    Fill();
  });
}

void CSys_Gbname::Fill() {
  const std::vector<int> numbers = presenter_.Listed();
  // Remembers the current variable by its number rather than its row, so the selection can survive
  // a filter change. The value is -1 when nothing is current.
  const int current = list_->currentItem() ? list_->currentItem()->data(Qt::UserRole).toInt() : -1;
  list_->blockSignals(true);
  // The items are rebuilt only when the count differs. When the count is equal, the existing items
  // are relabelled in place, which keeps the view's current item.
  if (list_->count() != int(numbers.size())) {
    list_->clear();
    for (int number : numbers) {
      auto* item = new QListWidgetItem(list_);
      item->setData(Qt::UserRole, number);
    }
  }
  for (size_t i = 0; i < numbers.size(); ++i) {
    QListWidgetItem* item = list_->item(int(i));
    item->setData(Qt::UserRole, numbers[i]);
    const QString text = QString::fromStdString(presenter_.RowText(numbers[i]));
    // Text is set only when it has changed. If the previously current number is found, its row is
    // made current again. For example, number 12 moving from row 5 to row 2 under the aliased
    // filter stays selected.
    if (item->text() != text) item->setText(text);
    if (numbers[i] == current) list_->setCurrentRow(int(i));
  }
  list_->blockSignals(false);
}

void CSys_Gbname::showEvent(QShowEvent* event) {
  CMyDlg::showEvent(event);
  presenter_.Shown();
  Fill();
}

// ================================================================ 指令

CSys_CmdSel::CSys_CmdSel(PageContext& context, const QString& label, QWidget* parent)
    : CMyDlg(parent),
      context_(context),
      presenter_(context.workspace->System(), context.workspace->Names(), context.workspace->Extensions(),
                 context.workspace->Dirty(), SystemSettingsPath(context.workspace->Folder())) {
  setObjectName(label);
  auto* layout = PageLayout(this, QSize(900, 690));
  layout->addWidget(new QLabel(SysTr(sys_text::kChooseShown), Content()));
  list_ = MakeList(Content(), {SysTr("指令"), SysTr("编码")}, 0);
  list_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  layout->addWidget(list_, 1);

  auto* edit = new QHBoxLayout();
  edit->setSpacing(10);
  edit->addWidget(FieldLabel("原名称：", Content()));
  old_name_ = EditField(Content(), 200, 64);
  old_name_->setReadOnly(true);
  edit->addWidget(old_name_);
  edit->addWidget(FieldLabel("新名称：", Content()));
  new_name_ = EditField(Content(), 200, 64);
  edit->addWidget(new_name_);
  modify_ = MakeButton(sys_text::kModify, Content(), 100);
  default_ = MakeButton(sys_text::kDefault, Content(), 100);
  add_ = MakeButton(sys_text::kAddInstruction, Content(), 150);
  edit->addWidget(modify_);
  edit->addWidget(default_);
  edit->addStretch(1);
  edit->addWidget(add_);
  layout->addLayout(edit);

  connect(list_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    presenter_.Select(row);
    if (row < 0) return;
    // Rows() is indexed by the table row, so the table's order must match the presenter's row
    // order that Fill writes.
    const QString name = QString::fromStdString(presenter_.Rows()[size_t(row)].name);
    old_name_->setText(name);
    new_name_->setText(name);
  });
  // The filling_ flag makes this handler ignore the check boxes Fill sets, and edits to any column
  // other than the first are also ignored. Only the user's own ticks reach SetShown.
  connect(list_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (filling_ || item->column() != 0) return;
    presenter_.SetShown(item->row(), item->checkState() == Qt::Checked);
  });
  connect(modify_, &QPushButton::clicked, this, [this] { Show(presenter_.Modify(new_name_->text().toStdString())); });
  connect(default_, &QPushButton::clicked, this, [this] { Show(presenter_.RestoreDefault()); });
  // The popup runs modally on the stack. After it closes, the presenter reloads the extensions and
  // the table is redrawn, since the popup may have added or deleted rows.
  connect(add_, &QPushButton::clicked, this, [this] {
    CPopup_ExtDll dialog(context_, this);
    dialog.exec();
    presenter_.RefreshExtensions();
    Fill();
  });
}

// Like CSys_Name::Show, except that both name fields are reloaded from the presenter's row after
// the redraw, which discards any unsaved text in the new-name field.
void CSys_CmdSel::Show(NamingResult result) {
  if (result != NamingResult::kOk) context_.messages->Show(this, NamingText(result), MessageTitle::Warning);
  Fill();
  const int row = presenter_.Selected();
  if (row < 0) return;
  const QString name = QString::fromStdString(presenter_.Rows()[size_t(row)].name);
  old_name_->setText(name);
  new_name_->setText(name);
}

void CSys_CmdSel::Fill() {
  filling_ = true;
  const auto& rows = presenter_.Rows();
  // setRowCount adds or drops rows at the end to match the presenter, and SetCellText then
  // overwrites each cell.
  list_->setRowCount(int(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    const int row = int(i);
    SetCellText(list_, row, 0, QString::fromStdString(rows[i].name));
    SetCellText(list_, row, 1, QString::number(rows[i].type));
    QTableWidgetItem* item = list_->item(row, 0);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    const Qt::CheckState state = rows[i].shown ? Qt::Checked : Qt::Unchecked;
    // setCheckState is called when the state differs, or when the item has no check-state data
    // yet. An item without that data shows no check box even when it is checkable.
    if (item->checkState() != state || !item->data(Qt::CheckStateRole).isValid()) item->setCheckState(state);
  }
  filling_ = false;
}

void CSys_CmdSel::showEvent(QShowEvent* event) {
  CMyDlg::showEvent(event);
  presenter_.Shown();
  // Clears the current cell and both name fields before Fill, so each visit starts with no
  // instruction selected. If a cell was current, the resulting currentCellChanged passes -1 to the
  // presenter's Select.
  list_->setCurrentCell(-1, -1);
  old_name_->clear();
  new_name_->clear();
  Fill();
}

}  // namespace zel
