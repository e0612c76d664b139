/*
 * Builds the editor's modal popups. CPopupBase gives a frameless dialog the popup palette, a
 * one-pixel frame and dragging by its body. CPopup_Warn places a caption box, the message and a
 * row of answer buttons on that base. ShowNotice, AskYesNo and AskChoice each run a box with exec
 * and read its answer once it has closed. Captions come from a small table keyed by MessageTitle,
 * and every message passes through ShownMessage before it is shown.
 */
#include "ui/popup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

#include "ui/palette.h"
#include "ui/styled_controls.h"
#include "ui/qt_text.h"

namespace zel {
namespace {

struct TitleEntry {
  MessageTitle title;
  const char* text;
};
// Searched linearly by MessageTitleText; a title with no entry gets an empty caption.
constexpr std::array<TitleEntry, 3> kTitles = {{
    {MessageTitle::Notice, "提示"},
    {MessageTitle::Warning, "警告"},
    {MessageTitle::Error, "错误"},
}};

}  // namespace

QString MessageTitleText(MessageTitle title) {
  for (const TitleEntry& e : kTitles) {
    if (e.title == title) return Utf8(e.text);
  }
  return QString();
}

QString ShownMessage(const QString& text) {
  QString shown = text;
  shown.remove(QLatin1Char('\r'));
  // Example: "a\r\n\t\tb" becomes "a\nb". The \r is removed first; then the tabs after the text's
  // start or after a newline are cut, with the captured newline put back, while tabs inside a line
  // stay. Being static, the pattern is compiled only once.
  static const QRegularExpression leading_tabs(QStringLiteral("(^|\\n)\\t+"));
  shown.replace(leading_tabs, QStringLiteral("\\1"));
  return shown;
}

CPopupBase::CPopupBase(const QColor& background, QWidget* parent) : QDialog(parent) {
  // With no frame there is no title bar to drag by, so the mouse handlers below move the window
  // instead.
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setModal(true);
  setFont(SongFont(16));
  ApplyPopupColours(this, background);
}

void CPopupBase::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  painter.setPen(PaletteColour(Colour::FieldText));
  // Adjusting by -1 keeps the right and bottom edges of the one-pixel frame inside the widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CPopupBase::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragging_ = true;
    // The offset from the window's top-left corner to the press point is kept, so the window moves
    // with the cursor and does not jump to it.
    drag_from_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    event->accept();
    return;
  }
  QDialog::mousePressEvent(event);
}

void CPopupBase::mouseMoveEvent(QMouseEvent* event) {
  // Moves only while a left-button press on the body is still held.
  if (dragging_ && (event->buttons() & Qt::LeftButton)) {
    move(event->globalPosition().toPoint() - drag_from_);
    event->accept();
    return;
  }
  QDialog::mouseMoveEvent(event);
}

void CPopupBase::mouseReleaseEvent(QMouseEvent* event) {
  dragging_ = false;
  QDialog::mouseReleaseEvent(event);
}

CPopup_Warn::CPopup_Warn(const QString& text, const QString& title, int type, QWidget* parent)
    : CPopupBase(PaletteColour(Colour::MessageBackground), parent), text_(text), title_(title), type_(type) {
  // Any type other than kYesNo gets a single OK button; type_ still keeps the value that was
  // passed in.
  if (type == kYesNo) {
    Build({"是", "否"});
  } else {
    Build({"确定"});
  }
}

CPopup_Warn::CPopup_Warn(const QString& text, const QString& title, const std::vector<const char*>& answers, QWidget* parent)
    : CPopupBase(PaletteColour(Colour::MessageBackground), parent), text_(text), title_(title), type_(kChoice) {
  Build(answers);
}

void CPopup_Warn::Build(const std::vector<const char*>& answers) {
  setObjectName(QStringLiteral("CPopup_Warn"));
  setWindowTitle(title_);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(14, 12, 14, 14);
  auto* box = new CMyGroupBox(title_, this);
  box->SetCaptionColours(PaletteColour(Colour::Highlight), PaletteColour(Colour::MessageBackground));
  auto* box_layout = new QVBoxLayout(box);
  box_layout->setContentsMargins(16, 26, 16, 16);
  auto* message = new QLabel(ShownMessage(text_), box);
  message->setObjectName(QStringLiteral("message"));
  message->setTextFormat(Qt::PlainText);
  message->setWordWrap(true);
  message->setFont(SongFont(18));
  // Wide enough for its longest line up to a limit, so that a short tail (a full stop) does not wrap on
  // its own.
  int longest = 0;
  for (const QString& line : message->text().split(QLatin1Char('\n')))
    longest = std::max(longest, message->fontMetrics().horizontalAdvance(line));
  // Example: a longest line of 500 px gives a minimum of 508; short messages get 360, and lines
  // longer than the 640 cap wrap.
  message->setMinimumWidth(std::clamp(longest + 8, 360, 640));
  QPalette pal = message->palette();
  pal.setColor(QPalette::WindowText, PaletteColour(Colour::FieldText));
  message->setPalette(pal);
  box_layout->addWidget(message);
  outer->addWidget(box);

  // Esc ends the box as its last answer: "否", or the cancel of a longer question.
  const int cancel = type_ == kOk ? 0 : int(answers.size()) - 1;
  // Closing by Esc or any other way leaves choice_ at the cancel, since only a button click
  // changes it.
  choice_ = cancel;
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  // A button shows its text in the language of the run; its object name stays the Chinese text.
  for (size_t i = 0; i < answers.size(); ++i) {
    if (i > 0) buttons->addSpacing(24);
    const QString label = Utf8(answers[i]);
    auto* button = new CMyButton(label, this);
    button->setObjectName(QString::fromUtf8(answers[i]));
    button->setMinimumSize(std::max(96, button->fontMetrics().horizontalAdvance(label) + 28), 34);
    button->setDefault(i == 0);
    connect(button, &QPushButton::clicked, this, [this, i = int(i), cancel] {
      choice_ = i;
      // Only the first button of a yes/no box sets yes_, so a box closed any other way answers no.
      yes_ = type_ == kYesNo && i == 0;
      // The cancel button rejects and every other button accepts; in a kOk box, index 0 is the
      // cancel but still accepts.
      if (i == cancel && type_ != kOk) {
        reject();
      } else {
        accept();
      }
    });
    buttons->addWidget(button);
  }
  buttons->addStretch();
  outer->addLayout(buttons);
}

void ShowNotice(QWidget* parent, const QString& text, MessageTitle title) {
  // exec blocks in a local event loop until the box closes; the box lives on the stack and is
  // destroyed when the function returns.
  CPopup_Warn box(text, MessageTitleText(title), CPopup_Warn::kOk, parent);
  box.exec();
}

bool AskYesNo(QWidget* parent, const QString& text, MessageTitle title) {
  CPopup_Warn box(text, MessageTitleText(title), CPopup_Warn::kYesNo, parent);
  box.exec();
  return box.Yes();
}

int AskChoice(QWidget* parent, const QString& text, const std::vector<const char*>& answers, MessageTitle title) {
  CPopup_Warn box(text, MessageTitleText(title), answers, parent);
  box.exec();
  return box.Choice();
}

}  // namespace zel
