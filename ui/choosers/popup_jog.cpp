/*
 * Jog popup with plus and minus buttons for 16 axes, a speed field, mode radios with step and
 * target fields, and a close button. Button presses, releases and clicks go to a JogController
 * together with the current fields; its answer is an optional notice and an optional command. Send
 * runs each command on the link worker and shows failures one at a time. A held jog's stop is sent
 * on release, deactivation, hide, close and destruction. Jog settings read from the controller
 * replace the default fields once they arrive.
 */
#include "ui/choosers/popup_jog.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <memory>

#include "link/commands.h"
#include "link/link_session.h"
#include "ui/choosers/model_in_use.h"
#include "ui/link_client.h"
#include "ui/link_command.h"
#include "ui/page_context.h"
#include "ui/palette.h"
#include "ui/styled_controls.h"

namespace zel {
namespace {

constexpr int kJogAxes = 16;
// There is one letter for each of the 16 axes, indexed by axis number; the array's last character
// is the terminator.
constexpr char kAxisLetters[] = "XYZABCDEFGHIJKLM";

QString Shown(const std::string& text) { return QCoreApplication::translate("CPopup_Jog", text.c_str()); }

}  // namespace

CPopup_Jog::CPopup_Jog(PageContext& context, QWidget* parent)
    : CPopupBase(PaletteColour(Colour::ButtonText), parent), context_(context), jog_(CountsInUse(context).axes) {
  setObjectName(QStringLiteral("CPopup_Jog"));
  setWindowTitle(tr("点动/点步/定点"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  // All 16 pairs of buttons are created; those at or beyond this count stay hidden.
  const int axes = CountsInUse(context).axes;

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(14, 12, 14, 14);
  outer->setSpacing(10);
  auto* caption = new QLabel(windowTitle(), this);
  caption->setFont(SongFont(18, QFont::Bold));
  outer->addWidget(caption);

  auto* axis_grid = new QGridLayout;
  axis_grid->setHorizontalSpacing(8);
  axis_grid->setVerticalSpacing(6);
  for (int axis = 0; axis < kJogAxes; ++axis) {
    for (bool positive : {true, false}) {
      // Button texts are the axis letter and sign, for example axis 2 positive gives "Z+".
      const QString text = QStringLiteral("%1%2").arg(QLatin1Char(kAxisLetters[axis])).arg(positive ? '+' : '-');
      auto* button = new CMyButton(text, this);
      button->setObjectName(text);
      button->setFixedSize(72, 36);
      button->setVisible(axis < axes);
      // Four axes to a row, each with its plus and minus side by side.
      axis_grid->addWidget(button, axis / 4, (axis % 4) * 2 + (positive ? 0 : 1));
      // For one click Qt emits pressed, then released, then clicked, so the controller sees Press,
      // then the stop, then Click. The grid places axis 5 minus at row 5/4 = 1, column (5%4)*2+1 =
      // 3.
      connect(button, &QPushButton::pressed, this, [this, axis, positive] { Pressed(axis, positive); });
      connect(button, &QPushButton::released, this, [this] { StopHeld(); });
      connect(button, &QPushButton::clicked, this, [this, axis, positive] { Clicked(axis, positive); });
      // Buttons are appended plus then minus for each axis, giving the layout AxisButton indexes.
      buttons_.push_back(button);
    }
  }
  outer->addLayout(axis_grid);

  auto* fields = new QGridLayout;
  fields->setHorizontalSpacing(10);
  fields->setVerticalSpacing(8);
  auto make_field = [this](const char* name) {
    auto* field = new CMyEdit(this);
    field->setObjectName(QLatin1String(name));
    ApplyPopupColours(field, PaletteColour(Colour::ButtonText));
    field->setFixedWidth(140);
    return field;
  };
  fields->addWidget(new QLabel(tr("速度："), this), 0, 0);
  speed_ = make_field("speed");
  fields->addWidget(speed_, 0, 1);
  modes_ = new QButtonGroup(this);
  const std::pair<JogMode, QString> modes[] = {
      {JogMode::kContinuous, tr("点动")},
      {JogMode::kStep, tr("使用点步，点步距为：")},
      {JogMode::kMoveTo, tr("移动到指定目标位置：")},
  };
  for (const auto& [mode, text] : modes) {
    auto* radio = new QRadioButton(text, this);
    radio->setFont(SongFont(16));
    ApplyPopupColours(radio, PaletteColour(Colour::ButtonText));
    radio->setAutoFillBackground(false);  // buttons fill with the button colour, not the popup's
    // Each radio's group id is the mode's value, and its grid row is one more than that, below the
    // speed row.
    modes_->addButton(radio, int(mode));
    fields->addWidget(radio, 1 + int(mode), 0);
  }
  step_ = make_field("step");
  target_ = make_field("target");
  fields->addWidget(step_, 2, 1);
  fields->addWidget(target_, 3, 1);
  // The stretch goes to the empty third column, so the fields keep their fixed width.
  fields->setColumnStretch(2, 1);
  outer->addLayout(fields);

  auto* close_row = new QHBoxLayout;
  close_row->addStretch();
  auto* close = new CMyButton(tr("关闭"), this);
  close->setObjectName(QStringLiteral("关闭"));
  close->setFixedSize(96, 34);
  close_row->addWidget(close);
  outer->addLayout(close_row);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  // Empty default fields are shown first, so the popup is usable before or without a read.
  ShowFields(JogFields{});
  // The controller's own jog settings replace the defaults once they are read.
  if (context_.link != nullptr) {
    // The pair is shared by both callbacks, so the worker's result is still there for the second
    // callback after the constructor has returned. A failed read passes false to
    // JogFieldsOnOpening.
    auto read = std::make_shared<std::pair<bool, JogSettings>>();
    context_.link->Run(
        this, [read](LinkSession& session) { read->first = ReadJogSettings(session, read->second); },
        [this, read] { ShowFields(JogFieldsOnOpening(read->first, read->second)); });
  }

  // The popup is sized to its contents, then centred on the primary screen's free area; with no
  // screen it stays where it was placed.
  adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

// The destructor also sends the stop, so a popup destroyed while a jog is held does not leave it
// running.
CPopup_Jog::~CPopup_Jog() { StopHeld(); }

CMyButton* CPopup_Jog::AxisButton(int axis, bool positive) const {
  if (axis < 0 || axis >= kJogAxes) return nullptr;
  // For example, axis 3 minus is index 3*2+1 = 7.
  return buttons_[size_t(axis * 2 + (positive ? 0 : 1))];
}

JogFields CPopup_Jog::Fields() const {
  JogFields fields;
  // checkedId is -1 when no radio is checked, and that is clamped to mode value 0.
  fields.mode = JogMode(std::max(0, modes_->checkedId()));
  fields.speed = speed_->text().toStdString();
  fields.step = step_->text().toStdString();
  fields.target = target_->text().toStdString();
  return fields;
}

void CPopup_Jog::ShowFields(const JogFields& fields) {
  speed_->setText(QString::fromStdString(fields.speed));
  step_->setText(QString::fromStdString(fields.step));
  target_->setText(QString::fromStdString(fields.target));
  // A mode with no radio leaves the checked radio as it was.
  if (QAbstractButton* radio = modes_->button(int(fields.mode))) radio->setChecked(true);
}

void CPopup_Jog::Pressed(int axis, bool positive) {
  // The notice is shown before the command is sent.
  JogAction action = jog_.Press(axis, positive, Fields());
  if (!action.message.empty()) context_.messages->Show(this, Shown(action.message), MessageTitle::Notice);
  if (action.command) Send(*action.command);
}

void CPopup_Jog::Clicked(int axis, bool positive) {
  JogAction action = jog_.Click(axis, positive, Fields());
  if (!action.message.empty()) context_.messages->Show(this, Shown(action.message), MessageTitle::Notice);
  if (action.command) Send(*action.command);
}

void CPopup_Jog::StopHeld() {
  // Stop yields a command only while a jog is held, so the several callers send at most what it
  // returns.
  if (std::optional<JogCommand> stop = jog_.Stop()) Send(*stop);
}

void CPopup_Jog::Send(const JogCommand& command) {
  // Without a link the command is dropped without a notice.
  if (context_.link == nullptr) return;
  auto result = std::make_shared<std::pair<bool, std::string>>();
  context_.link->Run(
      this,
      [command, result](LinkSession& session) {
        result->first = SendJogCommand(session, command);
        // The failure text is read from the session on the worker, while the session still holds
        // that exchange's state.
        if (!result->first) result->second = FailureText(session);
      },
      [this, result] {
        // One notice at a time: the notice itself takes the focus, which stops a held jog.
        if (result->first || showing_failure_) return;
        // Failures that complete while a notice is open return early and are dropped, not queued.
        showing_failure_ = true;
        context_.messages->Show(this, LinkTr(result->second), MessageTitle::Notice);
        showing_failure_ = false;
      });
}

void CPopup_Jog::changeEvent(QEvent* event) {
  CPopupBase::changeEvent(event);
  // Only losing activation stops the jog; gaining it does nothing.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) StopHeld();
}

void CPopup_Jog::hideEvent(QHideEvent* event) {
  StopHeld();
  CPopupBase::hideEvent(event);
}

void CPopup_Jog::closeEvent(QCloseEvent* event) {
  StopHeld();
  CPopupBase::closeEvent(event);
}

void OpenJogPopup(PageContext& context, QWidget* parent) {
  // exec blocks until close; the destructor then sends any pending stop.
  CPopup_Jog popup(context, parent);
  popup.exec();
}

}  // namespace zel
