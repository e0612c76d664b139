#include "ui/editor_link.h"

#include <QProcess>
#include <QTimer>

#include <signal.h>
#include <sys/prctl.h>

#include "link/connection.h"
#include "platform/paths.h"

namespace zel {
namespace {

constexpr int kSimulatorStartMs = 3000;

// Runs on the worker, before the connect's exchanges.
void PrepareSession(LinkSession& session, uint8_t device_id, bool fast_line) {
  session.SetDeviceId(device_id);
  ExchangeOptions options = session.Options();
  options.end_at_frame = fast_line;
  session.SetOptions(options);
}

}  // namespace

EditorLink::EditorLink(std::string install_folder, std::string simulator_program, std::string simulator_link,
                       LinkObserver* also_tell, QObject* parent)
    : QObject(parent),
      install_folder_(std::move(install_folder)),
      simulator_program_(std::move(simulator_program)),
      simulator_link_(std::move(simulator_link)) {
  client_ = std::make_unique<LinkClient>(session_, also_tell);
  connect(client_.get(), &LinkClient::PortErrorReported, this, &EditorLink::PortError);
}

EditorLink::~EditorLink() { Close(); }

bool EditorLink::SimulatorRunning() const {
  return simulator_ && simulator_->state() == QProcess::Running && !simulator_device_.isEmpty();
}

void EditorLink::StartSimulator(std::function<void(const QString&, const QString&)> ready) {
  if (SimulatorRunning()) {
    ready(simulator_device_, QString());
    return;
  }
  simulator_ = std::make_unique<QProcess>();
  simulator_device_.clear();
  QProcess* process = simulator_.get();
  process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // The simulator ends with the editor, even when the editor does not end normally.
  process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
  // Its first line is its pseudo-terminal's path; it is awaited without holding up the window.
  auto answered = std::make_shared<bool>(false);
  auto finish = [this, process, answered, ready](const QString& device, const QString& failure) {
    if (*answered) return;
    *answered = true;
    if (device.isEmpty()) {
      process->kill();
      process->waitForFinished(1000);
      simulator_.reset();
    } else {
      simulator_device_ = device;
    }
    ready(device, failure);
  };
  connect(process, &QProcess::readyReadStandardOutput, this, [this, process, answered, finish] {
    if (*answered) {
      process->readAll();  // later output is not needed; the pipe must never fill
      return;
    }
    if (process->canReadLine()) finish(QString::fromLocal8Bit(process->readLine()).trimmed(), QString());
  });
  connect(process, &QProcess::errorOccurred, this, [process, finish] { finish(QString(), process->errorString()); });
  QTimer::singleShot(kSimulatorStartMs, process, [process, finish] { finish(QString(), process->errorString()); });
  process->start(QString::fromStdString(simulator_program_),
                 {QStringLiteral("--link"), QString::fromStdString(simulator_link_)});
}

void EditorLink::Connect(int port_number, int baud_index, int device_id, bool fast_line, Done done) {
  auto connected = std::make_shared<bool>(false);
  auto reply = [connected, done](const QString& failure) {
    if (done) done(*connected, failure);
  };
  const uint8_t id = uint8_t(device_id);
  const bool fast = fast_line || port_number == kSimulatorPortNumber;
  const std::string folder = install_folder_;
  if (port_number != kSimulatorPortNumber) {
    client_->Run(
        this,
        [=](LinkSession& s) {
          PrepareSession(s, id, fast);
          *connected = zel::Connect(s, folder, port_number, baud_index);
        },
        [reply] { reply(QString()); });
    return;
  }
  // A simulator already on the line (one started for the downloader, say) is used as it is.
  const bool other_simulator = !SimulatorRunning() && PathExists(simulator_link_);
  if (other_simulator) {
    client_->Run(
        this,
        [=](LinkSession& s) {
          PrepareSession(s, id, fast);
          *connected = zel::Connect(s, folder, port_number, baud_index);
        },
        [=] {
          if (*connected) {
            reply(QString());
          } else {
            StartOwnSimulatorAndConnect(port_number, baud_index, id, fast, connected, reply);
          }
        });
    return;
  }
  StartOwnSimulatorAndConnect(port_number, baud_index, id, fast, connected, reply);
}

void EditorLink::StartOwnSimulatorAndConnect(int port_number, int baud_index, uint8_t id, bool fast,
                                             std::shared_ptr<bool> connected,
                                             std::function<void(const QString&)> reply) {
  StartSimulator([=](const QString& device, const QString& failure) {
    if (device.isEmpty()) {
      reply(failure);
      return;
    }
    const std::string path = device.toStdString();
    client_->Run(
        this,
        [=](LinkSession& s) {
          PrepareSession(s, id, fast);
          *connected = ConnectDevice(s, path, port_number, baud_index);
        },
        [reply] { reply(QString()); });
  });
}

void EditorLink::Disconnect(std::function<void()> done) {
  client_->Run(this, [](LinkSession& s) { zel::Disconnect(s); }, std::move(done));
}

void EditorLink::Close() {
  if (client_) {
    client_->Settle();
    client_.reset();  // the worker ends; the session is the window thread's again
  }
  zel::Disconnect(session_);
  if (simulator_) {
    simulator_->terminate();
    if (!simulator_->waitForFinished(1000)) simulator_->kill();
    simulator_.reset();
    simulator_device_.clear();
  }
}

}  // namespace zel
