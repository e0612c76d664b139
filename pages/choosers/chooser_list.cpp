/*
 * Keeps the state behind every chooser: its rows, the selected index with -1 for none, and the
 * entry text. Clicks copy a row into the entry, and typing selects by prefix match.
 */
#include "pages/choosers/chooser_list.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/translation.h"

namespace zel {
namespace {

// Only ASCII A to Z are lowered; other bytes, including those of multibyte UTF-8 letters, compare
// unchanged.
char LowerLatin(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

std::string TextWithNumber(const char* format, int number) {
  char text[256];
  int n = std::snprintf(text, sizeof text, Tr(format), number);
  // snprintf returns the full length even when it truncates, so the copy is capped at 255 bytes; a
  // negative result gives an empty text.
  return n < 0 ? std::string() : std::string(text, std::min(size_t(n), sizeof text - 1));
}

bool BeginsWith(const std::string& text, const std::string& prefix, PrefixMatch match) {
  if (prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char a = text[i], b = prefix[i];
    if (match == PrefixMatch::kIgnoreLatinCase) {
      a = LowerLatin(a);
      b = LowerLatin(b);
    }
    if (a != b) return false;
  }
  return true;
}

void ChooserList::SetRows(std::vector<ChooserRow> rows) {
  rows_ = std::move(rows);
  selected_ = -1;
}

const ChooserRow* ChooserList::SelectedRow() const {
  return selected_ >= 0 && size_t(selected_) < rows_.size() ? &rows_[size_t(selected_)] : nullptr;
}

// An index outside the rows clears the selection: Select(5) with three rows gives -1.
void ChooserList::Select(int row) { selected_ = row >= 0 && size_t(row) < rows_.size() ? row : -1; }

void ChooserList::Click(int row) {
  Select(row);
  if (const ChooserRow* r = SelectedRow()) entry_ = r->text;
}

void ChooserList::Type(const std::string& text) {
  entry_ = text;
  // An empty text clears the selection, because FirstRowBeginningWith returns -1 for it.
  selected_ = FirstRowBeginningWith(text);
}

int ChooserList::FirstRowBeginningWith(const std::string& text) const {
  if (text.empty()) return -1;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (BeginsWith(rows_[i].text, text, match_)) return int(i);
  }
  return -1;
}

}  // namespace zel
