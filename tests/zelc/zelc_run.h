#pragma once
// Runs the zelc binary of the build tree and collects its exit status and output lines; a fresh demo
// installation per test (made by zelc itself) and a registry file of its own.
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file.h"

namespace zel::test {

struct ZelcResult {
  int status = -1;
  std::vector<std::string> out;
  std::vector<std::string> err;
};

inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// `input` is what the command reads from standard input.
inline ZelcResult RunZelc(const std::vector<std::string>& args, const std::string& input = std::string()) {
  std::vector<std::string> argv_text{std::string(ZEL_INSTALL_DIR) + "/zelc"};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  int in[2], out[2], err[2];
  ZelcResult result;
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return result;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    std::vector<char*> argv;
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // Small inputs fit the pipe; the command reads them when it wants.
  if (!input.empty()) {
    ssize_t written = write(in[1], input.data(), input.size());
    EXPECT_EQ(written, ssize_t(input.size()));
  }
  close(in[1]);
  std::string texts[2];
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  while (open > 0 && poll(fds, 2, 30000) > 0) {
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        texts[i].append(buffer, size_t(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (pollfd& p : fds)
    if (p.fd >= 0) close(p.fd);
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = SplitLines(texts[0]);
  result.err = SplitLines(texts[1]);
  return result;
}

// Every file, link and folder below a folder with its bytes and its modification time (to the
// nanosecond): what a command that only reads must leave as it was.
using Tree = std::map<std::string, std::pair<std::string, int64_t>>;
inline Tree TreeOf(const std::string& folder) {
  Tree tree;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    struct stat st;
    if (lstat(e.path().c_str(), &st) != 0) continue;
    std::string bytes;
    if (S_ISREG(st.st_mode)) ReadFileText(e.path().string(), bytes);
    tree[e.path().string()] = {bytes, int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
  }
  return tree;
}

// "changed P", "removed P" and "made P" for every difference.
inline std::vector<std::string> TreeChanges(const Tree& before, const Tree& after) {
  std::vector<std::string> changes;
  for (const auto& [path, was] : before) {
    auto now = after.find(path);
    if (now == after.end()) {
      changes.push_back("removed " + path);
    } else if (now->second != was) {
      changes.push_back("changed " + path);
    }
  }
  for (const auto& entry : after)
    if (!before.count(entry.first)) changes.push_back("made " + entry.first);
  return changes;
}

// A demo installation below a mkdtemp folder, removed afterwards.
class ZelcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir_template[] = "/tmp/zelc-test-XXXXXX";
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    dir_ = dir_template;
    home_ = dir_ + "/inst";
    setenv("ZEL_REGISTRY", (dir_ + "/registry.ini").c_str(), 1);
    ZelcResult made = RunZelc({"demo-install", home_});
    ASSERT_EQ(made.status, 0) << (made.err.empty() ? "" : made.err[0]);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(dir_, ignored);
  }

  // zelc --home <demo installation> ARGS...
  ZelcResult Zelc(std::vector<std::string> args, const std::string& input = std::string()) const {
    args.insert(args.begin(), {"--home", home_});
    return RunZelc(args, input);
  }

  std::string dir_, home_;
};

}  // namespace zel::test
