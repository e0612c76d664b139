#pragma once
// The gantry coupling's axis rule, shared by the gantry instruction dialog and the gantry diagnosis
// page: the slave's controller axis number is exactly one below the master's.
#include "settings/factory_settings.h"

namespace zel {

inline constexpr char kGantryNeighboursText[] =
    "    需要相邻的2个轴作为主从轴，且从动轴需小于主动轴的轴号！\r\n"
    "    注意：轴号不是轴名称，轴名称对应的轴号在厂家设置中设置。";

// Axes are system axes 0..15; their controller axis numbers come from the factory settings.
inline bool GantryAxesAdjacent(const UsuaSection& usua, int master, int slave) {
  if (master < 0 || master >= kAxisCount || slave < 0 || slave >= kAxisCount) return false;
  return usua.axis[size_t(slave)].axisMap + 1 == usua.axis[size_t(master)].axisMap;
}

}  // namespace zel
