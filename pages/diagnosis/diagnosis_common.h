#pragma once
// Pieces every diagnosis page shares: a table of texts that reports which cells changed (a page
// rewrites only those) and the poll period.
#include <string>
#include <utility>
#include <vector>

namespace zel {

class LinkSession;

inline constexpr int kDiagnosisPollMs = 50;
inline constexpr char kNoticeTitle[] = "提示";
inline constexpr char kBadNumberText[] = "请输入正确的数值！";

struct GridCell {
  int row;
  int column;
  bool operator==(const GridCell& other) const { return row == other.row && column == other.column; }
};

class TextGrid {
 public:
  TextGrid(int rows, int columns) : rows_(rows), columns_(columns), cells_(size_t(rows * columns)) {}
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  const std::string& Text(int row, int column) const { return cells_[size_t(row * columns_ + column)].text; }
  // True when the cell's text changed (a cell never set counts as changed).
  bool Set(int row, int column, const std::string& text);

 private:
  struct Cell {
    std::string text;
    bool set = false;
  };
  int rows_;
  int columns_;
  std::vector<Cell> cells_;
};

}  // namespace zel
