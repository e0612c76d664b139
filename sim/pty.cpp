/*
 * Creates the controller's pseudo-terminal. Open makes a master, sets raw 115200 8N1 settings
 * through a short-lived slave descriptor, makes the master non-blocking and watches the slave for
 * opens. Open calls Close first and on every failure, and Close resets both descriptors to -1, so
 * a failed Open leaves nothing open and repeated calls are harmless. DrainOpenWatch empties queued
 * watch events, so the watch then reports only later opens.
 */
#include "sim/pty.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zel::sim {

bool PseudoTerminal::Open(std::string& error) {
  Close();
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    error = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
    Close();
    return false;
  }
  char name[128];
  if (ptsname_r(master_, name, sizeof name) != 0) {
    error = std::string("cannot name the pseudo-terminal: ") + std::strerror(errno);
    Close();
    return false;
  }
  slave_path_ = name;
  int slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios tio{};
  if (slave < 0 || tcgetattr(slave, &tio) != 0) {
    if (slave >= 0) close(slave);
    error = std::string("cannot open ") + name + ": " + std::strerror(errno);
    Close();
    return false;
  }
  // Raw bytes both ways: no echo, no line editing, no CR/LF translation, 8N1.
  cfmakeraw(&tio);
  tio.c_cflag |= CLOCAL | CREAD;
  cfsetispeed(&tio, B115200);
  cfsetospeed(&tio, B115200);
  // The settings stay with the pseudo-terminal after this first opener closes it.
  bool raw = tcsetattr(slave, TCSANOW, &tio) == 0;
  // errno is kept before close(slave), which could overwrite it before the message is built.
  int raw_error = errno;
  close(slave);
  if (!raw) {
    error = std::string("cannot set raw mode: ") + std::strerror(raw_error);
    Close();
    return false;
  }
  watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  // A watch that cannot be made is not an error: open_watch() then returns -1 and the caller must
  // notice opens some other way.
  if (watch_ >= 0 && inotify_add_watch(watch_, name, IN_OPEN) < 0) {
    close(watch_);
    watch_ = -1;
  }
  int flags = fcntl(master_, F_GETFL);
  fcntl(master_, F_SETFL, flags | O_NONBLOCK);
  return true;
}

void PseudoTerminal::Close() {
  if (watch_ >= 0) close(watch_);
  if (master_ >= 0) close(master_);
  watch_ = master_ = -1;
}

void PseudoTerminal::DrainOpenWatch() {
  char buf[512];
  while (watch_ >= 0 && read(watch_, buf, sizeof buf) > 0) {
  }
}

}  // namespace zel::sim
