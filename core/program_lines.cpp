/*
 * Holds an open program as a list of shared pointers to lines, with a page and row position, an
 * undo and redo history, and a clean marker. Every edit ends in Commit, which records the replaced
 * lines and their replacements as one Change, splices them in, recounts pages and clamps the
 * position; Undo and Redo splice that Change back and forth. Edits that add or remove lines pass
 * through CommitRenumbered, which rewrites line references in the other lines and widens the
 * Change to cover those lines, so one undo restores them too. Load resets the history and marks
 * the loaded program clean.
 */
#include "core/program_lines.h"

#include <algorithm>

#include "core/line_references.h"
#include "platform/translation.h"

namespace zel {

namespace {

// Oldest steps are dropped beyond this, so a long session does not keep every line it ever replaced.
constexpr size_t kHistoryDepth = 1000;

// A new blank line, used where an edit would otherwise leave the program empty.
SharedLine EmptyLine() { return std::make_shared<const ProgramLine>(); }

// Rounds up: 25 lines at 10 per page give 3 pages, 0 lines give 0.
int CeilPages(size_t lines, int per_page) { return int((lines + size_t(per_page) - 1) / size_t(per_page)); }

}  // namespace

// At least one row, so page arithmetic never divides by zero.
ProgramLines::ProgramLines(int lines_per_page) : lines_per_page_(std::max(1, lines_per_page)) {}

void ProgramLines::Load(const std::vector<InstructionRecord>& records,
                        const std::vector<LineAttachment>& attachments) {
  lines_.clear();
  lines_.reserve(records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    auto line = std::make_shared<ProgramLine>();
    line->record = records[i];
    // Records beyond the attachment list get lines without attachments.
    if (i < attachments.size()) line->attachment = attachments[i];
    lines_.push_back(std::move(line));
  }
  page_count_ = CeilPages(lines_.size(), lines_per_page_);
  // Row -1 means nothing selected, used only for an empty program.
  position_ = PagePosition{0, lines_.empty() ? -1 : 0};
  ClearHistory();
  MarkClean();
}

void ProgramLines::Load(const ProgramData& program) {
  Load(program.records, ApplyAttachments(program.records.size(), program.chunks));
}

std::vector<InstructionRecord> ProgramLines::Records() const {
  std::vector<InstructionRecord> out;
  out.reserve(lines_.size());
  for (const SharedLine& line : lines_) out.push_back(line->record);
  return out;
}

std::vector<LineAttachment> ProgramLines::Attachments() const {
  std::vector<LineAttachment> out;
  out.reserve(lines_.size());
  for (const SharedLine& line : lines_) out.push_back(line->attachment);
  return out;
}

AttachmentChunks ProgramLines::Chunks() const { return CollectAttachments(Attachments()); }

void ProgramLines::SetLinesPerPage(int rows) {
  rows = std::max(1, rows);
  if (rows == lines_per_page_) return;
  const long selected = SelectedLine();
  const long first = long(position_.page) * lines_per_page_;
  lines_per_page_ = rows;
  if (!lines_.empty()) page_count_ = CeilPages(lines_.size(), lines_per_page_);
  if (selected != kNone) {
    position_ = PagePosition{int(selected / rows), int(selected % rows)};
  } else {
    position_ = PagePosition{int(first / rows), -1};
  }
}

long ProgramLines::RowLine(int row) const {
  if (row < 0 || row >= lines_per_page_) return kNone;
  const size_t index = size_t(position_.page) * size_t(lines_per_page_) + size_t(row);
  return index < lines_.size() ? long(index) : kNone;
}

void ProgramLines::SelectRow(int row) {
  position_.row = (row >= 0 && row < lines_per_page_) ? row : -1;
}

bool ProgramLines::ShowLine(size_t index) {
  if (index >= lines_.size()) return false;
  position_ = PagePosition{int(index / size_t(lines_per_page_)), int(index % size_t(lines_per_page_))};
  return true;
}

bool ProgramLines::PreviousPage() {
  if (position_.page <= 0) return false;
  position_ = PagePosition{position_.page - 1, 0};
  return true;
}

bool ProgramLines::NextPage() {
  // No next page when this page is not full or its last row is the program's last line; 20 lines
  // at 10 per page on page 1 gives last 19, and 20 >= 20 stops.
  const long last = RowLine(lines_per_page_ - 1);
  if (last == kNone || size_t(last) + 1 >= lines_.size()) return false;
  position_ = PagePosition{position_.page + 1, 0};
  return true;
}

long ProgramLines::GoToPage(long typed) {
  // An empty program has no page to show: the field only shows the page count.
  if (typed > page_count_ || lines_.empty()) return page_count_;
  // The typed page is 1-based; anything below 1 shows page 1, anything above the count moves
  // nothing and returns the count.
  const long page = std::max(1L, typed);
  position_ = PagePosition{int(page - 1), 0};
  return page;
}

// A replacement of equal length overwrites in place; otherwise erase then insert. index + remove
// must not pass the end.
void ProgramLines::Splice(size_t index, size_t remove, const std::vector<SharedLine>& insert) {
  const auto at = lines_.begin() + long(index);
  if (remove == insert.size()) {
    std::copy(insert.begin(), insert.end(), at);
  } else {
    lines_.erase(at, at + long(remove));
    lines_.insert(lines_.begin() + long(index), insert.begin(), insert.end());
  }
}

void ProgramLines::Commit(size_t index, size_t remove, std::vector<SharedLine> insert, PagePosition after) {
  Change change;
  change.index = index;
  change.removed.assign(lines_.begin() + long(index), lines_.begin() + long(index + remove));
  change.inserted = std::move(insert);
  change.before = position_;
  change.after = after;
  Splice(index, remove, change.inserted);
  RecountPages();
  position_ = after;
  ClampPosition();
  // Recorded after clamping, so Redo returns to the position the edit actually showed.
  change.after = position_;
  // The clean state lay among the changes undone: the redo history it was in goes now.
  if (clean_ > long(undo_.size())) clean_ = kNone;
  undo_.push_back(std::move(change));
  if (undo_.size() > kHistoryDepth) {
    undo_.erase(undo_.begin());
    if (clean_ != kNone) --clean_;  // below 0: the clean state is out of reach
  }
  // A new edit makes the undone steps unreachable.
  redo_.clear();
}

void ProgramLines::CommitRenumbered(size_t index, size_t remove, std::vector<SharedLine> insert,
                                    PagePosition after) {
  // Messages for lines that still point into the removed span, rebuilt on every call.
  stranded_.clear();
  // Deleting 1 line at index 4 gives delta -1, and references from index 5 onward move down by
  // one.
  const long delta = long(insert.size()) - long(remove);
  const long end = long(lines_.size());
  // The span the change replaces grows to take in every line whose references move.
  size_t low = index, high = index + remove;
  std::vector<SharedLine> renumbered(lines_.size());
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i >= index && i < index + remove) continue;
    const ProgramLine& line = *lines_[i];
    LineReference hit{};
    if (remove > 0 && ReferencesLinesIn(line.record, long(index), long(remove), hit)) {
      // The number reported is the line's 1-based number after the edit.
      const size_t now = i < index ? i : size_t(long(i) + delta);
      stranded_.push_back(TrArgs("第%1行的%2指向被删除的行", {std::to_string(now + 1), Tr(hit.what)}));
    }
    if (delta == 0) continue;
    ProgramLine moved = line;
    // Only when the shift reports true is the rewritten copy used; other lines stay shared as they
    // are.
    if (!ShiftLineReferences(moved.record, long(index + remove), end, delta)) continue;
    renumbered[i] = std::make_shared<const ProgramLine>(std::move(moved));
    low = std::min(low, i);
    high = std::max(high, i + 1);
  }
  auto line_at = [&](size_t i) { return renumbered[i] ? renumbered[i] : lines_[i]; };
  std::vector<SharedLine> span;
  span.reserve(high - low - remove + insert.size());
  for (size_t i = low; i < index; ++i) span.push_back(line_at(i));
  span.insert(span.end(), insert.begin(), insert.end());
  for (size_t i = index + remove; i < high; ++i) span.push_back(line_at(i));
  Commit(low, high - low, std::move(span), after);
}

void ProgramLines::RecountPages() { page_count_ = CeilPages(lines_.size(), lines_per_page_); }

void ProgramLines::ClampPosition() {
  const int last_page = std::max(0, page_count_ - 1);
  if (position_.page > last_page) position_.page = last_page;
  if (position_.page < 0) position_.page = 0;
  // Row -1 (no selection) is kept; only rows past the page are pulled back.
  if (position_.row >= lines_per_page_) position_.row = lines_per_page_ - 1;
}

bool ProgramLines::Append() {
  PagePosition after = position_;
  // In an empty program the new line becomes selected.
  if (lines_.empty()) after = PagePosition{0, 0};
  CommitRenumbered(lines_.size(), 0, {EmptyLine()}, after);
  return true;
}

bool ProgramLines::InsertBeforeSelected() {
  const long selected = SelectedLine();
  if (selected == kNone) return false;
  CommitRenumbered(size_t(selected), 0, {EmptyLine()}, position_);
  return true;
}

bool ProgramLines::DeleteSelected() {
  const long selected = SelectedLine();
  if (selected == kNone) return false;
  // Deleting the only line leaves one blank line, so this path never empties the program.
  if (lines_.size() == 1) {
    CommitRenumbered(0, 1, {EmptyLine()}, position_);
    return true;
  }
  PagePosition after = position_;
  // Deleting the last line selects the one before it.
  if (size_t(selected) + 1 == lines_.size()) {
    const long previous = selected - 1;
    after = PagePosition{int(previous / lines_per_page_), int(previous % lines_per_page_)};
  }
  CommitRenumbered(size_t(selected), 1, {}, after);
  return true;
}

bool ProgramLines::ReplaceLine(size_t index, const ProgramLine& line) {
  if (index >= lines_.size()) return false;
  // Same line count, so no references move and no renumbering is needed.
  Commit(index, 1, {std::make_shared<const ProgramLine>(line)}, position_);
  return true;
}

bool ProgramLines::InsertLines(size_t index, const std::vector<ProgramLine>& lines, long origin, bool same_program) {
  if (lines.empty() || index > lines_.size()) return false;
  std::vector<SharedLine> shared;
  shared.reserve(lines.size());
  for (const ProgramLine& line : lines) {
    // Without an origin the lines go in unchanged; with one, PlaceBlockReferences rewrites
    // references for the block's move from `origin` to `index`.
    if (origin == kNone) {
      shared.push_back(std::make_shared<const ProgramLine>(line));
      continue;
    }
    ProgramLine placed = line;
    PlaceBlockReferences(placed.record, origin, long(lines.size()), long(index), same_program);
    shared.push_back(std::make_shared<const ProgramLine>(std::move(placed)));
  }
  const PagePosition after{int(index / size_t(lines_per_page_)), int(index % size_t(lines_per_page_))};
  CommitRenumbered(index, 0, std::move(shared), after);
  return true;
}

bool ProgramLines::RemoveLines(size_t index, size_t count) {
  if (count == 0 || index >= lines_.size()) return false;
  count = std::min(count, lines_.size() - index);
  std::vector<SharedLine> keep;
  // Removing every line keeps one blank line.
  if (count == lines_.size()) keep.push_back(EmptyLine());
  const size_t remaining = lines_.size() - count + keep.size();
  const size_t select = std::min(index, remaining - 1);
  const PagePosition after{int(select / size_t(lines_per_page_)), int(select % size_t(lines_per_page_))};
  CommitRenumbered(index, count, std::move(keep), after);
  return true;
}

std::vector<ProgramLine> ProgramLines::CopyLines(size_t index, size_t count, bool cut) const {
  std::vector<ProgramLine> out;
  const size_t end = std::min(lines_.size(), index + count);
  for (size_t i = index; i < end; ++i) {
    out.push_back(*lines_[i]);
    // A cut shifts references past the span down by its length, as they will read once the span is
    // removed; cutting 2..4 of 10 moves a reference to 7 onto 4.
    if (cut) ShiftLineReferences(out.back().record, long(end), long(lines_.size()), -long(end - index));
  }
  return out;
}

bool ProgramLines::Undo() {
  if (undo_.empty()) return false;
  Change change = std::move(undo_.back());
  undo_.pop_back();
  // Puts the removed lines back where the inserted ones now stand and returns to the position
  // before the edit.
  Splice(change.index, change.inserted.size(), change.removed);
  RecountPages();
  position_ = change.before;
  ClampPosition();
  redo_.push_back(std::move(change));
  return true;
}

bool ProgramLines::Redo() {
  if (redo_.empty()) return false;
  Change change = std::move(redo_.back());
  redo_.pop_back();
  Splice(change.index, change.removed.size(), change.inserted);
  RecountPages();
  position_ = change.after;
  ClampPosition();
  undo_.push_back(std::move(change));
  return true;
}

void ProgramLines::ClearHistory() {
  undo_.clear();
  redo_.clear();
  clean_ = kNone;
}

void ProgramLines::MarkClean() { clean_ = long(undo_.size()); }

// A kNone or negative marker never matches, so the program stays unclean until MarkClean.
bool ProgramLines::IsClean() const { return clean_ == long(undo_.size()); }

}  // namespace zel
