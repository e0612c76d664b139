// Each factory page on a workspace loaded from a settings file written by hand: it shows the file's
// values, an edit reaches the file when the page is left (its own section only, every other byte
// unchanged), and a refused leave keeps the page and says why.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <memory>

#include "core/display_texts.h"
#include "core/name_tables.h"
#include "platform/file.h"
#include "platform/text.h"
#include "services/workspace.h"
#include "settings/factory_settings.h"
#include "tests/support/page_fixture.h"
#include "ui/factory/fact_axis_page.h"
#include "ui/factory/fact_choice_pages.h"
#include "ui/factory/fact_pages.h"
#include "ui/factory/fact_places.h"
#include "ui/styled_controls.h"

namespace zel {
namespace {

// The factory settings file of the tests, as a user might have edited it.
const char kSettingsFile[] =
    ";factory\r\n\r\n"
    "[USUA]\r\na2_axisName=升降\r\na2_axisMap=2\r\na0_distF=500.000\r\n"
    "[MOTOR]\r\na1_steptime=3.250\r\na1_stepmod=1\r\n"
    "[AIO]\r\na0_aioctr=49152\r\na0_plim=120.000\r\n"
    "[HOME]\r\na3_homeSwitch=2\r\na3_homeSrstWidth=12\r\n"
    "[COMPEN]\r\na1_compenEna=1\r\na1_compenSize=0.050\r\n"
    "[VEL]\r\na0_axisvel1=123.500\r\nInterVel2=321.000\r\n"
    "[KEYMAP]\r\nkeyMap6=5\r\nkeylat6=1\r\nJogMap0=9\r\n"
    "[TERM]\r\nSlaveAddr0=1\r\nSlaveAddr1=17\r\nSlaveBaud1=57600\r\nb485=1\r\n"
    "[RECOUP]\r\nrecoupH2=1.500\r\nrecoupHName2=长刀\r\n"
    "[COORD]\r\ncoord2_a0=10.000\r\ncoordName2=工件\r\n"
    "[WORKPOS]\r\npos0_a1=5.500\r\nposName0=上料\r\n"
    "[OTHER]\r\nisStart1=1\r\nemstop=STOPPRG\r\nIRQ0=IRQPRG\r\n"
    "[INLOCK]\r\nnum=1\r\nID0_in=1\r\nID0_inSt=0\r\nID0_out=2\r\nID0_outSt=1\r\n";

// The file's sections by name, each with its lines; "" holds the header before the first section.
std::map<std::string, std::string> Sections(const std::string& bytes) {
  // Each section's text keeps its own lines byte for byte, line ends included, so two splits can
  // be compared as strings. A section name seen twice gathers both stretches under one key.
  std::map<std::string, std::string> sections;
  std::string current;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    // A last line without '\n' runs to the end of the bytes, so no trailing text is dropped.
    end = end == std::string::npos ? bytes.size() : end + 1;
    const std::string line = bytes.substr(start, end - start);
    // A line starting with '[' opens a new section named by the text up to the first ']';
    // "[USUA]\r\n" gives "USUA". The header line itself is then appended to that section.
    if (!line.empty() && line[0] == '[') current = line.substr(1, line.find(']') - 1);
    sections[current] += line;
    start = end;
  }
  // Blank lines between sections are the writer's layout, not part of either section.
  for (auto& [name, lines] : sections) {
    // Drops trailing empty lines only: the text must end in "\r\n" and either be exactly "\r\n" or
    // have '\n' just before that pair. For the header, ";factory\r\n\r\n" becomes ";factory\r\n";
    // a section ending "=1\r\n" is left alone.
    while (lines.size() >= 2 && lines.compare(lines.size() - 2, 2, "\r\n") == 0 &&
           (lines.size() == 2 || lines[lines.size() - 3] == '\n'))
      lines.resize(lines.size() - 2);
  }
  return sections;
}

}  // namespace

// Runs each page against one workspace. context_, workspace_ and messages_ are not declared here
// and come from test::PageFixture; messages_.shown collects the texts a page would have shown.
class FactPagesTest : public QObject, protected test::PageFixture {
  Q_OBJECT

 private:
  // Full path of data/sd1.isd inside the workspace, set by init() before every test.
  std::string path_;
  // The file's bytes right after loading, taken before any page runs, and the baseline for every
  // byte comparison.
  std::string before_;

  // Reads the file again on each call, so the result shows whatever Leave() has just written.
  std::string FileBytes() const { return test::FileBytesOf(path_); }

  // After the page was left: only `section` differs from the file written by hand.
  void ExpectOnlySectionChanged(const std::string& section) {
    // Both the baseline and the current file are split the same way, so the layout of blank lines
    // cannot cause a mismatch.
    const auto before = Sections(before_), after = Sections(FileBytes());
    // The named section must still exist and must differ. before.at() expects that section to be
    // in the file written by hand.
    QVERIFY2(after.count(section) && after.at(section) != before.at(section), section.c_str());
    for (const auto& [name, lines] : before) {
      if (name == section) continue;
      // Every other section, including the "" header, must be byte-identical.
      QVERIFY2(after.count(name) && after.at(name) == lines, name.c_str());
    }
    // Equal counts also catch a section the writer added that the file written by hand did not
    // have.
    QCOMPARE(after.size(), before.size());
  }

  // setCurrentCell() alone does not emit cellClicked, and the pages react to clicks, so the signal
  // is sent by hand after the selection.
  static void Click(QTableWidget* list, int row, int column) {
    list->setCurrentCell(row, column);
    emit list->cellClicked(row, column);
  }

 private slots:
  // QtTest runs init() before each test slot, so every test starts from a freshly written file and
  // an untouched workspace.
  void init() {
    OpenInstallation([](test::TempInstallation& install) {
      // The text is stored converted with ToGbk, so the byte comparisons and searches below also
      // go through ToGbk.
      install.WriteFile("data/sd1.isd", ToGbk(kSettingsFile));
    });
    path_ = workspace_->Path("\\data\\sd1.isd");
    // The workspace's factory settings are filled from the file before any page opens.
    QVERIFY(LoadFactorySettings(path_, workspace_->Factory()));
    before_ = FileBytes();
  }

  // Runs after each test slot, so the next init() starts from a new installation.
  void cleanup() {
    CloseInstallation();
  }

  void usuallyShowsAndSavesItsSection() {
    auto page = test::OpenPage<CFact_Usually>(context_);
    // Row 2 shows a2_axisName; the cell of field 2 in row 0 shows a0_distF with its three
    // decimals.
    QCOMPARE(page->List()->item(2, 0)->text(), QStringLiteral("升降"));
    QCOMPARE(page->List()->item(0, page->ColumnOf(2))->text(), QStringLiteral("500.000"));
    page->List()->setCurrentCell(5, 0);
    auto* name = qobject_cast<QLineEdit*>(page->Editor(0));
    // The file has no a5_axisName, so row 5 shows the default name.
    QCOMPARE(name->text(), QStringLiteral("C轴"));
    test::TypeInto(name, QStringLiteral("旋转台"));
    page->ModifyButton()->click();
    QCOMPARE(page->List()->item(5, 0)->text(), QStringLiteral("旋转台"));
    QVERIFY(page->Leave());
    ExpectOnlySectionChanged("USUA");
    // The new name is written as a line of its own in [USUA] and, like the file, in GBK.
    QVERIFY(FileBytes().find(ToGbk("a5_axisName=旋转台\r\n")) != std::string::npos);
  }

  void usuallyRefusesLongNamesAndKeepsThePageOnSameAxisNumbers() {
    auto page = test::OpenPage<CFact_Usually>(context_);
    page->List()->setCurrentCell(1, 0);
    auto* name = qobject_cast<QLineEdit*>(page->Editor(0));
    QTest::keyClicks(name, QStringLiteral("ABCDEFGHI"));
    page->ModifyButton()->click();
    // Nine characters go over the 8-character limit. The refusal leaves row 1 with its default
    // name.
    QCOMPARE(messages_.shown, QStringList{QStringLiteral("轴名称最多8个字符")});
    QCOMPARE(page->List()->item(1, 0)->text(), QStringLiteral("Y轴"));

    auto* number = qobject_cast<QComboBox*>(page->Editor(1));
    test::TypeInto(name, QString());
    number->setCurrentIndex(3);
    // setCurrentIndex() does not emit activated, so the signal is sent as a user's choice would
    // send it.
    emit number->activated(3);
    page->ModifyButton()->click();
    // Index 3 gives row 1 an axis number another row already has. That is checked at Leave(),
    // which keeps the page and returns false.
    QVERIFY(!page->Leave());
    QCOMPARE(messages_.shown.last(), QStringLiteral("轴号之间不能选择相同的数值！"));
    QCOMPARE(FileBytes(), before_);  // nothing saved while the page stays
  }

  // A pulse width the register cannot hold, or no number at all, is refused with its range and
  // unit; the table and the file keep 3.25.
  void motorRefusesAPulseWidthOutsideItsRange() {
    auto page = test::OpenPage<CFact_Motor>(context_);
    page->List()->setCurrentCell(1, 0);
    // Three kinds of input: a negative width, text that is not a number, and an empty field. All
    // three get the same message.
    for (const QString& typed : {QStringLiteral("-5"), QStringLiteral("abc"), QString()}) {
      // Cleared on each pass, so the comparison sees exactly one message for this input alone.
      messages_.shown.clear();
      test::TypeInto(qobject_cast<QLineEdit*>(page->Editor(0)), typed);
      page->ModifyButton()->click();
      QCOMPARE(messages_.shown, QStringList{QStringLiteral("脉冲宽度应在 0.016 到 1000.064 µs 之间")});
      QCOMPARE(page->List()->item(1, page->ColumnOf(0))->text(), QStringLiteral("3.25"));
    }
    QVERIFY(page->Leave());
    // No edit was accepted, so leaving succeeds and writes nothing.
    QCOMPARE(FileBytes(), before_);
  }

  void motorBuildsItsBitsFromTheControls() {
    auto page = test::OpenPage<CFact_Motor>(context_);
    QCOMPARE(page->List()->item(1, page->ColumnOf(0))->text(), QStringLiteral("3.25"));
    QCOMPARE(page->List()->item(1, page->ColumnOf(1))->text(), QStringLiteral("正负脉冲"));
    page->List()->setCurrentCell(1, 0);
    // The button names the axis of the selected row.
    QCOMPARE(page->ModifyButton()->text(), QStringLiteral("修改 Y轴"));
    qobject_cast<QCheckBox*>(page->Editor(4))->setChecked(true);
    auto* level = qobject_cast<QComboBox*>(page->Editor(3));
    level->setCurrentIndex(1);
    emit level->activated(1);
    page->ModifyButton()->click();
    // stepmod keeps bit 0 from a1_stepmod=1 and gains 4 from the direction level at index 1,
    // giving 5. encpctr becomes 4 + 2 = 6.
    QCOMPARE(workspace_->Factory().motor.axis[1].stepmod, 1 + 4);
    QCOMPARE(workspace_->Factory().motor.axis[1].encpctr, 4 + 2);
    QVERIFY(page->Leave());
    ExpectOnlySectionChanged("MOTOR");
  }

  void aioShowsSoftLimitsAndSaves() {
    auto page = test::OpenPage<CFact_Aio>(context_);
    QCOMPARE(page->List()->item(0, page->ColumnOf(8))->text(), QStringLiteral("启用"));
    QCOMPARE(page->List()->item(0, page->ColumnOf(0))->text(), QStringLiteral("不启用"));
    QCOMPARE(page->List()->item(0, page->ColumnOf(9))->text(), QStringLiteral("120.000"));
    page->ApplyButton()->click();
    // Apply with no row selected is refused with a message and changes nothing.
    QCOMPARE(messages_.shown, QStringList{QStringLiteral("请先选择一个轴进行修改！")});
    page->List()->setCurrentCell(0, 0);
    page->ApplyButton()->click();
    // After Apply on row 0, axis[9] holds 49152, the a0_aioctr value from the file.
    QCOMPARE(workspace_->Factory().aio.axis[9].aioctr, 49152);
    QVERIFY(page->Leave());
    ExpectOnlySectionChanged("AIO");
  }

  void velCellsEditedInPlace() {
    auto page = test::OpenPage<CFact_Vel>(context_);
    // Seventeen rows. Row 16 holds the interpolation speeds: InterVel2 shows in the column of
    // field 1 and the column of field 2 cannot be edited.
    QCOMPARE(page->List()->rowCount(), 17);
    QCOMPARE(page->List()->item(0, page->ColumnOf(0))->text(), QStringLiteral("123.500"));
    QCOMPARE(page->List()->item(16, page->ColumnOf(1))->text(), QStringLiteral("321.000"));
    QVERIFY(!(page->List()->item(16, page->ColumnOf(2))->flags() & Qt::ItemIsEditable));
    // Editing the cell itself stores the value in interVel1 at once, with no button, and the cell
    // is shown again with three decimals.
    page->List()->item(16, page->ColumnOf(0))->setText(QStringLiteral("150"));
    QCOMPARE(workspace_->Factory().vel.interVel1, 150.0);
    QCOMPARE(page->List()->item(16, page->ColumnOf(0))->text(), QStringLiteral("150.000"));
    QVERIFY(page->Leave());
    ExpectOnlySectionChanged("VEL");
  }

  void homeTogglesAndRefusesPulseWidth() {
    auto page = test::OpenPage<CFact_Home>(context_);
    const int sw = page->ColumnOf(3), width = page->ColumnOf(9);
    QCOMPARE(page->List()->item(3, sw)->text(), QStringLiteral("负限位输入端"));
    QCOMPARE(page->List()->item(3, width)->text(), QStringLiteral("12"));
    // A double click on the switch cell moves a3_homeSwitch=2 to the next input, ORG.
    emit page->List()->cellDoubleClicked(3, sw);
    QCOMPARE(page->List()->item(3, sw)->text(), QStringLiteral("ORG输入端"));
    page->List()->item(3, width)->setText(QStringLiteral("16"));
    // 16 is out of range: it is refused with a message and the cell goes back to 12.
    QCOMPARE(messages_.shown, QStringList{QStringLiteral("脉冲宽度值超出范围")});
    QCOMPARE(page->List()->item(3, width)->text(), QStringLiteral("12"));
    page->List()->item(3, width)->setText(QStringLiteral("15.9"));
    // 15.9 is accepted and cut down to 15, not rounded up to 16.
    QCOMPARE(page->List()->item(3, width)->text(), QStringLiteral("15"));
    QVERIFY(page->Leave());
    ExpectOnlySectionChanged("HOME");
  }

  void compenTogglesOnOneClick() {
    auto page = test::OpenPage<CFact_Compen>(context_);
    const int enable = page->ColumnOf(0);
    QCOMPARE(page->List()->item(1, enable)->text(), QStringLiteral("启用"));
    QCOMPARE(page->List()->item(1, page->ColumnOf(1))->text(), QStringLiteral("0.050"));
    // A single click toggles the enable cell; a1_compenEna=1 turns into 禁用.
    Click(page->List(), 1, enable);
    QCOMPARE(page->List()->item(1, enable)->text(), QStringLiteral("禁用"));
    QVERIFY(page->Leave());
    ExpectOnlySectionChanged("COMPEN");
  }

  void unchangedPageWritesNothing() {
    auto page = test::OpenPage<CFact_Compen>(context_);
    QVERIFY(page->Leave());
    // Leaving a page with no edits leaves the file byte-identical, so nothing is rewritten.
    QCOMPARE(FileBytes(), before_);
  }

  void keymapShowsPortNamesAndRefusesAPortTwice() {
    auto page = test::OpenPage<CFact_Keymap>(context_);
    // keyMap6=5 names input port 5, whose name the table lookup gives at index 4.
    const QString port5 = QString::fromStdString(workspace_->Names().InputName(4));
    QCOMPARE(page->List()->item(6, 1)->text(), port5);
    QCOMPARE(page->List()->item(6, 2)->text(), QStringLiteral("高电平有效"));
    QCOMPARE(page->List()->item(7, 1)->text(), QStringLiteral("无"));
    page->Presenter().Select(7);
    // Binds row 7 to the same port that row 6 already uses. The clash is found only at Leave().
    page->Presenter().BindInput(4);
    QVERIFY(!page->Leave());
    QCOMPARE(messages_.shown, QStringList{QStringLiteral("输入端口%1不能映射到多个功能上！").arg(port5)});
    // The refused leave saved nothing.
    QCOMPARE(FileBytes(), before_);

    page->List()->setCurrentCell(6, 0);
    // The delete button has no accessor, so it is found by its text and applies to the current
    // row, 6.
    for (auto* button : page->findChildren<CMyButton*>())
      if (button->text() == QStringLiteral("删除")) button->click();
    QCOMPARE(page->List()->item(6, 1)->text(), QStringLiteral("无"));
    QVERIFY(page->Leave());
    // Port 5 is stored as 5 even though it was bound with index 4, and a deleted mapping is stored
    // as 0.
    QCOMPARE(workspace_->Factory().keymap.keyMap[7], 5);
    QCOMPARE(workspace_->Factory().keymap.keyMap[6], 0);
    ExpectOnlySectionChanged("KEYMAP");
  }

  void termRefusesIdsOutsideTheirRangeAndWritesOnEveryLeave() {
    auto page = test::OpenPage<CFact_Term>(context_);
    QCOMPARE(page->AddressField(1)->text(), QStringLiteral("17"));
    // SlaveBaud1=57600 is the second entry of the baud list, and b485=1 checks the button with id
    // 1.
    QCOMPARE(page->BaudList(1)->currentIndex(), 1);
    QCOMPARE(page->MasterType()->checkedId(), 1);
    const int16_t before = workspace_->Factory().term.slaveAddr[0];
    page->AddressField(0)->setText(QStringLiteral("300"));
    // An address of 300 does not block Leave(). The stored value is kept and the field shows it
    // again.
    QVERIFY(page->Leave());
    QCOMPARE(workspace_->Factory().term.slaveAddr[0], before);  // kept, not clamped to 247
    QCOMPARE(page->AddressField(0)->text(), QString::number(before));
    page->AddressField(1)->setText(QStringLiteral("200"));
    emit page->AddressField(1)->editingFinished();
    // 200 is inside 1 to 247, so finishing the edit shows nothing.
    QVERIFY(messages_.shown.isEmpty());
    page->AddressField(0)->setText(QStringLiteral("abc"));
    emit page->AddressField(0)->editingFinished();
    // Text that is not a number is refused as soon as the edit finishes, with the range in the
    // message.
    QCOMPARE(messages_.shown, QStringList{QStringLiteral("设备号应为 1 到 247 之间的整数")});
    QVERIFY(page->Leave());
    QCOMPARE(workspace_->Factory().term.slaveAddr[1], 200);
    ExpectOnlySectionChanged("TERM");
  }

  void recoupModifiesARow() {
    auto page = test::OpenPage<CFact_Recoup>(context_);
    QCOMPARE(page->List()->item(2, 1)->text(), QStringLiteral("长刀"));
    QCOMPARE(page->List()->item(2, 2)->text(), QStringLiteral("1.500"));
    page->List()->setCurrentCell(4, 0);
    // 21 characters go over the 20-character limit. The value typed next is kept for the second
    // try.
    page->NameField()->setText(QString(21, QLatin1Char('n')));
    page->ValueField()->setText(QStringLiteral("2"));
    page->ModifyButton()->click();
    QCOMPARE(messages_.shown, QStringList{QStringLiteral("名称超过20个字符")});
    page->NameField()->setText(QStringLiteral("短刀"));
    // Only the name changed since the refusal. The value 2 still in its field is saved with it.
    page->ModifyButton()->click();
    QCOMPARE(page->List()->item(4, 1)->text(), QStringLiteral("短刀"));
    QVERIFY(page->Leave());
    ExpectOnlySectionChanged("RECOUP");
  }

  void coordinateSystemsEditRowsFromTwo() {
    auto page = test::OpenPage<CFact_Coord>(context_);
    const int x = CFactPlacesPage::kFirstAxisColumn;
    QCOMPARE(page->List()->item(2, 1)->text(), QStringLiteral("工件"));
    QCOMPARE(page->List()->item(2, x)->text(), QStringLiteral("10.000"));
    Click(page->List(), 1, x);
    // Row 1 cannot be edited, so selecting one of its cells disables the modify button.
    QVERIFY(!page->ModifyButton()->isEnabled());
    Click(page->List(), 2, x + 1);
    page->ValueField()->setText(QStringLiteral("-7.5"));
    page->ModifyButton()->click();
    // The column after kFirstAxisColumn is axis 1; -7.5 is shown with three decimals.
    QCOMPARE(page->List()->item(2, x + 1)->text(), QStringLiteral("-7.500"));
    QVERIFY(page->Leave());
    ExpectOnlySectionChanged("COORD");
  }

  void presetPositionsAliasLimit() {
    auto page = test::OpenPage<CFact_Pos>(context_);
    QCOMPARE(page->List()->item(1, 1)->text(), QStringLiteral("上料"));
    // Row 1 shows position 0: posName0 and pos0_a1.
    QCOMPARE(page->List()->item(1, CFactPlacesPage::kFirstAxisColumn + 1)->text(), QStringLiteral("5.500"));
    // A click in column 1 selects the alias of position 3 for the alias field.
    Click(page->List(), 3, 1);
    page->AliasField()->setText(QString(21, QLatin1Char('a')));
    page->AliasButton()->click();
    QCOMPARE(messages_.shown, QStringList{QStringLiteral("别名长度超过20个字符")});
    page->AliasField()->setText(QStringLiteral("下料"));
    page->AliasButton()->click();
    QCOMPARE(page->List()->item(3, 1)->text(), QStringLiteral("下料"));
    QVERIFY(page->Leave());
    ExpectOnlySectionChanged("WORKPOS");
  }

  void otherDeletesOneProgram() {
    auto page = test::OpenPage<CFact_Other>(context_);
    QVERIFY(page->FlagBox(2)->isChecked());
    QVERIFY(!page->FlagBox(0)->isChecked());
    QCOMPARE(page->Programs()->item(4)->text(), QStringLiteral("关联[急停]按钮的程序: STOPPRG"));
    page->Programs()->setCurrentRow(4);
    page->DeleteButton()->click();
    // Deleting clears only the program of the selected row; the interrupt program in row 0 stays.
    QCOMPARE(page->Programs()->item(4)->text(), QStringLiteral("关联[急停]按钮的程序: 无"));
    QCOMPARE(page->Programs()->item(0)->text(), QStringLiteral("中断程序1: IRQPRG"));
    QVERIFY(page->Leave());
    ExpectOnlySectionChanged("OTHER");
  }

  // The motor page's edit reaches the controller's parameter block of the next build.
  void motorEditReachesTheParameterBlock() {
    // A fresh demo installation in a temporary folder, so the build does not touch the shared
    // workspace.
    QTemporaryDir dir;
    const QString home = dir.path() + QStringLiteral("/inst");
    const QString zelc = QStringLiteral(ZEL_INSTALL_DIR "/zelc");
    auto run = [&](const QStringList& args) {
      QProcess p;
      p.start(zelc, args);
      // run() waits up to 60 s and returns the tool's output only on exit code 0. An empty result
      // therefore means a failure.
      p.waitForFinished(60000);
      return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
    };
    QVERIFY(!run({QStringLiteral("demo-install"), home}).isEmpty());
    Workspace workspace(home.toStdString());
    QVERIFY(LoadFactorySettings(workspace.Path("\\data\\sd1.isd"), workspace.Factory()));
    // The page works on this installation until context_.workspace is set back at the end of the
    // test.
    context_.workspace = &workspace;
    {
      // The page lives in an inner scope, so it is gone before the build reads the saved file.
      auto page = test::OpenPage<CFact_Motor>(context_);
      page->List()->setCurrentCell(1, 0);
      for (int field : {1, 3}) {  // "脉冲模式" 正负脉冲, "方向信号" 高电平
        auto* list = qobject_cast<QComboBox*>(page->Editor(field));
        list->setCurrentIndex(1);
        emit list->activated(1);
      }
      auto* pulse = qobject_cast<QComboBox*>(page->Editor(2));  // "脉冲信号" 低电平
      pulse->setCurrentIndex(0);
      emit pulse->activated(0);
      qobject_cast<QCheckBox*>(page->Editor(4))->setChecked(true);
      page->ModifyButton()->click();
      QVERIFY(page->Leave());
    }
    QVERIFY(!run({QStringLiteral("--home"), home, QStringLiteral("build"), QStringLiteral("--name"),
                  QStringLiteral("motor"), QStringLiteral("--t1"), QStringLiteral("DEMO1")})
                 .isEmpty());
    const QString inspect = run({QStringLiteral("--home"), home, QStringLiteral("inspect"), QStringLiteral("motor")});
    // stepmod: bit 0 (positive and negative pulses) + bit 2 (direction high) = 5; encpctr: bit 2, bit 1
    // (A leads B, kept from the default), no bit 15 with the encoder used = 6.
    const QRegularExpression stepmod(QStringLiteral("\\n  1 +1 +stepmod +5 \\(0x5\\)"));
    const QRegularExpression encpctr(QStringLiteral("\\n  1 +1 +encpctr +6 \\(0x6\\)"));
    // Another axis keeps its stepmod of 6, so the edit stayed within its own axis.
    const QRegularExpression untouched(QStringLiteral("\\n  2 +1 +stepmod +6 \\(0x6\\)"));
    // On failure, the first 2000 characters of the inspect output are shown.
    QVERIFY2(stepmod.match(inspect).hasMatch(), qPrintable(inspect.left(2000)));
    QVERIFY(encpctr.match(inspect).hasMatch());
    QVERIFY(untouched.match(inspect).hasMatch());
    context_.workspace = workspace_.get();
  }

  void makerInformationEditsTheDisplayTexts() {
    auto page = test::OpenPage<CFact_Factor>(context_);
    page->List()->setCurrentCell(3, 0);
    // 121 characters is more than the field accepts.
    page->TextField()->setText(QString(121, QChar(0x8def)));
    page->ModifyButton()->click();
    QCOMPARE(messages_.shown, QStringList{QStringLiteral("输入的字符太多！")});
    // The refused text leaves the maker information unmarked.
    QVERIFY(!workspace_->Dirty().IsSet(Dirty::kFactoryInfoChanged));
    page->TextField()->setText(QStringLiteral("某市某路1号"));
    page->ModifyButton()->click();
    QCOMPARE(QString::fromStdString(workspace_->Texts().Get(DisplayText::kAddress)), QStringLiteral("某市某路1号"));
    QVERIFY(workspace_->Dirty().IsSet(Dirty::kFactoryInfoChanged));
    QVERIFY(page->Leave());
    // The display texts are not kept in the settings file, so leaving the page after this edit
    // still leaves the file untouched.
    QCOMPARE(FileBytes(), before_);
  }
};

}  // namespace zel

// QTEST_MAIN creates the application and runs every private slot in turn. The .moc include is
// needed because Q_OBJECT is declared in this .cpp.
QTEST_MAIN(zel::FactPagesTest)
#include "fact_pages_test.moc"
