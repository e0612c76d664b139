/*
 * Base for the diagnosis pages: a polling page whose content is a top-to-bottom layout. It also
 * provides static helpers for read-only tables that write cell text only when it differs, mark
 * state cells with a glyph, colour and boolean, and size a table to its visible rows.
 */
#include "ui/diagnosis/diag_page.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/palette.h"

namespace zel {

CDiagPage::CDiagPage(PageContext& context, const QString& label, QWidget* parent, int poll_ms)
    : CPollPage(context, label, {poll_ms}, parent) {
  SetDesignedSize(QSize(1000, 690));
  // Installed on the content widget; subclasses add to it through Layout().
  layout_ = new QVBoxLayout(Content());
  layout_->setContentsMargins(16, 12, 16, 12);
  layout_->setSpacing(8);
}

QTableWidget* CDiagPage::MakeTable(QWidget* parent, const QStringList& headers, int rows) {
  auto* table = new QTableWidget(rows, headers.size(), parent);
  table->setFont(SongFont(15));
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setFocusPolicy(Qt::NoFocus);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setHighlightSections(false);
  table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // The fixed row height that FitRows adds up, so rows must keep the default height for the fit to
  // be exact.
  table->verticalHeader()->setDefaultSectionSize(24);
  table->setHorizontalHeaderLabels(headers);
  table->setStyleSheet(QStringLiteral(
      "QTableWidget { background: rgb(3,133,221); color: rgb(250,250,250); gridline-color: rgb(250,250,250); }"
      "QHeaderView::section { background: rgb(3,113,181); color: rgb(250,240,0); border: 1px solid rgb(250,250,250);"
      " padding: 2px; }"));
  return table;
}

void CDiagPage::SetTextCell(QTableWidget* table, int row, int column, const QString& text) {
  QTableWidgetItem* item = table->item(row, column);
  // The first write to a cell creates a centred item that is enabled only (not editable, not
  // selectable). Later writes change the text only when it differs, so unchanged polls do no item
  // updates.
  if (!item) {
    item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(Qt::ItemIsEnabled);
    table->setItem(row, column, item);
  } else if (item->text() != text) {
    item->setText(text);
  }
}

void CDiagPage::FitRows(QTableWidget* table) {
  // The height is the header, the frame on both sides, and 24 per visible row. For example, a
  // 26-pixel header, a frame of 1 and 16 shown rows give 26+2+16*24 = 412. Hidden rows add
  // nothing.
  int height = table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth();
  for (int row = 0; row < table->rowCount(); ++row)
    if (!table->isRowHidden(row)) height += table->verticalHeader()->defaultSectionSize();
  table->setFixedHeight(height);
  // The height already fits every visible row, so a scroll bar would only take space.
  table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void CDiagPage::SetStateCell(QTableWidget* table, int row, int column, bool on) {
  // The text is written first so the item is sure to exist for the lines below.
  SetTextCell(table, row, column, on ? QStringLiteral("●") : QStringLiteral("○"));
  QTableWidgetItem* item = table->item(row, column);
  // The boolean in UserRole lets callers read a cell's state without comparing glyphs.
  item->setData(Qt::UserRole, on);
  // These are the same two colours the hand pages' legend samples use for high and low.
  item->setForeground(on ? QColor(250, 240, 0) : QColor(190, 215, 240));
}

}  // namespace zel
