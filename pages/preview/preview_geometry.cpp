/*
 * Projects a preview path onto a 2D plane, indexes it for hit-testing, and supplies view fitting
 * and axis ticks. ProjectionOf picks the projection vectors for a plane. PreparedPath flattens the
 * segments into projected points with their bounds, then builds a uniform grid that lists, per
 * cell, the pieces (point i-1 to point i) crossing it. SegmentAt searches only the cells near a
 * point. PlotView and TicksFor map plane coordinates to pixels and choose round tick steps.
 */
#include "pages/preview/preview_geometry.h"

#include <algorithm>
#include <cmath>

namespace zel {

namespace {

// Caps the grid at 513 × 513 cells, whatever the path size.
constexpr int kMaxGridSide = 512;

// Distance from p to the closest point of the piece a-b. A zero-length piece is measured from a.
double DistanceToPiece(PlanePoint p, PlanePoint a, PlanePoint b) {
  const double du = b.u - a.u, dv = b.v - a.v;
  const double length2 = du * du + dv * dv;
  double t = length2 > 0 ? ((p.u - a.u) * du + (p.v - a.v) * dv) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.u - (a.u + t * du), p.v - (a.v + t * dv));
}

}  // namespace

void PlaneBounds::Take(PlanePoint p) {
  if (empty) {
    *this = {p.u, p.v, p.u, p.v, false};
    return;
  }
  min_u = std::min(min_u, p.u);
  max_u = std::max(max_u, p.u);
  min_v = std::min(min_v, p.v);
  max_v = std::max(max_v, p.v);
}

// Horizontal plot axis: the second configured axis for YZ, the first for every other plane.
int Projection::AxisU() const { return plane == PreviewPlane::kYZ ? axes[1] : axes[0]; }
int Projection::AxisV() const {
  switch (plane) {
    case PreviewPlane::kXY:
    case PreviewPlane::kIsometric:
      return axes[1];
    case PreviewPlane::kXZ:
    case PreviewPlane::kYZ:
      return axes[2];
  }
  // Reached only for an enum value outside the listed planes.
  return axes[1];
}

Projection ProjectionOf(PreviewPlane plane, std::array<int, 3> axes) {
  Projection p;
  p.plane = plane;
  p.axes = axes;
  switch (plane) {
    case PreviewPlane::kXY:
      p.u = {1, 0, 0};
      p.v = {0, 1, 0};
      break;
    case PreviewPlane::kXZ:
      p.u = {1, 0, 0};
      p.v = {0, 0, 1};
      break;
    case PreviewPlane::kYZ:
      p.u = {0, 1, 0};
      p.v = {0, 0, 1};
      break;
    case PreviewPlane::kIsometric: {
      // For the isometric view, c ≈ 0.866 and s = 0.5, so unit X projects to (0.866, 0.5) and unit
      // Z to (0, 1).
      const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
      p.u = {c, -c, 0};
      p.v = {s, s, 1};
      break;
    }
  }
  return p;
}

PreparedPath::PreparedPath(const PreviewResult& result, const Projection& projection) : projection_(projection) {
  size_t total = 0;
  for (const PathSegment& s : result.segments) total += s.points.size();
  points_.reserve(total);
  starts_.reserve(result.segments.size() + 1);
  piece_segment_.reserve(total);
  // starts_[s]..starts_[s + 1] is segment s's range of points; piece i joins points i-1 and i of
  // the same segment.
  starts_.push_back(0);
  // The path start counts toward the bounds, so the view includes where motion begins.
  if (!result.segments.empty()) bounds_.Take(projection_(result.start.position));
  for (size_t s = 0; s < result.segments.size(); ++s) {
    for (const PathPoint& point : result.segments[s].points) {
      points_.push_back(projection_(point.position));
      bounds_.Take(points_.back());
      piece_segment_.push_back(uint32_t(s));
    }
    starts_.push_back(uint32_t(points_.size()));
  }
  BuildIndex();
}

int PreparedPath::Cell(double u, double v) const {
  // Clamping keeps points on or past the upper bound in the last column or row.
  const int column = std::clamp(int((u - bounds_.min_u) / cell_), 0, columns_ - 1);
  const int row = std::clamp(int((v - bounds_.min_v) / cell_), 0, rows_ - 1);
  return row * columns_ + column;
}

// Square cells, about as many as there are pieces, so a cell holds a few pieces on average. A piece
// is entered in every cell it passes, found by walking it in half-cell steps.
void PreparedPath::BuildIndex() {
  if (bounds_.empty) return;
  const double width = bounds_.max_u - bounds_.min_u, height = bounds_.max_v - bounds_.min_v;
  const double pieces = double(std::max<size_t>(points_.size(), 1));
  const double longest = std::max({width, height, 1e-9});
  // Example: width 100, height 50 and 5000 points give sqrt(1) = 1, 100/512 ≈ 0.2 and 100/5000 =
  // 0.02, so cell = 1, with 101 columns and 51 rows.
  cell_ = std::max({std::sqrt(width * height / pieces), longest / kMaxGridSide, longest / pieces, 1e-9});
  columns_ = std::clamp(int(width / cell_) + 1, 1, kMaxGridSide + 1);
  rows_ = std::clamp(int(height / cell_) + 1, 1, kMaxGridSide + 1);

  // Two passes over the same walk: count per cell, then fill.
  cell_starts_.assign(size_t(columns_) * size_t(rows_) + 1, 0);
  auto walk = [&](auto&& enter) {
    for (size_t s = 0; s + 1 < starts_.size(); ++s) {
      for (uint32_t i = starts_[s] + 1; i < starts_[s + 1]; ++i) {
        const PlanePoint a = points_[i - 1], b = points_[i];
        // Half-cell steps ensure no cell crossed by the piece is skipped between samples.
        const int steps = std::max(1, int(std::ceil(std::hypot(b.u - a.u, b.v - a.v) / (cell_ / 2))));
        int last = -1;
        for (int k = 0; k <= steps; ++k) {
          const double t = double(k) / steps;
          const int cell = Cell(a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t);
          // Only consecutive repeats are skipped, so a piece is entered once per run of cells
          // along its walk.
          if (cell == last) continue;
          last = cell;
          enter(cell, i);
        }
      }
    }
  };
  walk([&](int cell, uint32_t) { ++cell_starts_[size_t(cell) + 1]; });
  // After this prefix sum, cell c's pieces occupy cell_starts_[c] up to cell_starts_[c + 1].
  for (size_t c = 1; c < cell_starts_.size(); ++c) cell_starts_[c] += cell_starts_[c - 1];
  cell_pieces_.resize(cell_starts_.back());
  // Each cell's write cursor starts at its first slot.
  std::vector<uint32_t> fill(cell_starts_.begin(), cell_starts_.end() - 1);
  walk([&](int cell, uint32_t piece) { cell_pieces_[fill[size_t(cell)]++] = piece; });
}

int PreparedPath::SegmentAt(PlanePoint p, double tolerance, const std::function<bool(size_t)>& accept) const {
  // An empty path has no grid, so nothing can be hit.
  if (bounds_.empty || columns_ == 0) return -1;
  // A piece passing near a cell's corner may be entered only in its neighbour: one cell more around.
  const double reach = tolerance + cell_;
  if (p.u < bounds_.min_u - reach || p.u > bounds_.max_u + reach || p.v < bounds_.min_v - reach ||
      p.v > bounds_.max_v + reach)
    return -1;
  // The search box is widened by the tolerance plus one cell on each side, then clamped to the
  // grid.
  const int c0 = std::clamp(int(std::floor((p.u - reach - bounds_.min_u) / cell_)), 0, columns_ - 1);
  const int c1 = std::clamp(int(std::floor((p.u + reach - bounds_.min_u) / cell_)), 0, columns_ - 1);
  const int r0 = std::clamp(int(std::floor((p.v - reach - bounds_.min_v) / cell_)), 0, rows_ - 1);
  const int r1 = std::clamp(int(std::floor((p.v + reach - bounds_.min_v) / cell_)), 0, rows_ - 1);
  int best = -1;
  // Starting at the tolerance means only pieces at or within it are accepted.
  double best_distance = tolerance;
  for (int row = r0; row <= r1; ++row) {
    for (int column = c0; column <= c1; ++column) {
      const size_t cell = size_t(row) * size_t(columns_) + size_t(column);
      for (uint32_t k = cell_starts_[cell]; k < cell_starts_[cell + 1]; ++k) {
        const uint32_t i = cell_pieces_[k];
        const uint32_t segment = piece_segment_[i];
        const double d = DistanceToPiece(p, points_[i - 1], points_[i]);
        // Of equally near pieces, the later segment: it is drawn on top.
        if (d > best_distance || (d == best_distance && int(segment) < best) || !accept(segment)) continue;
        best_distance = d;
        best = int(segment);
      }
    }
  }
  return best;
}

void PlotView::Fit(const PlaneBounds& bounds, double left, double top, double width, double height) {
  // With no bounds or no area, the plane origin is centred at scale 1.
  if (bounds.empty || width <= 0 || height <= 0) {
    scale = 1;
    origin_x = left + width / 2;
    origin_y = top + height / 2;
    return;
  }
  const double du = bounds.max_u - bounds.min_u, dv = bounds.max_v - bounds.min_v;
  if (du < 1e-9 && dv < 1e-9) {
    scale = 1;
  } else {
    // A flat direction gets an effectively infinite scale, so the other direction alone sets the
    // fit.
    scale = std::min(du < 1e-9 ? 1e300 : width / du, dv < 1e-9 ? 1e300 : height / dv);
  }
  origin_x = left + width / 2 - (bounds.min_u + bounds.max_u) / 2 * scale;
  // V is added rather than subtracted because screen y grows downward while plane v grows upward.
  origin_y = top + height / 2 + (bounds.min_v + bounds.max_v) / 2 * scale;
}

void PlotView::ZoomAbout(double x, double y, double factor) {
  // The plane point under (x, y) stays under it after scaling.
  const PlanePoint held = ToPlane(x, y);
  scale *= factor;
  origin_x = x - held.u * scale;
  origin_y = y + held.v * scale;
}

Ticks TicksFor(double low, double high, double scale, double min_pixels) {
  Ticks ticks;
  // NaN values fail these comparisons and yield empty ticks.
  if (!(high >= low) || !(scale > 0)) return ticks;
  const double least = min_pixels / scale;
  double power = std::pow(10.0, std::floor(std::log10(least)));
  ticks.step = 10 * power;
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    // Chooses the smallest of 1, 2, 5 or 10 times a power of ten that spans at least min_pixels.
    // For example, 50 px at scale 3 gives least = 16.7 and step 20; over 5..95 the ticks are 20,
    // 40, 60, 80.
    if (m * power >= least) {
      ticks.step = m * power;
      break;
    }
  }
  // The small epsilon keeps a bound lying on a tick from being pushed past it by rounding.
  ticks.first = std::ceil(low / ticks.step - 1e-9) * ticks.step;
  ticks.count = std::max(0, int(std::floor((high - ticks.first) / ticks.step + 1e-9)) + 1);
  return ticks;
}

}  // namespace zel
