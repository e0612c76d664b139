/*
 * Chooser popups share one base window: a list, a space for extra controls, an entry field and the
 * "确定"/"取消" buttons, and each chooser attaches its own presenter and adds its filters. Each user
 * action goes to the presenter first: a row click, a press on empty list space (sent as row -1) or
 * typed text. ShowSelection then copies the presenter's selected row and entry back into the
 * widgets, while a filter change rebuilds the list through ShowRows. Confirm asks the subclass's
 * Confirmed for an outcome, which either accepts the dialog or shows a message and keeps it open.
 * presenter_ starts null, so each subclass calls Attach before ShowRows and before any signal can
 * fire.
 */
#include "ui/choosers/choosers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "services/workspace.h"
#include "settings/catalogues.h"
#include "settings/system_settings.h"
#include "ui/page_context.h"
#include "ui/palette.h"
#include "ui/styled_controls.h"

namespace zel {
namespace {

// Texts of the presenters, shown through the translation of the choosers.
QString Shown(const std::string& text) { return QCoreApplication::translate("Choosers", text.c_str()); }

// The button's group id is the enum value passed as id, so idClicked can hand it straight back as
// that enum. The radio is returned so the caller can check the default one.
QRadioButton* AddRadio(QButtonGroup* group, QVBoxLayout* layout, const QString& text, int id, QWidget* parent) {
  auto* radio = new QRadioButton(text, parent);
  radio->setFont(SongFont(16));
  ApplyPopupColours(radio, PaletteColour(Colour::ButtonText));
  radio->setAutoFillBackground(false);  // buttons fill with the button colour, not the popup's
  group->addButton(radio, id);
  layout->addWidget(radio);
  return radio;
}

}  // namespace

// ==================================================================== CChooserPopup

CChooserPopup::CChooserPopup(MessageBox& messages, const QString& title, const QString& entry_label, QWidget* parent)
    : CPopupBase(PaletteColour(Colour::ButtonText), parent), messages_(messages) {
  setWindowTitle(title);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(14, 12, 14, 14);
  outer->setSpacing(8);
  auto* caption = new QLabel(title, this);
  caption->setFont(SongFont(18, QFont::Bold));
  outer->addWidget(caption);

  list_ = new CMyListBox(this);
  list_->setObjectName(QStringLiteral("list"));
  ApplyPopupColours(list_, PaletteColour(Colour::ButtonText));
  StyleChoiceView(list_);
  list_->setMinimumSize(300, 260);
  // The filter sits on the viewport because the list's mouse presses arrive there; this lets
  // eventFilter see presses that hit no item.
  list_->viewport()->installEventFilter(this);
  outer->addWidget(list_, 1);

  extras_ = new QVBoxLayout;
  extras_->setSpacing(4);
  outer->addLayout(extras_);

  auto* entry_row = new QHBoxLayout;
  entry_row->addWidget(new QLabel(entry_label, this));
  entry_ = new CMyEdit(this);
  entry_->setObjectName(QStringLiteral("entry"));
  ApplyPopupColours(entry_, PaletteColour(Colour::ButtonText));
  entry_row->addWidget(entry_, 1);
  outer->addLayout(entry_row);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new CMyButton(tr("确定"), this);
  auto* cancel = new CMyButton(tr("取消"), this);
  for (CMyButton* b : {ok, cancel}) {
    // Each button's object name is its visible text, so the buttons can be looked up by name.
    b->setObjectName(b->text());
    b->setFixedSize(96, 34);
    buttons->addWidget(b);
  }
  buttons->addStretch();
  outer->addLayout(buttons);
  // As the dialog's default button, "确定" is also triggered by Enter in the entry field.
  ok->setDefault(true);

  connect(ok, &QPushButton::clicked, this, &CChooserPopup::Confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // A single click only moves the presenter's selection; nothing is confirmed.
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { RowClicked(list_->row(item)); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    // The row goes to the presenter first, so that ShowSelection has written the row's entry into
    // the field before Confirm reads the field.
    RowClicked(list_->row(item));
    Confirm();
  });
  // textEdited fires only for user edits, not for setText, so the entry that ShowSelection writes
  // back never loops into Type.
  connect(entry_, &QLineEdit::textEdited, this, [this](const QString& text) {
    presenter_->Type(text.toStdString());
    ShowSelection();
  });
}

// A press on empty list space becomes row -1 for the presenter. The event is not consumed, so the
// base filter and the list still see it.
bool CChooserPopup::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (list_->itemAt(mouse->position().toPoint()) == nullptr) RowClicked(-1);
  }
  return CPopupBase::eventFilter(watched, event);
}

void CChooserPopup::RowClicked(int row) {
  presenter_->Click(row);
  ShowSelection();
}

// The list is rebuilt in the presenter's row order, so list row i is presenter row i. Both Click
// and Selected rely on this.
void CChooserPopup::ShowRows() {
  list_->clear();
  for (const ChooserRow& row : presenter_->List().Rows()) list_->addItem(QString::fromStdString(row.text));
  ShowSelection();
}

void CChooserPopup::ShowSelection() {
  const ChooserList& rows = presenter_->List();
  // A negative selection means none: clearing the selection alone would leave a current item, so
  // the current row is reset to -1 as well.
  if (rows.Selected() < 0) {
    list_->clearSelection();
    list_->setCurrentRow(-1);
  } else {
    list_->setCurrentRow(rows.Selected());
    list_->scrollToItem(list_->currentItem());
  }
  // Rewritten only when it differs, so typing keeps its cursor.
  const QString entry = QString::fromStdString(rows.Entry());
  if (entry_->text() != entry) entry_->setText(entry);
}

void CChooserPopup::Confirm() {
  // Text set without typing (pasted by a caller, a script) counts as typed.
  const std::string entry = entry_->text().toStdString();
  if (entry != presenter_->Entry()) {
    presenter_->Type(entry);
    ShowSelection();
  }
  // The outcome either closes the popup as accepted or stays open; an empty message keeps it open
  // without a notice.
  ChooserOutcome outcome = Confirmed();
  if (outcome.closes) {
    accept();
    return;
  }
  if (!outcome.message.empty()) messages_.Show(this, Shown(outcome.message), MessageTitle::Notice);
}

// ==================================================================== CPopup_File

CPopup_File::CPopup_File(PageContext& context, ChooserFileType type, FilePurpose purpose, QWidget* parent)
    : CChooserPopup(*context.messages, tr("选择文件"), tr("文件名："), parent),
      chooser_(type, purpose, context.workspace->Folder()) {
  setObjectName(QStringLiteral("CPopup_File"));
  // Attach runs before ShowRows below and before the combo box's signal can reach the presenter.
  Attach(chooser_);
  auto* type_row = new QHBoxLayout;
  type_row->addWidget(new QLabel(tr("类型："), this));
  types_ = new XPComboBox(this);
  types_->setObjectName(QStringLiteral("types"));
  // The types are added in the order of chooser_.Types(), so a combo box index is an index into
  // that list.
  for (const FileTypeEntry& entry : chooser_.Types()) types_->addItem(Shown(entry.text));
  type_row->addWidget(types_, 1);
  Extras()->addLayout(type_row);
  connect(types_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    // activated fires only on a user choice; -1 is skipped. If ChooseType returns true, the popup
    // closes as accepted at once, without going through Confirm.
    if (index >= 0 && chooser_.ChooseType(size_t(index))) accept();
  });
  ShowRows();
}

ChooserOutcome CPopup_File::Confirmed() {
  // The file presenter may need a yes/no answer; each question is shown in a modal box and the
  // answer goes back to the presenter.
  return chooser_.Confirm([this](const std::string& question) {
    return Messages().Ask(this, Shown(question), MessageTitle::Notice);
  });
}

// ==================================================================== CPopup_Gvar

CPopup_Gvar::CPopup_Gvar(PageContext& context, QWidget* parent)
    : CChooserPopup(*context.messages, tr("选择全局变量"), tr("选择的全局变量ID："), parent),
      chooser_(context.workspace->System()) {
  setObjectName(QStringLiteral("CPopup_Gvar"));
  Attach(chooser_);
  ranges_ = new QButtonGroup(this);
  // Only clicks pass a range to the presenter; checking this radio at start sends nothing to it.
  AddRadio(ranges_, Extras(), tr("显示全部全局变量"), int(VariableRange::kAll), this)->setChecked(true);
  AddRadio(ranges_, Extras(), tr("只显示整型全局变量"), int(VariableRange::kInteger), this);
  AddRadio(ranges_, Extras(), tr("只显示浮点型全局变量"), int(VariableRange::kFloat), this);
  alias_only_ = new QCheckBox(tr("只显示有别名的全局变量"), this);
  alias_only_->setFont(SongFont(16));
  ApplyPopupColours(alias_only_, PaletteColour(Colour::ButtonText));
  alias_only_->setAutoFillBackground(false);
  Extras()->addWidget(alias_only_);
  // The entry accepts digits only; the empty text also matches.
  Entry()->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
  connect(ranges_, &QButtonGroup::idClicked, this, [this](int id) {
    chooser_.SetRange(VariableRange(id));
    ShowRows();
  });
  // toggled also fires on a change made in code, not only on a click.
  connect(alias_only_, &QCheckBox::toggled, this, [this](bool on) {
    chooser_.SetAliasOnly(on);
    ShowRows();
  });
  ShowRows();
}

// ==================================================================== CPopup_SetQOR

CPopup_SetQOR::CPopup_SetQOR(PageContext& context, QWidget* parent)
    : CChooserPopup(*context.messages, tr("选择控制器参数"), tr("选择的控制器参数："), parent),
      chooser_(context.workspace->Registers()) {
  setObjectName(QStringLiteral("CPopup_SetQOR"));
  Attach(chooser_);
  filters_ = new QButtonGroup(this);
  // As with the variable ranges, only later clicks pass a filter to the presenter.
  AddRadio(filters_, Extras(), tr("显示全部控制器参数"), int(RegisterFilter::kAll), this)->setChecked(true);
  AddRadio(filters_, Extras(), tr("只显示控制器轴参数"), int(RegisterFilter::kAxis), this);
  AddRadio(filters_, Extras(), tr("只显示控制器全局参数"), int(RegisterFilter::kGlobal), this);
  connect(filters_, &QButtonGroup::idClicked, this, [this](int id) {
    chooser_.SetFilter(RegisterFilter(id));
    ShowRows();
  });
  ShowRows();
}

// ==================================================================== one call each

bool ChooseFile(PageContext& context, QWidget* parent, ChooserFileType type, FilePurpose purpose, std::string& name,
                ChooserFileType* chosen_type) {
  // The popup lives on the stack; its result is read out before it is destroyed at return.
  CPopup_File popup(context, type, purpose, parent);
  // Any end other than acceptance, including cancel and closing the window, returns false and
  // leaves name and chosen_type as they were.
  if (popup.exec() != QDialog::Accepted) return false;
  name = popup.Name();
  // chosen_type is optional; when it is null only the name is returned.
  if (chosen_type != nullptr) *chosen_type = popup.Type();
  return true;
}

bool ChooseVariable(PageContext& context, QWidget* parent, int& id) {
  CPopup_Gvar popup(context, parent);
  if (popup.exec() != QDialog::Accepted) return false;
  id = popup.Id();
  return true;
}

bool ChooseRegister(PageContext& context, QWidget* parent, int& id) {
  CPopup_SetQOR popup(context, parent);
  if (popup.exec() != QDialog::Accepted) return false;
  id = popup.Id();
  return true;
}

}  // namespace zel
