// The four relation pages on a workspace loaded from a settings file written by hand: each shows its
// section, an edit reaches the file when the page is left (its own section rewritten, every other byte
// unchanged), and a refused edit or leave says why and keeps the page.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QtTest>

#include <memory>

#include "core/name_tables.h"
#include "platform/file.h"
#include "platform/text.h"
#include "services/workspace.h"
#include "settings/factory_settings.h"
#include "tests/support/page_fixture.h"
#include "ui/choosers/choosers.h"
#include "ui/relations/fact_relations.h"
#include "ui/styled_controls.h"

namespace zel {
namespace {

// Hand-written settings in CRLF lines, with one section before the relation sections and one after
// them, so the tests can check that bytes outside a rewritten section stay as they were. Stored
// port numbers are one more than the codes given to In and Out: ID0_in=1 shows as In(0), ID0_out=2
// as Out(1). A stored output 0 is shown as no port.
const char kSettingsFile[] =
    ";factory\r\n\r\n"
    "[USUA]\r\na2_axisName=升降\r\n"
    "[INLOCK]\r\nnum=2\r\nID0_in=1\r\nID0_inSt=0\r\nID0_out=2\r\nID0_outSt=1\r\n"
    "ID1_in=3\r\nID1_inSt=1\r\nID1_out=4\r\nID1_outSt=0\r\n"
    "[INTRIG]\r\nnum=1\r\nID0_in=5\r\nID0_inSt=2\r\nID0_out=0\r\nID0_outSt=0\r\n"
    "[OUTLOCK]\r\nnum=1\r\nID0_num=2\r\nID0_out0=7\r\nID0_out1=8\r\n"
    "[OUTSAME]\r\nnum=1\r\nID0_num=1\r\nID0_out0=9\r\n"
    "[OTHER]\r\nisStart1=1\r\n";

// The file without the lines of section `name` (its header up to the next section) and the blank line
// the writer puts before a section it appends.
std::string WithoutSection(const std::string& bytes, const std::string& name) {
  const size_t header = bytes.find("[" + name + "]");
  if (header == std::string::npos) return bytes;
  // Starts two bytes early when the header follows "\r\n\r\n", so the blank line before it goes
  // too. For "x=1\r\n\r\n[A]" the kept part ends at "x=1\r\n". The header >= 4 test keeps compare
  // inside the string.
  const size_t start = header >= 4 && bytes.compare(header - 4, 4, "\r\n\r\n") == 0 ? header - 2 : header;
  size_t end = bytes.find("\n[", header);
  // End is just past the newline before the next header, or the end of the bytes when the section
  // is the last one.
  end = end == std::string::npos ? bytes.size() : end + 1;
  return bytes.substr(0, start) + bytes.substr(end);
}

// The lines of section `name`, header included.
std::string SectionOf(const std::string& bytes, const std::string& name) {
  const size_t start = bytes.find("[" + name + "]");
  if (start == std::string::npos) return "";
  // Same end rule as WithoutSection. A missing section gives "", so the later comparison fails
  // rather than reading out of range.
  size_t end = bytes.find("\n[", start);
  end = end == std::string::npos ? bytes.size() : end + 1;
  return bytes.substr(start, end - start);
}

// A chooser step: picks row `row` of the popup's list and confirms.
test::PopupScript::Step PickRow(int row) {
  // The row is captured by value because the step runs later, when the chooser pops up.
  return [row](QWidget* popup) {
    auto* chooser = qobject_cast<CChooserPopup*>(popup);
    // A failed QVERIFY only returns from this lambda, but QtTest still records the failure.
    QVERIFY(chooser);
    QListWidget* list = chooser->List();
    // Clicks the row's centre so the pick goes through the list's own mouse handling. Rows are
    // zero-based and match port codes: PickRow(5) leads to In(5).
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    QTest::mouseClick(popup->findChild<QAbstractButton*>(QStringLiteral("确定")), Qt::LeftButton);
  };
}

}  // namespace

class RelationPagesTest : public QObject, protected test::PageFixture {
  Q_OBJECT

 private:
  // The settings file's path, and its bytes as read once loading has finished, which are the
  // baseline for every later comparison.
  std::string path_;
  std::string before_;

  std::string FileBytes() const { return test::FileBytesOf(path_); }

  // Expected cell texts come from the workspace's name tables, so the tests follow whatever names
  // the installation gives.
  QString In(int code) const { return QString::fromStdString(workspace_->Names().InputName(code)); }
  QString Out(int code) const { return QString::fromStdString(workspace_->Names().OutputName(code)); }

  // After the page was left: the section reads `expected` and nothing else of the file changed.
  void ExpectSectionWritten(const std::string& name, const std::string& expected) {
    const std::string after = FileBytes();
    // The file is held in GBK, as init writes it, so the expected text is converted before it is
    // compared.
    QCOMPARE(SectionOf(after, name), ToGbk(expected));
    // Compared as QByteArray so that a mismatch prints both sides.
    QCOMPARE(QByteArray::fromStdString(WithoutSection(after, name)),
             QByteArray::fromStdString(WithoutSection(before_, name)));
  }

 private slots:
  void init() {
    OpenInstallation([](test::TempInstallation& install) {
      // Replaces the installation's settings file before the workspace is built on it.
      install.WriteFile("data/sd1.isd", ToGbk(kSettingsFile));
    });
    path_ = workspace_->Path("\\data\\sd1.isd");
    // Factory settings must be loaded before any page opens, because the pages read their entries
    // from them.
    QVERIFY(LoadFactorySettings(path_, workspace_->Factory()));
    before_ = FileBytes();
  }

  void cleanup() {
    CloseInstallation();
  }

  void inputLockShowsEntriesAndWritesItsSectionOnLeave() {
    auto page = test::OpenPage<CFact_InLockBind>(context_);
    QTableWidget* list = page->List();
    QCOMPARE(list->rowCount(), 2);
    const QStringList first{QStringLiteral("1"), In(0), QStringLiteral("接通"), Out(1), QStringLiteral("接通")};
    const QStringList second{QStringLiteral("2"), In(2), QStringLiteral("断开"), Out(3), QStringLiteral("断开")};
    for (int c = 0; c < 5; ++c) {
      QCOMPARE(list->item(0, c)->text(), first[c]);
      QCOMPARE(list->item(1, c)->text(), second[c]);
    }

    // Entry 1 deleted, entry 2 moves up; then an entry from the two choosers, output on.
    list->setCurrentCell(0, 0);
    QCOMPARE(page->InputField()->text(), In(0));
    page->DeleteButton()->click();
    QCOMPARE(list->rowCount(), 1);
    // After a delete the rows are renumbered from 1.
    QCOMPARE(list->item(0, 0)->text(), QStringLiteral("1"));
    QCOMPARE(list->item(0, 1)->text(), In(2));
    {
      test::PopupScript script;
      script.Then(PickRow(5));
      page->ChooseInputButton()->click();
      QCOMPARE(script.Unanswered(), 0);
    }
    {
      test::PopupScript script;
      script.Then(PickRow(6));
      page->ChooseOutputButton()->click();
      QCOMPARE(script.Unanswered(), 0);
    }
    QCOMPARE(page->InputField()->text(), In(5));
    page->InputStates()->button(0)->click();
    page->OutputStates()->button(1)->click();
    // States chosen here: input button 0 and output button 1. They are written as ID1_inSt=0 and
    // ID1_outSt=1.
    page->AddButton()->click();
    QVERIFY(messages_.shown.isEmpty());
    QCOMPARE(list->rowCount(), 2);
    QCOMPARE(list->item(1, 3)->text(), Out(6));
    QCOMPARE(FileBytes(), before_);  // nothing written before the page is left

    QVERIFY(page->Leave());
    // The old second entry becomes ID0 and the new one ID1, with codes 5 and 6 stored as 6 and 7.
    // num is written after the entries.
    ExpectSectionWritten("INLOCK",
                         "[INLOCK]\r\nID0_in=3\r\nID0_inSt=1\r\nID0_out=4\r\nID0_outSt=0\r\n"
                         "ID1_in=6\r\nID1_inSt=0\r\nID1_out=7\r\nID1_outSt=1\r\nnum=2\r\n");
  }

  void entryWithoutBothPortsIsRefused() {
    auto page = test::OpenPage<CFact_InLockBind>(context_);
    page->AddButton()->click();
    QCOMPARE(messages_.shown, QStringList{QStringLiteral("输入端口或者输出端口没有选择！")});
    QCOMPARE(page->List()->rowCount(), 2);
    // Filled up to 48, the 49th is refused.
    page->List()->setCurrentCell(0, 0);
    for (int n = 2; n < kIoRelationCapacity; ++n) page->AddButton()->click();
    QCOMPARE(page->List()->rowCount(), kIoRelationCapacity);
    QCOMPARE(messages_.shown.size(), 1);
    page->AddButton()->click();
    QCOMPARE(messages_.shown.last(), QStringLiteral("已达最大设置数量，无法再增加！"));
    QCOMPARE(page->List()->rowCount(), kIoRelationCapacity);
  }

  void triggerEntryWithoutOutputKeepsThePage() {
    auto page = test::OpenPage<CFact_InTrigBind>(context_);
    QCOMPARE(page->List()->item(0, 1)->text(), In(4));
    // The stored ID0_out=0 shows as an empty cell, which is why the leave below is refused.
    QCOMPARE(page->List()->item(0, 3)->text(), QString());
    QVERIFY(!page->Leave());
    QCOMPARE(messages_.shown, QStringList{QStringLiteral(" 组1中还的输出端口没有选择")});
    QCOMPARE(FileBytes(), before_);

    page->List()->setCurrentCell(0, 0);
    QCOMPARE(page->List()->item(0, 2)->text(), QStringLiteral("断开"));  // a stored state 2
    QCOMPARE(page->InputStates()->checkedId(), 1);
    // Sets the output through the presenter instead of the chooser popup. Code 10 is written as
    // ID0_out=11, and the section keeps ID0_inSt=2.
    page->Presenter().ChooseOutput(10);
    page->ModifyButton()->click();
    QCOMPARE(page->List()->item(0, 3)->text(), Out(10));
    QVERIFY(page->Leave());
    ExpectSectionWritten("INTRIG", "[INTRIG]\r\nID0_in=5\r\nID0_inSt=2\r\nID0_out=11\r\nID0_outSt=0\r\nnum=1\r\n");
  }

  void unchangedPageWritesNothing() {
    auto page = test::OpenPage<CFact_OutSynBind>(context_);
    QVERIFY(page->Leave());
    // Leaving with no edit leaves the file byte for byte as it was.
    QCOMPARE(FileBytes(), before_);
  }

  void interlockRefusesAnOutputOfASameActionGroup() {
    auto page = test::OpenPage<CFact_OutLockBind>(context_);
    QCOMPARE(page->Groups()->rowCount(), 1);
    QCOMPARE(page->Groups()->item(0, 0)->text(), QStringLiteral("组1"));
    // The stored outputs 7 and 8 are listed as Out(6) and Out(7).
    QCOMPARE(page->Groups()->item(0, 1)->text(), Out(6) + QStringLiteral("、") + Out(7));

    // No group is selected yet, so adding and deleting outputs are both refused with a message.
    page->AddOutputButton()->click();
    QCOMPARE(messages_.shown, QStringList{QStringLiteral("请先选择一个组来向其增加输出端口")});
    page->DeleteOutputButton()->click();
    QCOMPARE(messages_.shown.last(), QStringLiteral("请先选择一个组来删除其中的输出端口！"));

    // The new group becomes the target of the next add.
    page->AddGroupButton()->click();
    QCOMPARE(page->Groups()->rowCount(), 2);
    {
      test::PopupScript script;
      script.Then(PickRow(8));  // output 9, in same-action group 1
      page->AddOutputButton()->click();
      QCOMPARE(script.Unanswered(), 0);
    }
    QCOMPARE(page->Outputs()->count(), 1);
    // The leave is refused because code 8 (stored 9) already sits in same-action group 1. The file
    // stays as it was.
    QVERIFY(!page->Leave());
    QCOMPARE(messages_.shown.last(),
             QStringLiteral("同一个输出端口只能设置在“互锁”和“同动”的一个关系中。\r\n\r\n组2的 %1 在同动关系的组1中已设置！")
                 .arg(Out(8)));
    QCOMPARE(FileBytes(), before_);

    page->Outputs()->setCurrentRow(0);
    page->DeleteOutputButton()->click();
    QCOMPARE(page->Outputs()->count(), 0);
    // Output code 2 is stored as ID1_out0=3.
    page->Presenter().AddOutput(2);
    QVERIFY(page->Leave());
    ExpectSectionWritten("OUTLOCK",
                         "[OUTLOCK]\r\nnum=2\r\nID0_out0=7\r\nID0_out1=8\r\nID0_num=2\r\nID1_out0=3\r\nID1_num=1\r\n");
  }

  void sameActionRefusesAnOutputInTwoGroups() {
    auto page = test::OpenPage<CFact_OutSynBind>(context_);
    page->AddGroupButton()->click();
    {
      test::PopupScript script;
      script.Then(PickRow(8));  // output 9 again
      page->AddOutputButton()->click();
    }
    // Here the conflict is one output in two same-action groups.
    QVERIFY(!page->Leave());
    QCOMPARE(messages_.shown,
             QStringList{QStringLiteral("同一个输出端口只能设置在1组同步中。\r\n\r\n%1 分别在2个组中有设置！").arg(Out(8))});
    page->Outputs()->setCurrentRow(0);
    page->DeleteOutputButton()->click();
    {
      test::PopupScript script;
      // Code 10 is written as ID1_out0=11.
      script.Then(PickRow(10));
      page->AddOutputButton()->click();
    }
    QCOMPARE(page->Groups()->item(1, 1)->text(), Out(10));
    QVERIFY(page->Leave());
    ExpectSectionWritten("OUTSAME", "[OUTSAME]\r\nnum=2\r\nID0_out0=9\r\nID0_num=1\r\nID1_out0=11\r\nID1_num=1\r\n");
  }
};

}  // namespace zel

// QTEST_MAIN builds the application and runs each private slot, with init and cleanup around every
// test. The moc include is needed because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(zel::RelationPagesTest)
#include "relation_pages_test.moc"
