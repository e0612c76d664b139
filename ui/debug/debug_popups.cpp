/*
 * Builds the debug page's two non-modal watch popups on a shared frame from WatchPopupFrame. In
 * CPopup_DGvar the VariableWatch is the single source of truth. Ticks, header clicks, adds and
 * deletes go to the watch first, and then Fill rebuilds the table from watch_.Rows(). ShowValues
 * rewrites only the value column, and Set writes one variable over the link, reporting any failure
 * when the link call completes. CPopup_DAnalog keeps a fixed grid whose texts come from its
 * AnalogTable, and each reading rewrites only the cells that Apply reports as changed.
 */
#include "ui/debug/debug_popups.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "link/commands.h"
#include "pages/debug/debug_environment.h"
#include "pages/debug/debug_texts.h"
#include "services/workspace.h"
#include "settings/system_settings.h"
#include "ui/choosers/choosers.h"
#include "ui/debug/debug_view_common.h"
#include "ui/factory/fact_common.h"
#include "ui/link_client.h"
#include "ui/page_context.h"
#include "ui/palette.h"
#include "ui/styled_controls.h"

namespace zel {

namespace {

// A watch popup that stays open beside the page: its name, title and caption; the layout below it.
QVBoxLayout* WatchPopupFrame(CPopupBase* popup, const QString& name, const QString& title) {
  popup->setObjectName(name);
  popup->setWindowTitle(title);
  // Non-modal, so the page underneath stays usable while the popup is open.
  popup->setModal(false);
  // The layout becomes the popup's top-level layout, and the caller appends its own widgets below
  // the caption.
  auto* outer = new QVBoxLayout(popup);
  outer->setContentsMargins(14, 12, 14, 14);
  outer->setSpacing(8);
  auto* caption = new QLabel(title, popup);
  caption->setFont(SongFont(18, QFont::Bold));
  outer->addWidget(caption);
  return outer;
}

}  // namespace

// ---- CPopup_DGvar ---------------------------------------------------------------------------------

CPopup_DGvar::CPopup_DGvar(PageContext& context, QWidget* parent)
    : CPopupBase(PaletteColour(Colour::ButtonText), parent), context_(context), watch_(context.workspace->System()) {
  QVBoxLayout* outer = WatchPopupFrame(this, QStringLiteral("CPopup_DGvar"), DebugTr("全局变量"));
  // The same colour the popup base was given, reused for the edits and labels so they match the
  // popup.
  const QColor background = PaletteColour(Colour::ButtonText);

  // The table starts with no rows; Fill sizes it to the watch.
  list_ = new QTableWidget(0, 2, this);
  StyleFactoryList(list_);
  list_->setHorizontalHeaderLabels({DebugTr("变量编号ID"), DebugTr("变量值")});
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  list_->setMinimumSize(360, 300);
  outer->addWidget(list_, 1);

  auto* fields = new QHBoxLayout;
  id_ = new CMyEdit(this);
  value_ = new CMyEdit(this);
  for (QLineEdit* f : {id_, value_}) {
    ApplyPopupColours(f, background);
    f->setFixedWidth(110);
  }
  fields->addWidget(new QLabel(DebugTr("变量编号ID"), this));
  fields->addWidget(id_);
  fields->addWidget(new QLabel(DebugTr("变量值"), this));
  fields->addWidget(value_);
  fields->addStretch(1);
  outer->addLayout(fields);

  auto* buttons = new QHBoxLayout;
  set_ = new CMyButton(DebugTr("设置"), this);
  add_ = new CMyButton(DebugTr("增加"), this);
  delete_ = new CMyButton(DebugTr("删除"), this);
  auto* close = new CMyButton(DebugTr("关闭"), this);
  set_->setDefault(true);  // Enter sets the value typed
  for (CMyButton* b : {set_, add_, delete_, close}) {
    b->setFixedSize(90, 34);
    buttons->addWidget(b);
  }
  outer->addLayout(buttons);
  auto* note = new QLabel(DebugTr(debug_text::kVariableCaution), this);
  note->setWordWrap(true);
  outer->addWidget(note);
  // This runs after every label exists, including the frame's caption and the caution note, so a
  // label added after this line would keep default colours.
  for (QWidget* w : findChildren<QLabel*>()) ApplyPopupColours(w, background);

  // Column 0 carries the tick box, and its row index goes straight to the watch. This only works
  // while table rows are in the same order as watch_.Rows(), which Fill guarantees.
  connect(list_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (item->column() == 0) watch_.SetTicked(size_t(item->row()), item->checkState() == Qt::Checked);
  });
  // The row is -1 when there is no current cell, for example after the table empties. Otherwise
  // the row's id text is copied into the id field so that pressing Set targets that variable.
  connect(list_, &QTableWidget::currentCellChanged, this, [this](int row) {
    if (row >= 0) id_->setText(QString::fromStdString(watch_.IdField(size_t(row))));
  });
  // Only the first column's header is forwarded. The watch decides what the click changes, and the
  // table is then rebuilt from it.
  connect(list_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    if (column != 0) return;
    watch_.HeaderClicked();
    Fill();
  });
  connect(add_, &QPushButton::clicked, this, [this] {
    // The id is only used when the chooser returns true; the -1 never reaches AddVariable.
    int id = -1;
    if (ChooseVariable(context_, this, id)) AddVariable(id);
  });
  connect(delete_, &QPushButton::clicked, this, [this] {
    watch_.RemoveTicked();
    Fill();
  });
  connect(set_, &QPushButton::clicked, this, &CPopup_DGvar::Set);
  // Hiding rather than closing keeps the watch and its rows for the next showing.
  connect(close, &QPushButton::clicked, this, &QWidget::hide);
}

void CPopup_DGvar::AddVariable(int id) {
  // The table is refilled only when Add returns true; otherwise it is left as it was.
  if (watch_.Add(id)) Fill();
}

void CPopup_DGvar::Fill() {
  // Without the blocker, each setCheckState below would emit itemChanged and call SetTicked back
  // into the watch while its rows are being read.
  const QSignalBlocker block(list_);
  const std::vector<WatchedVariable>& rows = watch_.Rows();
  list_->setRowCount(int(rows.size()));
  for (int r = 0; r < int(rows.size()); ++r) {
    auto* label = new QTableWidgetItem(QString::fromStdString(rows[size_t(r)].label));
    // No ItemIsEditable flag, so the label can be ticked and selected but not typed into.
    label->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    label->setCheckState(rows[size_t(r)].ticked ? Qt::Checked : Qt::Unchecked);
    list_->setItem(r, 0, label);
    SetCellText(list_, r, 1, QString::fromStdString(rows[size_t(r)].value));
  }
}

void CPopup_DGvar::ShowValues(const std::vector<int>& ids, const std::vector<std::optional<double>>& values) {
  // When Apply returns false, the table is not touched at all.
  if (!watch_.Apply(ids, values)) return;
  const std::vector<WatchedVariable>& rows = watch_.Rows();
  // Bounded by both counts, so a watch with more rows than the table yet shows never indexes past
  // the table.
  for (int r = 0; r < int(rows.size()) && r < list_->rowCount(); ++r)
    SetCellText(list_, r, 1, QString::fromStdString(rows[size_t(r)].value));
}

void CPopup_DGvar::Set() {
  uint16_t id = 0;
  double value = 0;
  std::string notice;
  // PressSet parses both field texts into id and value. On refusal, its notice text is translated
  // and shown, and nothing is sent.
  if (!watch_.PressSet(id_->text().toStdString(), value_->text().toStdString(), id, value, notice)) {
    context_.messages->Show(this, DebugTr(notice), MessageTitle::Notice);
    return;
  }
  // With no link, the validated value is silently not written.
  if (!context_.link) return;
  // Shared by both callbacks, so a failure text written during the link session is still readable
  // when the completion runs; an empty string means success.
  auto failure = std::make_shared<std::string>();
  context_.link->Run(
      this,
      [id, value, failure](LinkSession& s) {
        if (!WriteVariable(s, id, value)) *failure = FailureText(s);
      },
      [this, failure] {
        // Only a non-empty failure produces a message; success is silent.
        if (!failure->empty()) context_.messages->Show(this, DebugTr(*failure), MessageTitle::Notice);
      });
}

// ---- CPopup_DAnalog -------------------------------------------------------------------------------

CPopup_DAnalog::CPopup_DAnalog(PageContext&, QWidget* parent) : CPopupBase(PaletteColour(Colour::ButtonText), parent) {
  // Same frame as the variable popup, with its own object name and title.
  QVBoxLayout* outer = WatchPopupFrame(this, QStringLiteral("CPopup_DAnalog"), DebugTr("模拟量"));
  const QColor background = PaletteColour(Colour::ButtonText);

  QStringList headers;
  // Header texts come from AnalogColumnTitle by column index, so column c always shows
  // AnalogColumn(c).
  for (int c = 0; c < kAnalogColumns; ++c) headers << DebugTr(AnalogColumnTitle(AnalogColumn(c)));
  table_ = new QTableWidget(kAnalogInputRows, kAnalogColumns, this);
  StyleFactoryList(table_);
  table_->setHorizontalHeaderLabels(headers);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // The columns share the width evenly: wide enough that the longest title (however long its
  // translation) fits in its share.
  int widest_title = 0;
  for (int c = 0; c < kAnalogColumns; ++c)
    widest_title = std::max(widest_title, table_->horizontalHeader()->sectionSizeHint(c));
  // For example, with 6 columns, a widest title of 150 and a frame width of 1, the minimum width
  // is max(860, 6*150+2) = 902. The minimum height is always 8*24+30 = 222.
  table_->setMinimumSize(std::max(860, kAnalogColumns * widest_title + 2 * table_->frameWidth()), 8 * 24 + 30);
  outer->addWidget(table_, 1);
  note_ = new QLabel(DebugTr(debug_text::kNoAnalogNote), this);
  // Hidden until SetAnalogModel reports a controller without analog functions.
  note_->hide();
  outer->addWidget(note_);
  auto* close = new CMyButton(DebugTr("关闭"), this);
  close->setFixedSize(90, 34);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(close);
  outer->addLayout(row);
  for (QWidget* w : findChildren<QLabel*>()) ApplyPopupColours(w, background);
  connect(close, &QPushButton::clicked, this, &QWidget::hide);
  // Every cell gets its initial text from the AnalogTable before any reading arrives, so later
  // rewrites only need the changed cells.
  for (int r = 0; r < kAnalogInputRows; ++r)
    for (int c = 0; c < kAnalogColumns; ++c) SetCellText(table_, r, c, DebugTr(cells_.Text(r, AnalogColumn(c))));
}

// The note is visible exactly when has_analog is false.
void CPopup_DAnalog::SetAnalogModel(bool has_analog) { note_->setVisible(!has_analog); }

void CPopup_DAnalog::ShowReading(const AnalogReading& reading) {
  // Apply returns only the cells the reading changed; each is rewritten with the table's new text
  // for that cell.
  for (const AnalogTable::Cell& cell : cells_.Apply(reading))
    SetCellText(table_, cell.row, int(cell.column), DebugTr(cells_.Text(cell.row, cell.column)));
}

}  // namespace zel
