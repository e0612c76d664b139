#pragma once
// The controller at the other end of a link test: zelsim on a pseudo-terminal (the termios path) or
// the same device model in the test's process, behind one interface, and the link options a suite
// runs with (the silent-gap reader or the fast line).
#include <memory>
#include <string>
#include <vector>

#include "link/connection.h"
#include "link/link_session.h"
#include "sim/in_process.h"
#include "tests/link/sim_process.h"

namespace zel::test {

enum class PeerKind { kPseudoTerminal, kInProcess };

struct LinkCase {
  PeerKind peer;
  bool fast;  // replies end at a complete valid frame
};

inline std::string LinkCaseName(const LinkCase& c) {
  return std::string(c.peer == PeerKind::kPseudoTerminal ? "Pty" : "InProcess") + (c.fast ? "Fast" : "Gap");
}

// Every combination the link suites run under.
inline std::vector<LinkCase> AllLinkCases() {
  return {{PeerKind::kPseudoTerminal, false},
          {PeerKind::kPseudoTerminal, true},
          {PeerKind::kInProcess, false},
          {PeerKind::kInProcess, true}};
}

class LinkPeer {
 public:
  explicit LinkPeer(PeerKind kind) : kind_(kind) {}

  bool Start(const sim::Identity& identity = sim::Identity{}) {
    if (kind_ == PeerKind::kInProcess) {
      device_ = std::make_unique<sim::InProcessController>(identity);
      return true;
    }
    char number[32];
    std::vector<std::string> options;
    std::snprintf(number, sizeof number, "0x%X", unsigned(identity.model));
    options.insert(options.end(), {"--model", number});
    std::snprintf(number, sizeof number, "0x%X", unsigned(identity.firmware));
    options.insert(options.end(), {"--firmware", number});
    std::snprintf(number, sizeof number, "0x%X", unsigned(identity.date));
    options.insert(options.end(), {"--date", number});
    options.insert(options.end(), {"--id", std::to_string(identity.device_id)});
    return process_.Start(options);
  }
  void Stop() {
    process_.Stop();
    device_.reset();
  }
  bool in_process() const { return kind_ == PeerKind::kInProcess; }
  const std::string& error() const { return process_.error(); }

  // Connects the session at the baud index (zelsim: through its pseudo-terminal by path).
  bool Connect(LinkSession& session, int baud_index = 2) {
    if (device_) return ConnectLine(session, device_->OpenLine(), 99, BaudOfIndex(baud_index));
    return ConnectDevice(session, process_.pty_path(), 99, baud_index);
  }

  std::string Control(const std::string& command) {
    return device_ ? device_->Control(command) : process_.Control(command);
  }
  std::string Value(const std::string& command) {
    return device_ ? device_->Value(command) : process_.Value(command);
  }
  long Number(const std::string& command) { return device_ ? device_->Number(command) : process_.Number(command); }

 private:
  PeerKind kind_;
  SimProcess process_;
  std::unique_ptr<sim::InProcessController> device_;
};

// Records what a session reports.
class RecordingObserver : public LinkObserver {
 public:
  void LinkChanged(bool c, const ControllerIdentity& id) override {
    connected = c;
    identity = id;
    ++changes;
  }
  void PortError(const std::string& text) override { port_errors.push_back(text); }
  void AxisPulsePositionsRead(const std::array<int32_t, 16>& p) override { pulses = p; }

  bool connected = false;
  ControllerIdentity identity;
  int changes = 0;
  std::vector<std::string> port_errors;
  std::array<int32_t, 16> pulses{};
};

}  // namespace zel::test
