/*
 * Shows a page's values as not current by greying every item view under the content widget and
 * showing a note near its top-right corner. Set is idempotent, so repeated calls with the same
 * value change nothing. An event filter on the content keeps the note placed when the content is
 * resized while stale.
 */
#include "ui/stale_mark.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QGraphicsColorizeEffect>
#include <QLabel>

#include <algorithm>

#include "ui/palette.h"

namespace zel {

// Parented to the content, so the mark and its note are destroyed with the page.
StaleMark::StaleMark(QWidget* content) : QObject(content), content_(content) {
  note_ = new QLabel(tr(kText), content);
  note_->setObjectName(QStringLiteral("stale_note"));
  note_->setFont(SongFont(16, QFont::Bold));
  note_->setStyleSheet(QStringLiteral("QLabel { background: rgb(250,240,0); color: rgb(3,40,90); padding: 3px 8px; }"));
  note_->hide();
  content->installEventFilter(this);
}

void StaleMark::Set(bool stale) {
  if (stale == stale_) return;
  stale_ = stale;
  // Every value view of the page, greyed as a whole: whatever colours its cells carry.
  for (QAbstractItemView* view : content_->findChildren<QAbstractItemView*>()) {
    if (stale) {
      auto* grey = new QGraphicsColorizeEffect(view);
      grey->setColor(QColor(128, 128, 128));
      grey->setStrength(1.0);
      view->setGraphicsEffect(grey);
    } else {
      view->setGraphicsEffect(nullptr);
    }
  }
  note_->setVisible(stale);
  if (stale) {
    PlaceNote();
    // Raised so it is drawn above the sibling views it overlaps.
    note_->raise();
  }
}

bool StaleMark::eventFilter(QObject* watched, QEvent* event) {
  // The event is passed on unchanged; the note is only moved while stale.
  if (watched == content_ && event->type() == QEvent::Resize && stale_) PlaceNote();
  return QObject::eventFilter(watched, event);
}

void StaleMark::PlaceNote() {
  note_->adjustSize();
  // The note sits 12 px from the right edge and 4 px from the top. With content 400 wide and a
  // note 150 wide, x = 238; x is clamped to 0 when the content is narrower than the note.
  note_->move(std::max(0, content_->width() - note_->width() - 12), 4);
}

}  // namespace zel
