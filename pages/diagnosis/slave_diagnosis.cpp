/*
 * Lists the slave devices found in the installation folder and expands the chosen device's
 * register ranges into one list per register kind. Read and Write build Requests, and Run performs
 * a request on a LinkSession and returns the line to show. kKindRows gives each kind its label,
 * the type code sent, whether it is read-only, and the format of its read line. Write starts from
 * Read's request and adds the read-only and value checks.
 */
#include "pages/diagnosis/slave_diagnosis.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/checked_value.h"
#include "pages/diagnosis/motion_diagnosis.h"
#include "platform/translation.h"

namespace zel {

namespace {

constexpr char kReadOnly[] = "无法进行写操作，选择的寄存器是只读的。";
constexpr char kLinkLost[] = "通信失败！请检查软件是否与控制器断开连接！";

struct KindRow {
  SlaveRegisterKind kind;
  const char* label;
  uint16_t type_code;
  bool read_only;
  const char* read_line;  // "%d" address, then the value
};
constexpr KindRow kKindRows[] = {
    {SlaveRegisterKind::kDiscreteInput, "离散输入寄存器：", 1, true, "离散输入： R-%d = "},
    {SlaveRegisterKind::kCoil, "线圈寄存器：", 0, false, "线圈： R-%d = "},
    {SlaveRegisterKind::kHoldingRegister, "保持寄存器：", 2, false, "保持寄存器： R-%d = "},
    {SlaveRegisterKind::kInputRegister, "输入寄存器：", 3, true, "输入寄存器： R-%d = "},
};

// A kind missing from the table falls back to the discrete input row.
const KindRow& RowOf(SlaveRegisterKind kind) {
  for (const KindRow& row : kKindRows)
    if (row.kind == kind) return row;
  return kKindRows[0];
}

// Status texts of a slave exchange: 1 time-out, 2 checksum error.
const char* StatusText(bool write, int32_t status) {
  // Status 1 means time-out; any other status that reaches this function is reported as a checksum
  // error.
  if (status == 1) return write ? "写数据失败！控制器与从站设备通信超时！" : "读数据失败！控制器与从站设备通信超时！";
  return write ? "写数据失败！控制器与从站设备通信校验错误！" : "读数据失败！控制器与从站设备通信校验错误！";
}

std::string LinkFailure(const LinkSession& session) {
  // When the session has no result text, the generic link-lost notice is shown.
  const std::string text = session.LastResultText();
  return text.empty() ? kLinkLost : text;
}

}  // namespace

const char* SlavePresenter::KindLabel(SlaveRegisterKind kind) { return RowOf(kind).label; }
uint16_t SlavePresenter::TypeCode(SlaveRegisterKind kind) { return RowOf(kind).type_code; }
bool SlavePresenter::ReadOnly(SlaveRegisterKind kind) { return RowOf(kind).read_only; }

SlavePresenter::SlavePresenter(std::string install_folder)
    : install_folder_(std::move(install_folder)), devices_(ListSlaveDevices(install_folder_)) {}

bool SlavePresenter::ChooseDevice(const std::string& name) {
  // Lists are cleared before the path lookup, so a device that cannot be found leaves no registers
  // from the previous one.
  for (auto& list : registers_) list.clear();
  const std::string path = SlaveDeviceFilePath(install_folder_, name);
  if (path.empty()) return false;
  const SlaveDeviceDefinition definition = ReadSlaveDevice(path);
  for (int k = 0; k < kSlaveRegisterKinds; ++k)
    for (const SlaveRegisterRange& range : definition.ranges[size_t(k)]) {
      // A step of 2 marks 32-bit registers; a range 100..104 step 2 yields 100, 102 and 104. Each
      // kind's list stops at 65536 registers.
      const uint16_t width = range.step == 2 ? 32 : 16;
      for (int32_t a = range.first; a <= range.last && registers_[k].size() < 65536; a += range.step)
        registers_[k].push_back({a, width});
    }
  return true;
}

SlavePresenter::Request SlavePresenter::Write(int slave, SlaveRegisterKind kind, const Register& reg, bool real,
                                              const std::string& data) const {
  // Write reuses Read's request, so slave, kind, width, address and real are already set and send
  // starts true.
  Request request = Read(slave, kind, reg, real);
  request.write = true;
  if (ReadOnly(kind)) {
    request.send = false;
    request.line = kReadOnly;
    return request;
  }
  // A whole number the register's width holds, signed or as a bit pattern; an f32 for a real. Anything
  // else would reach the device cut short or clamped.
  const bool wide = reg.width > 16;
  // A real must fit an f32, a wider register 32 bits, and any other 16 bits; negative values and
  // unsigned bit patterns are both accepted.
  const ValueRange range = real   ? ValueRange{-3.4e38, 3.4e38, false, ""}
                           : wide ? ValueRange{-2147483648.0, 4294967295.0, true, ""}
                                  : ValueRange{-32768.0, 65535.0, true, ""};
  double value = 0;
  if (CheckValueText(data, range, value) != ValueCheck::kOk) {
    request.send = false;
    request.line = ValueRefusal(kDataName, range);
    return request;
  }
  if (real) {
    const float f = float(value);
    // For a real, the raw f32 bits are sent rather than a rounded integer.
    std::memcpy(&request.data, &f, sizeof f);
  } else {
    // A negative value goes through int32 to keep its two's complement, so −1 becomes 0xFFFFFFFF.
    request.data = value < 0 ? uint32_t(int32_t(value)) : uint32_t(value);
  }
  return request;
}

SlavePresenter::Request SlavePresenter::Read(int slave, SlaveRegisterKind kind, const Register& reg, bool real) const {
  Request request;
  request.send = true;
  request.slave = uint16_t(slave);
  request.kind = kind;
  request.width = reg.width;
  request.address = uint16_t(reg.address);
  request.real = real;
  return request;
}

std::string SlavePresenter::Run(LinkSession& session, const Request& request) {
  const uint16_t type = TypeCode(request.kind);
  if (request.write) {
    int32_t status = 0;
    // A failed exchange gives the link's failure text, while a nonzero status from the device
    // gives StatusText.
    if (!WriteSlaveRegister(session, request.slave, type, request.width, request.address, request.data, status))
      return LinkFailure(session);
    return status == 0 ? "写数据成功！" : StatusText(true, status);
  }
  SlaveReply reply;
  if (!ReadSlaveRegister(session, request.slave, type, request.width, request.address, reply))
    return LinkFailure(session);
  if (reply.status != 0) return StatusText(false, reply.status);
  char text[128];
  // The label is translated first, then the address is put into it.
  std::snprintf(text, sizeof text, Tr(RowOf(request.kind).read_line), int(request.address));
  std::string line = text;
  const bool real_kind =
      request.kind == SlaveRegisterKind::kHoldingRegister || request.kind == SlaveRegisterKind::kInputRegister;
  // Real decoding applies only to holding and input registers; coils and discrete inputs print as
  // integers even with real set.
  if (request.real && real_kind) {
    float f = 0;
    std::memcpy(&f, &reply.value, sizeof f);
    std::snprintf(text, sizeof text, "%0.4lf", double(f));
  } else {
    // Non-real values print as signed 32-bit, so 0xFFFF stays 65535 but 0xFFFFFFFF prints as −1.
    std::snprintf(text, sizeof text, "%d", int32_t(reply.value));
  }
  return line + text;
}

}  // namespace zel
