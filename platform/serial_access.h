#pragma once
// Why a serial port did not open, in words a user can act on: a device owned by a group the user is
// not in (and how to join it), a port held by another program, a port that is not there.
#include <string>

namespace zel {

enum class PortOpenProblem {
  kNotInGroup,     // no permission; the user is not a member of the device's group
  kLoginAgain,     // the user was added to the group, but this session started before that
  kNoPermission,   // no permission although the user's session has the group (the mode forbids it)
  kInUse,          // another program holds the port
  kMissing,        // no such device
  kNotSerial,      // the device is no serial line (a file, /dev/null)
  kOther,          // any other error number
};

struct PortOpenDiagnosis {
  PortOpenProblem problem = PortOpenProblem::kOther;
  std::string group;  // the device's group name (its number when it has no name), for the permission cases
};

// Looks at the device (stat) and this process's user and groups to explain `error`, the errno of a
// failed open of `path`.
PortOpenDiagnosis DiagnosePortOpenError(const std::string& path, int error);

// The diagnosis as one Chinese sentence naming the device, e.g. for EACCES on a "dialout" device:
// the user is not in "dialout" and `sudo usermod -aG dialout $USER` followed by a new login mends it.
std::string DescribePortOpenError(const std::string& path, int error);

// The system's reason for an error code in the suite's language ("输入/输出错误（设备已断开或被拔出）");
// codes without a text of their own give the system's text.
std::string SystemErrorText(int error);

}  // namespace zel
