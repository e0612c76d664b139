// The editor page's rules without its window: the palette, taking an instruction into a line with
// repeat entry, editing, deleting with its question, extension lines, the status and information
// texts, and the clipboard between two programs.
#include "pages/editor/edit_page.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace zel {
namespace {

namespace texts = edit_page_texts;

// Answers the page's questions and dialogs from a script and records what it was asked.
class ScriptedHost : public EditPageHost {
 public:
  // Every message the page shows is kept for the test to check.
  void Show(const std::string& text) override { shown.push_back(text); }
  // Every question is recorded and answered with the scripted yes.
  bool Ask(const std::string& text) override {
    asked.push_back(text);
    return yes;
  }
  // Records the line and the record as they were opened, then uses up one scripted seconds value.
  // An empty queue means cancel.
  bool EditInstruction(InstructionRecord& record, std::string& comment, int line) override {
    dialog_lines.push_back(line);
    dialog_records.push_back(record);
    if (dialogs.empty()) return false;  // cancelled
    const double seconds = dialogs.front();
    dialogs.pop_front();
    // Only delay records get the seconds; every confirmed line gets the comment "c" plus its line
    // number.
    if (record.Type() == code::kDelay) record.SetReal(Field::kDelaySeconds, seconds);
    comment = "c" + std::to_string(line);
    return true;
  }
  // On kOk the stub writes 7.0, one body and the byte 9. Any other result leaves record and data
  // unchanged.
  EditResult EditExtension(InstructionRecord& record, ExtensionData& data) override {
    if (ext_result == EditResult::kOk) {
      record.SetReal(Field::kExtValue, 7.0);
      data.bodies.resize(1);
      data.bytes = {9};
    }
    return ext_result;
  }
  // Repeats are queued, not run, so the test decides when RunRepeats replays them.
  void PostRepeat(const InstructionRecord& filled) override { repeats.push_back(filled); }
  void SetModified() override { ++modified; }

  bool yes = true;
  std::deque<double> dialogs;  // seconds each confirmed dialog enters; none left: cancel
  EditResult ext_result = EditResult::kOk;
  std::vector<std::string> shown, asked;
  std::vector<int> dialog_lines;
  std::vector<InstructionRecord> dialog_records;
  std::vector<InstructionRecord> repeats;
  int modified = 0;
};

class EditPageTest : public ::testing::Test {
 protected:
  // The stub callbacks give text the tests can predict: "I" plus the type for names, "zEL" plus
  // four hex digits for models (0x0806 gives zEL0806), and "D" plus the type and CRLF for
  // descriptions.
  EditPageEnvironment Env() {
    EditPageEnvironment env;
    env.palette = [this] { return palette; };
    env.chosen_model = [this] { return chosen_model; };
    env.instruction_name = [](int type) { return "I" + std::to_string(type); };
    env.model_name = [](int32_t model) {
      char text[16];
      std::snprintf(text, sizeof text, "zEL%04X", unsigned(model));
      return std::string(text);
    };
    env.short_text = [](const InstructionRecord& r, int32_t) {
      return "S" + std::to_string(r.Type()) + "(" + std::to_string(r.Real(Field::kDelaySeconds)) + ")";
    };
    env.describe = [](const InstructionRecord& r, int32_t) { return "D" + std::to_string(r.Type()) + "\r\n"; };
    env.defaults = [] {
      RecordDefaultsContext context;
      context.inter_vel1 = 5.0;
      return context;
    };
    return env;
  }

  // The palette holds a delay, an output and extension type 600, with 4 lines per page. Shown runs
  // before each test, as the window would call it.
  void SetUp() override {
    program.model = 0x0804;
    program.lines.SetLinesPerPage(4);
    palette = {code::kDelay, code::kOutput, 600};
    page = std::make_unique<EditPage>(program, host, Env());
    page->Shown();
  }

  // Runs the repeat entries the page queued, as the view's event loop would.
  void RunRepeats() {
    // The front is taken off before RepeatEntry runs, since RepeatEntry can queue the next repeat.
    while (!host.repeats.empty()) {
      InstructionRecord filled = host.repeats.front();
      host.repeats.erase(host.repeats.begin());
      page->RepeatEntry(filled);
    }
  }

  OpenProgram program;
  ScriptedHost host;
  std::vector<uint16_t> palette;
  int32_t chosen_model = 0x0804;
  std::unique_ptr<EditPage> page;
};

// A new arc starts where the path of the lines before it ends (the preview's run, given here); when
// nothing moved before it, where the controller stands, as the defaults say.
TEST_F(EditPageTest, ANewArcStartsWhereThePathBeforeItsLineEnds) {
  struct Case {
    const char* what;
    bool path_known;
    double x, y;
  } cases[] = {
      {"after a move to (160, 90)", true, 160, 90},
      {"with nothing moved before: the controller's position (5000, -2000 pulses)", false, 5, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditPageEnvironment env = Env();
    env.defaults = [] {
      RecordDefaultsContext context;
      // A factor of 1000 turns the pulses 5000 and -2000 into the start 5 and -2 when no path is
      // known.
      context.arc_distance_factors = {{1000, 1000}};
      context.last_axis_pulses[0] = 5000;
      context.last_axis_pulses[1] = -2000;
      return context;
    };
    std::vector<int> asked_lines;
    size_t asked_count = 0;
    // Records which line and how many lines the page asked about. Returning false makes the page
    // ignore the (160, 90) it wrote.
    env.path_end_before = [&](const std::vector<InstructionRecord>& lines, int line, std::array<double, 16>& at) {
      asked_lines.push_back(line);
      asked_count = lines.size();
      at = {};
      at[0] = 160;
      at[1] = 90;
      return c.path_known;
    };
    palette = {code::kArc};
    // Row 1 is the empty line after the move, so the arc goes there.
    program.lines.Load({InstructionRecord(code::kLine), InstructionRecord(code::kEmpty)}, {});
    host.dialog_records.clear();
    EditPage arcs(program, host, env);
    arcs.Shown();
    arcs.SelectRow(1);
    arcs.PaletteClick(0);
    ASSERT_EQ(host.dialog_records.size(), 1u);
    EXPECT_EQ(asked_lines, std::vector<int>{1});
    EXPECT_EQ(asked_count, 2u);
    EXPECT_EQ(host.dialog_records[0].Real(Field::kArcStartX), c.x);
    EXPECT_EQ(host.dialog_records[0].Real(Field::kArcStartY), c.y);
  }
}

TEST_F(EditPageTest, ThePaletteWalksItsPagesBothWays) {
  palette.clear();
  // Entries 1 to 45, then a 0, then 99.
  for (int i = 0; i < 45; ++i) palette.push_back(uint16_t(i + 1));
  palette.push_back(0);
  palette.push_back(99);  // after the end of the list
  page->Shown();
  // 46 entries, with page 2 starting at 41, imply 20 per page and 3 pages, and the buttons stop at
  // the 0.
  EXPECT_EQ(page->PaletteCount(), 46);  // every non-zero entry counts, as the list is read
  std::vector<int> forward, back;
  for (int i = 0; i < 4; ++i) {
    forward.push_back(page->PalettePage());
    page->PaletteForward();
  }
  page->Shown();  // back to palette page 0
  for (int i = 0; i < 4; ++i) {
    back.push_back(page->PalettePage());
    page->PaletteBack();
  }
  // Forward runs 0, 1, 2 and wraps to 0; back runs from 0 to 2, then 1, then 0.
  EXPECT_EQ(forward, (std::vector<int>{0, 1, 2, 0}));
  EXPECT_EQ(back, (std::vector<int>{0, 2, 1, 0}));
  ASSERT_EQ(page->PalettePage(), 2);
  const std::vector<PaletteButton> last = page->PaletteButtons();
  ASSERT_EQ(last.size(), 5u);  // 41..45, stopping at the 0 entry
  EXPECT_EQ(last[0].type, 41);
  EXPECT_EQ(last[0].label, "I41");
  EXPECT_EQ(last[0].tooltip, "增加 I41 指令");
}

TEST_F(EditPageTest, APaletteInstructionInTheLastLineRepeatsUntilCancelled) {
  host.dialogs = {1.5, 2.5};  // the third dialog is cancelled
  // An empty program's selected row is the append row, so the first entry queues a repeat.
  page->PaletteClick(0);
  ASSERT_EQ(host.repeats.size(), 1u);
  RunRepeats();
  ASSERT_EQ(program.lines.Count(), 3u);
  EXPECT_EQ(program.lines.Line(0).record.Real(Field::kDelaySeconds), 1.5);
  EXPECT_EQ(program.lines.Line(1).record.Real(Field::kDelaySeconds), 2.5);
  EXPECT_TRUE(program.lines.Line(2).IsEmpty());  // the cancelled repeat leaves the empty line
  EXPECT_EQ(program.lines.SelectedLine(), 2);
  // Each repeat opened on the values just entered, for the next line.
  ASSERT_EQ(host.dialog_records.size(), 3u);
  EXPECT_EQ(host.dialog_lines, (std::vector<int>{0, 1, 2}));
  // The first dialog opens on the delay's default of 1.0; each later one opens on the value just
  // entered.
  EXPECT_EQ(host.dialog_records[0].Real(Field::kDelaySeconds), 1.0);  // the type's default
  EXPECT_EQ(host.dialog_records[1].Real(Field::kDelaySeconds), 1.5);
  EXPECT_EQ(host.dialog_records[2].Real(Field::kDelaySeconds), 2.5);
  EXPECT_EQ(program.lines.Line(1).attachment.comment, "c1");
}

TEST_F(EditPageTest, RepeatEntryStopsAtALineThatHoldsAnInstruction) {
  program.lines.Load({InstructionRecord(), InstructionRecord(code::kOutput)}, {});
  host.dialogs = {3.0, 4.0};
  page->PaletteClick(0);
  EXPECT_TRUE(host.repeats.empty());
  EXPECT_EQ(program.lines.SelectedLine(), 1);
  EXPECT_EQ(program.lines.Count(), 2u);
}

TEST_F(EditPageTest, TheEndOfTheProgramDoesNotOpenItsDialogAgain) {
  palette = {code::kProgramEnd, code::kDelay};
  page->Shown();
  host.dialogs = {0.0};
  // The program end is taken once, and its dialog is not queued again.
  page->PaletteClick(0);
  EXPECT_TRUE(host.repeats.empty());
  ASSERT_EQ(host.dialog_records.size(), 1u);
  EXPECT_EQ(program.lines.Line(0).record.Type(), code::kProgramEnd);
}

TEST_F(EditPageTest, EditingALineKeepsTheSelectionAndNeverRepeats) {
  program.lines.Load({InstructionRecord(code::kDelay), InstructionRecord()}, {});
  host.dialogs = {8.0};
  EXPECT_TRUE(page->Edit());
  EXPECT_EQ(program.lines.SelectedLine(), 0);
  EXPECT_TRUE(host.repeats.empty());
  EXPECT_EQ(program.lines.Line(0).record.Real(Field::kDelaySeconds), 8.0);
  // A cancelled dialog changes nothing and sets no flag.
  const int modified = host.modified;
  // The scripted dialogs are used up, so this edit is cancelled.
  EXPECT_FALSE(page->Edit());
  EXPECT_EQ(host.modified, modified);
  // An empty line, or a row past the end, has nothing to edit.
  page->SelectRow(1);
  EXPECT_FALSE(page->Edit());
  // Only rows 0 and 1 exist, so row 3 is past the end.
  page->SelectRow(3);
  EXPECT_FALSE(page->Edit());
  EXPECT_EQ(host.shown, (std::vector<std::string>(2, texts::kNothingToEdit)));
}

TEST_F(EditPageTest, ThePaletteAsksBeforeReplacingAndRefusesRowsPastTheEnd) {
  program.lines.Load({InstructionRecord(code::kOutput)}, {});
  host.yes = false;
  page->PaletteClick(0);
  // Line numbers in the texts start at 1.
  EXPECT_EQ(host.asked, std::vector<std::string>{"是否替换第1行的指令？"});
  EXPECT_TRUE(host.dialog_records.empty());
  page->SelectRow(2);
  page->PaletteClick(0);
  EXPECT_EQ(host.shown, std::vector<std::string>{"不能在第3行增加新指令！"});
}

TEST_F(EditPageTest, WithoutAModelThePaletteAsksForTheDeviceModelFirst) {
  // Neither the program nor the chooser has a model, so nothing is added.
  program.model = 0;
  chosen_model = 0;
  page->PaletteClick(0);
  EXPECT_EQ(host.shown, std::vector<std::string>{texts::kChooseModelFirst});
  EXPECT_EQ(program.lines.Count(), 0u);
  chosen_model = 0x0806;
  program.name = "named";
  host.dialogs = {1.0};
  page->PaletteClick(0);
  // The chosen model is taken and the name cleared; the status shows 无 for an empty name.
  EXPECT_EQ(program.model, 0x0806);
  EXPECT_EQ(program.name, "");
  EXPECT_EQ(page->StatusText(), "控制器型号：zEL0806  当前程序名：无");
}

TEST_F(EditPageTest, DeletingAnInstructionAsksAndAnEmptyLineGoesWithoutAQuestion) {
  program.lines.Load({InstructionRecord(code::kDelay), InstructionRecord(), InstructionRecord(code::kOutput)}, {});
  // Row 0 holds the delay, so Delete asks and the answer is no.
  host.yes = false;
  EXPECT_FALSE(page->Delete());
  EXPECT_EQ(program.lines.Count(), 3u);
  page->SelectRow(1);
  // The empty line goes without a question, so asked still holds one entry.
  EXPECT_TRUE(page->Delete());
  EXPECT_EQ(host.asked, std::vector<std::string>{"是否删除第1行指令？"});
  host.yes = true;
  page->SelectRow(1);
  // What is left is the delay and the output; row 1 is the last line.
  EXPECT_TRUE(page->Delete());  // the last line: the selection moves up
  EXPECT_EQ(program.lines.SelectedLine(), 0);
  EXPECT_TRUE(page->Delete());  // the only line stays, emptied
  EXPECT_EQ(program.lines.Count(), 1u);
  EXPECT_EQ(page->PageCountText(), "/1页");
}

// A delete or cut that takes away a jump's line says so for each reference left pointing at it.
TEST_F(EditPageTest, DeletingAJumpsLineNamesTheJumpLeftPointingAtIt) {
  InstructionRecord jump(code::kJump);
  jump.SetInt(Field::kJumpLine, 2);
  InstructionRecord loop(code::kLoop);
  loop.SetInt(Field::kLoopStartLine, 0);
  program.lines.Load({InstructionRecord(code::kDelay), jump, InstructionRecord(code::kOutput), loop}, {});
  host.yes = true;
  page->SelectRow(2);
  EXPECT_TRUE(page->Delete());
  EXPECT_EQ(host.shown, std::vector<std::string>{"第2行的跳转指向被删除的行"});
  host.shown.clear();
  page->SelectRow(0);
  EXPECT_TRUE(page->Cut());
  EXPECT_EQ(host.shown, std::vector<std::string>{"第2行的循环指向被删除的行"});
  // Two undos bring back both removed lines, and the jump's target is 2 again.
  EXPECT_TRUE(page->Undo());
  EXPECT_TRUE(page->Undo());
  EXPECT_EQ(program.lines.Records()[1].Int(Field::kJumpLine), 2);
  host.shown.clear();
  page->SelectRow(0);
  // Inserting above shifts both the jump and its target by one, so nothing is left dangling.
  EXPECT_TRUE(page->Insert());  // nothing is lost: no word
  EXPECT_EQ(program.lines.Records()[2].Int(Field::kJumpLine), 3);
  EXPECT_TRUE(host.shown.empty());
}

TEST_F(EditPageTest, GoToPageCorrectsTheField) {
  // Ten lines at 4 per page make 3 pages. Each case lists the text the field shows after the call
  // and the page index it leaves.
  program.lines.Load(std::vector<InstructionRecord>(10), {});
  struct Case {
    const char* field;
    const char* shown;
    int page;
  };
  const Case cases[] = {{"2", "2", 1}, {"0", "1", 0}, {"-4", "1", 0}, {"", "1", 0}, {"9", "3", 0}, {"3", "3", 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(page->GoToPage(c.field), c.shown) << c.field;
    EXPECT_EQ(program.lines.CurrentPage(), c.page) << c.field;
  }
}

TEST_F(EditPageTest, ExtensionLinesTakeTheLibrarysDataAndNeverRepeat) {
  InstructionRecord old(600);
  LineAttachment commented;
  commented.comment = "old";
  program.lines.Load({old}, {commented});
  // Entry 2 is type 600, the extension; host.yes is true, so the old line is replaced.
  page->PaletteClick(2);  // a new extension instruction over the line
  EXPECT_TRUE(host.repeats.empty());
  EXPECT_EQ(program.lines.Count(), 1u);
  const ProgramLine& line = program.lines.Line(0);
  EXPECT_EQ(line.record.Real(Field::kExtValue), 7.0);
  EXPECT_EQ(line.attachment.extension.bytes, std::vector<uint8_t>{9});
  // The comment goes with the old attachment.
  EXPECT_TRUE(line.attachment.comment.empty());  // replaced entirely

  struct Case {
    EditResult result;
    const char* message;
  };
  // Each failure has its own text; a cancel shows nothing. In every case the line stays as it was.
  const Case failures[] = {{EditResult::kNotRegistered, texts::kExtNotRegistered},
                           {EditResult::kLibraryFailed, texts::kExtLibraryFailed},
                           {EditResult::kInitFailed, texts::kExtInitFailed},
                           {EditResult::kCancelled, nullptr}};
  for (const Case& c : failures) {
    host.shown.clear();
    host.ext_result = c.result;
    const ProgramLine before = program.lines.Line(0);
    EXPECT_FALSE(page->Edit());
    EXPECT_EQ(program.lines.Line(0), before);
    EXPECT_EQ(host.shown, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
  }
}

TEST_F(EditPageTest, TheInformationBoxShowsTheDescriptionAndTheComment) {
  LineAttachment a;
  a.comment = "夹紧工件";
  program.lines.Load({InstructionRecord(code::kOutput), InstructionRecord()}, {a});
  // The description comes first, then 备注 and the comment with CRLFs; the output's type 65 gives
  // D65.
  EXPECT_EQ(page->InfoText(), "D65\r\n备注：\r\n夹紧工件\r\n");
  // Row numbers have three digits and start at 1.
  EXPECT_EQ(page->RowNumberText(0), "001");
  EXPECT_EQ(page->RowText(1), "");  // an empty line
  page->SelectRow(1);
  // With no comment only the description is shown.
  EXPECT_EQ(page->InfoText(), "D0\r\n");
}

TEST_F(EditPageTest, CutAndPasteBetweenTwoProgramsKeepsCommentsAndUndoes) {
  std::vector<LineAttachment> notes(4);
  notes[1].comment = "第二";
  notes[2].comment = "第三";
  program.lines.Load(std::vector<InstructionRecord>(4, InstructionRecord(code::kDelay)), notes);
  page->SelectRow(1);
  // Rows 1 and 2 are selected, so the range starts at 1 and counts 2.
  page->ExtendSelection(2);
  size_t first = 0, count = 0;
  ASSERT_TRUE(page->SelectedRange(first, count));
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(count, 2u);
  EXPECT_TRUE(page->Cut());
  EXPECT_EQ(program.lines.Count(), 2u);

  OpenProgram other;
  other.model = 0x0804;
  other.lines.SetLinesPerPage(4);
  other.lines.Load({InstructionRecord(code::kOutput)}, {});
  ScriptedHost other_host;
  EditPage other_page(other, other_host, Env());
  auto shared = std::make_shared<EditPage::Clipboard>();
  // Both pages get the same clipboard, so a copy in one can be pasted in the other.
  page->ShareClipboard(shared);
  other_page.ShareClipboard(shared);
  // The undo brings back the cut rows before they are copied.
  page->Undo();
  page->SelectRow(1);
  page->ExtendSelection(2);
  ASSERT_TRUE(page->Copy());
  // With row -1 selected, the pasted lines land after the existing line, at 1 and 2, with their
  // comments.
  other_page.SelectRow(-1);
  ASSERT_TRUE(other_page.Paste());
  ASSERT_EQ(other.lines.Count(), 3u);
  EXPECT_EQ(other.lines.Line(1).attachment.comment, "第二");
  EXPECT_EQ(other.lines.Line(2).attachment.comment, "第三");
  EXPECT_GT(other_host.modified, 0);
  // One undo takes away both pasted lines.
  EXPECT_TRUE(other_page.Undo());
  EXPECT_EQ(other.lines.Count(), 1u);
}

TEST_F(EditPageTest, FindShowsTheNextMatchOrSaysThereIsNone) {
  program.lines.SetLinesPerPage(2);
  std::vector<LineAttachment> notes(5);
  notes[4].comment = "回原点";
  program.lines.Load({InstructionRecord(code::kDelay), InstructionRecord(code::kOutput), InstructionRecord(),
                      InstructionRecord(code::kOutput), InstructionRecord()},
                     notes);
  EXPECT_TRUE(page->Find("I65"));
  EXPECT_EQ(program.lines.SelectedLine(), 1);
  EXPECT_TRUE(page->Find("I65"));
  EXPECT_EQ(program.lines.Position(), (PagePosition{1, 1}));
  EXPECT_TRUE(page->Find("原点"));
  EXPECT_EQ(program.lines.SelectedLine(), 4);
  EXPECT_FALSE(page->Find("不存在"));
  // A failed search quotes the text it looked for.
  EXPECT_EQ(host.shown, std::vector<std::string>{"没有找到“不存在”！"});
}

}  // namespace
}  // namespace zel
