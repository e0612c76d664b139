#pragma once
// Fields of a program line that hold another line of the same program (0-based): a jump, a loop's
// first line, a condition's jump, a digital input's jump on detection or time-out. Editing keeps them
// on their instructions when lines come and go; the program check finds the ones that point nowhere.
#include <cstddef>
#include <functional>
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

// `record` of a block of `count` lines copied from line `origin` and put in before line `at`: a
// reference into the block goes to the block's own copy of that line; with `same_program`, one out of
// the block stays on its instruction, which moves by `count` when it is at or after `at`.
void PlaceBlockReferences(InstructionRecord& record, long origin, long count, long at, bool same_program);

// A reference that points into lines [first, first + count): what a delete of those lines strands.
bool ReferencesLinesIn(const InstructionRecord& record, long first, long count, LineReference& hit);

// One finding of the program check, for line `line` (0-based).
struct ProgramFinding {
  size_t line = 0;
  std::string text;      // "第5行：跳转指向第40行，程序只有4行"
  bool warning = false;  // shown, but the program still builds
};

// Whether a program of this name can be called (its file is there).
using ProgramExists = std::function<bool(const std::string& name)>;

// The program check, line by line: every reference that points outside the program, every loop whose
// first line is not before it, and (with `exists`) every program called, started by a timer or by a
// condition that is not there. All are errors.
std::vector<ProgramFinding> CheckProgram(const std::vector<InstructionRecord>& records, const ProgramExists& exists = {});

// "第3行：…" findings one per line, in line order.
std::string FindingsText(const std::vector<ProgramFinding>& findings);

}  // namespace zel
