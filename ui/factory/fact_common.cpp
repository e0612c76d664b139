/*
 * Implements the helpers the factory pages share: writing a factory section to the workspace's
 * settings file, the look and column fitting of their lists, and small builders for layouts,
 * lists, buttons and notes. MakeList sets stretched columns, which FitColumns switches back to
 * interactive sizing when a page needs content widths.
 */
#include "ui/factory/fact_common.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "services/workspace.h"
#include "ui/my_dlg.h"
#include "ui/palette.h"
#include "ui/styled_controls.h"

namespace zel {

void SaveFactorySectionOf(Workspace& workspace, FactorySection section) {
  // A failed write is not reported: the image stays in memory and the next leave writes it again.
  SaveFactorySection(workspace.Path("\\data\\sd1.isd"), workspace.Factory(), section);
}

void StyleFactoryList(QTableWidget* list) {
  list->setFont(SongFont(16));
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  // No edit triggers: cells never open an editor unless a page sets triggers of its own.
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->verticalHeader()->hide();
  list->horizontalHeader()->setHighlightSections(false);
  list->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  list->verticalHeader()->setDefaultSectionSize(24);
  list->setStyleSheet(QStringLiteral(
      "QTableWidget { background: rgb(3,133,221); color: rgb(250,250,250); gridline-color: rgb(250,250,250);"
      " selection-background-color: rgb(250,240,0); selection-color: rgb(3,78,141); }"
      "QHeaderView::section { background: rgb(3,113,181); color: rgb(250,240,0); border: 1px solid rgb(250,250,250);"
      " padding: 2px; }"));
}

void FitColumns(QTableWidget* list) {
  QHeaderView* header = list->horizontalHeader();
  // MakeList leaves columns in Stretch mode, where widths set in code do not hold, so the mode is
  // switched first.
  header->setSectionResizeMode(QHeaderView::Interactive);
  list->resizeColumnsToContents();
  int shown = 0, used = 0;
  for (int c = 0; c < list->columnCount(); ++c) {
    if (list->isColumnHidden(c)) continue;
    ++shown;
    used += list->columnWidth(c);
  }
  // Room is shared evenly among the visible columns: a 600-pixel viewport with columns of 150 and
  // 210 leaves 240, so each grows by 120 to 270 and 330; with three columns and 100 to spare each
  // gets 33 and one pixel stays unused.
  const int room = list->viewport()->width() - used;
  // When the texts already fill or overflow the viewport the columns keep their content widths.
  if (shown == 0 || room <= 0) return;
  for (int c = 0; c < list->columnCount(); ++c) {
    if (!list->isColumnHidden(c)) list->setColumnWidth(c, list->columnWidth(c) + room / shown);
  }
}

QVBoxLayout* PageLayout(CMyDlg* page, const QSize& designed) {
  page->SetDesignedSize(designed);
  auto* layout = new QVBoxLayout(page->Content());
  layout->setContentsMargins(16, 12, 16, 12);
  layout->setSpacing(10);
  return layout;
}

QTableWidget* MakeList(QWidget* parent, const QStringList& headers, int rows) {
  auto* list = new QTableWidget(rows, headers.size(), parent);
  StyleFactoryList(list);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setHorizontalHeaderLabels(headers);
  // Stretched columns fill the width; rows are selected whole.
  list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  return list;
}

CMyButton* MakeButton(const char* text, QWidget* parent, int width) {
  auto* button = new CMyButton(FactTr(text), parent);
  button->setFixedSize(width, 34);
  return button;
}

QLabel* MakeNote(const QString& text, QWidget* parent) {
  auto* note = new QLabel(text, parent);
  note->setWordWrap(true);
  return note;
}

void SetCellText(QTableWidget* list, int row, int column, const QString& text) {
  // New items are centred, selectable and enabled but never editable; existing items keep their
  // flags and only get new text.
  QTableWidgetItem* item = list->item(row, column);
  if (!item) {
    item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    list->setItem(row, column, item);
  } else if (item->text() != text) {
    item->setText(text);
  }
}

}  // namespace zel
