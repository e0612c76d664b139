// The window thread's side of the link worker, against zelsim on a pseudo-terminal: jobs run in the
// order they were handed over and off the window thread, completions come back on the window thread,
// a page's dropped jobs never run, and a completion whose page is gone is not delivered.
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>
#include <vector>

#include "link/commands.h"
#include "link/connection.h"
#include "link/link_session.h"
#include "tests/support/zelsim_process.h"
#include "ui/link_client.h"

using namespace zel;

class LinkClientTest : public QObject {
  Q_OBJECT

 private:
  sim::test::ZelsimProcess sim_;
  std::unique_ptr<LinkSession> session_;

 private slots:
  void initTestCase() {
    QVERIFY(sim_.Start());
    session_ = std::make_unique<LinkSession>();
    QVERIFY(ConnectDevice(*session_, sim_.pty_path(), 99, 2));
  }
  void cleanupTestCase() {
    if (session_) Disconnect(*session_);
    session_.reset();
  }

  void jobsRunInOrderOffTheWindowThreadAndCompleteOnIt() {
    LinkClient client(*session_);
    QObject page;
    QStringList log;
    auto positions = std::make_shared<std::vector<double>>();
    std::atomic<bool> ran_on_window_thread{false};
    QThread* window_thread = QThread::currentThread();
    client.Run(&page, [&](LinkSession&) { ran_on_window_thread = QThread::currentThread() == window_thread; },
               [&] { log << QStringLiteral("first"); });
    client.Run(&page, [positions](LinkSession& s) { ReadAxisPositions(s, *positions); },
               [&] {
                 QCOMPARE(QThread::currentThread(), window_thread);
                 log << QStringLiteral("positions %1").arg(positions->size());
               });
    QCOMPARE(client.Pending(&page), 2);
    QTRY_COMPARE(log, (QStringList{QStringLiteral("first"), QStringLiteral("positions 4")}));
    QVERIFY(!ran_on_window_thread);
    QCOMPARE(client.Pending(&page), 0);
  }

  void droppedJobsNeverRunAndGonePagesGetNoCompletion() {
    LinkClient client(*session_);
    QObject stays;
    auto gone = std::make_unique<QObject>();
    std::atomic<int> ran{0};
    int completed = 0;
    // The worker is held up so that the jobs behind it are still queued when they are dropped.
    std::atomic<bool> release{false};
    client.Run(&stays, [&](LinkSession&) {
      while (!release) QThread::msleep(1);
    });
    for (int i = 0; i < 3; ++i) client.Run(gone.get(), [&](LinkSession&) { ++ran; }, [&] { ++completed; });
    client.Run(&stays, [&](LinkSession&) { ++ran; }, [&] { ++completed; });
    client.Drop(gone.get());
    release = true;
    client.Settle();
    QCOMPARE(ran.load(), 1);
    QCOMPARE(completed, 1);
    QCOMPARE(client.Pending(gone.get()), 0);

    // A job that ran after its page went gives no completion.
    client.Run(gone.get(), [&](LinkSession&) { ++ran; }, [&] { ++completed; });
    gone.reset();
    client.Settle();
    QCOMPARE(ran.load(), 2);
    QCOMPARE(completed, 1);
  }

  void lostLinkIsSignalled() {
    LinkClient client(*session_);
    QSignalSpy changed(&client, &LinkClient::ConnectionChanged);
    QObject page;
    client.Run(&page, [](LinkSession& s) { Disconnect(s); });
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toBool(), false);
    QVERIFY(!client.Connected());
    QVERIFY(ConnectDevice(*session_, sim_.pty_path(), 99, 2));
  }
};

QTEST_MAIN(LinkClientTest)
#include "link_client_test.moc"
