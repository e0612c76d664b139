#pragma once
// Arc geometry of circular interpolation: the centre of an arc given by three points, by a central
// angle or by a radius, and the turning direction of a three-point arc. Points are (first axis, second
// axis) in pulses; callers scale user units by the axes' distance factors before and after. The
// constants and the exact comparisons are those the controller's programs have always been made with.
namespace zel {

struct ArcPoint {
  double x = 0.0;
  double y = 0.0;
};

inline constexpr int kArcClockwise = 0;
inline constexpr int kArcCounterClockwise = 1;

// Circumcentre of start S, end E and a third point T; false when S equals E or the three points lie on
// one line (exact comparisons).
bool ArcCentre3P(ArcPoint start, ArcPoint end, ArcPoint third, ArcPoint& centre);
// 1 (counter-clockwise) when, seen from the centre M and measured from S, T comes before E turning
// counter-clockwise; else 0 (clockwise).
int ArcDirection3P(ArcPoint start, ArcPoint third, ArcPoint end, ArcPoint centre);
// The point about which S turns by the angle (degrees; counter-clockwise for direction 1) onto E.
// False only when the turn is exactly none (cos of the angle is 1), where the formula has no point.
bool ArcCentreFromAngle(int direction, ArcPoint start, ArcPoint end, double angle_degrees, ArcPoint& centre);
// The centre of the arc of radius r from S to E; arc_choice non-zero takes the arc of 180 degrees or
// less, zero the larger one. False when the radius is below half the chord, or start equals end.
bool ArcCentreFromRadius(int direction, int arc_choice, ArcPoint start, ArcPoint end, double radius,
                         ArcPoint& centre);

}  // namespace zel
