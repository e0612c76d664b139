#pragma once
// The styled controls every page and dialog uses: shaded push buttons, framed edit fields, group
// boxes with a yellow caption, lists, PNG labels and the combo box of the settings pages.
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace zel {

// A 256-colour face image: the palette runs from `dark` at index 0 to `face` at 128 and back to
// `dark` at 255; the pixels shade from dark edges to a light middle with a slight random texture
// (the same for every face of one size, so a button never flickers between repaints).
QImage MakeButtonFace(const QSize& size, const QColor& face, const QColor& dark);
// Every palette colour of an indexed face moved `percent` of the way toward `target`.
QImage ShadeFace(const QImage& face, const QColor& target, int percent);

class CMyButton : public QPushButton {
  Q_OBJECT
 public:
  enum class Look { Normal, Hover, Pressed, Selected };

  explicit CMyButton(const QString& text = QString(), QWidget* parent = nullptr);

  // The selected face (yellow) marks the current item of a menu. A button that takes part in a
  // selection is a menu item: under the mouse it lights up pale yellow, and the selected one stays
  // yellow (a shade darker) instead of turning grey.
  void SetSelected(bool selected);
  bool IsSelected() const { return selected_; }
  void SetTextColours(const QColor& normal, const QColor& pressed);
  // What the next paint draws.
  Look CurrentLook() const;
  // Never narrower than its text on one line, so a layout does not squeeze a longer translation.
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildFaces();
  // A button given a fixed width grows to hold its text on one line, so a longer translation
  // widens it rather than wrapping; buttons a layout or their owner sizes are left alone.
  void FitFixedWidthToText();

  enum class State { Normal, Hover, Pressed };
  State state_ = State::Normal;
  bool selected_ = false;
  bool menu_item_ = false;
  QColor text_normal_, text_pressed_;
  QPixmap face_normal_, face_hover_, face_selected_, face_selected_hover_, face_menu_hover_;
  QTimer hover_timer_;
};

class CMyEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit CMyEdit(QWidget* parent = nullptr);
  // The frame colour the next paint draws: white when idle or read-only, black under the mouse or
  // with the focus.
  QColor FrameColour() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool hover_ = false;
  QTimer hover_timer_;
};

class CMyGroupBox : public QGroupBox {
  Q_OBJECT
 public:
  explicit CMyGroupBox(const QString& caption = QString(), QWidget* parent = nullptr);
  void SetCaptionColours(const QColor& caption, const QColor& background);
  void SetFrameColour(const QColor& frame);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor caption_, caption_background_, frame_;
};

class CMyListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit CMyListBox(QWidget* parent = nullptr);
  // Width of the widest item's text (0 when empty): the list scrolls sideways up to it.
  int WidestItemWidth() const;
};

// Image resource numbers the pages name their PNGs by.
enum PngResource { kPngLampConnected = 209, kPngLampDisconnected = 211 };

class CMyStaticPNG : public QWidget {
  Q_OBJECT
 public:
  explicit CMyStaticPNG(QWidget* parent = nullptr);
  // Loads PNG resource `number`; false (and no image) for an unknown number.
  bool SetImage(int number);
  int Image() const { return image_number_; }
  void SetText(const QString& text);
  void SetColours(const QColor& text, const QColor& background);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int image_number_ = 0;
  QPixmap image_;
  QString text_;
  QColor text_colour_, background_;
};

// Combo box of the settings pages: white, with a one-pixel frame whose colour tells normal, hover
// (the mouse over the drop button) and dropped-down apart.
class XPComboBox : public QComboBox {
  Q_OBJECT
 public:
  static constexpr int kPopupRows = 12;  // rows the drop-down list shows before it scrolls

  explicit XPComboBox(QWidget* parent = nullptr);
  // The drop-down list opens below the box (above it when the screen ends), at least as wide as the
  // box and its longest entry, with up to kPopupRows rows.
  void showPopup() override;
  void hidePopup() override;
  // With the AdjustToContents policy, never narrower than its longest entry as the box draws it.
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool hover_button_ = false;
  bool dropped_ = false;
};

}  // namespace zel
