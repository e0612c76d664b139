/*
 * Builds the slave devices page and the backup pages of the settings. The device page lists device
 * files from a presenter over the workspace folder, shows the selected file's text for editing
 * along with its four address lists, and rebuilds the view through Fill after each add, modify or
 * delete. BackupPage asks for a file through a replaceable chooser, passes it to a BackupPresenter
 * for a backup or a restore, and shows any text the presenter returns. CSys_Bak adds an
 * interface-language choice below its rows and puts the combo box back when a choice is refused.
 */
#include "ui/system/sys_pages.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "pages/system/system_texts.h"
#include "services/workspace.h"
#include "ui/factory/fact_common.h"
#include "ui/palette.h"
#include "ui/styled_controls.h"
#include "ui/system/sys_common.h"
#include "ui/ui_language.h"

namespace zel {
namespace {

// The address lists in page order, with their captions.
struct AddressList {
  SlaveRegisterKind kind;
  const char* caption;
};
// Entry i must match addresses_[i], since the constructor captions the lists and ShowSelected
// fills them by the same index. The count of 4 matches the array in the class.
constexpr AddressList kAddressLists[4] = {
    {SlaveRegisterKind::kDiscreteInput, "离散输入寄存器："},
    {SlaveRegisterKind::kCoil, "线圈寄存器："},
    {SlaveRegisterKind::kHoldingRegister, "保持寄存器："},
    {SlaveRegisterKind::kInputRegister, "输入寄存器："},
};

// Not among the delivered texts: the page's own question before a device file is deleted.
constexpr const char* kConfirmDeleteDevice = "确定要删除选择的设备吗？";

}  // namespace

// ================================================================ 从设备

CSys_SynDev::CSys_SynDev(PageContext& context, const QString& label, QWidget* parent)
    : CMyDlg(parent), context_(context), presenter_(context.workspace->Folder()) {
  setObjectName(label);
  auto* layout = PageLayout(this, QSize(1000, 690));
  layout->addWidget(new QLabel(SysTr(sys_text::kSlaveNote), Content()));

  auto* top = new QHBoxLayout();
  top->setSpacing(12);
  auto* left = new QVBoxLayout();
  left->addWidget(new QLabel(SysTr("设备列表："), Content()));
  devices_ = new CMyListBox(Content());
  devices_->setFont(SongFont(16));
  devices_->setFixedWidth(220);
  left->addWidget(devices_, 1);
  top->addLayout(left);
  auto* middle = new QVBoxLayout();
  middle->addWidget(new QLabel(SysTr(sys_text::kFileDescription), Content()));
  text_ = new QPlainTextEdit(Content());
  text_->setFont(SongFont(16));
  ApplyPageColours(text_);
  middle->addWidget(text_, 1);
  top->addLayout(middle, 1);
  layout->addLayout(top, 3);

  auto* lists = new QGridLayout();
  lists->setHorizontalSpacing(12);
  for (size_t i = 0; i < addresses_.size(); ++i) {
    lists->addWidget(new QLabel(SysTr(kAddressLists[i].caption), Content()), 0, int(i));
    addresses_[i] = new CMyListBox(Content());
    addresses_[i]->setFont(SongFont(16));
    lists->addWidget(addresses_[i], 1, int(i));
  }
  layout->addLayout(lists, 2);

  auto* buttons = new QHBoxLayout();
  add_ = MakeButton(sys_text::kAdd, Content(), 110);
  modify_ = MakeButton(sys_text::kModify, Content(), 110);
  delete_ = MakeButton(sys_text::kDelete, Content(), 110);
  buttons->addStretch(1);
  for (CMyButton* b : {add_, modify_, delete_}) buttons->addWidget(b);
  layout->addLayout(buttons);

  connect(devices_, &QListWidget::currentRowChanged, this, [this](int row) {
    presenter_.Select(row);
    ShowSelected();
  });
  // Add and modify both send the whole text field. A non-empty result is a refusal shown as a
  // notice; otherwise the view is rebuilt.
  connect(add_, &QPushButton::clicked, this, [this] { Report(presenter_.Add(text_->toPlainText().toStdString())); });
  connect(modify_, &QPushButton::clicked, this,
          [this] { Report(presenter_.Modify(text_->toPlainText().toStdString())); });
  connect(delete_, &QPushButton::clicked, this, [this] {
    // Does nothing without a selection, and the delete happens only after the user confirms.
    if (presenter_.Selected() < 0 || !context_.messages->Ask(this, SysTr(kConfirmDeleteDevice))) return;
    presenter_.Delete();
    Fill();
  });
}

void CSys_SynDev::Report(const std::string& refusal) {
  if (!refusal.empty()) {
    context_.messages->Show(this, SysTr(refusal), MessageTitle::Notice);
    return;
  }
  Fill();
}

void CSys_SynDev::Fill() {
  // Signals are blocked while the list is rebuilt, so clear and setCurrentRow do not call Select
  // with passing rows. ShowSelected is called explicitly afterwards instead.
  devices_->blockSignals(true);
  devices_->clear();
  for (const std::string& name : presenter_.Devices()) devices_->addItem(QString::fromStdString(name));
  devices_->setCurrentRow(presenter_.Selected());
  devices_->blockSignals(false);
  ShowSelected();
}

void CSys_SynDev::ShowSelected() {
  const bool selected = presenter_.Selected() >= 0;
  modify_->setEnabled(selected);
  delete_->setEnabled(selected);
  // With no selection the text field is left as it is, modify and delete are disabled, and every
  // address list is emptied.
  if (selected) text_->setPlainText(QString::fromStdString(presenter_.Text()));
  for (size_t i = 0; i < addresses_.size(); ++i) {
    addresses_[i]->clear();
    if (!selected) continue;
    for (int32_t address : presenter_.Addresses(kAddressLists[i].kind)) addresses_[i]->addItem(QString::number(address));
  }
}

void CSys_SynDev::showEvent(QShowEvent* event) {
  CMyDlg::showEvent(event);
  // Refresh runs before Fill on every showing, so the list is drawn from the presenter's state as
  // it is after the refresh.
  presenter_.Refresh();
  Fill();
}

// ================================================================ 备份

BackupPage::BackupPage(PageContext& context, BackupKind kind, const QString& label, QWidget* parent)
    : CMyDlg(parent), context_(context), presenter_(*context.workspace, kind) {
  setObjectName(label);
  // The default chooser opens a file dialog. SetPathChooser can replace it, and Run always goes
  // through choose_.
  choose_ = [this](bool save) { return ChooseWithDialog(save); };
  auto* layout = PageLayout(this, QSize(900, 400));
  struct Row {
    const char* note;
    const char* button;
    CMyButton** made;
  };
  // One loop builds both rows. The made field points at the member that receives each button, so
  // backup_ and restore_ are set before the connects below use them.
  for (const Row& row : {Row{presenter_.BackupNote(), sys_text::kBackup, &backup_},
                         Row{presenter_.RestoreNote(), sys_text::kRestore, &restore_}}) {
    auto* group = new CMyGroupBox(SysTr(row.button), Content());
    auto* line = new QHBoxLayout(group);
    line->setContentsMargins(16, 28, 16, 16);
    line->addWidget(MakeNote(SysTr(row.note), group), 1);
    *row.made = MakeButton(row.button, group, 130);
    line->addWidget(*row.made);
    layout->addWidget(group);
  }
  layout->addStretch(1);
  connect(backup_, &QPushButton::clicked, this, [this] { Run(true); });
  connect(restore_, &QPushButton::clicked, this, [this] { Run(false); });
}

QString BackupPage::ChooseWithDialog(bool save) {
  const QString filter = QString::fromStdString(presenter_.Filter());
  QFileDialog dialog(this, SysTr(save ? sys_text::kBackup : sys_text::kRestore), QString(), filter);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QString::fromLatin1(presenter_.Extension()));
  // A cancel or an empty selection returns an empty string, which Run treats as doing nothing.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().front();
}

void BackupPage::Run(bool save) {
  const QString path = choose_(save);
  if (path.isEmpty()) return;
  const std::string text =
      save ? presenter_.Backup(path.toStdString())
           : presenter_.Restore(path.toStdString(), [this](const std::string& question) {
               return context_.messages->Ask(this, SysTr(question), MessageTitle::Notice);
             });
  // An empty result shows no message.
  if (!text.empty()) context_.messages->Show(this, SysTr(text), MessageTitle::Notice);
}

CSys_Bak::CSys_Bak(PageContext& context, const QString& label, QWidget* parent)
    : BackupPage(context, BackupKind::kSystem, label, parent), language_(context.workspace->Folder()) {
  auto* group = new CMyGroupBox(SysTr(language_text::kCaption), Content());
  auto* line = new QHBoxLayout(group);
  line->setContentsMargins(16, 28, 16, 16);
  language_choice_ = new QComboBox(group);
  language_choice_->setAccessibleName(SysTr(language_text::kCaption));
  for (UiLanguage choice : LanguageSetting::Choices()) language_choice_->addItem(UiLanguageChoiceText(choice));
  language_choice_->setCurrentIndex(language_.Selected());
  line->addWidget(language_choice_);
  line->addWidget(MakeNote(SysTr(language_text::kNote), group), 1);
  // Below the backup rows, above the stretch that keeps them at the top.
  auto* rows = static_cast<QVBoxLayout*>(Content()->layout());
  // The static_cast relies on the content layout being a QVBoxLayout. The index count() - 1 is the
  // stretch, because BackupPage added the stretch last.
  rows->insertWidget(rows->count() - 1, group);
  MessageBox* messages = context.messages;
  // activated fires only on a user's choice, not on setCurrentIndex. On a refusal the box is set
  // back to the stored selection with its signals blocked, and the refusal is shown.
  connect(language_choice_, QOverload<int>::of(&QComboBox::activated), this, [this, messages](int index) {
    const std::string refusal = language_.Choose(index);
    if (refusal.empty()) return;
    QSignalBlocker block(language_choice_);
    language_choice_->setCurrentIndex(language_.Selected());
    messages->Show(this, SysTr(refusal), MessageTitle::Notice);
  });
}

}  // namespace zel
