#pragma once
// The slave devices diagnosis page (CHandSlave) without its window: devices from "\dini", their
// register lists, and the read and write of one slave register through the controller.
#include <cstdint>
#include <string>
#include <vector>

#include "link/commands.h"
#include "settings/slave_device.h"

namespace zel {

class SlavePresenter {
 public:
  static constexpr char kCaption[] =
      "控制器对其他从站的通信诊断，测试时需通过422/485串口连接从站设备。";
  static constexpr int kFirstSlaveAddress = 1;
  static constexpr int kLastSlaveAddress = 247;

  // The radio buttons in page order: discrete input, coil, holding register, input register.
  static constexpr SlaveRegisterKind kKinds[4] = {SlaveRegisterKind::kDiscreteInput, SlaveRegisterKind::kCoil,
                                                  SlaveRegisterKind::kHoldingRegister,
                                                  SlaveRegisterKind::kInputRegister};
  static const char* KindLabel(SlaveRegisterKind kind);
  // The controller's type code: 0 coil, 1 discrete input, 2 holding, 3 input register.
  static uint16_t TypeCode(SlaveRegisterKind kind);
  static bool ReadOnly(SlaveRegisterKind kind);

  explicit SlavePresenter(std::string install_folder);
  const std::vector<std::string>& Devices() const { return devices_; }
  // Reads the device's definition; false when it has no file.
  bool ChooseDevice(const std::string& name);

  struct Register {
    int32_t address = 0;
    uint16_t width = 16;  // a range stepping by 2 holds 32-bit registers
  };
  const std::vector<Register>& Registers(SlaveRegisterKind kind) const { return registers_[size_t(kind)]; }

  struct Request {
    bool send = false;
    std::string line;  // shown at once when nothing is sent
    bool write = false;
    uint16_t slave = 1;
    SlaveRegisterKind kind = SlaveRegisterKind::kCoil;
    uint16_t width = 16;
    uint16_t address = 0;
    bool real = false;  // "单精度浮点型"
    uint32_t data = 0;
  };
  static constexpr char kDataName[] = "数据";
  // Not sent (`line` says why) for a read-only kind or data that is not one number the register holds.
  Request Write(int slave, SlaveRegisterKind kind, const Register& reg, bool real, const std::string& data) const;
  Request Read(int slave, SlaveRegisterKind kind, const Register& reg, bool real) const;
  // Runs the request on the session; the line to add.
  static std::string Run(LinkSession& session, const Request& request);

 private:
  std::string install_folder_;
  std::vector<std::string> devices_;
  std::vector<Register> registers_[4];
};

}  // namespace zel
