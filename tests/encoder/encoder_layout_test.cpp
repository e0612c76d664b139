// Controller code of single instructions, checked against bytes worked out by hand from the
// instruction layouts (factors of the rig: see encoder_test_support.h).
#include <gtest/gtest.h>

#include <functional>

#include "encoder_test_support.h"

namespace zel::test {
namespace {

using F = Field;

struct LayoutCase {
  const char* what;
  std::function<InstructionRecord()> record;
  std::vector<uint8_t> expected;
};

InstructionRecord Line(int mode, int index, double value) {
  InstructionRecord r(code::kLine);
  r.SetInt(F::kLineAxisMask, 0b101);  // X and Z
  r.SetInt(F::kLineAbsolute, 1);
  r.SetInt(F::kLineStopAtEnd, 1);
  r.SetInt(F::kLineSpeedMode, mode);
  r.SetInt(F::kLineSpeedIndex, index);
  r.SetReal(F::kLineSpeed, value);
  r.SetReal(F::kLineTarget, 12.5, 0);
  r.SetReal(F::kLineTarget, -3.25, 2);
  r.SetReal(F::kLineTarget, 99.0, 1);  // Y is not in the mask: not encoded
  return r;
}

// Linear interpolation over X and Z: size 28 + 4 * 2 = 36; the highest masked axis Z gives the
// factors: Ka[Z] x InterAccel = 131.072 x 100 = 13107.2 -> 13107; targets X 1000 x 12.5 = 12500,
// Z 2000 x -3.25 = -6500; 8 reserved bytes close it.
std::vector<uint8_t> LineBytes(int32_t speed) {
  return Le().U16(36).U16(1).U16(0b101).U16(1).I32(1).I32(speed).I32(13107).I32(12500).I32(-6500).Zero(8);
}

InstructionRecord PointToPoint(int kind, bool from_variable) {
  InstructionRecord r(code::kPointToPoint);
  r.SetInt(F::kP2pAxis, 1);  // Y
  r.SetInt(F::kP2pTargetKind, kind);
  r.SetInt(F::kP2pSpeedMode, 0);
  r.SetInt(F::kP2pSpeedIndex, 1);  // InterVel2 = 200
  r.SetInt(F::kP2pFromVariable, from_variable ? 1 : 0);
  r.SetInt(F::kP2pVariable, 600);
  r.SetInt(F::kP2pPreset, 7);
  r.SetReal(F::kP2pSpeed, 55.0);  // ignored in mode 0
  r.SetReal(F::kP2pStartSpeed, 5.0);
  r.SetReal(F::kP2pEndSpeed, 1.0);
  r.SetReal(F::kP2pValue, kind == 0 ? 2.5 : -1.5);
  return r;
}

// P2P on Y: speed Kv[Y] x 200 = 32768 x 200 = 6553600; start 32768 x 5 = 163840; end 32768 x 1;
// accel Ka[Y] x 30 = 32.768 x 30 = 983.04 -> 983; decel 32.768 x 20 = 655.36 -> 655.
std::vector<uint8_t> PointToPointBytes(int kind, int from_variable, int32_t target) {
  return Le().U16(40).U16(3).U16(1).U16(uint16_t(kind)).U16(1).U16(uint16_t(from_variable)).I32(6553600)
      .I32(163840).I32(32768).I32(983).I32(655).I32(target).Zero(4);
}

InstructionRecord Gantry(int off, double coefficient, std::array<int, 6> stops, double deviation,
                         double correction) {
  InstructionRecord r(code::kGantry);
  r.SetInt(F::kGantryOff, off);
  r.SetInt(F::kGantryMaster, 1);
  r.SetInt(F::kGantrySlave, 0);  // X: D = 1000
  for (size_t i = 0; i < 6; ++i) r.SetInt(F::kGantryStopOn, stops[i], i);
  r.SetReal(F::kGantryCoefficient, coefficient);
  r.SetReal(F::kGantryMaxDeviation, deviation);
  r.SetReal(F::kGantryCorrection, correction);
  return r;
}

InstructionRecord Pwm(int duty, double frequency, int duty_source, int frequency_source, double low,
                      double high) {
  InstructionRecord r(code::kPwmOutput);
  r.SetInt(F::kPwmChannel, 1);
  r.SetInt(F::kPwmLevel, 1);
  r.SetInt(F::kPwmDutySource, duty_source);
  r.SetInt(F::kPwmFrequencySource, frequency_source);
  r.SetInt(F::kPwmDutyVariable, 3);
  r.SetInt(F::kPwmFrequencyVariable, 4);
  r.SetInt(F::kPwmDuty, duty);
  r.SetReal(F::kPwmFrequency, frequency);
  r.SetReal(F::kPwmOutputLow, low);
  r.SetReal(F::kPwmOutputHigh, high);
  return r;
}

InstructionRecord AnalogOutput(double low, double high, double constant) {
  InstructionRecord r(code::kAnalogOutput);
  r.SetInt(F::kDaChannel, 0);
  r.SetInt(F::kDaSource, 0);
  r.SetReal(F::kDaOutputLow, low);
  r.SetReal(F::kDaOutputHigh, high);
  r.SetReal(F::kDaVoltage, constant);
  return r;
}

std::vector<uint8_t> AnalogOutputBytes(int32_t low, int32_t high, int32_t constant) {
  return Le().U16(40).U16(67).U16(0).U16(1).U16(0).U16(0).U16(0).U16(0).I32(0).I32(0).I32(low).I32(high)
      .I32(constant).Zero(4);
}

InstructionRecord SlaveRead(int kind, int width, int reg) {
  InstructionRecord r(code::kSlaveRead);
  r.SetInt(F::kSlaveReadAddress, 2);
  r.SetInt(F::kSlaveReadKind, kind);
  r.SetInt(F::kSlaveReadWidth, width);
  r.SetInt(F::kSlaveReadRegister, reg);
  r.SetInt(F::kSlaveReadVariable, 9);
  return r;
}

// Slave read: address index 2 -> 3; register n -> n - 1 with 0 kept.
std::vector<uint8_t> SlaveReadBytes(uint8_t kind, uint8_t marker, uint16_t reg) {
  return Le().U16(16).U16(162).U16(3).U8(kind).U8(marker).U16(reg).U16(9).Zero(4);
}

InstructionRecord Parameter(int entry, int axis, int value) {
  InstructionRecord r(code::kSetParameter);
  r.SetInt(F::kParamEntry, entry);
  r.SetInt(F::kParamAxis, axis);
  r.SetInt(F::kParamValue, value);
  return r;
}

InstructionRecord Gear(int from_variable, double ratio) {
  InstructionRecord r(code::kElectronicGear);
  r.SetInt(F::kGearMaster, 0);
  r.SetInt(F::kGearSlave, 1);
  r.SetInt(F::kGearCouple, 1);
  r.SetInt(F::kGearVariable, 10);
  r.SetInt(F::kGearFromVariable, from_variable);
  r.SetReal(F::kGearRatio, ratio);
  return r;
}

InstructionRecord Simple(int type, std::function<void(InstructionRecord&)> fill) {
  InstructionRecord r(type);
  fill(r);
  return r;
}

std::vector<LayoutCase> Cases() {
  return {
      // Speed: Kv[Z] x S; S = InterVel1 100 -> 13107200; InterVel2 200 -> 26214400; own 7.5 -> 983040.
      {"line XZ mode 0 speed 1", [] { return Line(0, 0, 55.0); }, LineBytes(13107200)},
      {"line XZ mode 0 speed 2", [] { return Line(0, 1, 55.0); }, LineBytes(26214400)},
      {"line XZ mode 1", [] { return Line(1, 0, 7.5); }, LineBytes(983040)},
      // Arc X/Y with Z synchronous: size 56 + 4; speed Kv[X] x 10 = 655360; accel Ka[X] x 100 =
      // 6553.6 -> 6553; start (1, 2) -> (1000, 500 x 2 = 1000); end (3, 4) -> (3000, 2000);
      // centre (2, 3) -> (2000, 1500); Z target 0.5 x 2000 = 1000.
      {"arc",
       [] {
         InstructionRecord r(code::kArc);
         r.SetSubMode(3);
         r.SetInt(F::kArcFirstAxis, 0);
         r.SetInt(F::kArcSecondAxis, 1);
         r.SetInt(F::kArcStopAtEnd, 1);
         r.SetInt(F::kArcDirection, 1);
         r.SetInt(F::kArcSyncMask, 0b100);
         r.SetInt(F::kArcSpeedMode, 1);
         r.SetReal(F::kArcSpeed, 10.0);
         r.SetReal(F::kArcStartX, 1);
         r.SetReal(F::kArcStartY, 2);
         r.SetReal(F::kArcEndX, 3);
         r.SetReal(F::kArcEndY, 4);
         r.SetReal(F::kArcCentreX, 2);
         r.SetReal(F::kArcCentreY, 3);
         r.SetReal(F::kArcSyncTarget, 0.5, 0);
         return r;
       },
       Le().U16(60).U16(2).U16(0).U16(1).U16(1).U16(1).U16(1).U16(0b100).I32(655360).I32(6553).I32(1000)
           .I32(1000).I32(3000).I32(2000).I32(2000).I32(1500).I32(1000).Zero(8)},
      // P2P target: length 2.5 x 500 = 1250; position -1.5 x 500 = -750; preset number 7; variable 600.
      {"p2p length", [] { return PointToPoint(0, false); }, PointToPointBytes(0, 0, 1250)},
      {"p2p position", [] { return PointToPoint(1, false); }, PointToPointBytes(1, 0, -750)},
      {"p2p preset", [] { return PointToPoint(2, false); }, PointToPointBytes(2, 0, 7)},
      {"p2p variable", [] { return PointToPoint(1, true); }, PointToPointBytes(1, 1, 600)},
      // Gantry on (off flag 0 -> 1); coefficient 1.0 x 65536 = 65536 -> 0xFFFF; deviation
      // 0.1 x D[X] 1000 = 100; correction 0.02 x 1000 = 20; flags 0x981C | 0x0001 | 0x0002 | 0x0080
      // | 0x4000 | 0x2000 | 0x0040 = 0xF8DF; master 1, slave 0.
      {"gantry all stops",
       [] { return Gantry(0, 1.0, {1, 1, 1, 1, 1, 1}, 0.1, 0.02); },
       Le().U16(24).U16(9).U16(1).U16(0xFFFF).U16(100).U16(20).U16(0xF8DF).U16(1).U16(0).Zero(6)},
      // Off; 0.5 x 65536 = 0x8000; 2.5 x 1000 = 2500; 0.5 x 1000 = 500;
      // positive limit and servo alarm: 0x981C | 0x0001 | 0x0040 = 0x985D.
      {"gantry off two stops",
       [] { return Gantry(1, 0.5, {1, 0, 0, 0, 0, 1}, 2.5, 0.5); },
       Le().U16(24).U16(9).U16(0).U16(0x8000).U16(2500).U16(500).U16(0x985D).U16(1).U16(0).Zero(6)},
      // PWM 100 % -> 100 x 65536 / 100 = 65536 -> 0xFFFF; 1000 Hz x 65536 / 1000 = 65536.
      {"pwm full duty",
       [] { return Pwm(100, 1000.0, 0, 0, 0, 0); },
       Le().U16(52).U16(68).U16(1).U16(1).U16(1).U16(0).U16(0).U16(3).U16(4).U16(0).U16(0).U16(0xFFFF)
           .I32(65536).Zero(24)},
      // 50 % -> 32768; 2500.5 Hz -> 163872768 / 1000 = 163872.768 -> 163872; duty follows 10..90 %:
      // 10 x 65536 / 100 = 6553.6 -> 6553, 90 x 65536 / 100 = 58982.4 -> 58982.
      {"pwm duty follows",
       [] { return Pwm(50, 2500.5, 2, 0, 10, 90); },
       Le().U16(52).U16(68).U16(1).U16(1).U16(1).U16(2).U16(0).U16(3).U16(4).U16(0).U16(0).U16(32768)
           .I32(163872).Zero(12).I32(6553).I32(58982).Zero(4)},
      // Frequency follows 100..2000 Hz: 100 x 65536 / 1000 = 6553.6 -> 6553; 2000 -> 131072.
      {"pwm frequency follows",
       [] { return Pwm(1, 0.0, 0, 2, 100, 2000); },
       Le().U16(52).U16(68).U16(1).U16(1).U16(1).U16(0).U16(2).U16(3).U16(4).U16(0).U16(0).U16(655)
           .I32(0).Zero(12).I32(6553).I32(131072).Zero(4)},
      // Analog output: V x 4096 / 10, then held within +-4095: 10 V -> 4096 -> 4095; -10 V -> -4095;
      // 2.5 V -> 1024.
      {"analog output limits", [] { return AnalogOutput(-10, 10, 2.5); }, AnalogOutputBytes(-4095, 4095, 1024)},
      // 9.999 V -> 4095.59 -> 4095 (already inside); -10 V -> -4096 -> -4095; -0.0025 V -> -1.024 -> -1
      // (toward zero).
      {"analog output near limits", [] { return AnalogOutput(9.999, -10, -0.0025); },
       AnalogOutputBytes(4095, -4095, -1)},
      // Delay 0.0015 s x 1000 = 1.5 ms -> 1.
      {"delay", [] { return Simple(code::kDelay, [](auto& r) { r.SetReal(F::kDelaySeconds, 0.0015); }); },
       Le().U16(12).U16(80).I32(1).Zero(4)},
      // Gear ratio x 2^32: 2.0 -> 0x2'0000'0000 (low word first).
      {"gear ratio", [] { return Gear(0, 2.0); },
       Le().U16(24).U16(6).U16(0).U16(1).U16(1).U16(0).U32(0).U32(2).Zero(4)},
      // Ratio in variable 10 -> field 11; -1.25 x 2^32 = -5368709120 = 0xFFFF'FFFE'C000'0000.
      {"gear ratio negative in variable", [] { return Gear(1, -1.25); },
       Le().U16(24).U16(6).U16(0).U16(1).U16(1).U16(11).U32(0xC0000000u).U32(0xFFFFFFFEu).Zero(4)},
      // Slave read kinds: 0 discrete input -> 1, 1 coil -> 0, 2 holding -> 2, 3 input register -> 3.
      {"slave read discrete", [] { return SlaveRead(0, 1, 5); }, SlaveReadBytes(1, 0x10, 4)},
      {"slave read coil", [] { return SlaveRead(1, 2, 1); }, SlaveReadBytes(0, 0x20, 0)},
      {"slave read holding", [] { return SlaveRead(2, 1, 0); }, SlaveReadBytes(2, 0x10, 0)},
      {"slave read input register", [] { return SlaveRead(3, 0, 300); }, SlaveReadBytes(3, 0x20, 299)},
      // Slave write: address index 0 -> 1; kind 1; 32-bit -> 0x20; register 1 -> 0; constant -5.
      {"slave write",
       [] {
         return Simple(code::kSlaveWrite, [](auto& r) {
           r.SetInt(F::kSlaveWriteKind, 1);
           r.SetInt(F::kSlaveWriteWidth, 2);
           r.SetInt(F::kSlaveWriteRegister, 1);
           r.SetInt(F::kSlaveWriteIsConstant, 1);
           r.SetInt(F::kSlaveWriteValue, -5);
         });
       },
       Le().U16(20).U16(161).U16(1).U8(1).U8(0x20).U16(0).U16(1).I32(-5).Zero(4)},
      // Parameter entry 1 = catalogue entry 0 {addr 0x1234, bit 3, per axis, fac 2.5}: 7 x 2.5 = 17.5
      // -> 17, and -7 x 2.5 -> -17 (toward zero); axis 2.
      {"parameter per axis", [] { return Parameter(1, 2, 7); },
       Le().U16(20).U16(176).U16(0x1234).U16(2).U32(3).I32(17).Zero(4)},
      {"parameter negative", [] { return Parameter(1, 2, -7); },
       Le().U16(20).U16(176).U16(0x1234).U16(2).U32(3).I32(-17).Zero(4)},
      // Entry 2 = {addr 0x40, bit 0x8000, global, fac 0.001}: axis field 0; 12345 x 0.001 -> 12.
      {"parameter global", [] { return Parameter(2, 5, 12345); },
       Le().U16(20).U16(176).U16(0x40).U16(0).U32(0x8000).I32(12).Zero(4)},
      {"parameter not in catalogue", [] { return Parameter(3, 5, 12345); }, Le().U16(20).U16(176).Zero(16)},
      // Velocity on Z: system speed 2 -> Kv[Z] x 200 = 26214400.
      {"velocity system speed",
       [] {
         return Simple(code::kVelocity, [](auto& r) {
           r.SetInt(F::kVelAxis, 2);
           r.SetInt(F::kVelDirection, 1);
           r.SetInt(F::kVelSource, 0);
           r.SetInt(F::kVelSpeedIndex, 1);
           r.SetInt(F::kVelVariable, 9);
         });
       },
       Le().U16(20).U16(5).U16(2).U16(1).I32(0).I32(26214400).Zero(4)},
      // Own value 3 -> 131072 x 3 = 393216; variable 9 -> field 10 and no speed.
      {"velocity value",
       [] {
         return Simple(code::kVelocity, [](auto& r) {
           r.SetInt(F::kVelAxis, 2);
           r.SetInt(F::kVelSource, 1);
           r.SetReal(F::kVelSpeed, 3.0);
         });
       },
       Le().U16(20).U16(5).U16(2).U16(0).I32(0).I32(393216).Zero(4)},
      {"velocity variable",
       [] {
         return Simple(code::kVelocity, [](auto& r) {
           r.SetInt(F::kVelAxis, 2);
           r.SetInt(F::kVelSource, 2);
           r.SetInt(F::kVelVariable, 9);
           r.SetReal(F::kVelSpeed, 3.0);
         });
       },
       Le().U16(20).U16(5).U16(2).U16(0).I32(10).I32(0).Zero(4)},
      // Preset move X and Y: highest axis Y; own speed 4 -> 32768 x 4 = 131072; Ka[Y] x 30 -> 983.
      {"preset move",
       [] {
         return Simple(code::kPresetMove, [](auto& r) {
           r.SetInt(F::kPresetAxisMask, 0b11);
           r.SetInt(F::kPresetStopAtEnd, 1);
           r.SetInt(F::kPresetNumber, 5);
           r.SetInt(F::kPresetSpeedMode, 1);
           r.SetReal(F::kPresetSpeed, 4.0);
         });
       },
       Le().U16(24).U16(4).U16(0b11).U16(1).I32(131072).I32(983).U16(0).U16(5).Zero(4)},
      // Home: single form gives the axis itself; the list {0, 3} gives the mask 0b1001 and 1.
      {"home single", [] { return Simple(code::kHome, [](auto& r) { r.SetInt(F::kHomeAxes, 3, 0); }); },
       Le().U16(12).U16(7).U16(3).U16(0).Zero(4)},
      {"home list",
       [] {
         return Simple(code::kHome, [](auto& r) {
           r.SetInt(F::kHomeCount, 2);
           r.SetInt(F::kHomeAxes, 0, 0);
           r.SetInt(F::kHomeAxes, 3, 1);
         });
       },
       Le().U16(12).U16(7).U16(0b1001).U16(1).Zero(4)},
      // Set line speed on Y: the record's own line speed is not encoded; Kv[Y] x preset speed 24 =
      // 786432; radius as f32.
      {"set line speed",
       [] {
         return Simple(code::kSetLineVelocity, [](auto& r) {
           r.SetInt(F::kSetLineVelAxis, 1);
           r.SetReal(F::kSetLineVelRadius, 1.5);
           r.SetReal(F::kSetLineVelSpeed, 99.0);
         });
       },
       Le().U16(20).U16(12).U16(1).U16(0).F32(1.5f).I32(786432).Zero(4)},
      // Position compare on X: on; width index 7 -> 8; 0.25 x 1000 = 250 pulses.
      {"position compare",
       [] {
         return Simple(code::kCompareOutput, [](auto& r) {
           r.SetInt(F::kCmpPulseWidth, 7);
           r.SetInt(F::kCmpVariable, 12);
           r.SetReal(F::kCmpValue, 0.25);
         });
       },
       Le().U16(24).U16(69).U16(0).U16(1).U16(8).U16(0).U16(0).U16(12).I32(250).Zero(4)},
      // Change position of Z to 1.5 -> 3000 pulses; or to variable 33.
      {"change position",
       [] {
         return Simple(code::kSetPosition, [](auto& r) {
           r.SetInt(F::kSetPosAxis, 2);
           r.SetReal(F::kSetPosValue, 1.5);
         });
       },
       Le().U16(20).U16(128).I32(2).I32(0).I32(3000).Zero(4)},
      {"change position from variable",
       [] {
         return Simple(code::kSetPosition, [](auto& r) {
           r.SetInt(F::kSetPosAxis, 2);
           r.SetInt(F::kSetPosFromVariable, 1);
           r.SetInt(F::kSetPosVariable, 33);
           r.SetReal(F::kSetPosValue, 1.5);
         });
       },
       Le().U16(20).U16(128).I32(2).I32(1).I32(33).Zero(4)},
      // Run state 3 -> 4, value 9.
      {"run state",
       [] {
         return Simple(code::kRunState, [](auto& r) {
           r.SetInt(F::kRunStateState, 3);
           r.SetInt(F::kRunStateValue, 9);
         });
       },
       Le().U16(12).U16(81).U16(4).U8(9).U8(0).Zero(4)},
      // Wait for a variable: 2.5 s -> 2500 ms; against variable 7 -> 7.0, else the constant.
      {"wait variable with variable",
       [] {
         return Simple(code::kWaitVariable, [](auto& r) {
           r.SetInt(F::kWaitVariable, 5);
           r.SetInt(F::kWaitCompare, 3);
           r.SetInt(F::kWaitWithVariable, 1);
           r.SetInt(F::kWaitSecondVariable, 7);
           r.SetReal(F::kWaitTimeout, 2.5);
           r.SetReal(F::kWaitConstant, 1.25);
         });
       },
       Le().U16(32).U16(85).U16(5).U16(3).I32(2500).I32(1).I32(0).F64(7.0).Zero(4)},
      {"wait variable with constant",
       [] {
         return Simple(code::kWaitVariable, [](auto& r) {
           r.SetInt(F::kWaitVariable, 5);
           r.SetInt(F::kWaitSecondVariable, 7);
           r.SetReal(F::kWaitTimeout, 2.5);
           r.SetReal(F::kWaitConstant, 1.25);
         });
       },
       Le().U16(32).U16(85).U16(5).U16(0).I32(2500).I32(0).I32(0).F64(1.25).Zero(4)},
      // Condition with a jump: no program; the constant; target line 4 kept as it is.
      {"condition jump",
       [] {
         return Simple(code::kIfVariable, [](auto& r) {
           r.SetInt(F::kIfVariable, 600);
           r.SetInt(F::kIfCompare, 5);
           r.SetInt(F::kIfAction, 1);
           r.SetReal(F::kIfConstant, -0.5);
           r.SetInt(F::kIfLine, 4);
           r.SetText(F::kIfProgram, "NotCalled");
         });
       },
       Le().U16(32).U16(84).U16(600).U16(5).U16(0).U16(1).F64(-0.5).I32(4).I32(0).Zero(4)},
      // Variable arithmetic, jump and output copy their fields.
      {"set variable",
       [] {
         return Simple(code::kSetVariable, [](auto& r) {
           r.SetInt(F::kSetVarTarget, 1000);
           r.SetInt(F::kSetVarOperation, 5);
           r.SetInt(F::kSetVarA, 1);
           r.SetInt(F::kSetVarB, 2);
           r.SetReal(F::kSetVarConstant, 3.5);
         });
       },
       Le().U16(24).U16(87).U16(1000).U16(5).U16(1).U16(2).F64(3.5).Zero(4)},
      {"jump", [] { return Simple(code::kJump, [](auto& r) { r.SetInt(F::kJumpLine, 70000); }); },
       Le().U16(12).U16(86).I32(70000).Zero(4)},
      {"output",
       [] {
         return Simple(code::kOutput, [](auto& r) {
           r.SetInt(F::kOutputPort, 47);
           r.SetInt(F::kOutputState, 1);
         });
       },
       Le().U16(12).U16(65).U16(47).U16(1).Zero(4)},
      {"program end", [] { return InstructionRecord(code::kProgramEnd); }, Le().U16(8).U16(88).Zero(4)},
  };
}

class EncoderLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterInfo per_axis;
    per_axis.addr = 0x1234;
    per_axis.bit = 3;
    per_axis.isG = 0;
    per_axis.fac = 2.5;
    RegisterInfo global;
    global.addr = 0x40;
    global.bit = 0x8000;
    global.isG = 1;
    global.fac = 0.001;
    registers_ = {per_axis, global};
    rig_.inputs.registers = &registers_;
  }
  std::vector<RegisterInfo> registers_;
  EncoderRig rig_;
};

TEST_F(EncoderLayoutTest, EncodesEachInstructionAsItsLayoutSays) {
  for (const LayoutCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    EncoderRig rig;
    rig.inputs.registers = &registers_;
    int result = -1;
    std::vector<uint8_t> code = rig.CompileOne({c.record()}, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(code, c.expected);
    EXPECT_EQ(rig.last_count, 1u);
  }
}

// Follow targets of the three follow instructions come from the loaded lists and scale by the
// entry's flag with the instruction's axis.
TEST_F(EncoderLayoutTest, FollowTargetsScaleByTheirFlag) {
  FollowTargets follow;
  FollowTarget ad;
  ad.addr = 0x200;
  ad.isG = 0;
  ad.flag = 0;
  ad.reg = {7, 8, 9};
  follow.analogInput = {ad};
  FollowTarget da_global;
  da_global.addr = 0x120;
  da_global.isG = 1;
  da_global.flag = 1;
  FollowTarget da_accel;
  da_accel.addr = 0x121;
  da_accel.isG = 0;
  da_accel.flag = 2;
  follow.analogOutput = {da_global, da_accel};
  FollowTarget pwm;
  pwm.addr = 0x300;
  pwm.isG = 0;
  pwm.flag = 3;
  follow.pwm = {pwm};
  rig_.inputs.follow = &follow;

  InstructionRecord control(code::kAnalogInput);
  control.SetInt(F::kAdChannel, 1);
  control.SetInt(F::kAdMode, 1);
  control.SetInt(F::kAdTarget, 0);
  control.SetInt(F::kAdAxisOrStorage, 2);
  control.SetInt(F::kAdVariable, 77);
  control.SetInt(F::kAdModule, 2);
  control.SetReal(F::kAdTargetLow, 1.0);
  control.SetReal(F::kAdTargetHigh, 2.0);
  control.SetReal(F::kAdInputLow, 2.5);
  control.SetReal(F::kAdInputHigh, 7.5);

  InstructionRecord store = control;
  store.SetInt(F::kAdMode, 0);
  store.SetInt(F::kAdOff, 1);
  store.SetInt(F::kAdModule, 0);
  store.SetReal(F::kAdInputLow, 0.0);
  store.SetReal(F::kAdInputHigh, 10.0);

  InstructionRecord da_rec(code::kAnalogOutput);
  da_rec.SetInt(F::kDaTarget, 0);
  da_rec.SetInt(F::kDaAxis, 1);
  da_rec.SetReal(F::kDaTargetLow, 1.0);
  da_rec.SetReal(F::kDaTargetHigh, 2.0);
  InstructionRecord da_accel_rec = da_rec;
  da_accel_rec.SetInt(F::kDaTarget, 1);
  da_accel_rec.SetInt(F::kDaAxis, 2);
  da_accel_rec.SetReal(F::kDaTargetLow, 10.0);

  InstructionRecord pwm_rec = Pwm(50, 0.0, 0, 0, 0, 0);
  pwm_rec.SetInt(F::kPwmTarget, 0);
  pwm_rec.SetInt(F::kPwmAxis, 2);
  pwm_rec.SetReal(F::kPwmTargetLow, 1.5);
  pwm_rec.SetReal(F::kPwmTargetHigh, 2.0);

  int result = -1;
  std::vector<uint8_t> code = rig_.CompileOne({control, store, da_rec, da_accel_rec, pwm_rec}, &result);
  ASSERT_EQ(result, 0);
  const std::vector<uint8_t> expected =
      Le()
          // Control: on (1) + module 2 x 256 = 513; addr 0x200; per-axis target Z; no variable in
          // control mode; regNum 3; Kv[Z] x 1 = 131072, x 2 = 262144; 2.5 V -> 1024, 7.5 V -> 3072;
          // first two extra registers 7, 8.
          .U16(44).U16(66).U16(1).U16(513).U16(1).U16(0).U16(0x200).U16(2).U16(0).U16(3).I32(131072)
          .I32(262144).I32(1024).I32(3072).U16(7).U16(8).Zero(4)
          // Store: off (0), module 0; addr and axis still from the entry; variable 77; no regNum,
          // range or extra registers; 10 V -> 4096 (inputs are not held within 4095).
          .U16(44).U16(66).U16(1).U16(0).U16(0).U16(0).U16(0x200).U16(2).U16(77).U16(0).I32(0).I32(0)
          .I32(0).I32(4096).Zero(8)
          // Analog output, global entry with flag 1: axis field 0; D[Y] x 1 = 500, x 2 = 1000.
          .U16(40).U16(67).U16(0).U16(1).U16(0).U16(0).U16(0x120).U16(0).I32(500).I32(1000).Zero(16)
          // Flag 2 scales by Ka[Z]: 131.072 x 10 = 1310.72 -> 1310, x 2 = 262.144 -> 262; axis Z.
          .U16(40).U16(67).U16(0).U16(1).U16(0).U16(0).U16(0x121).U16(2).I32(1310).I32(262).Zero(16)
          // PWM, flag 3: 65536 x 1.5 = 98304, x 2 = 131072; addr 0x300 and axis Z.
          .U16(52).U16(68).U16(1).U16(1).U16(1).U16(0).U16(0).U16(3).U16(4).U16(0x300).U16(2).U16(32768)
          .I32(0).I32(0).I32(98304).I32(131072).Zero(12);
  EXPECT_EQ(code, expected);
  // Only the control-mode input with its channel on counts as a control-target change.
  EXPECT_EQ(rig_.control_changes, 1);
}

// Without loaded lists the target fields stay zero and nothing is counted.
TEST_F(EncoderLayoutTest, FollowFieldsStayZeroWithoutLists) {
  InstructionRecord control(code::kAnalogInput);
  control.SetInt(F::kAdMode, 1);
  control.SetInt(F::kAdTarget, 4);
  control.SetInt(F::kAdAxisOrStorage, 2);
  control.SetReal(F::kAdTargetLow, 1.0);
  int result = -1;
  std::vector<uint8_t> code = rig_.CompileOne({control}, &result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(code, std::vector<uint8_t>(Le().U16(44).U16(66).U16(0).U16(1).U16(1).U16(4).Zero(32)));
  EXPECT_EQ(rig_.control_changes, 0);
}

// Which axes each instruction enters in its main thread's mask.
TEST_F(EncoderLayoutTest, MarksTheAxesAnInstructionMoves) {
  struct MarkCase {
    const char* what;
    InstructionRecord record;
    uint32_t slot;
    std::array<uint16_t, 2> masks;
  };
  InstructionRecord arc(code::kArc);
  arc.SetInt(F::kArcFirstAxis, 4);
  arc.SetInt(F::kArcSecondAxis, 5);
  arc.SetInt(F::kArcSyncMask, 0b1);
  InstructionRecord gear = Gear(0, 1.0);
  gear.SetInt(F::kGearMaster, 7);
  InstructionRecord p2p = PointToPoint(0, false);
  InstructionRecord gantry = Gantry(0, 1.0, {}, 0, 0);
  InstructionRecord tool(code::kToolCompensation);
  tool.SetInt(F::kToolAxis, 15);
  InstructionRecord compare(code::kCompareOutput);
  compare.SetInt(F::kCmpAxis, 3);
  const std::vector<MarkCase> cases = {
      {"line", Line(0, 0, 1), 1, {0b101, 0}},
      {"arc with synchronous X", arc, 8, {0b110001, 0}},
      {"gear master and slave", gear, 9, {0, 0b10000010}},
      {"p2p in a program reached from slot 16", p2p, 16 | kReachedFromSlotBit, {0, 0b10}},
      {"special program marks nothing", p2p, 0, {0, 0}},
      {"gantry marks nothing", gantry, 1, {0, 0}},
      {"tool compensation", tool, 2, {0x8000, 0}},
      {"position compare marks nothing", compare, 1, {0, 0}},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.what);
    EncoderRig rig;
    int result = -1;
    rig.CompileOne({c.record}, &result, c.slot);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(rig.masks, c.masks);
  }
}

}  // namespace
}  // namespace zel::test
