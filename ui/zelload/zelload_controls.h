#pragma once
// The controls both zelload dialogs are made of, in their font and size; texts come translated.
#include <QLabel>

#include <algorithm>

#include "ui/palette.h"
#include "ui/styled_controls.h"

namespace zel {

inline QLabel* ZelloadLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(SongFont(16));
  return label;
}

inline CMyButton* ZelloadButton(const QString& text, QWidget* parent) {
  auto* button = new CMyButton(text, parent);
  button->setFont(SongFont(16));
  // At least as wide as its text on one line (a longer translation), which the minimum set here
  // would otherwise override.
  button->setMinimumSize(std::max(96, button->minimumSizeHint().width()), 34);
  button->setAccessibleName(text);
  return button;
}

}  // namespace zel
