#pragma once
// Programs that look like real work, for screenshots and benchmarks: a pick-and-place of three parts
// over X, Y and Z with rapid moves, arcs and a gripper output, and a circle that repeats.
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/arc_geometry.h"
#include "core/instruction_record.h"

namespace zel::test {

// Absolute linear interpolation of the axes given to their targets, at `speed` units a second.
inline InstructionRecord LinearTo(std::initializer_list<std::pair<int, double>> targets, double speed) {
  InstructionRecord r(code::kLine);
  int mask = 0;
  for (const auto& [axis, target] : targets) {
    mask |= 1 << axis;
    r.SetReal(Field::kLineTarget, target, size_t(axis));
  }
  r.SetInt(Field::kLineAxisMask, mask);
  r.SetInt(Field::kLineAbsolute, 1);
  r.SetInt(Field::kLineStopAtEnd, 1);
  r.SetInt(Field::kLineSpeedMode, 1);
  r.SetReal(Field::kLineSpeed, speed);
  return r;
}

// A point-to-point (rapid) move of one axis to an absolute position.
inline InstructionRecord RapidTo(int axis, double target, double speed) {
  InstructionRecord r(code::kPointToPoint);
  r.SetInt(Field::kP2pAxis, axis);
  r.SetInt(Field::kP2pTargetKind, 1);
  r.SetInt(Field::kP2pSpeedMode, 1);
  r.SetReal(Field::kP2pSpeed, speed);
  r.SetReal(Field::kP2pValue, target);
  return r;
}

// An arc of X and Y from where the tool stands, (x0, y0), through (xm, ym) to (x1, y1): its centre and
// turning direction as the arc editor stores them.
inline InstructionRecord ArcThrough(double x0, double y0, double xm, double ym, double x1, double y1, double speed) {
  ArcPoint centre;
  ArcCentre3P({x0, y0}, {x1, y1}, {xm, ym}, centre);
  InstructionRecord arc(code::kArc);
  arc.SetInt(Field::kArcFirstAxis, 0);
  arc.SetInt(Field::kArcSecondAxis, 1);
  arc.SetInt(Field::kArcStopAtEnd, 1);
  arc.SetInt(Field::kArcDirection, ArcDirection3P({x0, y0}, {xm, ym}, {x1, y1}, centre));
  arc.SetReal(Field::kArcCentreX, centre.x);
  arc.SetReal(Field::kArcCentreY, centre.y);
  arc.SetInt(Field::kArcSpeedMode, 1);
  arc.SetReal(Field::kArcSpeed, speed);
  arc.SetReal(Field::kArcStartX, x0);
  arc.SetReal(Field::kArcStartY, y0);
  arc.SetReal(Field::kArcPageValue1, xm);
  arc.SetReal(Field::kArcPageValue2, ym);
  arc.SetReal(Field::kArcEndX, x1);
  arc.SetReal(Field::kArcEndY, y1);
  return arc;
}

inline InstructionRecord OutputTo(int port, int state) {
  InstructionRecord r(code::kOutput);
  r.SetInt(Field::kOutputPort, port);
  r.SetInt(Field::kOutputState, state);
  return r;
}

// Three parts picked at Y 10 and placed at Y 60, the place approached over an arc; Z goes down 15 to
// pick and to place, the gripper is output Y01.
inline std::vector<InstructionRecord> PickAndPlace() {
  std::vector<InstructionRecord> lines;
  for (int part = 0; part < 3; ++part) {
    const double x = 20 + 30 * part;
    lines.push_back(RapidTo(0, x, 120));
    lines.push_back(RapidTo(1, 10, 120));
    lines.push_back(LinearTo({{2, -15}}, 40));
    lines.push_back(OutputTo(0, 1));
    lines.push_back(LinearTo({{2, 0}}, 40));
    lines.push_back(LinearTo({{0, x}, {1, 50}}, 80));
    lines.push_back(ArcThrough(x, 50, x + 10, 60, x + 20, 50, 60));
    lines.push_back(LinearTo({{2, -15}}, 40));
    lines.push_back(OutputTo(0, 0));
    lines.push_back(LinearTo({{2, 0}}, 40));
  }
  lines.push_back(RapidTo(0, 0, 120));
  lines.push_back(RapidTo(1, 0, 120));
  lines.emplace_back(code::kProgramEnd);
  return lines;
}

// A circle of radius 10 from (0, 0) through (10, 10), (20, 0) and (10, -10) back to (0, 0).
inline std::vector<InstructionRecord> Circle() {
  return {ArcThrough(0, 0, 10, 10, 20, 0, 20), ArcThrough(20, 0, 10, -10, 0, 0, 20), InstructionRecord(code::kProgramEnd)};
}

}  // namespace zel::test
