/*
 * Six hand diagnosis pages: inputs, outputs, axis pulses, errors, backlash compensation and
 * gantry. Each page builds its tables and controls in the constructor from the controller counts
 * in use and hands state and encoding to its presenter. In Poll, each page reads through PollRead,
 * lets the presenter apply the result, and redraws only the GridCell entries it returns. User
 * actions become Command callbacks run with the link session. The helpers at the top build the
 * shared buttons, fields, axis lists and the high/low legend.
 */
#include "ui/diagnosis/hand_pages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

#include "core/name_tables.h"
#include "link/commands.h"
#include "services/workspace.h"
#include "ui/choosers/model_in_use.h"
#include "ui/choosers/popup_jog.h"
#include "ui/diagnosis/traffic_window.h"
#include "ui/link_client.h"
#include "ui/palette.h"
#include "ui/qt_text.h"
#include "ui/styled_controls.h"

namespace zel {

namespace {

QString AxisName(PageContext& context, int axis) {
  // The axis index must lie within the factory settings' axis array; no bounds check is made here.
  return Utf8(context.workspace->Factory().usua.axis[size_t(axis)].axisName);
}

// An empty configured name falls back to the port number, so an unnamed input 5 shows as "5".
QString PortName(const std::string& name, int n) { return name.empty() ? QString::number(n) : Utf8(name); }

// The text is translated through DiagTr; buttons are 34 high and 150 wide unless a width is given.
CMyButton* MakePageButton(const char* text, QWidget* parent, int width = 150) {
  auto* button = new CMyButton(DiagTr(text), parent);
  button->setFixedSize(width, 34);
  return button;
}

QLineEdit* MakeField(const QString& text, QWidget* parent, int width = 120) {
  auto* field = new CMyEdit(parent);
  field->setText(text);
  field->setFixedWidth(width);
  return field;
}

QComboBox* MakeAxisList(PageContext& context, QWidget* parent, int axes) {
  auto* list = new XPComboBox(parent);
  // Items are added in axis order, so a list's currentIndex is the axis index itself.
  for (int axis = 0; axis < axes; ++axis) list->addItem(AxisName(context, axis));
  list->setFixedWidth(120);
  return list;
}

QLabel* MakeLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

// A legend row: a state sample and its meaning.
QHBoxLayout* Legend(QWidget* parent, const char* high, const char* low) {
  auto* row = new QHBoxLayout;
  // Two samples: a yellow filled circle for the high meaning and a pale hollow circle for the low
  // one, in the colours SetStateCell uses.
  for (auto [on, text] : {std::pair<bool, const char*>{true, high}, {false, low}}) {
    auto* sample = new QLabel(on ? QStringLiteral("●") : QStringLiteral("○"), parent);
    sample->setStyleSheet(on ? QStringLiteral("color: rgb(250,240,0);") : QStringLiteral("color: rgb(190,215,240);"));
    row->addWidget(sample);
    row->addWidget(new QLabel(DiagTr(text), parent));
    row->addSpacing(24);
  }
  row->addStretch(1);
  return row;
}

}  // namespace

// ---- CHandIn ---------------------------------------------------------------------------------------

CHandIn::CHandIn(PageContext& context, const QString& label, QWidget* parent)
    : CDiagPage(context, label, parent, kDiagnosisPollMs), presenter_(CountsInUse(context).axes) {
  const ControllerCounts counts = CountsInUse(context);
  // Inputs wrap into a second name/state column pair after 16. For example, input 21 goes to row
  // 5, with its name in column 2 and its state in column 3.
  inputs_ = MakeTable(Content(), {DiagTr("端口号"), DiagTr("状态"), DiagTr("端口号"), DiagTr("状态")}, 16);
  for (int n = 0; n < InputsPresenter::kInputs; ++n) {
    SetTextCell(inputs_, n % 16, (n / 16) * 2, PortName(context.workspace->Names().InputName(n), n));
    SetStateCell(inputs_, n % 16, (n / 16) * 2 + 1, false);
  }
  // A model with 16 inputs or fewer shows only the first pair of columns.
  for (int c = 2; c < 4; ++c) inputs_->setColumnHidden(c, counts.inputs <= 16);
  // Fitted after the columns are hidden; all 16 rows stay visible.
  FitRows(inputs_);
  Layout()->addWidget(inputs_);
  // One row per axis: the name, then five flag columns.
  axes_ = MakeTable(Content(),
                    {DiagTr("轴名称"), DiagTr("正限位"), DiagTr("负限位"), DiagTr("零点"), DiagTr("报警"), DiagTr("到位")},
                    presenter_.Axes());
  for (int axis = 0; axis < presenter_.Axes(); ++axis) {
    SetTextCell(axes_, axis, 0, AxisName(context, axis));
    for (int c = 1; c < 6; ++c) SetStateCell(axes_, axis, c, false);
  }
  FitRows(axes_);
  Layout()->addWidget(axes_);
  Layout()->addLayout(Legend(Content(), InputsPresenter::kHighLegend, InputsPresenter::kLowLegend));
  Layout()->addStretch(1);
  ShowsPolledValues({inputs_, axes_});
}

bool CHandIn::InputShownHigh(int n) const {
  // Uses the same row and column mapping as the constructor. It is false when the cell has no item
  // or its stored state is not high.
  const QTableWidgetItem* item = inputs_->item(n % 16, (n / 16) * 2 + 1);
  return item && item->data(Qt::UserRole).toBool();
}

void CHandIn::Poll() {
  // A failed poll changes nothing.
  PollRead<InputsPresenter::Poll>(InputsPresenter::Read, [this](const InputsPresenter::Poll& poll) {
    // A cell in row 0 is input bit cell.column. Any other row is axis row-1, with its flag in
    // table column cell.column+1. For example, {row 3, column 2} marks axes_ row 2, column 3.
    for (const GridCell& cell : presenter_.Apply(poll)) {
      if (cell.row == 0)
        SetStateCell(inputs_, cell.column % 16, (cell.column / 16) * 2 + 1, presenter_.InputHigh(cell.column));
      else
        SetStateCell(axes_, cell.row - 1, cell.column + 1, presenter_.AxisFlag(cell.row - 1, cell.column));
    }
  });
}

// ---- CHandOut --------------------------------------------------------------------------------------

CHandOut::CHandOut(PageContext& context, const QString& label, QWidget* parent)
    : CDiagPage(context, label, parent, kDiagnosisPollMs),
      presenter_(CountsInUse(context).outputs, context.workspace->MomentaryOutputs()),
      releases_(new QObject(this)) {
  auto* modes = new QHBoxLayout;
  modes_ = new QButtonGroup(this);
  auto* latch = new QRadioButton(DiagTr("锁定"), Content());
  auto* momentary = new QRadioButton(DiagTr("点动"), Content());
  // The button ids are the OutputMode values, so idClicked can turn an id straight back into a
  // mode.
  modes_->addButton(latch, int(OutputMode::kLatch));
  modes_->addButton(momentary, int(OutputMode::kMomentary));
  (presenter_.Mode() == OutputMode::kLatch ? latch : momentary)->setChecked(true);
  modes->addWidget(latch);
  modes->addWidget(momentary);
  modes->addStretch(1);
  Layout()->addLayout(modes);
  connect(modes_, &QButtonGroup::idClicked, this, [this](int id) {
    // Any held output is released before switching. OutputHoldMode is sent only when ChooseMode
    // reports that the mode changed.
    Send(presenter_.Release());
    if (presenter_.ChooseMode(OutputMode(id))) Command([](LinkSession& s) { return OutputHoldMode(s); });
  });

  auto* grid = new QGridLayout;
  grid->setSpacing(6);
  // Buttons are laid out six per row, so output 13 sits in row 2, column 1. Buttons at or beyond
  // the model's output count are created but hidden.
  for (int n = 0; n < OutputsPresenter::kOutputs; ++n) {
    auto* button = new CMyButton(PortName(context.workspace->Names().OutputName(n), n), Content());
    button->setObjectName(QStringLiteral("out%1").arg(n));
    button->setFixedSize(150, 40);
    button->setVisible(n < presenter_.Outputs());
    grid->addWidget(button, n / 6, n % 6);
    // Both click and press go to the presenter; Send drops any switch whose output is negative, so
    // the presenter can answer either event with no change.
    connect(button, &QPushButton::clicked, this, [this, n] { Send(presenter_.Click(n)); });
    connect(button, &QPushButton::pressed, this, [this, n] { Send(presenter_.Press(n)); });
    // Released wherever the mouse went up: the held output goes off.
    connect(button, &QPushButton::released, this, [this] { Send(presenter_.Release()); });
    // The index in buttons_ equals the output number, which ShowStates relies on.
    buttons_.push_back(button);
  }
  Layout()->addLayout(grid);
  Layout()->addStretch(1);
  ShowsPolledValues(std::vector<QWidget*>(buttons_.begin(), buttons_.end()));
}

void CHandOut::Send(const OutputSwitch& change) {
  // A negative output means the presenter has nothing to switch.
  if (change.output < 0) return;
  // Commands that set state 0 carry releases_ as their third argument; all others pass nullptr.
  Command([change](LinkSession& s) { return SetOutput(s, uint16_t(change.output), change.state); }, {},
          change.state == 0 ? releases_ : nullptr);
}

void CHandOut::ShowStates(const std::vector<int>& changed) {
  // Each changed index from the presenter must be a valid output number into buttons_.
  for (int n : changed) buttons_[size_t(n)]->SetSelected(presenter_.On(n));
}

void CHandOut::Poll() {
  using Words = std::array<uint16_t, 3>;
  // The outputs arrive as three words; the presenter returns the outputs whose state changed.
  PollRead<Words>(ReadOutputs, [this](const Words& words) { ShowStates(presenter_.Apply(words)); });
}

// Leaving the page releases any output still held.
void CHandOut::Hidden() { Send(presenter_.Release()); }

void CHandOut::changeEvent(QEvent* event) {
  // Losing activation also releases, so a held output goes off when another window takes focus
  // while the mouse is down; the base handler still runs afterwards.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) Send(presenter_.Release());
  CDiagPage::changeEvent(event);
}

void CHandOut::closeEvent(QCloseEvent* event) {
  // Closing releases first, then lets the base handle the event.
  Send(presenter_.Release());
  CDiagPage::closeEvent(event);
}

void CHandOut::mouseReleaseEvent(QMouseEvent* event) {
  // A mouse release anywhere on the page also releases the held output.
  Send(presenter_.Release());
  CDiagPage::mouseReleaseEvent(event);
}

// ---- CHandAxis -------------------------------------------------------------------------------------

CHandAxis::CHandAxis(PageContext& context, const QString& label, QWidget* parent)
    : CDiagPage(context, label, parent, kDiagnosisPollMs), presenter_(CountsInUse(context).axes) {
  // One row per axis plus a last row for the handwheel.
  table_ = MakeTable(Content(), {DiagTr("轴名称"), DiagTr("指令脉冲"), DiagTr("反馈脉冲"), DiagTr("逻辑脉冲")},
                     presenter_.Axes() + 1);
  for (int axis = 0; axis < presenter_.Axes(); ++axis) SetTextCell(table_, axis, 0, AxisName(context, axis));
  SetTextCell(table_, presenter_.Axes(), 0, DiagTr("手轮"));
  FitRows(table_);
  Layout()->addWidget(table_);
  auto* buttons = new QHBoxLayout;
  jog_ = MakePageButton("点动控制", Content());
  buttons->addWidget(jog_);
  buttons->addStretch(1);
  Layout()->addLayout(buttons);
  Layout()->addStretch(1);
  connect(jog_, &QPushButton::clicked, this, [this] { OpenJogPopup(context_, this); });
  ShowsPolledValues({table_});
}

void CHandAxis::Poll() {
  PollRead<AxesPresenter::Poll>(AxesPresenter::Read, [this](const AxesPresenter::Poll& poll) {
    // Presenter columns map one to one onto the three pulse columns after the name.
    for (const GridCell& cell : presenter_.Apply(poll))
      SetTextCell(table_, cell.row, cell.column + 1, Utf8(presenter_.Text(cell.row, cell.column)));
  });
}

// ---- CHandErr --------------------------------------------------------------------------------------

CHandErr::CHandErr(PageContext& context, const QString& label, QWidget* parent)
    : CDiagPage(context, label, parent, kDiagnosisPollMs), presenter_(CountsInUse(context).axes) {
  QStringList headers{DiagTr("轴名称")};
  // Flag column titles come from the presenter, so the column count follows its axis columns.
  for (const auto& column : ErrorsPresenter::AxisColumns()) headers << Utf8(column.name);
  axes_ = MakeTable(Content(), headers, presenter_.Axes());
  for (int axis = 0; axis < presenter_.Axes(); ++axis) {
    SetTextCell(axes_, axis, 0, AxisName(context, axis));
    // Every flag starts off until the first successful poll.
    for (int c = 1; c < headers.size(); ++c) SetStateCell(axes_, axis, c, false);
  }
  FitRows(axes_);
  Layout()->addWidget(axes_);
  QStringList system;
  for (const auto& column : ErrorsPresenter::SystemColumns()) system << Utf8(column.name);
  // A single row with no name column, so its state cells start at column 0.
  system_ = MakeTable(Content(), system, 1);
  FitRows(system_);
  for (int c = 0; c < system.size(); ++c) SetStateCell(system_, 0, c, false);
  Layout()->addWidget(system_);

  auto* counters = new QHBoxLayout;
  counters->addWidget(new QLabel(DiagTr("错误码："), Content()));
  code_ = new QLabel(QStringLiteral("0x00000000"), Content());
  code_->setMinimumWidth(120);
  counters->addWidget(code_);
  counters->addSpacing(30);
  counters->addWidget(new QLabel(DiagTr("通信纠错次数："), Content()));
  corrections_ = new QLabel(QStringLiteral("0"), Content());
  corrections_->setMinimumWidth(60);
  counters->addWidget(corrections_);
  counters->addWidget(new QLabel(DiagTr("(当纠错次数不为0时，表示串口通信不稳定)"), Content()));
  counters->addStretch(1);
  traffic_ = MakePageButton("通信记录", Content());
  counters->addWidget(traffic_);
  Layout()->addLayout(counters);
  connect(traffic_, &QPushButton::clicked, this, [this] { OpenTrafficWindow(context_, this); });

  Layout()->addLayout(Legend(Content(), "表示已发生对应的错误", "表示对应的错误没有发生"));
  QString meanings;
  // Each meaning ends with a newline, and trimmed() drops the last one.
  for (const char* meaning : ErrorsPresenter::Meanings()) meanings += DiagTr(meaning) + QLatin1Char('\n');
  auto* notes = MakeLabel(meanings.trimmed(), Content());
  notes->setFont(SongFont(16));
  // A stretch factor of 1 lets the notes take the remaining height.
  Layout()->addWidget(notes, 1);
  ShowsPolledValues({axes_, system_, code_, corrections_});
}

void CHandErr::Poll() {
  PollRead<ErrorsPresenter::Poll>(ErrorsPresenter::Read, [this](const ErrorsPresenter::Poll& poll) {
    for (const GridCell& cell : presenter_.Apply(poll))
      SetStateCell(axes_, cell.row, cell.column + 1, presenter_.Error(cell.row, cell.column));
    // Exactly the column equal to MarkedSystemColumn is lit; a value outside 0 to columnCount-1
    // leaves every system flag off.
    for (int c = 0; c < system_->columnCount(); ++c) SetStateCell(system_, 0, c, c == presenter_.MarkedSystemColumn());
    // An empty code text keeps the last code shown.
    if (!presenter_.CodeText().empty()) code_->setText(Utf8(presenter_.CodeText()));
    // The corrections count is rewritten on every successful poll.
    corrections_->setText(Utf8(presenter_.CorrectionsText()));
  });
}

// ---- CHandCompen -----------------------------------------------------------------------------------

CHandCompen::CHandCompen(PageContext& context, const QString& label, QWidget* parent)
    : CDiagPage(context, label, parent, kDiagnosisPollMs),
      presenter_(context.workspace->Factory(), CountsInUse(context).axes) {
  Layout()->addWidget(new QLabel(DiagTr(CompensationPresenter::kCaption), Content()));
  table_ = MakeTable(Content(), {DiagTr("轴名称"), DiagTr("指令位置"), DiagTr("反馈位置"), DiagTr("逻辑位置")},
                     presenter_.Axes());
  for (int axis = 0; axis < presenter_.Axes(); ++axis) SetTextCell(table_, axis, 0, AxisName(context, axis));
  FitRows(table_);
  Layout()->addWidget(table_);

  // Default-constructed Fields give the initial texts and enable state; the same struct is filled
  // from the fields when Set is pressed.
  const CompensationPresenter::Fields defaults;
  const std::pair<const char*, std::string> fields[] = {
      {"补偿起始速度", defaults.start},        {"补偿终止速度", defaults.end},
      {"补偿最高速度", defaults.max},          {"补偿加速度", defaults.acceleration},
      {"补偿减速度", defaults.deceleration},    {"间隙补偿距离", defaults.distance}};
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(12);
  int n = 0;
  // Three fields per row, each a label in an even column followed by its field. For example, the
  // fifth field (n=4) has its label at row 1, column 2 and its field at row 1, column 3.
  for (const auto& [name, value] : fields) {
    grid->addWidget(new QLabel(DiagTr(name), Content()), n / 3, (n % 3) * 2);
    fields_.push_back(MakeField(Utf8(value), Content()));
    grid->addWidget(fields_.back(), n / 3, (n % 3) * 2 + 1);
    ++n;
  }
  Layout()->addLayout(grid);
  auto* row = new QHBoxLayout;
  enable_ = new QCheckBox(DiagTr("使能补偿功能"), Content());
  enable_->setChecked(defaults.enable);
  row->addWidget(enable_);
  row->addWidget(new QLabel(DiagTr("轴："), Content()));
  axis_ = MakeAxisList(context, Content(), presenter_.Axes());
  row->addWidget(axis_);
  set_ = MakePageButton("设置间隙补偿", Content());
  row->addWidget(set_);
  auto* jog = MakePageButton("点动", Content(), 100);
  row->addWidget(jog);
  cancel_linear_ = MakePageButton("取消线性补偿", Content());
  // Hidden, though its click handler is still connected below.
  cancel_linear_->hide();
  row->addWidget(cancel_linear_);
  row->addStretch(1);
  Layout()->addLayout(row);
  Layout()->addStretch(1);

  connect(jog, &QPushButton::clicked, this, [this] { OpenJogPopup(context_, this); });
  connect(set_, &QPushButton::clicked, this, [this] {
    // fields_ is in the same order as the fields array, so index 0 is the start speed and index 5
    // the distance.
    CompensationPresenter::Fields f;
    f.start = fields_[0]->text().toStdString();
    f.end = fields_[1]->text().toStdString();
    f.max = fields_[2]->text().toStdString();
    f.acceleration = fields_[3]->text().toStdString();
    f.deceleration = fields_[4]->text().toStdString();
    f.distance = fields_[5]->text().toStdString();
    f.enable = enable_->isChecked();
    BacklashTest test;
    // Encode returns an empty string on success, after filling test. Any other text is shown as a
    // refusal, and nothing is sent.
    const std::string refusal = presenter_.Encode(f, axis_->currentIndex(), test);
    if (!refusal.empty()) {
      context_.messages->Show(this, DiagTr(refusal), MessageTitle::Notice);
      return;
    }
    Command([test](LinkSession& s) { return SetBacklashTest(s, test); });
  });
  connect(cancel_linear_, &QPushButton::clicked, this, [this] {
    // The list index is the axis number, because MakeAxisList adds axes in order.
    const uint16_t axis = uint16_t(axis_->currentIndex());
    Command([axis](LinkSession& s) { return CancelLinearCompensation(s, axis); });
  });
  ShowsPolledValues({table_});
}

void CHandCompen::Poll() {
  using Counters = std::vector<int32_t>;
  PollRead<Counters>(ReadPulseCounters, [this](const Counters& counters) {
    // Only changed counters are redrawn, one column past the axis name.
    for (const GridCell& cell : presenter_.Apply(counters))
      SetTextCell(table_, cell.row, cell.column + 1, Utf8(presenter_.Text(cell.row, cell.column)));
  });
}

// ---- CHandGantry -----------------------------------------------------------------------------------

CHandGantry::CHandGantry(PageContext& context, const QString& label, QWidget* parent)
    : CDiagPage(context, label, parent, kDiagnosisPollMs), presenter_(context.workspace->Factory()) {
  const int axes = CountsInUse(context).axes;
  Layout()->addWidget(new QLabel(DiagTr(GantryPresenter::kCaption), Content()));
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(10);
  master_ = MakeAxisList(context, Content(), axes);
  slave_ = MakeAxisList(context, Content(), axes);
  // The default master is used only when that axis exists; otherwise axis 0 is chosen.
  master_->setCurrentIndex(GantryPresenter::kDefaultMaster < axes ? GantryPresenter::kDefaultMaster : 0);
  slave_->setCurrentIndex(GantryPresenter::kDefaultSlave);
  coefficient_ = MakeField(QStringLiteral("0.000"), Content());
  maximum_ = MakeField(QStringLiteral("0.000"), Content());
  correction_ = MakeField(QStringLiteral("0.000"), Content());
  grid->addWidget(new QLabel(DiagTr("主动轴："), Content()), 0, 0);
  grid->addWidget(master_, 0, 1);
  grid->addWidget(new QLabel(DiagTr("从动轴："), Content()), 0, 2);
  grid->addWidget(slave_, 0, 3);
  grid->addWidget(new QLabel(DiagTr("位置偏差修正系数"), Content()), 1, 0);
  grid->addWidget(coefficient_, 1, 1);
  grid->addWidget(new QLabel(DiagTr("位置偏差最大值"), Content()), 2, 0);
  grid->addWidget(maximum_, 2, 1);
  grid->addWidget(new QLabel(DiagTr("位置偏差修正值"), Content()), 3, 0);
  grid->addWidget(correction_, 3, 1);
  grid->setColumnStretch(4, 1);
  Layout()->addLayout(grid);
  note_ = MakeLabel(QString(), Content());
  Layout()->addWidget(note_);
  auto* buttons = new QHBoxLayout;
  set_ = MakePageButton("设置", Content(), 100);
  cancel_ = MakePageButton("取消", Content(), 100);
  auto* jog = MakePageButton("点动控制主动轴", Content(), 180);
  buttons->addWidget(set_);
  buttons->addWidget(cancel_);
  buttons->addWidget(jog);
  buttons->addStretch(1);
  Layout()->addLayout(buttons);
  Layout()->addStretch(1);

  // The note depends on the chosen slave. It is set once now and again on every slave change.
  auto show_note = [this] { note_->setText(DiagTr(presenter_.LimitNote(slave_->currentIndex()))); };
  show_note();
  connect(slave_, &QComboBox::currentIndexChanged, this, show_note);
  connect(set_, &QPushButton::clicked, this, &CHandGantry::SetGantryClicked);
  connect(cancel_, &QPushButton::clicked, this, [this] {
    // The cancel settings are built from the slave axis alone.
    const GantrySettings cancel = GantryPresenter::Cancel(slave_->currentIndex());
    Command([cancel](LinkSession& s) { return SetGantry(s, cancel); });
  });
  connect(jog, &QPushButton::clicked, this, [this] { OpenJogPopup(context_, this); });
}

void CHandGantry::SetGantryClicked() {
  const GantryPresenter::Set set =
      presenter_.Encode(master_->currentIndex(), slave_->currentIndex(), coefficient_->text().toStdString(),
                        maximum_->text().toStdString(), correction_->text().toStdString());
  // A refusal is shown as a notice, and nothing is sent.
  if (!set.ok) {
    context_.messages->Show(this, DiagTr(set.refusal), MessageTitle::Notice);
    return;
  }
  // When the presenter returns a coefficient text, it replaces the field's contents; an empty one
  // leaves the field as typed.
  if (!set.coefficient_field.empty()) coefficient_->setText(Utf8(set.coefficient_field));
  // Copied so the command callback holds its own settings.
  const GantrySettings gantry = set.gantry;
  Command([gantry](LinkSession& s) { return SetGantry(s, gantry); });
}

}  // namespace zel
