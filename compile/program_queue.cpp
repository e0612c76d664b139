/*
 * Keeps the queue of programs a build includes, keyed by the name as its record field can hold it,
 * with IDs handed out in order of first appearance.
 */
#include "compile/program_queue.h"

#include "core/instruction_record.h"
#include "platform/text.h"

namespace zel {

int MainThreadOfSlot(uint32_t slot) {
  // Bit 31 is cleared first, so a reached program maps like its slot: 0x8000000A gives 10 and
  // thread 1, while 0 gives -1.
  uint32_t number = slot & ~kReachedFromSlotBit;
  if (number < 1 || number > 16) return -1;
  return int((number - 1) / 8);
}

std::string ProgramNameKey(const std::string& name) {
  // A UTF-8 text never has more UTF-16 units than bytes: short names need no conversion.
  if (name.size() <= size_t(kProgramNameMaxUnits)) return name;
  std::u16string units = Utf8ToUtf16(name);
  if (units.size() <= size_t(kProgramNameMaxUnits)) return name;
  // Over-long names are cut to their first units and converted back, so two long names sharing
  // that prefix share one entry.
  units.resize(kProgramNameMaxUnits);
  return Utf16ToUtf8(units);
}

uint32_t ProgramQueue::Enqueue(const std::string& name, uint32_t slot, const std::string& caller,
                               int32_t caller_kind, int32_t caller_line) {
  if (name.empty()) return 0;
  std::string key = ProgramNameKey(name);
  auto found = ids_.find(key);
  if (found != ids_.end()) return found->second;
  QueuedProgram entry;
  // Each ID equals the entry's position plus one, which keeps IDs dense from 1.
  entry.id = uint32_t(entries_.size() + 1);
  entry.name = key;
  entry.slot = slot;
  entry.caller = caller;
  entry.caller_kind = caller_kind;
  entry.caller_line = caller_line;
  ids_.emplace(key, entry.id);
  entries_.push_back(std::move(entry));
  return entries_.back().id;
}

uint32_t ProgramQueue::Find(const std::string& name) const {
  auto found = ids_.find(ProgramNameKey(name));
  return found == ids_.end() ? 0 : found->second;
}

void ProgramQueue::Clear() {
  entries_.clear();
  ids_.clear();
}

}  // namespace zel
