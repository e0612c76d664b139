// The editor's line list: paging, selection, the line changes of the page's buttons, undo and redo
// back to the loaded bytes, copying lines between programs, and search.
#include "core/program_lines.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/line_references.h"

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

// The clean state: where the lines match their file. Each step is applied in turn to a loaded
// (clean) program; the column says whether the lines are clean after it.
TEST(ProgramLinesHistory, TheCleanStateComesBackByUndoAndRedoUntilABranchDropsIt) {
  enum Step { kAppend, kUndo, kRedo, kMarkClean };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<bool> clean_after;
  };
  const Case cases[] = {
      {"a change and its undo", {kAppend, kUndo}, {false, true}},
      {"undo and redo around a save", {kAppend, kMarkClean, kUndo, kRedo}, {false, true, false, true}},
      {"a new change after undoing past the save", {kAppend, kMarkClean, kUndo, kAppend, kUndo}, {false, true, false, false, false}},
      {"a change on top of the saved state", {kAppend, kMarkClean, kAppend, kUndo}, {false, true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramLines lines = Program(3, 4);
    EXPECT_TRUE(lines.IsClean());
    for (size_t i = 0; i < c.steps.size(); ++i) {
      switch (c.steps[i]) {
        case kAppend: lines.Append(); break;
        case kUndo: lines.Undo(); break;
        case kRedo: lines.Redo(); break;
        case kMarkClean: lines.MarkClean(); break;
      }
      EXPECT_EQ(lines.IsClean(), c.clean_after[i]) << "after step " << i;
    }
  }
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

// ---- line references: jumps, a loop's first line, a condition's jump, an input's jumps stay on their
// instructions while lines are inserted, pasted, deleted, cut, undone and redone; a reference into
// deleted lines is reported, and the program check finds references that point nowhere.

InstructionRecord With(int type, std::vector<std::pair<Field, int64_t>> fields) {
  InstructionRecord r(type);
  for (const auto& [field, value] : fields) r.SetInt(field, value);
  return r;
}

// 0 delay 0        <- the loop's first line
// 1 input: on detection jump to line 4 (0-based), time-out action 0 (no jump)
// 2 loop from line 0
// 3 condition: jump to line 5
// 4 jump to line 5
// 5 delay 5
std::vector<InstructionRecord> Records() {
  return {Delay(0),
          With(code::kInput, {{Field::kInputDetectAction, 3}, {Field::kInputDetectLine, 4}, {Field::kInputTimeoutLine, 1}}),
          With(code::kLoop, {{Field::kLoopStartLine, 0}, {Field::kLoopCount, 2}}),
          With(code::kIfVariable, {{Field::kIfAction, 1}, {Field::kIfLine, 5}}),
          With(code::kJump, {{Field::kJumpLine, 5}}),
          Delay(5)};
}

// An instruction of the fixture by what sets it apart: its type, and a delay's seconds.
std::string Identity(const InstructionRecord& r) {
  return std::to_string(r.Type()) + (r.Type() == code::kDelay ? "/" + std::to_string(r.Real(Field::kDelaySeconds)) : "");
}

// What each reference points at: (the referring line's type, field) -> the instruction it names.
using Pointees = std::map<std::pair<int, Field>, std::string>;
Pointees PointeesOf(const ProgramLines& lines) {
  Pointees out;
  for (size_t i = 0; i < lines.Count(); ++i)
    for (const LineReference& ref : LineReferencesOf(lines.Line(i).record)) {
      const int64_t target = lines.Line(i).record.Int(ref.field);
      if (target >= 0 && size_t(target) < lines.Count())
        out[{lines.Line(i).record.Type(), ref.field}] = Identity(lines.Line(size_t(target)).record);
    }
  return out;
}

bool Holds(const ProgramLines& lines, const std::string& identity) {
  for (size_t i = 0; i < lines.Count(); ++i)
    if (Identity(lines.Line(i).record) == identity) return true;
  return false;
}

TEST(LineReferences, EveryEditKeepsEachReferenceOnItsInstruction) {
  const std::vector<ProgramLine> two_delays = {{Delay(70), {}}, {Delay(71), {}}};
  struct Case {
    const char* what;
    std::function<bool(ProgramLines&)> edit;
    std::vector<std::string> stranded;
  } cases[] = {
      {"insert above the jump", [](ProgramLines& l) { l.SelectRow(4); return l.InsertBeforeSelected(); }, {}},
      {"insert above everything", [](ProgramLines& l) { l.SelectRow(0); return l.InsertBeforeSelected(); }, {}},
      {"insert below the jump", [](ProgramLines& l) { l.SelectRow(5); return l.InsertBeforeSelected(); }, {}},
      {"append", [](ProgramLines& l) { return l.Append(); }, {}},
      {"paste above the condition", [&](ProgramLines& l) { return l.InsertLines(3, two_delays); }, {}},
      {"delete the input (above the targets)", [](ProgramLines& l) { l.SelectRow(1); return l.DeleteSelected(); }, {}},
      {"delete the last target",
       [](ProgramLines& l) { l.SelectRow(5); return l.DeleteSelected(); },
       {"第4行的条件判断指向被删除的行", "第5行的跳转指向被删除的行"}},
      {"cut the loop's first line and the input",
       [](ProgramLines& l) { return l.RemoveLines(0, 2); },
       {"第1行的循环指向被删除的行"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramLines lines(100);
    lines.Load(Records(), {});
    const std::vector<InstructionRecord> loaded = lines.Records();
    Pointees before = PointeesOf(lines);
    ASSERT_TRUE(c.edit(lines));
    EXPECT_EQ(lines.StrandedReferences(), c.stranded);
    const Pointees after = PointeesOf(lines);
    for (const auto& [key, pointee] : before) {
      // A reference whose own line or whose instruction went with the deleted lines.
      if (!Holds(lines, Identity(InstructionRecord(key.first))) && key.first != code::kDelay && !after.count(key)) continue;
      if (!Holds(lines, pointee)) continue;
      ASSERT_TRUE(after.count(key)) << key.first;
      EXPECT_EQ(after.at(key), pointee) << "type " << key.first << " moved off its instruction";
    }
    // Undo brings back every line as loaded, references included; redo the edit again.
    ASSERT_TRUE(lines.Undo());
    EXPECT_EQ(lines.Records(), loaded);
    ASSERT_TRUE(lines.Redo());
    EXPECT_EQ(PointeesOf(lines), after);
  }
}

TEST(LineReferences, AReferencePastTheEndStaysAndAJumpNowhereIsFound) {
  ProgramLines lines(100);
  std::vector<InstructionRecord> records = Records();
  records[4].SetInt(Field::kJumpLine, 39);  // 跳转(40) in a 6-line program
  lines.Load(records, {});
  lines.SelectRow(0);
  ASSERT_TRUE(lines.InsertBeforeSelected());
  EXPECT_EQ(lines.Line(5).record.Int(Field::kJumpLine), 39);

  EXPECT_TRUE(CheckProgram(Records()).empty());
  std::vector<InstructionRecord> bad = Records();
  bad[4].SetInt(Field::kJumpLine, 39);
  bad[2].SetInt(Field::kLoopStartLine, 2);
  bad[1].SetInt(Field::kInputTimeoutAction, 3);  // its time-out line 1 is in the program
  bad[3].SetInt(Field::kIfAction, 0);             // a call, not a jump: its line field means nothing
  bad[3].SetInt(Field::kIfLine, -7);
  std::vector<std::string> texts;
  for (const ProgramFinding& f : CheckProgram(bad)) texts.push_back(f.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"第3行：循环的开始行第3行不在循环之前", "第5行：跳转指向第40行，程序只有6行"}));
}

// A block copied from lines 3–6 (0-based 2..5) holding a jump to line 5, to line 1 and to line 12,
// put in again: the jump to 5 goes to the block's own copy of line 5, the others stay on their
// instructions (line 12 moves with the paste when the block goes in before it). Into another program,
// only the block's own references can be kept; the others keep their numbers.
TEST(LineReferences, APastedBlockJumpsWithinItselfAndKeepsItsOtherTargets) {
  auto jump = [](int64_t to) { return With(code::kJump, {{Field::kJumpLine, to}}); };
  std::vector<InstructionRecord> program;
  for (int i = 0; i < 12; ++i) program.push_back(Delay(i));
  program[2] = jump(4);   // line 3 -> line 5 (inside the block)
  program[3] = jump(0);   // line 4 -> line 1 (before the block)
  program[5] = jump(11);  // line 6 -> line 12 (after the block)
  struct Case {
    const char* what;
    bool cut;
    size_t paste_at;             // 0-based, in the program as it stands after the copy or cut
    bool same_program;
    std::vector<int64_t> copies;  // where the pasted lines 3, 4 and 6 jump, 0-based
  } cases[] = {
      {"copy, pasted after line 10", false, 10, true, {12, 0, 15}},
      {"copy, pasted after line 12", false, 12, true, {14, 0, 11}},
      {"copy, pasted before line 1", false, 0, true, {2, 4, 15}},
      {"cut, pasted at the end", true, 8, true, {10, 0, 7}},
      {"copy, pasted into another program", false, 0, false, {2, 0, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramLines lines(100);
    lines.Load(program, {});
    const std::vector<ProgramLine> block = lines.CopyLines(2, 4, c.cut);
    if (c.cut) {
      ASSERT_TRUE(lines.RemoveLines(2, 4));
    }
    ProgramLines target(100);
    target.Load(std::vector<InstructionRecord>(12, Delay(99)), {});
    ProgramLines& into = c.same_program ? lines : target;
    const std::vector<InstructionRecord> before = into.Records();
    ASSERT_TRUE(into.InsertLines(c.paste_at, block, 2, c.same_program));
    const size_t at = c.paste_at;
    EXPECT_EQ(into.Line(at).record.Int(Field::kJumpLine), c.copies[0]);
    EXPECT_EQ(into.Line(at + 1).record.Int(Field::kJumpLine), c.copies[1]);
    EXPECT_EQ(into.Line(at + 3).record.Int(Field::kJumpLine), c.copies[2]);
    if (c.same_program) {
      // The jump of the copied line 4 lands on the same instruction as the original's (line 1 unless
      // the paste went before it).
      EXPECT_EQ(Identity(into.Line(size_t(c.copies[1])).record), Identity(Delay(0)));
    }
    ASSERT_TRUE(into.Undo());
    EXPECT_EQ(into.Records(), before);
  }
}

}  // namespace
}  // namespace zel
