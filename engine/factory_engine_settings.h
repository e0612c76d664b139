#pragma once
// What the engine takes from a machine's factory settings: units, work positions, coordinate systems
// and tool lengths.
#include "engine/engine.h"

namespace zel {

struct FactorySettings;

EngineSettings EngineSettingsOf(const FactorySettings& factory);

}  // namespace zel
