#pragma once
// The controller's end of the serial line: a pseudo-terminal in raw mode. The slave side is left to
// the client: holding it open ourselves would keep a client's exclusive-use flag set after it closes
// the line, so that it could not open it again. While no client has the line open the master reports
// a hang-up; an inotify watch tells when a client opens the slave again.
#include <string>

namespace zel::sim {

class PseudoTerminal {
 public:
  PseudoTerminal() = default;
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  ~PseudoTerminal() { Close(); }

  bool Open(std::string& error);
  void Close();
  bool IsOpen() const { return master_ >= 0; }
  int master() const { return master_; }
  // Readable when the slave device has been opened (inotify IN_OPEN); -1 when unavailable.
  int open_watch() const { return watch_; }
  void DrainOpenWatch();
  const std::string& slave_path() const { return slave_path_; }

 private:
  int master_ = -1;
  int watch_ = -1;
  std::string slave_path_;
};

}  // namespace zel::sim
