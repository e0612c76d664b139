/*
 * Styled Qt widgets that paint themselves. Button faces are indexed images from MakeButtonFace;
 * ShadeFace recolours one by changing only its palette. CMyButton builds five face pixmaps sized
 * to the widget on each resize and picks one per Look in paintEvent. Its hover look, like
 * CMyEdit's hover frame, turns on only after a short timer, while still under the mouse. The group
 * box, PNG label and combo box draw everything themselves, and the combo box also places its own
 * drop-down list.
 */
#include "ui/styled_controls.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <qdrawutil.h>

#include <algorithm>
#include <array>

#include "ui/palette.h"

namespace zel {
namespace {

constexpr int kButtonHoverMs = 25;
constexpr int kButtonTextRoom = 8;  // pixels beside a button's text on either side
constexpr int kEditHoverMs = 50;
constexpr int kComboButtonWidth = 24;
// 4 px left of the text, plus 2 px and the 24 px drop button on the right, 30 in all.
constexpr int kComboTextMargins = 4 + 2 + kComboButtonWidth;  // left of the text; right of it, then the drop button
constexpr int kEdgeShadePixels = 3;

// Per-channel linear mix, rounded: t = 0 gives from and t = 1 gives to. With from 0, to 255 and t
// = 0.5, the result is 127.5 + 0.5, truncated to 128. Alpha is not carried over.
QColor Blend(const QColor& from, const QColor& to, double t) {
  return QColor(int(from.red() + (to.red() - from.red()) * t + 0.5),
                int(from.green() + (to.green() - from.green()) * t + 0.5),
                int(from.blue() + (to.blue() - from.blue()) * t + 0.5));
}

struct PngEntry {
  int number;
  const char* path;
};
// SetImage searches this table linearly; a number not listed here has no image.
constexpr std::array<PngEntry, 2> kPngResources = {{
    {kPngLampConnected, ":/zel/lamp_connected.png"},
    {kPngLampDisconnected, ":/zel/lamp_disconnected.png"},
}};

}  // namespace

QImage MakeButtonFace(const QSize& size, const QColor& face, const QColor& dark) {
  if (size.isEmpty()) return QImage();
  QImage image(size, QImage::Format_Indexed8);
  QVector<QRgb> table(256);
  for (int i = 0; i < 256; ++i) {
    // t rises from 0 at index 0 to 1 at 128 and falls back to 0 at 255. For example, index 64
    // gives t = 0.5, halfway between dark and face.
    const double t = i <= 128 ? i / 128.0 : (255 - i) / 127.0;
    table[i] = Blend(dark, face, t).rgb();
  }
  image.setColorTable(table);
  const int w = size.width(), h = size.height();
  quint32 noise = 0x2545F491u;  // fixed seed: every face of one size looks the same
  for (int y = 0; y < h; ++y) {
    uchar* line = image.scanLine(y);
    // The base index climbs from 0 on the top row to 255 on the bottom row, so both ends are dark
    // and the middle rows are lightest. With h = 5, row 2 gives 127; a single-row face uses 128,
    // the pure face colour.
    const int base = h > 1 ? (255 * y) / (h - 1) : 128;
    for (int x = 0; x < w; ++x) {
      // A xorshift step from the fixed seed. The sequence depends only on the pixel order, so two
      // faces of one size get identical texture.
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      // noise % 7 - 3 adds a jitter of -3 to +3 to the index.
      int index = base + int(noise % 7) - 3;
      const int edge = std::min(x, w - 1 - x);
      if (edge < kEdgeShadePixels) {
        // Columns within 3 px of the left or right edge move away from 128 by 54, 36 or 18, for
        // distances 0, 1 and 2. Both directions lead to the dark ends of the palette, which
        // darkens the sides.
        const int push = (kEdgeShadePixels - edge) * 18;
        index = index < 128 ? index - push : index + push;
      }
      line[x] = uchar(std::clamp(index, 0, 255));
    }
  }
  return image;
}

QImage ShadeFace(const QImage& face, const QColor& target, int percent) {
  // Only the copy's colour table changes; percent 10 moves each entry a tenth of the way toward
  // target.
  QImage shaded = face;
  QVector<QRgb> table = shaded.colorTable();
  for (QRgb& rgb : table) rgb = Blend(QColor(rgb), target, percent / 100.0).rgb();
  shaded.setColorTable(table);
  return shaded;
}

// ---------------------------------------------------------------- CMyButton

CMyButton::CMyButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  SetTextColours(PaletteColour(Colour::ButtonText), PaletteColour(Colour::ButtonText));
  setFont(SongFont(16));
  setAttribute(Qt::WA_Hover);
  hover_timer_.setSingleShot(true);
  hover_timer_.setInterval(kButtonHoverMs);
  // The hover look starts only if the mouse is still over the button after the delay and the
  // button is not pressed.
  connect(&hover_timer_, &QTimer::timeout, this, [this] {
    if (state_ == State::Normal && underMouse()) {
      state_ = State::Hover;
      update();
    }
  });
}

void CMyButton::SetSelected(bool selected) {
  // Set on every call, even when the value is unchanged, and never cleared, so any button once
  // given a selection hovers with the menu face.
  menu_item_ = true;
  if (selected_ == selected) return;
  selected_ = selected;
  update();
}

void CMyButton::SetTextColours(const QColor& normal, const QColor& pressed) {
  text_normal_ = normal;
  text_pressed_ = pressed;
  update();
}

// Pressed wins over Hover, and both win over Selected.
CMyButton::Look CMyButton::CurrentLook() const {
  if (state_ == State::Pressed) return Look::Pressed;
  if (state_ == State::Hover) return Look::Hover;
  return selected_ ? Look::Selected : Look::Normal;
}

void CMyButton::BuildFaces() {
  const QColor dark = PaletteColour(Colour::DarkShade);
  const QColor face = QApplication::palette().color(QPalette::Button);
  const QImage normal = MakeButtonFace(size(), face, dark);
  if (normal.isNull()) {
    // An empty size gives a null image; every face is cleared so paintEvent falls back to a flat
    // fill.
    face_normal_ = face_hover_ = face_selected_ = face_selected_hover_ = face_menu_hover_ = QPixmap();
    return;
  }
  face_normal_ = QPixmap::fromImage(normal);
  face_hover_ = QPixmap::fromImage(ShadeFace(normal, dark, 10));
  const QImage selected = MakeButtonFace(size(), PaletteColour(Colour::Highlight), dark);
  face_selected_ = QPixmap::fromImage(selected);
  face_selected_hover_ = QPixmap::fromImage(ShadeFace(selected, dark, 10));
  // The menu hover face is the selected face moved 55% toward the ordinary face colour.
  face_menu_hover_ = QPixmap::fromImage(ShadeFace(selected, face, 55));
}

void CMyButton::resizeEvent(QResizeEvent* event) {
  QPushButton::resizeEvent(event);
  // Faces are drawn unscaled at 0,0, so they must be rebuilt to match each new size.
  BuildFaces();
}

QSize CMyButton::minimumSizeHint() const {
  QSize hint = QPushButton::minimumSizeHint();
  // Multi-line text is left to the base hint; otherwise the width is the text advance plus 8 px on
  // each side.
  if (!text().contains(QLatin1Char('\n')))
    hint.setWidth(std::max(hint.width(), fontMetrics().horizontalAdvance(text()) + 2 * kButtonTextRoom));
  return hint;
}

void CMyButton::showEvent(QShowEvent* event) {
  QPushButton::showEvent(event);
  FitFixedWidthToText();
}

void CMyButton::FitFixedWidthToText() {
  // Acts only on a fixed width (minimum equals maximum) and only widens it.
  if (minimumWidth() != maximumWidth() || text().isEmpty() || text().contains(QLatin1Char('\n'))) return;
  const int needed = fontMetrics().horizontalAdvance(text()) + 2 * kButtonTextRoom;
  if (needed > width()) setFixedWidth(needed);
}

void CMyButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect all = rect();
  const Look look = CurrentLook();
  // Builds faces lazily when none exist yet but the button has an area.
  if (face_normal_.isNull() && !all.isEmpty()) BuildFaces();
  if (face_normal_.isNull()) {
    painter.fillRect(all, PaletteColour(Colour::ButtonFill));
  } else if (look == Look::Pressed) {
    // Pressed draws the hover face shifted one pixel down and right, under a sunken one-pixel
    // panel.
    painter.drawPixmap(1, 1, face_hover_);
    qDrawShadePanel(&painter, all, palette(), /*sunken=*/true, 1);
  } else if (look == Look::Hover) {
    // A selected button uses its darker yellow, another menu item the pale yellow, and any other
    // button the plain hover face.
    painter.drawPixmap(0, 0, selected_ ? face_selected_hover_ : menu_item_ ? face_menu_hover_ : face_hover_);
  } else {
    painter.drawPixmap(0, 0, look == Look::Selected ? face_selected_ : face_normal_);
  }
  QColor text = look == Look::Pressed ? text_pressed_ : text_normal_;
  if (!isEnabled()) text = PaletteColour(Colour::DarkShade);
  painter.setPen(text);
  painter.setFont(font());
  // Centred horizontally and word-wrapped; the wrapped height is measured first to centre it vertically.
  QRect area = all.adjusted(3, 0, -3, 0);
  if (look == Look::Pressed) area.translate(1, 1);
  // Example: with an area 40 high and wrapped text 20 high, the text box starts 10 px below the
  // top.
  const QRect needed = painter.boundingRect(area, Qt::AlignHCenter | Qt::TextWordWrap, this->text());
  QRect centred(area.left(), area.top() + (area.height() - needed.height()) / 2, area.width(), needed.height());
  painter.drawText(centred, Qt::AlignHCenter | Qt::TextWordWrap, this->text());
}

void CMyButton::enterEvent(QEnterEvent* event) {
  QPushButton::enterEvent(event);
  hover_timer_.start();
}

void CMyButton::leaveEvent(QEvent* event) {
  QPushButton::leaveEvent(event);
  hover_timer_.stop();
  if (state_ == State::Hover) {
    state_ = State::Normal;
    update();
  }
}

void CMyButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    state_ = State::Pressed;
    update();
  }
  QPushButton::mousePressEvent(event);
}

void CMyButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    state_ = State::Normal;
    update();
  }
  QPushButton::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------- CMyEdit

CMyEdit::CMyEdit(QWidget* parent) : QLineEdit(parent) {
  // The base frame is off because paintEvent draws its own one-pixel frame.
  setFrame(false);
  setTextMargins(3, 1, 3, 1);
  setFont(SongFont(16));
  ApplyPageColours(this);
  setAttribute(Qt::WA_Hover);
  hover_timer_.setSingleShot(true);
  hover_timer_.setInterval(kEditHoverMs);
  connect(&hover_timer_, &QTimer::timeout, this, [this] {
    if (underMouse()) {
      hover_ = true;
      update();
    }
  });
}

QColor CMyEdit::FrameColour() const {
  // A read-only field always keeps the idle frame colour.
  if (!isReadOnly() && (hover_ || hasFocus())) return PaletteColour(Colour::ActiveFrame);
  return PaletteColour(Colour::FieldText);
}

void CMyEdit::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  QPainter painter(this);
  painter.setPen(FrameColour());
  // The -1 adjustments keep the right and bottom lines inside the widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CMyEdit::enterEvent(QEnterEvent* event) {
  QLineEdit::enterEvent(event);
  hover_timer_.start();
}

void CMyEdit::leaveEvent(QEvent* event) {
  QLineEdit::leaveEvent(event);
  hover_timer_.stop();
  // Unlike entering, leaving drops the hover frame at once.
  hover_ = false;
  update();
}

void CMyEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // Repainted because FrameColour depends on hasFocus.
  update();
}

void CMyEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  update();
}

// ---------------------------------------------------------------- CMyGroupBox

CMyGroupBox::CMyGroupBox(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent),
      caption_(PaletteColour(Colour::Highlight)),
      caption_background_(PaletteColour(Colour::PageBackground)),
      frame_(PaletteColour(Colour::FieldText)) {
  setFont(SongFont(16));
  // The 20 px top margin leaves room for the caption strip above the content.
  setContentsMargins(8, 20, 8, 8);
}

void CMyGroupBox::SetCaptionColours(const QColor& caption, const QColor& background) {
  caption_ = caption;
  caption_background_ = background;
  update();
}

void CMyGroupBox::SetFrameColour(const QColor& frame) {
  frame_ = frame;
  update();
}

void CMyGroupBox::paintEvent(QPaintEvent*) {
  constexpr int kFrameTop = 8, kCaptionLeft = 9, kStripHeight = 16;
  QPainter painter(this);
  painter.setPen(frame_);
  // The frame starts 8 px down, so the 16 px caption strip straddles its top line. The strip's
  // background then hides the line behind the caption.
  painter.drawRect(QRect(0, kFrameTop, width() - 1, height() - kFrameTop - 1));
  if (title().isEmpty()) return;
  painter.setFont(font());
  const int text_width = painter.fontMetrics().horizontalAdvance(title());
  const QRect strip(kCaptionLeft, 0, text_width + 4, kStripHeight);
  painter.fillRect(strip, caption_background_);
  painter.setPen(caption_);
  painter.drawText(strip, Qt::AlignLeft | Qt::AlignVCenter, title());
}

// ---------------------------------------------------------------- CMyListBox

CMyListBox::CMyListBox(QWidget* parent) : QListWidget(parent) {
  setFont(SongFont(16));
  ApplyPageColours(this);
  setFrameShape(QFrame::Box);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

int CMyListBox::WidestItemWidth() const {
  const QFontMetrics metrics(font());
  int widest = 0;
  // Scans every item; an empty list gives 0.
  for (int i = 0; i < count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(item(i)->text()));
  return widest;
}

// ---------------------------------------------------------------- CMyStaticPNG

CMyStaticPNG::CMyStaticPNG(QWidget* parent)
    : QWidget(parent),
      text_colour_(PaletteColour(Colour::Highlight)),
      background_(PaletteColour(Colour::PageBackground)) {
  setFont(SongFont(16));
}

// A known number is kept even when its image fails to load, and then the result is false. An
// unknown number clears both the number and the image.
bool CMyStaticPNG::SetImage(int number) {
  for (const PngEntry& entry : kPngResources) {
    if (entry.number == number) {
      image_number_ = number;
      image_.load(QString::fromLatin1(entry.path), "PNG");
      update();
      return !image_.isNull();
    }
  }
  image_number_ = 0;
  image_ = QPixmap();
  update();
  return false;
}

void CMyStaticPNG::SetText(const QString& text) {
  text_ = text;
  update();
}

void CMyStaticPNG::SetColours(const QColor& text, const QColor& background) {
  text_colour_ = text;
  background_ = background;
  update();
}

// 46 by 46 when there is no image; otherwise the image's own size.
QSize CMyStaticPNG::sizeHint() const { return image_.isNull() ? QSize(46, 46) : image_.size(); }

void CMyStaticPNG::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Background first, then the image unscaled at the top-left, then the text centred over both.
  painter.fillRect(rect(), background_);
  // Qt blends 32-bit PNGs with premultiplied alpha, as the decoder's own images need.
  if (!image_.isNull()) painter.drawPixmap(0, 0, image_);
  if (!text_.isEmpty()) {
    painter.setPen(text_colour_);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text_);
  }
}

// ---------------------------------------------------------------- XPComboBox

namespace {

class XPComboDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // A row a finger or a mouse hits easily, whatever the style's own list rows are.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Rows are at least the font height plus 8 px tall.
    size.setHeight(std::max(size.height(), option.fontMetrics.height() + 8));
    return size;
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(option.rect, selected ? PaletteColour(Colour::ButtonText) : QColor(Qt::white));
    painter->setPen(selected ? QColor(Qt::white) : QColor(Qt::black));
    painter->drawText(option.rect.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data().toString());
  }
};

}  // namespace

XPComboBox::XPComboBox(QWidget* parent) : QComboBox(parent) {
  setFont(SongFont(16));
  setMouseTracking(true);
  setItemDelegate(new XPComboDelegate(this));
  setMaxVisibleItems(kPopupRows);
}

void XPComboBox::showPopup() {
  // Set before the list opens, so the box repaints with the dropped frame colour.
  dropped_ = true;
  update();
  QComboBox::showPopup();
  // Some styles open the list as one row laid over the box; place it below the box instead.
  QWidget* popup = view()->window();
  // Nothing is moved when the list is not a separate window or the box is empty.
  if (popup == window() || count() == 0) return;
  const int rows = std::min(count(), maxVisibleItems());
  // frame is whatever the popup adds around the list's viewport.
  const int frame = popup->height() - view()->viewport()->height();
  const int row_height = std::max(view()->sizeHintForRow(0), 1);
  // The scroll bar's width is counted only when there are more items than visible rows.
  const int scroll_bar = count() > rows ? view()->verticalScrollBar()->sizeHint().width() : 0;
  const int width = std::max(this->width(), view()->sizeHintForColumn(0) + scroll_bar + frame + 8);
  // For example, 20 items, 12 visible rows of 24 px and a 2 px frame give 12 * 24 + 2 = 290 px.
  const int height = rows * row_height + std::max(frame, 2);
  QPoint at = mapToGlobal(QPoint(0, this->height()));
  if (const QScreen* screen = this->screen()) {
    const QRect room = screen->availableGeometry();
    // If the list would pass the bottom of the available area, it opens above the box instead.
    if (at.y() + height > room.bottom()) at.setY(mapToGlobal(QPoint(0, 0)).y() - height);
    // Keeps the list inside the screen horizontally; the upper bound never falls left of the
    // screen's left edge.
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width)));
  }
  popup->setGeometry(QRect(at, QSize(width, height)));
}

void XPComboBox::hidePopup() {
  QComboBox::hidePopup();
  dropped_ = false;
  update();
}

void XPComboBox::mouseMoveEvent(QMouseEvent* event) {
  // The drop button is the rightmost kComboButtonWidth pixels; repaints happen only when that
  // changes.
  const bool over = event->position().x() >= width() - kComboButtonWidth;
  if (over != hover_button_) {
    hover_button_ = over;
    update();
  }
  QComboBox::mouseMoveEvent(event);
}

void XPComboBox::leaveEvent(QEvent* event) {
  hover_button_ = false;
  update();
  QComboBox::leaveEvent(event);
}

QSize XPComboBox::minimumSizeHint() const {
  QSize hint = QComboBox::minimumSizeHint();
  // Widened only under AdjustToContents: the widest item text plus 30 px of margins.
  if (sizeAdjustPolicy() != QComboBox::AdjustToContents) return hint;
  int widest = 0;
  for (int i = 0; i < count(); ++i) widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(i)));
  hint.setWidth(std::max(hint.width(), widest + kComboTextMargins));
  return hint;
}

void XPComboBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect all = rect();
  painter.fillRect(all, Qt::white);
  // The frame is blue while dropped, the button-fill colour while the mouse is over the drop
  // button, and a fixed grey-blue otherwise.
  const QColor frame = dropped_ ? PaletteColour(Colour::ButtonText)
                       : hover_button_ ? PaletteColour(Colour::ButtonFill)
                                       : QColor(127, 157, 185);
  // A 23 px wide button inside the frame at the right edge.
  const QRect button(all.right() - kComboButtonWidth + 1, all.top() + 1, kComboButtonWidth - 1, all.height() - 2);
  painter.fillRect(button, hover_button_ || dropped_ ? QColor(214, 230, 250) : QColor(235, 240, 248));
  // The drop arrow.
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(PaletteColour(Colour::ButtonText));
  const QPointF c = QRectF(button).center();
  // A triangle 8 px wide and 5 px tall, centred in the button.
  painter.drawPolygon(QPolygonF({QPointF(c.x() - 4, c.y() - 2), QPointF(c.x() + 4, c.y() - 2), QPointF(c.x(), c.y() + 3)}));
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(frame);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(all.adjusted(0, 0, -1, -1));
  painter.setPen(isEnabled() ? Qt::black : Qt::gray);
  painter.setFont(font());
  // The text starts 4 px in and stops 26 px before the right edge, so it never runs under the drop
  // button.
  painter.drawText(all.adjusted(4, 0, -(kComboTextMargins - 4), 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   currentText());
}

}  // namespace zel
