// Line references of a program (jumps, a loop's first line, a condition's jump, an input's jumps)
// stay on their instructions while lines are inserted, pasted, deleted, cut, undone and redone; a
// reference into deleted lines is reported, and the program check finds references that point nowhere.
#include "core/line_references.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/program_lines.h"

namespace zel {
namespace {

InstructionRecord Delay(double seconds) {
  InstructionRecord r(code::kDelay);
  r.SetReal(Field::kDelaySeconds, seconds);
  return r;
}

InstructionRecord With(int type, std::vector<std::pair<Field, int64_t>> fields) {
  InstructionRecord r(type);
  for (const auto& [field, value] : fields) r.SetInt(field, value);
  return r;
}

// 0 delay 0        <- the loop's first line
// 1 input: on detection jump to line 4 (0-based), time-out action 0 (no jump)
// 2 loop from line 0
// 3 condition: jump to line 5
// 4 jump to line 5
// 5 delay 5
std::vector<InstructionRecord> Records() {
  return {Delay(0),
          With(code::kInput, {{Field::kInputDetectAction, 3}, {Field::kInputDetectLine, 4}, {Field::kInputTimeoutLine, 1}}),
          With(code::kLoop, {{Field::kLoopStartLine, 0}, {Field::kLoopCount, 2}}),
          With(code::kIfVariable, {{Field::kIfAction, 1}, {Field::kIfLine, 5}}),
          With(code::kJump, {{Field::kJumpLine, 5}}),
          Delay(5)};
}

// An instruction of the fixture by what sets it apart: its type, and a delay's seconds.
std::string Identity(const InstructionRecord& r) {
  return std::to_string(r.Type()) + (r.Type() == code::kDelay ? "/" + std::to_string(r.Real(Field::kDelaySeconds)) : "");
}

// What each reference points at: (the referring line's type, field) -> the instruction it names.
using Pointees = std::map<std::pair<int, Field>, std::string>;
Pointees PointeesOf(const ProgramLines& lines) {
  Pointees out;
  for (size_t i = 0; i < lines.Count(); ++i)
    for (const LineReference& ref : LineReferencesOf(lines.Line(i).record)) {
      const int64_t target = lines.Line(i).record.Int(ref.field);
      if (target >= 0 && size_t(target) < lines.Count())
        out[{lines.Line(i).record.Type(), ref.field}] = Identity(lines.Line(size_t(target)).record);
    }
  return out;
}

bool Holds(const ProgramLines& lines, const std::string& identity) {
  for (size_t i = 0; i < lines.Count(); ++i)
    if (Identity(lines.Line(i).record) == identity) return true;
  return false;
}

TEST(LineReferences, EveryEditKeepsEachReferenceOnItsInstruction) {
  const std::vector<ProgramLine> two_delays = {{Delay(70), {}}, {Delay(71), {}}};
  struct Case {
    const char* what;
    std::function<bool(ProgramLines&)> edit;
    std::vector<std::string> stranded;
  } cases[] = {
      {"insert above the jump", [](ProgramLines& l) { l.SelectRow(4); return l.InsertBeforeSelected(); }, {}},
      {"insert above everything", [](ProgramLines& l) { l.SelectRow(0); return l.InsertBeforeSelected(); }, {}},
      {"insert below the jump", [](ProgramLines& l) { l.SelectRow(5); return l.InsertBeforeSelected(); }, {}},
      {"append", [](ProgramLines& l) { return l.Append(); }, {}},
      {"paste above the condition", [&](ProgramLines& l) { return l.InsertLines(3, two_delays); }, {}},
      {"delete the input (above the targets)", [](ProgramLines& l) { l.SelectRow(1); return l.DeleteSelected(); }, {}},
      {"delete the last target",
       [](ProgramLines& l) { l.SelectRow(5); return l.DeleteSelected(); },
       {"第4行的条件判断指向被删除的行", "第5行的跳转指向被删除的行"}},
      {"cut the loop's first line and the input",
       [](ProgramLines& l) { return l.RemoveLines(0, 2); },
       {"第1行的循环指向被删除的行"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramLines lines(100);
    lines.Load(Records(), {});
    const std::vector<InstructionRecord> loaded = lines.Records();
    Pointees before = PointeesOf(lines);
    ASSERT_TRUE(c.edit(lines));
    EXPECT_EQ(lines.StrandedReferences(), c.stranded);
    const Pointees after = PointeesOf(lines);
    for (const auto& [key, pointee] : before) {
      // A reference whose own line or whose instruction went with the deleted lines.
      if (!Holds(lines, Identity(InstructionRecord(key.first))) && key.first != code::kDelay && !after.count(key)) continue;
      if (!Holds(lines, pointee)) continue;
      ASSERT_TRUE(after.count(key)) << key.first;
      EXPECT_EQ(after.at(key), pointee) << "type " << key.first << " moved off its instruction";
    }
    // Undo brings back every line as loaded, references included; redo the edit again.
    ASSERT_TRUE(lines.Undo());
    EXPECT_EQ(lines.Records(), loaded);
    ASSERT_TRUE(lines.Redo());
    EXPECT_EQ(PointeesOf(lines), after);
  }
}

TEST(LineReferences, AReferencePastTheEndStaysAndAJumpNowhereIsFound) {
  ProgramLines lines(100);
  std::vector<InstructionRecord> records = Records();
  records[4].SetInt(Field::kJumpLine, 39);  // 跳转(40) in a 6-line program
  lines.Load(records, {});
  lines.SelectRow(0);
  ASSERT_TRUE(lines.InsertBeforeSelected());
  EXPECT_EQ(lines.Line(5).record.Int(Field::kJumpLine), 39);

  EXPECT_TRUE(CheckProgramReferences(Records()).empty());
  std::vector<InstructionRecord> bad = Records();
  bad[4].SetInt(Field::kJumpLine, 39);
  bad[2].SetInt(Field::kLoopStartLine, 2);
  bad[1].SetInt(Field::kInputTimeoutAction, 3);  // its time-out line 1 is in the program
  bad[3].SetInt(Field::kIfAction, 0);             // a call, not a jump: its line field means nothing
  bad[3].SetInt(Field::kIfLine, -7);
  std::vector<std::string> texts;
  for (const ProgramFinding& f : CheckProgramReferences(bad)) texts.push_back(f.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"第3行：循环的开始行第3行不在循环之前", "第5行：跳转指向第40行，程序只有6行"}));
}

}  // namespace
}  // namespace zel
