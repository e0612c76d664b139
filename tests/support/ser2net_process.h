#pragma once
// Debian's ser2net as a child process of a test: a serial device server on a loopback port in front of
// a device (a zelsim pseudo-terminal), in raw TCP or RFC 2217 (Telnet COM-port control) mode. Its
// configuration, pid file and log live in a temporary folder; it is stopped by a signal to its own
// process id. Where ser2net cannot be started, Start() says why and the test fails on it.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace zel::sim::test {

constexpr const char* kSer2netPaths[] = {"/usr/sbin/ser2net", "/usr/bin/ser2net"};

inline std::string Ser2netPath() {
  for (const char* path : kSer2netPaths)
    if (access(path, X_OK) == 0) return path;
  return {};
}

// A loopback port nobody listens on now.
inline int FreeLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof addr;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) == 0)
    port = ntohs(addr.sin_port);
  close(fd);
  return port;
}

// True once something accepts connections on the loopback port, false at the deadline.
inline bool WaitForListener(int port, std::chrono::milliseconds within) {
  const auto until = std::chrono::steady_clock::now() + within;
  while (std::chrono::steady_clock::now() < until) {
    // /proc/net/tcp lists listening sockets (state 0A) without connecting, which would make ser2net
    // open the device.
    std::ifstream table("/proc/net/tcp");
    std::string line;
    char wanted[16];
    std::snprintf(wanted, sizeof wanted, ":%04X", port);
    while (std::getline(table, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state;
      fields >> slot >> local >> remote >> state;
      if (state == "0A" && local.size() > 5 && local.compare(local.size() - 5, 5, wanted) == 0) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class Ser2netProcess {
 public:
  Ser2netProcess() = default;
  Ser2netProcess(const Ser2netProcess&) = delete;
  Ser2netProcess& operator=(const Ser2netProcess&) = delete;
  ~Ser2netProcess() {
    Stop(SIGKILL);
    if (!folder_.empty()) {
      for (const char* leaf : {"/ser2net.yaml", "/ser2net.pid", "/ser2net.log"}) unlink((folder_ + leaf).c_str());
      rmdir(folder_.c_str());
    }
  }

  // Starts ser2net in front of `device` at `baud`; false with `why` filled when it cannot run.
  bool Start(const std::string& device, bool rfc2217, int baud, std::string& why) {
    rfc2217_ = rfc2217;
    const std::string program = Ser2netPath();
    if (program.empty()) {
      why = "ser2net is not installed (scripts/deps installs it): the tests through a serial device server cannot run";
      return false;
    }
    if (folder_.empty()) {
      char tmpl[] = "/tmp/zel-ser2net-XXXXXX";
      if (!mkdtemp(tmpl)) {
        why = "no temporary folder";
        return false;
      }
      folder_ = tmpl;
    }
    port_ = FreeLoopbackPort();
    std::ofstream config(folder_ + "/ser2net.yaml");
    config << "connection: &zel\n"
           << "  accepter: " << (rfc2217 ? "telnet(rfc2217),tcp,127.0.0.1," : "tcp,127.0.0.1,") << port_ << "\n"
           << "  connector: serialdev," << device << "," << baud << "n81,local\n"
           << "  options:\n"
           << "    kickolduser: true\n";
    config.close();
    const std::vector<std::string> args{program, "-n", "-u", "-c", folder_ + "/ser2net.yaml", "-P",
                                        folder_ + "/ser2net.pid"};
    pid_ = fork();
    if (pid_ == 0) {
      int log = open((folder_ + "/ser2net.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(log, STDOUT_FILENO);
      dup2(log, STDERR_FILENO);
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    if (pid_ < 0 || !WaitForListener(port_, std::chrono::seconds(5))) {
      Stop(SIGKILL);
      why = "ser2net did not start listening on 127.0.0.1:" + std::to_string(port_) + ": " + Log();
      return false;
    }
    return true;
  }

  // Sends `sig` to our child and waits for it.
  void Stop(int sig = SIGTERM) {
    if (pid_ <= 0) return;
    kill(pid_, sig);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  bool Running() const { return pid_ > 0; }
  int port() const { return port_; }
  std::string Address() const {
    return std::string(rfc2217_ ? "rfc2217://" : "tcp://") + "127.0.0.1:" + std::to_string(port_);
  }
  std::string Log() const {
    std::ifstream in(folder_ + "/ser2net.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  bool rfc2217_ = false;
  std::string folder_;
};

}  // namespace zel::sim::test
