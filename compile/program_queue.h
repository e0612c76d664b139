#pragma once
// The programs a build must include: slot programs, special programs and every program they reach
// through calls, conditions, timers and extension instructions. One entry per distinct name; IDs are
// handed out from 1 in order of first appearance and are the IDs the controller code refers to.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace zel {

// Set in the slot value of a program reached from an instruction of a slot program.
inline constexpr uint32_t kReachedFromSlotBit = 0x80000000u;

// Slot value of a program reached from an instruction of a program with slot value `slot`.
inline uint32_t ReachedSlotValue(uint32_t slot) { return slot != 0 ? (slot | kReachedFromSlotBit) : 0; }

// Main thread (0 or 1) whose axes a program with this slot value moves; -1 for programs that mark
// nothing (special programs and what they reach).
int MainThreadOfSlot(uint32_t slot);

struct QueuedProgram {
  std::string name;
  uint32_t id = 0;
  uint32_t slot = 0;        // 1..8 main thread 1, 9..16 main thread 2, 0 special; bit 31: reached
  std::string caller;       // program whose instruction reached this one
  int32_t caller_kind = 0;  // 0 slot/special, else 83 call, 84 condition, 177 timer
  int32_t caller_line = 0;
};

class ProgramQueue {
 public:
  // The ID of `name`, queued as a new entry when it is not yet queued (an existing entry is left as it
  // is). Names are compared as the 63-unit program name field holds them. An empty name gives 0.
  uint32_t Enqueue(const std::string& name, uint32_t slot, const std::string& caller, int32_t caller_kind,
                   int32_t caller_line);
  // Empties the queue; the next ID is 1 again.
  void Clear();

  size_t Size() const { return entries_.size(); }
  const QueuedProgram& At(size_t index) const { return entries_[index]; }
  // ID of a queued name, 0 when not queued.
  uint32_t Find(const std::string& name) const;

 private:
  std::vector<QueuedProgram> entries_;
  std::unordered_map<std::string, uint32_t> ids_;
};

// The program name as its 64-unit record field keeps it: at most 63 UTF-16 units.
std::string ProgramNameKey(const std::string& name);

}  // namespace zel
