/*
 * Builds an ordered list of sample instruction lines, one per built-in type and four for the arc,
 * one for each of its sub-mode pages. Each entry is made the same way: a record is constructed for
 * its type code, a per-type lambda sets its fields, and the result is stored with a screenshot
 * name and an optional line comment. Nothing is shared between calls, so every caller gets its own
 * list and may change its copies; the round-trip test, for example, rounds the first arc page's
 * values to three decimals before loading the records into the editor.
 */
#pragma once
// One filled line of every built-in instruction type: what the dialog tests confirm and what the
// screenshots show.
#include <string>
#include <vector>

#include "core/instruction_record.h"

namespace zel::test {

// One sample: the record as the dialog should show and write it back, plus the comment attached to
// the line; the name also labels failures in the round-trip test.
struct SampleLine {
  const char* name;  // file name of its screenshot
  InstructionRecord record;
  std::string comment;
};

// Entry order is the order the lines are loaded into a program, so a sample's index is also its
// editor line index in tests that load the whole list.
inline std::vector<SampleLine> SampleLines() {
  using F = Field;
  std::vector<SampleLine> lines;
  // Takes `fill` as a generic parameter so each per-type lambda can be passed directly; the record
  // is filled in place and then copied into the list, and the comment defaults to an empty string.
  auto add = [&lines](const char* name, int type, auto fill, const char* comment = "") {
    InstructionRecord r(type);
    fill(r);
    lines.push_back({name, r, comment});
  };
  // These three types get a no-op fill, so their records hold only what the type constructor sets.
  add("null", code::kEmpty, [](InstructionRecord&) {});
  add("program_end", code::kProgramEnd, [](InstructionRecord&) {});
  add("reserved_178", code::kReserved178, [](InstructionRecord&) {});
  add("line", code::kLine, [](InstructionRecord& r) {
    // 0b011 has bits 0 and 1 set, matching the two targets written below at indices 0 and 1.
    r.SetInt(F::kLineAxisMask, 0b011);
    r.SetInt(F::kLineAbsolute, 1);
    r.SetInt(F::kLineStopAtEnd, 1);
    r.SetInt(F::kLineSpeedMode, 1);
    r.SetReal(F::kLineSpeed, 50);
    r.SetReal(F::kLineTarget, 120.5, 0);
    r.SetReal(F::kLineTarget, -35.25, 1);
  }, "送料到位");
  // `page` is used both as the sub-mode and as the index into kNames, so the loop bound must stay
  // equal to the four names.
  for (int page = 0; page < 4; ++page) {
    static const char* const kNames[] = {"arc_three_points", "arc_radius", "arc_angle", "arc_centre"};
    // `page` is captured by value because the lambda runs inside `add` on each pass of the loop.
    add(kNames[page], code::kArc, [page](InstructionRecord& r) {
      r.SetSubMode(page);
      r.SetInt(F::kArcFirstAxis, 0);
      r.SetInt(F::kArcSecondAxis, 1);
      r.SetInt(F::kArcDirection, 1);
      r.SetInt(F::kArcChoice, 1);
      r.SetInt(F::kArcSpeedMode, 1);
      r.SetReal(F::kArcSpeed, 20);
      r.SetReal(F::kArcStartX, 10);
      r.SetReal(F::kArcEndX, 0);
      r.SetReal(F::kArcEndY, 10);
      // The page picks the values; for example, page 0 stores 7.0710678 in both, page 1 stores
      // 10.0 then 0.0, and pages 2 and 3 store 90.0 then 0.0.
      r.SetReal(F::kArcPageValue1, page == 0 ? 7.0710678 : page == 1 ? 10.0 : 90.0);
      r.SetReal(F::kArcPageValue2, page == 0 ? 7.0710678 : 0.0);
      r.SetInt(F::kArcSyncMask, 0b100);
      r.SetReal(F::kArcSyncTarget, 5, 0);
    });
  }
  add("p2p", code::kPointToPoint, [](InstructionRecord& r) {
    r.SetInt(F::kP2pAxis, 2);
    r.SetInt(F::kP2pTargetKind, 1);
    r.SetReal(F::kP2pValue, 80);
    r.SetInt(F::kP2pSpeedMode, 1);
    r.SetReal(F::kP2pSpeed, 30);
    r.SetReal(F::kP2pStartSpeed, 2);
    r.SetReal(F::kP2pEndSpeed, 1);
  });
  add("preset_move", code::kPresetMove, [](InstructionRecord& r) {
    r.SetInt(F::kPresetAxisMask, 0b101);
    r.SetInt(F::kPresetNumber, 2);
    r.SetReal(F::kPresetSpeed, 40);
    r.SetInt(F::kPresetSpeedMode, 1);
  });
  add("velocity", code::kVelocity, [](InstructionRecord& r) {
    r.SetInt(F::kVelAxis, 1);
    r.SetInt(F::kVelSource, 1);
    r.SetReal(F::kVelSpeed, 12.5);
  });
  add("gear", code::kElectronicGear, [](InstructionRecord& r) {
    r.SetInt(F::kGearSlave, 1);
    r.SetInt(F::kGearCouple, 1);
    r.SetReal(F::kGearRatio, 2.5);
  });
  // The third argument is an element index; only element 0 of the home axes field is written.
  add("home", code::kHome, [](InstructionRecord& r) { r.SetInt(F::kHomeAxes, 0, 0); });
  add("gantry", code::kGantry, [](InstructionRecord& r) {
    r.SetInt(F::kGantryMaster, 1);
    r.SetInt(F::kGantrySlave, 0);
    r.SetReal(F::kGantryCoefficient, 0.5);
    r.SetReal(F::kGantryMaxDeviation, 0.2);
    // Writes 0, 1, 0, 1, 0, 1 into elements 0 to 5, so neighbouring entries differ and a shifted
    // element shows up as a changed value.
    for (size_t i = 0; i < 6; ++i) r.SetInt(F::kGantryStopOn, i % 2, i);
  });
  add("line_velocity", code::kLineVelocity, [](InstructionRecord& r) { r.SetReal(F::kLineVelRadius, 25); });
  add("stop_velocity", code::kStopVelocity, [](InstructionRecord& r) { r.SetInt(F::kStopVelAxis, 1); });
  add("set_line_velocity", code::kSetLineVelocity, [](InstructionRecord& r) {
    r.SetReal(F::kSetLineVelRadius, 30);
    r.SetReal(F::kSetLineVelSpeed, 100);
  });
  add("input", code::kInput, [](InstructionRecord& r) {
    r.SetInt(F::kInputPort, 3);
    r.SetInt(F::kInputState, 2);
    r.SetReal(F::kInputTime, 5);
    r.SetInt(F::kInputDetectAction, 3);
    r.SetInt(F::kInputDetectLine, 9);
    r.SetInt(F::kInputTimeoutAction, 1);
  });
  add("output", code::kOutput, [](InstructionRecord& r) {
    r.SetInt(F::kOutputPort, 5);
    r.SetInt(F::kOutputState, 1);
  });
  add("analog_input", code::kAnalogInput, [](InstructionRecord& r) { r.SetInt(F::kAdVariable, 600); });
  add("analog_output", code::kAnalogOutput, [](InstructionRecord& r) { r.SetReal(F::kDaVoltage, 4.5); });
  add("pwm", code::kPwmOutput, [](InstructionRecord& r) {
    r.SetInt(F::kPwmLevel, 1);
    r.SetInt(F::kPwmDuty, 40);
    r.SetReal(F::kPwmFrequency, 2000);
  });
  add("compare_output", code::kCompareOutput, [](InstructionRecord& r) {
    r.SetInt(F::kCmpPulseWidth, 7);
    r.SetReal(F::kCmpValue, 2.5);
  });
  add("delay", code::kDelay, [](InstructionRecord& r) { r.SetReal(F::kDelaySeconds, 0.5); });
  add("run_state", code::kRunState, [](InstructionRecord& r) { r.SetInt(F::kRunStateState, 6); });
  add("loop", code::kLoop, [](InstructionRecord& r) {
    r.SetInt(F::kLoopCount, 3);
    r.SetInt(F::kLoopStartLine, 0);
  });
  add("call", code::kCall, [](InstructionRecord& r) { r.SetText(F::kCallProgram, "SUB1"); });
  add("if_variable", code::kIfVariable, [](InstructionRecord& r) {
    r.SetInt(F::kIfVariable, 10);
    r.SetInt(F::kIfCompare, 3);
    r.SetReal(F::kIfConstant, 100);
    r.SetInt(F::kIfAction, 1);
    r.SetInt(F::kIfLine, 1);
  });
  add("wait_variable", code::kWaitVariable, [](InstructionRecord& r) {
    r.SetInt(F::kWaitVariable, 11);
    r.SetReal(F::kWaitConstant, 1);
    r.SetReal(F::kWaitTimeout, 10);
  });
  add("jump", code::kJump, [](InstructionRecord& r) { r.SetInt(F::kJumpLine, 1); });
  add("set_variable", code::kSetVariable, [](InstructionRecord& r) {
    r.SetInt(F::kSetVarTarget, 12);
    r.SetInt(F::kSetVarOperation, 2);
    r.SetInt(F::kSetVarA, 10);
    r.SetInt(F::kSetVarB, 11);
  });
  add("set_position", code::kSetPosition, [](InstructionRecord& r) { r.SetReal(F::kSetPosValue, 15); });
  add("coordinate", code::kCoordinateSystem, [](InstructionRecord& r) { r.SetInt(F::kCoordNumber, 1); });
  add("save_position", code::kSavePosition, [](InstructionRecord& r) { r.SetInt(F::kSavePosVariable, 520); });
  add("tool_compensation", code::kToolCompensation, [](InstructionRecord& r) {
    r.SetInt(F::kToolApply, 1);
    r.SetInt(F::kToolNumber, 2);
  });
  add("slave_write", code::kSlaveWrite, [](InstructionRecord& r) {
    // Non-ASCII text is kept so the round trip also covers multi-byte text fields.
    r.SetText(F::kSlaveWriteDevice, "伺服驱动器");
    r.SetInt(F::kSlaveWriteKind, 1);
    r.SetInt(F::kSlaveWriteIsConstant, 1);
    r.SetInt(F::kSlaveWriteValue, 100);
    r.SetInt(F::kSlaveWriteRegister, 102);
    r.SetInt(F::kSlaveWriteWidth, 2);
  });
  add("slave_read", code::kSlaveRead, [](InstructionRecord& r) {
    r.SetText(F::kSlaveReadDevice, "伺服驱动器");
    r.SetInt(F::kSlaveReadKind, 1);
    r.SetInt(F::kSlaveReadRegister, 3);
    r.SetInt(F::kSlaveReadWidth, 1);
    r.SetInt(F::kSlaveReadVariable, 30);
  });
  add("set_parameter", code::kSetParameter, [](InstructionRecord& r) {
    r.SetInt(F::kParamEntry, 1);
    r.SetInt(F::kParamValue, 500);
  });
  add("timer", code::kTimer, [](InstructionRecord& r) {
    r.SetInt(F::kTimerNumber, 1);
    r.SetInt(F::kTimerDelay, 250);
    r.SetText(F::kTimerProgram, "SUB1");
  });
  // Returned by value; the lambdas captured only `lines` and `page`, so nothing refers to the
  // local list afterwards.
  return lines;
}

}  // namespace zel::test
