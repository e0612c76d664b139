// Each system page, the backup pages and the extension dialog on a workspace loaded from a settings
// file written by hand: the page shows the file's values, an edit reaches the file when the page is
// left (its own sections only), and refusals say why and change nothing.
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

#include "core/name_tables.h"
#include "ext/ext_registry.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "services/workspace.h"
#include "settings/factory_settings.h"
#include "settings/system_settings.h"
#include "tests/support/page_fixture.h"
#include "ui/editor/ced_edit.h"
#include "ui/styled_controls.h"
#include "ui/system/popup_extdll.h"
#include "ui/system/sys_naming_pages.h"
#include "ui/system/sys_pages.h"

namespace zel {
namespace {

// Sections that the system pages read, with CR LF line ends and converted to GBK on write. The
// tests check the file byte for byte, so any edit to this text changes what "unchanged" means. Row
// 3 of the port list takes its name from input_3, row 80 from aio_0, and alias 5 from id_5; CMD
// ticks instructions 64 and 65 and renames instruction 2.
const char kSystemFile[] =
    ";system\r\n\r\n"
    "[DEVICE]\r\ncom=3\r\nbaud=1\r\ndevID=7\r\ndevType=0\r\n"
    "[CMD]\r\nshowNum=2\r\nshowID_0=64\r\nshowID_1=65\r\nName_2=圆弧\r\n"
    "[GVAR_NAME]\r\nid_5=计数\r\n"
    "[INPUT_NAME]\r\ninput_3=启动按钮\r\n"
    "[AIO_NAME]\r\naio_0=正限位X\r\n";

// The literals in this file are UTF-8, so the Chinese texts that pages show and refuse with are
// compared as UTF-8 decoded QStrings.
QString Q(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// Qt Test runs each private slot between init and cleanup, so every test starts from a fresh
// installation and a freshly loaded system settings file.
class SysPagesTest : public QObject, protected test::PageFixture {
  Q_OBJECT

 private:
  // Path of the system settings file that LoadSystemSettings read in init, and that the pages
  // write back to.
  std::string path_;
  // The file's bytes just after loading. A test compares against them to show that showing or
  // leaving an unchanged page wrote nothing.
  std::string before_;

  std::string FileBytes(const std::string& path) const { return test::FileBytesOf(path); }
  // Decodes the GBK file, so find() can search it with UTF-8 literals such as "output_0=报警灯".
  std::string SystemText() const { return FromGbk(FileBytes(path_)); }

 private slots:
  // The settings file is written before the workspace opens. The extension registry is loaded
  // before the settings are read.
  void init() {
    OpenInstallation([](test::TempInstallation& install) {
      install.WriteFile("data/sd2.isd", ToGbk(kSystemFile));
    });
    workspace_->Extensions().Load();
    path_ = SystemSettingsPath(install_->Folder());
    QVERIFY(LoadSystemSettings(path_, workspace_->System(), workspace_->Names()));
    // Taken after LoadSystemSettings, so loading alone must not rewrite the file.
    before_ = FileBytes(path_);
  }

  void cleanup() {
    CloseInstallation();
  }

  // The port list maps rows to ports. Row 3 is input_3 with default name X04, row 32 is output_0
  // with default Y01, and row 80 is aio_0.
  void portNamesShowRenameAndSave() {
    auto page = test::OpenPage<CSys_Name>(context_);
    QCOMPARE(page->List()->rowCount(), 160);
    QCOMPARE(page->List()->item(3, 0)->text(), Q("X04"));
    QCOMPARE(page->List()->item(3, 1)->text(), Q("启动按钮"));
    QCOMPARE(page->List()->item(80, 1)->text(), Q("正限位X"));
    QCOMPARE(page->List()->item(159, 1)->text(), Q("INP_M"));

    // Modify with no row selected is refused with a message and changes nothing.
    page->ModifyButton()->click();
    QCOMPARE(messages_.shown, QStringList{Q("请先选择需要改名的端口！")});
    page->List()->setCurrentCell(32, 0);
    QCOMPARE(page->NameField()->text(), Q("Y01"));
    // 31 characters are one over the limit the message names (30). The row keeps Y01.
    test::TypeInto(page->NameField(), QString(31, QLatin1Char('y')));
    page->ModifyButton()->click();
    QCOMPARE(messages_.shown.last(), Q("多于30个字符！"));
    QCOMPARE(page->List()->item(32, 1)->text(), Q("Y01"));
    test::TypeInto(page->NameField(), Q("报警灯"));
    page->ModifyButton()->click();
    QCOMPARE(page->List()->item(32, 1)->text(), Q("报警灯"));
    page->List()->setCurrentCell(3, 0);
    // Default on row 3 puts back the built-in X04 in place of the file's name.
    page->DefaultButton()->click();
    QCOMPARE(page->List()->item(3, 1)->text(), Q("X04"));
    QCOMPARE(FileBytes(path_), before_);  // nothing written while the page is shown

    // Leave writes the edits. Only the name sections change; the DEVICE block and the global alias
    // must still be there unchanged.
    QVERIFY(page->Leave());
    const std::string text = SystemText();
    QVERIFY(text.find("output_0=报警灯\r\n") != std::string::npos);
    QVERIFY(text.find("input_3=X04\r\n") != std::string::npos);
    QVERIFY(text.find("[DEVICE]\r\ncom=3\r\nbaud=1\r\ndevID=7\r\ndevType=0\r\n") != std::string::npos);
    QVERIFY(text.find("id_5=计数") != std::string::npos);
  }

  // Each page is left without an edit. The file must then match before_ byte for byte, so none of
  // the pages rewrites or reorders the file on its own.
  void unchangedPagesWriteNothing() {
    {
      auto names = test::OpenPage<CSys_Name>(context_);
      QVERIFY(names->Leave());
    }
    {
      auto aliases = test::OpenPage<CSys_Gbname>(context_);
      QVERIFY(aliases->Leave());
    }
    {
      auto commands = test::OpenPage<CSys_CmdSel>(context_);
      QVERIFY(commands->Leave());
    }
    QCOMPARE(FileBytes(path_), before_);
  }

  // There are 1024 alias entries, 0 to 1023. An entry with an alias shows as "5(计数)", and one
  // without shows only its number.
  void aliasesShowFilterAndSave() {
    auto page = test::OpenPage<CSys_Gbname>(context_);
    QCOMPARE(page->List()->count(), 1024);
    QCOMPARE(page->List()->item(5)->text(), Q("5(计数)"));
    QCOMPARE(page->List()->item(6)->text(), Q("6"));
    // The filter keeps only entries with an alias. From the file that is id 5 alone.
    page->AliasedOnly()->click();
    QCOMPARE(page->List()->count(), 1);
    page->List()->setCurrentRow(0);
    QCOMPARE(page->NumberField()->text(), Q("5"));
    QCOMPARE(page->AliasField()->text(), Q("计数"));

    // 1024 is one past the last id, so it is refused as out of range.
    test::TypeInto(page->NumberField(), Q("1024"));
    page->ModifyButton()->click();
    QCOMPARE(messages_.shown, QStringList{Q("全局变量ID超出范围！")});
    test::TypeInto(page->NumberField(), Q("700"));
    // 63 characters are one more than the 62 that the message allows.
    test::TypeInto(page->AliasField(), QString(63, QLatin1Char('a')));
    page->ModifyButton()->click();
    QCOMPARE(messages_.shown.last(), Q("输入的别名超过62个字符！"));
    test::TypeInto(page->AliasField(), Q("速度"));
    page->ModifyButton()->click();
    // The new alias joins the filtered list after id 5. The file gets id_700 after id_5 and leaves
    // the other sections alone.
    QCOMPARE(page->List()->count(), 2);
    QCOMPARE(page->List()->item(1)->text(), Q("700(速度)"));

    QVERIFY(page->Leave());
    const std::string text = SystemText();
    QVERIFY(text.find("[GVAR_NAME]\r\nid_5=计数\r\nid_700=速度\r\n") != std::string::npos);
    QVERIFY(text.find("input_3=启动按钮") != std::string::npos);
  }

  // The list has 34 rows. Column 1 holds the instruction number, and row 1 is instruction 2, shown
  // with the file's Name_2. A row is ticked exactly when its number is in the file's showID list
  // (64 and 65).
  void instructionSelectionRenamesTicksAndSaves() {
    auto page = test::OpenPage<CSys_CmdSel>(context_);
    QCOMPARE(page->List()->rowCount(), 34);
    QCOMPARE(page->List()->item(1, 0)->text(), Q("圆弧"));
    QCOMPARE(page->List()->item(1, 1)->text(), Q("2"));
    int output = -1;
    for (int row = 0; row < page->List()->rowCount(); ++row) {
      const bool shown = page->List()->item(row, 0)->checkState() == Qt::Checked;
      const int type = page->List()->item(row, 1)->text().toInt();
      QCOMPARE(shown, type == 64 || type == 65);
      if (type == 65) output = row;
    }

    page->List()->setCurrentCell(1, 0);
    QCOMPARE(page->OldNameField()->text(), Q("圆弧"));
    test::TypeInto(page->NewNameField(), Q("直线插补"));
    page->ModifyButton()->click();
    // 直线插补 is already the name of another instruction, so the rename is refused and row 1 keeps
    // 圆弧.
    QCOMPARE(messages_.shown, QStringList{Q("此指令名称已存在！")});
    page->DefaultButton()->click();
    // Default restores the built-in name, which replaces Name_2 in the file on leave.
    QCOMPARE(page->List()->item(1, 0)->text(), Q("圆弧插补"));
    page->List()->item(0, 0)->setCheckState(Qt::Checked);   // linear interpolation
    page->List()->item(output, 0)->setCheckState(Qt::Unchecked);

    QVERIFY(page->Leave());
    const std::string text = SystemText();
    // Row 0 (instruction 1) is now ticked and 65 is unticked, so the shown list becomes 1 then 64.
    // The keys are written with showID_n before showNum.
    QVERIFY(text.find("[CMD]\r\nshowID_0=1\r\nshowID_1=64\r\nshowNum=2\r\n") != std::string::npos);
    QVERIFY(text.find("Name_2=圆弧插补\r\n") != std::string::npos);
    QVERIFY(text.find("id_5=计数") != std::string::npos);
  }

  // From "增加新指令": the sample library registered, renamed and removed in the dialog; while it is
  // registered and ticked, the program editor's palette offers it.
  void extensionRegisteredFromTheDialogReachesThePalette() {
    // A copy of the sample library outside Ext. Registering it must put its own copy under Ext.
    const std::string library = install_->Path("weld.so");
    QVERIFY(CopyFile(ZEL_SAMPLE_EXT, library));
    auto page = test::OpenPage<CSys_CmdSel>(context_);
    {
      test::PopupScript script;
      // The script answers the modal dialog that the page's Add button opens. The first Add has
      // empty fields, the second registers the library, and the third repeats the same name and
      // path. Each of the three leaves one message, and only one row appears, numbered 512.
      script.Then([&](QWidget* popup) {
        auto* dialog = qobject_cast<CPopup_ExtDll*>(popup);
        QVERIFY(dialog);
        dialog->AddButton()->click();
        test::TypeInto(dialog->NameField(), Q("点焊"));
        test::TypeInto(dialog->PathField(), QString::fromStdString(library));
        dialog->AddButton()->click();
        dialog->AddButton()->click();  // the same again
        QCOMPARE(dialog->List()->rowCount(), 1);
        QCOMPARE(dialog->List()->item(0, 0)->text(), Q("512"));
        QCOMPARE(dialog->List()->item(0, 1)->text(), Q("点焊"));
        QCOMPARE(dialog->List()->item(0, 2)->text(), Q("weld.so"));
        dialog->accept();
      });
      page->AddButton()->click();
      // Unanswered() of 0 shows that the dialog opened and the script ran.
      QCOMPARE(script.Unanswered(), 0);
    }
    QCOMPARE(messages_.shown, (QStringList{Q("指令名称或函数库路径不能为空！"), Q("增加成功!"),
                                           Q("已经有相同的函数指令或函数库!")}));
    QVERIFY(PathExists(install_->Path("Ext/weld.so")));
    // The registered extension becomes row 34, after the 34 built-in instructions.
    QCOMPARE(page->List()->rowCount(), 35);
    QCOMPARE(page->List()->item(34, 0)->text(), Q("点焊"));

    // Renamed on the page, ticked, left: the editor's palette offers it under its new name.
    page->List()->setCurrentCell(34, 0);
    test::TypeInto(page->NewNameField(), Q("点焊机"));
    page->ModifyButton()->click();
    // A rename on the page reaches the registry entry at once, before the page is left.
    QCOMPARE(workspace_->Extensions().Find(512)->name, std::string("点焊机"));
    page->List()->item(34, 0)->setCheckState(Qt::Checked);
    QVERIFY(page->Leave());
    page->hide();
    // The ticked extension is saved as the third shown instruction.
    QVERIFY(SystemText().find("showID_2=512\r\n") != std::string::npos);
    {
      // The editor builds its palette from the saved selection. The expected buttons are the two
      // ticked built-ins and the extension under its new name.
      CED_Edit editor(context_, QStringLiteral("编程"), nullptr);
      editor.resize(1216, 712);
      editor.InitPage();
      editor.show();
      QStringList offered;
      for (CMyButton* button : editor.PaletteButtons())
        if (button->isVisible()) offered << button->text();
      QCOMPARE(offered, (QStringList{Q("开关量输入"), Q("开关量输出"), Q("点焊机")}));
    }

    // Removed in the dialog: the row and the library go, and the palette no longer offers it.
    page->show();
    messages_.shown.clear();
    test::PopupScript remove;
    // Delete with no row selected is refused with a message. Delete after selecting asks for
    // confirmation. Both texts are checked after the dialog closes.
    remove.Then([&](QWidget* popup) {
      auto* dialog = qobject_cast<CPopup_ExtDll*>(popup);
      QVERIFY(dialog);
      dialog->DeleteButton()->click();
      dialog->List()->setCurrentCell(0, 0);
      dialog->DeleteButton()->click();
      QCOMPARE(dialog->List()->rowCount(), 0);
      dialog->accept();
    });
    page->AddButton()->click();
    QCOMPARE(remove.Unanswered(), 0);
    QCOMPARE(messages_.shown, (QStringList{Q("请选择要删除的指令"), Q("确定要删除选择的指令吗？")}));
    QVERIFY(!PathExists(install_->Path("Ext/weld.so")));
    QCOMPARE(page->List()->rowCount(), 34);
    QVERIFY(page->Leave());
    // Removing the extension also untick it. The third shown slot becomes 0, and 512 no longer
    // appears anywhere in the file.
    QCOMPARE(workspace_->System().showID[2], uint16_t(0));
    QVERIFY(SystemText().find("512") == std::string::npos);
  }

  void slaveDevicesAddRenameAndRefuse() {
    // Device descriptions live one file per device in dini, named after the device.
    const std::string dini = install_->Path("dini");
    QVERIFY(MakeFolder(dini));
    QVERIFY(WriteFileAtomic(dini + "/Pump.ini", ToGbk("[DevName]\r\nname=Pump\r\n[COIL]\r\nnum=1\r\nC_0=(1,3)\r\n")));
    auto page = test::OpenPage<CSys_SynDev>(context_);
    QCOMPARE(page->Devices()->count(), 1);
    QVERIFY(!page->ModifyButton()->isEnabled());
    page->Devices()->setCurrentRow(0);
    // A range (1,3) in COIL lists the three addresses 1, 2 and 3.
    QCOMPARE(page->Addresses(1)->count(), 3);  // coils
    QCOMPARE(page->Addresses(1)->item(2)->text(), Q("3"));
    QVERIFY(page->TextField()->toPlainText().startsWith(Q("[DevName]")));

    // In "( 0 , 15 ) 2" the trailing 2 is a step, so holding registers 0, 2, …, 14 give 8 entries.
    // The text uses LF line ends, and the written file must have CR LF.
    const QString temperature = Q("[DevName]\nname=温控器\n[Hold_REG]\nnum=1\nHR_0=( 0 , 15 ) 2\n");
    page->TextField()->setPlainText(temperature);
    page->AddButton()->click();
    QCOMPARE(page->Devices()->count(), 2);
    QCOMPARE(page->Devices()->currentItem()->text(), Q("温控器"));
    QCOMPARE(page->Addresses(2)->count(), 8);  // holding registers 0, 2, ... 14
    // Written in GBK with the suite's CR LF line ends.
    QCOMPARE(FileBytes(dini + "/温控器.ini"),
             ToGbk("[DevName]\r\nname=温控器\r\n[Hold_REG]\r\nnum=1\r\nHR_0=( 0 , 15 ) 2\r\n"));

    page->TextField()->setPlainText(temperature);
    // Adding the same name again is refused with a message.
    page->AddButton()->click();
    QCOMPARE(messages_.shown, QStringList{Q("设备名称已存在，请重新命名！")});
    page->TextField()->setPlainText(Q("[DevName]\r\nname=\r\n"));
    // A modify whose text has an empty name is refused, and the existing file is kept.
    page->ModifyButton()->click();
    QCOMPARE(messages_.shown.last(), Q("没有设备名称！"));
    QVERIFY(PathExists(dini + "/温控器.ini"));

    page->TextField()->setPlainText(Q("[DevName]\r\nname=温控器2\r\n"));
    // Modifying with a new name renames the file and the list entry.
    page->ModifyButton()->click();
    QVERIFY(!PathExists(dini + "/温控器.ini"));
    QVERIFY(PathExists(dini + "/温控器2.ini"));
    QCOMPARE(page->Devices()->currentItem()->text(), Q("温控器2"));

    // The fixture's Ask returns this queued answer, so the delete's confirmation is answered yes.
    messages_.answers = {true};
    page->DeleteButton()->click();
    QVERIFY(!PathExists(dini + "/温控器2.ini"));
    QCOMPARE(page->Devices()->count(), 1);
  }

  // Backed up and restored from the pages: the restored settings are the backed-up ones byte for byte.
  void backupsRestoreByteForByte() {
    // The chooser returns chosen and ignores its bool argument. An empty string stands for a
    // cancelled dialog.
    QString chosen;
    auto choose = [&chosen](bool) { return chosen; };
    auto factory = test::OpenPage<CFact_Bak>(context_);
    factory->SetPathChooser(choose);
    workspace_->Factory().usua.axis[1].axisName = "旋转";
    chosen = QString::fromStdString(install_->Path("m.fbak"));
    factory->BackupButton()->click();
    QCOMPARE(messages_.shown, QStringList{Q("备份成功！")});
    const std::string backup = FileBytes(chosen.toStdString());
    // The workspace is reset to default factory settings, so only the restore can bring back the
    // axis name.
    workspace_->Factory() = FactorySettings{};
    factory->RestoreButton()->click();
    // The restore first asks with the chosen file's name, then reports success along with the name
    // under which the replaced settings were saved.
    QCOMPARE(messages_.shown.at(messages_.shown.size() - 2), Q("是否用 m.fbak 还原？"));
    QVERIFY(messages_.shown.last().startsWith(Q("还原成功！\n原来的设置已备份为 ")));
    QCOMPARE(workspace_->Factory().usua.axis[1].axisName, std::string("旋转"));
    // After the restore, the factory file on disk equals the backup byte for byte.
    QCOMPARE(FileBytes(FactorySettingsPath(install_->Folder())), backup);

    auto system = test::OpenPage<CSys_Bak>(context_);
    system->SetPathChooser(choose);
    chosen = QString::fromStdString(install_->Path("n.sbak"));
    system->BackupButton()->click();
    QCOMPARE(messages_.shown.last(), Q("备份成功！"));
    const std::string names = FromGbk(FileBytes(chosen.toStdString()));
    // The system backup holds no DEVICE or AIO_NAME section. Its restore therefore brings back the
    // alias and the input name, while com keeps the value it already had (3).
    QVERIFY(names.find("[DEVICE]") == std::string::npos && names.find("[AIO_NAME]") == std::string::npos);
    workspace_->System().gvarName[5].clear();
    workspace_->Names().Set(NameTable::kInput, 3, "X04");
    system->RestoreButton()->click();
    QCOMPARE(messages_.shown.at(messages_.shown.size() - 2), Q("是否用 n.sbak 还原？"));
    QVERIFY(messages_.shown.last().startsWith(Q("还原成功！\n原来的设置已备份为 ")));
    QCOMPARE(workspace_->System().gvarName[5], std::string("计数"));
    QCOMPARE(workspace_->Names().InputName(3), std::string("启动按钮"));
    QCOMPARE(int(workspace_->System().com), 3);

    // A cancelled dialog does nothing; a file that cannot be read is said so.
    const int said = messages_.shown.size();
    chosen.clear();
    system->RestoreButton()->click();
    // With an empty choice, the restore shows no message at all.
    QCOMPARE(messages_.shown.size(), said);
    chosen = QString::fromStdString(install_->Path("missing.sbak"));
    system->RestoreButton()->click();
    QCOMPARE(messages_.shown.last(), Q("还原失败！"));
  }
};

}  // namespace zel

QTEST_MAIN(zel::SysPagesTest)
#include "sys_pages_test.moc"
