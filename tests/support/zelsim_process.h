#pragma once
// zelsim as a child process of a test: started in a temporary folder with a link and a control
// socket, its line opened through termios, stopped by a signal to its own process id.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace zel::sim::test {

inline std::string ZelsimPath() { return std::string(ZEL_INSTALL_DIR) + "/zelsim"; }

// Starts zelsim with `options`; its standard output comes out of `output` (standard error is dropped
// when `quiet`). The child's process id, or -1.
inline pid_t SpawnZelsim(const std::vector<std::string>& options, bool quiet, int& output) {
  std::vector<std::string> args{ZelsimPath()};
  args.insert(args.end(), options.begin(), options.end());
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    if (quiet) {
      int null = open("/dev/null", O_WRONLY);
      dup2(null, STDERR_FILENO);
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  output = out[0];
  if (pid < 0) close(output);
  return pid;
}

// Reads zelsim's first output line (its pseudo-terminal path) without the line break; "" when none
// came within `timeout_ms`.
inline std::string ReadFirstLine(int fd, int timeout_ms) {
  std::string text;
  char buf[256];
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (text.find('\n') == std::string::npos) {
    int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count());
    pollfd p{fd, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, left) <= 0) return "";
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return "";
    text.append(buf, size_t(n));
  }
  return text.substr(0, text.find('\n'));
}

class ZelsimProcess {
 public:
  ZelsimProcess() = default;
  ZelsimProcess(const ZelsimProcess&) = delete;
  ZelsimProcess& operator=(const ZelsimProcess&) = delete;
  ~ZelsimProcess() {
    Stop(SIGKILL);
    if (!folder_.empty()) {
      unlink(link_path().c_str());
      unlink(control_path().c_str());
      rmdir(folder_.c_str());
    }
  }

  // Starts zelsim with --link and --control in a fresh folder; false when it printed no path.
  bool Start(const std::vector<std::string>& options = {}) {
    if (folder_.empty()) {
      char tmpl[] = "/tmp/zelsim-sim-XXXXXX";
      if (!mkdtemp(tmpl)) return false;
      folder_ = tmpl;
    }
    std::vector<std::string> args{"--link", link_path(), "--control", control_path()};
    args.insert(args.end(), options.begin(), options.end());
    int output = -1;
    pid_ = SpawnZelsim(args, false, output);
    if (pid_ < 0) return false;
    pty_path_ = ReadFirstLine(output, 5000);
    close(output);
    if (pty_path_.empty()) return false;
    return true;
  }

  // Sends `sig` to our child and waits for it; the exit status (or 128 + signal), -1 if not running.
  int Stop(int sig = SIGTERM) {
    if (pid_ <= 0) return -1;
    kill(pid_, sig);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  // One control command over a fresh connection; the answer line without its line break.
  std::string Control(const std::string& command) const {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, control_path().c_str(), sizeof addr.sun_path - 1);
    std::string answer;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
      std::string line = command + "\n";
      if (write(fd, line.data(), line.size()) == ssize_t(line.size())) {
        char c;
        pollfd p{fd, POLLIN, 0};
        while (poll(&p, 1, 5000) > 0 && read(fd, &c, 1) == 1 && c != '\n') answer += c;
      }
    }
    close(fd);
    return answer;
  }

  pid_t pid() const { return pid_; }
  const std::string& pty_path() const { return pty_path_; }
  std::string link_path() const { return folder_ + "/line"; }
  std::string control_path() const { return folder_ + "/control"; }

 private:
  pid_t pid_ = -1;
  std::string folder_;
  std::string pty_path_;
};

// The client end of the line, opened raw like a serial port.
class LineClient {
 public:
  explicit LineClient(const std::string& path) {
    fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    if (fd_ >= 0 && tcgetattr(fd_, &tio) == 0) {
      cfmakeraw(&tio);
      tcsetattr(fd_, TCSANOW, &tio);
    }
  }
  ~LineClient() {
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  int fd() const { return fd_; }

  bool Write(const std::vector<uint8_t>& bytes) {
    return write(fd_, bytes.data(), bytes.size()) == ssize_t(bytes.size());
  }
  // Purges both directions, writes a request and reads its reply up to the first silent gap.
  std::vector<uint8_t> Exchange(const std::vector<uint8_t>& request, int first_byte_ms = 1000, int gap_ms = 30) {
    tcflush(fd_, TCIOFLUSH);
    if (!Write(request)) return {};
    return ReadReply(first_byte_ms, gap_ms);
  }
  std::vector<uint8_t> ReadReply(int first_byte_ms = 1000, int gap_ms = 30) {
    std::vector<uint8_t> reply;
    uint8_t buf[512];
    pollfd p{fd_, POLLIN, 0};
    int wait = first_byte_ms;
    while (poll(&p, 1, wait) > 0 && (p.revents & POLLIN)) {
      ssize_t n = read(fd_, buf, sizeof buf);
      if (n <= 0) break;
      reply.insert(reply.end(), buf, buf + n);
      wait = gap_ms;
    }
    return reply;
  }

 private:
  int fd_ = -1;
};

}  // namespace zel::sim::test
