// The dialog host without a window: labels, the position list, the hand-wheel and teach key as the
// poll reports them, the comment's limit and what is kept between openings.
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "pages/dialogs/instruction_host.h"
#include "pages/dialogs/flow_editors.h"
#include "pages/dialogs/motion_editors.h"
#include "platform/text.h"

namespace zel::test {
namespace {

using F = Field;

TEST(InstructionHostTest, LabelsShowTheNameAndTheLineFromOne) {
  struct Case {
    int type;
    int line;
    const char* name;
    const char* line_text;
  };
  for (const Case& c : {Case{code::kDelay, 36, "延时", "037"}, Case{code::kEmpty, 999, "空指令", "1000"},
                        Case{code::kReserved160, 0, "无", "001"}}) {
    SCOPED_TRACE(c.type);
    DialogEnv d;
    HostMemory memory;
    InstructionHost host(d.env, memory, InstructionRecord(c.type), c.line, "");
    EXPECT_EQ(host.InstructionLabel(), c.name);
    EXPECT_EQ(host.LineLabel(), c.line_text);
    EXPECT_EQ(host.Record().EditLine(), c.line);
    EXPECT_EQ(host.Editor() != nullptr, c.type != code::kReserved160);
  }
}

TEST(InstructionHostTest, PositionsRedrawOnlyChangedRowsAndCarryToTheNextOpening) {
  DialogEnv d;
  d.env.axis_count = 3;
  d.factory.usua.axis[1].distF = 500;
  HostMemory memory;
  {
    InstructionHost host(d.env, memory, InstructionRecord(code::kDelay), 0, "");
    EXPECT_EQ(host.AxisCount(), 3);
    // Values beyond the axis count are ignored; unchanged axes are not redrawn.
    EXPECT_EQ(host.ApplyPulses({0, 1000, 7, 99}), (std::vector<int>{1, 2}));
    EXPECT_EQ(host.PositionText(1), "2.000");
    EXPECT_EQ(host.ApplyPulses({0, 1000}), std::vector<int>{});
  }
  InstructionHost next(d.env, memory, InstructionRecord(code::kDelay), 0, "");
  EXPECT_EQ(next.PositionText(1), "2.000");
  d.env.axis_count = 0;
  EXPECT_EQ(InstructionHost(d.env, memory, InstructionRecord(code::kDelay), 0, "").AxisCount(), 4);
}

TEST(InstructionHostTest, HandwheelReadsShowOneChangeAtATimeAndTeachOnPress) {
  DialogEnv d;
  HostMemory memory;
  InstructionHost host(d.env, memory, InstructionRecord(code::kDelay), 0, "");
  struct Step {
    std::vector<int32_t> read;
    HandwheelChange change;
  };
  const std::vector<Step> steps = {
      {{0, 0, 0}, HandwheelChange::kNone},
      {{2, 1, 1}, HandwheelChange::kShowAxis},   // axis first, the rest waits
      {{2, 1, 1}, HandwheelChange::kShowRatio},  // then the ratio
      {{2, 1, 1}, HandwheelChange::kTeach},      // then the key, once per press
      {{2, 1, 1}, HandwheelChange::kNone},
      {{-1, -1, 0}, HandwheelChange::kNone},     // released; no axis or ratio reported
      {{-1, -1, 1}, HandwheelChange::kTeach},
      {{0}, HandwheelChange::kNone},             // short reply
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(host.ApplyHandwheel(steps[i].read), steps[i].change);
  }
  EXPECT_EQ(host.HandwheelAxis(), 2);
  EXPECT_EQ(host.HandwheelRatio(), 1);
}

// Three presses on a linear interpolation: the first fills the ticked targets, the second confirms.
TEST(InstructionHostTest, TeachPressesFollowTheEditorsTable) {
  DialogEnv d;
  HostMemory memory;
  InstructionRecord line(code::kLine);
  line.SetInt(F::kLineAxisMask, 0b1);
  line.SetInt(F::kLineSpeedMode, 1);
  line.SetReal(F::kLineSpeed, 5);
  InstructionHost host(d.env, memory, line, 4, "");
  host.ApplyPulses({2500});
  EXPECT_EQ(host.TeachStep(), TeachAction::kTakePositions);
  EXPECT_EQ(static_cast<LineEditor*>(host.Editor())->rows[0].value, "2.500");
  EXPECT_EQ(host.TeachStep(), TeachAction::kConfirm);
  ASSERT_TRUE(host.Confirm("").ok);
  EXPECT_EQ(host.Record().Real(F::kLineTarget, 0), 2.5);

  InstructionHost delay(d.env, memory, InstructionRecord(code::kDelay), 0, "");
  EXPECT_EQ(delay.TeachStep(), TeachAction::kConfirm);
}

TEST(InstructionHostTest, ConfirmKeepsTheCommentOnARefusalAndCutsItToItsLimit) {
  DialogEnv d;
  HostMemory memory;
  InstructionHost host(d.env, memory, InstructionRecord(code::kJump), 0, "old");
  auto* jump = static_cast<JumpEditor*>(host.Editor());
  jump->line = "0";
  EXPECT_EQ(host.Confirm("new").message, "行号必须大于0！");
  EXPECT_EQ(host.Comment(), "old");
  jump->line = "3";
  ASSERT_TRUE(host.Confirm(std::string(600, 'c')).ok);
  EXPECT_EQ(host.Comment(), std::string(509, 'c'));
  EXPECT_EQ(host.Record().Int(F::kJumpLine), 2);

  // A character of two UTF-16 units across the limit is left out whole.
  const std::string comment = std::string(508, 'c') + "\xF0\x9F\x98\x80";
  EXPECT_EQ(LimitComment(comment), std::string(508, 'c'));
  EXPECT_EQ(Utf16Length(LimitComment(std::string(508, 'c') + "中文")), 509u);
}

TEST(InstructionHostTest, CoordinateListStartsWithTheTemporarySystem) {
  DialogEnv d;
  HostMemory memory;
  InstructionHost host(d.env, memory, InstructionRecord(code::kDelay), 0, "");
  const std::vector<std::string> entries = host.CoordinateEntries();
  ASSERT_EQ(entries.size(), 33u);
  EXPECT_EQ(entries[0], "临时坐标系");
  EXPECT_EQ(entries[32], "32、（未命名）");
}

}  // namespace
}  // namespace zel::test
