#pragma once
// The editor's one look: the colours every page, popup and styled control draws with, and the
// Song-style CJK fonts of the pages.
#include <QColor>
#include <QFont>

class QAbstractItemView;
class QWidget;

namespace zel {

enum class Colour {
  PageBackground,     // pages, and the labels, edit fields and lists on them
  FieldText,          // text of edit fields and lists; frames of group boxes and idle edit fields
  Highlight,          // labels and platform buttons on pages; group-box captions; selected faces
  ButtonText,         // text of styled buttons; background of chooser popups
  MessageBackground,  // the message box
  ButtonFill,         // a styled button without a face image
  DarkShade,          // dark shade of the button faces
  ActiveFrame,        // frame of an edit field under the mouse or with the focus
};

QColor PaletteColour(Colour colour);

// "宋体" or the nearest Song-style CJK family installed.
QFont SongFont(int pixel_size, QFont::Weight weight = QFont::Medium);
// The page base's large title font (44 pixels, bold).
QFont TitleFont();

// Page colours for widgets the platform draws: white text in fields and lists on page blue,
// yellow labels and push-button text.
void ApplyPageColours(QWidget* widget);
// The same, on a popup whose background is `background`.
void ApplyPopupColours(QWidget* widget, const QColor& background);

// Lists and trees the user picks a row in: rows with room around their text, and the selected row dark
// on yellow with its strokes on whole pixels, so the thin Song strokes stay readable on the yellow.
void StyleChoiceView(QAbstractItemView* view, int pixel_size = 18);

}  // namespace zel
