#pragma once
// The geometry of the path preview's drawing, without a window: how three chosen axes project onto
// the drawing (a plane of two of them, or an isometric view of all three), the path prepared for one
// projection with a grid index for finding the move under the pointer, the mapping of drawing units
// to pixels (fit, zoom about a point, pan) at one scale for both directions, and tick steps.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/path_preview.h"

namespace zel {

enum class PreviewPlane : int { kXY = 0, kXZ = 1, kYZ = 2, kIsometric = 3 };
inline constexpr int kPreviewPlanes = 4;

// A point of the drawing in user units: u grows to the right, v upward.
struct PlanePoint {
  double u = 0, v = 0;
};

struct PlaneBounds {
  double min_u = 0, min_v = 0, max_u = 0, max_v = 0;
  bool empty = true;
  void Take(PlanePoint p);
};

// u and v as weighted sums of the three chosen axes.
struct Projection {
  PreviewPlane plane = PreviewPlane::kXY;
  std::array<int, 3> axes{{0, 1, 2}};
  std::array<double, 3> u{}, v{};
  PlanePoint operator()(const std::array<double, kEngineAxes>& position) const {
    PlanePoint p;
    for (size_t i = 0; i < 3; ++i) {
      p.u += u[i] * position[size_t(axes[i])];
      p.v += v[i] * position[size_t(axes[i])];
    }
    return p;
  }
  // The two axes of a plane, u first; for the isometric view, the first two.
  int AxisU() const;
  int AxisV() const;
};

// XY, XZ and YZ take two of `axes` (first, second, third); the isometric view shows all three with
// the third upward and the first two 30 degrees below the horizontal.
Projection ProjectionOf(PreviewPlane plane, std::array<int, 3> axes = {{0, 1, 2}});

// The path of a preview projected once, so a drawing or a click never walks the engine's points.
class PreparedPath {
 public:
  PreparedPath() = default;
  PreparedPath(const PreviewResult& result, const Projection& projection);

  const Projection& projection() const { return projection_; }
  const PlaneBounds& bounds() const { return bounds_; }
  size_t SegmentCount() const { return starts_.empty() ? 0 : starts_.size() - 1; }
  // The points of segment s: [First(s), First(s) + Count(s)).
  const PlanePoint* First(size_t s) const { return points_.data() + starts_[s]; }
  size_t Count(size_t s) const { return starts_[s + 1] - starts_[s]; }

  // The segment nearest to p within `tolerance` units among those `accept` takes; -1 when none is.
  // Looks only at the grid cells around p.
  int SegmentAt(PlanePoint p, double tolerance, const std::function<bool(size_t)>& accept) const;

 private:
  void BuildIndex();
  int Cell(double u, double v) const;

  Projection projection_;
  PlaneBounds bounds_;
  std::vector<PlanePoint> points_;
  std::vector<uint32_t> starts_;
  // The grid over the bounds: the pieces (index of a piece's second point) passing each cell, cell
  // by cell, cell c's from cell_starts_[c] to cell_starts_[c + 1].
  double cell_ = 1;
  int columns_ = 0, rows_ = 0;
  std::vector<uint32_t> cell_starts_;
  std::vector<uint32_t> cell_pieces_;
  std::vector<uint32_t> piece_segment_;  // by point index: the segment the piece ending there is of
};

// Pixels of the widget from drawing units: one scale for both directions, v upward.
struct PlotView {
  double scale = 1;                    // pixels per unit
  double origin_x = 0, origin_y = 0;   // the pixel of the drawing's (0, 0)

  double PixelX(double u) const { return origin_x + u * scale; }
  double PixelY(double v) const { return origin_y - v * scale; }
  PlanePoint ToPlane(double x, double y) const { return {(x - origin_x) / scale, (origin_y - y) / scale}; }
  // The bounds centred in the area (left, top, width, height) as large as they fit; a single point
  // sits in the middle at 1 pixel a unit.
  void Fit(const PlaneBounds& bounds, double left, double top, double width, double height);
  // Scales by `factor` keeping the drawing point under pixel (x, y) where it is.
  void ZoomAbout(double x, double y, double factor);
  void Pan(double dx, double dy) {
    origin_x += dx;
    origin_y += dy;
  }
  bool operator==(const PlotView& o) const {
    return scale == o.scale && origin_x == o.origin_x && origin_y == o.origin_y;
  }
  bool operator!=(const PlotView& o) const { return !(*this == o); }
};

// Ticks of an axis: 1, 2 or 5 times a power of ten, at least `min_pixels` apart at `scale` pixels a
// unit; `first` is the first multiple of the step at or above `low`.
struct Ticks {
  double step = 1;
  double first = 0;
  int count = 0;
};
Ticks TicksFor(double low, double high, double scale, double min_pixels);

}  // namespace zel
