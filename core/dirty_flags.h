#pragma once
// What the user changed and has not yet saved: one set of flags per workspace, set by the pages and
// settings functions that change something, read by the leave checks, cleared when a group is left or
// its section saved. Safe to read and set from any thread.
#include <atomic>
#include <cstdint>
#include <initializer_list>

namespace zel {

enum class Dirty : uint32_t {
  kProgramModified = 1u << 0,          // the open program differs from its file
  kPasswordChanged = 1u << 1,          // access profiles or installation record to save
  kBindingsChanged = 1u << 2,
  kInstructionNamesChanged = 1u << 3,  // instruction names renamed since their section was written
  kFactoryInfoChanged = 1u << 4,       // display texts to write when the factory group is left
  kVariableAliasesChanged = 1u << 5,
  kFactorySettings = 1u << 6,          // factory settings edited on a page
  kIoRelations = 1u << 7,              // input/output relations of the factory settings edited
  kPortNames = 1u << 8,                // instruction or port names of the system settings edited
};

class DirtyFlags {
 public:
  bool IsSet(Dirty flag) const { return (bits_.load() & uint32_t(flag)) != 0; }
  void Set(Dirty flag, bool on = true) {
    if (on)
      bits_.fetch_or(uint32_t(flag));
    else
      bits_.fetch_and(~uint32_t(flag));
  }
  // Clears every flag but those in `keep`.
  void ClearAllBut(std::initializer_list<Dirty> keep = {}) {
    uint32_t mask = 0;
    for (Dirty flag : keep) mask |= uint32_t(flag);
    bits_.fetch_and(mask);
  }
  bool Any() const { return bits_.load() != 0; }

 private:
  std::atomic<uint32_t> bits_{0};
};

}  // namespace zel
