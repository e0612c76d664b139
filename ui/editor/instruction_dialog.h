#pragma once
// How the editor page opens the dialog of one instruction line, and the axis count an extension
// library is given.
#include <string>

#include "core/instruction_record.h"

class QWidget;

namespace zel {

struct PageContext;

// The instruction dialog of the record's type on a copy of the line; false when cancelled or when the
// type has no dialog yet (the user is told which).
bool RunInstructionDialog(PageContext& context, QWidget* parent, InstructionRecord& record, std::string& comment,
                          int line);

// The connected controller's axis count, else the chosen model's, else 4.
int ExtensionAxisCountOf(PageContext& context);

}  // namespace zel
