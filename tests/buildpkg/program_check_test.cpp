// The program check of a program as edited, on a temporary installation: calls looked up among the
// saved programs, where the path stands before a line (the program run alone as the path preview runs
// it), arcs that do not start there, and the warning as a line of a build that still makes its package.
#include "services/program_check.h"

#include <gtest/gtest.h>

#include "core/instruction_record.h"
#include "core/program_file.h"
#include "recording_sink.h"
#include "services/build_service.h"
#include "services/program_preview.h"
#include "services/workspace.h"
#include "temp_install.h"
#include "tests/support/sample_programs.h"

namespace zel {
namespace {

constexpr int32_t kModel = 0x0803;  // 3 axes in the test catalogue

// A straight move of X and Y, to (x, y) or by (x, y).
InstructionRecord Move(double x, double y, bool absolute = true) {
  // LinearTo builds the X/Y record and the flag is set afterwards, so one helper gives both kinds:
  // relative moves add up from the path end, as (100, 50) + (60, 40) = (160, 90) in the first
  // test.
  InstructionRecord r = test::LinearTo({{0, x}, {1, y}}, 50);
  r.SetInt(Field::kLineAbsolute, absolute ? 1 : 0);
  return r;
}

// A half circle of X and Y counter-clockwise about (160, 100) to (160, 110), entered by its centre.
InstructionRecord Arc(double start_x, double start_y) {
  InstructionRecord r(code::kArc);
  r.SetSubMode(3);
  r.SetInt(Field::kArcFirstAxis, 0);
  r.SetInt(Field::kArcSecondAxis, 1);
  r.SetInt(Field::kArcStopAtEnd, 1);
  r.SetInt(Field::kArcDirection, 1);
  r.SetInt(Field::kArcSpeedMode, 1);
  r.SetReal(Field::kArcSpeed, 50);
  // The start point is given explicitly so that cases can put it on or off the path end; from
  // (160, 90) it lies 10 from the centre, as the end (160, 110) does.
  r.SetReal(Field::kArcStartX, start_x);
  r.SetReal(Field::kArcStartY, start_y);
  r.SetReal(Field::kArcEndX, 160);
  r.SetReal(Field::kArcEndY, 110);
  r.SetReal(Field::kArcCentreX, 160);
  r.SetReal(Field::kArcCentreY, 100);
  return r;
}

// The name is not looked up here; the check reports a program that is not saved, as the "Missing"
// case expects.
InstructionRecord Call(const std::string& name) {
  InstructionRecord r(code::kCall);
  r.SetText(Field::kCallProgram, name);
  return r;
}

class ProgramCheckTest : public TempInstallTest {
 protected:
  // The test catalogue is loaded into the workspace's models so that kModel resolves when programs
  // are saved and checked.
  void SetUp() override {
    TempInstallTest::SetUp();
    ws_ = std::make_unique<Workspace>(root_);
    LoadTestCatalogue(ws_->Models());
  }
  // ASSERT stops the test when the write fails, so later cases never run against a program that is
  // missing.
  void Save(const std::string& name, const std::vector<InstructionRecord>& records) {
    ASSERT_EQ(WriteProgram(root_, name, kModel, records, nullptr), ProgramWriteResult::kOk);
  }
  static ProgramData Data(std::vector<InstructionRecord> records) {
    ProgramData data;
    data.model = kModel;
    data.records = std::move(records);
    return data;
  }
  // The "warning " prefix lets one expected list tell warnings from errors.
  static std::vector<std::string> Texts(const std::vector<ProgramFinding>& findings) {
    std::vector<std::string> texts;
    for (const ProgramFinding& f : findings) texts.push_back((f.warning ? "warning " : "") + f.text);
    return texts;
  }

  std::unique_ptr<Workspace> ws_;
};

TEST_F(ProgramCheckTest, ThePathBeforeALineIsWhereTheMovesBeforeItEnded) {
  // UP10 must be saved before the snapshot below, so that the called program can be found; it
  // moves Y by +10, turning 90 into 100 in the third case.
  Save("UP10", {Move(0, 10, false)});
  const InstructionRecord empty(code::kEmpty);
  struct Case {
    const char* what;
    std::vector<InstructionRecord> lines;
    int line;
    bool found;
    double x, y;
  } cases[] = {
      {"one move to (160, 90)", {Move(160, 90), empty}, 1, true, 160, 90},
      {"two moves by (100, 50) and (60, 40)", {Move(100, 50, false), Move(60, 40, false), empty}, 2, true, 160, 90},
      {"the line after a called program that moved", {Move(160, 90), Call("UP10"), empty}, 2, true, 160, 100},
      {"nothing moved before the line", {InstructionRecord(code::kDelay), empty}, 1, false, 0, 0},
      {"the first line", {empty, Move(160, 90)}, 0, false, 0, 0},
  };
  // One snapshot serves every case, since the cases only read it.
  const BuildInput input = SnapshotPreviewInput(*ws_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Zeroed so that a failed lookup leaves known values; positions are compared only when a path
    // end is found.
    std::array<double, kEngineAxes> at{};
    ASSERT_EQ(PathEndBefore(input, "P", Data(c.lines), c.line, at), c.found);
    if (!c.found) continue;
    EXPECT_NEAR(at[0], c.x, 1e-9);
    EXPECT_NEAR(at[1], c.y, 1e-9);
  }
}

TEST_F(ProgramCheckTest, AnArcThatDoesNotStartWhereThePathEndedIsAWarning) {
  struct Case {
    const char* what;
    std::vector<InstructionRecord> lines;
    std::vector<std::string> findings;
  } cases[] = {
      {"starts at the end of the move", {Move(160, 90), Arc(160, 90)}, {}},
      {"within a pulse of it", {Move(160, 90), Arc(160.0004, 89.9996)}, {}},
      {"starts at the origin after a move to (160, 90)",
       {Move(160, 90), Arc(0, 0)},
       {"warning 第2行：圆弧的起点（0.000, 0.000）不是上一段运动的终点（160.000, 90.000）"}},
      {"ten pulses off", {Move(160, 90), Arc(160.01, 90)},
       {"warning 第2行：圆弧的起点（160.010, 90.000）不是上一段运动的终点（160.000, 90.000）"}},
      {"the first motion of the program: its start is wherever the machine is", {Arc(0, 0)}, {}},
      {"an error is shown alone", {Call("Missing"), Move(160, 90), Arc(0, 0)}, {"第1行：调用的程序“Missing”不存在"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Coordinates in the texts carry three decimals, so 160.01 shows as 160.010 while the 0.0004
    // offsets stay within the tolerance and give no finding. In the last case the error for the
    // missing call is the only finding, although the arc also starts off the path end.
    EXPECT_EQ(Texts(CheckEditedProgram(SnapshotPreviewInput(*ws_), "P", Data(c.lines))), c.findings);
  }
}

TEST_F(ProgramCheckTest, ABuildShowsTheArcWarningAndStillMakesItsPackage) {
  Save("P", {Move(160, 90), Arc(0, 0)});
  RecordingSink sink;
  BuildButtonHooks hooks;
  hooks.sink = &sink;
  // Returning true lets an existing package be replaced without a prompt.
  hooks.confirm_overwrite = [] { return true; };
  BuildButtonInput input;
  input.package_field = "pkg";
  input.program_fields[0] = "P";
  BuildService builds;
  // Press only starts the build; Wait blocks until it ends and returns the outcome.
  ASSERT_EQ(builds.Press(*ws_, input, hooks), BuildButtonResult::kStarted);
  EXPECT_EQ(builds.Wait(), BuildOutcome::kMade);
  const std::vector<std::string> texts = sink.Texts();
  // The warning is looked for among all texts, because the build sends other messages as well, and
  // it must sit beside the success message.
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      "警告：程序文件\"P\"第2行：圆弧的起点（0.000, 0.000）不是上一段运动的终点（160.000, 90.000）。"),
            texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "生成成功！"), texts.end());
}

}  // namespace
}  // namespace zel
