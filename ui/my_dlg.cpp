/*
 * Each page draws its controls on a content panel sized to at least its designed size. When that
 * height exceeds the page's height, a scroll bar in kScrollUnit steps moves the panel up. The
 * panel's geometry and the bar are recomputed from the designed size and the current size whenever
 * either changes. Leave runs the page's check before its save.
 */
#include "ui/my_dlg.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

#include "ui/palette.h"

namespace zel {

CMyDlg::CMyDlg(QWidget* parent) : QWidget(parent) {
  ApplyPageColours(this);
  setFont(SongFont(16));
  content_ = new QWidget(this);
  ApplyPageColours(content_);
  scroll_bar_ = new QScrollBar(Qt::Vertical, this);
  scroll_bar_->setSingleStep(1);
  scroll_bar_->setPageStep(kScrollPage);
  scroll_bar_->hide();
  // Scrolling moves the content panel instead of repainting, so its children keep their designed
  // positions.
  connect(scroll_bar_, &QScrollBar::valueChanged, this, [this] { content_->move(0, -ScrollOffset()); });
}

void CMyDlg::SetDesignedSize(const QSize& size) {
  designed_ = size;
  UpdateScroll();
}

void CMyDlg::PlaceInPageArea(const QRect& area) {
  page_area_ = area;
  setGeometry(area);
  UpdateScroll();
}

int CMyDlg::ScrollRange() const { return scroll_bar_->maximum(); }

int CMyDlg::ScrollOffset() const {
  const int excess = std::max(0, designed_.height() - height());
  // The last unit may overshoot, so the offset is capped at the real excess.
  return std::min(scroll_bar_->value() * kScrollUnit, excess);
}

void CMyDlg::UpdateScroll() {
  const int excess = std::max(0, designed_.height() - height());
  // The excess is rounded up to whole units. For example, a 20-pixel excess gives 3 units, and
  // value 3 is capped at 20 pixels.
  const int units = (excess + kScrollUnit - 1) / kScrollUnit;
  scroll_bar_->setRange(0, units);
  // Without an excess the bar takes no width, so the panel gets the page's full width.
  const int bar_width = units > 0 ? scroll_bar_->sizeHint().width() : 0;
  scroll_bar_->setGeometry(width() - bar_width, 0, bar_width, height());
  scroll_bar_->setVisible(units > 0);
  content_->setGeometry(0, -ScrollOffset(), std::max(width() - bar_width, designed_.width()),
                        std::max(height(), designed_.height()));
}

void CMyDlg::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UpdateScroll();
}

void CMyDlg::wheelEvent(QWheelEvent* event) {
  // A page that does not scroll passes the wheel on to its parent.
  if (ScrollRange() == 0) return QWidget::wheelEvent(event);
  // One wheel notch is 120 in angleDelta, and each notch moves 3 units, which is 24 pixels.
  // Partial notches of less than 120 are dropped by the integer division.
  const int steps = event->angleDelta().y() / 120;
  scroll_bar_->setValue(scroll_bar_->value() - steps * 3);
  event->accept();
}

bool CMyDlg::Leave() {
  // A failed check returns before any save, so nothing is written while the page stays current.
  if (!LeaveCheck()) return false;
  SaveOnLeave();
  return true;
}

}  // namespace zel
