// The editor as a desktop program: Escape cancels every kind of popup and never a page or the main
// window, Enter confirms, dialogs open on their first field, the window's shortcuts and title, the exit
// question with saving, files named on the command line and handed over by a second start.
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QLocalServer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTranslator>
#include <QtTest>

#include <atomic>
#include <filesystem>
#include <thread>
#include <functional>
#include <memory>

#include "core/program_file.h"
#include "platform/paths.h"
#include "services/startup_load.h"
#include "services/workspace.h"
#include "settings/system_settings.h"
#include "tests/ui/ui_fixture.h"
#include "ui/about.h"
#include "ui/choosers/choosers.h"
#include "ui/dialogs/ccmd_main.h"
#include "ui/dialogs/cmd_dlg.h"
#include "ui/instance_channel.h"
#include "ui/main_window.h"
#include "ui/popup.h"
#include "ui/popup_pw.h"
#include "ui/qor_app.h"
#include "ui/ui_language.h"

using namespace zel;
using zel::test::PopupScript;
using zel::test::TempInstallation;

namespace {

InstructionRecord Delay(double seconds) {
  InstructionRecord r(code::kDelay);
  r.SetReal(Field::kDelaySeconds, seconds);
  return r;
}

// Shows a dialog without blocking and waits until its first field has the focus.
void ShowAndSettle(QDialog* dialog) {
  dialog->show();
  dialog->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(dialog));
  QTest::qWait(20);  // the first-field focus is placed once the dialog has shown
}

// Sends a key where the user's key would go: the focused widget of the dialog, else the dialog.
void PressIn(QWidget* dialog, Qt::Key key) {
  QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
  QTest::keyClick(target, key);
}

}  // namespace

class DesktopTest : public QObject {
  Q_OBJECT

 private:
  DesktopFilter keys_;
  std::unique_ptr<TempInstallation> inst_;
  std::unique_ptr<Workspace> ws_;
  PopupMessageBox messages_;

  PageContext Context() {
    PageContext context;
    context.workspace = ws_.get();
    context.messages = &messages_;
    return context;
  }

  std::unique_ptr<CQorCtrDlg> OpenWindow() {
    auto window = std::make_unique<CQorCtrDlg>(Context());
    if (!window->Initialise([this] { return RunStartupLoad(*ws_) == StartupResult::kOk; })) return nullptr;
    window->resize(1366, 768);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get())) return nullptr;
    return window;
  }

 private slots:
  void initTestCase() { qApp->installEventFilter(&keys_); }
  void init() {
    inst_ = std::make_unique<TempInstallation>();
    ws_ = std::make_unique<Workspace>(inst_->Folder());
  }
  void cleanup() {
    ws_.reset();
    inst_.reset();
  }

  // Qt's own buttons (standard dialogs, file dialogs) speak the language of the run.
  void qtStandardButtonsFollowTheLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("Chinese") << int(UiLanguage::kChinese) << QStringLiteral("取消");
    QTest::newRow("English") << int(UiLanguage::kEnglish) << QStringLiteral("Cancel");
  }
  void qtStandardButtonsFollowTheLanguage() {
    QFETCH(int, language);
    QFETCH(QString, cancel);
    QVERIFY(LoadQtTranslations(*qApp, UiLanguage(language)));
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    const QString shown = box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&'));
    qDeleteAll(qApp->findChildren<QTranslator*>());  // the next case starts without
    QCOMPARE(shown, cancel);
  }

  // Each kind of popup: Escape ends it as its cancel (or "否") does.
  void escapeCancelsEveryKindOfPopup_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("notice") << 0;
    QTest::newRow("yes/no question") << 1;
    QTest::newRow("three-answer question") << 2;
    QTest::newRow("password prompt") << 3;
    QTest::newRow("about box") << 4;
    QTest::newRow("program chooser") << 5;
    QTest::newRow("instruction dialog") << 6;
  }
  void escapeCancelsEveryKindOfPopup() {
    QFETCH(int, kind);
    QCOMPARE(RunStartupLoad(*ws_), StartupResult::kOk);
    PageContext context = Context();
    std::unique_ptr<QDialog> dialog;
    switch (kind) {
      case 0: dialog = std::make_unique<CPopup_Warn>(QStringLiteral("x"), QStringLiteral("提示"), CPopup_Warn::kOk); break;
      case 1: dialog = std::make_unique<CPopup_Warn>(QStringLiteral("x"), QStringLiteral("提示"), CPopup_Warn::kYesNo); break;
      case 2:
        dialog = std::make_unique<CPopup_Warn>(QStringLiteral("x"), QStringLiteral("提示"),
                                               std::vector<const char*>{"甲", "乙", "取消"});
        break;
      case 3: dialog = std::make_unique<CPopup_PW>(u"", [](const std::u16string& t) { return t; }); break;
      case 4: dialog = std::make_unique<CMyAbout>(ws_->Texts(), ws_->Folder()); break;
      case 5: dialog = std::make_unique<CPopup_File>(context, ChooserFileType::kProgram, FilePurpose::kNewName); break;
      case 6: dialog = std::make_unique<CCMD_Main>(context, Delay(1), 0, std::string()); break;
    }
    ShowAndSettle(dialog.get());
    PressIn(dialog.get(), Qt::Key_Escape);
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    if (auto* box = qobject_cast<CPopup_Warn*>(dialog.get())) {
      QVERIFY(!box->Yes());
      if (kind == 2) QCOMPARE(box->Choice(), 2);
    }
  }

  void escapeOnAPageLeavesPageAndWindow() {
    auto window = OpenWindow();
    QVERIFY(window);
    ws_->System().devType = 0x804A;
    QVERIFY(window->SwitchGroup(2, GroupId::Diagnosis));
    CMyDlg* page = window->ItemMenu()->CurrentItem()->page;
    QVERIFY(page && page->isVisible());
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window.get(), Qt::Key_Escape);
    QTest::keyClick(page, Qt::Key_Escape);
    QTest::qWait(50);
    QVERIFY(page->isVisible());
    QVERIFY(window->isVisible());
    QCOMPARE(window->CurrentGroup(), GroupId::Diagnosis);
  }

  void enterConfirmsAQuestionAndTheInstructionDialog() {
    CPopup_Warn question(QStringLiteral("x"), QStringLiteral("提示"), CPopup_Warn::kYesNo);
    ShowAndSettle(&question);
    PressIn(&question, Qt::Key_Return);
    QTRY_VERIFY(!question.isVisible());
    QVERIFY(question.Yes());

    QCOMPARE(RunStartupLoad(*ws_), StartupResult::kOk);
    PageContext context = Context();
    CCMD_Main dialog(context, Delay(1), 0, std::string());
    ShowAndSettle(&dialog);
    // The focus is on the instruction's own first field, not on the read-only position table.
    QWidget* focused = dialog.focusWidget();
    QVERIFY(focused);
    QVERIFY(IsEditableField(focused));
    QVERIFY(dialog.EditorView()->isAncestorOf(focused));
    QVERIFY(dialog.Positions()->focusPolicy() == Qt::NoFocus);
    // Enter in the comment is a new line there; Enter in a field confirms.
    auto* comment = dialog.findChild<QPlainTextEdit*>(QStringLiteral("comment"));
    comment->setFocus();
    QTest::keyClicks(comment, QStringLiteral("ab"));
    QTest::keyClick(comment, Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QCOMPARE(comment->toPlainText(), QStringLiteral("ab\n"));
    focused->setFocus();
    QTest::keyClick(focused, Qt::Key_Return);
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
  }

  void aNewProgramsNameFieldHasTheFocus() {
    QCOMPARE(RunStartupLoad(*ws_), StartupResult::kOk);
    PageContext context = Context();
    CPopup_File chooser(context, ChooserFileType::kProgram, FilePurpose::kNewName);
    ShowAndSettle(&chooser);
    QCOMPARE(chooser.focusWidget(), static_cast<QWidget*>(chooser.Entry()));
  }

  void windowShortcutsRunTheProgramActions_data() {
    QTest::addColumn<int>("standard_key");
    QTest::addColumn<QString>("keys");  // the keys a user presses (the platform's first binding)
    QTest::addColumn<int>("action");
    QTest::newRow("Save") << int(QKeySequence::Save) << "Ctrl+S" << int(ProgramAction::Save);
    QTest::newRow("SaveAs") << int(QKeySequence::SaveAs) << "Ctrl+Shift+S" << int(ProgramAction::SaveAs);
    QTest::newRow("Open") << int(QKeySequence::Open) << "Ctrl+O" << int(ProgramAction::Open);
    QTest::newRow("New") << int(QKeySequence::New) << "Ctrl+N" << int(ProgramAction::New);
  }
  void windowShortcutsRunTheProgramActions() {
    QFETCH(int, standard_key);
    QFETCH(QString, keys);
    QFETCH(int, action);
    auto window = OpenWindow();
    QVERIFY(window);
    ws_->System().devType = 0x804A;
    QList<ProgramAction> actions;
    window->SetProgramActionHandler([&](ProgramAction a) { actions << a; });
    QVERIFY(window->Shortcut(standard_key)->shortcuts().contains(QKeySequence(keys)));
    // From the start screen: the program-editing group opens first.
    QTest::keySequence(window.get(), QKeySequence(keys));
    QCOMPARE(actions, QList<ProgramAction>{ProgramAction(action)});
    QCOMPARE(window->CurrentGroup(), GroupId::ProgramEdit);
  }

  void helpKeyOpensTheHelp() {
    auto window = OpenWindow();
    QVERIFY(window);
    PopupScript script;
    script.Then(PopupScript::Click(QStringLiteral("确定")));
    QTest::keySequence(window.get(), QKeySequence::HelpContents);
    QTRY_COMPARE(script.Seen(), QStringList{QStringLiteral("暂无此功能！")});
  }

  void titleMarksAModifiedProgram() {
    auto window = OpenWindow();
    QVERIFY(window);
    QVERIFY(!window->isWindowModified());
    ws_->Program().name = "demo";
    ws_->Dirty().Set(Dirty::kProgramModified);
    QTRY_VERIFY(window->isWindowModified());
    QVERIFY(window->windowTitle().startsWith(QStringLiteral("demo[*]")));
    ws_->Dirty().Set(Dirty::kProgramModified, false);
    QTRY_VERIFY(!window->isWindowModified());
  }

  // The exit question of a modified program: its answer, whether the save clears the flag, and
  // whether the editor then ends.
  void exitQuestionOffersSaving_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("save_succeeds");
    QTest::addColumn<bool>("saves");
    QTest::addColumn<bool>("exits");
    QTest::newRow("cancel") << "取消" << true << false << false;
    QTest::newRow("quit without saving") << "不保存退出" << true << false << true;
    QTest::newRow("save and quit") << "保存并退出" << true << true << true;
    QTest::newRow("save fails or is cancelled") << "保存并退出" << false << true << false;
    QTest::newRow("Escape") << "" << true << false << false;
  }
  void exitQuestionOffersSaving() {
    QFETCH(QString, answer);
    QFETCH(bool, save_succeeds);
    QFETCH(bool, saves);
    QFETCH(bool, exits);
    auto window = OpenWindow();
    QVERIFY(window);
    ws_->Dirty().Set(Dirty::kProgramModified);
    QList<ProgramAction> actions;
    window->SetProgramActionHandler([&](ProgramAction a) {
      actions << a;
      if (save_succeeds) ws_->Dirty().Set(Dirty::kProgramModified, false);
    });
    PopupScript script;
    QStringList buttons;
    script.Then([&buttons, answer](QWidget* popup) {
      for (auto* b : popup->findChildren<QAbstractButton*>()) buttons << b->text();
      if (answer.isEmpty()) {
        QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Escape);
      } else {
        PopupScript::Click(answer)(popup);
      }
    });
    window->ConfirmExit();
    QCOMPARE(buttons, (QStringList{QStringLiteral("保存并退出"), QStringLiteral("不保存退出"), QStringLiteral("取消")}));
    QCOMPARE(actions.contains(ProgramAction::Save), saves);
    QCOMPARE(window->Exiting(), exits);
  }

  // `zelworks FILE.ilc`: a program of the working folder opens under its name, one from elsewhere
  // unnamed (saving it asks for a name).
  void openFileOpensTheProgram_data() {
    QTest::addColumn<bool>("own_folder");
    QTest::newRow("working folder") << true;
    QTest::newRow("elsewhere") << false;
  }
  void openFileOpensTheProgram() {
    QFETCH(bool, own_folder);
    auto window = OpenWindow();
    QVERIFY(window);
    const std::string folder = own_folder ? inst_->Path("save") : inst_->Path("elsewhere");
    std::filesystem::create_directories(folder);
    const std::string path = JoinPath(folder, "demo.ilc");
    QCOMPARE(WriteProgramFile(path, 0x804A, {Delay(1), Delay(2), Delay(3)}, nullptr), ProgramWriteResult::kOk);
    PopupScript answers;  // a first look at the editor page may say a model is to be chosen
    answers.Then(PopupScript::Click(QStringLiteral("确定")));
    window->OpenFile(QString::fromStdString(path));
    QCOMPARE(window->CurrentGroup(), GroupId::ProgramEdit);
    QCOMPARE(ws_->Program().lines.Count(), size_t(3));
    QCOMPARE(ws_->Program().model, 0x804A);
    QCOMPARE(ws_->Program().name, own_folder ? std::string("demo") : std::string());
    QVERIFY(!ws_->Dirty().IsSet(Dirty::kProgramModified));
  }

  // A second start hands its file to the editor listening for its installation and ends.
  void secondStartHandsItsFileOver() {
    const QString name = InstanceChannelName(QString::fromStdString(inst_->Folder()));
    QVERIFY(!InstanceChannel::HandOver(name, QStringLiteral("/x.ilc")));  // nobody listens yet
    InstanceChannel first;
    QVERIFY(first.Listen(name));
    QSignalSpy handed(&first, &InstanceChannel::Handed);
    // The second start is another process; here a thread, since the listening side answers from this
    // thread's event loop.
    std::atomic<bool> taken{false};
    std::thread second([&] { taken = InstanceChannel::HandOver(name, QStringLiteral("/tmp/程序 1.ilc")); });
    QTRY_VERIFY(taken.load());
    second.join();
    QTRY_COMPARE(handed.size(), 1);
    QCOMPARE(handed.at(0).at(0).toString(), QStringLiteral("/tmp/程序 1.ilc"));
    // While the first runs, no other editor of the installation listens.
    InstanceChannel other;
    QVERIFY(!other.Listen(name));
  }
};

QTEST_MAIN(DesktopTest)
#include "desktop_test.moc"
