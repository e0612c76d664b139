#pragma once
// What the programs say while they wait on a lock of the installation that another program holds
// (the build lock in tmp/, the settings folder, the registry): after a second that they wait, naming
// the holder when it can be read, and that they gave up after the stated time.
#include <string>

namespace zel {

// How long the editor and the command-line tool wait before they give up (zelc --wait changes it).
constexpr int kDefaultLockWaitSeconds = 60;

// "安装目录正被另一个程序使用，等待中…", with "（进程 N）" when the holder is known (pid > 0).
std::string LockWaitingText(long holder_pid);
// "已等待N秒，安装目录仍被占用，放弃。"
std::string LockGaveUpText(int seconds);

}  // namespace zel
