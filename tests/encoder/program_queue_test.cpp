// The program queue: one entry per distinct name, IDs from 1, existing names keep their entry.
#include <gtest/gtest.h>

#include "compile/program_queue.h"

namespace zel {
namespace {

TEST(ProgramQueueTest, GivesEachDistinctNameTheNextId) {
  ProgramQueue q;
  EXPECT_EQ(q.Enqueue("Main", 1, "", 0, 0), 1u);
  EXPECT_EQ(q.Enqueue("Sub", ReachedSlotValue(1), "Main", 83, 4), 2u);
  // Queued again from elsewhere: the same ID, the entry unchanged.
  EXPECT_EQ(q.Enqueue("Sub", 0, "Other", 177, 9), 2u);
  EXPECT_EQ(q.Enqueue("", 3, "", 0, 0), 0u);
  // Names are compared exactly: case matters.
  EXPECT_EQ(q.Enqueue("sub", 0, "", 0, 0), 3u);
  ASSERT_EQ(q.Size(), 3u);
  const QueuedProgram& sub = q.At(1);
  EXPECT_EQ(sub.name, "Sub");
  EXPECT_EQ(sub.slot, 0x80000001u);
  EXPECT_EQ(sub.caller, "Main");
  EXPECT_EQ(sub.caller_kind, 83);
  EXPECT_EQ(sub.caller_line, 4);
  EXPECT_EQ(q.Find("Sub"), 2u);
  EXPECT_EQ(q.Find("Nope"), 0u);

  q.Clear();
  EXPECT_EQ(q.Size(), 0u);
  EXPECT_EQ(q.Enqueue("Sub", 0, "", 0, 0), 1u);
}

TEST(ProgramQueueTest, ComparesNamesAsTheirRecordFieldHoldsThem) {
  ProgramQueue q;
  // The name field keeps 63 UTF-16 units: names that differ only after that are one program.
  std::string base;
  for (int i = 0; i < 63; ++i) base += "程";
  EXPECT_EQ(q.Enqueue(base + "A", 1, "", 0, 0), 1u);
  EXPECT_EQ(q.Enqueue(base + "B", 2, "", 0, 0), 1u);
  EXPECT_EQ(q.At(0).name, base);
  EXPECT_EQ(q.Enqueue(base.substr(0, base.size() - 3), 2, "", 0, 0), 2u);
}

TEST(ProgramQueueTest, SlotValuesNameTheirMainThread) {
  struct Case {
    uint32_t slot;
    int thread;
  } cases[] = {
      {0, -1}, {1, 0}, {8, 0}, {9, 1}, {16, 1}, {17, -1},
      {ReachedSlotValue(3), 0}, {ReachedSlotValue(12), 1}, {ReachedSlotValue(0), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(MainThreadOfSlot(c.slot), c.thread) << c.slot;
  EXPECT_EQ(ReachedSlotValue(0), 0u);
  EXPECT_EQ(ReachedSlotValue(ReachedSlotValue(5)), 0x80000005u);
}

}  // namespace
}  // namespace zel
