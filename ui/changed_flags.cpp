/*
 * Holds the changed flags as bits of one word, set, cleared and tested by mask.
 */
#include "ui/changed_flags.h"

namespace zel {
namespace {
uint16_t g_changed = 0;  // window thread only
}

bool IsChanged(ChangedFlag flag) { return (g_changed & flag) != 0; }

void SetChanged(ChangedFlag flag, bool on) {
  if (on) {
    g_changed = uint16_t(g_changed | flag);
  } else {
    g_changed = uint16_t(g_changed & ~flag);
  }
}

// The default keep of 0 clears all.
void ClearChangedFlags(uint16_t keep) { g_changed = uint16_t(g_changed & keep); }

}  // namespace zel
