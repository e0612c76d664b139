/*
 * Builds the register page and the slave-device page and wires their widgets to their presenters.
 * A user action goes to the presenter, which returns a request holding a message line and a send
 * flag. When the flag is set, the page hands the link a work lambda and a completion lambda. Both
 * lambdas capture the same shared_ptr, which carries the result from the first to the second after
 * the constructor or handler has returned. The register page also fills an axis-position table on
 * each poll.
 */
#include "ui/diagnosis/hand_reg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>

#include <memory>

#include "link/commands.h"
#include "link/register_map.h"
#include "link/register_script.h"
#include "services/workspace.h"
#include "ui/choosers/model_in_use.h"
#include "ui/link_client.h"
#include "ui/palette.h"
#include "ui/qt_text.h"
#include "ui/styled_controls.h"

namespace zel {

namespace {

// Every page button is 34 px high; the width defaults to 120.
CMyButton* MakeButton(const char* text, QWidget* parent, int width = 120) {
  auto* button = new CMyButton(DiagTr(text), parent);
  button->setFixedSize(width, 34);
  return button;
}

// Used for the register name and address, which only the presenter fills in, through ShowChoice.
QLineEdit* ReadOnlyField(QWidget* parent) {
  auto* field = new CMyEdit(parent);
  field->setReadOnly(true);
  field->setFixedWidth(180);
  return field;
}

QListWidget* MakeMessages(QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setFont(SongFont(17));
  return list;
}

// Scrolls after each line so the newest message stays visible.
void Append(QListWidget* list, const std::string& line) {
  list->addItem(Utf8(line));
  list->scrollToBottom();
}

}  // namespace

// ---- CHandZelReg ------------------------------------------------------------------------------------

CHandZelReg::CHandZelReg(PageContext& context, const QString& label, QWidget* parent)
    : CDiagPage(context, label, parent, kRegisterPollMs),
      presenter_(CountsInUse(context).axes, context.workspace->Path("\\data\\d13.dat")) {
  auto* top = new QHBoxLayout;
  auto* form = new QGridLayout;
  form->setHorizontalSpacing(10);
  form->setVerticalSpacing(8);
  // The list is editable with NoInsert, so typing never adds items; the typed text reaches the
  // presenter through textEdited below.
  register_ = new XPComboBox(Content());
  register_->setEditable(true);
  register_->setInsertPolicy(QComboBox::NoInsert);
  register_->setFixedWidth(180);
  // Items are added in the presenter's entry order, so a combo index equals an entry row, which
  // Choose(index) relies on.
  for (size_t row = 0; row < presenter_.Entries().size(); ++row) register_->addItem(Utf8(presenter_.EntryName(int(row))));
  name_ = ReadOnlyField(Content());
  address_ = ReadOnlyField(Content());
  width_ = new XPComboBox(Content());
  // List index i stands for presenter width i+1: "16" is 1, "32" is 2, "48" is 3 (see SetWidth and
  // ShowChoice).
  width_->addItems({QStringLiteral("16"), QStringLiteral("32"), QStringLiteral("48")});
  axis_ = new XPComboBox(Content());
  // The list index is the axis number, which SetAxis receives unchanged.
  for (int axis = 0; axis < presenter_.Axes(); ++axis) axis_->addItem(DiagTr("轴%1").arg(axis));
  value_ = new CMyEdit(Content());
  value_->setFixedWidth(180);
  value_->setText(QStringLiteral("0"));
  // Each pair becomes one grid row, with the label in column 0 and the widget in column 1; the
  // buttons go in the row after the last pair and span both columns.
  const std::pair<const char*, QWidget*> rows[] = {{"选择寄存器：", register_}, {"寄存器名称：", name_},
                                                   {"寄存器地址：", address_},  {"宽度：", width_},
                                                   {"轴号：", axis_},           {"数据：", value_}};
  int row = 0;
  for (const auto& [text, widget] : rows) {
    form->addWidget(new QLabel(DiagTr(text), Content()), row, 0);
    form->addWidget(widget, row, 1);
    ++row;
  }
  auto* buttons = new QHBoxLayout;
  read_ = MakeButton("读参数", Content());
  write_ = MakeButton("写参数", Content());
  clear_ = MakeButton("清空显示", Content());
  for (CMyButton* b : {read_, write_, clear_}) buttons->addWidget(b);
  form->addLayout(buttons, row, 0, 1, 2);
  top->addLayout(form);

  // One row per axis; column 0 holds a fixed label and Poll fills column 1.
  positions_ = MakeTable(Content(), {DiagTr("轴号"), DiagTr("位置")}, presenter_.Axes());
  for (int axis = 0; axis < presenter_.Axes(); ++axis) SetTextCell(positions_, axis, 0, DiagTr("轴%1").arg(axis));
  top->addWidget(positions_, 1);

  auto* box = new QVBoxLayout;
  commands_ = new QPlainTextEdit(Content());
  commands_->setPlaceholderText(DiagTr(RegisterPresenter::kCommandHint));
  commands_->setPlainText(Utf8(presenter_.LoadCommands()));
  commands_->setFont(SongFont(17));
  box->addWidget(commands_, 1);
  run_ = MakeButton("执行指令", Content());
  box->addWidget(run_);
  top->addLayout(box, 1);
  Layout()->addLayout(top, 1);
  messages_ = MakeMessages(Content());
  Layout()->addWidget(messages_, 1);

  // activated fires only on user choice, so the programmatic index changes in ShowChoice do not
  // loop back into the presenter.
  connect(register_, &QComboBox::activated, this, [this](int index) {
    presenter_.Choose(index);
    ShowChoice();
  });
  // textEdited ignores setText calls, so only real typing reaches Type.
  connect(register_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    presenter_.Type(text.toStdString());
    ShowChoice();
  });
  connect(width_, &QComboBox::activated, this, [this](int index) { presenter_.SetWidth(index + 1); });
  connect(axis_, &QComboBox::activated, this, [this](int index) { presenter_.SetAxis(index); });
  connect(read_, &QPushButton::clicked, this, [this] { Exchange(false); });
  connect(write_, &QPushButton::clicked, this, [this] { Exchange(true); });
  connect(clear_, &QPushButton::clicked, this, [this] {
    presenter_.ClearLines();
    messages_->clear();
  });
  // The commands are saved even when there is no link, because the save comes before the link
  // check.
  connect(run_, &QPushButton::clicked, this, [this] {
    const std::string text = commands_->toPlainText().toStdString();
    presenter_.SaveCommands(text);
    if (!context_.link) return;
    // Shared, so the work lambda can collect output lines and the completion lambda can show them
    // after this handler returns.
    auto lines = std::make_shared<std::vector<std::string>>();
    context_.link->Run(
        this,
        [text, lines](LinkSession& s) {
          RunRegisterCommands(s, text, [lines](const std::string& line) { lines->push_back(line); });
        },
        [this, lines] {
          // Goes through AddLine, so each line is also kept by the presenter, not just the list.
          for (const std::string& line : *lines) AddLine(line);
        });
  });
  // Fills the name, address and width for the presenter's starting choice before any user action.
  ShowChoice();
  ShowsPolledValues({positions_});
}

// Maps the width back to a list index, e.g. Width() 2 selects "32".
void CHandZelReg::ShowChoice() {
  name_->setText(Utf8(presenter_.NameField()));
  address_->setText(Utf8(presenter_.AddressField()));
  width_->setCurrentIndex(presenter_.Width() - 1);
}

// Keeps the presenter's record and the list in step; the clear button empties both.
void CHandZelReg::AddLine(const std::string& line) {
  presenter_.AddLine(line);
  Append(messages_, line);
}

// The presenter validates and builds the request. Its line, such as a rejection, is shown before
// anything is sent, and nothing goes out when send is false.
void CHandZelReg::Exchange(bool write) {
  const RegisterPresenter::Request request =
      write ? presenter_.Write(Connected(), value_->text().toStdString()) : presenter_.Read(Connected());
  if (!request.line.empty()) AddLine(request.line);
  if (!request.send) return;
  // Read once here, so later edits to the name field do not change the job already queued.
  const std::string name = presenter_.NameField();
  auto line = std::make_shared<std::string>();
  context_.link->Run(
      this, [request, name, line](LinkSession& s) { *line = RegisterPresenter::Run(s, request, name); },
      [this, line] { AddLine(*line); });
}

void CHandZelReg::Poll() {
  using Pulses = std::vector<int32_t>;
  PollRead<Pulses>(ReadAxisPulsePositions, [this](const Pulses& pulses) {
    // Bounded by both the axis count and the reply length, so a short reply leaves the remaining
    // rows unchanged.
    for (int axis = 0; axis < presenter_.Axes() && size_t(axis) < pulses.size(); ++axis)
      SetTextCell(positions_, axis, 1, Utf8(AxisPositionText(pulses[size_t(axis)])));
  });
}

// ---- CHandSlave -------------------------------------------------------------------------------------

CHandSlave::CHandSlave(PageContext& context, const QString& label, QWidget* parent)
    : CDiagPage(context, label, parent, kDiagnosisPollMs), presenter_(context.workspace->Folder()) {
  Layout()->addWidget(new QLabel(DiagTr(SlavePresenter::kCaption), Content()));
  auto* form = new QGridLayout;
  form->setHorizontalSpacing(10);
  form->setVerticalSpacing(8);
  device_ = new XPComboBox(Content());
  device_->setFixedWidth(220);
  for (const std::string& name : presenter_.Devices()) device_->addItem(Utf8(name));
  slave_ = new XPComboBox(Content());
  // List index i stands for address kFirstSlaveAddress + i; Exchange adds the offset back.
  for (int a = SlavePresenter::kFirstSlaveAddress; a <= SlavePresenter::kLastSlaveAddress; ++a)
    slave_->addItem(QString::number(a));
  form->addWidget(new QLabel(DiagTr("从站设备："), Content()), 0, 0);
  form->addWidget(device_, 0, 1);
  form->addWidget(new QLabel(DiagTr("从机地址："), Content()), 0, 2);
  form->addWidget(slave_, 0, 3);
  kinds_ = new QButtonGroup(this);
  // The radio id k, the combo in registers_[k] and kKinds[k] all share the position k.
  for (int k = 0; k < 4; ++k) {
    auto* radio = new QRadioButton(DiagTr(SlavePresenter::KindLabel(SlavePresenter::kKinds[k])), Content());
    kinds_->addButton(radio, k);
    auto* list = new XPComboBox(Content());
    list->setFixedWidth(160);
    registers_.push_back(list);
    form->addWidget(radio, 1 + k, 0);
    form->addWidget(list, 1 + k, 1);
  }
  // The group is exclusive, so once one kind is checked, checkedId never returns -1 and Exchange
  // can index kKinds directly.
  kinds_->button(1)->setChecked(true);
  types_ = new QButtonGroup(this);
  auto* whole = new QRadioButton(DiagTr("整型"), Content());
  auto* real = new QRadioButton(DiagTr("单精度浮点型"), Content());
  types_->addButton(whole, 0);
  types_->addButton(real, 1);
  // Id 0 is integer and id 1 is float; Exchange tests for id 1.
  whole->setChecked(true);
  form->addWidget(new QLabel(DiagTr("数据类型："), Content()), 5, 0);
  form->addWidget(whole, 5, 1);
  form->addWidget(real, 5, 2);
  data_ = new CMyEdit(Content());
  data_->setFixedWidth(160);
  data_->setText(QStringLiteral("0"));
  form->addWidget(new QLabel(DiagTr("数据："), Content()), 6, 0);
  form->addWidget(data_, 6, 1);
  // The empty stretch column keeps the controls packed to the left.
  form->setColumnStretch(4, 1);
  Layout()->addLayout(form);
  auto* buttons = new QHBoxLayout;
  write_ = MakeButton("写数据", Content());
  read_ = MakeButton("读数据", Content());
  clear_ = MakeButton("清空显示", Content());
  for (CMyButton* b : {write_, read_, clear_}) buttons->addWidget(b);
  buttons->addStretch(1);
  Layout()->addLayout(buttons);
  messages_ = MakeMessages(Content());
  Layout()->addWidget(messages_, 1);

  // currentIndexChanged also fires on programmatic changes, so every device change refills the
  // register lists.
  connect(device_, &QComboBox::currentIndexChanged, this, [this] { FillDevice(); });
  connect(write_, &QPushButton::clicked, this, [this] { Exchange(true); });
  connect(read_, &QPushButton::clicked, this, [this] { Exchange(false); });
  // Only the list is cleared, because this page keeps its messages only in the list widget.
  connect(clear_, &QPushButton::clicked, messages_, &QListWidget::clear);
  // Fills the lists for the device that is current at start-up.
  FillDevice();
}

// Each kind's list is cleared and refilled from the chosen device. An item shows "R-address
// (width)", e.g. address 40 with width 2 shows "R-40 (2)", and its data holds the address.
void CHandSlave::FillDevice() {
  presenter_.ChooseDevice(device_->currentText().toStdString());
  for (int k = 0; k < 4; ++k) {
    QComboBox* list = registers_[size_t(k)];
    list->clear();
    for (const SlavePresenter::Register& reg : presenter_.Registers(SlavePresenter::kKinds[k]))
      list->addItem(QStringLiteral("R-%1 (%2)").arg(reg.address).arg(reg.width), reg.address);
  }
}

void CHandSlave::Exchange(bool write) {
  const int k = kinds_->checkedId();
  const SlaveRegisterKind kind = SlavePresenter::kKinds[k];
  // The combo index matches Registers(kind), because FillDevice adds items in that order. An empty
  // list gives -1, which the check below rejects.
  const int index = registers_[size_t(k)]->currentIndex();
  const auto& registers = presenter_.Registers(kind);
  if (index < 0 || size_t(index) >= registers.size()) return;
  const int slave = slave_->currentIndex() + SlavePresenter::kFirstSlaveAddress;
  const bool real = types_->checkedId() == 1;
  const SlavePresenter::Request request =
      write ? presenter_.Write(slave, kind, registers[size_t(index)], real, data_->text().toStdString())
            : presenter_.Read(slave, kind, registers[size_t(index)], real);
  // An unsent request's line is the presenter's message, shown at once.
  if (!request.send) {
    Append(messages_, request.line);
    return;
  }
  if (!context_.link) return;
  // On the link worker; dropped with the page's other jobs when the page goes.
  auto line = std::make_shared<std::string>();
  context_.link->Run(
      this, [request, line](LinkSession& s) { *line = SlavePresenter::Run(s, request); },
      [this, line] { Append(messages_, *line); });
}

}  // namespace zel
