#include "ui/connection.h"

#include <QEventLoop>
#include <QPointer>
#include <QProcess>
#include <QThread>

#include <signal.h>
#include <sys/prctl.h>

#include <memory>

#include "link/connection.h"
#include "link/exchange.h"
#include "platform/paths.h"
#include "settings/system_settings.h"

namespace zel {
namespace {

constexpr int kSimulatorStartMs = 3000;

struct Simulator {
  std::unique_ptr<QProcess> process;
  QString device;
};

Simulator& RunningSimulator() {
  static Simulator simulator;
  return simulator;
}

std::string SimulatorLinkPath() { return InstallPath("\\tmp\\zelsim.tty"); }

bool OwnSimulatorRunning() {
  const Simulator& sim = RunningSimulator();
  return sim.process && sim.process->state() == QProcess::Running && !sim.device.isEmpty();
}

QPointer<QThread>& StartupAttempt() {
  static QPointer<QThread> attempt;
  return attempt;
}

// Runs `exchange` on a worker while this thread keeps drawing; user input waits until it is over.
bool OffWindowThread(const std::function<bool()>& exchange) {
  bool result = false;
  QEventLoop loop;
  QThread* worker = QThread::create([&] { result = exchange(); });
  QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
  worker->start();
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  worker->wait();
  delete worker;
  return result;
}

}  // namespace

QString SimulatorDevicePath(QString* error) {
  Simulator& sim = RunningSimulator();
  if (OwnSimulatorRunning()) return sim.device;
  sim.process = std::make_unique<QProcess>();
  sim.device.clear();
  QProcess& process = *sim.process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // The simulator ends with the editor, even when the editor does not end normally.
  process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
  // The simulator is one of the programs, beside the editor even when the working folders are the user's.
  process.start(QString::fromStdString(JoinPath(ProgramFolder(), "zelsim")),
                {QStringLiteral("--link"), QString::fromStdString(SimulatorLinkPath())});
  // The simulator prints its pseudo-terminal's path as its first line.
  while (process.waitForReadyRead(kSimulatorStartMs) && !process.canReadLine()) {
  }
  if (!process.canReadLine()) {
    if (error) *error = process.errorString();
    process.kill();
    process.waitForFinished(1000);
    sim.process.reset();
    return QString();
  }
  sim.device = QString::fromLocal8Bit(process.readLine()).trimmed();
  // Later output is not needed; read it away so the pipe never fills.
  QObject::connect(&process, &QProcess::readyReadStandardOutput, &process, [&process] { process.readAll(); });
  return sim.device;
}

bool ConnectPort(int port_number, int baud_index, QString* simulator_error) {
  if (QThread* attempt = StartupAttempt()) attempt->wait();  // one connect at a time
  SetDeviceId(uint8_t(GlobalSystemSettings().devID));
  const auto connect_port = [port_number, baud_index] { return Connect(port_number, baud_index); };
  if (port_number != kSimulatorPortNumber) return OffWindowThread(connect_port);
  // A simulator already on the line (one started for the downloader, say) is used as it is.
  if (!OwnSimulatorRunning() && PathExists(SimulatorLinkPath()) && OffWindowThread(connect_port)) return true;
  const std::string device = SimulatorDevicePath(simulator_error).toStdString();
  if (device.empty()) return false;
  return OffWindowThread([&] { return ConnectDevice(device, port_number, baud_index); });
}

void ConnectWithSavedSettingsInBackground(QObject* context, std::function<void()> done) {
  const SystemSettings& ss = GlobalSystemSettings();
  const int port = ss.com, baud = ss.baud;
  SetDeviceId(uint8_t(ss.devID));
  // The simulator is a child process of this thread; only the exchanges move to the worker. One
  // already on the line is reached through its link as the port number says.
  const bool start_simulator =
      port == kSimulatorPortNumber && !OwnSimulatorRunning() && !PathExists(SimulatorLinkPath());
  const std::string device = start_simulator ? SimulatorDevicePath(nullptr).toStdString() : std::string();
  if (start_simulator && device.empty()) {
    QMetaObject::invokeMethod(context, std::move(done), Qt::QueuedConnection);
    return;
  }
  QThread* worker = QThread::create([port, baud, device] {
    if (device.empty()) {
      Connect(port, baud);
    } else {
      ConnectDevice(device, port, baud);
    }
  });
  StartupAttempt() = worker;
  QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
  QObject::connect(worker, &QThread::finished, context, std::move(done));
  worker->start();
}

void CloseConnection() {
  if (QThread* attempt = StartupAttempt()) attempt->wait();
  Disconnect();
  Simulator& sim = RunningSimulator();
  if (sim.process) {
    sim.process->terminate();
    if (!sim.process->waitForFinished(1000)) sim.process->kill();
    sim.process.reset();
    sim.device.clear();
  }
}

}  // namespace zel
