#pragma once
// The controller's end of the serial line: a pseudo-terminal in raw mode. The simulator keeps the
// slave side open itself, so a client may open and close the line any number of times without the
// master seeing a hang-up.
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
  const std::string& slave_path() const { return slave_path_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string slave_path_;
};

}  // namespace zel::sim
