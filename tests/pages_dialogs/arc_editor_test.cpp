// The arc editor's four pages: their checks in order, the geometry each page stores, the mended
// refusals, and one arc seen the same on every page.
#include <gtest/gtest.h>

#include <functional>

#include "dialog_fixture.h"
#include "core/arc_geometry.h"
#include "pages/dialogs/arc_editor.h"

namespace zel::test {
namespace {

using F = Field;

// The start and end coordinates as typed into a page's text fields.
struct Points {
  const char* sx;
  const char* sy;
  const char* ex;
  const char* ey;
};

class ArcEditorTest : public ::testing::Test {
 public:  // the case tables drive the fixture
  // Axes 0 and 1 with displacement factor `factor`; the editor on `page` with the given points.
  ArcEditor& Page(int page, Points p, double factor = 1.0) {
    d_.factory.usua.axis[0].distF = factor;
    d_.factory.usua.axis[1].distF = factor;
    editor_ = d_.Loaded<ArcEditor>(InstructionRecord(code::kArc));
    editor_->page = page;
    ArcPageFields& f = editor_->Current();
    f.first_axis = 0;
    f.second_axis = 1;
    f.start_x = p.sx, f.start_y = p.sy, f.end_x = p.ex, f.end_y = p.ey;
    f.speed.custom = true;
    f.speed.value = "10";
    return *editor_;
  }
  // Stores into record_, which keeps its contents across Page calls. The case loops reset it
  // themselves.
  StoreResult Store() { return editor_->Store(record_); }
  void ExpectCentre(double x, double y, double tolerance = 1e-4) {
    EXPECT_NEAR(record_.Real(F::kArcCentreX), x, tolerance);
    EXPECT_NEAR(record_.Real(F::kArcCentreY), y, tolerance);
  }

  DialogEnv d_;
  std::unique_ptr<ArcEditor> editor_;
  InstructionRecord record_{code::kArc};
};

TEST_F(ArcEditorTest, ThreePointsGiveTheCentreAndTurningDirection) {
  struct Case {
    const char* tx;
    const char* ty;
    int direction;
  };
  for (const Case& c : {Case{"5", "5", kArcClockwise}, Case{"5", "-5", kArcCounterClockwise}}) {
    SCOPED_TRACE(c.ty);
    // Start (0, 0) and end (10, 0) with a third point at (5, ±5) all lie on the circle of radius 5
    // about (5, 0). Above the chord the arc turns clockwise, below it counter-clockwise.
    ArcPageFields& f = Page(kArcThreePoints, {"0", "0", "10", "0"}).Current();
    f.third_x = c.tx, f.third_y = c.ty;
    ASSERT_TRUE(Store().ok);
    EXPECT_EQ(record_.SubMode(), kArcThreePoints);
    ExpectCentre(5, 0);
    EXPECT_EQ(record_.Int(F::kArcDirection), c.direction);
    // The second page value keeps the third point's y.
    EXPECT_EQ(record_.Real(F::kArcPageValue2), std::stod(c.ty));
  }
}

TEST_F(ArcEditorTest, EachPageRefusesWithItsTextAndTitle) {
  struct Case {
    const char* what;
    std::function<void(ArcEditorTest&)> enter;
    std::string message;
    CheckTitle title;
  };
  const std::string kBadPoints = "圆弧上的3个点不符合圆弧要求！";
  const std::vector<Case> cases = {
      {"three points: third equals start",
       [](ArcEditorTest& t) {
         ArcPageFields& f = t.Page(kArcThreePoints, {"0", "0", "10", "0"}).Current();
         f.third_x = "0", f.third_y = "0";
       },
       kBadPoints, CheckTitle::kWarning},
      {"three points: on the line from start to end",
       [](ArcEditorTest& t) {
         ArcPageFields& f = t.Page(kArcThreePoints, {"0", "0", "10", "10"}).Current();
         f.third_x = "4", f.third_y = "4";
       },
       kBadPoints, CheckTitle::kWarning},
      {"radius: shorter than half the chord",
       [](ArcEditorTest& t) { t.Page(kArcRadius, {"0", "0", "10", "0"}).Current().radius = "4.9"; },
       "圆弧半径不符合圆弧要求（太小）！", CheckTitle::kWarning},
      {"centre: not equally far, by 0.14 pulses",
       [](ArcEditorTest& t) {
         // With factor 1000 the centre is (5000.1, 5000) pulses. The start is about 7071.14 away
         // and the end about 7071.00, which differ by about 0.141 pulses.
         ArcPageFields& f = t.Page(kArcCentre, {"0", "0", "10", "0"}, 1000).Current();
         f.centre_x = "5.0001", f.centre_y = "5";
       },
       "圆心到起点和终点的距离不相等！", CheckTitle::kWarning},
      {"equal arc axes come first",
       [](ArcEditorTest& t) {
         ArcPageFields& f = t.Page(kArcCentre, {"0", "0", "10", "0"}).Current();
         // Equal axes together with speed 0 report only the axes, so that check comes before the
         // speed check.
         f.second_axis = 0;
         f.speed.value = "0";
       },
       "参与圆弧运动的2个轴不能相同！", CheckTitle::kError},
      {"factors 1000 and 1000.5 before any point is read",
       [](ArcEditorTest& t) {
         // The sixteen-digit start x shows that the factor check fires before any point is read.
         t.Page(kArcThreePoints, {"1234567890123456", "0", "0", "0"}, 1000);
         t.d_.factory.usua.axis[1].distF = 1000.5;
       },
       "参与圆弧运动的2个轴的位移因子不相同！", CheckTitle::kWarning},
      {"speed 0 after the geometry",
       [](ArcEditorTest& t) { t.Page(kArcAngle, {"0", "0", "10", "0"}).Current().angle = "90"; },
       "", CheckTitle::kNotice},
      {"own speed 0",
       [](ArcEditorTest& t) {
         ArcPageFields& f = t.Page(kArcAngle, {"0", "0", "10", "0"}).Current();
         f.angle = "90";
         f.speed.value = "0";
       },
       "圆弧插补速度不能为0！", CheckTitle::kError},
      {"an arc axis also in step",
       [](ArcEditorTest& t) {
         ArcPageFields& f = t.Page(kArcAngle, {"0", "0", "10", "0"}).Current();
         f.angle = "90";
         f.sync[1].ticked = true;
       },
       "同步运动的轴不能再选择参与圆弧运动的轴！", CheckTitle::kError},
      // Mended: these divided by zero.
      {"angle 0",
       [](ArcEditorTest& t) { t.Page(kArcAngle, {"0", "0", "10", "0"}).Current().angle = "0"; },
       "圆弧的角度不能为0或360度！", CheckTitle::kWarning},
      {"angle 360",
       [](ArcEditorTest& t) { t.Page(kArcAngle, {"0", "0", "10", "0"}).Current().angle = "360"; },
       "圆弧的角度不能为0或360度！", CheckTitle::kWarning},
      {"radius arc ending where it starts",
       [](ArcEditorTest& t) { t.Page(kArcRadius, {"3", "4", "3", "4"}).Current().radius = "5"; },
       "圆弧的起点和终点不能相同！", CheckTitle::kWarning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh record for each case, so nothing stored by the previous case leaks in.
    record_ = InstructionRecord(code::kArc);
    c.enter(*this);
    const StoreResult r = Store();
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.title, c.title);
  }
}

TEST_F(ArcEditorTest, AngleAndRadiusPagesPlaceTheCentre) {
  struct Case {
    int page;
    Points points;
    const char* value;
    int direction;
    int choice;
    double cx, cy;
  };
  const std::vector<Case> cases = {
      {kArcAngle, {"10", "0", "0", "10"}, "90", kArcCounterClockwise, 0, 0, 0},
      {kArcAngle, {"10", "0", "0", "10"}, "90", kArcClockwise, 0, 10, 10},
      {kArcRadius, {"0", "0", "10", "0"}, "5", kArcClockwise, 1, 5, 0},
      {kArcRadius, {"0", "0", "10", "0"}, "5", kArcCounterClockwise, 0, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.page << " direction " << c.direction);
    ArcPageFields& f = Page(c.page, c.points).Current();
    (c.page == kArcAngle ? f.angle : f.radius) = c.value;
    f.direction = c.direction;
    f.choice = c.choice;
    ASSERT_TRUE(Store().ok);
    ExpectCentre(c.cx, c.cy);
    EXPECT_EQ(record_.Int(F::kArcDirection), c.direction);
  }
}

// Mended: start (2.7, 0.6) and end (2.1, 1.8) are both sqrt(7.65) from (0, 0), which floating point
// does not see exactly.
TEST_F(ArcEditorTest, CentrePageAcceptsDistancesWithinATenthOfAPulse) {
  ArcPageFields& f = Page(kArcCentre, {"2.7", "0.6", "2.1", "1.8"}).Current();
  f.centre_x = "0", f.centre_y = "0";
  f.direction = kArcCounterClockwise;
  EXPECT_TRUE(Store().ok);
  // Tolerance 0: the centre is stored exactly as entered, not recomputed.
  ExpectCentre(0, 0, 0);
  // Distances 0.057 pulses apart pass; 0.141 pulses apart (5.0001) are refused in the table above.
  Page(kArcCentre, {"0", "0", "10", "0"}, 1000).Current().centre_x = "5.00004";
  // Current() of the editor that the Page call just loaded.
  editor_->Current().centre_y = "5";
  EXPECT_TRUE(Store().ok);
}

TEST_F(ArcEditorTest, SynchronousTargetsFollowTheirAxesInOrder) {
  ArcPageFields& f = Page(kArcAngle, {"0", "0", "10", "0"}).Current();
  f.angle = "90";
  f.sync[5] = {true, "5.5"};
  f.sync[3] = {true, "3.5"};
  ASSERT_TRUE(Store().ok);
  // Axes 3 and 5 give bits 3 and 5, 0b101000 = 40. The targets are stored in axis order, so 3.5
  // comes first though it was entered second.
  EXPECT_EQ(record_.Int(F::kArcSyncMask), 0b101000);
  EXPECT_EQ(record_.Real(F::kArcSyncTarget, 0), 3.5);
  EXPECT_EQ(record_.Real(F::kArcSyncTarget, 1), 5.5);
}

// An arc entered on one page and opened again shows the same arc on the other three: storing any
// of them gives the same centre and direction.
TEST_F(ArcEditorTest, OneArcReadsTheSameOnEveryPage) {
  struct Entered {
    const char* what;
    std::function<void(ArcEditorTest&)> enter;
    double cx, cy;
    int direction;
  };
  const std::vector<Entered> arcs = {
      {"three points over the top",
       [](ArcEditorTest& t) {
         ArcPageFields& f = t.Page(kArcThreePoints, {"0", "0", "10", "0"}, 1000).Current();
         f.third_x = "5", f.third_y = "5";
       },
       5, 0, kArcClockwise},
      {"a quarter turn by angle",
       [](ArcEditorTest& t) {
         ArcPageFields& f = t.Page(kArcAngle, {"10", "0", "0", "10"}, 1000).Current();
         f.angle = "90";
         f.direction = kArcCounterClockwise;
       },
       0, 0, kArcCounterClockwise},
      {"the larger arc by radius",
       [](ArcEditorTest& t) {
         // Half the chord is 3, so the centre sits sqrt(25 − 9) = 4 off it. Choice 0
         // counter-clockwise puts it at (3, −4).
         ArcPageFields& f = t.Page(kArcRadius, {"0", "0", "6", "0"}, 1000).Current();
         f.radius = "5";
         f.choice = 0;
         f.direction = kArcCounterClockwise;
       },
       3, -4, kArcCounterClockwise},
  };
  for (const Entered& arc : arcs) {
    SCOPED_TRACE(arc.what);
    record_ = InstructionRecord(code::kArc);
    arc.enter(*this);
    ASSERT_TRUE(Store().ok);
    const InstructionRecord entered = record_;
    ExpectCentre(arc.cx, arc.cy, 1e-3);
    for (int page = 0; page < kArcPages; ++page) {
      SCOPED_TRACE(page);
      // Each reopening starts on the stored page. It then switches to `page`, stores again and
      // must give the same centre within 2e-3, the same direction, and `page` as the sub-mode.
      auto reopened = d_.Loaded<ArcEditor>(entered);
      EXPECT_EQ(reopened->page, entered.SubMode());
      reopened->page = page;
      InstructionRecord again = entered;
      const StoreResult r = reopened->Store(again);
      ASSERT_TRUE(r.ok) << r.message;
      EXPECT_NEAR(again.Real(F::kArcCentreX), arc.cx, 2e-3);
      EXPECT_NEAR(again.Real(F::kArcCentreY), arc.cy, 2e-3);
      EXPECT_EQ(again.Int(F::kArcDirection), arc.direction);
      EXPECT_EQ(again.SubMode(), page);
    }
  }
}

TEST_F(ArcEditorTest, TeachKeyTakesTheArcPointThenTheEndPoint) {
  d_.env.pulses = {1000, 2000, 0};
  Page(kArcThreePoints, {"0", "0", "0", "0"});
  ASSERT_EQ(editor_->TeachFor(1), TeachAction::kTakeArcPoint);
  editor_->Teach(TeachAction::kTakeArcPoint);
  // Page's default factor is 1, so 1000 pulses become 1000.000 units.
  EXPECT_EQ(editor_->Current().third_x, "1000.000");
  EXPECT_EQ(editor_->Current().third_y, "2000.000");
  EXPECT_EQ(editor_->TeachFor(2), TeachAction::kTakeEndPoint);
  EXPECT_EQ(editor_->TeachFor(3), TeachAction::kConfirm);
  editor_->page = kArcCentre;
  editor_->Current().second_axis = 1;
  // The centre page has no arc point, so its first teach step takes the end point.
  EXPECT_EQ(editor_->TeachFor(1), TeachAction::kTakeEndPoint);
  editor_->Teach(TeachAction::kTakeEndPoint);
  EXPECT_EQ(editor_->Current().end_y, "2000.000");
  EXPECT_EQ(editor_->TeachFor(2), TeachAction::kConfirm);
}

// The start comes in as the end of the path before the line; "获取起点位置" takes the controller's
// position on the two arc axes instead, leaving the end point alone.
TEST_F(ArcEditorTest, TakingTheStartPointReplacesThePathEndWithTheControllerPosition) {
  d_.env.pulses = {1000, 2000, 3000};
  Page(kArcCentre, {"160", "90", "160", "110"});
  // Page sets the factors of axes 0 and 1 only, so axis 2 is given factor 1 here to read its 3000
  // pulses as 3000.000.
  d_.factory.usua.axis[2].distF = 1;
  editor_->Current().first_axis = 2;
  editor_->Current().second_axis = 0;
  editor_->TakeStartPoint();
  EXPECT_EQ(editor_->Current().start_x, "3000.000");
  EXPECT_EQ(editor_->Current().start_y, "1000.000");
  EXPECT_EQ(editor_->Current().end_x, "160");
  EXPECT_EQ(editor_->Current().end_y, "110");
}

}  // namespace
}  // namespace zel::test
