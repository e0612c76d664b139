/*
 * Builds the global variable page: a table of ID, initial value and alias beside a panel for
 * editing one entry. A VariablesPage holds the rows and does all the checking. The page's methods
 * return an empty message on success, otherwise text that is shown as a notice, and the table is
 * then brought up to date. Clicking a row copies its fields into the panel. Set redraws a single
 * row, Delete refills the table, and SaveOnLeave saves through the page and reports a failure.
 */
#include "ui/choosers/ced_gvar.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QTableWidget>

#include "pages/choosers/chooser_texts.h"
#include "pages/choosers/variables_page.h"
#include "services/workspace.h"
#include "ui/choosers/choosers.h"
#include "ui/page_context.h"
#include "ui/palette.h"
#include "ui/styled_controls.h"

namespace zel {
namespace {

// Page messages are translated under the "CED_Gvar" context.
QString Shown(const std::string& text) { return QCoreApplication::translate("CED_Gvar", text.c_str()); }

void SetCell(QTableWidget* list, int row, int column, const std::string& text) {
  const QString shown = QString::fromStdString(text);
  QTableWidgetItem* item = list->item(row, column);
  // A missing cell gets a new item. An equal cell is left untouched, so no change is signalled for
  // it.
  if (item == nullptr) {
    list->setItem(row, column, new QTableWidgetItem(shown));
  } else if (item->text() != shown) {
    item->setText(shown);
  }
}

}  // namespace

CED_Gvar::CED_Gvar(PageContext& context, const QString& label, QWidget* parent)
    : CMyDlg(parent),
      context_(context),
      page_(std::make_unique<VariablesPage>(context.workspace->VariableInits(), context.workspace->System(),
                                            context.workspace->Path("\\data\\sd3.isd"))) {
  setObjectName(QStringLiteral("CED_Gvar"));
  // The title is translated under the "zel" context.
  setWindowTitle(QCoreApplication::translate("zel", label.toUtf8().constData()));
  SetDesignedSize(QSize(900, 560));
  auto* layout = new QHBoxLayout(Content());
  layout->setContentsMargins(20, 20, 20, 20);
  layout->setSpacing(24);

  list_ = new QTableWidget(0, 3, Content());
  list_->setObjectName(QStringLiteral("list"));
  list_->setHorizontalHeaderLabels({tr("ID"), tr("初始值"), tr("别名")});
  list_->setColumnWidth(0, 85);
  list_->setColumnWidth(1, 135);
  list_->setColumnWidth(2, 200);
  list_->verticalHeader()->hide();
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  // The table is display only. Every edit goes through the panel fields and the page.
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setFont(SongFont(16));
  // This is the three column widths plus 24 spare pixels, 444 in all.
  list_->setFixedWidth(85 + 135 + 200 + 24);
  list_->setStyleSheet(QStringLiteral(
      "QTableWidget { background: rgb(3,133,221); color: rgb(250,250,250); gridline-color: rgb(250,250,250);"
      " selection-background-color: rgb(250,240,0); selection-color: rgb(3,78,141); }"
      "QHeaderView::section { background: rgb(3,113,181); color: rgb(250,240,0); border: 1px solid rgb(250,250,250); }"
      "QTableCornerButton::section { background: rgb(3,113,181); border: 1px solid rgb(250,250,250); }"));
  layout->addWidget(list_);

  auto* panel = new CMyGroupBox(tr("设置全局变量的初始值："), Content());
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(16, 30, 16, 16);
  grid->setVerticalSpacing(14);
  grid->addWidget(new QLabel(tr("全局变量ID："), panel), 0, 0);
  id_field_ = new CMyEdit(panel);
  id_field_->setObjectName(QStringLiteral("id"));
  id_field_->setFixedWidth(180);
  // Only decimal digits can be typed, and an empty field is allowed. Range checks are left to the
  // page.
  id_field_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
  grid->addWidget(id_field_, 0, 1);
  auto* choose = new CMyButton(tr("选择"), panel);
  choose->setObjectName(QStringLiteral("choose"));
  choose->setFixedSize(80, 30);
  grid->addWidget(choose, 0, 2);
  grid->addWidget(new QLabel(tr("全局变量初始值："), panel), 1, 0);
  value_field_ = new CMyEdit(panel);
  value_field_->setObjectName(QStringLiteral("value"));
  value_field_->setFixedWidth(180);
  grid->addWidget(value_field_, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(16);
  auto* set = new CMyButton(tr("设置"), panel);
  auto* remove = new CMyButton(tr("删除"), panel);
  set->setObjectName(QStringLiteral("set"));
  remove->setObjectName(QStringLiteral("delete"));
  for (CMyButton* b : {set, remove}) {
    b->setFixedSize(100, 34);
    buttons->addWidget(b);
  }
  buttons->addStretch();
  grid->addLayout(buttons, 2, 0, 1, 3);
  grid->setRowStretch(3, 1);
  grid->setColumnStretch(3, 1);
  // This reaches the labels created in the panel so far.
  for (QLabel* l : panel->findChildren<QLabel*>()) {
    l->setFont(SongFont(16));
    ApplyPageColours(l);
  }
  panel->setFixedWidth(520);
  layout->addWidget(panel, 0, Qt::AlignTop);
  layout->addStretch(1);

  // The column is ignored, so a click on any cell selects its row.
  connect(list_, &QTableWidget::cellClicked, this, [this](int row, int) { RowClicked(row); });
  connect(set, &QPushButton::clicked, this, &CED_Gvar::SetClicked);
  connect(remove, &QPushButton::clicked, this, &CED_Gvar::DeleteClicked);
  connect(choose, &QPushButton::clicked, this, &CED_Gvar::ChooseClicked);
  FillRows();
}

CED_Gvar::~CED_Gvar() = default;

void CED_Gvar::ShowRow(int row) {
  // `row` must index page_->Rows().
  const VariableRow& r = page_->Rows()[size_t(row)];
  SetCell(list_, row, 0, r.idText);
  SetCell(list_, row, 1, r.valueText);
  SetCell(list_, row, 2, r.alias);
}

void CED_Gvar::FillRows() {
  // setRowCount trims or grows the table to the page's rows, and then every row is rewritten.
  list_->setRowCount(int(page_->Rows().size()));
  for (int row = 0; row < list_->rowCount(); ++row) ShowRow(row);
}

void CED_Gvar::RowClicked(int row) {
  VariablesPage::Fields fields = page_->RowFields(row);
  id_field_->setText(QString::fromStdString(fields.id));
  value_field_->setText(QString::fromStdString(fields.value));
  // The value gets focus with all of its text selected, so typing replaces it.
  value_field_->setFocus();
  value_field_->selectAll();
}

void CED_Gvar::SetClicked() {
  int row = -1;
  // On success, `row` receives the index of the row the page set.
  const std::string message = page_->Set(id_field_->text().toStdString(), value_field_->text().toStdString(), &row);
  if (!message.empty()) {
    context_.messages->Show(this, Shown(message), MessageTitle::Notice);
    return;
  }
  // A row past the end is a new entry. Example: with 5 rows, row 5 grows the table to 6.
  if (row >= list_->rowCount()) list_->setRowCount(row + 1);
  ShowRow(row);
}

void CED_Gvar::DeleteClicked() {
  const std::string message = page_->Delete(id_field_->text().toStdString());
  if (!message.empty()) {
    context_.messages->Show(this, Shown(message), MessageTitle::Notice);
    return;
  }
  // A full refill, since the rows after a deleted entry change position.
  FillRows();
}

void CED_Gvar::ChooseClicked() {
  int id = 0;
  // The ID field is filled only when a variable is chosen.
  if (ChooseVariable(context_, this, id)) id_field_->setText(QString::number(id));
}

void CED_Gvar::SaveOnLeave() {
  // SaveIfChanged returns false only on a failed save, which is shown as an error.
  if (!page_->SaveIfChanged())
    context_.messages->Show(this, Shown(chooser_text::kSaveVariablesFailed), MessageTitle::Error);
}

}  // namespace zel
