#include "services/device_info.h"

#include "link/connection.h"

namespace zel {

std::vector<std::pair<std::string, std::string>> DeviceInfoLines(const LinkSession& session,
                                                                  const ControllerModel* model) {
  ControllerModel none;
  const ControllerModel& m = model ? *model : none;
  const ControllerIdentity identity = session.Identity();
  return {
      {"控制器型号：", ModelName(ConnectedModelId(session))},
      {"最大可控轴数：", std::to_string(m.axes)},
      {"开关量输入端口数：", std::to_string(m.inputs)},
      {"开关量输出端口数：", std::to_string(m.outputs)},
      {"模拟量输入通道数：", std::to_string(m.analogInputs)},
      {"模拟量输出通道数：", std::to_string(m.analogOutputs)},
      {"PWM通道数：", std::to_string(m.pwmOutputs)},
      {"控制器版本：", FirmwareVersionText(identity.firmware)},
      {"更新日期：", FirmwareDateText(identity.date)},
  };
}

}  // namespace zel
