// The password pages: a page password changed on the page is saved when the page is left and then
// asked for by the gate; the fields never show what is typed and are empty whenever the page is
// shown; the controller's download password goes to zelsim on a pseudo-terminal as one 12-byte block
// whose headers carry the old password.
#include <QLineEdit>
#include <QtTest>

#include <memory>

#include "platform/file.h"
#include "services/workspace.h"
#include "settings/catalogues.h"
#include "tests/support/page_fixture.h"
#include "tests/ui/simulator_link.h"
#include "ui/link_client.h"
#include "ui/popup_pw.h"
#include "ui/relations/password_pages.h"
#include "ui/styled_controls.h"

namespace zel {

class PasswordPagesTest : public QObject, protected test::PageFixture {
  Q_OBJECT

 private:
  test::SimulatorLink sim_;

  std::string Profiles() const {
    std::string bytes;
    ReadFileText(workspace_->Path("\\data\\sd7.isd"), bytes);
    return bytes;
  }

  // A workspace on the installation as the editor's start loads it: record first, then profiles.
  void LoadWorkspace() {
    workspace_ = std::make_unique<Workspace>(install_->Folder());
    QVERIFY(LoadInstallationRecord(install_->Folder(), workspace_->Record()));
    QCOMPARE(LoadAccessProfiles(workspace_->Path("\\data\\sd7.isd"), workspace_->Record(), workspace_->Profiles()),
             ProfileCheck::kOk);
    context_.workspace = workspace_.get();
  }

  static void Fill(const PasswordGroup& group, const QString& old_password, const QString& new_password,
                   const QString& confirm) {
    group.old_password->setText(old_password);
    group.new_password->setText(new_password);
    group.confirm->setText(confirm);
    group.change->click();
  }

  // The gate's prompt for `slot` accepts `typed`.
  bool GateAccepts(PasswordSlot slot, const QString& typed) {
    const PasswordGate gate = GateOf(workspace_->Profiles(), workspace_->Record(), slot);
    if (gate.decision != GateDecision::kAskPassword) return false;
    CPopup_PW prompt(gate.stored, [gate](const std::u16string& t) { return gate.Scramble(t); });
    prompt.show();
    prompt.Field()->setText(typed);
    test::PopupScript script;
    script.Then(test::PopupScript::Click(QStringLiteral("确定")));  // "密码错误！" when refused
    prompt.Confirm();
    return prompt.result() == QDialog::Accepted;
  }

 private slots:
  void initTestCase() { QVERIFY(sim_.Start()); }

  void init() {
    OpenInstallation();
    LoadWorkspace();
  }

  void cleanup() {
    CloseInstallation();
  }

  void factoryPasswordSavedOnLeaveAndAskedByTheGate() {
    QCOMPARE(GateOf(workspace_->Profiles(), workspace_->Record(), PasswordSlot::kFactory).decision,
             GateDecision::kOpen);
    {
      CFact_Password page(context_, QStringLiteral("密码"), nullptr);
      page.show();
      Fill(page.FactoryGroup(), QString(), QStringLiteral("fact01"), QStringLiteral("fact01"));
      QCOMPARE(messages_.shown, QStringList{QStringLiteral("密码设置成功！")});
      QVERIFY(page.Leave());
    }
    QVERIFY(GateAccepts(PasswordSlot::kFactory, QStringLiteral("fact01")));
    QVERIFY(!GateAccepts(PasswordSlot::kFactory, QStringLiteral("fact02")));
    // The next start reads the same: the saved profile agrees with the installation record.
    LoadWorkspace();
    QVERIFY(GateAccepts(PasswordSlot::kFactory, QStringLiteral("fact01")));
    QCOMPARE(GateOf(workspace_->Profiles(), workspace_->Record(), PasswordSlot::kSystem).decision,
             GateDecision::kOpen);
  }

  void systemPageChangesItsTwoPasswordsWithTheRightOldOne() {
    install_->WriteAccessProfile(-1, u"sys1", u"", u"prog1");
    LoadWorkspace();
    const std::string before = Profiles();
    CSys_Password page(context_, QStringLiteral("密码"), nullptr);
    page.show();
    Fill(page.ProgramGroup(), QStringLiteral("prog2"), QStringLiteral("p"), QStringLiteral("p"));
    Fill(page.SystemGroup(), QString(), QStringLiteral("s"), QStringLiteral("s"));
    Fill(page.SystemGroup(), QStringLiteral("sys1"), QStringLiteral("123456789"), QStringLiteral("123456789"));
    Fill(page.SystemGroup(), QStringLiteral("sys1"), QStringLiteral("abc"), QStringLiteral("abd"));
    QCOMPARE(messages_.shown, (QStringList{QStringLiteral("密码错误， 请重新输入旧密码！"),
                                           QStringLiteral("密码错误， 请重新输入旧密码！"),
                                           QStringLiteral("密码太长，请重新设置！"),
                                           QStringLiteral("2次设置的密码不同，请重新设置！")}));
    QVERIFY(page.Leave());
    QCOMPARE(Profiles(), before);  // nothing changed, nothing written

    Fill(page.ProgramGroup(), QStringLiteral("prog1"), QString(), QString());
    Fill(page.SystemGroup(), QStringLiteral("sys1"), QStringLiteral("sys2"), QStringLiteral("sys2"));
    QCOMPARE(messages_.shown.mid(4), (QStringList{QStringLiteral("密码设置成功！"), QStringLiteral("密码设置成功！")}));
    QVERIFY(page.Leave());
    LoadWorkspace();
    QCOMPARE(GateOf(workspace_->Profiles(), workspace_->Record(), PasswordSlot::kProgram).decision,
             GateDecision::kOpen);
    QVERIFY(GateAccepts(PasswordSlot::kSystem, QStringLiteral("sys2")));
    QVERIFY(!GateAccepts(PasswordSlot::kSystem, QStringLiteral("sys1")));
  }

  void fieldsHideWhatIsTypedAndAreClearedWhenShown() {
    CFact_Password page(context_, QStringLiteral("密码"), nullptr);
    page.show();
    for (const PasswordGroup* group : {&page.FactoryGroup(), &page.DownloadGroup()}) {
      for (QLineEdit* field : {group->old_password, group->new_password, group->confirm}) {
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        field->setText(QStringLiteral("secret"));
      }
    }
    page.hide();
    page.show();
    for (const PasswordGroup* group : {&page.FactoryGroup(), &page.DownloadGroup()}) {
      for (QLineEdit* field : {group->old_password, group->new_password, group->confirm})
        QVERIFY(field->text().isEmpty());
    }
  }

  void downloadPasswordNeedsAConnectedController() {
    CFact_Password page(context_, QStringLiteral("密码"), nullptr);
    page.show();
    Fill(page.DownloadGroup(), QString(), QStringLiteral("12345678"), QStringLiteral("12345678"));
    QCOMPARE(messages_.shown, QStringList{QStringLiteral("设备没有连接！")});
  }

  void downloadPasswordBlockReachesTheController() {
    LinkClient& link = sim_.Client();
    context_.link = &link;
    QTRY_VERIFY(link.Connected());
    CFact_Password page(context_, QStringLiteral("密码"), nullptr);
    page.show();
    const PasswordGroup& group = page.DownloadGroup();
    QCOMPARE(sim_.Control("log-clear"), std::string("ok"));

    Fill(group, QString(), QStringLiteral("1234567"), QStringLiteral("1234567"));
    Fill(group, QString(), QStringLiteral("12345678"), QStringLiteral("12345679"));
    QCOMPARE(messages_.shown, (QStringList{QStringLiteral("新密码长度错误！"), QStringLiteral("2次输入的新密码不相同！")}));
    QCOMPARE(sim_.Control("count 0x86"), std::string("ok 0"));

    // Set "12345678" with no old password: flag 1, three zeros, the eight characters.
    Fill(group, QString(), QStringLiteral("12345678"), QStringLiteral("12345678"));
    QTRY_COMPARE(messages_.shown.size(), 3);
    QCOMPARE(messages_.shown.last(), QStringLiteral("设置成功！"));
    QCOMPARE(sim_.Control("part password"), std::string("ok 1 010000003132333435363738"));
    QCOMPARE(sim_.Control("get password"), std::string("ok 3132333435363738"));
    // The block frame: id 1, 0x42; marker 0x0C, id, direction 0x80, L = 12 + 17 = 29, command 0x86,
    // block 0, 12 + 8 bytes; the old password (none: eight zeros); the block.
    const std::string block_frame = "01420c01801d86000014" "0000000000000000" "010000003132333435363738";
    QVERIFY2(sim_.Control("log").find(block_frame) != std::string::npos, sim_.Control("log").c_str());

    // A wrong old password: the controller refuses it and the page says so.
    Fill(group, QStringLiteral("87654321"), QString(), QString());
    QTRY_COMPARE(messages_.shown.size(), 4);
    QCOMPARE(messages_.shown.last(), QStringLiteral("密码设置失败！"));
    QCOMPARE(sim_.Control("get password"), std::string("ok 3132333435363738"));

    // Cleared with the right one: flag 0 and zeros; the headers carry "12345678".
    QCOMPARE(sim_.Control("log-clear"), std::string("ok"));
    Fill(group, QStringLiteral("12345678"), QString(), QString());
    QTRY_COMPARE(messages_.shown.size(), 5);
    QCOMPARE(messages_.shown.last(), QStringLiteral("设置成功！"));
    QCOMPARE(sim_.Control("part password"), std::string("ok 1 000000000000000000000000"));
    QCOMPARE(sim_.Control("get password"), std::string("ok 0000000000000000"));
    QVERIFY(sim_.Control("log").find("01420c01801d860000143132333435363738000000000000000000000000") !=
            std::string::npos);
  }
};

}  // namespace zel

QTEST_MAIN(zel::PasswordPagesTest)
#include "password_pages_test.moc"
