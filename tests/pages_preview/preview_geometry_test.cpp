// The path preview's drawing geometry: the grid index finds what a scan of every piece finds, the
// view keeps one scale and the point under the pointer when zooming, ticks fall on round numbers.
#include "pages/preview/preview_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace zel {
namespace {

PathPoint At(double x, double y) {
  PathPoint p;
  p.position[0] = x;
  p.position[1] = y;
  return p;
}

// The nearest piece by a scan of them all, as the index must find it.
int Scan(const PreparedPath& path, PlanePoint p, double tolerance) {
  int best = -1;
  double best_distance = tolerance;
  for (size_t s = 0; s < path.SegmentCount(); ++s) {
    for (size_t i = 1; i < path.Count(s); ++i) {
      const PlanePoint a = path.First(s)[i - 1], b = path.First(s)[i];
      const double du = b.u - a.u, dv = b.v - a.v, l2 = du * du + dv * dv;
      const double t = l2 > 0 ? std::clamp(((p.u - a.u) * du + (p.v - a.v) * dv) / l2, 0.0, 1.0) : 0;
      const double d = std::hypot(p.u - (a.u + t * du), p.v - (a.v + t * dv));
      if (d < best_distance || (d == best_distance && int(s) > best)) {
        best_distance = d;
        best = int(s);
      }
    }
  }
  return best;
}

TEST(PreviewGeometry, TheGridIndexFindsWhatAScanFinds) {
  // Short and long pieces, crossing each other, on a wide and flat path: cells far from square.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> across(-500, 1500), up(-20, 40);
  PreviewResult result;
  for (int s = 0; s < 400; ++s) {
    PathSegment segment;
    segment.line = s;
    const int points = 2 + s % 5;
    for (int i = 0; i < points; ++i) segment.points.push_back(At(across(random), up(random)));
    result.segments.push_back(segment);
  }
  const PreparedPath path(result, ProjectionOf(PreviewPlane::kXY));
  int found = 0;
  for (int q = 0; q < 1000; ++q) {
    const PlanePoint p{across(random), up(random)};
    for (double tolerance : {0.05, 2.0, 40.0}) {
      const int expected = Scan(path, p, tolerance);
      ASSERT_EQ(path.SegmentAt(p, tolerance, [](size_t) { return true; }), expected)
          << p.u << "," << p.v << " within " << tolerance;
      found += expected >= 0;
    }
  }
  EXPECT_GT(found, 300) << "the queries hit the path often enough to mean something";
  EXPECT_EQ(path.SegmentAt({0, 0}, 1e6, [](size_t) { return false; }), -1) << "nothing accepted";
}

TEST(PreviewGeometry, AStraightOrSinglePointPathIsIndexedToo) {
  PreviewResult line;
  PathSegment segment;
  segment.points = {At(0, 0), At(100, 0)};
  line.segments.push_back(segment);
  const PreparedPath flat(line, ProjectionOf(PreviewPlane::kXY));
  EXPECT_EQ(flat.SegmentAt({50, 0.5}, 1, [](size_t) { return true; }), 0);
  EXPECT_EQ(flat.SegmentAt({50, 1.5}, 1, [](size_t) { return true; }), -1);
  EXPECT_EQ(flat.SegmentAt({101, 0}, 2, [](size_t) { return true; }), 0) << "beyond the bounds, within reach";

  PreviewResult dot;
  segment.points = {At(3, 3), At(3, 3)};
  dot.segments.push_back(segment);
  const PreparedPath point(dot, ProjectionOf(PreviewPlane::kXY));
  EXPECT_EQ(point.SegmentAt({3, 3.5}, 1, [](size_t) { return true; }), 0);
  EXPECT_EQ(PreparedPath(PreviewResult(), ProjectionOf(PreviewPlane::kXY)).SegmentAt({0, 0}, 1, [](size_t) {
    return true;
  }), -1);
}

TEST(PreviewGeometry, FitUsesOneScaleAndZoomKeepsThePointUnderThePointer) {
  // An L 10 wide and 20 high into 200 x 100 pixels at (40, 10): the height decides, 5 pixels a unit.
  PlaneBounds bounds;
  bounds.Take({0, 0});
  bounds.Take({10, 20});
  PlotView view;
  view.Fit(bounds, 40, 10, 200, 100);
  EXPECT_DOUBLE_EQ(view.scale, 5);
  // The middle (5, 10) at the area's middle (140, 60); v upward.
  EXPECT_DOUBLE_EQ(view.PixelX(5), 140);
  EXPECT_DOUBLE_EQ(view.PixelY(10), 60);
  EXPECT_DOUBLE_EQ(view.PixelY(20), 10);
  EXPECT_DOUBLE_EQ(view.PixelX(10) - view.PixelX(0), (view.PixelY(0) - view.PixelY(10))) << "equal scale";

  const struct {
    double x, y, factor;
  } zooms[] = {{40, 10, 2}, {180, 95, 0.5}, {123.5, 77.25, 1.25}};
  for (const auto& z : zooms) {
    const PlanePoint before = view.ToPlane(z.x, z.y);
    const double scale = view.scale;
    view.ZoomAbout(z.x, z.y, z.factor);
    EXPECT_DOUBLE_EQ(view.scale, scale * z.factor);
    EXPECT_NEAR(view.PixelX(before.u), z.x, 1e-9);
    EXPECT_NEAR(view.PixelY(before.v), z.y, 1e-9);
  }
  const PlanePoint held = view.ToPlane(100, 50);
  view.Pan(7, -3);
  EXPECT_NEAR(view.PixelX(held.u), 107, 1e-9);
  EXPECT_NEAR(view.PixelY(held.v), 47, 1e-9);
}

TEST(PreviewGeometry, TicksAreRoundStepsAtLeastTheirSpacingApart) {
  const struct {
    double low, high, scale, min_pixels;
    double step, first;
    int count;
  } cases[] = {
      {0, 100, 5, 64, 20, 0, 6},         // 12.8 units at least: 20
      {-3.3, 7, 100, 64, 1, -3, 11},     // 0.64: 1, from -3 to 7
      {0.01, 0.2, 2000, 50, 0.05, 0.05, 4},  // 0.025: 0.05
      {-1000, -10, 0.3, 60, 200, -1000, 5},  // 200: -1000 .. -200
  };
  for (const auto& c : cases) {
    const Ticks t = TicksFor(c.low, c.high, c.scale, c.min_pixels);
    EXPECT_NEAR(t.step, c.step, 1e-12) << c.low << ".." << c.high;
    EXPECT_NEAR(t.first, c.first, 1e-12) << c.low << ".." << c.high;
    EXPECT_EQ(t.count, c.count) << c.low << ".." << c.high;
  }
}

}  // namespace
}  // namespace zel
