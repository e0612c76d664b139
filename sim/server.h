#pragma once
// zelsim's event loop: the pseudo-terminal, the control socket and the stop signals in one poll(),
// replies written whole (or byte by byte at an emulated baud rate), and a clean shutdown that leaves
// no link, socket or pseudo-terminal behind.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "sim/control.h"
#include "sim/device.h"
#include "sim/pty.h"

namespace zel::sim {

struct ServerOptions {
  Identity identity;
  std::string link_path;     // symlink to the slave device, when given
  std::string control_path;  // Unix socket of the control channel, when given
  long baud_emulate = 0;     // 0: replies go out at once
  std::vector<FaultRule> faults;
};

class Server {
 public:
  explicit Server(const ServerOptions& options);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Opens the line, the link and the control socket, and blocks the stop signals.
  bool Start(std::string& error);
  const std::string& slave_path() const { return pty_.slave_path(); }
  // Serves until SIGTERM, SIGINT, SIGHUP or "quit"; then cleans up.
  void Run();
  void Shutdown();

 private:
  struct PendingReply {
    Clock::time_point due;
    std::vector<uint8_t> bytes;
  };
  struct ControlClient {
    int fd;
    std::string in;
  };

  void ReadLine(Clock::time_point now);
  void Queue(std::vector<Reply>& replies, Clock::time_point now, size_t request_bytes);
  void SendDue(Clock::time_point now);
  void WriteReply(const std::vector<uint8_t>& bytes);
  void CloseLine();
  void AcceptControl();
  bool ServeControl(ControlClient& client, Clock::time_point now);  // false: drop the client

  ServerOptions options_;
  Device device_;
  ControlChannel control_;
  PseudoTerminal pty_;
  int signal_fd_ = -1;
  int listen_fd_ = -1;
  bool link_made_ = false;
  bool control_made_ = false;
  bool stop_ = false;
  bool line_hung_ = true;  // no client has the line open
  std::vector<ControlClient> clients_;
  std::deque<PendingReply> pending_;  // ordered by due time
};

}  // namespace zel::sim
