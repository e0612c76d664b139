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
      if (record.Int(Field::kIfAction) != 0) return {{Field::kIfLine, "条件判断"}};
      return {};
    case code::kInput: {
      std::vector<LineReference> refs;
      if (record.Int(Field::kInputDetectAction) == kInputJumpAction) refs.push_back({Field::kInputDetectLine, "输入检测"});
      if (record.Int(Field::kInputTimeoutAction) == kInputJumpAction) refs.push_back({Field::kInputTimeoutLine, "输入超时"});
      return refs;
    }
    default: return {};
  }
}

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

std::vector<ProgramFinding> CheckProgramReferences(const std::vector<InstructionRecord>& records) {
  std::vector<ProgramFinding> findings;
  const long count = long(records.size());
  for (long i = 0; i < count; ++i) {
    const InstructionRecord& record = records[size_t(i)];
    for (const LineReference& ref : LineReferencesOf(record)) {
      const int64_t target = record.Int(ref.field);
      if (target < 0 || target >= count) {
        findings.push_back(
            {size_t(i), TrArgs("%1：%2指向%3", {LineText(i), Tr(ref.what), LineText(long(target))}) + LineCountText(count)});
      } else if (ref.field == Field::kLoopStartLine && target >= i) {
        findings.push_back({size_t(i), TrArgs("%1：循环的开始行%2不在循环之前", {LineText(i), LineText(long(target))}), true});
      }
    }
  }
  return findings;
}

}  // namespace zel
