#pragma once
// The editor's changed flags, shared by the main window and the pages that edit programs and settings.
#include <cstdint>

namespace zel {

enum ChangedFlag : uint16_t {
  kProgramModified = 1u << 0,
  kPasswordChanged = 1u << 1,
  kBindingsChanged = 1u << 2,
  kInstructionNamesChanged = 1u << 3,
  kFactoryInfoChanged = 1u << 4,
  kVariableAliasesChanged = 1u << 5,
};

bool IsChanged(ChangedFlag flag);
void SetChanged(ChangedFlag flag, bool on = true);
// Clears every flag but those in `keep`.
void ClearChangedFlags(uint16_t keep = 0);

}  // namespace zel
