/*
 * Builds the engine's settings from a machine's factory settings, copying per-axis unit factors,
 * work positions, coordinate-system origins, tool lengths and a home speed.
 */
#include "engine/factory_engine_settings.h"

#include "settings/factory_settings.h"

namespace zel {

EngineSettings EngineSettingsOf(const FactorySettings& factory) {
  EngineSettings s;
  for (int k = 0; k < kEngineAxes; ++k) {
    s.distance[size_t(k)] = factory.usua.axis[size_t(k)].distF;
    s.time[size_t(k)] = factory.usua.axis[size_t(k)].timeF;
  }
  // Presets keep the order of the work positions, so a program's preset n is entry n.
  for (const WorkPosition& position : factory.workpos.pos) {
    std::array<double, kEngineAxes> p{};
    for (int k = 0; k < kEngineAxes; ++k) p[size_t(k)] = position.a[size_t(k)];
    s.presets.push_back(p);
  }
  // Programs number the coordinate systems from 0; the settings keep them from entry 1 on.
  for (size_t n = 1; n < factory.coord.coord.size(); ++n) {
    std::array<double, kEngineAxes> origin{};
    for (int k = 0; k < kEngineAxes; ++k) origin[size_t(k)] = factory.coord.coord[n].a[size_t(k)];
    s.coordinate_origins.push_back(origin);
  }
  s.tool_lengths.assign(factory.recoup.recoupH.begin(), factory.recoup.recoupH.end());
  // The engine carries one home speed, so axis 0's value stands for every axis.
  s.home_speed = factory.vel.axis[0].velhomeH;
  return s;
}

}  // namespace zel
