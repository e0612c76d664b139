/*
 * Runs the simulator as a child process with "--link" and a path, and treats its first line of
 * standard output as the device path. Start reports through the Ready callback exactly once,
 * either with that device or with an empty device and a reason. Running needs both a running
 * process and a known device, so a process that is still starting does not count. Stop ends the
 * child; the destructor also removes the temporary folder when one was made.
 */
#include "ui/simulator_process.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <signal.h>
#include <sys/prctl.h>

namespace zel {

SimulatorProcess::SimulatorProcess(QString program, QString link, QObject* parent)
    : QObject(parent), program_(std::move(program)), link_(std::move(link)) {}

SimulatorProcess::~SimulatorProcess() {
  Stop();
  if (!temporary_folder_.isEmpty()) QDir(temporary_folder_).removeRecursively();
}

bool SimulatorProcess::Running() const {
  // device_ is filled only once the first output line arrives, so Running stays false while the
  // process starts.
  return process_ && process_->state() == QProcess::Running && !device_.isEmpty();
}

qint64 SimulatorProcess::ProcessId() const { return Running() ? process_->processId() : 0; }

void SimulatorProcess::Start(Ready ready) {
  // When it already runs, the callback gets the known device at once and nothing new is started.
  if (Running()) {
    ready(device_, QString());
    return;
  }
  if (link_.isEmpty()) {
    // The folder is made on the first start only, since link_ is then no longer empty.
    // setAutoRemove(false) keeps it after this QTemporaryDir goes out of scope; the destructor
    // removes it.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/zelsim-XXXXXX"));
    folder.setAutoRemove(false);
    if (!folder.isValid()) {
      ready(QString(), folder.errorString());
      return;
    }
    temporary_folder_ = folder.path();
    link_ = temporary_folder_ + QStringLiteral("/zelsim.tty");
  }
  process_ = std::make_unique<QProcess>(this);
  // Clearing device_ keeps Running false until the new process names its line.
  device_.clear();
  QProcess* process = process_.get();
  process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // The modifier runs in the child before exec. PR_SET_PDEATHSIG makes the kernel send the child
  // SIGTERM when its parent dies.
  process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
  // Its first line is its pseudo-terminal's path.
  auto answered = std::make_shared<bool>(false);
  auto finish = [this, process, answered, ready](const QString& device, const QString& failure) {
    if (*answered) return;
    *answered = true;
    if (device.isEmpty()) {
      // Called from the process's own signals: it goes once they have returned.
      process->disconnect(this);
      process->kill();
      process->waitForFinished(1000);
      process_.release()->deleteLater();
    } else {
      device_ = device;
    }
    ready(device, failure);
  };
  connect(process, &QProcess::readyReadStandardOutput, this, [process, answered, finish] {
    if (*answered) {
      process->readAll();  // later output is not needed; the pipe must never fill
      return;
    }
    // A partial line waits for more output; trimmed drops the newline.
    if (process->canReadLine()) finish(QString::fromLocal8Bit(process->readLine()).trimmed(), QString());
  });
  connect(process, &QProcess::errorOccurred, this, [process, finish] { finish(QString(), process->errorString()); });
  // One that ends before naming its line failed to start, as one that stays silent too long.
  connect(process, &QProcess::finished, this, [process, finish] { finish(QString(), process->errorString()); });
  // The timer's context is the process, so it is dropped if the process is deleted first; once
  // answered, it does nothing.
  QTimer::singleShot(kStartMs, process, [process, finish] { finish(QString(), process->errorString()); });
  process->start(program_, {QStringLiteral("--link"), link_});
}

void SimulatorProcess::Stop() {
  if (!process_) return;
  // Asks the process to end, kills it after a second, then destroys the QProcess and forgets the
  // device.
  process_->terminate();
  if (!process_->waitForFinished(1000)) process_->kill();
  process_.reset();
  device_.clear();
}

}  // namespace zel
