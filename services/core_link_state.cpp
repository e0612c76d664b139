/*
 * Forwards link events into the model's link state: the whole state on each connection change, and
 * the sixteen axis pulse positions on each read.
 */
#include "services/core_link_state.h"

#include "core/link_state.h"

namespace zel {

void CoreLinkStatePublisher::LinkChanged(bool connected, const ControllerIdentity& identity) {
  LinkState state;
  state.connected = connected;
  // The model id is zeroed when disconnected, but firmware and date are copied either way.
  state.model_id = uint16_t(connected ? identity.model_id : 0);
  state.firmware = identity.firmware;
  state.firmware_date = identity.date;
  SetLinkState(state);
}

void CoreLinkStatePublisher::AxisPulsePositionsRead(const std::array<int32_t, 16>& pulses) {
  SetLastAxisPulsePositions(pulses);
}

}  // namespace zel
