// The instruction dialogs without a controller: every built-in type opens its editor on a record,
// confirms and cancels, also as the program editor's palette opens it; Enter never ends a dialog; a
// refusal keeps it open with the entry; the arc editor's page buttons switch the page that stores.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>
#include <set>

#include "platform/paths.h"
#include "services/workspace.h"
#include "settings/system_settings.h"
#include "tests/support/page_fixture.h"
#include "tests/ui_dialogs/sample_lines.h"
#include "ui/dialogs/ccmd_main.h"
#include "ui/dialogs/cmd_dlg.h"
#include "ui/dialogs/editor_views.h"
#include "ui/editor/ced_edit.h"
#include "ui/page_context.h"
#include "ui/styled_controls.h"

namespace zel {
namespace {

// Zero-based index of the line being edited; the dialog shows it as 006.
constexpr int kLine = 5;

}  // namespace

// Every slot gets a fresh installation and no link in context_, so the dialogs run as if no
// controller were connected.
class DialogsViewTest : public QObject, protected test::PageFixture {
  Q_OBJECT

 private:
  // InitPage runs before show, and the short wait lets the page lay itself out before palette
  // buttons are clicked.
  std::unique_ptr<CED_Edit> OpenEditor() {
    auto page = std::make_unique<CED_Edit>(context_, QStringLiteral("编程"), nullptr);
    page->resize(1216, 712);
    page->InitPage();
    page->show();
    QTest::qWait(20);
    return page;
  }

  // Every dialog opened here edits line kLine.
  std::unique_ptr<CCMD_Main> Open(const InstructionRecord& record, const std::string& comment = "") {
    auto dialog = std::make_unique<CCMD_Main>(context_, record, kLine, comment);
    dialog->show();
    return dialog;
  }

 private slots:
  void init() {
    OpenInstallation();
    MakeFolder(workspace_->Path("\\save"));
    // The system and program models are set to the same value before any page or dialog reads
    // them.
    workspace_->System().devType = 0x0804;
    workspace_->Program().model = 0x0804;
  }
  void cleanup() {
    CloseInstallation();
  }

  // Each sample is opened twice: once cancelled, to check that nothing is accepted, and once
  // confirmed with its own comment, to check type, line and comment.
  void everyTypeOpensItsEditorConfirmsAndCancels() {
    for (const test::SampleLine& line : test::SampleLines()) {
      const int type = line.record.Type();
      QVERIFY2(HasInstructionEditor(type), line.name);
      auto cancelled = Open(line.record, "old");
      QVERIFY2(cancelled->EditorView() != nullptr, line.name);
      QTest::mouseClick(cancelled->CancelButton(), Qt::LeftButton);
      QCOMPARE(cancelled->result(), int(QDialog::Rejected));
      QVERIFY(!cancelled->isVisible());

      auto confirmed = Open(line.record, "old");
      // The comment box is found by its object name "comment".
      confirmed->findChild<QPlainTextEdit*>("comment")->setPlainText(QString::fromStdString(line.comment));
      QTest::mouseClick(confirmed->ConfirmButton(), Qt::LeftButton);
      QVERIFY2(messages_.shown.isEmpty(), qPrintable(QString(line.name) + ": " + messages_.shown.join("|")));
      QCOMPARE(confirmed->result(), int(QDialog::Accepted));
      QCOMPARE(confirmed->Record().Type(), type);
      QCOMPARE(confirmed->Record().EditLine(), kLine);
      QCOMPARE(confirmed->Comment(), line.comment);
    }
    // The reserved type must report that it has no editor.
    QVERIFY(!HasInstructionEditor(code::kReserved160));
  }

  // Enter in a field confirms with what was typed (as "确定"); Esc leaves the line as it was.
  void enterConfirmsAndEscapeCancels_data() {
    // Each row gives a key and the dialog result it must produce.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("Enter") << int(Qt::Key_Enter) << int(QDialog::Accepted);
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(QDialog::Rejected);
  }
  void enterConfirmsAndEscapeCancels() {
    QFETCH(int, key);
    QFETCH(int, result);
    InstructionRecord delay(code::kDelay);
    auto dialog = Open(delay);
    // The delay editor's first line edit is the seconds field.
    QLineEdit* field = dialog->EditorView()->findChild<QLineEdit*>();
    QVERIFY(field);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("2.5"));
    QTest::keyClick(field, Qt::Key(key));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), result);
    // Only an accepted dialog has a stored value to check.
    if (result == QDialog::Accepted) QCOMPARE(dialog->Record().Real(Field::kDelaySeconds), 2.5);
  }

  void aRefusalKeepsTheDialogAndTheEntry() {
    auto dialog = Open(InstructionRecord(code::kJump), "kept");
    QLineEdit* line = dialog->EditorView()->findChild<QLineEdit*>();
    line->setText("");
    // The field keeps "0" after the refusal, so the next keystroke appends to it.
    QTest::keyClicks(line, "0");
    QTest::mouseClick(dialog->ConfirmButton(), Qt::LeftButton);
    QCOMPARE(messages_.shown, QStringList{"行号必须大于0！"});
    QVERIFY(dialog->isVisible());
    QCOMPARE(line->text(), QString("0"));
    QTest::keyClicks(line, "7");  // "07"
    QTest::mouseClick(dialog->ConfirmButton(), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // Entered line numbers are one-based and stored zero-based: "07" gives 6.
    QCOMPARE(dialog->Record().Int(Field::kJumpLine), 6);
    QCOMPARE(dialog->Comment(), std::string("kept"));
  }

  // A number field holding anything but one number in its range is refused with its name, range and
  // unit; the dialog stays open with the entry.
  void aNumberFieldRefusalNamesTheFieldItsRangeAndUnit() {
    // Three cases give the range message (a trailing unit, an empty field, a value too large);
    // only a negative number gives its own message.
    struct Case {
      const char* typed;
      const char* shown;
    } cases[] = {
        {"1.5s", "延时时间应在 0 到 2147483.647 秒 之间"},
        {"", "延时时间应在 0 到 2147483.647 秒 之间"},
        {"3000000", "延时时间应在 0 到 2147483.647 秒 之间"},
        {"-1", "延时时间不能小于0！"},
    };
    for (const Case& c : cases) {
      // Cleared per case, so each comparison sees exactly one message.
      messages_.shown.clear();
      auto dialog = Open(InstructionRecord(code::kDelay));
      QLineEdit* seconds = dialog->EditorView()->findChild<QLineEdit*>();
      seconds->selectAll();
      // Select-all then Backspace empties the field, so the typed text is its whole content.
      QTest::keyClick(seconds, Qt::Key_Backspace);
      QTest::keyClicks(seconds, QString::fromUtf8(c.typed));
      QTest::mouseClick(dialog->ConfirmButton(), Qt::LeftButton);
      QCOMPARE(messages_.shown, QStringList{QString::fromUtf8(c.shown)});
      QVERIFY(dialog->isVisible());
      QCOMPARE(seconds->text(), QString::fromUtf8(c.typed));
    }
  }

  void loopLineChecksUseTheLineItIsOn() {
    auto dialog = Open(InstructionRecord(code::kLoop));
    const auto fields = dialog->EditorView()->findChildren<QLineEdit*>();
    // The first field is the count and the last is the start line.
    QLineEdit* count = fields.first();
    QLineEdit* start = fields.last();
    QTest::keyClicks(count, "2");
    start->setText("");
    // kLine + 1 = 6 is the one-based number of the loop's own line, so it is refused as not
    // smaller.
    QTest::keyClicks(start, QString::number(kLine + 1));
    QTest::mouseClick(dialog->ConfirmButton(), Qt::LeftButton);
    QCOMPARE(messages_.shown, QStringList{"开始循环的行号必须小于此循环指令所在的行号！"});
  }

  void labelsAndPositionListFollowTheHost() {
    auto dialog = Open(InstructionRecord(code::kLine));
    const QStringList labels = [&] {
      QStringList texts;
      for (QLabel* l : dialog->findChildren<QLabel*>()) texts << l->text();
      return texts;
    }();
    QVERIFY(labels.contains("当前指令：直线插补"));
    // The shown line number is kLine + 1, zero-padded to three digits.
    QVERIFY(labels.contains("指令所在行：006"));
    QCOMPARE(dialog->Positions()->rowCount(), 4);  // no model: four axes
    QCOMPARE(dialog->Positions()->item(1, 0)->text(), QString("Y轴"));
  }

  void arcPageButtonsChooseThePageThatStores() {
    // Sample 7 is expected to be on sub-mode 3, which the next check asserts.
    test::SampleLine centre = test::SampleLines()[7];  // the centre-page sample
    QCOMPARE(centre.record.SubMode(), 3);
    auto dialog = Open(centre.record);
    auto* view = static_cast<CCMD_Arc*>(dialog->EditorView());
    QPushButton* angle_page = view->findChild<QPushButton*>("arc_page_2");
    QVERIFY(angle_page);
    // The button named arc_page_2 switches the stored sub-mode to 2.
    QTest::mouseClick(angle_page, Qt::LeftButton);
    QTest::mouseClick(dialog->ConfirmButton(), Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->Record().SubMode(), 2);
    // The angle page showed the same quarter turn: the centre stays (0, 0).
    QVERIFY(std::abs(dialog->Record().Real(Field::kArcCentreX)) < 1e-3);
    QVERIFY(std::abs(dialog->Record().Real(Field::kArcCentreY)) < 1e-3);
  }

  // context_.link is never set in this class, so the immediate action must refuse with the
  // not-connected message.
  void immediateActionsNeedAConnection() {
    InstructionRecord coordinate(code::kCoordinateSystem);
    auto dialog = Open(coordinate);
    QPushButton* now = nullptr;
    for (QPushButton* b : dialog->EditorView()->findChildren<QPushButton*>())
      if (b->text() == "立即设置控制器中的坐标系为选择的坐标系") now = b;
    QVERIFY(now);
    QTest::mouseClick(now, Qt::LeftButton);
    QCOMPARE(messages_.shown, QStringList{"设备没有连接！"});
  }

  void everyPaletteEntryOpensItsEditor() {
    auto page = OpenEditor();
    std::set<int> opened;
    // The palette is walked over three pages, moving forward after each.
    const int pages = 3;
    for (int p = 0; p < pages; ++p) {
      for (CMyButton* button : page->PaletteButtons()) {
        // Hidden buttons on a page are skipped.
        if (!button->isVisible()) continue;
        // The script answers the dialog the click opens, records its type and cancels it.
        test::PopupScript script;
        script.Then([&opened](QWidget* popup) {
          auto* dialog = qobject_cast<CCMD_Main*>(popup);
          QVERIFY(dialog);
          QVERIFY(dialog->EditorView() != nullptr);
          opened.insert(dialog->Record().Type());
          dialog->CancelButton()->click();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY2(script.Unanswered() == 0, qPrintable(messages_.shown.join("|")));
      }
      QTest::mouseClick(page->Button(edit_page_texts::kPaletteForward), Qt::LeftButton);
    }
    // Every built-in type the default palette offers: all but the empty instruction.
    std::set<int> offered;
    // The expected set leaves out type 0.
    for (uint16_t type : DefaultShownInstructions())
      if (type != 0) offered.insert(type);
    QCOMPARE(opened, offered);
    QVERIFY(messages_.shown.isEmpty());
  }

  void aConfirmedDialogFillsTheLine() {
    // Only palette slot 0 is filled, so the first button opens the jump dialog.
    workspace_->System().showID.fill(0);
    workspace_->System().showID[0] = code::kJump;
    auto page = OpenEditor();
    test::PopupScript script;
    script.Then([](QWidget* popup) {
      auto* dialog = qobject_cast<CCMD_Main*>(popup);
      QVERIFY(dialog);
      QLineEdit* line = dialog->EditorView()->findChild<QLineEdit*>();
      line->setText("3");
      // setText does not emit textEdited, so it is sent by hand as typing would.
      emit line->textEdited("3");
      dialog->ConfirmButton()->click();
    });
    script.Then([](QWidget* popup) {  // the repeated entry that follows
      auto* dialog = qobject_cast<CCMD_Main*>(popup);
      QVERIFY(dialog);
      dialog->CancelButton()->click();
    });
    QTest::mouseClick(page->PaletteButtons()[0], Qt::LeftButton);
    QTRY_COMPARE(script.Unanswered(), 0);
    const InstructionRecord& first = workspace_->Program().lines.Line(0).record;
    QCOMPARE(first.Type(), code::kJump);
    // Typed 3 is stored zero-based as 2.
    QCOMPARE(first.Int(Field::kJumpLine), 2);
  }
};

}  // namespace zel

// Runs the slots in declaration order, each framed by init and cleanup.
QTEST_MAIN(zel::DialogsViewTest)
#include "dialogs_view_test.moc"
