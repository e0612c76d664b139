// The updater window against a local HTTP server: the log of an update run, the "更新" button, and
// the refused close while an installation runs.
#include <QApplication>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "platform/text.h"
#include "ui/update_window.h"
#include "tests/update/update_fixture.h"

using zel::test::BuildPackage;
using zel::test::LocalServer;
using zel::test::TempInstallation;

namespace {

const char kRelease[] =
    "[VERSION]\r\nver1=2\r\nver2=1\r\nver3=6\r\nver4=0\r\n[NAME]\r\ndn=zw57.zel\r\n"
    "[UPDATE_TIP]\r\nnum=1\r\n1=修复了圆弧插补\r\n";

// Joins expected log lines into one string in the form LogText returns.
QString Lines(std::initializer_list<const char*> lines) {
  QString text;
  for (const char* line : lines) text += QString::fromUtf8(line);
  text.remove(QLatin1Char('\r'));  // the log shows line ends as "\n"
  return text;
}

}  // namespace

class UpdateWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<LocalServer> server_;
  std::unique_ptr<TempInstallation> inst_;

  // Builds a window that works on the temporary installation with short HTTP settings and a fixed
  // date, and shows it before returning.
  std::unique_ptr<UpdateWindow> MakeWindow() {
    zel::UpdaterOptions options;
    options.install_folder = inst_->folder();
    options.http = zel::HttpOptions{2, 5, 5, ""};
    // The injected date decides whether a check asks the server again, so the tests do not depend
    // on the clock.
    options.today = [] { return zel::LocalDate{2026, 12, 14}; };
    auto window = std::make_unique<UpdateWindow>(options);
    window->show();
    return window;
  }
  QPushButton* Button(UpdateWindow& w, const char* name) { return w.findChild<QPushButton*>(name); }

 private slots:
  // Runs before each slot: a fresh server and installation, and a state file with cur and Get both
  // 50 that points at the server. index_50.php and index_57.php both answer "#57", whose release
  // description is update_57.rar.
  void init() {
    server_ = std::make_unique<LocalServer>();
    inst_ = std::make_unique<TempInstallation>();
    inst_->Write("data/dup.isd", "[VERSION]\r\ncur=50\r\nGet=50\r\n[SERVER]\r\nurl=" + server_->base() + "\r\n");
    server_->Serve(LocalServer::Under("index_50.php"), "#57");
    server_->Serve(LocalServer::Under("index_57.php"), "#57");
    server_->Serve(LocalServer::Under("update_57.rar"), zel::ToGbk(kRelease));
  }
  void cleanup() {
    inst_.reset();
    server_.reset();
  }

  // Before Start, update and cancel are disabled and the progress bar is hidden.
  void captionAndButtons() {
    auto w = MakeWindow();
    QCOMPARE(w->windowTitle(), QString::fromUtf8("zelworks更新程序"));
    QCOMPARE(Button(*w, "update")->text(), QString::fromUtf8("更新"));
    QCOMPARE(Button(*w, "cancel")->text(), QString::fromUtf8("取消"));
    QCOMPARE(Button(*w, "close")->text(), QString::fromUtf8("关闭"));
    QVERIFY(!Button(*w, "update")->isEnabled());
    QVERIFY(!Button(*w, "cancel")->isEnabled());
    QVERIFY(w->findChild<QProgressBar*>("progress")->isHidden());
  }

  // Without the editor file, Start logs only the missing-program message and never offers the
  // update.
  void missingEditor() {
    std::remove(inst_->Path("zelworks").c_str());
    auto w = MakeWindow();
    w->Start();
    QTRY_COMPARE(w->LogText(), Lines({"找不到主程序！请确定更新程序的位置是否正确\r\n"}));
    QVERIFY(!Button(*w, "update")->isEnabled());
  }

  void updateRunLogsInOrder() {
    std::vector<uint8_t> editor = zel::test::EditorExecutable(2, 1, 6, 0);
    server_->Serve(LocalServer::Under("zw57.zel"),
                   BuildPackage({{u"\\zelworks", std::string(editor.begin(), editor.end())}}));
    auto w = MakeWindow();
    w->Start();
    QTRY_VERIFY(Button(*w, "update")->isEnabled());
    QCOMPARE(w->LogText(), Lines({"正在检查更新，请稍后 ...\r\n", "程序有新版本了，新版本为：\r\n2.1.6.0\r\n",
                                  "更新内容为：\r\n", "修复了圆弧插补\r\n", "\r\n"}));
    // The fresh check after the installation does not ask again today; "cur" now equals "Get", so the
    // log ends saying the program is the latest.
    QTest::mouseClick(Button(*w, "update"), Qt::LeftButton);
    // Busy turns false once the installation and the fresh check have finished.
    QTRY_VERIFY(!w->Busy());
    QTRY_VERIFY(w->findChild<QProgressBar*>("progress")->isHidden());
    QTRY_VERIFY(w->LogText().endsWith(QString::fromUtf8("您的程序已经是最新版本了！\n")));
    QCOMPARE(w->LogText(),
             Lines({"正在检查更新，请稍后 ...\r\n", "程序有新版本了，新版本为：\r\n2.1.6.0\r\n", "更新内容为：\r\n",
                    "修复了圆弧插补\r\n", "\r\n", "正在下载文件...\r\n", "文件下载完成，正在更新...\r\n",
                    "更新完成！\r\n", "正在检查更新，请稍后 ...\r\n", "您的程序已经是最新版本了！\r\n"}));
    QVERIFY(!Button(*w, "update")->isEnabled());
    QVERIFY(!Button(*w, "cancel")->isEnabled());
  }

  // No package is served, so the download fails; the update is offered again and cancel stays
  // disabled.
  void failedDownloadEnablesUpdateAgain() {
    auto w = MakeWindow();
    w->Start();
    QTRY_VERIFY(Button(*w, "update")->isEnabled());
    QTest::mouseClick(Button(*w, "update"), Qt::LeftButton);
    QTRY_VERIFY(w->LogText().endsWith(QString::fromUtf8("文件下载失败！\n")));
    QTRY_VERIFY(Button(*w, "update")->isEnabled());
    QVERIFY(!Button(*w, "cancel")->isEnabled());
  }

  void closeWhileBusyIsRefused() {
    // A package that arrives slowly, so it is still downloading when the window is closed.
    server_->ServeSlowly(LocalServer::Under("zw57.zel"), size_t(64) << 20);
    auto w = MakeWindow();
    w->Start();
    QTRY_VERIFY(Button(*w, "update")->isEnabled());
    QTest::mouseClick(Button(*w, "update"), Qt::LeftButton);
    QVERIFY(w->Busy());
    QTRY_VERIFY(!Button(*w, "update")->isEnabled());
    QString caption, text;
    // Runs inside the event loop of close's modal message box: it waits for the box, records its
    // caption and text, then accepts it.
    QTimer::singleShot(0, [&] {
      QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      caption = box->windowTitle();
      text = box->text();
      box->accept();
    });
    // close returns false because an installation is running; the window stays visible.
    QVERIFY(!w->close());
    QCOMPARE(caption, QString::fromUtf8("提示"));
    QCOMPARE(text, QString::fromUtf8("正在更新，请先停止更新后再关闭!"));
    QVERIFY(w->isVisible());
    // Cancel stops the slow download, which ends the log with the download-failure line; after
    // that, close succeeds.
    QTRY_VERIFY(Button(*w, "cancel")->isEnabled());
    QTest::mouseClick(Button(*w, "cancel"), Qt::LeftButton);
    QTRY_VERIFY(!w->Busy());
    QTRY_VERIFY(w->LogText().endsWith(QString::fromUtf8("文件下载失败！\n")));
    QVERIFY(w->close());
  }
};

// QTEST_MAIN creates the QApplication and runs every private slot; the .moc include is needed
// because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(UpdateWindowTest)
#include "update_window_test.moc"
