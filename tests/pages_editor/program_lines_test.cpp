// The editor's line list: paging, selection, the line changes of the page's buttons, undo and redo
// back to the loaded bytes, copying lines between programs, and search.
#include "core/program_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zel {
namespace {

InstructionRecord Delay(double seconds) {
  InstructionRecord r(code::kDelay);
  r.SetReal(Field::kDelaySeconds, seconds);
  return r;
}

// A program of `n` delay lines (line i waits i seconds), every third line with a comment.
ProgramLines Program(size_t n, int per_page) {
  std::vector<InstructionRecord> records;
  std::vector<LineAttachment> attachments(n);
  for (size_t i = 0; i < n; ++i) {
    records.push_back(Delay(double(i)));
    if (i % 3 == 0) attachments[i].comment = "备注" + std::to_string(i);
  }
  ProgramLines lines(per_page);
  lines.Load(records, attachments);
  return lines;
}

// The program as the file stores it.
std::vector<uint8_t> FileBytes(const ProgramLines& lines) {
  AttachmentChunks chunks = lines.Chunks();
  return EncodeProgram(0x8A04, lines.Records(), &chunks);
}

double SecondsAt(const ProgramLines& lines, size_t i) { return lines.Line(i).record.Real(Field::kDelaySeconds); }

TEST(ProgramLinesPaging, LoadCountsPagesAndSelectsTheFirstRow) {
  struct Case {
    size_t lines;
    int per_page;
    int pages;
    int row;
  };
  const Case cases[] = {{0, 10, 0, -1}, {1, 10, 1, 0}, {10, 10, 1, 0}, {11, 10, 2, 0}, {65536, 17, 3856, 0}};
  for (const Case& c : cases) {
    ProgramLines lines = Program(c.lines, c.per_page);
    EXPECT_EQ(lines.PageCount(), c.pages) << c.lines;
    EXPECT_EQ(lines.CurrentPage(), 0);
    EXPECT_EQ(lines.SelectedRow(), c.row) << c.lines;
  }
}

TEST(ProgramLinesPaging, NextPageStopsAtTheLastLineAndPreviousAtPageOne) {
  ProgramLines lines = Program(25, 10);
  EXPECT_FALSE(lines.PreviousPage());
  EXPECT_TRUE(lines.NextPage());
  EXPECT_TRUE(lines.NextPage());
  EXPECT_EQ(lines.CurrentPage(), 2);
  EXPECT_EQ(lines.RowLine(4), 24);
  EXPECT_EQ(lines.RowLine(5), ProgramLines::kNone);
  EXPECT_FALSE(lines.NextPage());
  lines.SelectRow(3);
  EXPECT_TRUE(lines.PreviousPage());
  EXPECT_EQ(lines.Position(), (PagePosition{1, 0}));

  // A program that exactly fills its pages has no page after the last.
  ProgramLines full = Program(20, 10);
  EXPECT_TRUE(full.NextPage());
  EXPECT_FALSE(full.NextPage());
}

TEST(ProgramLinesPaging, GoToPageTakesZeroAndNegativeAsOneAndOnlyCorrectsTooLargeNumbers) {
  struct Case {
    long typed;
    long field;
    int page;
  };
  const Case cases[] = {{0, 1, 0}, {-5, 1, 0}, {-2147483648L, 1, 0}, {2, 2, 1}, {3, 3, 2}, {4, 3, 1}, {1000000, 3, 1}};
  for (const Case& c : cases) {
    ProgramLines lines = Program(25, 10);
    lines.NextPage();  // on page 2 before each jump
    lines.SelectRow(5);
    EXPECT_EQ(lines.GoToPage(c.typed), c.field) << c.typed;
    EXPECT_EQ(lines.CurrentPage(), c.page) << c.typed;
    EXPECT_EQ(lines.SelectedRow(), c.typed > 3 ? 5 : 0) << c.typed;
  }
  ProgramLines empty = Program(0, 10);
  EXPECT_EQ(empty.GoToPage(0), 0);
  EXPECT_EQ(empty.SelectedLine(), ProgramLines::kNone);
}

TEST(ProgramLinesPaging, ANewRowCountKeepsTheSelectedLineInView) {
  ProgramLines lines = Program(100, 10);
  lines.GoToPage(5);
  lines.SelectRow(7);  // line 47
  lines.SetLinesPerPage(20);
  EXPECT_EQ(lines.SelectedLine(), 47);
  EXPECT_EQ(lines.PageCount(), 5);
  EXPECT_EQ(lines.Position(), (PagePosition{2, 7}));
}

TEST(ProgramLinesChanges, AppendToAnEmptyProgramSelectsItsFirstLine) {
  ProgramLines lines = Program(0, 10);
  EXPECT_TRUE(lines.Append());
  EXPECT_EQ(lines.Count(), 1u);
  EXPECT_EQ(lines.PageCount(), 1);
  EXPECT_EQ(lines.SelectedLine(), 0);
  // Later appends leave the selection where it is and open a page when the last one is full.
  for (int i = 0; i < 10; ++i) lines.Append();
  EXPECT_EQ(lines.SelectedLine(), 0);
  EXPECT_EQ(lines.PageCount(), 2);
}

TEST(ProgramLinesChanges, InsertBeforeTheFirstRowOfAPageMakesTheNewLineThatRow) {
  ProgramLines lines = Program(25, 10);
  lines.NextPage();
  ASSERT_EQ(lines.SelectedLine(), 10);
  EXPECT_TRUE(lines.InsertBeforeSelected());
  EXPECT_EQ(lines.Position(), (PagePosition{1, 0}));
  EXPECT_TRUE(lines.Line(10).IsEmpty());
  EXPECT_EQ(SecondsAt(lines, 11), 10.0);
  EXPECT_EQ(lines.Count(), 26u);
  EXPECT_EQ(lines.PageCount(), 3);
  lines.SelectRow(-1);
  EXPECT_FALSE(lines.InsertBeforeSelected());
}

TEST(ProgramLinesChanges, DeletingTheOnlyLineLeavesOneEmptyLine) {
  ProgramLines lines = Program(1, 10);
  EXPECT_TRUE(lines.DeleteSelected());
  EXPECT_EQ(lines.Count(), 1u);
  EXPECT_EQ(lines.PageCount(), 1);
  EXPECT_TRUE(lines.Line(0).IsEmpty());
  EXPECT_TRUE(lines.Line(0).attachment.comment.empty());
  EXPECT_EQ(lines.SelectedLine(), 0);
}

TEST(ProgramLinesChanges, DeletingALastLineThatStartsAPageShowsThePreviousPagesLastRow) {
  ProgramLines lines = Program(21, 10);
  lines.GoToPage(3);
  ASSERT_EQ(lines.SelectedLine(), 20);
  EXPECT_TRUE(lines.DeleteSelected());
  EXPECT_EQ(lines.Position(), (PagePosition{1, 9}));
  EXPECT_EQ(lines.PageCount(), 2);
  EXPECT_EQ(lines.SelectedLine(), 19);

  // A last line further down the page moves the selection up one row.
  lines.SelectRow(9);
  EXPECT_TRUE(lines.DeleteSelected());
  EXPECT_EQ(lines.Position(), (PagePosition{1, 8}));
  // A line in the middle leaves the selection on its row, now showing the next line.
  lines.GoToPage(1);
  lines.SelectRow(4);
  EXPECT_TRUE(lines.DeleteSelected());
  EXPECT_EQ(lines.Position(), (PagePosition{0, 4}));
  EXPECT_EQ(SecondsAt(lines, 4), 5.0);
}

TEST(ProgramLinesChanges, RemovingEveryLineKeepsOneEmptyLine) {
  ProgramLines lines = Program(30, 10);
  EXPECT_TRUE(lines.RemoveLines(0, 30));
  EXPECT_EQ(lines.Count(), 1u);
  EXPECT_TRUE(lines.Line(0).IsEmpty());
  EXPECT_EQ(lines.SelectedLine(), 0);
  EXPECT_FALSE(lines.RemoveLines(5, 1));
}

TEST(ProgramLinesHistory, UndoingInsertDeleteEditAndPasteGivesTheLoadedBytesBack) {
  ProgramLines lines = Program(23, 10);
  const std::vector<uint8_t> original = FileBytes(lines);

  lines.SelectRow(2);
  ASSERT_TRUE(lines.InsertBeforeSelected());
  lines.SelectRow(5);
  ASSERT_TRUE(lines.DeleteSelected());
  ProgramLine edited = lines.Line(6);
  edited.record.SetReal(Field::kDelaySeconds, 99.5);
  edited.attachment.comment = "改过";
  ASSERT_TRUE(lines.ReplaceLine(6, edited));
  ASSERT_TRUE(lines.InsertLines(20, lines.CopyLines(0, 7)));
  ASSERT_TRUE(lines.RemoveLines(1, 3));
  lines.GoToPage(3);
  lines.SelectRow(0);
  ASSERT_TRUE(lines.DeleteSelected());
  ASSERT_TRUE(lines.Append());
  const std::vector<uint8_t> changed = FileBytes(lines);
  ASSERT_NE(changed, original);

  int steps = 0;
  while (lines.Undo()) ++steps;
  EXPECT_EQ(steps, 7);
  EXPECT_EQ(FileBytes(lines), original);
  EXPECT_EQ(lines.Position(), (PagePosition{0, 2}));
  EXPECT_FALSE(lines.CanUndo());

  while (lines.Redo()) {
  }
  EXPECT_EQ(FileBytes(lines), changed);
}

TEST(ProgramLinesHistory, UndoRestoresThePagePositionOfBeforeTheChange) {
  ProgramLines lines = Program(21, 10);
  lines.GoToPage(3);
  lines.DeleteSelected();  // the last line, alone on page 3
  EXPECT_EQ(lines.Position(), (PagePosition{1, 9}));
  lines.Undo();
  EXPECT_EQ(lines.Position(), (PagePosition{2, 0}));
  EXPECT_EQ(lines.PageCount(), 3);
  lines.Redo();
  EXPECT_EQ(lines.Position(), (PagePosition{1, 9}));
}

TEST(ProgramLinesHistory, ANewChangeDropsWhatCouldBeRedoneAndALoadDropsTheHistory) {
  ProgramLines lines = Program(5, 10);
  lines.Append();
  lines.Undo();
  ASSERT_TRUE(lines.CanRedo());
  lines.InsertBeforeSelected();
  EXPECT_FALSE(lines.CanRedo());
  lines.Load({Delay(1)}, {});
  EXPECT_FALSE(lines.CanUndo());
  EXPECT_FALSE(lines.Redo());
}

TEST(ProgramLinesClipboard, LinesPastedIntoAnotherProgramKeepCommentsAndExtensionData) {
  ProgramLines source = Program(6, 10);
  ProgramLine ext;
  ext.record.SetType(600);
  ext.record.SetReal(Field::kExtValue, 3.0);
  InstructionBody body{};
  body[0] = 0xAB;
  ext.attachment.extension.bodies = {body, body};
  ext.attachment.extension.bytes = {1, 2, 3};
  ext.attachment.comment = "扩展";
  source.ReplaceLine(1, ext);

  ProgramLines target = Program(2, 10);
  const std::vector<ProgramLine> clip = source.CopyLines(0, 4);
  ASSERT_TRUE(target.InsertLines(1, clip));
  ASSERT_EQ(target.Count(), 6u);
  EXPECT_EQ(target.Line(1).attachment.comment, "备注0");
  EXPECT_EQ(target.Line(2), ext);
  EXPECT_EQ(target.Line(4).attachment.comment, "备注3");
  EXPECT_EQ(target.SelectedLine(), 1);

  // Through the file: the comments sit on the pasted lines' new numbers.
  ProgramData read;
  const std::vector<uint8_t> bytes = FileBytes(target);
  ASSERT_EQ(DecodeProgram(bytes.data(), bytes.size(), true, read), ProgramReadResult::kOk);
  ProgramLines reread(10);
  reread.Load(read);
  for (size_t i = 0; i < target.Count(); ++i) EXPECT_EQ(reread.Line(i), target.Line(i)) << i;

  // Changing the source afterwards leaves the pasted copies alone.
  source.RemoveLines(0, 6);
  EXPECT_EQ(target.Line(2), ext);
}

TEST(ProgramLinesSearch, FindsNamesAndCommentsAfterTheStartLineAndWrapsRound) {
  ProgramLines lines = Program(10, 10);
  ProgramLine output;
  output.record.SetType(code::kOutput);
  lines.ReplaceLine(7, output);
  auto name_of = [](const InstructionRecord& r) {
    return std::string(r.Type() == code::kOutput ? "输出" : "延时");
  };
  EXPECT_EQ(lines.Find("输出", 0, name_of), 7);
  EXPECT_EQ(lines.Find("输出", 7, name_of), 7);  // wraps round to itself
  EXPECT_EQ(lines.Find("备注", 3, name_of), 6);
  EXPECT_EQ(lines.Find("备注", 9, name_of), 0);
  EXPECT_EQ(lines.Find("没有", 0, name_of), ProgramLines::kNone);
  EXPECT_EQ(lines.Find("", 0, name_of), ProgramLines::kNone);
}

}  // namespace
}  // namespace zel
