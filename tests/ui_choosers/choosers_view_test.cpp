// The chooser popups and the global variables page on a temporary installation: what they list, what
// clicking, typing and confirming do, the questions and messages they show, and that a cancelled
// chooser changes nothing.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QtTest>

#include <memory>

#include "platform/file.h"
#include "platform/paths.h"
#include "services/workspace.h"
#include "settings/catalogues.h"
#include "settings/system_settings.h"
#include "tests/support/page_fixture.h"
#include "ui/choosers/ced_gvar.h"
#include "ui/choosers/choosers.h"
#include "ui/page_context.h"
#include "ui/styled_controls.h"

namespace zel {
namespace {

// Collects each row's visible text in order so whole lists can be compared at once.
QStringList Rows(QListWidget* list) {
  QStringList rows;
  for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
  return rows;
}

// Looks the button up by object name, not by its text, so 确定, set and choose are object names.
void ClickButton(QWidget* popup, const QString& name) {
  auto* button = popup->findChild<QAbstractButton*>(name);
  // On failure QVERIFY2 returns only from this helper; the calling test continues but is marked
  // failed.
  QVERIFY2(button != nullptr, qPrintable(name));
  QTest::mouseClick(button, Qt::LeftButton);
}

void ClickRow(QListWidget* list, int row) {
  // Clicks the centre of the row's rectangle in viewport coordinates, so the row must be scrolled
  // into view.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

}  // namespace

// context_, workspace_ and messages_ as well as OpenInstallation and CloseInstallation come from
// test::PageFixture.
class ChoosersViewTest : public QObject, protected test::PageFixture {
  Q_OBJECT

 private slots:
  // Runs before each test slot, and cleanup runs after it, so every test starts on a fresh
  // installation.
  void init() {
    OpenInstallation([](test::TempInstallation& install) {
      QVERIFY(MakeFolder(install.Path("save")) && MakeFolder(install.Path("build")));
      // File contents do not matter; the choosers list the names without their extensions.
      for (const char* program : {"save/abc.ilc", "save/abd.ilc", "save/main.ilc"}) install.WriteFile(program, "x");
      install.WriteFile("build/pkg.zelExe", "x");
      // Three registers, with isG set for IDs 0 and 2; the chooser numbers its rows from 1, so
      // these show as 1 and 3.
      install.WriteFile("data/sd6.isd",
                        "[RegInfo]\r\nver=1\r\nnum=3\r\n[Reg_ID_0]\r\nisG=1\r\nname=fwversion\r\n"
                        "[Reg_ID_1]\r\nisG=0\r\nname=mcstgvel\r\n[Reg_ID_2]\r\nisG=1\r\nname=gohome\r\n");
    });
    QVERIFY(workspace_->Registers().Load(workspace_->Path("\\data\\sd6.isd")));
    // Aliases appear in the lists as id(alias), for example "3(count)".
    workspace_->System().gvarName[3] = "count";
    workspace_->System().gvarName[600] = "speed";
    // The variables page shows these two entries as its rows 0 and 1, in this order.
    workspace_->VariableInits().entries = {{5, 1.5}, {600, 20.0}};
  }
  void cleanup() {
    CloseInstallation();
  }

  // ---- CPopup_File

  void openingTakesTheTypedNameNotTheSelectedRow() {
    CPopup_File popup(context_, ChooserFileType::kProgram, FilePurpose::kOpen);
    popup.show();
    QCOMPARE(Rows(popup.List()), (QStringList{"abc", "abd", "main"}));
    QTest::keyClicks(popup.Entry(), QStringLiteral("ab"));
    // Typing "ab" selects the first row that starts with it, but confirming returns the typed text
    // rather than the row.
    QCOMPARE(popup.List()->currentRow(), 0);
    ClickButton(&popup, QStringLiteral("确定"));
    QCOMPARE(popup.result(), int(QDialog::Accepted));
    QCOMPARE(popup.Name(), std::string("ab"));

    CPopup_File missing(context_, ChooserFileType::kProgram, FilePurpose::kOpen);
    missing.show();
    QTest::keyClicks(missing.Entry(), QStringLiteral("zz"));
    ClickButton(&missing, QStringLiteral("确定"));
    // A name with no matching file keeps the chooser open and shows a message.
    QVERIFY(missing.isVisible());
    QCOMPARE(messages_.shown, QStringList{QStringLiteral("没有此文件！")});
  }

  void doubleClickConfirmsTheRow() {
    CPopup_File popup(context_, ChooserFileType::kPackage, FilePurpose::kChooseName);
    popup.show();
    QCOMPARE(Rows(popup.List()), QStringList{"pkg"});
    const QPoint row = popup.List()->visualItemRect(popup.List()->item(0)).center();
    QTest::mousePress(popup.List()->viewport(), Qt::LeftButton, {}, row);  // a double click's first press
    QTest::mouseDClick(popup.List()->viewport(), Qt::LeftButton, {}, row);
    QCOMPARE(popup.result(), int(QDialog::Accepted));
    QCOMPARE(popup.Name(), std::string("pkg"));
    QCOMPARE(popup.Type(), ChooserFileType::kPackage);
  }

  void saveAsAsksBeforeOverwriting() {
    for (bool yes : {false, true}) {
      messages_.shown.clear();
      // The recorded message sink answers the overwrite question: first no, then yes.
      messages_.answers = {yes};
      CPopup_File popup(context_, ChooserFileType::kProgram, FilePurpose::kSaveAs);
      popup.show();
      QTest::keyClicks(popup.Entry(), QStringLiteral("main"));
      ClickButton(&popup, QStringLiteral("确定"));
      QCOMPARE(messages_.shown, QStringList{QStringLiteral("是否覆盖当前选择的文件！")});
      QCOMPARE(popup.isVisible(), !yes);  // "否" keeps the chooser open for another name
      // A refused overwrite leaves Name empty.
      QCOMPARE(popup.Name(), yes ? std::string("main") : std::string());
    }
  }

  void textFileTypeClosesAtOnce() {
    CPopup_File popup(context_, ChooserFileType::kProgram, FilePurpose::kSaveAs);
    popup.show();
    QCOMPARE(popup.Types()->count(), 2);
    QCOMPARE(popup.Types()->itemText(1), QStringLiteral("文本文件(*.txt)"));
    // Emitting activated directly stands in for the user's pick; the text file type accepts with
    // no name given.
    popup.Types()->activated(1);
    QCOMPARE(popup.result(), int(QDialog::Accepted));
    QCOMPARE(popup.Type(), ChooserFileType::kTextFile);
  }

  void cancelledChooserReturnsNothing() {
    test::PopupScript script;
    // The script exists before the blocking ChooseFile call, and its timer answers the chooser
    // from inside the chooser's own event loop.
    script.Then(test::PopupScript::TypeAndClick(QStringLiteral("abc"), QStringLiteral("取消")));
    std::string name = "unchanged";
    QVERIFY(!ChooseFile(context_, nullptr, ChooserFileType::kProgram, FilePurpose::kOpen, name));
    QCOMPARE(name, std::string("unchanged"));

    // The second step is added only after the first has been used, and it answers the variable
    // chooser.
    script.Then(test::PopupScript::Click(QStringLiteral("取消")));
    int id = 77;
    QVERIFY(!ChooseVariable(context_, nullptr, id));
    QCOMPARE(id, 77);
    QCOMPARE(script.Unanswered(), 0);
  }

  // ---- CPopup_Gvar

  void variableChooserFiltersAndClicks() {
    CPopup_Gvar popup(context_);
    popup.show();
    // One row per ID from 0 to 1023, which is why 1024 is out of range further down.
    QCOMPARE(popup.List()->count(), 1024);
    QCOMPARE(popup.List()->item(3)->text(), QStringLiteral("3(count)"));
    // The float range together with the alias filter leaves only 600; variable 3 has an alias but
    // falls outside that range.
    popup.Ranges()->button(int(VariableRange::kFloat))->click();
    popup.AliasOnly()->click();
    QCOMPARE(Rows(popup.List()), QStringList{QStringLiteral("600(speed)")});
    ClickRow(popup.List(), 0);
    QCOMPARE(popup.Entry()->text(), QStringLiteral("600"));
    // A click beside the rows empties the field; confirming an empty field says so.
    QTest::mouseClick(popup.List()->viewport(), Qt::LeftButton, {}, QPoint(10, popup.List()->viewport()->height() - 5));
    QCOMPARE(popup.Entry()->text(), QString());
    ClickButton(&popup, QStringLiteral("确定"));
    QCOMPARE(messages_.shown, QStringList{QStringLiteral("没有任何选择！")});
    QTest::keyClicks(popup.Entry(), QStringLiteral("1024x"));  // digits only: the x never arrives
    QCOMPARE(popup.Entry()->text(), QStringLiteral("1024"));
    ClickButton(&popup, QStringLiteral("确定"));
    QCOMPARE(messages_.shown.last(), QStringLiteral("全局变量ID超出范围！"));
    QVERIFY(popup.isVisible());
    popup.Entry()->clear();
    QTest::keyClicks(popup.Entry(), QStringLiteral("12"));
    ClickButton(&popup, QStringLiteral("确定"));
    QCOMPARE(popup.result(), int(QDialog::Accepted));
    QCOMPARE(popup.Id(), 12);
  }

  // ---- CPopup_SetQOR

  void registerChooserReturnsTheIdentifier() {
    CPopup_SetQOR popup(context_);
    popup.show();
    // Reads -1 before anything has been chosen.
    QCOMPARE(popup.Id(), -1);
    QCOMPARE(Rows(popup.List()), (QStringList{"1、fwversion", "2、mcstgvel", "3、gohome"}));
    popup.Filters()->button(int(RegisterFilter::kGlobal))->click();
    QCOMPARE(Rows(popup.List()), (QStringList{"1、fwversion", "3、gohome"}));
    ClickRow(popup.List(), 1);
    QCOMPARE(popup.Entry()->text(), QStringLiteral("3、gohome"));
    ClickButton(&popup, QStringLiteral("确定"));
    QCOMPARE(popup.result(), int(QDialog::Accepted));
    // Row text numbers from 1 but Id counts from 0: "3、gohome" gives 2.
    QCOMPARE(popup.Id(), 2);
  }

  // ---- CED_Gvar

  void variablesPageEditsAndWritesOnLeaving() {
    CED_Gvar page(context_, QStringLiteral("全局变量"));
    page.show();
    QTableWidget* list = page.List();
    QCOMPARE(list->rowCount(), 2);
    QCOMPARE(list->item(1, 0)->text(), QStringLiteral("600 "));
    QCOMPARE(list->item(1, 1)->text(), QStringLiteral("20.000"));
    QCOMPARE(list->item(1, 2)->text(), QStringLiteral("speed"));

    // Clicking a value cell fills the ID field and selects the value so it can be retyped at once.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0, 1)).center());
    QCOMPARE(page.IdField()->text(), QStringLiteral("5"));
    QCOMPARE(page.ValueField()->selectedText(), QStringLiteral("1.500"));

    // Variable 5 holds whole numbers: a fraction is refused with the range, not cut.
    page.ValueField()->setText(QStringLiteral(".5"));
    ClickButton(&page, QStringLiteral("set"));
    QCOMPARE(messages_.shown, QStringList{QStringLiteral("变量5的值应为 -2147483648 到 2147483647 之间的整数")});
    QCOMPARE(list->item(0, 1)->text(), QStringLiteral("1.500"));
    messages_.shown.clear();
    page.ValueField()->setText(QStringLiteral("4"));
    ClickButton(&page, QStringLiteral("set"));
    // A second set for the same ID updates the existing row instead of adding one.
    ClickButton(&page, QStringLiteral("set"));  // twice: still one row for variable 5
    QCOMPARE(list->rowCount(), 2);
    QCOMPARE(list->item(0, 1)->text(), QStringLiteral("4.000"));

    page.IdField()->clear();
    ClickButton(&page, QStringLiteral("set"));
    QCOMPARE(messages_.shown, QStringList{QStringLiteral("请先输入全局变量ID！")});
    QCOMPARE(list->rowCount(), 2);

    page.IdField()->setText(QStringLiteral("3"));
    page.ValueField()->setText(QStringLiteral("7"));
    ClickButton(&page, QStringLiteral("set"));
    // A new ID is appended as the last row.
    QCOMPARE(list->rowCount(), 3);
    QCOMPARE(list->item(2, 0)->text(), QStringLiteral("3"));
    QCOMPARE(list->item(2, 2)->text(), QStringLiteral("count"));

    page.IdField()->setText(QStringLiteral("600"));
    // Deletes by the ID in the field; 600's row goes and the row for 3 moves up.
    ClickButton(&page, QStringLiteral("delete"));
    QCOMPARE(list->rowCount(), 2);
    QCOMPARE(list->item(1, 0)->text(), QStringLiteral("3"));

    QVERIFY(!PathExists(workspace_->Path("\\data\\sd3.isd")));  // nothing is written before leaving
    // Leave writes the rows in table order to sd3.isd and replaces the workspace's list.
    QVERIFY(page.Leave());
    VariableInitList written;
    QVERIFY(LoadVariableInitList(workspace_->Path("\\data\\sd3.isd"), written));
    QCOMPARE(int(written.entries.size()), 2);
    QCOMPARE(written.entries[0].id, 5);
    QCOMPARE(written.entries[0].value, 4.0);
    QCOMPARE(written.entries[1].id, 3);
    QCOMPARE(int(workspace_->VariableInits().entries.size()), 2);
  }

  void variablesPageChooserFillsTheIdOnlyWhenConfirmed() {
    CED_Gvar page(context_, QStringLiteral("全局变量"));
    page.show();
    page.IdField()->setText(QStringLiteral("9"));
    test::PopupScript script;
    script.Then(test::PopupScript::Click(QStringLiteral("取消")));
    // The modal variable chooser opens, and QTRY_COMPARE spins the event loop until the script has
    // answered it.
    ClickButton(&page, QStringLiteral("choose"));
    QTRY_COMPARE(script.Unanswered(), 0);
    // A cancelled chooser leaves the ID field as it was.
    QCOMPARE(page.IdField()->text(), QStringLiteral("9"));

    script.Then(test::PopupScript::TypeAndClick(QStringLiteral("44"), QStringLiteral("确定")));
    ClickButton(&page, QStringLiteral("choose"));
    QTRY_COMPARE(script.Unanswered(), 0);
    QCOMPARE(page.IdField()->text(), QStringLiteral("44"));
  }
};

}  // namespace zel

QTEST_MAIN(zel::ChoosersViewTest)
#include "choosers_view_test.moc"
