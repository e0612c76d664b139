#pragma once
// Fields of a program line that hold another line of the same program (0-based): a jump, a loop's
// first line, a condition's jump, a digital input's jump on detection or time-out. Editing keeps them
// on their instructions when lines come and go; the program check finds the ones that point nowhere.
#include <cstddef>
#include <string>
#include <vector>

#include "core/instruction_record.h"

namespace zel {

struct LineReference {
  Field field;
  const char* what;  // "跳转", as a finding names it
};

// The reference fields `record` uses as its type and actions stand (an input without a jump action
// has none).
std::vector<LineReference> LineReferencesOf(const InstructionRecord& record);

// `record` with every reference to a line in [from, to) moved by `delta` lines (references past the
// program's end stay as they are). False (and `record` as it was) when nothing moves.
bool ShiftLineReferences(InstructionRecord& record, long from, long to, long delta);

// A reference that points into lines [first, first + count): what a delete of those lines strands.
bool ReferencesLinesIn(const InstructionRecord& record, long first, long count, LineReference& hit);

// One finding of the program check, for line `line` (0-based).
struct ProgramFinding {
  size_t line = 0;
  std::string text;         // "第5行：跳转指向第40行，程序只有4行"
  bool loop_order = false;  // a loop whose first line is not before it (the build words that itself)
};
// Every reference that points outside the program, and every loop whose first line is not before it.
std::vector<ProgramFinding> CheckProgramReferences(const std::vector<InstructionRecord>& records);

}  // namespace zel
