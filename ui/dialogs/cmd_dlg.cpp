/*
 * Implements the editor view base and the Form builder. Each Form method creates a widget in
 * container_ and connects its user signal so that it writes the bound presenter member and then
 * calls owner_.Changed(). It also registers a refresher that writes the member back into the
 * widget, and Add puts the widget in the next grid row. Refresh runs all refreshers in
 * registration order with refreshing_ set, so Changed and the table's itemChanged ignore updates
 * made during the redraw. The lambdas hold the bound members by reference, so the presenter and
 * the Form must outlive the widgets.
 */
#include "ui/dialogs/cmd_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/choosers/choosers.h"
#include "ui/page_context.h"
#include "ui/popup.h"
#include "ui/qt_text.h"

namespace zel {

namespace {

MessageTitle TitleOf(CheckTitle title) {
  // kNotice, and any value not listed, map to Notice.
  switch (title) {
    case CheckTitle::kWarning: return MessageTitle::Warning;
    case CheckTitle::kError: return MessageTitle::Error;
    case CheckTitle::kNotice: break;
  }
  return MessageTitle::Notice;
}

}  // namespace

// ---- CMyCmdDlg

CMyCmdDlg::CMyCmdDlg(PageContext& context, InstructionEditor& editor, QWidget* parent)
    : QWidget(parent), form_(*this, this), context_(context), editor_(editor) {
  // The view paints its own palette background instead of showing the scroll area behind it.
  setAutoFillBackground(true);
}

void CMyCmdDlg::Refresh() {
  refreshing_ = true;
  for (const auto& refresh : refreshers_) refresh();
  refreshing_ = false;
}

void CMyCmdDlg::Changed() {
  // Every user edit redraws all controls, so visibility and dependent lists follow at once.
  if (!refreshing_) Refresh();
}

QStringList CMyCmdDlg::AxisNames() const {
  QStringList names;
  // Name k is axis k, so a list index is an axis number.
  for (int k = 0; k < OfferedAxes(editor_.Env()); ++k) names << Utf8(AxisName(editor_.Env(), k));
  return names;
}

void CMyCmdDlg::ShowMessage(const std::string& text, CheckTitle title) {
  context_.messages->Show(this, DlgTr(text), TitleOf(title));
}

// ---- Form

Form::Form(CMyCmdDlg& owner, QWidget* container)
    : owner_(owner), container_(container), grid_(new QGridLayout(container)) {
  grid_->setContentsMargins(8, 8, 8, 8);
  grid_->setHorizontalSpacing(8);
  grid_->setVerticalSpacing(6);
  // Column 1 takes the spare width, and the labels in column 0 keep their size.
  grid_->setColumnStretch(1, 1);
}

QWidget* Form::Add(const char* label, QWidget* widget) {
  // A null or empty label makes the widget span both columns. A labelled widget keeps its label as
  // a property so that ShowWhen can hide the two together.
  if (label != nullptr && *label != '\0') {
    auto* text = new QLabel(DlgTr(label), container_);
    grid_->addWidget(text, row_, 0);
    grid_->addWidget(widget, row_, 1);
    widget->setProperty("zel_row_label", QVariant::fromValue<QObject*>(text));
  } else {
    grid_->addWidget(widget, row_, 0, 1, 2);
  }
  // Rows appear in the order the Form methods are called.
  ++row_;
  return widget;
}

QLabel* Form::Caption(const char* text) {
  auto* label = new QLabel(DlgTr(text), container_);
  label->setWordWrap(true);
  label->setObjectName("caption");
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  Add(nullptr, label);
  return label;
}

QLabel* Form::Note(const char* text) {
  auto* label = new QLabel(DlgTr(text), container_);
  label->setWordWrap(true);
  Add(nullptr, label);
  return label;
}

QLabel* Form::Note(const std::function<std::string()>& text) {
  auto* label = new QLabel(container_);
  label->setWordWrap(true);
  // The text is recomputed on every refresh, with CRLF line ends turned into LF.
  owner_.AddRefresher([label, text] { label->setText(DlgTr(text()).replace("\r\n", "\n")); });
  Add(nullptr, label);
  return label;
}

QLineEdit* Form::Text(const char* label, std::string& field, bool digits_only) {
  auto* edit = new QLineEdit(container_);
  // The validator accepts only digits, and an empty field counts as valid.
  if (digits_only) edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
  // textEdited fires only for user typing, so the refresher's setText does not write back into the
  // field.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [this, &field](const QString& text) {
    field = text.toStdString();
    owner_.Changed();
  });
  owner_.AddRefresher([edit, &field] {
    const QString text = Utf8(field);
    // Changed redraws on each keystroke. Setting equal text would move the cursor to the end, so
    // the text is set only when it differs.
    if (edit->text() != text) edit->setText(text);
  });
  Add(label, edit);
  return edit;
}

QComboBox* Form::Choice(const char* label, int& field, const QStringList& items) {
  return Choice(label, [&field] { return field; }, [&field](int index) { field = index; }, items);
}

QComboBox* Form::Choice(const char* label, std::function<int()> get, std::function<void(int)> set,
                        const QStringList& items, std::function<QStringList()> items_now) {
  auto* combo = new QComboBox(container_);
  combo->addItems(items);
  QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), combo, [this, set](int index) {
    set(index);
    owner_.Changed();
  });
  owner_.AddRefresher([combo, get, items_now] {
    QSignalBlocker block(combo);
    // The list is refilled only when its entries differ from items_now(). clear() drops the
    // selection, and the index is set again below.
    if (items_now) {
      const QStringList items = items_now();
      QStringList shown;
      for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
      if (shown != items) {
        combo->clear();
        combo->addItems(items);
      }
    }
    const int index = get();
    // An out-of-range value shows no selection; for example, 5 with three items gives -1.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
  });
  Add(label, combo);
  return combo;
}

// The axis names are taken once, when the list is built.
QComboBox* Form::Axis(const char* label, int& field) { return Choice(label, field, owner_.AxisNames()); }

QCheckBox* Form::Check(const char* text, bool& field) {
  auto* box = new QCheckBox(DlgTr(text), container_);
  QObject::connect(box, &QCheckBox::clicked, box, [this, &field](bool on) {
    field = on;
    owner_.Changed();
  });
  owner_.AddRefresher([box, &field] {
    QSignalBlocker block(box);
    box->setChecked(field);
  });
  Add(nullptr, box);
  return box;
}

QWidget* Form::Radios(const char* label, int& field, const std::vector<const char*>& texts, bool vertical) {
  return Radios(label, [&field] { return field; }, [&field](int id) { field = id; }, texts, vertical);
}

QWidget* Form::Radios(const char* label, std::function<int()> get, std::function<void(int)> set,
                      const std::vector<const char*>& texts, bool vertical) {
  auto* panel = new QWidget(container_);
  QBoxLayout* layout = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(panel))
                                : static_cast<QBoxLayout*>(new QHBoxLayout(panel));
  layout->setContentsMargins(0, 0, 0, 0);
  auto* group = new QButtonGroup(panel);
  for (size_t i = 0; i < texts.size(); ++i) {
    auto* radio = new QRadioButton(DlgTr(texts[i]), panel);
    // Each radio's id is its index in texts.
    group->addButton(radio, int(i));
    layout->addWidget(radio);
  }
  if (!vertical) layout->addStretch(1);
  QObject::connect(group, &QButtonGroup::idClicked, panel, [this, set](int id) {
    set(id);
    owner_.Changed();
  });
  owner_.AddRefresher([group, get] {
    // No radio is checked when the value is none of them.
    const int value = get();
    // An exclusive group will not uncheck its checked button, so exclusivity is lifted while all
    // the buttons are set.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) {
      QSignalBlocker block(b);
      b->setChecked(group->id(b) == value);
    }
    group->setExclusive(true);
  });
  Add(label, panel);
  return panel;
}

QWidget* Form::Flag(const char* label, bool& field, const char* when_false, const char* when_true) {
  // Id 0 stands for false and id 1 for true.
  return Radios(label, [&field] { return field ? 1 : 0; }, [&field](int id) { field = id == 1; },
                {when_false, when_true});
}

QWidget* Form::Variable(const char* label, int& id, VariableStyle style, const char* button) {
  auto* panel = new QWidget(container_);
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* choose = new QPushButton(DlgTr(button), panel);
  choose->setAutoDefault(false);
  auto* shown = new QLabel(panel);
  shown->setObjectName("variable");
  layout->addWidget(choose);
  layout->addWidget(shown, 1);
  QObject::connect(choose, &QPushButton::clicked, panel, [this, &id] {
    // The id is worked on as a copy, so a cancelled chooser leaves the bound id unchanged.
    int chosen = id;
    if (ChooseVariable(owner_.Context(), &owner_, chosen)) {
      id = chosen;
      owner_.Refresh();
    }
  });
  // The label shows the id as VariableText renders it in the given style.
  owner_.AddRefresher([this, shown, &id, style] { shown->setText(Utf8(VariableText(owner_.Editor().Env(), id, style))); });
  Add(label, panel);
  return panel;
}

void Form::Value(const char* label, TypedValue& value, const char* when_constant, const char* when_variable,
                 VariableStyle style, const char* constant_label, bool digits_only) {
  // The constant row is built through a lambda, so it lands between the flag row and the chooser
  // row.
  ValueRows(label, value.from_variable, value.variable, when_constant, when_variable, style,
            [&] { return Text(constant_label, value.constant, digits_only); }, {});
}

void Form::Value(const char* label, ChosenValue& value, const char* when_constant, const char* when_variable,
                 VariableStyle style, const char* constant_label, const QStringList& entries,
                 std::function<bool()> shown) {
  ValueRows(label, value.from_variable, value.variable, when_constant, when_variable, style,
            [&] { return Choice(constant_label, value.constant, entries); }, std::move(shown));
}

void Form::ValueRows(const char* label, bool& from_variable, int& variable, const char* when_constant,
                     const char* when_variable, VariableStyle style, const std::function<QWidget*()>& constant_row,
                     std::function<bool()> shown) {
  QWidget* flag = Flag(label, from_variable, when_constant, when_variable);
  QWidget* constant = constant_row();
  QWidget* chooser = Variable("", variable, style);
  // Without shown, the flag row is always visible. With shown false, all three rows hide. With
  // shown true and from_variable false, the flag and constant rows show.
  if (shown) ShowWhen(flag, shown);
  ShowWhen(constant, [shown, &from_variable] { return (!shown || shown()) && !from_variable; });
  ShowWhen(chooser, [shown, &from_variable] { return (!shown || shown()) && from_variable; });
}

QWidget* Form::Program(const char* label, std::string& name) {
  auto* panel = new QWidget(container_);
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* choose = new QPushButton(DlgTr("程序选择"), panel);
  choose->setAutoDefault(false);
  auto* shown = new QLabel(panel);
  shown->setObjectName("program");
  layout->addWidget(choose);
  layout->addWidget(shown, 1);
  QObject::connect(choose, &QPushButton::clicked, panel, [this, &name] {
    std::string chosen = name;
    // The name changes only when the file chooser returns true.
    if (ChooseFile(owner_.Context(), &owner_, ChooserFileType::kProgram, FilePurpose::kChooseName, chosen)) {
      name = chosen;
      owner_.Refresh();
    }
  });
  owner_.AddRefresher([shown, &name] { shown->setText(Utf8(name)); });
  Add(label, panel);
  return panel;
}

QPushButton* Form::Action(const char* text, std::function<void()> act) {
  auto* button = new QPushButton(DlgTr(text), container_);
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, button, [this, act] {
    // act may change presenter fields that no control reports, so a full Refresh follows.
    act();
    owner_.Refresh();
  });
  Add(nullptr, button);
  return button;
}

QTableWidget* Form::AxisRows(const char* label, std::array<AxisRow, kAxisCountMax>* rows,
                             std::array<bool, kAxisCountMax>* ticks, const char* value_column) {
  const QStringList names = owner_.AxisNames();
  // There is one row per offered axis, with two columns when rows is given and one otherwise.
  auto* table = new QTableWidget(names.size(), rows ? 2 : 1, container_);
  QStringList headers{DlgTr("轴名称")};
  if (rows) headers << DlgTr(value_column);
  table->setHorizontalHeaderLabels(headers);
  table->verticalHeader()->hide();
  table->setColumnWidth(0, 100);
  if (rows) table->setColumnWidth(1, 140);
  table->horizontalHeader()->setStretchLastSection(true);
  for (int k = 0; k < names.size(); ++k) {
    auto* name = new QTableWidgetItem(names[k]);
    // Name cells can be ticked but not edited or selected. Value cells keep the default flags, so
    // they can be edited.
    name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    table->setItem(k, 0, name);
    if (rows) table->setItem(k, 1, new QTableWidgetItem);
  }
  // Four axes give 4×26+28 = 132 px; ten give 184 px, because at most six rows count.
  table->setMinimumHeight(std::min(int(names.size()), 6) * 26 + 28);
  QObject::connect(table, &QTableWidget::itemChanged, table, [this, rows, ticks](QTableWidgetItem* item) {
    // setCheckState and setText in the refresher emit itemChanged, so updates made during a redraw
    // are ignored.
    if (owner_.Refreshing()) return;
    // Row k is axis k and indexes both arrays.
    const size_t k = size_t(item->row());
    if (item->column() == 0) {
      const bool on = item->checkState() == Qt::Checked;
      if (rows) (*rows)[k].ticked = on;
      if (ticks) (*ticks)[k] = on;
    } else if (rows) {
      (*rows)[k].value = item->text().toStdString();
    }
    owner_.Changed();
  });
  owner_.AddRefresher([table, rows, ticks] {
    for (int k = 0; k < table->rowCount(); ++k) {
      // Reads rows when it is given, and ticks otherwise.
      const bool on = rows ? (*rows)[size_t(k)].ticked : (*ticks)[size_t(k)];
      table->item(k, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
      if (rows) table->item(k, 1)->setText(Utf8((*rows)[size_t(k)].value));
    }
  });
  Add(label, table);
  return table;
}

void Form::ShowWhen(QWidget* widget, std::function<bool()> visible) {
  // The label comes from the property Add set. Unlabelled rows have none, so only the widget is
  // toggled.
  auto* label = qobject_cast<QWidget*>(widget->property("zel_row_label").value<QObject*>());
  owner_.AddRefresher([widget, label, visible] {
    const bool on = visible();
    widget->setVisible(on);
    if (label) label->setVisible(on);
  });
}

// The stretch goes on the row after the last one, so the rows stay packed at the top.
void Form::Stretch() { grid_->setRowStretch(row_, 1); }

}  // namespace zel
