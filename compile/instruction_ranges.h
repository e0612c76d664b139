#pragma once
// What each numeric field of an instruction line may hold, as one table beside the record's fields:
// its name in the dialogs, its unit and its range. The range is the narrowest of what the instruction
// allows (a duty of 1 to 100 %, a delay not below 0), what its encoding carries without overflow or
// sign change (positions in i32 pulses after the distance factor, speeds in 16.16 pulses per
// millisecond, 16-bit pulse words, milliseconds in i32), and what is physically meaningful (a speed
// the move divides by is above 0). The instruction dialogs check typed values against it; the encoder
// names a field whose value it cannot carry, so a hand-edited program cannot get past the dialogs.
#include "compile/encoder_scaling.h"
#include "core/checked_value.h"
#include "core/instruction_record.h"

namespace zel {

// Fields read in more than one way say which with a variant:
//  - arc page value 1: kArcThirdPoint, kArcRadiusValue, kArcAngleValue (the arc's sub-mode);
//  - point-to-point value: 0 a distance, 1 a position (the target kind);
//  - follow target ends: the target's scaling flag (0 speed, 1 position, 2 acceleration, 3 a 16.16 value);
//  - PWM follow output ends: 0 duty, 1 frequency;
//  - slave write value: the register width in bits (16 or 32).
inline constexpr int kArcThirdPoint = 0;
inline constexpr int kArcRadiusValue = 1;
inline constexpr int kArcAngleValue = 2;

// The range of `field` for the axis whose factors scale it (ignored by fields no axis scales). A field
// the table does not know gets an empty range (min = max = 0).
ValueRange InstructionValueRange(const ScaleTable& scale, Field field, int axis, int variant = 0);
// Its name as the dialogs show it ("直线插补速度"); "" for a field the table does not know.
const char* InstructionValueName(Field field, int variant = 0);

// Speeds and accelerations on an axis, for the values the encoder takes from the settings.
ValueRange AxisSpeedRange(const ScaleTable& scale, int axis);
ValueRange AxisAccelRange(const ScaleTable& scale, int axis);

// A controller parameter set by an instruction: a whole number whose product with the parameter's
// factor must fit the controller's 32-bit value.
ValueRange ParameterValueRange(double factor);

}  // namespace zel
