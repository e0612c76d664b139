#include "ui/about.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>
#include <QVBoxLayout>


#include "platform/paths.h"
#include "ui/palette.h"
#include "ui/qt_text.h"
#include "ui/styled_controls.h"
#include "update/update_check.h"
#include "zel_version.h"

namespace zel {
namespace {


QLabel* AddLabel(QVBoxLayout* layout, const QString& text, const QFont& font, const QColor& colour, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(font);
  label->setAlignment(Qt::AlignCenter);
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, colour);
  label->setPalette(pal);
  layout->addWidget(label);
  return label;
}

}  // namespace

CMyAbout::CMyAbout(const DisplayTexts& texts, std::string install_folder, QWidget* parent)
    : CPopupBase(PaletteColour(Colour::ButtonText), parent), install_folder_(std::move(install_folder)) {
  setObjectName(QStringLiteral("CMyAbout"));
  setFixedSize(620, 400);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kCornerSize + 8, 28, kCornerSize + 8, 20);
  const QColor yellow = PaletteColour(Colour::Highlight), white = PaletteColour(Colour::FieldText);
  AddLabel(layout, ShownDisplayText(texts, DisplayText::kSystemName), SongFont(30, QFont::Bold), yellow, this)->setObjectName("system_name");
  AddLabel(layout, VersionText(), SongFont(18), white, this)->setObjectName("version");
  layout->addSpacing(12);
  AddLabel(layout, ShownDisplayText(texts, DisplayText::kCompany), SongFont(20), white, this)->setObjectName("company");
  AddLabel(layout, ShownDisplayText(texts, DisplayText::kAddress), SongFont(16), white, this)->setObjectName("address");
  AddLabel(layout, ShownDisplayText(texts, DisplayText::kTelephone), SongFont(16), white, this)->setObjectName("telephone");
  QLabel* web = AddLabel(layout, QString(), SongFont(16), white, this);
  web->setObjectName("web");
  const QString address = ShownDisplayText(texts, DisplayText::kWebAddress);
  web->setText(QStringLiteral("<a style=\"color:#faf000\" href=\"%1\">%1</a>").arg(address.toHtmlEscaped()));
  web->setTextFormat(Qt::RichText);
  web->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  connect(web, &QLabel::linkActivated, this, [](const QString& link) {
    const QUrl url = QUrl::fromUserInput(link);
    // Only web pages: a texts file must not make the box run something else.
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) QDesktopServices::openUrl(url);
  });
  layout->addStretch();
  auto* buttons = new QHBoxLayout;
  new_version_ = new CMyButton(Utf8("有新版本了"), this);
  new_version_->setFixedSize(120, 34);
  new_version_->hide();
  auto* ok = new CMyButton(Utf8("确定"), this);
  ok->setObjectName(QStringLiteral("确定"));
  ok->setFixedSize(110, 34);
  buttons->addWidget(new_version_);
  buttons->addStretch();
  buttons->addWidget(ok);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(new_version_, &QPushButton::clicked, this, [this] {
    if (!LaunchUpdater(ProgramFolder())) ShowNotice(this, Utf8("无法启动更新程序！"), MessageTitle::Warning);
  });
  // Every click that is not on a corner resets the sequence, on the children too.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  StartUpdateCheck();
}

QString CMyAbout::VersionText() {
  return Utf8("%1.%2.%3.%4 版")
      .arg(ZEL_VERSION_MAJOR)
      .arg(ZEL_VERSION_MINOR)
      .arg(ZEL_VERSION_PATCH)
      .arg(ZEL_VERSION_BUILD);
}

QRect CMyAbout::CornerRect(Corner corner) const {
  const int w = width(), h = height(), s = kCornerSize;
  switch (corner) {
    case kTopLeft: return QRect(0, 0, s, s);
    case kTopRight: return QRect(w - s, 0, s, s);
    case kBottomRight: return QRect(w - s, h - s, s, s);
    case kBottomLeft: return QRect(0, h - s, s, s);
    case kNoCorner: break;
  }
  return QRect();
}

void CMyAbout::Click(Corner corner) {
  if (corner != kNoCorner && corner == kCornerSequence[size_t(step_)]) {
    if (++step_ == int(kCornerSequence.size())) {
      step_ = 0;
      done(kFactoryResult);
    }
    return;
  }
  step_ = corner == kCornerSequence[0] ? 1 : 0;
}

void CMyAbout::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    Corner hit = kNoCorner;
    for (Corner corner : {kTopLeft, kTopRight, kBottomRight, kBottomLeft}) {
      if (CornerRect(corner).contains(event->position().toPoint())) hit = corner;
    }
    Click(hit);
  }
  CPopupBase::mousePressEvent(event);
}

bool CMyAbout::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) step_ = 0;
  return CPopupBase::eventFilter(watched, event);
}

void CMyAbout::OnUpdateFound() {
  FourPartVersion running;
  running.part = {ZEL_VERSION_MAJOR, ZEL_VERSION_MINOR, ZEL_VERSION_PATCH, ZEL_VERSION_BUILD};
  if (DecideUpdateOffer(LoadUpdateState(install_folder_), running) == UpdateOffer::kOffer) new_version_->show();
}

void CMyAbout::StartUpdateCheck() {
  const std::string folder = install_folder_;
  background_.Run([folder] { return RunUpdateCheck(folder, DateRule::kAboutBox, TodayLocalDate()).newer_announced; },
                   [this](bool found) {
                     if (found) OnUpdateFound();
                   });
}

}  // namespace zel
