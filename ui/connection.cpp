#include "ui/connection.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QThread>

#include <signal.h>
#include <sys/prctl.h>

#include <memory>

#include "link/connection.h"
#include "link/link_session.h"
#include "platform/paths.h"
#include "services/core_link_state.h"
#include "settings/system_settings.h"
#include "ui/qt_text.h"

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

// A port error may come from a download worker: the box always opens on the window thread, without
// making the worker wait for it while it holds the exchange guard.
class EditorLinkReporter : public CoreLinkStatePublisher {
 public:
  void PortError(const std::string& text) override {
    QMetaObject::invokeMethod(
        qApp, [text] { QMessageBox::critical(nullptr, Utf8(kPortErrorCaption), Utf8(text)); }, Qt::QueuedConnection);
  }
};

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

// Replies end at their last byte on a fast line: the simulator's, or a port the settings say so for.
void UseFastLine(LinkSession& session, bool fast) {
  ExchangeOptions options = session.Options();
  options.end_at_frame = fast;
  session.SetOptions(options);
}

}  // namespace

LinkSession& EditorLink() {
  static EditorLinkReporter reporter;
  static LinkSession session;
  static const bool observed = (session.SetObserver(&reporter), true);
  (void)observed;
  return session;
}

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

bool ConnectPort(int port_number, int baud_index, int device_id, QString* simulator_error) {
  if (QThread* attempt = StartupAttempt()) attempt->wait();  // one connect at a time
  EditorLink().SetDeviceId(uint8_t(device_id));
  UseFastLine(EditorLink(), port_number == kSimulatorPortNumber);
  const auto connect_port = [port_number, baud_index] { return Connect(EditorLink(), port_number, baud_index); };
  if (port_number != kSimulatorPortNumber) return OffWindowThread(connect_port);
  // A simulator already on the line (one started for the downloader, say) is used as it is.
  if (!OwnSimulatorRunning() && PathExists(SimulatorLinkPath()) && OffWindowThread(connect_port)) return true;
  const std::string device = SimulatorDevicePath(simulator_error).toStdString();
  if (device.empty()) return false;
  return OffWindowThread([&] { return ConnectDevice(EditorLink(), device, port_number, baud_index); });
}

void ConnectWithSavedSettingsInBackground(const SystemSettings& ss, QObject* context, std::function<void()> done) {
  const int port = ss.com, baud = ss.baud;
  EditorLink().SetDeviceId(uint8_t(ss.devID));
  UseFastLine(EditorLink(), ss.fastLine != 0 || port == kSimulatorPortNumber);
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
      Connect(EditorLink(), port, baud);
    } else {
      ConnectDevice(EditorLink(), device, port, baud);
    }
  });
  StartupAttempt() = worker;
  QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
  QObject::connect(worker, &QThread::finished, context, std::move(done));
  worker->start();
}

void CloseConnection() {
  if (QThread* attempt = StartupAttempt()) attempt->wait();
  Disconnect(EditorLink());
  Simulator& sim = RunningSimulator();
  if (sim.process) {
    sim.process->terminate();
    if (!sim.process->waitForFinished(1000)) sim.process->kill();
    sim.process.reset();
    sim.device.clear();
  }
}

}  // namespace zel
