#pragma once
// Runs a piece of a test as an ordinary user: a forked child drops from root to the user "nobody"
// (with only the extra groups asked for), does the work and hands back its text through a pipe.
// Root passes every permission check, so the permission paths can only be seen from such a child.
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace zel::test {

inline bool RunningAsRoot() { return geteuid() == 0; }

inline uid_t NobodyUid() {
  passwd* p = getpwnam("nobody");
  return p ? p->pw_uid : 65534;
}
inline gid_t NobodyGid() {
  passwd* p = getpwnam("nobody");
  return p ? p->pw_gid : 65534;
}

// The work's text, or "child failed" when the child could not drop its privileges or died.
inline std::string RunAsNobody(const std::function<std::string()>& work,
                               const std::vector<gid_t>& extra_groups = {}) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return "child failed";
  pid_t pid = fork();
  if (pid == 0) {
    close(pipe_fds[0]);
    if (setgroups(extra_groups.size(), extra_groups.data()) != 0 || setgid(NobodyGid()) != 0 ||
        setuid(NobodyUid()) != 0)
      _exit(3);
    const std::string text = work();
    ssize_t written = write(pipe_fds[1], text.data(), text.size());
    _exit(written == ssize_t(text.size()) ? 0 : 4);
  }
  close(pipe_fds[1]);
  std::string text;
  char buf[512];
  ssize_t n;
  while ((n = read(pipe_fds[0], buf, sizeof buf)) > 0) text.append(buf, size_t(n));
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "child failed";
}

}  // namespace zel::test
