/*
 * Shows the places of one kind (coordinate systems or work positions) as a list with a row per
 * place and a column per axis, on a polling page. Row 0 holds the live axis positions, refreshed
 * by Poll and blanked by MarkStale while the reading is stale; the rows below are stored values. A
 * click on an axis cell selects it for the value field and "修改", while a click on the number or
 * name selects the row for the alias field. "获取坐标" reads the positions once over the link and
 * hands them to the presenter. Shown hides axes the controller does not use, clears the dirty mark
 * and refits the columns; SaveOnLeave writes the section of the page's kind.
 */
#include "ui/factory/fact_places.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>
#include <vector>

#include "link/commands.h"
#include "pages/factory/factory_texts.h"
#include "services/workspace.h"
#include "ui/choosers/choosers.h"
#include "ui/choosers/popup_jog.h"
#include "ui/factory/fact_common.h"
#include "ui/link_client.h"
#include "ui/styled_controls.h"

namespace zel {
namespace {

// Shared through a shared_ptr by the link job and its completion, so it lives until both have run.
struct PositionRead {
  bool ok = false;
  std::vector<double> positions;
  std::string failure;
};

}  // namespace

CFactPlacesPage::CFactPlacesPage(PageContext& context, PlaceKind kind, const QString& label, QWidget* parent)
    : CPollPage(context, label, {kPollMs}, parent), presenter_(kind, context.workspace->Factory()) {
  SetDesignedSize(QSize(1000, 690));
  auto* layout = new QVBoxLayout(Content());
  layout->setContentsMargins(16, 12, 16, 12);
  layout->setSpacing(10);

  QStringList headers{FactTr("编号"), FactTr("名称")};
  const FactorySettings& fs = context.workspace->Factory();
  // A header for every one of the kAxisCount axes, named from the usua settings; Shown hides those
  // not in use.
  for (int axis = 0; axis < kAxisCount; ++axis) headers << QString::fromStdString(fs.usua.axis[size_t(axis)].axisName);
  list_ = new QTableWidget(presenter_.Rows(), headers.size(), Content());
  StyleFactoryList(list_);
  // Single cells are selected, not whole rows, since each axis cell is a separate value.
  list_->setSelectionBehavior(QAbstractItemView::SelectItems);
  list_->setHorizontalHeaderLabels(headers);
  layout->addWidget(list_, 1);

  auto* edit = new QHBoxLayout();
  edit->setSpacing(10);
  caption_ = new QLabel(Content());
  caption_->setMinimumWidth(150);
  axis_ = new QLabel(Content());
  axis_->setMinimumWidth(70);
  value_ = new CMyEdit(Content());
  value_->setFixedWidth(150);
  modify_ = new CMyButton(FactTr(fact_text::kModify), Content());
  get_ = new CMyButton(FactTr("获取坐标"), Content());
  jog_ = new CMyButton(FactTr("点动"), Content());
  edit->addWidget(caption_);
  edit->addWidget(axis_);
  edit->addWidget(value_);
  for (CMyButton* b : {modify_, get_, jog_}) {
    b->setFixedSize(110, 34);
    edit->addWidget(b);
  }
  edit->addStretch(1);
  layout->addLayout(edit);

  auto* alias = new QHBoxLayout();
  alias->setSpacing(10);
  alias->addWidget(new QLabel(FactTr("别名："), Content()));
  alias_ = new CMyEdit(Content());
  alias_->setFixedWidth(260);
  alias->addWidget(alias_);
  alias_button_ = new CMyButton(FactTr("别名修改"), Content());
  alias_button_->setFixedSize(110, 34);
  alias->addWidget(alias_button_);
  alias->addStretch(1);
  layout->addLayout(alias);
  // The machine-coordinate note is shown only on the coordinate-system page.
  if (kind == PlaceKind::kCoordinateSystems) layout->addWidget(new QLabel(FactTr(fact_text::kMachineCoordNote), Content()));

  connect(list_, &QTableWidget::cellClicked, this, &CFactPlacesPage::OnCellClicked);
  connect(modify_, &QPushButton::clicked, this, [this] {
    const std::string refusal = presenter_.Modify(value_->text().toStdString());
    if (!refusal.empty()) context_.messages->Show(this, FactTr(refusal), MessageTitle::Notice);
    Fill();
  });
  connect(alias_button_, &QPushButton::clicked, this, [this] {
    const std::string refusal = presenter_.ModifyAlias(alias_->text().toStdString());
    if (!refusal.empty()) context_.messages->Show(this, FactTr(refusal), MessageTitle::Notice);
    Fill();
    ShowSelection();
  });
  connect(get_, &QPushButton::clicked, this, &CFactPlacesPage::GetPosition);
  connect(jog_, &QPushButton::clicked, this, [this] { OpenJogPopup(context_, this); });
  ShowSelection();
  ShowsPolledValues({list_});  // its first row; the places below are the user's
}

void CFactPlacesPage::Fill() {
  // Row 0 is written with the presenter's values too, so a stale reading has to be blanked again
  // right after.
  for (int row = 0; row < presenter_.Rows(); ++row) {
    SetCellText(list_, row, 0, QString::fromStdString(presenter_.NumberText(row)));
    SetCellText(list_, row, 1, FactTr(presenter_.NameText(row)));
    for (int axis = 0; axis < kAxisCount; ++axis)
      SetCellText(list_, row, kFirstAxisColumn + axis, QString::fromStdString(presenter_.ValueText(row, axis)));
  }
  if (Stale()) MarkStale(true);
}

void CFactPlacesPage::ShowSelection() {
  caption_->setText(FactTr(presenter_.CellCaption()));
  const int axis = presenter_.SelectedAxis();
  axis_->setText(axis < 0 ? QString()
                          : QString::fromStdString(context_.workspace->Factory().usua.axis[size_t(axis)].axisName));
  // Modify and get need a selected axis cell; the alias button needs a selected alias row.
  modify_->setEnabled(presenter_.SelectedRow() >= 0);
  get_->setEnabled(presenter_.SelectedRow() >= 0);
  alias_button_->setEnabled(presenter_.AliasRow() >= 0);
}

void CFactPlacesPage::OnCellClicked(int row, int column) {
  // Axis columns select a value, for example the third axis column selects axis 2; the number and
  // name columns select the row's alias instead. The fields change only when the presenter accepts
  // the selection.
  if (column >= kFirstAxisColumn) {
    if (presenter_.SelectCell(row, column - kFirstAxisColumn)) value_->setText(QString::fromStdString(presenter_.ValueField()));
  } else if (presenter_.SelectAliasRow(row)) {
    alias_->setText(QString::fromStdString(presenter_.NameText(row)));
  }
  ShowSelection();
}

void CFactPlacesPage::Poll() {
  // A failed poll changes nothing.
  using Positions = std::vector<double>;
  // Only the row 0 cells of the axes SetLivePositions reports as changed are rewritten.
  PollRead<Positions>(ReadAxisPositions, [this](const Positions& positions) {
    for (int axis : presenter_.SetLivePositions(positions))
      SetCellText(list_, 0, kFirstAxisColumn + axis, QString::fromStdString(presenter_.ValueText(0, axis)));
  });
}

void CFactPlacesPage::MarkStale(bool stale) {
  for (int axis = 0; axis < kAxisCount; ++axis)
    SetCellText(list_, 0, kFirstAxisColumn + axis,
                stale ? QStringLiteral("—") : QString::fromStdString(presenter_.ValueText(0, axis)));
}

void CFactPlacesPage::GetPosition() {
  LinkClient* link = context_.link;
  // Without a link the button does nothing.
  if (!link) return;
  auto read = std::make_shared<PositionRead>();
  // The read runs in the link session; the completion runs with this page as context and only then
  // touches the presenter and the field.
  link->Run(
      this,
      [read](LinkSession& s) {
        read->ok = ReadAxisPositions(s, read->positions);
        if (!read->ok) read->failure = s.LastResultText();
      },
      [this, read] {
        // A read the presenter does not take changes nothing and shows no notice; only a failed
        // read shows the link's failure text.
        if (read->ok && presenter_.TakePosition(read->positions)) {
          value_->setText(QString::fromStdString(presenter_.ValueField()));
          return;
        }
        if (!read->ok)
          context_.messages->Show(this, FactTr(PlacesPresenter::ReadFailureText(read->failure)), MessageTitle::Notice);
      });
}

void CFactPlacesPage::Shown() {
  // The axes of the controller in use; the others keep their values but are not shown.
  const int axes = CountsInUse(context_).axes;
  // For example with 3 axes in use the columns of axis 3 onward are hidden.
  for (int axis = 0; axis < kAxisCount; ++axis) list_->setColumnHidden(kFirstAxisColumn + axis, axis >= axes);
  presenter_.ClearDirty();
  Fill();
  // Fitting waits for the event loop so it measures the viewport after the show and resize now
  // under way.
  QTimer::singleShot(0, this, [this] { FitColumns(list_); });
}

void CFactPlacesPage::resizeEvent(QResizeEvent* event) {
  CMyDlg::resizeEvent(event);
  QTimer::singleShot(0, this, [this] { FitColumns(list_); });
}

void CFactPlacesPage::SaveOnLeave() {
  if (!presenter_.Dirty()) return;
  SaveFactorySectionOf(*context_.workspace,
                       presenter_.Kind() == PlaceKind::kCoordinateSystems ? FactorySection::kCoord
                                                                          : FactorySection::kWorkpos);
  presenter_.ClearDirty();
}

}  // namespace zel
