/*
 * Keeps the link state and the last axis pulse positions in file-local globals behind one mutex;
 * each getter returns a copy and each setter replaces the whole value while holding the lock.
 */
#include "core/link_state.h"

#include <mutex>

namespace zel {

namespace {
std::mutex g_mutex;
LinkState g_state;
std::array<int32_t, 16> g_pulses{};
}  // namespace

LinkState CurrentLinkState() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_state;
}

void SetLinkState(const LinkState& state) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_state = state;
}

std::array<int32_t, 16> LastAxisPulsePositions() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_pulses;
}

void SetLastAxisPulsePositions(const std::array<int32_t, 16>& pulses) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_pulses = pulses;
}

}  // namespace zel
