/*
 * Shows one factory axis table as a list with a row per axis and a column per listed field. Fields
 * are edited either through a panel of controls under the list or in place in the cells, while a
 * help box shows the chosen field's explanation. All edits go through the presenter, which holds
 * values, refusals and the dirty state; after a change the page refills the list and panel from
 * it, setting filling_ so that signals raised by the refill are ignored. Leaving first commits an
 * open cell edit, then asks the presenter for a refusal. The six page classes differ only in their
 * table.
 */
#include "ui/factory/fact_axis_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "pages/factory/factory_texts.h"
#include "services/workspace.h"
#include "ui/factory/fact_common.h"
#include "ui/palette.h"
#include "ui/styled_controls.h"

namespace zel {
namespace {

constexpr int kPanelColumns = 4;  // label and control pairs per line of the edit controls

// Only these editor kinds take typed text: in place they are the only cells that can become
// editable, and a panel line edit shows text only for them.
bool IsTyped(CellEditor e) { return e == CellEditor::kText || e == CellEditor::kReal || e == CellEditor::kInteger; }

}  // namespace

CFactAxisPage::CFactAxisPage(PageContext& context, const AxisPageTable& table, const QString& label,
                             QWidget* parent)
    : CMyDlg(parent), context_(context), presenter_(table, context.workspace->Factory()) {
  setObjectName(label);
  SetDesignedSize(QSize(1000, 690));
  auto* layout = new QVBoxLayout(Content());
  layout->setContentsMargins(16, 12, 16, 12);
  layout->setSpacing(10);

  list_ = new QTableWidget(Content());
  StyleFactoryList(list_);
  // Column 0 is the axis name; list column c shows field columns_[c - 1], and fields that are not
  // listed get no column.
  QStringList headers{FactTr("轴名称")};
  for (size_t f = 0; f < table.fields.size(); ++f) {
    if (!table.fields[f].listed) continue;
    columns_.push_back(int(f));
    headers << FactTr(table.fields[f].header);
  }
  list_->setColumnCount(headers.size());
  list_->setRowCount(presenter_.Rows());
  list_->setHorizontalHeaderLabels(headers);
  // In the panel style a whole row is selected because the row picks the axis the panel edits; in
  // place, single cells are selected for editing.
  list_->setSelectionBehavior(table.style == AxisPageStyle::kEditPanel ? QAbstractItemView::SelectRows
                                                                         : QAbstractItemView::SelectItems);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // With scrolling off, the minimum height fits the header plus every row and a 4-pixel margin;
  // for example, 6 rows of 30 under a 30-pixel header need 30 + 180 + 4 = 214.
  list_->setMinimumHeight(list_->horizontalHeader()->sizeHint().height() +
                          presenter_.Rows() * list_->verticalHeader()->defaultSectionSize() + 4);
  layout->addWidget(list_, 1);

  if (table.style == AxisPageStyle::kEditPanel) {
    BuildPanel(Content());
    // Every editor is a child of the panel, so the first editor's parent adds the whole panel; the
    // table must have at least one field here.
    layout->addWidget(editors_.front()->parentWidget());
    connect(list_, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { OnSelect(row, column); });
  } else {
    connect(list_, &QTableWidget::cellClicked, this, [this](int r, int c) { OnCellClicked(r, c, false); });
    connect(list_, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) { OnCellClicked(r, c, true); });
    connect(list_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
      // Changes made while the list is being refilled are ignored, so only the user's edits reach
      // the presenter.
      if (!filling_) OnCellEdited(item->row(), item->column());
    });
  }

  auto* explanation = new CMyGroupBox(FactTr(fact_text::kExplanation), Content());
  auto* explanation_layout = new QVBoxLayout(explanation);
  explanation_layout->setContentsMargins(10, 22, 10, 8);
  help_ = new QLabel(explanation);
  help_->setWordWrap(true);
  help_->setMinimumHeight(40);
  help_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  explanation_layout->addWidget(help_);
  layout->addWidget(explanation);
  if (!table.fields.empty()) help_->setText(FactTr(table.fields.front().help));
  FillList();
}

// Maps a field index to its list column, one past its place in columns_, or to -1 when the field
// is not listed; for example, with listed fields 0, 2 and 5, field 5 is column 3.
int CFactAxisPage::ColumnOf(int field) const {
  for (size_t c = 0; c < columns_.size(); ++c)
    if (columns_[c] == field) return int(c) + 1;
  return -1;
}

void CFactAxisPage::BuildPanel(QWidget* host) {
  const AxisPageTable& table = presenter_.Table();
  auto* panel = new QWidget(host);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(6);
  for (size_t f = 0; f < table.fields.size(); ++f) {
    const AxisField& field = table.fields[f];
    const int line = int(f) / kPanelColumns, slot = int(f) % kPanelColumns;
    QWidget* editor = nullptr;
    if (field.editor == CellEditor::kCheck) {
      auto* box = new QCheckBox(FactTr(field.header), panel);
      connect(box, &QCheckBox::toggled, this, [this, f](bool on) {
        if (filling_) return;
        presenter_.SetPanelChoice(int(f), on ? 1 : 0);
        FillPanel();
      });
      editor = box;
      grid->addWidget(box, line, slot * 2, 1, 2);
    } else {
      auto* caption = new QLabel(FactTr(field.header) + FactTr("："), panel);
      caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      grid->addWidget(caption, line, slot * 2);
      if (field.editor == CellEditor::kChoice) {
        auto* combo = new XPComboBox(panel);
        // Never narrower than its longest choice: the layout takes the room from the other columns.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // activated fires only on the user's choice, so the refill done by FillPanel does not come
        // back here.
        connect(combo, qOverload<int>(&QComboBox::activated), this, [this, f](int index) {
          presenter_.SetPanelChoice(int(f), index);
          FillPanel();
        });
        editor = combo;
      } else {
        auto* edit = new CMyEdit(panel);
        if (field.max_chars > 0) edit->setMaxLength(field.max_chars);
        connect(edit, &QLineEdit::textEdited, this,
                [this, f](const QString& text) { presenter_.SetPanelText(int(f), text.toStdString()); });
        editor = edit;
      }
      editor->setMinimumWidth(110);
      grid->addWidget(editor, line, slot * 2 + 1);
      grid->setColumnStretch(slot * 2 + 1, 1);
    }
    editors_.push_back(editor);
  }
  const int buttons_line = (int(table.fields.size()) + kPanelColumns - 1) / kPanelColumns;
  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(12);
  buttons->addStretch(1);
  modify_ = new CMyButton(FactTr(fact_text::kModify), panel);
  apply_ = new CMyButton(FactTr(fact_text::kApplyToAll), panel);
  for (CMyButton* b : {modify_, apply_}) {
    b->setFixedSize(150, 34);
    buttons->addWidget(b);
  }
  grid->addLayout(buttons, buttons_line, 0, 1, kPanelColumns * 2);
  connect(modify_, &QPushButton::clicked, this, [this] {
    Report(presenter_.Modify());
    FillList();
    FillPanel();
  });
  connect(apply_, &QPushButton::clicked, this, [this] {
    Report(presenter_.ApplyToAll());
    FillList();
    FillPanel();
  });
}

void CFactAxisPage::FillList() {
  filling_ = true;
  const AxisPageTable& table = presenter_.Table();
  for (int row = 0; row < presenter_.Rows(); ++row) {
    SetCellText(list_, row, 0, FactTr(presenter_.RowName(row)));
    for (size_t c = 0; c < columns_.size(); ++c) {
      const int field = columns_[c];
      SetCellText(list_, row, int(c) + 1, FactTr(presenter_.CellTextAt(row, field)));
      if (table.style == AxisPageStyle::kInPlace) {
        QTableWidgetItem* item = list_->item(row, int(c) + 1);
        const bool typed = IsTyped(table.fields[size_t(field)].editor) && presenter_.Editable(row, field);
        // Flags are set on every refill: a cell is editable only when its field is typed and the
        // presenter allows it for this row, and otherwise it is made read-only.
        item->setFlags(typed ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
      }
    }
  }
  FitColumns(list_);
  filling_ = false;
}

void CFactAxisPage::FillPanel() {
  if (editors_.empty()) return;
  filling_ = true;
  const AxisPageTable& table = presenter_.Table();
  const CellRow& panel = presenter_.Panel();
  for (size_t f = 0; f < table.fields.size(); ++f) {
    const AxisField& field = table.fields[f];
    if (auto* combo = qobject_cast<QComboBox*>(editors_[f])) {
      combo->clear();
      for (const std::string& choice : presenter_.PanelChoices(int(f))) combo->addItem(FactTr(choice));
      // With no row selected the combo shows nothing; otherwise the panel's number is the index of
      // the choice.
      combo->setCurrentIndex(presenter_.Selected() < 0 ? -1 : int(panel[f].number));
    } else if (auto* box = qobject_cast<QCheckBox*>(editors_[f])) {
      box->setChecked(panel[f].number != 0);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editors_[f])) {
      edit->setText(IsTyped(field.editor) ? QString::fromStdString(panel[f].text) : QString());
    }
  }
  modify_->setText(FactTr(presenter_.ModifyLabel()));
  filling_ = false;
}

void CFactAxisPage::OnSelect(int row, int column) {
  if (filling_) return;
  // Only a different row is passed to the presenter and refills the panel; moving between columns
  // of the same row changes only the help text.
  if (row != presenter_.Selected()) {
    presenter_.Select(row);
    FillPanel();
  }
  if (column >= 1 && column <= int(columns_.size()))
    help_->setText(FactTr(presenter_.Table().fields[size_t(columns_[size_t(column - 1)])].help));
}

void CFactAxisPage::OnCellClicked(int row, int column, bool double_click) {
  if (column < 1 || column > int(columns_.size())) return;
  const int field = columns_[size_t(column - 1)];
  const AxisField& f = presenter_.Table().fields[size_t(field)];
  help_->setText(FactTr(f.help));
  if (f.editor == CellEditor::kToggle) {
    // A toggle cell flips on a single click when the table's toggle_on_click is set, and otherwise
    // on a double click; the list is refilled only when the presenter accepts the toggle.
    if (double_click != presenter_.Table().toggle_on_click && presenter_.ToggleCell(row, field)) FillList();
    return;
  }
  if (!double_click && IsTyped(f.editor) && presenter_.Editable(row, field)) list_->editItem(list_->item(row, column));
}

void CFactAxisPage::OnCellEdited(int row, int column) {
  if (column < 1 || column > int(columns_.size())) return;
  const int field = columns_[size_t(column - 1)];
  const std::string typed = list_->item(row, column)->text().toStdString();
  // An empty string means the value was taken; anything else is the refusal shown after the
  // refill.
  const std::string refused = presenter_.EditCell(row, field, typed);
  FillList();  // the stored value's own text, or the old one after a refusal
  Report(refused);
}

void CFactAxisPage::Report(const std::string& refusal) {
  if (!refusal.empty()) context_.messages->Show(this, FactTr(refusal), MessageTitle::Notice);
}

void CFactAxisPage::CommitOpenEditor() {
  // Moving the current cell away commits an open edit box the way leaving it does.
  if (presenter_.Table().style == AxisPageStyle::kInPlace) list_->setCurrentIndex(QModelIndex());
}

void CFactAxisPage::resizeEvent(QResizeEvent* event) {
  CMyDlg::resizeEvent(event);
  // After the layout has given the list its new width.
  QTimer::singleShot(0, this, [this] { FitColumns(list_); });
}

void CFactAxisPage::showEvent(QShowEvent* event) {
  CMyDlg::showEvent(event);
  presenter_.Shown();
  FillList();
  FillPanel();
}

bool CFactAxisPage::LeaveCheck() {
  // Committing first sends an open cell edit through OnCellEdited, so the presenter's check sees
  // the typed value.
  CommitOpenEditor();
  const std::string refusal = presenter_.LeaveCheck();
  if (refusal.empty()) return true;
  Report(refusal);
  return false;
}

void CFactAxisPage::SaveOnLeave() {
  // Nothing is written when the presenter has no changes, and the dirty mark is cleared only after
  // the section has been saved.
  if (!presenter_.Dirty()) return;
  SaveFactorySectionOf(*context_.workspace, presenter_.Table().section);
  presenter_.ClearDirty();
}

CFact_Usually::CFact_Usually(PageContext& c, const QString& label, QWidget* parent)
    : CFactAxisPage(c, UsuallyTable(), label, parent) {}
CFact_Motor::CFact_Motor(PageContext& c, const QString& label, QWidget* parent)
    : CFactAxisPage(c, MotorTable(), label, parent) {}
CFact_Aio::CFact_Aio(PageContext& c, const QString& label, QWidget* parent)
    : CFactAxisPage(c, AioTable(), label, parent) {}
CFact_Vel::CFact_Vel(PageContext& c, const QString& label, QWidget* parent)
    : CFactAxisPage(c, VelTable(), label, parent) {}
CFact_Home::CFact_Home(PageContext& c, const QString& label, QWidget* parent)
    : CFactAxisPage(c, HomeTable(), label, parent) {}
CFact_Compen::CFact_Compen(PageContext& c, const QString& label, QWidget* parent)
    : CFactAxisPage(c, CompenTable(), label, parent) {}

}  // namespace zel
