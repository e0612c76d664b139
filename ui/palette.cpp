/*
 * Looks colours up by role in a fixed table and builds the Song-style page fonts.
 * ApplyPopupColours sets the palette of widgets the platform draws, and ApplyPageColours is that
 * same call with the page background.
 */
#include "ui/palette.h"

#include <QAbstractItemView>
#include <QPalette>
#include <QStringList>
#include <QWidget>

#include <array>

namespace zel {
namespace {

// One colour role with its red, green and blue components, each in the 0–255 range that QColor's
// int constructor takes.
struct PaletteEntry {
  Colour colour;
  int r, g, b;
};

// One entry per Colour role; a role left out of this table makes PaletteColour return an invalid
// colour rather than fail.
constexpr std::array<PaletteEntry, 8> kPalette = {{
    {Colour::PageBackground, 3, 133, 221},
    {Colour::FieldText, 250, 250, 250},
    {Colour::Highlight, 250, 240, 0},
    {Colour::ButtonText, 3, 78, 141},
    {Colour::MessageBackground, 3, 73, 131},
    {Colour::ButtonFill, 3, 113, 181},
    {Colour::DarkShade, 113, 103, 140},
    {Colour::ActiveFrame, 3, 3, 3},
}};

}  // namespace

// A linear scan over the eight entries; the first entry with a matching role wins, and a role with
// no entry gets a default-constructed, invalid QColor.
QColor PaletteColour(Colour colour) {
  for (const PaletteEntry& e : kPalette) {
    if (e.colour == colour) return QColor(e.r, e.g, e.b);
  }
  return QColor();
}

// Qt tries the families in the order given and picks its own face when none is installed; the size
// is in pixels, not points, so the text height does not follow the screen's DPI setting.
QFont SongFont(int pixel_size, QFont::Weight weight) {
  QFont font;
  // Windows' SimSun first; on Linux the Song ("Ming") faces of AR PL UMing or Noto Serif CJK.
  font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("AR PL UMing CN"),
                    QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL SungtiL GB")});
  font.setPixelSize(pixel_size);
  font.setWeight(weight);
  return font;
}

QFont TitleFont() { return SongFont(44, QFont::Bold); }

void ApplyPopupColours(QWidget* widget, const QColor& background) {
  QPalette pal = widget->palette();
  const QColor white = PaletteColour(Colour::FieldText);
  const QColor yellow = PaletteColour(Colour::Highlight);
  // Active and Inactive get the same full set, so a popup looks the same whether or not it has the
  // focus; Disabled gets its own dimmed text below.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    pal.setColor(group, QPalette::Window, background);
    pal.setColor(group, QPalette::Base, background);
    pal.setColor(group, QPalette::AlternateBase, background);
    pal.setColor(group, QPalette::Text, white);
    pal.setColor(group, QPalette::WindowText, yellow);
    pal.setColor(group, QPalette::ButtonText, yellow);
    pal.setColor(group, QPalette::Highlight, yellow);
    pal.setColor(group, QPalette::HighlightedText, PaletteColour(Colour::ButtonText));
  }
  pal.setColor(QPalette::Disabled, QPalette::Window, background);
  pal.setColor(QPalette::Disabled, QPalette::Base, background);
  // darker(130) divides the brightness by 1.3, which dims disabled text and labels but keeps their
  // hue.
  pal.setColor(QPalette::Disabled, QPalette::Text, white.darker(130));
  pal.setColor(QPalette::Disabled, QPalette::WindowText, yellow.darker(130));
  widget->setPalette(pal);
  // Without auto fill, the Window colour set above would not be painted behind the widget.
  widget->setAutoFillBackground(true);
}

void StyleChoiceView(QAbstractItemView* view, int pixel_size) {
  QFont font = SongFont(pixel_size);
  font.setHintingPreference(QFont::PreferFullHinting);
  view->setFont(font);
  // The stylesheet gives its colours as numbers: the item text and the selected background equal
  // FieldText and Highlight in the table, but they do not follow the table if it changes.
  view->setStyleSheet(QStringLiteral(
      "::item { padding: 2px 4px; color: rgb(250,250,250); }"
      "::item:selected { background: rgb(250,240,0); color: rgb(3,40,90); }"));
}

void ApplyPageColours(QWidget* widget) { ApplyPopupColours(widget, PaletteColour(Colour::PageBackground)); }

}  // namespace zel
