/*
 * Builds the relation pages. Each lays out a table on the left and an editing box with an
 * explanation on the right, hands every click to its presenter and then redraws from the
 * presenter's state. Fill rebuilds the table with its signals blocked and reselects the
 * presenter's row, then ShowFields or FillOutputs shows that row's details. Refuse shows a refusal
 * text from the presenter or refills the table. On leaving, LeaveCheck may keep the page, and
 * SaveOnLeave writes the presenter's section only when it is dirty.
 */
#include "ui/relations/fact_relations.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/name_tables.h"
#include "pages/relations/relation_texts.h"
#include "services/workspace.h"
#include "ui/choosers/choosers.h"
#include "ui/factory/fact_common.h"
#include "ui/palette.h"
#include "ui/styled_controls.h"

namespace zel {

namespace {

// The namers capture a pointer to the workspace's name table, so names are read when a row is
// drawn and the workspace must outlive the presenter.
PortNamer InputNamer(PageContext& context) {
  return [names = &context.workspace->Names()](int k) { return names->InputName(k); };
}
PortNamer OutputNamer(PageContext& context) {
  return [names = &context.workspace->Names()](int k) { return names->OutputName(k); };
}

// A pair of radio buttons for a state, with ids 0 and 1.
QButtonGroup* StateButtons(QObject* owner, QWidget* box, QGridLayout* grid, int row, const char* state0,
                           const char* state1) {
  // The group belongs to the page and the buttons to the box; ids 0 and 1 are what idClicked
  // reports and what ShowFields checks.
  auto* group = new QButtonGroup(owner);
  auto* zero = new QRadioButton(FactTr(state0), box);
  auto* one = new QRadioButton(FactTr(state1), box);
  group->addButton(zero, 0);
  group->addButton(one, 1);
  grid->addWidget(zero, row, 1);
  grid->addWidget(one, row, 2);
  return group;
}

// A read-only field: the port is picked through its chooser button, not typed.
QLabel* PortField(QWidget* box) {
  auto* field = new QLabel(box);
  field->setMinimumWidth(200);
  field->setStyleSheet(QStringLiteral("QLabel { background: rgb(250,250,250); color: rgb(3,78,141);"
                                      " border: 1px solid rgb(3,113,181); padding: 3px; }"));
  return field;
}

// The same margins as the editing box's grid.
QVBoxLayout* GroupLayout(CMyGroupBox* box) {
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(12, 26, 12, 12);
  return layout;
}

}  // namespace

// ================================================================ 输入锁定 / 输入触发

CFactIoRelationPage::CFactIoRelationPage(PageContext& context, const QString& label, QWidget* parent,
                                         IoRelationKind kind)
    : CMyDlg(parent),
      context_(context),
      presenter_(context.workspace->Factory(), kind, InputNamer(context), OutputNamer(context)) {
  setObjectName(label);
  auto* layout = new QHBoxLayout(Content());
  SetDesignedSize(QSize(1000, 620));
  layout->setContentsMargins(16, 12, 16, 12);
  layout->setSpacing(16);
  // Columns 1 and 3 hold port names, the others the page's texts; Fill relies on that order.
  list_ = MakeList(Content(), {FactTr("组"), FactTr("输入端"), FactTr("状态"), FactTr("输出端"), FactTr("状态")}, 0);
  // Stretches 3 and 2 give the table three fifths of the width.
  layout->addWidget(list_, 3);

  auto* side = new QVBoxLayout();
  auto* box = new CMyGroupBox(FactTr(kind == IoRelationKind::kInputLock ? "输入锁定" : "输入触发"), Content());
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(12, 26, 12, 12);
  grid->setVerticalSpacing(10);
  grid->addWidget(new QLabel(FactTr("输入端："), box), 0, 0);
  input_ = PortField(box);
  grid->addWidget(input_, 0, 1, 1, 2);
  choose_input_ = MakeButton("选择", box, 80);
  grid->addWidget(choose_input_, 0, 3);
  grid->addWidget(new QLabel(FactTr("状态："), box), 1, 0);
  input_states_ = StateButtons(this, box, grid, 1, relation_text::kInputClosed, relation_text::kInputOpen);
  grid->addWidget(new QLabel(FactTr("输出端："), box), 2, 0);
  output_ = PortField(box);
  grid->addWidget(output_, 2, 1, 1, 2);
  choose_output_ = MakeButton("选择", box, 80);
  grid->addWidget(choose_output_, 2, 3);
  grid->addWidget(new QLabel(FactTr("状态："), box), 3, 0);
  output_states_ = StateButtons(this, box, grid, 3, relation_text::kOutputOff, relation_text::kOutputOn);
  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(12);
  add_ = MakeButton("新增", box, 90);
  modify_ = MakeButton("修改", box, 90);
  delete_ = MakeButton("删除", box, 90);
  buttons->addWidget(add_);
  buttons->addWidget(modify_);
  buttons->addWidget(delete_);
  buttons->addStretch(1);
  grid->addLayout(buttons, 4, 0, 1, 4);
  side->addWidget(box);

  auto* explanation = new CMyGroupBox(FactTr("说明"), Content());
  GroupLayout(explanation)->addWidget(MakeNote(
      FactTr(kind == IoRelationKind::kInputLock ? relation_text::kLockExplanation : relation_text::kTriggerExplanation),
      explanation));
  side->addWidget(explanation);
  side->addStretch(1);
  layout->addLayout(side, 2);

  // Fill blocks this signal, so only the user's own moves reach Select here.
  connect(list_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    presenter_.Select(row);
    ShowFields();
  });
  connect(choose_input_, &QPushButton::clicked, this, [this] {
    int code = -1;
    // A cancelled chooser returns false and leaves the presenter's fields as they were.
    if (!ChoosePort(context_, this, PortChooserMode::kInputs, code)) return;
    presenter_.ChooseInput(code);
    ShowFields();
  });
  connect(choose_output_, &QPushButton::clicked, this, [this] {
    int code = -1;
    if (!ChoosePort(context_, this, PortChooserMode::kOutputs, code)) return;
    presenter_.ChooseOutput(code);
    ShowFields();
  });
  // A state only changes the presenter's fields; the table shows it after Add or Modify.
  connect(input_states_, &QButtonGroup::idClicked, this, [this](int state) { presenter_.SetInputState(state); });
  connect(output_states_, &QButtonGroup::idClicked, this, [this](int state) { presenter_.SetOutputState(state); });
  // Add and Modify return a refusal text; an empty one means the change was made and the table is
  // refilled.
  connect(add_, &QPushButton::clicked, this, [this] { Refuse(presenter_.Add()); });
  connect(modify_, &QPushButton::clicked, this, [this] { Refuse(presenter_.Modify()); });
  // Delete reports whether a row went, and only then is the table rebuilt.
  connect(delete_, &QPushButton::clicked, this, [this] {
    if (presenter_.Delete()) Fill();
  });
}

// A refusal is shown as a notice and the table stays as it was; no refusal refills it.
void CFactIoRelationPage::Refuse(const std::string& refusal) {
  if (!refusal.empty()) {
    context_.messages->Show(this, FactTr(refusal), MessageTitle::Notice);
    return;
  }
  Fill();
}

void CFactIoRelationPage::Fill() {
  // Without the blocker, setRowCount and setCurrentCell would fire currentCellChanged, calling
  // Select in the middle of the fill.
  const QSignalBlocker block(list_);
  list_->setRowCount(presenter_.Count());
  for (int row = 0; row < presenter_.Count(); ++row) {
    for (int column = 0; column < IoRelationPresenter::kColumns; ++column) {
      // Port names are the user's own; the states are the page's texts.
      const std::string text = presenter_.CellText(row, column);
      SetCellText(list_, row, column, column == 1 || column == 3 ? QString::fromStdString(text) : FactTr(text));
    }
  }
  // With the signal blocked, the details are not shown by the slot, so ShowFields is called here.
  list_->setCurrentCell(presenter_.Selected(), 0);
  ShowFields();
}

void CFactIoRelationPage::ShowFields() {
  input_->setText(QString::fromStdString(presenter_.FieldInputText()));
  output_->setText(QString::fromStdString(presenter_.FieldOutputText()));
  // A hand-edited file may hold any byte: every state but 0 reads as the second.
  input_states_->button(presenter_.Fields().inSt ? 1 : 0)->setChecked(true);
  output_states_->button(presenter_.Fields().outSt ? 1 : 0)->setChecked(true);
}

// Each time the page is shown, the presenter is told first and the table is rebuilt from it.
void CFactIoRelationPage::showEvent(QShowEvent* event) {
  CMyDlg::showEvent(event);
  presenter_.Shown();
  Fill();
}

// An empty refusal lets the page be left; otherwise the notice is shown and the page stays.
bool CFactIoRelationPage::LeaveCheck() {
  const std::string refusal = presenter_.LeaveCheck();
  if (refusal.empty()) return true;
  context_.messages->Show(this, FactTr(refusal), MessageTitle::Notice);
  return false;
}

// An unchanged page writes nothing; after a write the dirty mark is cleared, so leaving again does
// not write again.
void CFactIoRelationPage::SaveOnLeave() {
  if (!presenter_.Dirty()) return;
  SaveFactorySectionOf(*context_.workspace, presenter_.Section());
  presenter_.ClearDirty();
}

// ================================================================ 输出互锁 / 输出同动

CFactOutputGroupPage::CFactOutputGroupPage(PageContext& context, const QString& label, QWidget* parent,
                                           OutputGroupKind kind)
    : CMyDlg(parent), context_(context), presenter_(context.workspace->Factory(), kind, OutputNamer(context)) {
  setObjectName(label);
  auto* layout = new QHBoxLayout(Content());
  SetDesignedSize(QSize(1000, 620));
  layout->setContentsMargins(16, 12, 16, 12);
  layout->setSpacing(16);
  // One row per group: its label and its outputs.
  groups_ = MakeList(Content(), {FactTr("组"), FactTr("输出端口")}, 0);
  layout->addWidget(groups_, 3);

  auto* side = new QVBoxLayout();
  auto* box = new CMyGroupBox(FactTr(kind == OutputGroupKind::kInterlock ? "输出互锁" : "输出同动"), Content());
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(12, 26, 12, 12);
  grid->setVerticalSpacing(10);
  add_group_ = MakeButton("新增一组", box, 150);
  delete_group_ = MakeButton("删除一组", box, 150);
  grid->addWidget(add_group_, 0, 0);
  grid->addWidget(delete_group_, 0, 1);
  grid->addWidget(new QLabel(FactTr("组中的输出端口："), box), 1, 0, 1, 2);
  outputs_ = new CMyListBox(box);
  StyleChoiceView(outputs_, 18);
  outputs_->setMinimumHeight(220);
  grid->addWidget(outputs_, 2, 0, 1, 2);
  add_output_ = MakeButton("选择输出端口", box, 150);
  delete_output_ = MakeButton("删除输出端口", box, 150);
  grid->addWidget(add_output_, 3, 0);
  grid->addWidget(delete_output_, 3, 1);
  side->addWidget(box);

  auto* explanation = new CMyGroupBox(FactTr("说明"), Content());
  GroupLayout(explanation)->addWidget(MakeNote(FactTr(kind == OutputGroupKind::kInterlock
                                                          ? relation_text::kInterlockExplanation
                                                          : relation_text::kSameActionExplanation),
                                               explanation));
  side->addWidget(explanation);
  side->addStretch(1);
  layout->addLayout(side, 2);

  // A new group only changes the outputs list, so the table is not rebuilt.
  connect(groups_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    presenter_.SelectGroup(row);
    FillOutputs();
  });
  connect(outputs_, &QListWidget::currentRowChanged, this, [this](int row) { presenter_.SelectOutput(row); });
  connect(add_group_, &QPushButton::clicked, this, [this] { Refuse(presenter_.AddGroup()); });
  connect(delete_group_, &QPushButton::clicked, this, [this] {
    if (presenter_.DeleteGroup()) Fill();
  });
  // The refusal is checked before the chooser opens, so no port is picked for a group that cannot
  // take it; a successful add refills the whole table, whose outputs column changed.
  connect(add_output_, &QPushButton::clicked, this, [this] {
    const std::string refusal = presenter_.AddOutputRefusal();
    if (!refusal.empty()) return Refuse(refusal);
    int code = -1;
    if (ChoosePort(context_, this, PortChooserMode::kOutputs, code) && presenter_.AddOutput(code)) Fill();
  });
  // DeleteOutput returns a refusal text like AddGroup; an empty one refills the table.
  connect(delete_output_, &QPushButton::clicked, this, [this] { Refuse(presenter_.DeleteOutput()); });
}

void CFactOutputGroupPage::Refuse(const std::string& refusal) {
  if (!refusal.empty()) {
    context_.messages->Show(this, FactTr(refusal), MessageTitle::Notice);
    return;
  }
  Fill();
}

// The blocker stops setCurrentCell from calling SelectGroup; FillOutputs then shows the selected
// group's outputs.
void CFactOutputGroupPage::Fill() {
  const QSignalBlocker block(groups_);
  groups_->setRowCount(presenter_.GroupCount());
  for (int group = 0; group < presenter_.GroupCount(); ++group) {
    SetCellText(groups_, group, 0, FactTr(presenter_.GroupLabel(group)));
    SetCellText(groups_, group, 1, QString::fromStdString(presenter_.GroupOutputs(group)));
  }
  groups_->setCurrentCell(presenter_.SelectedGroup(), 0);
  FillOutputs();
}

// Blocked, so clear and setCurrentRow do not reach SelectOutput and move the presenter's
// selection.
void CFactOutputGroupPage::FillOutputs() {
  const QSignalBlocker block(outputs_);
  const int group = presenter_.SelectedGroup();
  outputs_->clear();
  for (int i = 0; i < presenter_.OutputCount(group); ++i)
    outputs_->addItem(QString::fromStdString(presenter_.OutputText(group, i)));
  outputs_->setCurrentRow(presenter_.SelectedOutput());
}

void CFactOutputGroupPage::showEvent(QShowEvent* event) {
  CMyDlg::showEvent(event);
  presenter_.Shown();
  Fill();
}

bool CFactOutputGroupPage::LeaveCheck() {
  const std::string refusal = presenter_.LeaveCheck();
  if (refusal.empty()) return true;
  context_.messages->Show(this, FactTr(refusal), MessageTitle::Notice);
  return false;
}

// As on the other page: written only when dirty, then marked clean.
void CFactOutputGroupPage::SaveOnLeave() {
  if (!presenter_.Dirty()) return;
  SaveFactorySectionOf(*context_.workspace, presenter_.Section());
  presenter_.ClearDirty();
}

}  // namespace zel
