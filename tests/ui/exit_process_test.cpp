// The editor program itself, started as a process in a temporary installation, offscreen: it ends
// when the exit sequence is answered "是", and a second start hands its file to it and ends.
#include <QByteArray>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QtTest>

#include <filesystem>

#include "core/program_file.h"
#include "tests/ui/ui_fixture.h"
#include "ui/instance_channel.h"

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

  // `zelworks save/demo.ilc` while an editor runs on the installation: the second start ends at once
  // with status 0 and the running editor opens the program (its program-editing group, whose "返回"
  // the first editor's script waits for, appears only then).
  void secondStartHandsItsFileToTheRunningEditor() {
    TempInstallation inst;
    const std::string program = inst.Path("zelworks");
    std::filesystem::copy_file(std::string(ZEL_INSTALL_DIR) + "/zelworks", program);
    inst.WriteFile("data/sd2.isd", "[DEVICE]\r\ncom=1\r\nbaud=2\r\ndevID=1\r\ndevType=32842\r\n");  // 0x804A
    std::filesystem::create_directories(inst.Path("save"));
    QCOMPARE(zel::WriteProgramFile(inst.Path("save/demo.ilc"), 0x804A, {}, nullptr), zel::ProgramWriteResult::kOk);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZEL_REGISTRY"), QString::fromStdString(inst.Path("registry.ini")));

    QProcess first;
    QProcessEnvironment first_env = env;
    first_env.insert(QStringLiteral("ZEL_UI_CLICKS"), QStringLiteral("返回,退出,是"));
    first.setProcessEnvironment(first_env);
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(QString::fromStdString(program), {});
    QVERIFY(first.waitForStarted(5000));
    const auto end_anyway = qScopeGuard([&first] {
      first.kill();
      first.waitForFinished(1000);
    });
    // The first editor listens on its installation's channel.
    const QString channel = zel::InstanceChannelName(QString::fromStdString(inst.Folder()));
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
          QLocalSocket probe;
          probe.connectToServer(channel);
          return probe.waitForConnected(200);
        }(),
        15000);

    QProcess second;
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer handed;
    handed.start();
    second.start(QString::fromStdString(program), {QString::fromStdString(inst.Path("save/demo.ilc"))});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 0);
    qInfo("the second start ended %lld ms after it began", static_cast<long long>(handed.elapsed()));

    QByteArray said;
    while (!said.contains("clicked") && first.waitForReadyRead(15000)) said += first.readAllStandardOutput();
    QVERIFY2(said.contains("clicked"), "the running editor never opened the program it was handed");
    QVERIFY(first.waitForFinished(5000));
    QCOMPARE(first.exitCode(), 0);
  }
};

QTEST_MAIN(ExitProcessTest)
#include "exit_process_test.moc"
