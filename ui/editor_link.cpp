#include "ui/editor_link.h"

#include "core/controller_rules.h"
#include "link/connection.h"
#include "platform/paths.h"
#include "ui/connection_texts.h"
#include "ui/qt_text.h"

namespace zel {
namespace {

// Runs on the worker, before the connect's exchanges.
void PrepareSession(LinkSession& session, uint8_t device_id, const ExchangeOptions& options, int fixed_gap_ms) {
  session.SetDeviceId(device_id);
  session.SetOptions(options);
  session.SetFixedGapMs(fixed_gap_ms);
}

}  // namespace

QString ConnectFailureMessage(const LinkSession& session, const QString& simulator_failure) {
  if (!simulator_failure.isEmpty()) return Utf8(connection_texts::kSimulatorFailed).arg(simulator_failure);
  return Utf8(ConnectFailureText(session));
}

EditorLink::EditorLink(std::string install_folder, std::string simulator_program, std::string simulator_link,
                       LinkObserver* also_tell, QObject* parent)
    : QObject(parent),
      install_folder_(std::move(install_folder)),
      simulator_(QString::fromStdString(simulator_program), QString::fromStdString(simulator_link), this) {
  client_ = std::make_unique<LinkClient>(session_, also_tell);
  connect(client_.get(), &LinkClient::PortErrorReported, this, &EditorLink::PortError);
}

EditorLink::~EditorLink() { Close(); }

void EditorLink::SetLineOptions(const ExchangeOptions& options, int fixed_gap_ms) {
  line_options_ = options;
  fixed_gap_ms_ = fixed_gap_ms;
}

EditorLink::LineSetup EditorLink::Setup(int device_id, bool fast_line) const {
  LineSetup setup{uint8_t(device_id), line_options_, fixed_gap_ms_};
  setup.options.end_at_frame = fast_line;
  return setup;
}

void EditorLink::Connect(int port_number, int baud_index, int device_id, bool fast_line, Done done) {
  ConnectAtBaud(port_number, BaudOfIndex(baud_index), device_id, fast_line, std::move(done));
}

void EditorLink::ConnectAtBaud(int port_number, int baud, int device_id, bool fast_line, Done done) {
  auto connected = std::make_shared<bool>(false);
  auto reply = [connected, done](const QString& failure) {
    if (done) done(*connected, failure);
  };
  const LineSetup setup = Setup(device_id, fast_line || port_number == kSimulatorPortNumber);
  const std::string folder = install_folder_;
  auto connect_port = [=](LinkSession& s) {
    PrepareSession(s, setup.device_id, setup.options, setup.fixed_gap_ms);
    *connected = zel::ConnectAtBaud(s, folder, port_number, baud);
  };
  if (port_number != kSimulatorPortNumber) {
    client_->Run(this, connect_port, [reply] { reply(QString()); });
    return;
  }
  // A simulator already on the line (one started for the downloader, say) is used as it is.
  if (!SimulatorRunning() && PathExists(simulator_.Link().toStdString())) {
    client_->Run(this, connect_port, [=] {
      // A simulator that answers on the line stays the one there, even when it refused this connect
      // (another device id): a second one under the same name would take the line from whoever uses
      // the first. Only a line left behind by a simulator that is gone is taken over.
      if (*connected || PathExists(simulator_.Link().toStdString())) {
        reply(QString());
      } else {
        StartOwnSimulatorAndConnect(port_number, baud, setup, connected, reply);
      }
    });
    return;
  }
  StartOwnSimulatorAndConnect(port_number, baud, setup, connected, reply);
}

void EditorLink::StartOwnSimulatorAndConnect(int port_number, int baud, const LineSetup& setup,
                                             std::shared_ptr<bool> connected,
                                             std::function<void(const QString&)> reply) {
  simulator_.Start([=](const QString& device, const QString& failure) {
    if (device.isEmpty()) {
      reply(failure);
      return;
    }
    const std::string path = device.toStdString();
    client_->Run(
        this,
        [=](LinkSession& s) {
          PrepareSession(s, setup.device_id, setup.options, setup.fixed_gap_ms);
          *connected = ConnectDevice(s, path, port_number, BaudIndexOfRate(baud));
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
  simulator_.Stop();
}

}  // namespace zel
