/*
 * Builds the connection dialog's label/value lines. The model name comes from the session's
 * connected id, the counts from the catalogue entry, and the firmware version and date from the
 * session's identity.
 */
#include "services/device_info.h"

#include "link/connection.h"
#include "platform/translation.h"

namespace zel {

std::vector<std::pair<std::string, std::string>> DeviceInfoLines(const LinkSession& session,
                                                                  const ControllerModel* model) {
  // A null entry falls back to a default-constructed model, so the counts show its default values.
  ControllerModel none;
  const ControllerModel& m = model ? *model : none;
  const ControllerIdentity identity = session.Identity();
  return {
      {Tr("控制器型号："), ModelName(ConnectedModelId(session))},
      {Tr("最大可控轴数："), std::to_string(m.axes)},
      {Tr("开关量输入端口数："), std::to_string(m.inputs)},
      {Tr("开关量输出端口数："), std::to_string(m.outputs)},
      {Tr("模拟量输入通道数："), std::to_string(m.analogInputs)},
      {Tr("模拟量输出通道数："), std::to_string(m.analogOutputs)},
      {Tr("PWM通道数："), std::to_string(m.pwmOutputs)},
      {Tr("控制器版本："), FirmwareVersionText(identity.firmware)},
      {Tr("更新日期："), FirmwareDateText(identity.date)},
  };
}

}  // namespace zel
