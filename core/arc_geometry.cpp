/*
 * Finds arc centres in pulse coordinates from three points, from a central angle, or from a
 * radius. The radius form converts the radius into an angle and then calls the angle form. The
 * three-point direction compares the angles of T and E about the centre, both measured from S.
 */
#include "core/arc_geometry.h"

#include <cmath>

namespace zel {

namespace {

// Degrees become radians through this value, so changing its precision moves every centre found
// from an angle or radius.
constexpr double kPi = 3.1415926;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kDegreesPerRadian = 57.295780490442965;

// The angle of P about M, shifted into [0, 2π).
double Angle(ArcPoint p, ArcPoint m) {
  double a = std::atan2(p.y - m.y, p.x - m.x);
  return a < 0 ? a + kTwoPi : a;
}

double Wrapped(double a) { return a < 0 ? a + kTwoPi : a; }

}  // namespace

bool ArcCentre3P(ArcPoint s, ArcPoint e, ArcPoint t, ArcPoint& centre) {
  const double dx = e.x - s.x;
  const double dy = e.y - s.y;
  if (dx == 0 && dy == 0) return false;
  // S-E is vertical and T lies on the same vertical line, so the points are collinear.
  if (dx == 0 && t.x == s.x) return false;
  // An exact test of whether T lies on the line through S and E.
  if (dx != 0 && t.y == s.y + (dy / dx) * (t.x - s.x)) return false;
  // Intersection of the perpendicular bisectors of S-E and S-T, relative to S.
  const double bx = t.x - s.x;
  const double by = t.y - s.y;
  // Twice the cross product of S-E and S-T; it is zero exactly when the two vectors are parallel.
  const double d = 2 * (dx * by - dy * bx);
  // Rounding can make nearly collinear points pass the test above; they have no finite centre.
  if (d == 0) return false;
  const double a2 = dx * dx + dy * dy;
  const double b2 = bx * bx + by * by;
  centre.x = s.x + (by * a2 - dy * b2) / d;
  centre.y = s.y + (dx * b2 - bx * a2) / d;
  return true;
}

int ArcDirection3P(ArcPoint s, ArcPoint t, ArcPoint e, ArcPoint m) {
  const double as = Angle(s, m);
  // Angles are measured from S and wrapped into [0, 2π). For example, with S at 0, T at π/2 and E
  // at π, T comes first, so the result is counter-clockwise.
  const double relative_t = Wrapped(Angle(t, m) - as);
  const double relative_e = Wrapped(Angle(e, m) - as);
  return relative_t < relative_e ? kArcCounterClockwise : kArcClockwise;
}

bool ArcCentreFromAngle(int direction, ArcPoint s, ArcPoint e, double angle_degrees, ArcPoint& centre) {
  // Clockwise turns use the negated angle.
  const double theta = (direction == kArcCounterClockwise ? angle_degrees : -angle_degrees) * kPi / 180;
  const double f = std::cos(theta);
  const double g = std::sin(theta);
  // True for angles that are whole multiples of 360 degrees, such as 0, where the rotation is the
  // identity.
  if (1 - f == 0) return false;
  // Solves for a centre M that rotates S by theta onto E: my first, then mx from it.
  const double my = ((1 - f) * (s.y + e.y) - g * (s.x - e.x)) / (2 - 2 * f);
  const double mx = (e.x - f * s.x + g * s.y - g * my) / (1 - f);
  centre = {mx, my};
  return true;
}

bool ArcCentreFromRadius(int direction, int arc_choice, ArcPoint s, ArcPoint e, double radius,
                         ArcPoint& centre) {
  const double chord = std::sqrt((s.x - e.x) * (s.x - e.x) + (s.y - e.y) * (s.y - e.y));
  // Start equal to end leaves no arc to find a centre for.
  if (chord == 0 || radius < chord / 2) return false;
  // h is the central angle of the shorter arc; for example, chord 2 with radius 2 gives asin(0.5)
  // = 30 degrees, so h is 60, and arc_choice 0 takes 300.
  const double h = 2 * std::asin(chord / 2 / radius) * kDegreesPerRadian;
  const double angle = arc_choice != 0 ? h : 360 - h;
  return ArcCentreFromAngle(direction, s, e, angle, centre);
}

}  // namespace zel
