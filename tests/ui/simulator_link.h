#pragma once
// zelsim behind a link worker for page and popup tests: the simulator on a pseudo-terminal, a session
// connected to it through termios, and the link worker the pages hand their jobs to.
#include <QObject>

#include <memory>
#include <string>
#include <vector>

#include "link/connection.h"
#include "link/link_session.h"
#include "tests/support/zelsim_process.h"
#include "ui/link_client.h"

namespace zel::test {

class SimulatorLink {
 public:
  // Starts the simulator with `options` and connects; false when either fails.
  bool Start(const std::vector<std::string>& options = {"--model", "0x804A"}) {
    if (!sim_.Start(options)) return false;
    client_ = std::make_unique<LinkClient>(session_);
    bool connected = false;
    QObject owner;
    client_->Run(&owner, [&](LinkSession& s) { connected = ConnectDevice(s, sim_.pty_path(), 99, 2); });
    client_->Settle();
    return connected;
  }

  LinkClient& Client() { return *client_; }
  // One control-channel command; the answer line.
  std::string Control(const std::string& command) const { return sim_.Control(command); }

 private:
  sim::test::ZelsimProcess sim_;
  LinkSession session_;
  std::unique_ptr<LinkClient> client_;
};

}  // namespace zel::test
