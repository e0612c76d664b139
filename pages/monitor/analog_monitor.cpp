/*
 * Two read sequences for the analog page, fill and poll, that differ only in order. && stops at
 * the first failed read and skips the rest.
 */
#include "pages/monitor/analog_monitor.h"

#include "link/commands.h"

namespace zel {

bool ReadAnalogFill(LinkSession& s, AnalogReading& r) {
  return ReadAnalogOutputs(s, r.outputs) && ReadAnalogInputs(s, r.inputs) && ReadAnalogInputEnable(s, r.input_enable);
}

bool ReadAnalogPoll(LinkSession& s, AnalogReading& r) {
  return ReadAnalogInputs(s, r.inputs) && ReadAnalogInputEnable(s, r.input_enable) && ReadAnalogOutputs(s, r.outputs);
}

}  // namespace zel
