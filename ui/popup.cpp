#include "ui/popup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>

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
  static const QRegularExpression leading_tabs(QStringLiteral("(^|\\n)\\t+"));
  shown.replace(leading_tabs, QStringLiteral("\\1"));
  return shown;
}

CPopupBase::CPopupBase(const QColor& background, QWidget* parent) : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setModal(true);
  setFont(SongFont(16));
  ApplyPopupColours(this, background);
}

void CPopupBase::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  painter.setPen(PaletteColour(Colour::FieldText));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CPopupBase::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragging_ = true;
    drag_from_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    event->accept();
    return;
  }
  QDialog::mousePressEvent(event);
}

void CPopupBase::mouseMoveEvent(QMouseEvent* event) {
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
  setObjectName(QStringLiteral("CPopup_Warn"));
  setWindowTitle(title);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(14, 12, 14, 14);
  auto* box = new CMyGroupBox(title, this);
  box->SetCaptionColours(PaletteColour(Colour::Highlight), PaletteColour(Colour::MessageBackground));
  auto* box_layout = new QVBoxLayout(box);
  box_layout->setContentsMargins(16, 26, 16, 16);
  auto* message = new QLabel(ShownMessage(text), box);
  message->setObjectName(QStringLiteral("message"));
  message->setTextFormat(Qt::PlainText);
  message->setWordWrap(true);
  message->setMinimumWidth(320);
  message->setFont(SongFont(18));
  QPalette pal = message->palette();
  pal.setColor(QPalette::WindowText, PaletteColour(Colour::FieldText));
  message->setPalette(pal);
  box_layout->addWidget(message);
  outer->addWidget(box);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  // The button shows its text in the language of the run; its object name stays the Chinese text.
  auto add_button = [&](const char* label, bool yes, bool accept) {
    auto* button = new CMyButton(Utf8(label), this);
    button->setObjectName(QString::fromUtf8(label));
    button->setFixedSize(96, 34);
    connect(button, &QPushButton::clicked, this, [this, yes, accept] {
      yes_ = yes;
      if (accept) {
        this->accept();
      } else {
        reject();
      }
    });
    buttons->addWidget(button);
    return button;
  };
  if (type == kYesNo) {
    add_button("是", true, true)->setDefault(true);
    buttons->addSpacing(24);
    add_button("否", false, false);
  } else {
    add_button("确定", false, true)->setDefault(true);
  }
  buttons->addStretch();
  outer->addLayout(buttons);
}

void ShowNotice(QWidget* parent, const QString& text, MessageTitle title) {
  CPopup_Warn box(text, MessageTitleText(title), CPopup_Warn::kOk, parent);
  box.exec();
}

bool AskYesNo(QWidget* parent, const QString& text, MessageTitle title) {
  CPopup_Warn box(text, MessageTitleText(title), CPopup_Warn::kYesNo, parent);
  box.exec();
  return box.Yes();
}

}  // namespace zel
