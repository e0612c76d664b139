// The editor program itself ends when the exit sequence is answered "是": started as a process in a
// temporary installation, offscreen, it clicks "退出" and "是" and must leave with status 0.
#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

#include <filesystem>

#include "tests/ui/ui_fixture.h"

using zel::test::TempInstallation;

class ExitProcessTest : public QObject {
  Q_OBJECT

 private slots:
  void exitAnsweredYesEndsTheProcess() {
    TempInstallation inst;
    // The program finds its installation beside itself: a copy of it lives in the temporary one.
    const std::string program = inst.Path("zelworks");
    std::filesystem::copy_file(std::string(ZEL_INSTALL_DIR) + "/zelworks", program);

    QProcess editor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZEL_REGISTRY"), QString::fromStdString(inst.Path("registry.ini")));
    env.insert(QStringLiteral("ZEL_UI_CLICKS"), QStringLiteral("退出,是"));
    editor.setProcessEnvironment(env);
    editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    editor.start(QString::fromStdString(program), {});
    QVERIFY(editor.waitForStarted(5000));
    const auto end_anyway = qScopeGuard([&editor] {
      editor.kill();
      editor.waitForFinished(1000);
    });

    // The window reveals itself after 100 ms and fades in over 600 ms before the clicks start.
    QByteArray said;
    while (!said.contains("clicked") && editor.waitForReadyRead(10000)) said += editor.readAllStandardOutput();
    QVERIFY2(said.contains("clicked"), "the editor never showed its exit question");
    QElapsedTimer answered;
    answered.start();
    // The 600 ms fade out, then the end.
    QVERIFY2(editor.waitForFinished(2000), "the editor kept running after the exit was answered");
    qInfo("ended %lld ms after the answer", static_cast<long long>(answered.elapsed()));
    QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(editor.exitCode(), 0);
  }
};

QTEST_MAIN(ExitProcessTest)
#include "exit_process_test.moc"
