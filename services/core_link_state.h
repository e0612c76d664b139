#pragma once
// Hands what a link session learns on to the program model's link state, which the encoders, the
// extension dialogs and new arc records read (connected model, firmware, last axis positions).
// A program's wiring makes one per session it connects.
#include "link/link_session.h"

namespace zel {

class CoreLinkStatePublisher : public LinkObserver {
 public:
  void LinkChanged(bool connected, const ControllerIdentity& identity) override;
  void PortError(const std::string&) override {}
  void AxisPulsePositionsRead(const std::array<int32_t, 16>& pulses) override;
};

}  // namespace zel
