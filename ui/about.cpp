/*
 * Builds the about box: the display texts, the version, the contact rows with a clickable web
 * address, and the update and OK buttons. A background update check starts from the constructor,
 * and its result may reveal the new-version button. Left clicks on the dialog's own surface are
 * mapped to one of four corner squares and fed to a small sequence tracker. A press on any child
 * widget resets that tracker through the event filter. Finishing the sequence ends the dialog with
 * kFactoryResult instead of the usual accept.
 */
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
#include "update/update_texts.h"
#include "zel_version.h"

namespace zel {
namespace {


// Text colour is set through the label's WindowText palette entry. The label is returned so the
// caller can give it an object name.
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
  // CornerRect works from the current width and height, so a fixed size keeps the four click
  // squares in fixed places.
  setFixedSize(620, 400);
  auto* layout = new QVBoxLayout(this);
  // The side margins exceed kCornerSize, so no child widget lies over a corner square. Presses
  // there reach mousePressEvent instead of a child.
  layout->setContentsMargins(kCornerSize + 8, 28, kCornerSize + 8, 20);
  const QColor yellow = PaletteColour(Colour::Highlight), white = PaletteColour(Colour::FieldText);
  AddLabel(layout, ShownDisplayText(texts, DisplayText::kSystemName), SongFont(30, QFont::Bold), yellow, this)->setObjectName("system_name");
  AddLabel(layout, VersionText(), SongFont(18), white, this)->setObjectName("version");
  layout->addSpacing(12);
  AddLabel(layout, ShownDisplayText(texts, DisplayText::kCompany), SongFont(20), white, this)->setObjectName("company");
  // The contact details, each beside its caption; a field not filled in stays empty.
  auto* contacts = new QGridLayout;
  // Only the value column stretches, so captions keep their natural width and long values wrap
  // into the spare space.
  contacts->setColumnStretch(1, 1);
  layout->addLayout(contacts);
  const auto add_contact = [&](const char* caption, DisplayText field, const char* name) {
    // Each call appends a row below the ones already added.
    const int row = contacts->rowCount();
    auto* label = new QLabel(Utf8(caption), this);
    label->setFont(SongFont(16));
    // The caption is also stripped from the stored value, so a value saved with its caption in
    // front is not shown twice.
    auto* value = new QLabel(ContactValue(ShownDisplayText(texts, field), QString::fromUtf8(caption)), this);
    value->setObjectName(QString::fromLatin1(name));
    value->setFont(SongFont(16));
    value->setWordWrap(true);
    for (QLabel* shown : {label, value}) {
      QPalette pal = shown->palette();
      pal.setColor(QPalette::WindowText, white);
      shown->setPalette(pal);
    }
    label->setBuddy(value);
    contacts->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignTop);
    contacts->addWidget(value, row, 1);
    return value;
  };
  add_contact("地址：", DisplayText::kAddress, "address");
  add_contact("电话：", DisplayText::kTelephone, "telephone");
  QLabel* web = add_contact("网址：", DisplayText::kWebAddress, "web");
  // This is the value after ContactValue, the plain address text.
  const QString address = web->text();
  web->setText(address.isEmpty() ? QString()
                                 : QStringLiteral("<a style=\"color:#faf000\" href=\"%1\">%1</a>").arg(address.toHtmlEscaped()));
  web->setTextFormat(Qt::RichText);
  // Links only emit linkActivated here; opening them is left to the handler below.
  web->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  connect(web, &QLabel::linkActivated, this, [](const QString& link) {
    // fromUserInput adds a scheme when the text has none, so a bare host name becomes an http URL
    // and passes the check.
    const QUrl url = QUrl::fromUserInput(link);
    // Only web pages: a texts file must not make the box run something else.
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) QDesktopServices::openUrl(url);
  });
  layout->addStretch();
  auto* buttons = new QHBoxLayout;
  new_version_ = new CMyButton(Utf8("有新版本了"), this);
  new_version_->setFixedSize(120, 34);
  // Hidden until OnUpdateFound decides the announced version should be offered.
  new_version_->hide();
  check_updates_ = new CMyButton(Utf8(UpdateTextOf(UpdateText::kCheckForUpdates)), this);
  check_updates_->setObjectName(QStringLiteral("check_updates"));
  check_updates_->setFixedSize(120, 34);
  auto* ok = new CMyButton(Utf8("确定"), this);
  ok->setObjectName(QStringLiteral("确定"));
  ok->setFixedSize(110, 34);
  // Enter activates OK.
  ok->setDefault(true);
  buttons->addWidget(new_version_);
  buttons->addWidget(check_updates_);
  buttons->addStretch();
  buttons->addWidget(ok);
  layout->addLayout(buttons);
  // accept() gives QDialog::Accepted, which callers can tell apart from kFactoryResult.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  for (CMyButton* updater : {new_version_, check_updates_})
    connect(updater, &QPushButton::clicked, this, [this] { OpenUpdater(this); });
  // Every click that is not on a corner resets the sequence, on the children too.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  // Started last, because the result callback can show new_version_, which must already exist.
  StartUpdateCheck();
}

// Example: stored "电话： 123" with caption "电话：" gives "123". A value without the caption is only
// trimmed.
QString ContactValue(const QString& stored, const QString& caption) {
  // Files written before the caption was a label of its own may hold it in the value.
  return stored.startsWith(caption) ? stored.mid(caption.size()).trimmed() : stored.trimmed();
}

// On a failed launch, a warning is shown over `parent`.
void OpenUpdater(QWidget* parent) {
  if (!LaunchUpdater(ProgramFolder()))
    ShowNotice(parent, Utf8(UpdateTextOf(UpdateText::kCannotStartUpdater)), MessageTitle::Warning);
}

QString CMyAbout::VersionText() {
  return Utf8("%1.%2.%3.%4 版")
      .arg(ZEL_VERSION_MAJOR)
      .arg(ZEL_VERSION_MINOR)
      .arg(ZEL_VERSION_PATCH)
      .arg(ZEL_VERSION_BUILD);
}

// Each corner is a kCornerSize square flush with that corner. At 620 x 400 the bottom-right one is
// (584, 364, 36, 36). kNoCorner gives an empty rect, which contains no point.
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
  // step_ stays below the sequence length, because it returns to 0 as soon as it reaches that
  // length.
  if (corner != kNoCorner && corner == kCornerSequence[size_t(step_)]) {
    if (++step_ == int(kCornerSequence.size())) {
      step_ = 0;
      done(kFactoryResult);
    }
    return;
  }
  // A wrong click that is the first corner starts a fresh attempt at step 1. Trace: top-left,
  // bottom-right, then top-left leaves step_ at 1, not 0.
  step_ = corner == kCornerSequence[0] ? 1 : 0;
}

// Only left presses move the sequence. Every press still reaches the base handler.
void CMyAbout::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    Corner hit = kNoCorner;
    // At the fixed size the four squares do not overlap, so at most one corner matches.
    for (Corner corner : {kTopLeft, kTopRight, kBottomRight, kBottomLeft}) {
      if (CornerRect(corner).contains(event->position().toPoint())) hit = corner;
    }
    Click(hit);
  }
  CPopupBase::mousePressEvent(event);
}

// Any press on a child counts as a click off the corners. The event is then handled as usual.
bool CMyAbout::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) step_ = 0;
  return CPopupBase::eventFilter(watched, event);
}

void CMyAbout::OnUpdateFound() {
  // The running version is built from the same four macros as VersionText.
  FourPartVersion running;
  running.part = {ZEL_VERSION_MAJOR, ZEL_VERSION_MINOR, ZEL_VERSION_PATCH, ZEL_VERSION_BUILD};
  // The button is only ever shown here, never hidden again.
  if (DecideUpdateOffer(LoadUpdateState(install_folder_), running) == UpdateOffer::kOffer) new_version_->show();
}

void CMyAbout::StartUpdateCheck() {
  // The folder is copied, so the worker never reads a member of the dialog, which may be gone by
  // the time it runs.
  const std::string folder = install_folder_;
  background_.Run([folder] { return RunUpdateCheck(folder, DateRule::kAboutBox, TodayLocalDate()).newer_announced; },
                   [this](bool found) {
                     if (found) OnUpdateFound();
                   });
}

}  // namespace zel
