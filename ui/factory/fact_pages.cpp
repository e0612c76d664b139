/*
 * Builds three factory pages that each wrap a presenter over workspace data. The serial page edits
 * slave ids, three baud rates and the master port type; ids are checked by the presenter on
 * editingFinished and again on leave, and the section is always written. The tool-compensation
 * page copies a selected row into name and value fields, applies them with "修改" and writes its
 * section only when the presenter marks a change since the page was shown. The maker-information
 * page edits display texts and writes nothing itself, only flagging a change on the workspace.
 */
#include "ui/factory/fact_pages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "pages/factory/factory_texts.h"
#include "services/workspace.h"
#include "ui/factory/fact_common.h"
#include "ui/palette.h"
#include "ui/styled_controls.h"

namespace zel {

// ================================================================ 串口

CFact_Term::CFact_Term(PageContext& context, const QString& label, QWidget* parent)
    : CMyDlg(parent), context_(context), presenter_(context.workspace->Factory()) {
  setObjectName(label);
  auto* layout = PageLayout(this, QSize(900, 520));
  // Row labels of the two slave ports, indexed like address_.
  const char* const kSlaves[2] = {"RS232从站", "RS485从站"};
  auto* slaves = new CMyGroupBox(FactTr("控制器作为从站"), Content());
  auto* grid = new QGridLayout(slaves);
  grid->setContentsMargins(16, 28, 16, 16);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(12);
  grid->addWidget(new QLabel(FactTr("设备号(1-247)"), slaves), 0, 1);
  grid->addWidget(new QLabel(FactTr("波特率"), slaves), 0, 2);
  // Baud lists 0 and 1 sit beside the slave ids, list 2 in the master box, so all three are built
  // first and placed afterwards.
  for (int port = 0; port < 3; ++port) {
    baud_[port] = new XPComboBox(Content());
    // The position in BaudTexts is the index passed to SetBaudIndex and read back by BaudIndex.
    for (const char* rate : TermPresenter::BaudTexts()) baud_[port]->addItem(QString::fromLatin1(rate));
    baud_[port]->setMinimumWidth(140);
    connect(baud_[port], qOverload<int>(&QComboBox::activated), this,
            [this, port](int index) { presenter_.SetBaudIndex(port, index); });
  }
  for (int port = 0; port < 2; ++port) {
    grid->addWidget(new QLabel(FactTr(kSlaves[port]), slaves), port + 1, 0);
    address_[port] = new CMyEdit(slaves);
    // At most six characters can be typed; whether the id is accepted is left to SetAddressText.
    address_[port]->setMaxLength(6);
    address_[port]->setMinimumWidth(140);
    connect(address_[port], &QLineEdit::editingFinished, this, [this, port] {
      const std::string refusal = presenter_.SetAddressText(port, address_[port]->text().toStdString());
      // The field is rewritten from the presenter before any notice, so a refused id shows the
      // stored one again.
      address_[port]->setText(QString::fromStdString(presenter_.AddressText(port)));
      if (!refusal.empty()) context_.messages->Show(this, FactTr(refusal), MessageTitle::Notice);
    });
    grid->addWidget(address_[port], port + 1, 1);
    grid->addWidget(baud_[port], port + 1, 2);
  }
  grid->setColumnStretch(3, 1);
  layout->addWidget(slaves);

  auto* master = new CMyGroupBox(FactTr("控制器作为主站"), Content());
  auto* master_grid = new QGridLayout(master);
  master_grid->setContentsMargins(16, 28, 16, 16);
  master_grid->setHorizontalSpacing(12);
  master_grid->addWidget(new QLabel(FactTr("波特率"), master), 0, 0);
  master_grid->addWidget(baud_[2], 0, 1);
  master_ = new QButtonGroup(this);
  auto* rs422 = new QRadioButton(FactTr("422串口"), master);
  auto* rs485 = new QRadioButton(FactTr("485串口"), master);
  master_->addButton(rs422, 0);
  master_->addButton(rs485, 1);
  master_grid->addWidget(rs422, 0, 2);
  master_grid->addWidget(rs485, 0, 3);
  master_grid->setColumnStretch(4, 1);
  // The button id is the master type: 0 for the 422 port, 1 for 485.
  connect(master_, &QButtonGroup::idClicked, this, [this](int type) { presenter_.SetMasterType(type); });
  layout->addWidget(master);
  layout->addWidget(MakeNote(FactTr("设备号：控制器作为从站时，其他设备通过RS232或RS485串口访问控制器使用的地址，"
                                    "范围1到247。控制器作为主站时，通过485/422串口访问从站设备。"),
                             Content()));
  layout->addStretch(1);
}

void CFact_Term::showEvent(QShowEvent* event) {
  CMyDlg::showEvent(event);
  // Every show reloads all ids, baud rates and the master type from the presenter.
  for (int port = 0; port < 2; ++port) address_[port]->setText(QString::fromStdString(presenter_.AddressText(port)));
  for (int port = 0; port < 3; ++port) baud_[port]->setCurrentIndex(presenter_.BaudIndex(port));
  master_->button(presenter_.MasterType())->setChecked(true);
}

void CFact_Term::SaveOnLeave() {
  // The ids as typed, even when the field still has the focus; one that is refused keeps the stored id
  // and the field shows it again.
  for (int port = 0; port < 2; ++port) {
    // The result is not checked here, so a refused id gives no notice on leave.
    presenter_.SetAddressText(port, address_[port]->text().toStdString());
    address_[port]->setText(QString::fromStdString(presenter_.AddressText(port)));
  }
  // Written on every leave, with or without a change.
  SaveFactorySectionOf(*context_.workspace, FactorySection::kTerm);
}

// ================================================================ 刀补

CFact_Recoup::CFact_Recoup(PageContext& context, const QString& label, QWidget* parent)
    : CMyDlg(parent), context_(context), presenter_(context.workspace->Factory()) {
  setObjectName(label);
  auto* layout = PageLayout(this, QSize(1000, 690));
  list_ = MakeList(Content(), {FactTr("编号"), FactTr("名称"), FactTr("补偿值"), FactTr("类型")},
                   RecoupPresenter::kRows);
  layout->addWidget(list_, 1);
  auto* edit = new QHBoxLayout();
  edit->setSpacing(10);
  edit->addWidget(new QLabel(FactTr("名称："), Content()));
  name_ = new CMyEdit(Content());
  name_->setMinimumWidth(260);
  edit->addWidget(name_);
  edit->addWidget(new QLabel(FactTr("补偿值："), Content()));
  value_ = new CMyEdit(Content());
  value_->setMinimumWidth(160);
  edit->addWidget(value_);
  modify_ = MakeButton(fact_text::kModify, Content(), 110);
  edit->addWidget(modify_);
  edit->addStretch(1);
  layout->addLayout(edit);
  layout->addWidget(MakeNote(FactTr("刀具长度补偿：补偿值为正数时向负方向补偿。名称最多20个字符。"), Content()));

  // A row change copies that row's name and value into the fields; with no current row the fields
  // keep their text.
  connect(list_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    presenter_.Select(row);
    if (row < 0) return;
    name_->setText(QString::fromStdString(presenter_.NameText(row)));
    value_->setText(QString::fromStdString(presenter_.ValueText(row)));
  });
  connect(modify_, &QPushButton::clicked, this, [this] {
    // Fill runs even after a refusal, so the table always shows what the presenter holds.
    const std::string refusal = presenter_.Modify(name_->text().toStdString(), value_->text().toStdString());
    if (!refusal.empty()) context_.messages->Show(this, FactTr(refusal), MessageTitle::Notice);
    Fill();
  });
}

void CFact_Recoup::Fill() {
  for (int row = 0; row < RecoupPresenter::kRows; ++row) {
    SetCellText(list_, row, 0, QString::fromStdString(presenter_.NumberText(row)));
    SetCellText(list_, row, 1, QString::fromStdString(presenter_.NameText(row)));
    SetCellText(list_, row, 2, QString::fromStdString(presenter_.ValueText(row)));
    // The type column shows the same text on every row.
    SetCellText(list_, row, 3, FactTr(fact_text::kLengthCompensation));
  }
}

void CFact_Recoup::showEvent(QShowEvent* event) {
  CMyDlg::showEvent(event);
  // Dirty is cleared on each show, so a later leave writes only what was modified during this
  // visit.
  presenter_.ClearDirty();
  Fill();
}

void CFact_Recoup::SaveOnLeave() {
  if (!presenter_.Dirty()) return;
  SaveFactorySectionOf(*context_.workspace, FactorySection::kRecoup);
  presenter_.ClearDirty();
}

// ================================================================ 厂家信息

CFact_Factor::CFact_Factor(PageContext& context, const QString& label, QWidget* parent)
    : CMyDlg(parent), context_(context), presenter_(context.workspace->Texts()) {
  setObjectName(label);
  auto* layout = PageLayout(this, QSize(900, 400));
  list_ = MakeList(Content(), {FactTr("项目"), FactTr("内容")}, MakerInfoPresenter::kRows);
  list_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  // Fixed height: 30 pixels for the header and 26 per row, so every row shows without scrolling.
  list_->setFixedHeight(30 + MakerInfoPresenter::kRows * 26);
  layout->addWidget(list_);
  auto* edit = new QHBoxLayout();
  text_ = new CMyEdit(Content());
  edit->addWidget(text_, 1);
  modify_ = MakeButton(fact_text::kModify, Content(), 110);
  edit->addWidget(modify_);
  layout->addLayout(edit);
  layout->addWidget(MakeNote(FactTr(fact_text::kMakerInfoNote), Content()));
  layout->addStretch(1);

  connect(list_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    presenter_.Select(row);
    // Selecting a row puts its text into the edit field; with no current row the field keeps its
    // text.
    if (row >= 0) text_->setText(QString::fromStdString(presenter_.Text(row)));
  });
  connect(modify_, &QPushButton::clicked, this, [this] {
    const std::string refusal = presenter_.Modify(text_->text().toStdString());
    if (!refusal.empty()) context_.messages->Show(this, FactTr(refusal), MessageTitle::Notice);
    // Nothing is written here; a change only raises kFactoryInfoChanged on the workspace's dirty
    // set.
    if (presenter_.Changed()) context_.workspace->Dirty().Set(Dirty::kFactoryInfoChanged);
    Fill();
  });
}

// Labels are translated, the texts are shown as stored.
void CFact_Factor::Fill() {
  for (int row = 0; row < MakerInfoPresenter::kRows; ++row) {
    SetCellText(list_, row, 0, FactTr(MakerInfoPresenter::Label(row)));
    SetCellText(list_, row, 1, QString::fromStdString(presenter_.Text(row)));
  }
}

void CFact_Factor::showEvent(QShowEvent* event) {
  CMyDlg::showEvent(event);
  Fill();
}

}  // namespace zel
