#pragma once
// The counts of the controller model in use, as the port chooser, the jog popup and the diagnosis
// pages size their rows: the connected controller's, else the chosen model's, else 4 axes, 32 inputs
// and 48 outputs.
#include "settings/model_counts.h"

namespace zel {

struct PageContext;

ControllerCounts CountsInUse(PageContext& context);

}  // namespace zel
