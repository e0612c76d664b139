#include "platform/serial_access.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace zel {

namespace {

std::string GroupName(gid_t gid) {
  std::vector<char> buf(4096);
  group entry{};
  group* found = nullptr;
  if (getgrgid_r(gid, &entry, buf.data(), buf.size(), &found) == 0 && found && found->gr_name)
    return found->gr_name;
  return std::to_string(gid);
}

// The groups this process runs with now.
bool SessionHasGroup(gid_t gid) {
  if (getegid() == gid) return true;
  int count = getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<size_t>(count));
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
  if (getgrouplist(user->pw_name, user->pw_gid, groups.data(), &count) < 0) {
    groups.resize(size_t(count));
    if (getgrouplist(user->pw_name, user->pw_gid, groups.data(), &count) < 0) return false;
  }
  for (int i = 0; i < count; ++i)
    if (groups[size_t(i)] == gid) return true;
  return false;
}

std::string Fill(const char* format, const std::string& a, const std::string& b = std::string(),
                 const std::string& c = std::string()) {
  std::string text = format;
  const std::string* values[] = {&a, &b, &c};
  for (const std::string* value : values) {
    size_t at = text.find("%s");
    if (at == std::string::npos) break;
    text.replace(at, 2, *value);
  }
  return text;
}

}  // namespace

PortOpenDiagnosis DiagnosePortOpenError(const std::string& path, int error) {
  PortOpenDiagnosis d;
  switch (error) {
    case EACCES:
    case EPERM: {
      struct stat st {};
      if (stat(path.c_str(), &st) != 0) {
        d.problem = PortOpenProblem::kNoPermission;
        return d;
      }
      d.group = GroupName(st.st_gid);
      if (SessionHasGroup(st.st_gid))
        d.problem = PortOpenProblem::kNoPermission;
      else if (UserListedInGroup(st.st_gid))
        d.problem = PortOpenProblem::kLoginAgain;
      else
        d.problem = PortOpenProblem::kNotInGroup;
      return d;
    }
    case EBUSY:
    case EAGAIN:  // a lock held by another program
      d.problem = PortOpenProblem::kInUse;
      return d;
    case ENOENT:
    case ENODEV:
    case ENXIO:
      d.problem = PortOpenProblem::kMissing;
      return d;
    default:
      d.problem = PortOpenProblem::kOther;
      return d;
  }
}

std::string DescribePortOpenError(const std::string& path, int error) {
  const PortOpenDiagnosis d = DiagnosePortOpenError(path, error);
  switch (d.problem) {
    case PortOpenProblem::kNotInGroup:
      return Fill("没有权限打开串口 %s：当前用户不在拥有该设备的用户组“%s”中。"
                  "请执行 sudo usermod -aG %s $USER，然后注销并重新登录。",
                  path, d.group, d.group);
    case PortOpenProblem::kLoginAgain:
      return Fill("没有权限打开串口 %s：当前用户已加入用户组“%s”，但要注销并重新登录后才生效。", path, d.group);
    case PortOpenProblem::kNoPermission:
      return Fill("没有权限打开串口 %s：设备的权限不允许读写。", path);
    case PortOpenProblem::kInUse:
      return Fill("串口 %s 正被其他程序使用，请先关闭该程序。", path);
    case PortOpenProblem::kMissing:
      return Fill("串口 %s 不存在，请检查连接线和设备。", path);
    case PortOpenProblem::kOther:
      break;
  }
  return Fill("无法打开串口 %s：%s", path, std::strerror(error));
}

}  // namespace zel
