// The program editor page and the program management page on a temporary installation: the palette,
// the line buttons and the page field, repeat entry, undo and redo by key back to the loaded bytes,
// pasting between programs, and the file manager's lists, tree and folder renaming.
#include <QApplication>
#include <QHeaderView>
#include <QWheelEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include <array>
#include <deque>
#include <memory>

#include "core/program_file.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "services/workspace.h"
#include "settings/system_settings.h"
#include "tests/support/page_fixture.h"
#include "ui/editor/ced_edit.h"
#include "ui/editor/ced_filemg.h"
#include "ui/editor/program_actions_view.h"
#include "ui/page_context.h"
#include "ui/styled_controls.h"

namespace zel {
namespace {

namespace texts = edit_page_texts;

// Builds a delay instruction holding the given seconds. Tests give each line its own value, so
// lines can be told apart and byte comparisons catch any record that changed.
InstructionRecord Delay(double seconds) {
  InstructionRecord r(code::kDelay);
  r.SetReal(Field::kDelaySeconds, seconds);
  return r;
}

// Encodes the open program the way a file holds it: model, records and attachment chunks.
// Comparing these vectors checks that undo and redo restore comments as well as instructions, not
// just the line count.
std::vector<uint8_t> FileBytes(const OpenProgram& program) {
  const AttachmentChunks chunks = program.lines.Chunks();
  return EncodeProgram(program.model, program.lines.Records(), &chunks);
}

}  // namespace

// Each private slot runs on a fresh temporary installation that init opens and cleanup closes. The
// fixture supplies context_, workspace_, install_ and messages_. In messages_, answers queues the
// replies to message boxes and shown records each text that was asked.
class CedEditTest : public QObject, protected test::PageFixture {
  Q_OBJECT

 private:
  std::deque<double> dialog_answers_;  // seconds entered by each confirmed dialog; none left: cancel
  // Counts every call of the dialog callback, whether confirmed or cancelled. This lets a test see
  // that a repeat entry opened a second dialog.
  int dialogs_opened_ = 0;

  std::unique_ptr<CED_Edit> Open() {
    // The callback passed here replaces the instruction dialog. It records the call, writes the
    // next queued seconds into the record and gives the line a comment.
    auto page = std::make_unique<CED_Edit>(
        context_, QStringLiteral("编程"), nullptr, [this](InstructionRecord& record, std::string& comment, int line) {
          ++dialogs_opened_;
          // Returning false is how the page learns the dialog was cancelled.
          if (dialog_answers_.empty()) return false;
          record.SetReal(Field::kDelaySeconds, dialog_answers_.front());
          dialog_answers_.pop_front();
          comment = "第" + std::to_string(line + 1) + "行";
          return true;
        });
    // Every test lays the page out at the same size. InitPage runs before show, and show is needed
    // so clicks and key sequences reach visible widgets.
    page->resize(1216, 712);
    page->InitPage();
    page->show();
    // The page's keys are shortcuts of its window, which must be the active one.
    page->activateWindow();
    // A failure only warns, so the test goes on, and its key checks are what then fail.
    if (!QTest::qWaitForWindowActive(page.get())) qWarning("the page's window did not become active");
    return page;
  }

  // A program that fills its first page and puts one line on the next.
  void LoadOneMoreThanAPage(CED_Edit& page) {
    const int rows = page.Presenter().Lines().LinesPerPage();
    std::vector<InstructionRecord> records;
    for (int i = 0; i <= rows; ++i) records.push_back(Delay(i));
    // The lines go straight into the workspace behind the page, so Refresh is called to show them.
    workspace_->Program().lines.Load(records, {});
    page.Refresh();
  }

  static void Click(CMyButton* button) {
    // A null button fails the test, and QVERIFY returns before the click.
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
  }

  static QStringList PaletteLabels(CED_Edit& page) {
    QStringList labels;
    // Only visible buttons are counted, so a short last palette page yields fewer labels than
    // there are buttons.
    for (CMyButton* b : page.PaletteButtons())
      if (b->isVisible()) labels << b->text();
    return labels;
  }

 private slots:
  // Runs before every test. Both the system and the program get model 0x0804, which the status
  // label then shows as zEL0804. The dialog queue and counter are reset because one test object
  // serves every slot.
  void init() {
    OpenInstallation();
    workspace_->System().devType = 0x0804;
    workspace_->Program().model = 0x0804;
    MakeFolder(workspace_->Path("\\save"));
    dialog_answers_.clear();
    dialogs_opened_ = 0;
  }

  void cleanup() {
    CloseInstallation();
  }

  // Checks three things: the list has exactly one page of rows (at least 8); the last row lies
  // inside the viewport; and a one-line program shows a three-digit number, its instruction text,
  // its comment in the info box and a single page.
  void theListFillsThePageAndShowsNumberedShortTexts() {
    auto page = Open();
    const int rows = page->Presenter().Lines().LinesPerPage();
    QVERIFY(rows >= 8);
    QCOMPARE(page->List()->rowCount(), rows);
    // Every row fits the list with room to spare.
    const QRect last = page->List()->visualItemRect(page->List()->item(rows - 1, 0));
    QVERIFY(last.bottom() <= page->List()->viewport()->height());
    LineAttachment note;
    note.comment = "等待";
    workspace_->Program().lines.Load({Delay(1.5)}, {note});
    page->Refresh();
    QCOMPARE(page->List()->item(0, 0)->text(), QStringLiteral("001"));
    QVERIFY(page->List()->item(0, 1)->text().startsWith(QStringLiteral("延时")));
    QVERIFY(page->InfoBox()->toPlainText().contains(QStringLiteral("备注：\n等待")));
    QCOMPARE(page->PageCountLabel()->text(), QStringLiteral("/1页"));
    QCOMPARE(page->StatusLabel()->text(), QStringLiteral("控制器型号：zEL0804  当前程序名：无"));
  }

  // With the other entries zeroed, 45 entries show at 20 per palette page, giving pages 0, 1 and 2
  // of 20, 20 and 5. Forward from page 2 wraps to 0, and back from 0 wraps to 2.
  void thePaletteWalksItsPages() {
    auto& shown = workspace_->System().showID;
    shown.fill(0);
    // Entries 0 to 29 are delays and entries 30 to 44 are outputs.
    for (int i = 0; i < 45; ++i) shown[size_t(i)] = uint16_t(i < 30 ? code::kDelay : code::kOutput);
    auto page = Open();
    QCOMPARE(PaletteLabels(*page).size(), 20);
    Click(page->Button(texts::kPaletteForward));
    Click(page->Button(texts::kPaletteForward));
    QCOMPARE(PaletteLabels(*page).size(), 5);  // entries 40..44
    Click(page->Button(texts::kPaletteForward));
    QCOMPARE(page->Presenter().PalettePage(), 0);
    Click(page->Button(texts::kPaletteBack));
    QCOMPARE(page->Presenter().PalettePage(), 2);
    Click(page->Button(texts::kPaletteBack));
    QCOMPARE(page->Presenter().PalettePage(), 1);
    QVERIFY(page->PaletteButtons()[0]->toolTip().startsWith(QStringLiteral("增加 ")));
  }

  void repeatEntryThenCancelLeavesTheEmptyLine() {
    workspace_->System().showID.fill(0);
    workspace_->System().showID[0] = code::kDelay;
    auto page = Open();
    dialog_answers_ = {2.5};  // the repeat that follows is cancelled
    Click(page->PaletteButtons()[0]);
    // QTRY_COMPARE keeps the event loop running, since the second dialog may open only after the
    // click has returned.
    QTRY_COMPARE(dialogs_opened_, 2);
    const ProgramLines& lines = workspace_->Program().lines;
    QCOMPARE(lines.Count(), size_t(2));
    QCOMPARE(lines.Line(0).record.Real(Field::kDelaySeconds), 2.5);
    QVERIFY(lines.Line(1).IsEmpty());
    QCOMPARE(page->List()->currentRow(), 1);
    QCOMPARE(page->List()->item(1, 0)->text(), QStringLiteral("002"));
    QVERIFY(page->List()->item(1, 1)->text().isEmpty());
    QVERIFY(workspace_->Dirty().IsSet(Dirty::kProgramModified));
  }

  // After moving to page 2, where line rows + 1 sits alone, the confirmed delete leaves exactly
  // one page. With 10 rows, the field goes back to "1" and the selection lands on row 9, the new
  // last line.
  void deletingTheLastLineAloneOnItsPageShowsThePreviousPage() {
    auto page = Open();
    LoadOneMoreThanAPage(*page);
    const int rows = page->Presenter().Lines().LinesPerPage();
    page->PageField()->setText(QStringLiteral("2"));
    Click(page->Button(texts::kGoToPage));
    QCOMPARE(page->List()->item(0, 0)->text(), QString::asprintf("%03d", rows + 1));
    // One queued yes answers the confirmation, which names the 1-based line.
    messages_.answers = {true};
    Click(page->Button(texts::kDelete));
    QCOMPARE(messages_.shown.last(), QString::asprintf("是否删除第%d行指令？", rows + 1));
    QCOMPARE(page->PageField()->text(), QStringLiteral("1"));
    QCOMPARE(page->PageCountLabel()->text(), QStringLiteral("/1页"));
    QCOMPARE(page->List()->currentRow(), rows - 1);
  }

  void goToPageTakesZeroAndNegativeAsPageOne() {
    auto page = Open();
    LoadOneMoreThanAPage(*page);
    // Each pass first moves to page 2 (CurrentPage 1, since it counts from 0). Typing 0 or -3 then
    // lands on page one and rewrites the field to "1".
    for (const QString& typed : {QStringLiteral("0"), QStringLiteral("-3")}) {
      Click(page->Button(texts::kNextPage));
      QCOMPARE(page->Presenter().Lines().CurrentPage(), 1);
      page->PageField()->setText(typed);
      Click(page->Button(texts::kGoToPage));
      QCOMPARE(page->PageField()->text(), QStringLiteral("1"));
      QCOMPARE(page->Presenter().Lines().CurrentPage(), 0);
      QCOMPARE(page->List()->item(0, 0)->text(), QStringLiteral("001"));
    }
    page->PageField()->setText(QStringLiteral("7"));
    Click(page->Button(texts::kGoToPage));
    QCOMPARE(page->PageField()->text(), QStringLiteral("2"));
    QCOMPARE(page->Presenter().Lines().CurrentPage(), 0);
  }

  // From four delays with a comment on the third, the test makes four changes: insert, delete,
  // edit and paste. Four Ctrl+Z must give back the loaded bytes and disable undo, and four Ctrl+Y
  // the changed bytes. One more undo takes back only the paste, going from 6 lines to 4.
  void undoAndRedoByKeyGiveTheLoadedBytesBack() {
    auto page = Open();
    std::vector<LineAttachment> notes(4);
    notes[2].comment = "第三行";
    workspace_->Program().lines.Load({Delay(1), Delay(2), Delay(3), Delay(4)}, notes);
    page->Refresh();
    const std::vector<uint8_t> original = FileBytes(workspace_->Program());

    page->List()->setFocus();
    Click(page->Button(texts::kInsert));                       // insert before line 1
    messages_.answers = {true};
    page->Presenter().SelectRow(2);
    Click(page->Button(texts::kDelete));                       // delete old line 2
    dialog_answers_ = {9.0};
    // The first click selects row 1, and the double click opens the dialog on it, which takes the
    // queued 9.0.
    const QPoint row1 = page->List()->visualItemRect(page->List()->item(1, 1)).center();
    QTest::mouseClick(page->List()->viewport(), Qt::LeftButton, {}, row1);
    QTest::mouseDClick(page->List()->viewport(), Qt::LeftButton, {}, row1);  // edit
    QCOMPARE(dialogs_opened_, 1);
    QCOMPARE(workspace_->Program().lines.Line(1).record.Real(Field::kDelaySeconds), 9.0);
    page->Presenter().SelectRow(2);
    // Shift+Down from row 2 selects rows 2 and 3. Copying adds no undo step, and pasting both rows
    // takes the count from 4 to 6.
    QTest::keyClick(page->List(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(page->List(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(page->List(), Qt::Key_V, Qt::ControlModifier);  // paste
    QCOMPARE(workspace_->Program().lines.Count(), size_t(6));
    const std::vector<uint8_t> changed = FileBytes(workspace_->Program());

    // Four undos match the four changing steps, since the copy made none.
    for (int i = 0; i < 4; ++i) QTest::keyClick(page->List(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(FileBytes(workspace_->Program()), original);
    QVERIFY(!page->Button(texts::kUndo)->isEnabled());
    for (int i = 0; i < 4; ++i) QTest::keyClick(page->List(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(FileBytes(workspace_->Program()), changed);
    Click(page->Button(texts::kUndo));
    QCOMPARE(workspace_->Program().lines.Count(), size_t(4));
  }

  // Every key of the page, from the list: what it does to the lines.
  void pageShortcutsActOnTheLines_data() {
    // Each row gives a key, the line count it leaves and whether the find field takes focus.
    // Delete and Cut remove the selected line, Insert adds one, and Copy and Find leave all 3.
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<int>("lines_after");  // the program has 3 lines, the second selected
    QTest::addColumn<bool>("find_focused");
    QTest::newRow("Delete") << QKeySequence(QKeySequence::Delete) << 2 << false;
    QTest::newRow("Insert") << QKeySequence(Qt::Key_Insert) << 4 << false;
    QTest::newRow("Cut") << QKeySequence(QKeySequence::Cut) << 2 << false;
    QTest::newRow("Copy") << QKeySequence(QKeySequence::Copy) << 3 << false;
    QTest::newRow("Find") << QKeySequence(QKeySequence::Find) << 3 << true;
  }
  void pageShortcutsActOnTheLines() {
    QFETCH(QKeySequence, keys);
    QFETCH(int, lines_after);
    QFETCH(bool, find_focused);
    auto page = Open();
    workspace_->Program().lines.Load({Delay(1), Delay(2), Delay(3)}, {});
    page->Presenter().SelectRow(1);
    page->Refresh();
    page->List()->setFocus();
    messages_.answers = {true};  // "是否删除第2行指令？"
    QTest::keySequence(page->List(), keys);
    QCOMPARE(int(workspace_->Program().lines.Count()), lines_after);
    QCOMPARE(page->FindField()->hasFocus(), find_focused);
    // Undo and redo by their keys, and the tooltips name the keys.
    if (lines_after != 3) {
      // Only keys that changed the count check that the undo key restores 3 lines and the redo key
      // brings back the changed count.
      QTest::keySequence(page->List(), QKeySequence::Undo);
      QCOMPARE(int(workspace_->Program().lines.Count()), 3);
      QTest::keySequence(page->List(), QKeySequence::Redo);
      QCOMPARE(int(workspace_->Program().lines.Count()), lines_after);
    }
    // The tooltip is compared against the platform's native text for the undo sequence, so it
    // follows whatever binding that platform uses.
    QVERIFY(page->Button(texts::kUndo)->toolTip().contains(QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText)));
    // A field keeps its own editing keys: Delete in the find field deletes no line.
    page->FindField()->setFocus();
    page->FindField()->setText(QStringLiteral("ab"));
    // With the cursor at 0, Delete removes the character after it, so "ab" becomes "b" while the
    // line count stays the same.
    page->FindField()->setCursorPosition(0);
    const size_t before = workspace_->Program().lines.Count();
    QTest::keySequence(page->FindField(), QKeySequence::Delete);
    QCOMPARE(workspace_->Program().lines.Count(), before);
    QCOMPARE(page->FindField()->text(), QStringLiteral("b"));
  }

  // P1 is written and opened through the open action, so it starts unmodified. Appending a line
  // sets the flag and adds "*" to the name in the status label. Undoing back to the opened state
  // clears the flag, and redo sets it again.
  void undoBackToTheSavedStateIsUnmodified() {
    auto page = Open();
    QCOMPARE(WriteProgram(workspace_->Folder(), "P1", 0x0804, {Delay(1), Delay(2)}, nullptr), ProgramWriteResult::kOk);
    {
      test::PopupScript open;
      // The script types P1 into the chooser and presses 确定.
      open.Then(test::PopupScript::TypeAndClick(QStringLiteral("P1"), QStringLiteral("确定")));
      RunEditorProgramAction(context_, page.get(), ProgramAction::Open);
    }
    DirtyFlags& dirty = workspace_->Dirty();
    QVERIFY(!dirty.IsSet(Dirty::kProgramModified));
    Click(page->Button(texts::kAppend));
    QVERIFY(dirty.IsSet(Dirty::kProgramModified));
    QVERIFY(page->StatusLabel()->text().endsWith(QStringLiteral("P1*")));
    Click(page->Button(texts::kUndo));
    QVERIFY(!dirty.IsSet(Dirty::kProgramModified));
    QVERIFY(page->StatusLabel()->text().endsWith(QStringLiteral("P1")));
    Click(page->Button(texts::kRedo));
    QVERIFY(dirty.IsSet(Dirty::kProgramModified));
    // Saved with the extra line: that is the clean state now, and undoing leaves it.
    bool written = false;
    RunEditorProgramAction(context_, page.get(), ProgramAction::Save, &written);
    QVERIFY(written);
    QVERIFY(!dirty.IsSet(Dirty::kProgramModified));
    Click(page->Button(texts::kUndo));
    QVERIFY(dirty.IsSet(Dirty::kProgramModified));
    Click(page->Button(texts::kRedo));
    QVERIFY(!dirty.IsSet(Dirty::kProgramModified));
  }

  // A 5,000-line program: the wheel turns three lines a notch, the paging keys a page, Home and End
  // go to the ends; the page field follows.
  void wheelAndPagingKeysOverALongProgram() {
    auto page = Open();
    // 5,000 equal delays, so only the selected line and the page field show where the list stands.
    std::vector<InstructionRecord> records(5000, Delay(1));
    workspace_->Program().lines.Load(records, {});
    page->Refresh();
    const ProgramLines& lines = workspace_->Program().lines;
    const int rows = lines.LinesPerPage();
    QCOMPARE(lines.SelectedLine(), 0L);
    const QPoint middle = page->List()->viewport()->rect().center();
    // Sends the wheel event straight to the viewport. A delta of 120 is one notch in Qt, and a
    // negative delta moves down the program.
    const auto wheel = [&](int delta) {
      QWheelEvent event(middle, page->List()->viewport()->mapToGlobal(middle), {}, QPoint(0, delta), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(page->List()->viewport(), &event);
    };
    wheel(-120);
    QCOMPARE(lines.SelectedLine(), 3L);
    wheel(-60);  // half a notch does nothing yet, the second half turns
    QCOMPARE(lines.SelectedLine(), 3L);
    wheel(-60);
    QCOMPARE(lines.SelectedLine(), 6L);
    wheel(240);
    QCOMPARE(lines.SelectedLine(), 0L);
    page->List()->setFocus();
    QTest::keyClick(page->List(), Qt::Key_PageDown);
    QCOMPARE(lines.SelectedLine(), long(rows));
    QCOMPARE(page->PageField()->text(), QStringLiteral("2"));
    QTest::keyClick(page->List(), Qt::Key_End);
    QCOMPARE(lines.SelectedLine(), 4999L);
    QCOMPARE(page->PageField()->text(), QString::number(lines.PageCount()));
    // The page count rounds up. With 12 rows, (5000 + 11) / 12 gives 417 pages.
    QCOMPARE(page->PageCountLabel()->text(), QStringLiteral("/%1页").arg((5000 + rows - 1) / rows));
    QTest::keyClick(page->List(), Qt::Key_PageUp);
    QCOMPARE(lines.SelectedLine(), 4999L - rows);
    QTest::keyClick(page->List(), Qt::Key_Home);
    QCOMPARE(lines.SelectedLine(), 0L);
    // Shift with the paging keys selects the whole run, and every row of it is highlighted.
    QTest::keyClick(page->List(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(page->List(), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(page->List()->selectionModel()->selectedRows().size(), 3);
  }

  void pageFieldTakesALineNumber_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<long>("line");  // 0-based line selected afterwards
    QTest::newRow("120行") << QStringLiteral("120行") << 119L;
    QTest::newRow("行120") << QStringLiteral("行120") << 119L;
    QTest::newRow(":120") << QStringLiteral(":120") << 119L;
    QTest::newRow("past the end") << QStringLiteral(":9999") << 299L;
    QTest::newRow("line 0") << QStringLiteral("0行") << 0L;
  }
  void pageFieldTakesALineNumber() {
    QFETCH(QString, typed);
    QFETCH(long, line);
    auto page = Open();
    workspace_->Program().lines.Load(std::vector<InstructionRecord>(300, Delay(1)), {});
    page->Refresh();
    page->PageField()->setText(typed);
    QTest::keyClick(page->PageField(), Qt::Key_Return);
    const ProgramLines& lines = workspace_->Program().lines;
    QCOMPARE(lines.SelectedLine(), line);
    // After the jump, the field no longer holds the typed text but the 1-based page of the
    // selected line.
    QCOMPARE(page->PageField()->text(), QString::number(lines.CurrentPage() + 1));
  }

  // The palette's last page has fewer buttons; the list keeps its rows and its page count.
  void palettePagesKeepTheRowsPerPage() {
    // 23 delays fill one palette page of 20 and leave 3 for the second. Turning the palette page
    // must not change the list's rows per page or its page count.
    auto& shown = workspace_->System().showID;
    std::fill(shown.begin(), shown.end(), 0);
    for (int i = 0; i < 23; ++i) shown[size_t(i)] = code::kDelay;
    auto page = Open();
    workspace_->Program().lines.Load(std::vector<InstructionRecord>(100, Delay(1)), {});
    page->Refresh();
    const int rows = workspace_->Program().lines.LinesPerPage();
    const QString count = page->PageCountLabel()->text();
    Click(page->Button(texts::kPaletteForward));
    QCOMPARE(PaletteLabels(*page).size(), 3);
    QTest::qWait(20);  // the layout settles
    QCOMPARE(workspace_->Program().lines.LinesPerPage(), rows);
    QCOMPARE(page->PageCountLabel()->text(), count);
  }

  void pastingIntoAnotherProgramKeepsTheComments() {
    auto page = Open();
    std::vector<LineAttachment> notes(3);
    notes[0].comment = "上料";
    notes[1].comment = "夹紧";
    workspace_->Program().lines.Load({Delay(1), Delay(2), Delay(3)}, notes);
    page->Refresh();
    page->Presenter().SelectRow(0);
    page->Presenter().ExtendSelection(1);
    Click(page->Button(texts::kCopy));
    // Another program is opened, as the menu's open action does.
    page->hide();
    // The new program is loaded while the page is hidden, and the page shows it again before the
    // paste.
    workspace_->Program().lines.Load({InstructionRecord(code::kOutput)}, {});
    workspace_->Program().name = "other";
    page->show();
    Click(page->Button(texts::kPaste));
    const ProgramLines& lines = workspace_->Program().lines;
    QCOMPARE(lines.Count(), size_t(3));
    QCOMPARE(lines.Line(0).attachment.comment, std::string("上料"));
    QCOMPARE(lines.Line(1).attachment.comment, std::string("夹紧"));
    QCOMPARE(lines.Line(2).record.Type(), code::kOutput);
    QVERIFY(page->InfoBox()->toPlainText().contains(QStringLiteral("上料")));
  }

  void findSelectsTheMatchingLine() {
    auto page = Open();
    LoadOneMoreThanAPage(*page);
    LineAttachment note;
    note.comment = "回原点";
    // The last line is copied, given the comment and written back with ReplaceLine. It is the line
    // that sits alone on page 2.
    ProgramLine last = workspace_->Program().lines.Line(workspace_->Program().lines.Count() - 1);
    last.attachment = note;
    workspace_->Program().lines.ReplaceLine(workspace_->Program().lines.Count() - 1, last);
    page->Refresh();
    page->FindField()->setText(QStringLiteral("原点"));
    // The search matches part of a comment, so "原点" finds "回原点". The page switches to page index 1
    // and selects row 0.
    Click(page->Button(texts::kFind));
    QCOMPARE(page->Presenter().Lines().CurrentPage(), 1);
    QCOMPARE(page->List()->currentRow(), 0);
  }

  void theMenuActionsGoThroughTheChooserAndShowOnThePage() {
    auto page = Open();
    // A program written before any model was chosen: it may be saved under every model.
    QCOMPARE(WriteProgram(workspace_->Folder(), "P1", 0, {Delay(7)}, nullptr), ProgramWriteResult::kOk);
    // Open: the chooser gives the name, the page shows the program.
    {
      test::PopupScript open;  // each script answers the popups of its own call only
      open.Then(test::PopupScript::TypeAndClick(QStringLiteral("P1"), QStringLiteral("确定")));
      RunEditorProgramAction(context_, page.get(), ProgramAction::Open);
      QCOMPARE(open.Unanswered(), 0);
    }
    QCOMPARE(workspace_->Program().name, std::string("P1"));
    QVERIFY(page->List()->item(0, 1)->text().startsWith(QStringLiteral("延时")));
    // A program opened with model 0 shows "无" for the controller model in the status label.
    QCOMPARE(page->StatusLabel()->text(), QStringLiteral("控制器型号：无  当前程序名：P1"));

    // Save as onto an existing program asks first; "否" keeps the chooser open, then it is cancelled.
    QCOMPARE(WriteProgram(workspace_->Folder(), "P2", 0x0804, {}, nullptr), ProgramWriteResult::kOk);
    // One no answers the overwrite question, so P2 is not written.
    messages_.answers = {false};
    {
      test::PopupScript save_as;
      save_as.Then([](QWidget* popup) {
        test::PopupScript::TypeAndClick(QStringLiteral("P2"), QStringLiteral("确定"))(popup);
        // After the no, the chooser is still open, and 50 ms later the timer clicks 取消 on it.
        QTimer::singleShot(50, popup, [popup] { test::PopupScript::Click(QStringLiteral("取消"))(popup); });
      });
      RunEditorProgramAction(context_, page.get(), ProgramAction::SaveAs);
      QCOMPARE(save_as.Unanswered(), 0);
    }
    // Only the overwrite question was asked. The current program is still P1, and P2 keeps its 0
    // records.
    QCOMPARE(messages_.shown, QStringList{QStringLiteral("是否覆盖当前选择的文件！")});
    QCOMPARE(workspace_->Program().name, std::string("P1"));
    ProgramData p2;
    QCOMPARE(ReadProgram(workspace_->Folder(), "P2", false, p2), ProgramReadResult::kOk);
    QCOMPARE(p2.records.size(), size_t(0));

    // Save as a new name writes the lines there under the current model.
    workspace_->System().devType = 0x804A;
    {
      test::PopupScript save_new;
      save_new.Then(test::PopupScript::TypeAndClick(QStringLiteral("P3"), QStringLiteral("确定")));
      RunEditorProgramAction(context_, page.get(), ProgramAction::SaveAs);
    }
    ProgramData p3;
    QCOMPARE(ReadProgram(workspace_->Folder(), "P3", false, p3), ProgramReadResult::kOk);
    QCOMPARE(p3.model, 0x804A);
    QCOMPARE(p3.records.size(), size_t(1));
    QCOMPARE(page->StatusLabel()->text(), QStringLiteral("控制器型号：zEL804A  当前程序名：P3"));
  }

  // The drive callback returns one drive folder holding a subfolder "old", and A and B are written
  // to the system. Checks in turn: copying with only the root selected is refused; a ticked A
  // alone is copied into the drive; a rename that would leave the parent is refused; a valid
  // rename changes the folder on disk; and deleting the ticked A asks with its name and removes
  // it.
  void fileManagerCopiesDeletesAndRenamesOnATemporaryTree() {
    const std::string drive = install_->Folder() + "/usb";
    MakeFolder(drive);
    MakeFolder(drive + "/old");
    for (const char* name : {"A", "B"})
      QCOMPARE(WriteProgram(workspace_->Folder(), name, 0x0804, {Delay(1)}, nullptr), ProgramWriteResult::kOk);
    CED_FileMg page(context_, QStringLiteral("程序管理"), nullptr, [drive] { return std::vector<std::string>{drive}; });
    page.resize(1216, 712);
    page.show();
    QCOMPARE(page.SystemList()->rowCount(), 2);
    QCOMPARE(page.SystemList()->item(0, 0)->text(), QString());  // nothing ticked at first
    QCOMPARE(page.SystemList()->item(1, 2)->text(), QStringLiteral("0804.1"));

    // The root selected: nothing to copy into.
    Click(page.Button(file_manager_texts::kCopyIntoFolder));
    QCOMPARE(messages_.shown.last(), QStringLiteral("没有选择目录，无法复制！"));

    // The root's first child is the single drive the callback returned. Clicking it lists its one
    // subfolder.
    QTreeWidgetItem* usb = page.ItemOf(page.Presenter().Root().children[0].get());
    QVERIFY(usb);
    emit page.Tree()->itemClicked(usb, 0);
    QCOMPARE(usb->childCount(), 1);
    // Clicking a cell of a row ticks it, and the first column then shows √.
    emit page.SystemList()->cellClicked(0, 1);  // tick A
    QCOMPARE(page.SystemList()->item(0, 0)->text(), QStringLiteral("√"));
    Click(page.Button(file_manager_texts::kCopyIntoFolder));
    QCOMPARE(page.FolderList()->rowCount(), 1);
    QVERIFY(PathExists(drive + "/A.ilc"));
    QVERIFY(!PathExists(drive + "/B.ilc"));

    // A folder label that would leave its parent is refused and put back.
    QTreeWidgetItem* old = usb->child(0);
    // The edit is rejected and the label is put back. Neither the old folder nor anything outside
    // the drive changes.
    old->setText(0, QStringLiteral("../x"));
    QCOMPARE(old->text(0), QStringLiteral("old"));
    QVERIFY(IsDirectory(drive + "/old"));
    QVERIFY(!PathExists(install_->Folder() + "/x"));
    QVERIFY(messages_.shown.last().contains(QStringLiteral("不能")));
    old->setText(0, QStringLiteral("新名"));
    QVERIFY(IsDirectory(drive + "/新名"));

    messages_.answers = {true};
    Click(page.Button(file_manager_texts::kDelete));
    QCOMPARE(messages_.shown.last(), QStringLiteral("是否确定删除以下程序文件？\nA"));
    QCOMPARE(page.SystemList()->rowCount(), 1);  // B was not ticked
    QVERIFY(!PathExists(ProgramPath(workspace_->Folder(), "A")));
  }
};

}  // namespace zel

// QTEST_MAIN creates the application and runs each private slot as a test. It calls init before
// and cleanup after every slot, and runs each slot once per row of its _data function.
QTEST_MAIN(zel::CedEditTest)
#include "ced_edit_test.moc"
