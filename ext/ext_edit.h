#pragma once
// Editing an extension instruction line through its library's own dialog: the library is loaded, given
// the line's data, shows its dialog, and hands back the working file path, the rate, its info records
// and its other-data block, which replace the line's. The library is unloaded at the end of every edit.
#include <cstdint>

#include "core/instruction_record.h"
#include "core/program_file.h"
#include "ext/ext_registry.h"

namespace zel {

enum class EditResult : int {
  kOk = 0,
  kNotRegistered = 1,  // no library registered for the line's code
  kLibraryFailed = 2,  // the library does not load, lacks an export, or hands back data a line cannot hold
  kInitFailed = 3,     // ZEL_Ext_Init returned 0
  kCancelled = 4,      // the dialog was cancelled
};

// The theme colours handed to ZEL_Ext_SetColor (0x00BBGGRR): dark blue RGB(3, 78, 141), yellow
// RGB(250, 240, 0), near white RGB(250, 250, 250).
inline constexpr uint32_t kExtColourDarkBlue = 0x008D4E03;
inline constexpr uint32_t kExtColourYellow = 0x0000F0FA;
inline constexpr uint32_t kExtColourNearWhite = 0x00FAFAFA;

// Limits on what a library hands back; beyond them the edit fails with kLibraryFailed and the line
// stays as it was. A line's program could never hold more records than a program has lines.
inline constexpr int32_t kExtMaxInfoRecords = kProgramLinesMax;
inline constexpr int32_t kExtMaxOtherDataBytes = 64 << 20;

// Edits `record` (an extension line) and its extension data `data`. On any result but kOk both are
// unchanged. `axis_count` is handed to ZEL_Ext_Init (see ChooseExtensionAxisCount).
EditResult EditExtensionLine(const ExtensionRegistry& registry, int axis_count, InstructionRecord& record,
                             ExtensionData& data);

// The axis count a library is given: the connected controller model's, else the model chosen in the
// device dialog, else 4 (a count of 0 means the catalogue does not know the model).
int ChooseExtensionAxisCount(bool connected, int connected_model_axes, int chosen_model_axes);

}  // namespace zel
