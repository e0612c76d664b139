#pragma once
// The base of every page: page-blue background, its controls on a content panel of the page's
// designed size, and vertical scrolling in 8-pixel units when that panel is taller than the page area.
#include <QRect>
#include <QWidget>

class QScrollBar;

namespace zel {

class CMyDlg : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kScrollUnit = 8;   // pixels per scroll unit
  static constexpr int kScrollPage = 5;   // units per page up/down

  explicit CMyDlg(QWidget* parent = nullptr);

  // The page's controls are children of this panel, placed at their designed positions.
  QWidget* Content() const { return content_; }
  // The page's own client size as designed; its height decides whether the page scrolls.
  void SetDesignedSize(const QSize& size);
  QSize DesignedSize() const { return designed_; }

  // Places the page in the main window's page area and sets its scroll range: the units by which the
  // designed height exceeds the area (0 when it fits, and then no scroll bar is shown).
  void PlaceInPageArea(const QRect& area);
  QRect PageArea() const { return page_area_; }
  int ScrollRange() const;
  // Pixels the content is moved up by.
  int ScrollOffset() const;
  QScrollBar* VerticalScrollBar() const { return scroll_bar_; }

  // The main window that created the page.
  void SetOwner(QWidget* owner) { owner_ = owner; }
  QWidget* Owner() const { return owner_; }

  // Runs once after the page has been created and placed.
  virtual void InitPage() {}
  // The page's leave callback, run by the main window before the page is hidden, faded out or
  // deleted: the check first (false keeps the page current; the check shows its message), then the
  // save of what the page edits. Pages never save when they are hidden: a fade or a deletion would
  // come too late or not at all.
  bool Leave();

 protected:
  virtual bool LeaveCheck() { return true; }
  virtual void SaveOnLeave() {}
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateScroll();

  QWidget* owner_ = nullptr;
  QWidget* content_;
  QScrollBar* scroll_bar_;
  QSize designed_;
  QRect page_area_;
};

}  // namespace zel
