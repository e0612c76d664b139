// The main window: start-up, the item menu's paging, group switching with the permission and password
// gate, leaving and exiting, the program actions, the corner sequence of the about box.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <memory>

#include <QFile>

#include "services/startup_load.h"
#include "core/display_texts.h"
#include "services/workspace.h"
#include "settings/catalogues.h"
#include "settings/system_settings.h"
#include "tests/ui/ui_fixture.h"
#include "ui/about.h"
#include "ui/factory/fact_choice_pages.h"
#include "ui/main_window.h"
#include "ui/popup_pw.h"
#include "ui/qor_app.h"
#include "ui/styled_controls.h"

using namespace zel;
using zel::test::PopupScript;
using zel::test::TempInstallation;

namespace {

// A factory page whose leave check refuses and counts how often it ran.
class RefusingPage : public CMyDlg {
 public:
  // Keeps a pointer to the caller's counter; the page only touches it by incrementing it in
  // LeaveCheck.
  RefusingPage(int* checks, QWidget* parent) : CMyDlg(parent), checks_(checks) {}
  // Refusing keeps this page current. The test sees CurrentIndex stay at 0 after a click on slot
  // 1, and an exit still runs this check once more, so the count goes from 1 to 2.
  bool LeaveCheck() override {
    ++*checks_;
    return false;
  }

 private:
  int* checks_;
};

// A setting page that records, in order, its leave check and its save, and whether it was still shown
// and alive at each: pages save in their leave callback, never after a fade or a deletion.
class RecordingPage : public CMyDlg {
 public:
  // The log belongs to the test. Each entry also says whether the page was visible at that moment,
  // so the order and visibility of check and save can be compared as one list.
  RecordingPage(QStringList* log, QWidget* parent) : CMyDlg(parent), log_(log) {}

 protected:
  // Allows the leave so that SaveOnLeave runs next. The test expects "check shown" as the first
  // entry.
  bool LeaveCheck() override {
    *log_ << (isVisible() ? QStringLiteral("check shown") : QStringLiteral("check hidden"));
    return true;
  }
  // The second entry. "save hidden" here would mean the save ran after the page was faded or
  // hidden.
  void SaveOnLeave() override {
    *log_ << (isVisible() ? QStringLiteral("save shown") : QStringLiteral("save hidden"));
  }

 private:
  QStringList* log_;
};

}  // namespace

// QTest runs each private slot as one test, between init and cleanup. Every test therefore gets a
// fresh temporary installation and a workspace over it.
class NavigationTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TempInstallation> inst_;
  // Built from inst_'s folder in init. It is reset first in cleanup, so it is gone before the
  // folder it reads.
  std::unique_ptr<Workspace> ws_;

  // Only the workspace and the message box are filled in here. Windows and pages made from this
  // context are given nothing else.
  PageContext Context() {
    PageContext context;
    context.workspace = ws_.get();
    context.messages = &messages_;
    return context;
  }
  // The message box handed to every window and page this fixture makes.
  PopupMessageBox messages_;
  // The load step that Initialise runs. It reports success only when RunStartupLoad on ws_ returns
  // kOk.
  std::function<bool()> Load() {
    return [this] { return RunStartupLoad(*ws_) == StartupResult::kOk; };
  }

  // Returns null when Initialise fails, so each test's QVERIFY(window) stops on a failed start.
  // The default 1366x768 is the size the start-screen and slot-count expectations use.
  std::unique_ptr<CQorCtrDlg> OpenWindow(QSize size = QSize(1366, 768)) {
    auto window = std::make_unique<CQorCtrDlg>(Context());
    if (!window->Initialise(Load())) return nullptr;
    window->resize(size);
    window->show();
    return window;
  }

  // Walks slots 0 to SlotCount()-1 only and skips hidden ones. The more slot is checked on its own
  // through MoreSlot().
  static QStringList VisibleSlotLabels(CItemMenuDlg* menu) {
    QStringList labels;
    for (int slot = 0; slot < menu->SlotCount(); ++slot) {
      if (menu->SlotButton(slot)->isVisible()) labels << menu->SlotButton(slot)->text();
    }
    return labels;
  }

 private slots:
  // Runs before every test function, so files a test writes or removes never reach the next test.
  void init() {
    inst_ = std::make_unique<TempInstallation>();
    ws_ = std::make_unique<Workspace>(inst_->Folder());
  }
  // Workspace before installation, the reverse of the order they were made in.
  void cleanup() {
    ws_.reset();
    inst_.reset();
  }

  // Removing the model catalogue makes startup fail. The error box is answered with its one
  // button, and Initialise returns false without showing the window.
  void startupWithoutModelCatalogueShowsTheBoxAndCloses() {
    inst_->RemoveFile("data/sd8.isd");
    PopupScript script;  // the suite's own box, captioned "错误"
    script.Then(PopupScript::Click(QStringLiteral("确定")));
    CQorCtrDlg window(Context());
    QVERIFY(!window.Initialise(Load()));
    // The compared text includes its trailing "\r\n".
    QCOMPARE(script.Seen(), QStringList{QStringLiteral("文件丢失或出错，无法启动程序！\r\n")});
    QVERIFY(!window.isVisible());
    QVERIFY(window.Exiting());
    QVERIFY(!window.StartScreen());  // no panel, no page was made
  }

  // At the default 1366 width, checks the eight start-screen buttons in one row, the lamp image
  // and size, and the window title.
  void startScreenShowsNamesButtonsAndDisconnectedLamp() {
    auto window = OpenWindow();
    QVERIFY(window);
    QCOMPARE(window->CurrentMode(), int(CQorCtrDlg::kStartScreen));
    QVERIFY(window->StartScreen()->isVisible());
    QVERIFY(!window->TopBar()->isVisible());
    const QStringList labels = {"监控", "程序编辑", "系统设置", "诊断", "设备", "关于", "帮助", "退出"};
    for (int i = 0; i < 8; ++i) {
      CMyButton* button = window->StartScreen()->Button(i);
      QCOMPARE(button->text(), labels[i]);
      // One row across the top, each an eighth of the width.
      QCOMPARE(button->y(), 0);
      // 1366 / 8 is 170 in integer division, and a width one pixel either side still passes.
      QVERIFY(qAbs(button->width() - 1366 / 8) <= 1);
    }
    // Nothing is connected in this test, so the lamp shows the disconnected image.
    QCOMPARE(window->StartScreen()->Lamp()->Image(), int(kPngLampDisconnected));
    QCOMPARE(window->StartScreen()->Lamp()->sizeHint(), QSize(46, 46));
    QCOMPARE(window->windowTitle(), QStringLiteral("ZEL8xxK/B控制器编程系统"));
  }

  void startPageChosenOnTheOthersPageOpensItsGroup() {
    // A run starts on the start screen; a start page chosen on "其他" is opened by the next window of
    // the run.
    PageContext context = Context();
    {
      // The page is destroyed at the closing brace. The choice outlives it in the workspace's
      // start page, the same value the test sets directly further down.
      CFact_Other others(context, QStringLiteral("其他"), nullptr);
      others.show();
      // The box is not visible even on a shown page, yet emitting activated still records the
      // choice.
      QVERIFY(!others.StartPageBox()->isVisible());
      QCOMPARE(others.StartPageBox()->currentIndex(), 0);
      QCOMPARE(others.StartPageBox()->itemText(1), QStringLiteral("监控界面"));
      // Index 1 is "监控界面", so the next window opens on the Monitor group instead of the start
      // screen.
      emit others.StartPageBox()->activated(1);
    }
    auto monitor = OpenWindow();
    QVERIFY(monitor);
    QCOMPARE(monitor->CurrentMode(), int(CQorCtrDlg::kGroupOpen));
    QCOMPARE(monitor->CurrentGroup(), GroupId::Monitor);
    monitor.reset();
    // Setting index 2 directly makes the next window open Diagnosis.
    ws_->StartPage() = 2;
    auto diagnosis = OpenWindow();
    QVERIFY(diagnosis);
    QCOMPARE(diagnosis->CurrentGroup(), GroupId::Diagnosis);
  }

  void factoryItemsPageThroughTheMoreSlot() {
    auto window = OpenWindow(QSize(1024, 460));  // an item menu 404 pixels high: 8 slots
    QVERIFY(window);
    // Opens a group from the start screen. The call returns true only when the group was opened.
    QVERIFY(window->SwitchGroup(2, GroupId::FactorySettings));
    CItemMenuDlg* menu = window->ItemMenu();
    QCOMPARE(menu->SlotCount(), 8);
    QVERIFY(menu->SlotButton(menu->MoreSlot())->isVisible());
    QCOMPARE(menu->SlotButton(menu->MoreSlot())->text(), QStringLiteral("︾"));
    struct Expected {
      int page, current;
      QStringList labels;
      const char* page_class;
    };
    // Nineteen factory items in pages of 8, 8 and 3, so CurrentIndex is the page number times 8.
    // The fourth click on the more slot wraps back to page 0.
    const Expected steps[] = {
        {0, 0, {"常规", "电机", "速度", "搜零", "轴IO", "输入锁定", "输入触发", "输出互锁"}, "CFact_Usually"},
        {1, 8, {"输出同动", "按键映射", "串口", "刀补", "间隙补偿", "坐标系", "定点", "其他"}, "CFact_OutSynBind"},
        {2, 16, {"厂家信息", "密码", "备份"}, "CFact_Factor"},
        {0, 0, {"常规", "电机", "速度", "搜零", "轴IO", "输入锁定", "输入触发", "输出互锁"}, "CFact_Usually"},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
      // The first step checks the state right after opening. Each later step clicks the more slot
      // once.
      if (i > 0) QTest::mouseClick(menu->SlotButton(menu->MoreSlot()), Qt::LeftButton);
      const Expected& e = steps[i];
      QCOMPARE(menu->ScrollPage(), e.page);
      QCOMPARE(menu->CurrentIndex(), e.current);
      QCOMPARE(VisibleSlotLabels(menu), e.labels);
      // Each page change selects the first item of the new page, and only that slot.
      QVERIFY(menu->SlotButton(0)->IsSelected());
      for (int slot = 1; slot < menu->SlotCount(); ++slot) QVERIFY(!menu->SlotButton(slot)->IsSelected());
      CMyDlg* page = menu->CurrentItem()->page;
      QVERIFY(page);
      QCOMPARE(page->objectName(), QString::fromLatin1(e.page_class));
      QVERIFY(page->isVisible());
    }
    // The page of the first round is shown again, not made twice.
    QCOMPARE(menu->PreviousIndex(), 16);
  }

  // Clicking slot 1 starts fading the first page out. Clicking slot 0 before the fade ends must
  // cancel the hide instead of leaving both pages hidden.
  void pageChosenAgainWhileFadingOutStaysShown() {
    auto window = OpenWindow();
    QVERIFY(window);
    QVERIFY(window->SwitchGroup(2, GroupId::Monitor));
    CItemMenuDlg* menu = window->ItemMenu();
    CMyDlg* first = menu->CurrentItem()->page;
    QTest::mouseClick(menu->SlotButton(1), Qt::LeftButton);  // the first page starts fading out
    CMyDlg* second = menu->CurrentItem()->page;
    QTest::mouseClick(menu->SlotButton(0), Qt::LeftButton);  // ... and is chosen again at once
    // Waits past the fade length plus 200 ms, so any hide still pending would have run.
    QTest::qWait(CQorCtrDlg::kPageFadeMs + 200);
    QVERIFY(first->isVisible());
    QVERIFY(!second->isVisible());
    QCOMPARE(menu->CurrentIndex(), 0);
  }

  void slotCountFollowsTheHeight_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("slot_count");
    // Item-menu height = window height - 56; slots = (h - 2) / 48 clamped to 8..22.
    QTest::newRow("small") << 300 << 8;
    QTest::newRow("1366x768") << 768 << 14;  // (712 - 2) / 48 = 14
    QTest::newRow("1920x1080") << 1080 << 21;  // (1024 - 2) / 48 = 21
    // Worked cases: 1400 - 56 = 1344, and (1344 - 2) / 48 = 27, clamped down to 22. The small row
    // gives (244 - 2) / 48 = 5, raised to 8.
    QTest::newRow("tall") << 1400 << 22;
  }
  void slotCountFollowsTheHeight() {
    QFETCH(int, height);
    QFETCH(int, slot_count);
    auto window = OpenWindow(QSize(1200, height));
    QVERIFY(window);
    QVERIFY(window->SwitchGroup(2, GroupId::Diagnosis));
    CItemMenuDlg* menu = window->ItemMenu();
    QCOMPARE(menu->SlotCount(), slot_count);
    const int h = menu->height();
    // The slots plus the more slot share h - 2 pixels, at most 48 each. At 768 high: h = 712, 710
    // / 15 = 47, so the pitch is 47.
    const int pitch = std::min(48, (h - 2) / (slot_count + 1));
    QCOMPARE(menu->SlotButton(0)->y(), 2);
    QCOMPARE(menu->SlotButton(1)->y(), 2 + pitch);
    // Each button is 3 pixels shorter than the pitch, which leaves a gap between neighbours.
    QCOMPARE(menu->SlotButton(0)->height(), pitch - 3);
    // Eight diagnosis items fit every height here: no more slot.
    QCOMPARE(VisibleSlotLabels(menu).size(), 8);
    // Eight items fit the minimum of 8 slots, so the more slot stays hidden at every height in the
    // table.
    QVERIFY(!menu->SlotButton(menu->MoreSlot())->isVisible());
  }

  void menuOptionsAdjustVisibleCounts_data() {
    QTest::addColumn<QString>("options");
    QTest::addColumn<QList<int>>("visible");  // factory, diagnosis, monitor, program, system
    // Defaults with an empty ITEMMENU section: 19 factory, 8 diagnosis, 5 monitor, 9 program and 6
    // system items shown.
    QTest::newRow("none") << QString() << QList<int>{19, 8, 5, 9, 6};
    // hand=1 adds the one register item, taking diagnosis from 8 to 9.
    QTest::newRow("register diagnosis") << "hand=1" << QList<int>{19, 9, 5, 9, 6};
    // hand=4 still gives only 9. Positive factor and monitor values add nothing to 19 and 5.
    QTest::newRow("positive capped") << "hand=4\r\nfactor=3\r\nmonitor=2" << QList<int>{19, 9, 5, 9, 6};
    // Negative values subtract without clamping: program 9 - 2 = 7, system 6 - 6 = 0, monitor 5 -
    // 9 = -4.
    QTest::newRow("negative hides from the end") << "prog=-2\r\nsystem=-6\r\nmonitor=-9"
                                                 << QList<int>{19, 8, -4, 7, 0};
  }
  void menuOptionsAdjustVisibleCounts() {
    QFETCH(QString, options);
    QFETCH(QList<int>, visible);
    // Written before the window opens, so the startup load reads these options.
    inst_->WriteFile("data/zelCtr.ini", "[ITEMMENU]\r\n" + options.toStdString() + "\r\n");
    auto window = OpenWindow();
    QVERIFY(window);
    const GroupId order[] = {GroupId::FactorySettings, GroupId::Diagnosis, GroupId::Monitor, GroupId::ProgramEdit,
                             GroupId::SystemSettings};
    for (int i = 0; i < 5; ++i) QCOMPARE(window->FindGroup(order[i])->visible, visible[i]);
  }

  void groupWithoutVisibleItemsShowsNoPage() {
    // monitor=-7 leaves 5 - 7 = -2 visible items, so the Monitor group has none to show.
    inst_->WriteFile("data/zelCtr.ini", "[ITEMMENU]\r\nmonitor=-7\r\n");
    auto window = OpenWindow();
    QVERIFY(window);
    QVERIFY(window->SwitchGroup(2, GroupId::Monitor));
    CItemMenuDlg* menu = window->ItemMenu();
    QVERIFY(VisibleSlotLabels(menu).isEmpty());
    QVERIFY(!menu->SlotButton(menu->MoreSlot())->isVisible());
    // With nothing visible, no item is current and no item of the group gets a page made.
    QCOMPARE(menu->CurrentIndex(), -1);
    for (const MenuItem& item : window->FindGroup(GroupId::Monitor)->items) QVERIFY(!item.page);
    // Back to the start screen works from the empty group.
    QVERIFY(window->SwitchGroup(1, GroupId::None));
  }

  void missingPermissionRefusesEvenWithoutPassword() {
    // The mask grants system and factory but not program editing, and the passwords are empty.
    inst_->WriteAccessProfile(kMayOpenSystem | kMayOpenFactory, u"", u"", u"");
    auto window = OpenWindow();
    QVERIFY(window);
    PopupScript script;
    script.Then(PopupScript::Click(QStringLiteral("确定")));
    // Refused at the permission check, before any password prompt: the script sees exactly one
    // box.
    QVERIFY(!window->SwitchGroup(2, GroupId::ProgramEdit));
    QCOMPARE(script.Seen(), QStringList{QStringLiteral("没有权限！\r\n\r\n请使用管理员修改权限！")});
    QCOMPARE(window->CurrentMode(), int(CQorCtrDlg::kStartScreen));
    QVERIFY(window->StartScreen()->isVisible());
    // The other two gates are open and ask nothing without a password; monitor has no gate.
    QVERIFY(window->SwitchGroup(2, GroupId::SystemSettings));
    QVERIFY(window->SwitchGroup(2, GroupId::Monitor));
    // Opening system settings and monitor added no box, so the count stays at 1.
    QCOMPARE(script.Seen().size(), 1);
  }

  void passwordPromptRefusesNineCharactersWithoutComparing_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    // How many times the scramble callback ran: 0 means the entry was refused before any
    // comparison.
    QTest::addColumn<int>("scrambled");
    // The stored password is "12345678"; 9 typed characters would match in their first 8.
    QTest::newRow("nine characters") << "123456789" << false << 0;
    QTest::newRow("wrong") << "1234567" << false << 1;
    QTest::newRow("right") << "12345678" << true << 1;
  }
  void passwordPromptRefusesNineCharactersWithoutComparing() {
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(int, scrambled);
    int calls = 0;
    // Stored with the same scramble arguments the callback uses, so a right entry matches when the
    // two scrambled forms are compared.
    const std::u16string stored = PasswordScramble(u"12345678", 3, true, 5);
    // Counting calls shows whether Confirm reached the comparison at all.
    CPopup_PW prompt(stored, [&](const std::u16string& t) {
      ++calls;
      return PasswordScramble(t, 3, true, 5);
    });
    prompt.show();
    prompt.Field()->setText(typed);
    PopupScript script;
    script.Then(PopupScript::Click(QStringLiteral("确定")));
    // A 9-character entry is refused without calling the callback. The wrong and right entries are
    // each scrambled once.
    prompt.Confirm();
    QCOMPARE(calls, scrambled);
    QCOMPARE(prompt.result() == QDialog::Accepted, accepted);
    // Only a refusal shows "密码错误！", which the script answers with "确定".
    QCOMPARE(script.Seen(), accepted ? QStringList() : QStringList{QStringLiteral("密码错误！")});
  }

  void rightPasswordEntersWrongOneStaysOnTheStartScreen() {
    // -1 sets every permission bit. The factory password is "fact01" and the program-editing
    // password is "abc".
    inst_->WriteAccessProfile(-1, u"", u"fact01", u"abc");
    auto window = OpenWindow();
    QVERIFY(window);
    {
      PopupScript script;
      // A wrong entry, then the acknowledgement of "密码错误！", then "取消" on the prompt shown again: a
      // wrong password keeps asking until it is cancelled.
      script.Then(PopupScript::TypeAndClick(QStringLiteral("abd"), QStringLiteral("确定")));
      script.Then(PopupScript::Click(QStringLiteral("确定")));  // "密码错误！"
      script.Then(PopupScript::Click(QStringLiteral("取消")));
      QVERIFY(!window->SwitchGroup(2, GroupId::ProgramEdit));
      QCOMPARE(script.Seen(), QStringList{QStringLiteral("密码错误！")});
      QCOMPARE(window->CurrentMode(), int(CQorCtrDlg::kStartScreen));
    }
    {
      PopupScript script;
      script.Then(PopupScript::TypeAndClick(QStringLiteral("abc"), QStringLiteral("确定")));
      QVERIFY(window->SwitchGroup(2, GroupId::ProgramEdit));
      QCOMPARE(window->CurrentGroup(), GroupId::ProgramEdit);
      QCOMPARE(window->CurrentMode(), int(CQorCtrDlg::kGroupOpen));
    }
    // The factory password is a different one, with its own slot.
    {
      PopupScript script;
      script.Then(PopupScript::TypeAndClick(QStringLiteral("fact01"), QStringLiteral("确定")));
      QVERIFY(window->SwitchGroup(2, GroupId::FactorySettings));
      QCOMPARE(window->CurrentGroup(), GroupId::FactorySettings);
      // Moving from the program group to the factory group prompted for the factory password, and
      // that prompt took the one scripted answer.
      QCOMPARE(script.Unanswered(), 0);
    }
  }

  void leavingEditingWithUnsavedProgramAsks() {
    auto window = OpenWindow();
    QVERIFY(window);
    ws_->System().devType = 0x804A;  // a chosen model: the editor page does not ask for one
    QVERIFY(window->SwitchGroup(2, GroupId::ProgramEdit));
    CMyDlg* editor = window->ItemMenu()->CurrentItem()->page;
    QCOMPARE(editor->objectName(), QStringLiteral("CED_Edit"));
    // Two flags are set so the test can tell which one leaving the group clears.
    ws_->Dirty().Set(Dirty::kProgramModified);
    ws_->Dirty().Set(Dirty::kFactoryInfoChanged);
    {
      PopupScript script;
      script.Then(PopupScript::Click(QStringLiteral("否")));
      // Answering "否" refuses the leave: the editor group, its page and the item menu all stay
      // shown.
      QVERIFY(!window->SwitchGroup(1, GroupId::None));
      QCOMPARE(script.Seen(), QStringList{QStringLiteral("编辑的程序还没保存！\r\n\r\n是否要退出编辑？")});
      QCOMPARE(window->CurrentMode(), int(CQorCtrDlg::kGroupOpen));
      QVERIFY(editor->isVisible());
      QVERIFY(window->ItemMenu()->isVisible());
    }
    {
      PopupScript script;
      script.Then(PopupScript::Click(QStringLiteral("是")));
      // Answering "是" goes back to the start screen and hides the editor page.
      QVERIFY(window->SwitchGroup(1, GroupId::None));
      QCOMPARE(window->CurrentMode(), int(CQorCtrDlg::kStartScreen));
      QVERIFY(!editor->isVisible());
      // Leaving clears every flag but the program's.
      QVERIFY(ws_->Dirty().IsSet(Dirty::kProgramModified));
      QVERIFY(!ws_->Dirty().IsSet(Dirty::kFactoryInfoChanged));
    }
  }

  void leavingFactoryGroupWritesDisplayTextsOnlyWhenChanged_data() {
    QTest::addColumn<bool>("changed");
    QTest::newRow("maker information changed") << true;
    QTest::newRow("unchanged") << false;
  }
  void leavingFactoryGroupWritesDisplayTextsOnlyWhenChanged() {
    QFETCH(bool, changed);
    auto window = OpenWindow();
    QVERIFY(window);
    QVERIFY(window->SwitchGroup(2, GroupId::FactorySettings));
    ws_->Texts().Set(DisplayText::kSystemName, "某某数控系统");
    // The flag follows the row, so one run writes the text block and the other must not.
    ws_->Dirty().Set(Dirty::kFactoryInfoChanged, changed);
    QVERIFY(window->SwitchGroup(1, GroupId::None));
    // d4.dat appears in the installation only when the factory-information flag was set on
    // leaving.
    QCOMPARE(QFile::exists(QString::fromStdString(inst_->Path("data/d4.dat"))), changed);
    // Leaving clears the flag in both rows, whether or not the file was written.
    QVERIFY(!ws_->Dirty().IsSet(Dirty::kFactoryInfoChanged));
    if (!changed) return;
    // The next start reads the block back.
    DisplayTexts next;
    // A fresh DisplayTexts read from the installation folder stands in for the next start.
    QVERIFY(LoadDisplayTexts(inst_->Folder(), next));
    QCOMPARE(next.Get(DisplayText::kSystemName), std::string("某某数控系统"));
  }

  void exitFromFactoryGroupRunsThePageLeaveCheck() {
    auto window = OpenWindow();
    QVERIFY(window);
    int checks = 0;
    // Replaced before the group opens, so the group's first item gets a RefusingPage in place of
    // the usual page.
    window->SetPageFactory(QStringLiteral("CFact_Usually"),
                           [&checks](PageContext&, const QString&, QWidget* parent) { return new RefusingPage(&checks, parent); });
    QVERIFY(window->SwitchGroup(2, GroupId::FactorySettings));
    // The refusing check keeps the page while the user moves in the menu.
    QTest::mouseClick(window->ItemMenu()->SlotButton(1), Qt::LeftButton);
    QCOMPARE(checks, 1);
    QCOMPARE(window->ItemMenu()->CurrentIndex(), 0);
    PopupScript script;
    script.Then(PopupScript::Click(QStringLiteral("是")));
    // Asks "是否退出软件？" and runs the page's leave check again. The exit still goes ahead after the
    // refusal: Exiting is set and the window hides.
    window->ConfirmExit();
    QCOMPARE(script.Seen(), QStringList{QStringLiteral("是否退出软件？")});
    QCOMPARE(checks, 2);
    QVERIFY(window->Exiting());
    // The window can hide after a delay, so this polls for up to 3 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 3000);
  }

  void settingPageSavesBeforeItIsHiddenOrDeleted_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("another item") << "item";
    QTest::newRow("back to the start screen") << "group";
    QTest::newRow("exit") << "exit";
  }
  // Leaving by another item, by the top bar's back button, or by exit must each log the check and
  // then the save while the page is still shown.
  void settingPageSavesBeforeItIsHiddenOrDeleted() {
    QFETCH(QString, way);
    auto window = OpenWindow();
    QVERIFY(window);
    QStringList log;
    // Replaced before the system group opens. Its first item, CSys_Name, then becomes a
    // RecordingPage.
    window->SetPageFactory(QStringLiteral("CSys_Name"),
                           [&log](PageContext&, const QString&, QWidget* parent) { return new RecordingPage(&log, parent); });
    QVERIFY(window->SwitchGroup(2, GroupId::SystemSettings));
    MenuItem* item = window->ItemMenu()->CurrentItem();
    QVERIFY(item && item->page_class == QStringLiteral("CSys_Name"));
    // The page may only become visible after its reveal, so this polls.
    QTRY_VERIFY(item->page->isVisible());
    // Made for every row, but only the exit row adds an answer for the exit question.
    PopupScript script;
    if (way == QStringLiteral("item")) {
      QTest::mouseClick(window->ItemMenu()->SlotButton(1), Qt::LeftButton);
    } else if (way == QStringLiteral("group")) {
      QTest::mouseClick(window->TopBar()->BackButton(), Qt::LeftButton);
    } else {
      script.Then(PopupScript::Click(QStringLiteral("是")));
      window->ConfirmExit();
    }
    // Exactly two entries in this order. A save after hiding, or a check with no save, fails here.
    QCOMPARE(log, (QStringList{QStringLiteral("check shown"), QStringLiteral("save shown")}));
  }

  void exitAnsweredNoStays_data() {
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("no");
    QTest::newRow("saved") << false << "是否退出软件？" << "否";
    // An unsaved program changes both the question and its refusing button, "取消" instead of "否".
    QTest::newRow("unsaved") << true << "编辑的程序还没保存！\r\n\r\n是否要退出软件？" << "取消";
  }
  void exitAnsweredNoStays() {
    QFETCH(bool, modified);
    QFETCH(QString, question);
    QFETCH(QString, no);
    auto window = OpenWindow();
    QVERIFY(window);
    // The row decides whether the program counts as modified, which picks the question asked.
    ws_->Dirty().Set(Dirty::kProgramModified, modified);
    PopupScript script;
    script.Then(PopupScript::Click(no));
    // The window's close request and the start screen's "退出" both lead here.
    QTest::mouseClick(window->StartScreen()->Button(7), Qt::LeftButton);
    QCOMPARE(script.Seen(), QStringList{question});
    // Refusing keeps the program running with its window shown.
    QVERIFY(!window->Exiting());
    QVERIFY(window->isVisible());
  }

  void cancelledOpenProgramReturnsToThePreviousItem() {
    auto window = OpenWindow();
    QVERIFY(window);
    ws_->System().devType = 0x804A;  // a chosen model: the editor page does not ask for one
    QVERIFY(window->SwitchGroup(2, GroupId::ProgramEdit));
    CItemMenuDlg* menu = window->ItemMenu();
    QTest::mouseClick(menu->SlotButton(5), Qt::LeftButton);  // "全局变量"
    QCOMPARE(menu->CurrentIndex(), 5);
    CMyDlg* variables = menu->CurrentItem()->page;
    QList<ProgramAction> actions;
    bool page_stays = false;
    // Replaces the window's handling of program actions. It records each action and whether the
    // variables page was still visible when the action ran.
    window->SetProgramActionHandler([&](ProgramAction action) {
      actions << action;
      // The chooser would open over the page shown, which stays in view; the user cancels it.
      page_stays = variables->isVisible();
    });
    QCOMPARE(menu->SlotButton(1)->text(), QStringLiteral("打开程序"));
    // Slot 1 is an action, not a page. Clicking it calls the handler without changing the current
    // item.
    QTest::mouseClick(menu->SlotButton(1), Qt::LeftButton);
    QCOMPARE(actions, QList<ProgramAction>{ProgramAction::Open});
    QVERIFY(page_stays);
    // After the action, item 5 is still current and selected, and slot 1 is not selected.
    QCOMPARE(menu->CurrentIndex(), 5);
    QVERIFY(menu->SlotButton(5)->IsSelected());
    QVERIFY(!menu->SlotButton(1)->IsSelected());
    QVERIFY(variables->isVisible());
  }

  void topBarTitleSaysDisconnected() {
    auto window = OpenWindow();
    QVERIFY(window);
    QVERIFY(window->SwitchGroup(2, GroupId::Diagnosis));
    // With no device connected, the top bar's title carries the disconnected suffix.
    QCOMPARE(window->TopBar()->TitleText(), QStringLiteral("ZEL8xxK/B控制器编程系统(设备已断开)"));
  }

  void helpWithoutManualSaysNotAvailable() {
    auto window = OpenWindow();
    QVERIFY(window);
    PopupScript script;
    script.Then(PopupScript::Click(QStringLiteral("确定")));
    // With no manual in the temporary installation, help shows "暂无此功能！" and nothing else.
    window->OpenHelp();
    QCOMPARE(script.Seen(), QStringList{QStringLiteral("暂无此功能！")});
  }

  void aboutCornerSequence_data() {
    QTest::addColumn<QList<int>>("clicks");  // corners, -1 for the middle of the box
    QTest::addColumn<bool>("factory");
    using A = CMyAbout;
    // Top left, bottom right, top right, bottom left closes the box with the factory result.
    QTest::newRow("in order") << QList<int>{A::kTopLeft, A::kBottomRight, A::kTopRight, A::kBottomLeft} << true;
    // A click in the middle breaks the sequence, even though the corners around it are in order.
    QTest::newRow("another click between")
        << QList<int>{A::kTopLeft, A::kBottomRight, -1, A::kTopRight, A::kBottomLeft} << false;
    // All four corners in a different order do not count.
    QTest::newRow("round the edge") << QList<int>{A::kTopLeft, A::kTopRight, A::kBottomRight, A::kBottomLeft} << false;
    // A wrong first click does not stop a correct sequence that starts right after it.
    QTest::newRow("wrong start, then in order")
        << QList<int>{A::kBottomRight, A::kTopLeft, A::kBottomRight, A::kTopRight, A::kBottomLeft} << true;
  }
  void aboutCornerSequence() {
    QFETCH(QList<int>, clicks);
    QFETCH(bool, factory);
    const DisplayTexts texts;
    CMyAbout about(texts, inst_->Folder());
    about.show();
    for (int corner : clicks) {
      // Negative entries click the centre of the whole box; corners click the centre of their
      // CornerRect.
      const QPoint at = corner < 0 ? about.rect().center() : about.CornerRect(CMyAbout::Corner(corner)).center();
      QTest::mouseClick(&about, Qt::LeftButton, {}, at);
    }
    // A row passes as factory only when the box has closed with kFactoryResult; every other row
    // must end some other way.
    QCOMPARE(!about.isVisible() && about.result() == CMyAbout::kFactoryResult, factory);
  }

  void aboutShowsVersionAndTexts() {
    auto window = OpenWindow();
    QVERIFY(window);
    // Built from the workspace after the window's startup load, so the system name comes from the
    // loaded texts.
    CMyAbout about(ws_->Texts(), ws_->Folder());
    QCOMPARE(CMyAbout::VersionText(), QStringLiteral("1.0.0.0 版"));
    QCOMPARE(about.findChild<QLabel*>(QStringLiteral("system_name"))->text(), QStringLiteral("ZEL8xxK/B控制器编程系统"));
    QCOMPARE(about.findChild<QLabel*>(QStringLiteral("version"))->text(), CMyAbout::VersionText());
  }
};

// Creates the application and runs every private slot, with init and cleanup around each one. The
// .moc include supplies the Q_OBJECT code for this class.
QTEST_MAIN(NavigationTest)
#include "navigation_test.moc"
