/*
 * Turns the error number from a failed serial-port open into a message built with Tr and TrArgs.
 * For a local device, a permission error is diagnosed by comparing the device's group with the
 * process's current groups and with the groups the user database lists. That comparison tells
 * apart a missing membership, one that needs a new login, and plain denial. Other error numbers
 * map through tables. Network addresses use their own table, and anything unmatched falls back to
 * a generic text carrying the system's description.
 */
#include "platform/serial_access.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/translation.h"

#include "platform/tcp_line.h"

namespace zel {

namespace {

std::string GroupName(gid_t gid) {
  // Uses a fixed 4096-byte buffer. When the lookup fails or the entry does not fit, the numeric
  // gid is shown instead.
  std::vector<char> buf(4096);
  group entry{};
  group* found = nullptr;
  if (getgrgid_r(gid, &entry, buf.data(), buf.size(), &found) == 0 && found && found->gr_name)
    return found->gr_name;
  return std::to_string(gid);
}

// The groups this process runs with now.
bool SessionHasGroup(gid_t gid) {
  // The effective group counts as well as the supplementary list. getgroups(0, nullptr) asks only
  // for the count.
  if (getegid() == gid) return true;
  int count = getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<size_t>(count));
  // The second call may return fewer entries than the first reported, so the loop uses the new
  // count.
  count = getgroups(count, groups.data());
  for (int i = 0; i < count; ++i)
    if (groups[size_t(i)] == gid) return true;
  return false;
}

// The groups the user database gives this user (what a new login would have).
bool UserListedInGroup(gid_t gid) {
  std::vector<char> buf(4096);
  passwd entry{};
  passwd* user = nullptr;
  if (getpwuid_r(geteuid(), &entry, buf.data(), buf.size(), &user) != 0 || !user) return false;
  int count = 64;
  std::vector<gid_t> groups(static_cast<size_t>(count));
  // When 64 slots are too few, getgrouplist stores the needed count in count, and the list is
  // fetched again at that size.
  if (getgrouplist(user->pw_name, user->pw_gid, groups.data(), &count) < 0) {
    groups.resize(size_t(count));
    if (getgrouplist(user->pw_name, user->pw_gid, groups.data(), &count) < 0) return false;
  }
  for (int i = 0; i < count; ++i)
    if (groups[size_t(i)] == gid) return true;
  return false;
}

// Error numbers other than the permission ones; any other is kOther.
struct ErrorRow {
  int error;
  PortOpenProblem problem;
};
// Several error numbers share one problem. A number absent from this table leaves the diagnosis at
// its default.
constexpr ErrorRow kErrors[] = {
    {EBUSY, PortOpenProblem::kInUse},  // held exclusively (TIOCEXCL) by another program
    {EAGAIN, PortOpenProblem::kInUse},  // a lock held by another program
    {ENOENT, PortOpenProblem::kMissing},
    {ENODEV, PortOpenProblem::kMissing},
    {ENXIO, PortOpenProblem::kMissing},
    {ENOTTY, PortOpenProblem::kNotSerial},
};

// %1 the device path, %2 the group.
struct TextRow {
  PortOpenProblem problem;
  const char* text;
};
constexpr TextRow kTexts[] = {
    {PortOpenProblem::kNotInGroup,
     "没有权限打开串口 %1：当前用户不在拥有该设备的用户组“%2”中。请执行 sudo usermod -aG %2 $USER，然后注销并重新登录。"},
    {PortOpenProblem::kLoginAgain, "没有权限打开串口 %1：当前用户已加入用户组“%2”，但要注销并重新登录后才生效。"},
    {PortOpenProblem::kNoPermission, "没有权限打开串口 %1：设备的权限不允许读写。"},
    {PortOpenProblem::kInUse, "串口 %1 正被其他程序使用，请先关闭该程序。"},
    {PortOpenProblem::kMissing, "串口 %1 不存在，请检查连接线和设备。"},
    {PortOpenProblem::kNotSerial, "%1 不是串口设备，请选择串口。"},
};

// A port on a serial device server: %1 the address, %2 the system's text.
struct NetworkTextRow {
  int error;
  const char* text;
};
constexpr NetworkTextRow kNetworkTexts[] = {
    {EINVAL, "地址 %1 格式不对，应为 tcp://主机:端口 或 rfc2217://主机:端口（可加 ?slack=毫秒）。"},
    {ECONNREFUSED, "串口服务器 %1 拒绝连接，请检查端口号和服务器的设置。"},
    {ETIMEDOUT, "连接串口服务器 %1 超时，请检查地址和网络。"},
    {kServerRefusedPortControl, "串口服务器 %1 不支持 RFC 2217 串口控制，请在服务器上启用它或改用 tcp:// 地址。"},
    {kServerDidNotConfirm, "串口服务器 %1 没有确认串口设置（波特率、8N1）。"},
};

}  // namespace

PortOpenDiagnosis DiagnosePortOpenError(const std::string& path, int error) {
  PortOpenDiagnosis d;
  if (error == EACCES || error == EPERM) {
    struct stat st {};
    // Without a stat result the group cannot be named, so the diagnosis is plain denial.
    if (stat(path.c_str(), &st) != 0) {
      d.problem = PortOpenProblem::kNoPermission;
      return d;
    }
    d.group = GroupName(st.st_gid);
    // The order of checks matters. A group the process already holds means the mode bits deny
    // access. A group listed only in the database takes effect at the next login. Otherwise the
    // user must be added. For example, a user listed in the device's group whose session lacks it
    // gets kLoginAgain.
    d.problem = SessionHasGroup(st.st_gid)    ? PortOpenProblem::kNoPermission
                : UserListedInGroup(st.st_gid) ? PortOpenProblem::kLoginAgain
                                               : PortOpenProblem::kNotInGroup;
    return d;
  }
  for (const ErrorRow& row : kErrors)
    if (row.error == error) d.problem = row.problem;
  return d;
}

std::string SystemErrorText(int error) {
  struct Row {
    int error;
    const char* text;
  };
  static constexpr Row kRows[] = {
      {EIO, "输入/输出错误（设备已断开或被拔出）"},
      {ENXIO, "设备不存在或已断开"},
      {ENODEV, "设备不存在"},
      {ENOENT, "找不到设备"},
      {EACCES, "没有访问权限"},
      {EPERM, "操作不被允许"},
      {EBUSY, "设备正被其他程序使用"},
      {EAGAIN, "设备暂时不可用，请稍后再试"},
      {ETIMEDOUT, "操作超时"},
      {EINVAL, "串口不支持此设置"},
      {ENOTTY, "不是串口设备"},
      {EPIPE, "连接已断开"},
      {ECONNREFUSED, "连接被拒绝"},
      {ECONNRESET, "连接被对方断开"},
      {EHOSTUNREACH, "无法到达设备服务器"},
  };
  // Known numbers get their fixed texts passed through Tr; any other number uses strerror.
  for (const Row& row : kRows)
    if (row.error == error) return Tr(row.text);
  return std::strerror(error);
}

std::string DescribePortOpenError(const std::string& path, int error) {
  // Network addresses skip the group diagnosis, because there is no device file to stat.
  if (IsNetworkAddress(path)) {
    for (const NetworkTextRow& row : kNetworkTexts)
      if (row.error == error) return TrArgs(row.text, {path, SystemErrorText(error)});
    return TrArgs("无法连接串口服务器 %1：%2", {path, SystemErrorText(error)});
  }
  const PortOpenDiagnosis d = DiagnosePortOpenError(path, error);
  for (const TextRow& row : kTexts)
    if (row.problem == d.problem) return TrArgs(row.text, {path, d.group});
  return TrArgs("无法打开串口 %1：%2", {path, SystemErrorText(error)});
}

}  // namespace zel
