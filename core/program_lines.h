#pragma once
// The lines of the program open in the editor page: the records with their comments and extension
// data, shown in pages of a fixed number of rows with one selected row, and the history of every
// change for undo and redo. The page's view and the menu's program actions work on this model; the
// build and the debug page read its snapshot.
//
// Lines are immutable and shared, so a change stores only the lines it replaced and the ones it put in:
// an undo or redo of any change costs the lines it touches plus moving pointers, never a copy of the
// program.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/instruction_record.h"
#include "core/program_file.h"

namespace zel {

struct ProgramLine {
  InstructionRecord record;
  LineAttachment attachment;
  bool operator==(const ProgramLine& o) const { return record == o.record && attachment == o.attachment; }
  bool IsEmpty() const { return record.Type() == code::kEmpty; }
};

using SharedLine = std::shared_ptr<const ProgramLine>;

// Where the page stands: the page shown (0-based) and the selected row on it (-1 for none).
struct PagePosition {
  int page = 0;
  int row = -1;
  bool operator==(const PagePosition& o) const { return page == o.page && row == o.row; }
};

class ProgramLines {
 public:
  static constexpr long kNone = -1;

  explicit ProgramLines(int lines_per_page = 1);

  // Replaces the program: page 0, row 0 selected (none for an empty program), page count as the lines
  // fill pages (0 for an empty program), history cleared. `attachments` may be shorter than `records`.
  void Load(const std::vector<InstructionRecord>& records, const std::vector<LineAttachment>& attachments);
  void Load(const ProgramData& program);
  // The lines as the program file stores them, in list order.
  std::vector<InstructionRecord> Records() const;
  std::vector<LineAttachment> Attachments() const;
  AttachmentChunks Chunks() const;

  size_t Count() const { return lines_.size(); }
  const ProgramLine& Line(size_t index) const { return *lines_[index]; }

  // Paging. Rows of a page show lines page * lines per page + row.
  int LinesPerPage() const { return lines_per_page_; }
  // A new row count keeps the selected line in view.
  void SetLinesPerPage(int rows);
  int CurrentPage() const { return position_.page; }
  int PageCount() const { return page_count_; }
  int SelectedRow() const { return position_.row; }
  PagePosition Position() const { return position_; }
  // Index of the line a row shows, or kNone past the end of the program.
  long RowLine(int row) const;
  // Index of the line under the selected row, or kNone.
  long SelectedLine() const { return position_.row < 0 ? kNone : RowLine(position_.row); }
  // 1-based number of a row on the current page as the list shows it.
  long RowNumber(int row) const { return long(position_.page) * lines_per_page_ + row + 1; }
  void SelectRow(int row);
  // Turns to the page of the line and selects it; false when there is no such line.
  bool ShowLine(size_t index);

  // "上一页" / "下一页": false when there is no such page. Row 0 becomes selected.
  bool PreviousPage();
  bool NextPage();
  // "跳到指定页" with the number typed: a number above the page count only corrects the field; 0 and
  // below count as 1. Returns the text the page field shows afterwards (1-based page number).
  long GoToPage(long typed);

  // Changes; each is one undo step and returns false when it did nothing.
  // "新建指令": an empty line after the last one. The first line of a program is selected.
  bool Append();
  // "插入新行": an empty line before the selected one; the selected row then shows it.
  bool InsertBeforeSelected();
  // "删除指令" on the selected line. The only line is emptied instead (a program keeps one line); a last
  // line's selection moves up, to the previous page when it was the page's first row.
  bool DeleteSelected();
  // A line's record and attachment replaced (an edited instruction).
  bool ReplaceLine(size_t index, const ProgramLine& line);
  // Lines put in before `index` (Count() appends); the first of them becomes selected. Lines copied
  // from line `origin` (kNone: from nowhere known) keep their references among themselves on their
  // own copies; with `same_program` their references to other lines stay on those lines' instructions.
  bool InsertLines(size_t index, const std::vector<ProgramLine>& lines, long origin = kNone,
                   bool same_program = false);
  // `count` lines from `index` removed; a program never drops below one (empty) line.
  bool RemoveLines(size_t index, size_t count);

  // Lines that come and go keep every line reference of the program (jumps, loops, conditions, input
  // jumps) on its instruction. After a change that removed lines, the references that pointed into
  // them ("第3行的跳转指向被删除的行"), left for the user to fix; empty otherwise.
  const std::vector<std::string>& StrandedReferences() const { return stranded_; }

  // Copies of lines for the clipboard, with their comments and extension data. With `cut`, the lines
  // are about to be removed: references past them are counted as they will stand after the removal.
  std::vector<ProgramLine> CopyLines(size_t index, size_t count, bool cut = false) const;

  // Undo and redo restore the lines and the page position of before (after) the change.
  bool CanUndo() const { return undo_.size() > 0; }
  bool CanRedo() const { return redo_.size() > 0; }
  bool Undo();
  bool Redo();
  // Forgets every change; the lines count as differing from their file until MarkClean.
  void ClearHistory();
  // The lines as they are now match their file (loaded or saved). Undo and redo back to this state
  // make the lines clean again; a change made after undoing past it loses it for good.
  void MarkClean();
  bool IsClean() const;

  // Search forward from the line after `from` (wrapping round) for a line whose instruction name or
  // comment contains `text`; the name of each line comes from `name_of`. kNone when no line matches.
  template <class NameOf>
  long Find(const std::string& text, long from, NameOf name_of) const {
    const size_t n = lines_.size();
    if (text.empty() || n == 0) return kNone;
    for (size_t step = 1; step <= n; ++step) {
      size_t i = size_t((from + long(step)) % long(n) + long(n)) % n;
      const ProgramLine& line = *lines_[i];
      if (line.attachment.comment.find(text) != std::string::npos) return long(i);
      if (!line.IsEmpty() && name_of(line.record).find(text) != std::string::npos) return long(i);
    }
    return kNone;
  }

 private:
  // One change: `removed` lines at `index` replaced by `inserted`.
  struct Change {
    size_t index = 0;
    std::vector<SharedLine> removed;
    std::vector<SharedLine> inserted;
    PagePosition before;
    PagePosition after;
  };

  void Splice(size_t index, size_t remove, const std::vector<SharedLine>& insert);
  void Commit(size_t index, size_t remove, std::vector<SharedLine> insert, PagePosition after);
  // Commit of lines inserted or removed: the change also holds every line whose references moved.
  void CommitRenumbered(size_t index, size_t remove, std::vector<SharedLine> insert, PagePosition after);
  void RecountPages();
  void ClampPosition();

  std::vector<SharedLine> lines_;
  int lines_per_page_;
  int page_count_ = 1;
  PagePosition position_;
  std::vector<Change> undo_;
  std::vector<Change> redo_;
  std::vector<std::string> stranded_;
  long clean_ = 0;  // undo depth of the clean state, kNone when it cannot come back
};

}  // namespace zel

namespace zel {

// The program open in the editor: its name (empty while unnamed), the controller model it was written
// for (below 1: none) and its lines. The editor page edits it; saving, the build and the debug page
// read it.
struct OpenProgram {
  std::string name;
  int32_t model = 0;
  ProgramLines lines;
};

}  // namespace zel
