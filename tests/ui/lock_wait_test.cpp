// The editor waiting on a lock another program holds: a notice after a second that names the holder,
// the window drawn and its timers running through the wait, the notice closed when the lock is had,
// and a wait given up at the stated time with its message.
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "platform/file.h"
#include "platform/paths.h"
#include "settings/profile_file.h"
#include "ui/lock_wait_notice.h"

namespace zel {
namespace {

// Another program holding a lock until it is told to let go (or the test ends).
class Holder {
 public:
  explicit Holder(const std::string& path) {
    if (pipe(ready_) != 0 || pipe(release_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      FileLock lock(path);
      char byte = lock.Held() ? 1 : 0;
      if (write(ready_[1], &byte, 1) != 1) _exit(1);
      (void)!read(release_[0], &byte, 1);
      _exit(0);
    }
    char held = 0;
    held_ = read(ready_[0], &held, 1) == 1 && held == 1;
  }
  ~Holder() {
    Release();
    int status = 0;
    if (pid_ > 0) waitpid(pid_, &status, 0);
    for (int fd : {ready_[0], ready_[1], release_[0], release_[1]}) close(fd);
  }
  void Release() {
    const char go = 1;
    if (!released_) released_ = write(release_[1], &go, 1) == 1;
  }
  bool held() const { return held_; }
  pid_t pid() const { return pid_; }

 private:
  int ready_[2] = {-1, -1}, release_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool held_ = false, released_ = false;
};

}  // namespace

class LockWaitTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    char tmpl[] = "/tmp/zel_lockwait_XXXXXX";
    QVERIFY(mkdtemp(tmpl));
    root_ = tmpl;
    for (const char* folder : {"data", "tmp"}) MakeFolder(JoinPath(root_, folder));
  }
  void cleanup() { std::system(("rm -rf '" + root_ + "'").c_str()); }

  // A settings save on the window thread while the settings folder is held past the stated time.
  void windowThreadWaitShowsTheHolderAndGivesUp() {
    Holder holder(JoinPath(root_, "data"));
    QVERIFY(holder.held());
    LockWaitNotice notice(2);
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(50);
    QString shown;
    QTimer::singleShot(1500, [&] { shown = notice.Box() && notice.Box()->isVisible() ? notice.Box()->text() : QString(); });

    const bool saved = EditSettingsFile(JoinPath(root_, "data/sd2.isd"), SettingsHeader::kSystem,
                                        [](ProfileFile& file) { file.WriteValue("DEVICE", "id", "3"); });
    QVERIFY(!saved);
    QCOMPARE(shown, QString::fromUtf8("安装目录正被另一个程序使用，等待中…（进程 %1）\n最多等待2秒。").arg(holder.pid()));
    QVERIFY2(ticks >= 20, qPrintable(QString::number(ticks)));  // the window's timers ran all along
    QTRY_VERIFY(notice.Box() && notice.Box()->text() == QString::fromUtf8("已等待2秒，安装目录仍被占用，放弃。"));
    QVERIFY(notice.Box()->isVisible());
    QVERIFY(!notice.Box()->isModal());
    QVERIFY(!PathExists(JoinPath(root_, "data/sd2.isd")));
  }

  // Let go after the notice: the save goes through and the notice closes.
  void windowThreadWaitEndsWhenTheLockIsHad() {
    Holder holder(JoinPath(root_, "data"));
    QVERIFY(holder.held());
    LockWaitNotice notice(30);
    bool noticed = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
      if (notice.Box() && notice.Box()->isVisible()) {
        noticed = true;
        holder.Release();
      }
    });
    poll.start(50);
    QVERIFY(EditSettingsFile(JoinPath(root_, "data/sd2.isd"), SettingsHeader::kSystem,
                             [](ProfileFile& file) { file.WriteValue("DEVICE", "id", "3"); }));
    QVERIFY(noticed);
    QTRY_VERIFY(!notice.Box());
  }

  // A worker waiting on the build lock: the notice shows while the window thread goes on.
  void workerWaitIsShownByTheWindow() {
    Holder holder(JoinPath(root_, "tmp/.lock"));
    QVERIFY(holder.held());
    LockWaitNotice notice(30);
    std::atomic<bool> had{false};
    std::thread worker([&] { had = FileLock(JoinPath(root_, "tmp/.lock")).Held(); });
    QTRY_VERIFY_WITH_TIMEOUT(notice.Box() && notice.Box()->isVisible(), 5000);
    QCOMPARE(notice.Box()->text(),
             QString::fromUtf8("安装目录正被另一个程序使用，等待中…（进程 %1）\n最多等待30秒。").arg(holder.pid()));
    holder.Release();
    worker.join();
    QVERIFY(had);
    QTRY_VERIFY(!notice.Box());
  }

 private:
  std::string root_;
};

}  // namespace zel

QTEST_MAIN(zel::LockWaitTest)
#include "lock_wait_test.moc"
