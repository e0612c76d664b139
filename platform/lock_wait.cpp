/*
 * Builds the lock-wait messages; every text and format goes through Tr first, and the holder's PID
 * is appended only when it is known.
 */
#include "platform/lock_wait.h"

#include <cstdio>

#include "platform/translation.h"

namespace zel {

namespace {
constexpr char kWaiting[] = "安装目录正被另一个程序使用，等待中…";
constexpr char kHolder[] = "（进程 %ld）";
constexpr char kGaveUp[] = "已等待%d秒，安装目录仍被占用，放弃。";
}  // namespace

std::string LockWaitingText(long holder_pid) {
  std::string text = Tr(kWaiting);
  if (holder_pid > 0) {
    char holder[128];
    // snprintf cuts output that is longer than the buffer.
    std::snprintf(holder, sizeof holder, Tr(kHolder), holder_pid);
    text += holder;
  }
  return text;
}

std::string LockGaveUpText(int seconds) {
  char text[256];
  std::snprintf(text, sizeof text, Tr(kGaveUp), seconds);
  return text;
}

}  // namespace zel
