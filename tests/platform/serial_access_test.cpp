// The reasons a serial port does not open, seen from an ordinary user's process on a real device
// node (a pseudo-terminal slave) whose owner, group and mode the test sets.
#include "platform/serial_access.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>

#include <cstring>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "tests/support/unprivileged.h"

namespace zel {
namespace {

using test::RunAsNobody;

// A device group an ordinary user is not in: "dialout" where the system has it, else "tty".
gid_t DeviceGroup(std::string& name) {
  for (const char* candidate : {"dialout", "tty"}) {
    if (group* g = getgrnam(candidate)) {
      name = candidate;
      return g->gr_gid;
    }
  }
  name.clear();
  return 0;
}

class PortAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::RunningAsRoot()) GTEST_SKIP() << "needs root to hand a device to another user";
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    slave_ = ptsname(master_);
    gid_ = DeviceGroup(group_);
    ASSERT_FALSE(group_.empty());
  }
  void TearDown() override {
    if (held_ >= 0) close(held_);
    if (master_ >= 0) close(master_);
  }

  // The device as a serial port is usually delivered: root's, read and write for its group.
  void Deliver(mode_t mode) {
    ASSERT_EQ(chown(slave_.c_str(), 0, gid_), 0);
    ASSERT_EQ(chmod(slave_.c_str(), mode), 0);
  }

  // Opens the device as "nobody" with `groups` and describes the failure ("opened" when it opened).
  std::string OpenAsNobody(const std::vector<gid_t>& groups = {}) {
    const std::string path = slave_;
    return RunAsNobody(
        [path] {
          int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
          if (fd >= 0) {
            close(fd);
            return std::string("opened");
          }
          const int error = errno;
          const PortOpenDiagnosis d = DiagnosePortOpenError(path, error);
          return std::to_string(int(d.problem)) + "|" + d.group + "|" + DescribePortOpenError(path, error);
        },
        groups);
  }

  static std::string Expect(PortOpenProblem problem, const std::string& group, const std::string& text) {
    return std::to_string(int(problem)) + "|" + group + "|" + text;
  }

  int master_ = -1;
  int held_ = -1;
  std::string slave_;
  std::string group_;
  gid_t gid_ = 0;
};

TEST_F(PortAccessTest, UserOutsideTheDeviceGroupIsToldToJoinIt) {
  Deliver(0660);
  EXPECT_EQ(OpenAsNobody(),
            Expect(PortOpenProblem::kNotInGroup, group_,
                   "没有权限打开串口 " + slave_ + "：当前用户不在拥有该设备的用户组“" + group_ +
                       "”中。请执行 sudo usermod -aG " + group_ + " $USER，然后注销并重新登录。"));
  // Joining the group is indeed the remedy.
  EXPECT_EQ(OpenAsNobody({gid_}), "opened");
}

TEST_F(PortAccessTest, GroupMemberRefusedByTheModeIsNotSentToJoinTheGroup) {
  Deliver(0600);
  EXPECT_EQ(OpenAsNobody({gid_}), Expect(PortOpenProblem::kNoPermission, group_,
                                         "没有权限打开串口 " + slave_ + "：设备的权限不允许读写。"));
}

TEST_F(PortAccessTest, PortHeldExclusivelyByAnotherProgramSaysItIsInUse) {
  Deliver(0666);
  held_ = open(slave_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(held_, 0);
  ASSERT_EQ(ioctl(held_, TIOCEXCL), 0);  // as the suite's own serial port holds a line
  EXPECT_EQ(OpenAsNobody(), Expect(PortOpenProblem::kInUse, "",
                                   "串口 " + slave_ + " 正被其他程序使用，请先关闭该程序。"));
}

TEST(PortOpenErrorText, MissingDeviceAndOtherErrors) {
  const std::string missing = "/dev/zelworks-no-such-port";
  ASSERT_NE(access(missing.c_str(), F_OK), 0);
  const std::string odd = "/dev/zel%2port%1";  // a name is shown as it is, never filled in
  struct Case {
    std::string path;
    int error;
    PortOpenProblem problem;
    std::string text;
  } cases[] = {
      {missing, ENOENT, PortOpenProblem::kMissing, "串口 " + missing + " 不存在，请检查连接线和设备。"},
      {odd, ENOENT, PortOpenProblem::kMissing, "串口 /dev/zel%2port%1 不存在，请检查连接线和设备。"},
      {missing, EIO, PortOpenProblem::kOther, "无法打开串口 " + missing + "：输入/输出错误（设备已断开或被拔出）"},
      {"/dev/null", ENOTTY, PortOpenProblem::kNotSerial, "/dev/null 不是串口设备，请选择串口。"},
      // A code without a text of its own keeps the system's.
      {missing, EDOM, PortOpenProblem::kOther, "无法打开串口 " + missing + "：" + std::strerror(EDOM)},
      // No device to look at: still a permission problem, without a group to name.
      {missing, EACCES, PortOpenProblem::kNoPermission, "没有权限打开串口 " + missing + "：设备的权限不允许读写。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DiagnosePortOpenError(c.path, c.error).problem, c.problem);
    EXPECT_EQ(DescribePortOpenError(c.path, c.error), c.text);
  }
}

}  // namespace
}  // namespace zel
