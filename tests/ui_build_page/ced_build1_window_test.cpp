// The build page in the editor's window: "编译下载" of the program-editing group makes it, its fields
// show the saved build selection, and without a controller the download buttons say so.
#include <QtTest>

#include <memory>

#include "services/build_service.h"
#include "services/startup_load.h"
#include "services/workspace.h"
#include "tests/ui/page_test_support.h"
#include "tests/ui/ui_fixture.h"
#include "ui/build_page/ced_build1.h"
#include "ui/main_window.h"
#include "ui/styled_controls.h"

namespace zel {

// With no link in the page context, the page has no controller to talk to.
class CedBuild1WindowTest : public QObject {
  Q_OBJECT

 private slots:
  void theMenuItemMakesThePageWithTheSavedSelection() {
    test::TempInstallation install;
    // Saved selection: a package name and two thread program entries; the checks below expect
    // TH1_2 in field 10, which fits eight fields per thread (1*8+2).
    install.WriteFile("data/sd4.isd", "[BIANYI]\r\nzelExe=pack\r\nTH0_0=MAIN\r\nTH1_2=SIDE\r\n");
    Workspace workspace(install.Folder());
    BuildService builds;
    test::RecordingMessages messages;
    PageContext context;
    context.workspace = &workspace;
    context.builds = &builds;
    context.messages = &messages;
    CQorCtrDlg window(context);
    // The start-up load runs inside Initialise, and the test fails unless it succeeds.
    QVERIFY(window.Initialise([&] { return RunStartupLoad(workspace) == StartupResult::kOk; }));
    window.resize(1920, 1080);
    window.show();
    QVERIFY(window.SwitchGroup(2, GroupId::ProgramEdit));
    CItemMenuDlg* menu = window.ItemMenu();
    int slot = 0;
    while (slot < menu->SlotCount() && menu->SlotButton(slot)->text() != QStringLiteral("编译下载")) ++slot;
    QVERIFY(slot < menu->SlotCount());
    menu->SelectItem(slot);

    auto* page = qobject_cast<CED_Build1*>(menu->CurrentItem()->page);
    QVERIFY(page);
    QVERIFY(page->isVisible());
    QCOMPARE(page->PackageNameField()->text(), QStringLiteral("pack"));
    QCOMPARE(page->ProgramField(0)->text(), QStringLiteral("MAIN"));
    QCOMPARE(page->ProgramField(10)->text(), QStringLiteral("SIDE"));
    QVERIFY(page->PackageField()->text().isEmpty());
    // The trial button stays hidden in the window.
    QVERIFY(page->TrialButton()->isHidden());

    page->DownloadButton()->click();
    page->ConfigurationButton()->click();
    // Each press without a controller adds the same one line, so the two presses give two equal
    // lines.
    QCOMPARE(page->MessageLines(), (QStringList{"设备已断开。", "设备已断开。"}));
    QVERIFY(!page->CancelButton()->isEnabled());
  }
};

}  // namespace zel

QTEST_MAIN(zel::CedBuild1WindowTest)
#include "ced_build1_window_test.moc"
