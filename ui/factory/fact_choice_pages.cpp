/*
 * Builds the key-mapping and "其他" factory pages, each a thin view over a presenter that holds the
 * selection and the values. On the key-mapping page a row change tells the presenter which
 * function is selected, and every action (choose port, delete, polarity) goes to the presenter and
 * is followed by a full refill from it. The "其他" page sends each checkbox, program and start-page
 * change straight to the presenter, and Fill reads everything back on each show. On leave the
 * key-mapping page can refuse and writes its section only when dirty, while the "其他" page writes
 * its section every time.
 */
#include "ui/factory/fact_choice_pages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/name_tables.h"
#include "pages/factory/factory_texts.h"
#include "services/workspace.h"
#include "ui/choosers/choosers.h"
#include "ui/factory/fact_common.h"
#include "ui/palette.h"
#include "ui/styled_controls.h"

namespace zel {

// ================================================================ 按键映射

CFact_Keymap::CFact_Keymap(PageContext& context, const QString& label, QWidget* parent)
    : CMyDlg(parent),
      context_(context),
      presenter_(context.workspace->Factory(),
                 [names = &context.workspace->Names()](int k) { return names->InputName(k); }) {
  setObjectName(label);
  auto* layout = new QHBoxLayout(Content());
  SetDesignedSize(QSize(1000, 690));
  layout->setContentsMargins(16, 12, 16, 12);
  layout->setSpacing(16);
  list_ = MakeList(Content(), {FactTr("功能"), FactTr("输入端口"), FactTr("有效极性")}, KeymapPresenter::kRows);
  // The list gets three shares of the width against the side column's two.
  layout->addWidget(list_, 3);

  auto* side = new QVBoxLayout();
  auto* box = new CMyGroupBox(FactTr("映射设置"), Content());
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(10, 24, 10, 10);
  grid->addWidget(new QLabel(FactTr("功能："), box), 0, 0);
  function_ = new QLabel(box);
  grid->addWidget(function_, 0, 1);
  grid->addWidget(new QLabel(FactTr("输入端口："), box), 1, 0);
  port_ = new QLabel(box);
  grid->addWidget(port_, 1, 1);
  auto* choose = MakeButton("选择输入端口", box);
  auto* unbind = MakeButton("删除", box, 100);
  grid->addWidget(choose, 2, 0);
  grid->addWidget(unbind, 2, 1, Qt::AlignLeft);
  // The button ids 0 and 1 are the level values: idClicked hands them to SetLevel, and
  // ShowSelected checks the button whose id Level(row) returns.
  levels_ = new QButtonGroup(this);
  auto* low = new QRadioButton(FactTr("低电平有效"), box);
  auto* high = new QRadioButton(FactTr("高电平有效"), box);
  levels_->addButton(low, 0);
  levels_->addButton(high, 1);
  grid->addWidget(low, 3, 0);
  grid->addWidget(high, 3, 1);
  side->addWidget(box);
  auto* explanation = new CMyGroupBox(FactTr(fact_text::kExplanation), Content());
  auto* explanation_layout = new QVBoxLayout(explanation);
  explanation_layout->setContentsMargins(10, 24, 10, 10);
  help_ = MakeNote(QString(), explanation);
  help_->setMinimumHeight(60);
  help_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  explanation_layout->addWidget(help_);
  side->addWidget(explanation);
  side->addWidget(MakeNote(FactTr("选择一个功能，再选择映射到此功能的输入端口和它的有效极性。"
                                  "同一个输入端口不能映射到多个功能上。"),
                           Content()));
  side->addStretch(1);
  layout->addLayout(side, 2);

  // The row is -1 when the list has no current cell; the presenter then has no selection and
  // ShowSelected empties the panel.
  connect(list_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    presenter_.Select(row);
    ShowSelected();
  });
  connect(choose, &QPushButton::clicked, this, [this] {
    // With no function selected the chooser is not opened at all.
    if (presenter_.Selected() < 0) return;
    int code = -1;
    // A cancelled chooser returns false and the binding stays as it was.
    if (!ChoosePort(context_, this, PortChooserMode::kInputs, code)) return;
    // Fill redraws every row, not only the selected one, so anything the presenter changed in
    // other rows while binding shows as well.
    presenter_.BindInput(code);
    Fill();
  });
  connect(unbind, &QPushButton::clicked, this, [this] {
    // Unbind and SetLevel report whether anything changed; only then is the list redrawn.
    if (presenter_.Unbind()) Fill();
  });
  connect(levels_, &QButtonGroup::idClicked, this, [this](int level) {
    if (presenter_.SetLevel(level)) Fill();
  });
}

// Rewrites all three columns of every row from the presenter, then brings the side panel in line
// with the selection.
void CFact_Keymap::Fill() {
  for (int row = 0; row < KeymapPresenter::kRows; ++row) {
    SetCellText(list_, row, 0, FactTr(KeymapPresenter::FunctionName(row)));
    SetCellText(list_, row, 1, QString::fromStdString(presenter_.PortText(row)));
    SetCellText(list_, row, 2, FactTr(presenter_.LevelText(row)));
    // SetCellText makes new items selectable and enabled, so separator rows lose their flags again
    // after each fill; they can then be neither selected nor clicked.
    if (KeymapPresenter::IsSeparator(row)) {
      for (int c = 0; c < 3; ++c) list_->item(row, c)->setFlags(Qt::NoItemFlags);
    }
  }
  ShowSelected();
}

void CFact_Keymap::ShowSelected() {
  // With no selection the three labels are emptied and the polarity buttons keep whatever was
  // checked before.
  const int row = presenter_.Selected();
  function_->setText(row < 0 ? QString() : FactTr(KeymapPresenter::FunctionName(row)));
  port_->setText(row < 0 ? QString() : QString::fromStdString(presenter_.PortText(row)));
  help_->setText(row < 0 ? QString() : FactTr(KeymapPresenter::HelpText(row)));
  if (row >= 0) levels_->button(presenter_.Level(row))->setChecked(true);
}

void CFact_Keymap::showEvent(QShowEvent* event) {
  CMyDlg::showEvent(event);
  // Shown runs before Fill, so the list is drawn from the presenter state it sets up.
  presenter_.Shown();
  Fill();
}

bool CFact_Keymap::LeaveCheck() {
  // An empty refusal means the page may be left; otherwise the translated refusal is shown and the
  // page stays.
  const std::string refusal = presenter_.LeaveCheck();
  if (refusal.empty()) return true;
  context_.messages->Show(this, FactTr(refusal), MessageTitle::Notice);
  return false;
}

void CFact_Keymap::SaveOnLeave() {
  // Nothing is written unless the presenter marked a change; the dirty mark is cleared even if the
  // write fails, since that failure is not reported.
  if (!presenter_.Dirty()) return;
  SaveFactorySectionOf(*context_.workspace, FactorySection::kKeymap);
  presenter_.ClearDirty();
}

// ================================================================ 其他

CFact_Other::CFact_Other(PageContext& context, const QString& label, QWidget* parent)
    : CMyDlg(parent), context_(context), presenter_(context.workspace->Factory(), context.workspace->StartPage()) {
  setObjectName(label);
  auto* layout = PageLayout(this, QSize(900, 600));
  auto* start = new CMyGroupBox(FactTr("启动设置"), Content());
  auto* grid = new QGridLayout(start);
  grid->setContentsMargins(16, 28, 16, 16);
  grid->setVerticalSpacing(10);
  for (int flag = 0; flag < OtherPresenter::kFlags; ++flag) {
    flags_[flag] = new QCheckBox(FactTr(OtherPresenter::FlagText(flag)), start);
    // Two columns: the main threads' pairs side by side, then the two others.
    grid->addWidget(flags_[flag], flag < 4 ? flag / 2 : 2 + (flag - 4), flag < 4 ? flag % 2 : 0, 1, flag < 4 ? 1 : 2);
    // setChecked in Fill also emits toggled when the state changes, so a refill passes the
    // presenter the value it already holds.
    connect(flags_[flag], &QCheckBox::toggled, this, [this, flag](bool on) { presenter_.SetFlag(flag, on); });
  }
  layout->addWidget(start);

  auto* special = new CMyGroupBox(FactTr("特殊程序"), Content());
  auto* special_layout = new QHBoxLayout(special);
  special_layout->setContentsMargins(16, 28, 16, 16);
  programs_ = new CMyListBox(special);
  programs_->setFont(SongFont(16));
  // The rows exist from the start with empty text so Fill can reach each one through item(row);
  // the box is sized for kPrograms rows of 30 pixels plus 8.
  for (int row = 0; row < OtherPresenter::kPrograms; ++row) programs_->addItem(QString());
  programs_->setSpacing(4);
  programs_->setFixedHeight(OtherPresenter::kPrograms * 30 + 8);
  special_layout->addWidget(programs_, 1);
  auto* buttons = new QVBoxLayout();
  choose_ = MakeButton("选择程序", special, 120);
  delete_ = MakeButton("删除", special, 120);
  buttons->addWidget(choose_);
  buttons->addWidget(delete_);
  buttons->addStretch(1);
  special_layout->addLayout(buttons);
  layout->addWidget(special);
  start_page_ = new QComboBox(Content());
  start_page_->setAccessibleName(FactTr("软件启动默认界面"));
  for (int page = 0; page < OtherPresenter::kStartPages; ++page)
    start_page_->addItem(FactTr(OtherPresenter::StartPageText(page)));
  start_page_->setVisible(false);
  // activated fires only on a user's choice, not when Fill sets the index, so a refill does not
  // write the start page back.
  connect(start_page_, QOverload<int>::of(&QComboBox::activated), this,
          [this](int page) { presenter_.SetStartPage(page); });
  layout->addWidget(start_page_);
  layout->addStretch(1);

  // currentRowChanged gives -1 when the list loses its current row, which clears the presenter's
  // selection.
  connect(programs_, &QListWidget::currentRowChanged, this, [this](int row) { presenter_.Select(row); });
  connect(programs_, &QListWidget::itemDoubleClicked, this, [this] { ChooseProgram(); });
  connect(choose_, &QPushButton::clicked, this, [this] { ChooseProgram(); });
  connect(delete_, &QPushButton::clicked, this, [this] {
    if (presenter_.DeleteProgram()) Fill();
  });
}

void CFact_Other::ChooseProgram() {
  // Needs a selected program row; a cancelled file chooser changes nothing.
  if (presenter_.Selected() < 0) return;
  std::string name;
  if (!ChooseFile(context_, this, ChooserFileType::kProgram, FilePurpose::kChooseName, name)) return;
  presenter_.SetProgram(name);
  Fill();
}

void CFact_Other::Fill() {
  for (int flag = 0; flag < OtherPresenter::kFlags; ++flag) flags_[flag]->setChecked(presenter_.Flag(flag));
  start_page_->setCurrentIndex(presenter_.StartPage());
  for (int row = 0; row < OtherPresenter::kPrograms; ++row) {
    // Each row shows its translated label followed by the translated program text; the item is
    // only touched when that text differs.
    const QString text = FactTr(OtherPresenter::ProgramLabel(row)) + FactTr(presenter_.ProgramText(row));
    if (programs_->item(row)->text() != text) programs_->item(row)->setText(text);
  }
}

void CFact_Other::showEvent(QShowEvent* event) {
  CMyDlg::showEvent(event);
  // Every show re-reads all flags, the start page and the programs from the presenter.
  Fill();
}

// Unlike the key-mapping page there is no dirty check: the section is written on every leave.
void CFact_Other::SaveOnLeave() { SaveFactorySectionOf(*context_.workspace, FactorySection::kOther); }

}  // namespace zel
