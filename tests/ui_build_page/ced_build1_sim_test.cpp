// The build page against zelsim on a pseudo-terminal: a build from the page's fields, the package
// downloaded with its lines and what the simulator then holds, the current configuration downloaded
// and reloaded (with a power-on program compiled into it), the trial download of the last build, a
// configuration refused by old firmware, and a download cancelled half way.
#include <QProgressBar>
#include <QRegularExpression>
#include <QtTest>

#include <string>
#include <vector>

#include "platform/bytes.h"
#include "platform/file.h"
#include "tests/ui_build_page/build_page_setup.h"

namespace zel {

namespace {

std::string Hex(const uint8_t* data, size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < size; ++i) {
    text += kDigits[data[i] >> 4];
    text += kDigits[data[i] & 15];
  }
  return text;
}

// The three parts of a package as the controller receives them, cut by the package's own layout:
// header 24 bytes, model at 24, version at 28, the sizes P, S, B at 32, 36 and 40, the parts from 44;
// each part is a 24-byte header and its payload.
struct PackageParts {
  std::string parameters, system, program;
};
PackageParts PartsOf(const std::vector<uint8_t>& package) {
  const size_t p = size_t(GetI32(&package[32])), s = size_t(GetI32(&package[36])), b = size_t(GetI32(&package[40]));
  const uint8_t* at = package.data() + 44;
  return {Hex(at + 24, p - 24), Hex(at + p + 24, s - 24), Hex(at + p + s + 24, b - 24)};
}

}  // namespace

class CedBuild1SimTest : public QObject {
  Q_OBJECT

 private:
  static QStringList Tail(const QStringList& lines, int from) { return lines.mid(from); }
  static const QStringList kPackageLines;

 private slots:
  void aBuildFromTheFieldsThenItsPackageDownloadedIntoTheController() {
    auto s = test::StartBuildPage();
    QVERIFY(s);
    CED_Build1& page = *s->page;
    QVERIFY(test::BuildDemo(page));
    const QStringList built = page.MessageLines();
    QCOMPARE(built.size(), 7);
    QCOMPARE(built.mid(0, 5), (QStringList{"正在编译程序： \"MAIN\" ", "正在编译程序： \"SIDE\" ", "正在编译程序： \"SUB\" ",
                                           "生成成功！", "生成的文件名为：demo.zelExe"}));
    QVERIFY(QRegularExpression(QStringLiteral("^生成时间：\\d{4} \\d\\d\\.\\d\\d \\d\\d:\\d\\d:\\d\\d$")).match(built[5]).hasMatch());
    QCOMPARE(built[6], QString::fromStdString("文件存放路径：" + s->install.Folder() + "/build/"));
    QCOMPARE(page.PackageField()->text(), QStringLiteral("demo"));

    // A second press of the download button while the first runs only says so.
    page.PasswordField()->setText(QStringLiteral("ab12CD34"));
    page.DownloadButton()->click();
    page.DownloadButton()->click();
    QVERIFY(test::WaitUntilIdle(page));
    QCOMPARE(Tail(page.MessageLines(), 7), QStringList{"正在下载..."} + kPackageLines);
    QCOMPARE(page.Progress()->value(), page.Progress()->maximum());
    QVERIFY(page.Progress()->maximum() > 1);
    QVERIFY(!page.CancelButton()->isEnabled());

    // The controller keeps each part exactly as the package carries it.
    std::vector<uint8_t> package;
    QCOMPARE(ReadFileBytes(s->install.Path("build/demo.zelExe"), package), ReadResult::kOk);
    QCOMPARE(GetI32(&package[24]), test::kBuildPageModel);
    const PackageParts parts = PartsOf(package);
    QCOMPARE(s->sim.Control("part parameters"), "ok 1 " + parts.parameters);
    QCOMPARE(s->sim.Control("part system"), "ok 1 " + parts.system);
    QCOMPARE(s->sim.Control("part program"), "ok 1 " + parts.program);
    QVERIFY(s->messages.shown.isEmpty());

    // The hidden trial button sends the last build's files without keeping them.
    const int before = int(page.MessageLines().size());
    QVERIFY(test::WaitUntilIdle(page, page.TrialButton()));
    QCOMPARE(Tail(page.MessageLines(), before),
             (QStringList{"开始下载，请稍后...", "正在下载参数配置...", "参数配置下载完成。", "正在下载系统配置...",
                          "系统配置下载完成。", "正在下载程序...", "程序下载完成！"}));
    QCOMPARE(s->sim.Control("part program"), "ok 0 " + parts.program);
  }

  void theCurrentConfigurationIsDownloadedAndReloaded() {
    auto s = test::StartBuildPage();
    QVERIFY(s);
    CED_Build1& page = *s->page;
    QVERIFY(test::WaitUntilIdle(page, page.ConfigurationButton()));
    QCOMPARE(page.MessageLines(), (QStringList{"开始下载，请稍后...", "正在下载参数配置...", "参数配置下载完成。",
                                               "正在下载系统配置...", "系统配置下载完成。", "配置下载完成！"}));
    QCOMPARE(s->sim.Control("get reloads"), std::string("ok 1"));
    // What went down is what the page's build wrote, both parts kept.
    std::vector<uint8_t> parameters, system;
    QCOMPARE(ReadFileBytes(s->install.Path("tmp/_tmp_.cfgp"), parameters), ReadResult::kOk);
    QCOMPARE(ReadFileBytes(s->install.Path("tmp/_tmp_.cfgs"), system), ReadResult::kOk);
    QCOMPARE(s->sim.Control("part parameters"), "ok 1 " + Hex(parameters.data() + 24, parameters.size() - 24));
    QCOMPARE(s->sim.Control("part system"), "ok 1 " + Hex(system.data() + 24, system.size() - 24));
    QCOMPARE(s->sim.Control("part program"), std::string("err none"));
  }

  void aConfigurationWithAPowerOnProgramCompilesItAndWarnsThatThePackageGoes() {
    auto s = test::StartBuildPage();
    QVERIFY(s);
    s->workspace.Factory().other.power = "SUB";
    CED_Build1& page = *s->page;
    QVERIFY(test::WaitUntilIdle(page, page.ConfigurationButton()));
    QCOMPARE(page.MessageLines(),
             (QStringList{"正在编译程序： \"SUB\" ", "注意：如果控制器中已下载有zelExe程序，则下载的程序会被清除！",
                          "开始下载，请稍后...", "正在下载参数配置...", "参数配置下载完成。", "正在下载系统配置...",
                          "系统配置下载完成。", "配置下载完成！"}));
    std::vector<uint8_t> image;
    QCOMPARE(ReadFileBytes(s->install.Path("tmp/_tmp_.bin"), image), ReadResult::kOk);
    QCOMPARE(s->sim.Control("part program"), "ok 1 " + Hex(image.data() + 24, image.size() - 24));
  }

  void oldFirmwareRefusesTheConfigurationAndNothingIsSent() {
    auto s = test::StartBuildPage({"--model", "0x804A", "--firmware", "0x02020000"});
    QVERIFY(s);
    CED_Build1& page = *s->page;
    QVERIFY(test::WaitUntilIdle(page, page.ConfigurationButton()));
    QCOMPARE(page.MessageLines(), QStringList{"软件与硬件版本不匹配！"});
    QCOMPARE(s->sim.Control("part parameters"), std::string("err none"));
    QVERIFY(!QFile::exists(QString::fromStdString(s->install.Path("tmp/_tmp_.cfgp"))));
  }

  void aCancelledDownloadStopsBeforeItsNextBlockAndSaysWhatTheControllerHolds() {
    // At 9600 baud the system configuration takes seconds: the cancel comes in the middle of it.
    auto s = test::StartBuildPage({"--model", "0x804A", "--baud-emulate", "9600"});
    QVERIFY(s);
    CED_Build1& page = *s->page;
    QVERIFY(test::BuildDemo(page));
    const int built = int(page.MessageLines().size());
    page.DownloadButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(page.MessageLines().contains("正在下载系统配置..."), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(page.Progress()->value() > 0, 10000);
    QVERIFY(page.CancelButton()->isEnabled());
    QVERIFY(test::WaitUntilIdle(page, page.CancelButton()));
    QCOMPARE(Tail(page.MessageLines(), built),
             (QStringList{"开始下载，请稍后...", "正在下载参数配置...", "参数配置下载完成。", "正在下载系统配置...",
                          "下载已取消。", "控制器中：参数配置为新的，系统配置为原有的，程序为原有的。"}));
    QVERIFY(page.Progress()->value() < page.Progress()->maximum());
    QVERIFY(s->sim.Control("part parameters").rfind("ok 1 ", 0) == 0);
    QCOMPARE(s->sim.Control("part system"), std::string("err none"));
    QCOMPARE(s->sim.Control("part program"), std::string("err none"));
  }
};

const QStringList CedBuild1SimTest::kPackageLines = {
    "开始下载，请稍后...", "正在下载参数配置...", "参数配置下载完成。", "正在下载系统配置...",
    "系统配置下载完成。",   "正在下载程序...",     "下载完成！ 可进入监控界面启动程序。"};

}  // namespace zel

QTEST_MAIN(zel::CedBuild1SimTest)
#include "ced_build1_sim_test.moc"
