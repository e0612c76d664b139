/*
 * Analog diagnosis page: a table of polled analog inputs above a grid of four rows, each holding
 * an analog output and a PWM channel. AnalogPresenter holds all channel state. Each widget change
 * calls a presenter method that returns commands, and Send redraws that channel from the presenter
 * and queues the commands on the link. The filling_ flag keeps those redraws from firing the
 * handlers again. Shown reads the controller's state on a link session before filling the fields,
 * Hidden writes back the input enable word that read saved, and Poll rewrites only changed input
 * cells.
 */
#include "ui/diagnosis/hand_adda.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <memory>

#include "core/controller_rules.h"
#include "link/commands.h"
#include "ui/choosers/model_in_use.h"
#include "ui/link_client.h"
#include "ui/qt_text.h"
#include "ui/styled_controls.h"

namespace zel {

namespace {

// A small fixed-size step button, used for the up and down arrows next to the volts and duty
// fields.
CMyButton* Arrow(const char* text, QWidget* parent) {
  auto* button = new CMyButton(QString::fromUtf8(text), parent);
  button->setFixedSize(34, 30);
  return button;
}

}  // namespace

CHandADDA::CHandADDA(PageContext& context, const QString& label, QWidget* parent)
    : CDiagPage(context, label, parent, kDiagnosisPollMs),
      presenter_(ModelHasAnalog(CountsInUse(context).model), CountsInUse(context).analogInputs) {
  // Visible only when the model in use has no analog functions.
  note_ = new QLabel(DiagTr(AnalogPresenter::kNoAnalogNote), Content());
  note_->setStyleSheet(QStringLiteral("color: rgb(250,240,0);"));
  note_->setVisible(!presenter_.HasAnalog());
  Layout()->addWidget(note_);
  // One row per analog input. Column 0 holds the fixed channel number, and polled values go into
  // columns 1 and 2.
  inputs_ = MakeTable(Content(), {DiagTr("通道"), DiagTr("AD值"), DiagTr("电压值(V)")}, presenter_.Inputs());
  for (int row = 0; row < presenter_.Inputs(); ++row) SetTextCell(inputs_, row, 0, QString::number(row));
  FitRows(inputs_);
  Layout()->addWidget(inputs_);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(6);
  // Ten headers, with empty ones above the arrow-button columns, matching the ten cells placed in
  // each channel row.
  const QStringList headers{DiagTr("模拟量输出"), DiagTr("电压值(V)"), QString(), QString(), DiagTr("PWM输出"),
                            DiagTr("有效电平"), DiagTr("占空比(%)"), QString(), QString(), DiagTr("频率(Hz)")};
  for (int c = 0; c < headers.size(); ++c) grid->addWidget(new QLabel(headers[c], Content()), 0, c);
  // Grid rows start at 1 because row 0 holds the headers.
  for (int n = 0; n < AnalogPresenter::kChannels; ++n) {
    const int row = n + 1;
    output_tick_[size_t(n)] = new QCheckBox(DiagTr("通道") + QString::number(n), Content());
    volts_[size_t(n)] = new CMyEdit(Content());
    volts_[size_t(n)]->setFixedWidth(100);
    auto* volts_up = Arrow("↑", Content());
    auto* volts_down = Arrow("↓", Content());
    pwm_tick_[size_t(n)] = new QCheckBox(DiagTr("通道") + QString::number(n), Content());
    level_[size_t(n)] = new XPComboBox(Content());
    level_[size_t(n)]->addItems({DiagTr("低电平有效"), DiagTr("高电平有效")});
    duty_[size_t(n)] = new CMyEdit(Content());
    duty_[size_t(n)]->setFixedWidth(80);
    auto* duty_up = Arrow("↑", Content());
    auto* duty_down = Arrow("↓", Content());
    frequency_[size_t(n)] = new CMyEdit(Content());
    frequency_[size_t(n)]->setFixedWidth(110);
    QWidget* cells[] = {output_tick_[size_t(n)], volts_[size_t(n)], volts_up,  volts_down, pwm_tick_[size_t(n)],
                        level_[size_t(n)],       duty_[size_t(n)],  duty_up,   duty_down,  frequency_[size_t(n)]};
    for (int c = 0; c < 10; ++c) grid->addWidget(cells[c], row, c);

    // ShowChannel calls setChecked, which emits toggled. Without the filling_ check, every redraw
    // would send the redrawn state back to the controller.
    connect(output_tick_[size_t(n)], &QCheckBox::toggled, this, [this, n](bool on) {
      if (!filling_) Send(n, presenter_.OutputTick(n, on));
    });
    connect(pwm_tick_[size_t(n)], &QCheckBox::toggled, this, [this, n](bool on) {
      if (!filling_) Send(n, presenter_.PwmTick(n, on));
    });
    connect(level_[size_t(n)], &QComboBox::currentIndexChanged, this, [this, n](int level) {
      if (!filling_) Send(n, presenter_.LevelChosen(n, level));
    });
    // editingFinished fires on Enter or when focus leaves the field; the presenter parses the
    // text.
    connect(volts_[size_t(n)], &QLineEdit::editingFinished, this, [this, n] {
      if (!filling_) Send(n, presenter_.VoltsEdited(n, volts_[size_t(n)]->text().toStdString()));
    });
    connect(duty_[size_t(n)], &QLineEdit::editingFinished, this, [this, n] {
      if (!filling_) Send(n, presenter_.DutyEdited(n, duty_[size_t(n)]->text().toStdString()));
    });
    connect(frequency_[size_t(n)], &QLineEdit::editingFinished, this, [this, n] {
      if (!filling_) Send(n, presenter_.FrequencyEdited(n, frequency_[size_t(n)]->text().toStdString()));
    });
    // The step buttons need no filling_ check, since ShowChannel never clicks them.
    connect(volts_up, &QPushButton::clicked, this, [this, n] { Send(n, presenter_.VoltsStep(n, true)); });
    connect(volts_down, &QPushButton::clicked, this, [this, n] { Send(n, presenter_.VoltsStep(n, false)); });
    connect(duty_up, &QPushButton::clicked, this, [this, n] { Send(n, presenter_.DutyStep(n, true)); });
    connect(duty_down, &QPushButton::clicked, this, [this, n] { Send(n, presenter_.DutyStep(n, false)); });
    // The channel is first shown from the presenter's initial state; filling_ keeps this from
    // sending anything.
    ShowChannel(n);
  }
  // Column 10 lies past the ten used columns and takes the spare width, keeping the controls
  // packed to the left.
  grid->setColumnStretch(10, 1);
  Layout()->addLayout(grid);
  Layout()->addStretch(1);
  ShowsPolledValues({inputs_});
}

void CHandADDA::ShowChannel(int n) {
  // The previous flag is restored rather than cleared, so a call made while a fill is already
  // under way leaves that fill's guard in place.
  const bool was = filling_;
  filling_ = true;
  const AnalogPresenter::Channel& c = presenter_.ChannelAt(n);
  volts_[size_t(n)]->setText(Utf8(c.volts));
  duty_[size_t(n)]->setText(Utf8(c.duty));
  frequency_[size_t(n)]->setText(Utf8(c.frequency));
  output_tick_[size_t(n)]->setChecked(c.output_enabled);
  pwm_tick_[size_t(n)]->setChecked(c.pwm_enabled);
  // setCurrentIndex emits currentIndexChanged, which the level handler ignores while filling_ is
  // set.
  level_[size_t(n)]->setCurrentIndex(c.level);
  filling_ = was;
}

void CHandADDA::Send(int n, const std::vector<AnalogCommand>& commands) {
  ShowChannel(n);  // a field the change rewrote
  // The channel is redrawn even when nothing is sent or the link is down, so a refused or adjusted
  // edit shows the presenter's value.
  if (commands.empty() || !Connected()) return;
  // The commands are copied into the session callback and sent in order; the first failure stops
  // the rest and returns false.
  Command([commands](LinkSession& s) {
    for (const AnalogCommand& c : commands)
      if (!SendAnalogCommand(s, c)) return false;
    return true;
  });
}

void CHandADDA::Shown() {
  // Filled() stays false until the read below completes.
  filled_ = false;
  // Without analog functions or a connection, the fields keep the presenter's current values and
  // Filled() stays false.
  if (!presenter_.HasAnalog() || !Connected()) return;
  // Shared between the session callback that fills it and the completion that passes it to the
  // presenter.
  auto read = std::make_shared<AnalogPresenter::ShowRead>();
  context_.link->Run(
      this, [read](LinkSession& s) { AnalogPresenter::ReadOnShow(s, *read); },
      [this, read] {
        presenter_.Show(*read);
        // Every channel is redrawn from the presenter after it has taken the read.
        for (int n = 0; n < AnalogPresenter::kChannels; ++n) ShowChannel(n);
        filled_ = true;
      });
}

void CHandADDA::Hidden() {
  // Only a word the read on showing gave goes back; without it every input would be disabled.
  const std::optional<uint16_t> word = presenter_.RestoreOnHide();
  // The word is taken from the presenter before it is told the page is hidden.
  presenter_.Hidden();
  if (!word || !context_.link) return;
  const uint16_t value = *word;
  // No owner and no completion callback, so the write is queued while the page goes away and its
  // result is not reported.
  context_.link->Run(nullptr, [value](LinkSession& s) {
    WriteRegister(s, AnalogPresenter::kInputEnableRegister, 1, 0, value);
  });
}

void CHandADDA::Poll() {
  // A model without analog functions is never polled.
  if (!presenter_.HasAnalog()) return;
  using Raw = std::vector<uint16_t>;
  // Only the cells the presenter reports as changed are rewritten, shifted one column right past
  // the channel number.
  PollRead<Raw>(ReadAnalogInputs, [this](const Raw& raw) {
    for (const GridCell& cell : presenter_.ApplyInputs(raw))
      SetTextCell(inputs_, cell.row, cell.column + 1, Utf8(presenter_.InputText(cell.row, cell.column)));
  });
}

}  // namespace zel
