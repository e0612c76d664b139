/*
 * Finds, moves and checks the instruction fields that hold 0-based line numbers within the same
 * program. LineReferencesOf decides from the type and action which fields are line targets, and
 * the shift, place and lookup functions all go through it. CheckProgram reports targets outside
 * the program, loop starts that are not before their loop, and called programs that are empty or
 * unknown.
 */
#include "core/line_references.h"

#include <cstdio>

#include "platform/translation.h"

namespace zel {

namespace {

// An input's action that jumps to its line.
constexpr int64_t kInputJumpAction = 3;

// "第N行" in the language of the run.
std::string LineText(long zero_based) {
  char text[48];
  // Lines are stored 0-based and shown 1-based, so 0 prints as 第1行 and a target of -1 prints as
  // 第0行.
  std::snprintf(text, sizeof text, Tr("第%ld行"), zero_based + 1);
  return text;
}

// "，程序只有N行".
std::string LineCountText(long count) {
  char text[96];
  std::snprintf(text, sizeof text, Tr("，程序只有%ld行"), count);
  return text;
}

}  // namespace

std::vector<LineReference> LineReferencesOf(const InstructionRecord& record) {
  switch (record.Type()) {
    case code::kJump: return {{Field::kJumpLine, "跳转"}};
    case code::kLoop: return {{Field::kLoopStartLine, "循环"}};
    case code::kIfVariable:
      // With action 0 the instruction calls a program instead (see CalledProgramField), so only a
      // nonzero action makes kIfLine a line target.
      if (record.Int(Field::kIfAction) != 0) return {{Field::kIfLine, "条件判断"}};
      return {};
    case code::kInput: {
      std::vector<LineReference> refs;
      // An input can carry two targets, and each one counts only while its action is the jump
      // action.
      if (record.Int(Field::kInputDetectAction) == kInputJumpAction) refs.push_back({Field::kInputDetectLine, "输入检测"});
      if (record.Int(Field::kInputTimeoutAction) == kInputJumpAction) refs.push_back({Field::kInputTimeoutLine, "输入超时"});
      return refs;
    }
    default: return {};
  }
}

// Adds delta to each target in the half-open range [from, to): from 5, to 10, delta -1 turns 7
// into 6 and leaves 10 alone.
bool ShiftLineReferences(InstructionRecord& record, long from, long to, long delta) {
  bool moved = false;
  for (const LineReference& ref : LineReferencesOf(record)) {
    const int64_t target = record.Int(ref.field);
    if (target < from || target >= to) continue;
    record.SetInt(ref.field, target + delta);
    moved = true;
  }
  return moved;
}

// Targets inside the moved block are rebased to at, so origin 10, count 3, at 2 turns 11 into 3.
// In the same program, other targets at or after at move down by count.
void PlaceBlockReferences(InstructionRecord& record, long origin, long count, long at, bool same_program) {
  for (const LineReference& ref : LineReferencesOf(record)) {
    const int64_t target = record.Int(ref.field);
    if (target >= origin && target < origin + count)
      record.SetInt(ref.field, at + (target - origin));
    else if (same_program && target >= at)
      record.SetInt(ref.field, target + count);
  }
}

// Stores the first target in [first, first+count) in hit and leaves hit untouched when it returns
// false.
bool ReferencesLinesIn(const InstructionRecord& record, long first, long count, LineReference& hit) {
  for (const LineReference& ref : LineReferencesOf(record)) {
    const int64_t target = record.Int(ref.field);
    if (target >= first && target < first + count) {
      hit = ref;
      return true;
    }
  }
  return false;
}

namespace {

// The program a line starts, by its type and action; nullptr for a line that starts none.
const Field* CalledProgramField(const InstructionRecord& record) {
  // These are static so the returned pointers stay valid after the call.
  static constexpr Field kCall = Field::kCallProgram, kTimer = Field::kTimerProgram, kIf = Field::kIfProgram;
  switch (record.Type()) {
    case code::kCall: return &kCall;
    case code::kTimer: return &kTimer;
    case code::kIfVariable: return record.Int(Field::kIfAction) == 0 ? &kIf : nullptr;
    default: return nullptr;
  }
}

}  // namespace

std::vector<ProgramFinding> CheckProgram(const std::vector<InstructionRecord>& records, const ProgramExists& exists) {
  std::vector<ProgramFinding> findings;
  const long count = long(records.size());
  for (long i = 0; i < count; ++i) {
    const InstructionRecord& record = records[size_t(i)];
    const std::string line = LineText(i) + Tr("：");
    for (const LineReference& ref : LineReferencesOf(record)) {
      const int64_t target = record.Int(ref.field);
      if (target < 0 || target >= count) {
        findings.push_back(
            {size_t(i), TrArgs("%1：%2指向%3", {LineText(i), Tr(ref.what), LineText(long(target))}) + LineCountText(count)});
      } else if (ref.field == Field::kLoopStartLine && target >= i) {
        findings.push_back({size_t(i), TrArgs("%1：循环的开始行%2不在循环之前", {LineText(i), LineText(long(target))})});
      }
    }
    // Without an exists check, called programs are not checked at all.
    const Field* called = exists ? CalledProgramField(record) : nullptr;
    if (!called) continue;
    const std::string name = record.Text(*called);
    if (name.empty()) {
      findings.push_back({size_t(i), line + Tr("没有选择调用的程序")});
    } else if (!exists(name)) {
      char text[256];
      std::snprintf(text, sizeof text, Tr("调用的程序“%s”不存在"), name.c_str());
      findings.push_back({size_t(i), line + text});
    }
  }
  return findings;
}

std::string FindingsText(const std::vector<ProgramFinding>& findings) {
  std::string text;
  for (const ProgramFinding& finding : findings)
    text += (text.empty() ? "" : "\n") + (finding.warning ? Tr("警告：") + finding.text : finding.text);
  return text;
}

}  // namespace zel
