/*
 * Stores a cell's text and reports whether it changed; cells outside the grid are ignored and
 * report no change.
 */
#include "pages/diagnosis/diagnosis_common.h"

namespace zel {

bool TextGrid::Set(int row, int column, const std::string& text) {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return false;
  Cell& cell = cells_[size_t(row * columns_ + column)];
  if (cell.set && cell.text == text) return false;
  cell.text = text;
  cell.set = true;
  return true;
}

}  // namespace zel
