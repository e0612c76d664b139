/*
 * Loads and stores the four-page arc editor. Load fills every page from one record: the record's
 * own page shows what was typed, and the other pages are worked out from the stored start, end,
 * centre and direction through ArcOf, Midway and Scaled. Store writes only the visible page. It
 * reads and range-checks the typed fields, turns the points into pulses, finds or checks the
 * centre with the core arc geometry, then writes the centre back in user units and checks it, then
 * the speed and the sync axes. Teach actions copy the controller's current positions from the
 * environment's pulses.
 */
#include "pages/dialogs/arc_editor.h"

#include <cmath>

#include "core/arc_geometry.h"
#include "core/number_text.h"

namespace zel {

namespace {

using F = Field;

constexpr double kTwoPi = 6.283185307179586;
constexpr double kDegreesPerRadian = 57.295780490442965;
// The centre page accepts a centre whose distances to start and end differ by up to this many pulses:
// points typed with three decimals rarely give exactly equal distances in floating point.
constexpr double kCentreTolerancePulses = 0.1;

// fmod keeps the sign of its argument, so a negative remainder is lifted into [0, 2π).
double Wrapped(double a) {
  a = std::fmod(a, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}

// The arc stored in a record, in pulses, for working out the other pages' fields.
struct StoredArc {
  ArcPoint start, end, centre;
  int direction = 0;
  double radius = 0;
  double sweep = 0;  // radians, in the arc's direction, (0, 2π]
};

// Works in pulses, so a radius or angle comes out the same whichever axis factors apply. Example:
// centre (0,0), start (10,0), end (0,10): counter-clockwise ae−as = π/2, a quarter turn; clockwise
// as−ae = −π/2, wrapped to 3π/2. End and start at the same angle wrap to 0, which counts as a full
// circle.
StoredArc ArcOf(const InstructionRecord& r, double fx, double fy) {
  StoredArc a;
  a.start = {r.Real(F::kArcStartX) * fx, r.Real(F::kArcStartY) * fy};
  a.end = {r.Real(F::kArcEndX) * fx, r.Real(F::kArcEndY) * fy};
  a.centre = {r.Real(F::kArcCentreX) * fx, r.Real(F::kArcCentreY) * fy};
  a.direction = int(r.Int(F::kArcDirection));
  a.radius = std::hypot(a.start.x - a.centre.x, a.start.y - a.centre.y);
  const double as = std::atan2(a.start.y - a.centre.y, a.start.x - a.centre.x);
  const double ae = std::atan2(a.end.y - a.centre.y, a.end.x - a.centre.x);
  a.sweep = Wrapped(a.direction == kArcCounterClockwise ? ae - as : as - ae);
  if (a.sweep == 0) a.sweep = kTwoPi;
  return a;
}

// The point halfway along the arc.
ArcPoint Midway(const StoredArc& a) {
  // Rotates the start about the centre by half the sweep, positive for counter-clockwise. Example:
  // centre (0,0), start (10,0), counter-clockwise sweep π gives turn π/2 and the point (0,10).
  const double turn = (a.direction == kArcCounterClockwise ? 1 : -1) * a.sweep / 2;
  const double dx = a.start.x - a.centre.x, dy = a.start.y - a.centre.y;
  return {a.centre.x + dx * std::cos(turn) - dy * std::sin(turn),
          a.centre.y + dx * std::sin(turn) + dy * std::cos(turn)};
}

// Turns pulses back into user units; a zero factor leaves the value as it is.
double Scaled(double value, double factor) { return factor != 0 ? value / factor : value; }

}  // namespace

void ArcEditor::Load(const InstructionRecord& r) {
  const int sub_mode = r.SubMode();
  // A sub-mode outside 0..3 opens the three-point page.
  page = sub_mode >= 0 && sub_mode < kArcPages ? sub_mode : kArcThreePoints;
  for (int p = 0; p < kArcPages; ++p) LoadPage(p, r);
}

void ArcEditor::LoadPage(int index, const InstructionRecord& r) {
  ArcPageFields& f = pages[size_t(index)];
  f.first_axis = int(r.Int(F::kArcFirstAxis));
  f.second_axis = int(r.Int(F::kArcSecondAxis));
  f.start_x = FormatNumber(r.Real(F::kArcStartX));
  f.start_y = FormatNumber(r.Real(F::kArcStartY));
  f.end_x = FormatNumber(r.Real(F::kArcEndX));
  f.end_y = FormatNumber(r.Real(F::kArcEndY));
  f.stop = r.Int(F::kArcStopAtEnd) == 1;
  f.speed.Load(r.Int(F::kArcSpeedMode), r.Int(F::kArcSpeedIndex), r.Real(F::kArcSpeed));
  // Bit k ticks axis k. Ticked axes take stored targets from consecutive slots in rising axis
  // order, e.g. mask 0b0101 gives axis 0 slot 0 and axis 2 slot 1. Unticked rows show the axis's
  // current position.
  const auto mask = uint16_t(r.Int(F::kArcSyncMask));
  size_t next_target = 0;
  for (int k = 0; k < kAxisCountMax; ++k) {
    AxisRow& row = f.sync[size_t(k)];
    row.ticked = (mask >> k) & 1;
    row.value = FormatNumber(row.ticked ? r.Real(F::kArcSyncTarget, next_target++) : AxisUserPosition(env_, k));
  }
  f.direction = int(r.Int(F::kArcDirection));

  // The record's own page shows what was entered; the others show the same arc worked out from the
  // stored centre and direction.
  const double fx = DistanceFactor(env_, f.first_axis), fy = DistanceFactor(env_, f.second_axis);
  const bool own = r.SubMode() == index;
  const StoredArc arc = ArcOf(r, fx, fy);
  // A start on the stored centre gives radius 0. The three-point and angle pages then show 0
  // rather than a point or angle worked out from that radius.
  const bool has_arc = arc.radius > 0;
  auto shown = [](double v) { return FormatNumber(v); };
  switch (index) {
    case kArcThreePoints: {
      ArcPoint third = has_arc ? Midway(arc) : ArcPoint{};
      f.third_x = shown(own ? r.Real(F::kArcPageValue1) : Scaled(third.x, fx));
      f.third_y = shown(own ? r.Real(F::kArcPageValue2) : Scaled(third.y, fy));
      break;
    }
    case kArcRadius:
      f.radius = shown(own ? r.Real(F::kArcPageValue1) : Scaled(arc.radius, fx));
      // Worked out from the stored sweep: 1 when it is 180 degrees or less, matching the header's
      // meaning of choice.
      f.choice = own ? int(r.Int(F::kArcChoice)) : (arc.sweep * kDegreesPerRadian <= 180.0 ? 1 : 0);
      break;
    case kArcAngle:
      f.angle = shown(own ? r.Real(F::kArcPageValue1) : (has_arc ? arc.sweep * kDegreesPerRadian : 0.0));
      break;
    case kArcCentre:
      // The centre is stored on every page, so this page shows it as stored.
      f.centre_x = shown(r.Real(F::kArcCentreX));
      f.centre_y = shown(r.Real(F::kArcCentreY));
      break;
  }
}

StoreResult ArcEditor::Store(InstructionRecord& r) { return StorePage(page, r); }

// The type and sub-mode are written before any check, so a refused store still leaves them in the
// record.
StoreResult ArcEditor::StorePage(int index, InstructionRecord& r) {
  const ArcPageFields& f = pages[size_t(index)];
  r.SetType(code::kArc);
  r.SetSubMode(index);
  r.SetInt(F::kArcFirstAxis, f.first_axis);
  r.SetInt(F::kArcSecondAxis, f.second_axis);
  if (f.first_axis == f.second_axis)
    return StoreResult::Refuse("参与圆弧运动的2个轴不能相同！", CheckTitle::kError);
  const double fx = DistanceFactor(env_, f.first_axis), fy = DistanceFactor(env_, f.second_axis);
  // The geometry multiplies x by fx and y by fy. Unequal factors would make a circle in user units
  // something other than a circle in pulses.
  if (fx != fy) return StoreResult::Refuse("参与圆弧运动的2个轴的位移因子不相同！", CheckTitle::kWarning);

  const int ax = f.first_axis, ay = f.second_axis;
  double sx = 0, sy = 0, ex = 0, ey = 0, v1 = 0, v2 = 0;
  StoreResult read = ReadField(env_, f.start_x, {F::kArcStartX, ax}, sx);
  if (read.ok) read = ReadField(env_, f.start_y, {F::kArcStartY, ay}, sy);
  if (read.ok) read = ReadField(env_, f.end_x, {F::kArcEndX, ax}, ex);
  if (read.ok) read = ReadField(env_, f.end_y, {F::kArcEndY, ay}, ey);
  // The variant picks which range applies to the page-value field this page fills. All page values
  // are ranged against the first axis.
  if (read.ok && index == kArcThreePoints) read = ReadField(env_, f.third_x, {F::kArcPageValue1, ax, kArcThirdPoint}, v1);
  if (read.ok && index == kArcThreePoints) read = ReadField(env_, f.third_y, {F::kArcPageValue2, ay}, v2);
  if (read.ok && index == kArcRadius) read = ReadField(env_, f.radius, {F::kArcPageValue1, ax, kArcRadiusValue}, v1);
  if (read.ok && index == kArcAngle) read = ReadField(env_, f.angle, {F::kArcPageValue1, ax, kArcAngleValue}, v1);
  if (read.ok && index == kArcCentre) read = ReadField(env_, f.centre_x, {F::kArcCentreX, ax}, v1);
  if (read.ok && index == kArcCentre) read = ReadField(env_, f.centre_y, {F::kArcCentreY, ay}, v2);
  // A failed read returns before any point is written, so the record's coordinates stay as they
  // were.
  if (!read.ok) return read;
  r.SetReal(F::kArcStartX, sx);
  r.SetReal(F::kArcStartY, sy);
  r.SetReal(F::kArcEndX, ex);
  r.SetReal(F::kArcEndY, ey);
  // The three-point page writes its direction only after the centre is found.
  switch (index) {
    case kArcThreePoints:
      r.SetReal(F::kArcPageValue1, v1);
      r.SetReal(F::kArcPageValue2, v2);
      break;
    case kArcRadius:
      r.SetReal(F::kArcPageValue1, v1);
      r.SetInt(F::kArcChoice, f.choice);
      r.SetInt(F::kArcDirection, f.direction);
      break;
    case kArcAngle:
      r.SetReal(F::kArcPageValue1, v1);
      r.SetInt(F::kArcDirection, f.direction);
      break;
    case kArcCentre:
      r.SetReal(F::kArcCentreX, v1);
      r.SetReal(F::kArcCentreY, v2);
      r.SetInt(F::kArcDirection, f.direction);
      break;
  }

  // The geometry works in pulses.
  const ArcPoint s{sx * fx, sy * fy}, e{ex * fx, ey * fy};
  ArcPoint centre;
  switch (index) {
    case kArcThreePoints:
      // centre comes back in pulses, like s and e.
      if (!ArcCentre3P(s, e, {v1 * fx, v2 * fy}, centre))
        return StoreResult::Refuse("圆弧上的3个点不符合圆弧要求！", CheckTitle::kWarning);
      break;
    case kArcRadius:
      // Start equal to end leaves no chord to place the arc on.
      if (s.x == e.x && s.y == e.y) return StoreResult::Refuse("圆弧的起点和终点不能相同！", CheckTitle::kWarning);
      // A false result here means the chord is longer than the diameter the radius allows.
      if (!ArcCentreFromRadius(f.direction, f.choice, s, e, v1 * fx, centre))
        return StoreResult::Refuse("圆弧半径不符合圆弧要求（太小）！", CheckTitle::kWarning);
      break;
    case kArcAngle:
      // A turn of no angle, or of whole turns, has no centre.
      if (std::fmod(v1, 360.0) == 0 || !ArcCentreFromAngle(f.direction, s, e, v1, centre))
        return StoreResult::Refuse("圆弧的角度不能为0或360度！", CheckTitle::kWarning);
      // fmod catches whole turns of either sign, e.g. 720 or −360, before the geometry is asked.
      break;
    case kArcCentre: {
      // Example: distances of 1000.00 and 1000.05 pulses pass; 1000.00 and 1000.20 are refused.
      const double to_end = std::hypot(v1 * fx - e.x, v2 * fy - e.y);
      const double to_start = std::hypot(v1 * fx - s.x, v2 * fy - s.y);
      if (std::fabs(to_end - to_start) > kCentreTolerancePulses)
        return StoreResult::Refuse("圆心到起点和终点的距离不相等！", CheckTitle::kWarning);
      break;
    }
  }

  r.SetInt(F::kArcStopAtEnd, f.stop ? 1 : 0);
  r.SetInt(F::kArcSpeedMode, f.speed.custom ? 1 : 0);
  // The direction is read from the order start, third point, end around the found centre.
  if (index == kArcThreePoints) r.SetInt(F::kArcDirection, ArcDirection3P(s, {v1 * fx, v2 * fy}, e, centre));
  if (index != kArcCentre) {
    // A centre found far off the points (a nearly straight arc) must still be a position the axes hold.
    r.SetReal(F::kArcCentreX, Scaled(centre.x, fx));
    r.SetReal(F::kArcCentreY, Scaled(centre.y, fy));
    // The computed centre goes through the same field checks and range as a typed centre. On the
    // centre page ReadField has already checked it.
    StoreResult held = CheckField(env_, r.Real(F::kArcCentreX), {F::kArcCentreX, ax}, CheckTitle::kWarning);
    if (held.ok) held = CheckField(env_, r.Real(F::kArcCentreY), {F::kArcCentreY, ay}, CheckTitle::kWarning);
    if (!held.ok) return held;
  }
  // The custom speed is ranged as a field of the first arc axis.
  StoreResult speed = StoreSpeedChoice(env_, f.speed, r, F::kArcSpeedMode, F::kArcSpeedIndex, F::kArcSpeed, ax,
                                       CheckTitle::kError);
  if (!speed.ok) return speed;

  uint16_t mask = 0;
  // Only offered axes go into the mask; ticks on rows beyond them are ignored. The mask is written
  // before the refusal below.
  for (int k = 0; k < OfferedAxes(env_); ++k)
    if (f.sync[size_t(k)].ticked) mask = uint16_t(mask | (1u << k));
  r.SetInt(F::kArcSyncMask, mask);
  if ((mask >> f.first_axis) & 1 || (mask >> f.second_axis) & 1)
    return StoreResult::Refuse("同步运动的轴不能再选择参与圆弧运动的轴！", CheckTitle::kError);
  // Targets are packed in rising axis order, the order LoadPage reads them back.
  size_t slot = 0;
  for (int k = 0; k < kAxisCountMax; ++k) {
    if (!((mask >> k) & 1)) continue;
    double target = 0;
    read = ReadField(env_, f.sync[size_t(k)].value, {F::kArcSyncTarget, k}, target);
    if (!read.ok) return AxisRefusal(env_, k, read);
    r.SetReal(F::kArcSyncTarget, target, slot++);
  }
  return StoreResult::Ok();
}

// On the three-point page the presses are: 1 takes the arc point, 2 the end, any later press
// confirms. Other pages take the end on press 1 and confirm after that.
TeachAction ArcEditor::TeachFor(int press) const {
  if (page == kArcThreePoints) {
    if (press == 1) return TeachAction::kTakeArcPoint;
    if (press == 2) return TeachAction::kTakeEndPoint;
    return TeachAction::kConfirm;
  }
  return press == 1 ? TeachAction::kTakeEndPoint : TeachAction::kConfirm;
}

void ArcEditor::Teach(TeachAction action) {
  if (action == TeachAction::kTakeArcPoint) TakeArcPoint();
  if (action == TeachAction::kTakeEndPoint) TakeEndPoint();
}

// Converts the environment's last pulses of the visible page's two axes into user units.
void ArcEditor::TakePoint(std::string& x, std::string& y) {
  const ArcPageFields& f = Current();
  x = FormatNumber(AxisUserPosition(env_, f.first_axis));
  y = FormatNumber(AxisUserPosition(env_, f.second_axis));
}

void ArcEditor::TakeStartPoint() { TakePoint(Current().start_x, Current().start_y); }
void ArcEditor::TakeArcPoint() { TakePoint(Current().third_x, Current().third_y); }
void ArcEditor::TakeEndPoint() { TakePoint(Current().end_x, Current().end_y); }

void ArcEditor::TakeSyncPositions() {
  ArcPageFields& f = Current();
  // Only offered axes that are ticked get the current position; other rows keep their text.
  for (int k = 0; k < OfferedAxes(env_); ++k)
    if (f.sync[size_t(k)].ticked) f.sync[size_t(k)].value = FormatNumber(AxisUserPosition(env_, k));
}

}  // namespace zel
