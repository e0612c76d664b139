#pragma once
// A workspace as a machine builder leaves it: the analog model chosen, names of coordinate systems,
// preset positions, tool offsets and variables, axes that may home, the delivered follow targets and
// register catalogue, and one slave device in dini/.
#include <fstream>
#include <string>

#include "platform/paths.h"
#include "platform/text.h"
#include "services/workspace.h"
#include "settings/catalogues.h"
#include "settings/factory_settings.h"
#include "settings/system_settings.h"
#include "tests/ui/ui_fixture.h"

namespace zel::test {

inline constexpr int32_t kMachineModel = 0x804A;  // four axes with analog and PWM channels

inline void FillMachineWorkspace(Workspace& ws, const TempInstallation& inst) {
  ws.Models().Load(inst.Path("data/sd8.isd"));
  LoadFollowTargets(std::string(ZEL_SOURCE_DIR) + "/data/sd5.isd", ws.Follow());
  ws.Registers().Load(std::string(ZEL_SOURCE_DIR) + "/data/sd6.isd");
  ws.System().devType = kMachineModel;
  ws.Program().model = kMachineModel;
  FactorySettings& f = ws.Factory();
  f.coord.coord[1].name = "机床坐标";
  f.workpos.pos[0].name = "上料位";
  f.workpos.pos[1].name = "下料位";
  f.workpos.pos[2].name = "换刀位";
  f.recoup.recoupHName[2] = "钻头";
  for (int k = 0; k < 4; ++k) f.home.axis[size_t(k)].homeAxis = 1;
  ws.System().gvarName[10] = "计数";
  ws.System().gvarName[600] = "速度";
  MakeFolder(inst.Folder() + "/save");
  MakeFolder(inst.Folder() + "/dini");
  std::ofstream(inst.Folder() + "/dini/伺服驱动器.ini")
      << ToGbk("[COIL]\r\nnum=1\r\nC_0=(1,8)\r\n[Hold_REG]\r\nnum=1\r\nHR_0=(100,110) 2\r\n");
}

}  // namespace zel::test
