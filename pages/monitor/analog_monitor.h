#pragma once
// The analog page (CMonitor_Analog): the analog table of core/analog_display.h read on the link
// worker. Only a model with analog functions is read at all.
#include "core/analog_display.h"
#include "link/link_session.h"

namespace zel {

// On the link worker. The first fill when the page is shown reads ReadAnalogOutputs,
// ReadAnalogInputs, ReadAnalogInputEnable; each later poll ReadAnalogInputs, ReadAnalogInputEnable,
// ReadAnalogOutputs. True when all three succeeded (only then are cells rewritten).
bool ReadAnalogFill(LinkSession& session, AnalogReading& reading);
bool ReadAnalogPoll(LinkSession& session, AnalogReading& reading);

}  // namespace zel
