/*
 * Builds a popup that lists the extension libraries registered as instructions and lets the user
 * add one under a name and library path, or delete the selected one. The data lives in an
 * ExtDllPresenter built over the workspace's extensions. The dialog passes the edit fields and
 * button clicks to the presenter and redraws the table from its rows through Fill. Selection flows
 * from the table into the presenter on each current-cell change, and Fill pushes the presenter's
 * selection back with signals blocked, so the two do not feed each other.
 */
#include "ui/system/popup_extdll.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "pages/system/system_texts.h"
#include "services/workspace.h"
#include "ui/factory/fact_common.h"
#include "ui/palette.h"
#include "ui/styled_controls.h"
#include "ui/system/sys_common.h"

namespace zel {
namespace {

// Minimum pixel width of the fixed code column. The width is raised further only when the header's
// own caption needs more room.
constexpr int kCodeColumnWidth = 95;

}  // namespace

CPopup_ExtDll::CPopup_ExtDll(PageContext& context, QWidget* parent)
    : CPopupBase(PaletteColour(Colour::ButtonText), parent),
      context_(context),
      presenter_(context.workspace->Extensions()) {
  setWindowTitle(SysTr(sys_text::kAddInstruction));
  const QColor background = PaletteColour(Colour::ButtonText);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(16, 14, 16, 14);
  outer->setSpacing(10);

  auto* group = new CMyGroupBox(SysTr(sys_text::kNewInstruction), this);
  group->SetCaptionColours(PaletteColour(Colour::Highlight), background);
  auto* grid = new QGridLayout(group);
  grid->setContentsMargins(14, 28, 14, 12);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(10);
  grid->addWidget(new QLabel(SysTr(sys_text::kInstructionName), group), 0, 0);
  name_ = new CMyEdit(group);
  name_->setMaxLength(64);  // longer names reach the check and its message
  grid->addWidget(name_, 0, 1);
  grid->addWidget(new QLabel(SysTr(sys_text::kLibraryPath), group), 1, 0);
  path_ = new CMyEdit(group);
  path_->setMinimumWidth(380);
  grid->addWidget(path_, 1, 1);
  auto* browse = MakeButton(sys_text::kBrowse, group, 90);
  grid->addWidget(browse, 1, 2);
  add_ = MakeButton(sys_text::kAdd, group, 90);
  delete_ = MakeButton(sys_text::kDelete, group, 90);
  grid->addWidget(add_, 0, 3);
  grid->addWidget(delete_, 1, 3);
  grid->setColumnStretch(1, 1);
  // Colours every widget created in the group so far. Labels added to the dialog later are
  // coloured by the findChildren loop further down.
  for (QWidget* w : group->findChildren<QWidget*>()) ApplyPopupColours(w, background);
  outer->addWidget(group);

  outer->addWidget(new QLabel(SysTr(sys_text::kAddedInstructions), this));
  list_ = MakeList(this, {SysTr(sys_text::kCodeColumn), SysTr(sys_text::kNameColumn), SysTr(sys_text::kLibraryColumn)},
                   0);
  // The code column is narrow; name and library share the rest half and half.
  list_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
  // Takes the larger of the constant and the header's size hint, so a translated caption wider
  // than 95 pixels is not clipped: a hint of 120 gives a width of 120, and a hint of 60 gives 95.
  list_->setColumnWidth(0, std::max(kCodeColumnWidth, list_->horizontalHeader()->sectionSizeHint(0)));
  list_->setMinimumSize(640, 220);
  outer->addWidget(list_, 1);
  auto* note = MakeNote(SysTr(sys_text::kExtNote), this);
  outer->addWidget(note);
  auto* close_row = new QHBoxLayout();
  close_row->addStretch(1);
  auto* close = MakeButton(sys_text::kClose, this, 110);
  close_row->addWidget(close);
  outer->addLayout(close_row);
  for (QLabel* label : findChildren<QLabel*>()) ApplyPopupColours(label, background);
  resize(760, 560);

  connect(browse, &QPushButton::clicked, this, &CPopup_ExtDll::Browse);
  connect(add_, &QPushButton::clicked, this, &CPopup_ExtDll::Add);
  connect(delete_, &QPushButton::clicked, this, &CPopup_ExtDll::Delete);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  // Keeps the presenter's selection in step with the table. Fill blocks the table's signals, so
  // its own setCurrentCell does not come back here.
  connect(list_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) { presenter_.Select(row); });
  Fill();
}

void CPopup_ExtDll::Fill() {
  const auto rows = presenter_.Rows();
  const int selected = presenter_.Selected();
  list_->blockSignals(true);
  list_->setRowCount(int(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    SetCellText(list_, int(i), 0, QString::fromStdString(rows[i].code));
    SetCellText(list_, int(i), 1, QString::fromStdString(rows[i].name));
    SetCellText(list_, int(i), 2, QString::fromStdString(rows[i].library));
  }
  // A negative selection clears the current cell by passing column -1. Otherwise the code column
  // of the selected row is made current.
  list_->setCurrentCell(selected, selected < 0 ? -1 : 0);
  list_->blockSignals(false);
}

void CPopup_ExtDll::Browse() {
  QFileDialog dialog(this, SysTr(sys_text::kBrowse), QString(), SysTr(sys_text::kLibraryFilter));
  dialog.setFileMode(QFileDialog::ExistingFile);
  // The suffix is appended only when the typed name has none, and in ExistingFile mode the chosen
  // file must already exist.
  dialog.setDefaultSuffix(QStringLiteral("so"));
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    path_->setText(dialog.selectedFiles().front());
}

void CPopup_ExtDll::Add() {
  // Comparing the row count before and after Add shows whether Add succeeded. The table is rebuilt
  // only when a row was added, while the text the presenter returns is shown in either case, as a
  // confirmation or as a refusal.
  const size_t before = presenter_.Rows().size();
  const std::string text = presenter_.Add(name_->text().toStdString(), path_->text().toStdString());
  if (presenter_.Rows().size() > before) Fill();
  context_.messages->Show(this, SysTr(text), MessageTitle::Notice);
}

void CPopup_ExtDll::Delete() {
  // A non-empty refusal text stops the delete before the confirmation question is asked.
  const std::string refusal = presenter_.DeleteRefusal();
  if (!refusal.empty()) {
    context_.messages->Show(this, SysTr(refusal), MessageTitle::Notice);
    return;
  }
  if (!context_.messages->Ask(this, SysTr(sys_text::kConfirmDelete), MessageTitle::Notice)) return;
  presenter_.DeleteSelected();
  Fill();
}

}  // namespace zel
