#pragma once
// Runs zelsim beside a test: starts it with a control socket, reads the pseudo-terminal path from
// its first output line, talks to its control channel, and stops it again.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/zelsim_process.h"

namespace zel::test {

class SimProcess {
 public:
  SimProcess() = default;
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;
  ~SimProcess() { Stop(); }

  // Starts zelsim with the extra options; false (with a reason in error()) when it does not come up.
  bool Start(const std::vector<std::string>& options = {}) {
    char dir_template[] = "/tmp/zelsim-test-XXXXXX";
    if (!mkdtemp(dir_template)) return Fail("mkdtemp");
    dir_ = dir_template;
    control_path_ = dir_ + "/control";
    std::vector<std::string> args{"--control", control_path_};
    args.insert(args.end(), options.begin(), options.end());
    pid_ = zel::sim::test::SpawnZelsim(args, false, stdout_fd_);
    if (pid_ < 0) return Fail("fork");
    pty_path_ = zel::sim::test::ReadFirstLine(stdout_fd_, 10000);
    if (pty_path_.empty()) return Fail("zelsim printed no path");
    // The control socket exists once the path is printed.
    control_fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, control_path_.c_str(), sizeof addr.sun_path - 1);
    if (connect(control_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return Fail("control socket");
    return true;
  }

  // One control command; returns its answer line without the line break.
  std::string Control(const std::string& command) {
    std::string text = command + "\n";
    if (write(control_fd_, text.data(), text.size()) != ssize_t(text.size())) return "err write";
    std::string answer;
    char c;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
      pollfd p{control_fd_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      if (read(control_fd_, &c, 1) != 1) break;
      if (c == '\n') return answer;
      answer += c;
    }
    return "err no answer";
  }

  // "ok <value>" → value.
  std::string Value(const std::string& command) {
    std::string answer = Control(command);
    return answer.compare(0, 3, "ok ") == 0 ? answer.substr(3) : answer == "ok" ? "" : "!" + answer;
  }
  long Number(const std::string& command) { return std::strtol(Value(command).c_str(), nullptr, 0); }

  void Stop() {
    if (pid_ > 0) {
      if (control_fd_ >= 0) Control("quit");
      // Our own child only: wait a moment for it to end, then stop it by its id.
      for (int i = 0; i < 50 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (waitpid(pid_, nullptr, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
      }
      pid_ = -1;
    }
    if (control_fd_ >= 0) close(control_fd_);
    if (stdout_fd_ >= 0) close(stdout_fd_);
    control_fd_ = stdout_fd_ = -1;
    if (!dir_.empty()) {
      unlink(control_path_.c_str());
      rmdir(dir_.c_str());
      dir_.clear();
    }
  }

  const std::string& pty_path() const { return pty_path_; }
  const std::string& error() const { return error_; }

 private:
  bool Fail(const std::string& why) {
    error_ = why;
    return false;
  }
  pid_t pid_ = -1;
  int stdout_fd_ = -1;
  int control_fd_ = -1;
  std::string dir_, control_path_, pty_path_, error_;
};

}  // namespace zel::test
