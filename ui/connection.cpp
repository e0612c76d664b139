#include "ui/connection.h"

#include <QProcess>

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

}  // namespace

QString SimulatorDevicePath(QString* error) {
  Simulator& sim = RunningSimulator();
  if (sim.process && sim.process->state() == QProcess::Running && !sim.device.isEmpty()) return sim.device;
  sim.process = std::make_unique<QProcess>();
  sim.device.clear();
  QProcess& process = *sim.process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(QString::fromStdString(InstallPath("\\zelsim")), {});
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
  SetDeviceId(uint8_t(GlobalSystemSettings().devID));
  if (port_number != kSimulatorPortNumber) return Connect(port_number, baud_index);
  const QString device = SimulatorDevicePath(simulator_error);
  if (device.isEmpty()) return false;
  return ConnectDevice(device.toStdString(), port_number, baud_index);
}

bool ConnectWithSavedSettings() {
  const SystemSettings& ss = GlobalSystemSettings();
  return ConnectPort(ss.com, ss.baud);
}

void CloseConnection() {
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
