// Every numeric field of the instruction dialogs is read whole and checked against its range: per kind
// of field, good text, garbage, nothing typed, out of range and past what the encoding carries after
// the axis's factors, each refused with one line naming the field, the range and the unit.
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "pages/dialogs/motion_editors.h"

namespace zel::test {
namespace {

using F = Field;

struct FieldCase {
  const char* what;
  FieldSpot spot;
  const char* text;
  std::string message;  // "" = accepted
  double value = 0;     // when accepted
};

// The fixture's axes: D 1000 pulses per cm, T 1000 ms (speeds in cm/秒, Kv 65536); axis 2 counts time
// in minutes and axis 3 has D 0.5, set below.
const std::string kPosition = "目标位置应在 -2147483.647 到 2147483.647 cm 之间";
const std::string kSpeed = "点到点运动速度应在 0.001 到 32767.999 cm/秒 之间";

std::vector<FieldCase> Cases() {
  return {
      // Positions: pulses in i32 after the distance factor.
      {"position", {F::kSetPosValue, 0}, "12.5", "", 12.5},
      {"position with blanks around", {F::kSetPosValue, 0}, " -3 ", "", -3},
      {"position with an exponent", {F::kSetPosValue, 0}, "1.5e3", "", 1500},
      {"position with trailing garbage", {F::kSetPosValue, 0}, "12abc", kPosition},
      {"position nothing typed", {F::kSetPosValue, 0}, "", kPosition},
      {"position NaN", {F::kSetPosValue, 0}, "nan", kPosition},
      {"position infinity", {F::kSetPosValue, 0}, "inf", kPosition},
      {"position hexadecimal", {F::kSetPosValue, 0}, "0x10", kPosition},
      {"position a comma", {F::kSetPosValue, 0}, "1,5", kPosition},
      {"position the largest that fits", {F::kSetPosValue, 0}, "2147483.647", "", 2147483.647},
      {"position 2^31 pulses", {F::kSetPosValue, 0}, "2147483.648", kPosition},
      {"position 9999999999", {F::kSetPosValue, 0}, "9999999999", kPosition},
      {"position on an axis of half a pulse per cm", {F::kSetPosValue, 3}, "9999999999",
       "目标位置应在 -4294967294 到 4294967294 cm 之间"},
      // Speeds: 16.16 pulses per ms in i32, above 0 where the move divides by them.
      {"speed", {F::kP2pSpeed, 0}, "100", "", 100},
      {"speed 0 keeps its own text", {F::kP2pSpeed, 0}, "0", "点到点运动速度不能为0！"},
      {"speed negative", {F::kP2pSpeed, 0}, "-5", kSpeed},
      {"speed below one step", {F::kP2pSpeed, 0}, "0.0001", kSpeed},
      {"speed past the field after Kv", {F::kP2pSpeed, 0}, "32768", kSpeed},
      {"speed on an axis in minutes", {F::kP2pSpeed, 2}, "2000000",
       "点到点运动速度应在 0.001 到 1966079.999 cm/分 之间"},
      {"start speed 0 is at rest", {F::kP2pStartSpeed, 0}, "0", "", 0},
      // Times: milliseconds in i32.
      {"delay", {F::kDelaySeconds}, "1.5", "", 1.5},
      {"delay negative keeps its own text", {F::kDelaySeconds}, "-1", "延时时间不能小于0！"},
      {"delay past i32 milliseconds", {F::kDelaySeconds}, "2147484", "延时时间应在 0 到 2147483.647 秒 之间"},
      // Whole numbers.
      {"duty", {F::kPwmDuty}, "40", "", 40},
      {"duty a fraction", {F::kPwmDuty}, "12.5", "占空比应为 1 到 100 之间的整数（%）"},
      {"duty garbage", {F::kPwmDuty}, "50%", "占空比应为 1 到 100 之间的整数（%）"},
      {"loop count past i32", {F::kLoopCount}, "2147483648", "循环次数应为 1 到 2147483647 之间的整数"},
      {"16-bit slave register value", {F::kSlaveWriteValue, 0, 16}, "65536", "写入值应为 0 到 65535 之间的整数"},
      // Pulses in a 16-bit word.
      {"gantry deviation that fits", {F::kGantryMaxDeviation, 0}, "65.535", "", 65.535},
      {"gantry deviation past 16 bits", {F::kGantryMaxDeviation, 0}, "65.536", "位置偏差最大值应在 0 到 65.535 cm 之间"},
      // Fixed-point and real fields.
      {"gear ratio past 32.32 bits", {F::kGearRatio}, "2147483648", "倍率应在 -2147483647.999 到 2147483647.999 之间"},
      {"radius as an f32", {F::kLineVelRadius, 0}, "1e39", "半径应在 0.001 到 3.4e+38 cm 之间"},
      {"radius 0 keeps its own text", {F::kLineVelRadius, 0}, "0", "半径必须大于0！"},
      {"variable constant past an f32", {F::kSetVarConstant}, "-1e39", "常量应在 -3.4e+38 到 3.4e+38 之间"},
      {"voltage", {F::kDaVoltage}, "-2.5", "", -2.5},
      {"voltage garbage", {F::kDaVoltage}, "5V", "输出电压应在 -10 到 10 V 之间"},
      {"frequency that wraps its word", {F::kPwmFrequency}, "32768000", "频率应在 0 到 32767999.999 Hz 之间"},
  };
}

TEST(FieldRangesTest, EachKindOfFieldIsReadWholeAndCheckedAgainstItsRange) {
  for (const FieldCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    DialogEnv d;
    for (UsuaAxis& a : d.factory.usua.axis) a.unit = "cm";
    d.factory.usua.axis[2].timeF = 60000;
    d.factory.usua.axis[3].distF = 0.5;
    double value = -1;
    const StoreResult r = ReadField(d.env, c.text, c.spot, value);
    EXPECT_EQ(r.message, c.message);
    if (c.message.empty()) EXPECT_EQ(value, c.value);
  }
}

// The refusal shown for a line's target names its axis; the record keeps what was stored before.
TEST(FieldRangesTest, ALineTargetRefusalNamesTheAxis) {
  DialogEnv d;
  InstructionRecord r(code::kLine);
  auto editor = d.Loaded<LineEditor>(r);
  editor->rows[1] = {true, "abc"};
  const StoreResult stored = editor->Store(r);
  EXPECT_FALSE(stored.ok);
  EXPECT_EQ(stored.message, d.factory.usua.axis[1].axisName + " 目标位置应在 -2147483.647 到 2147483.647 " +
                                d.factory.usua.axis[1].unit + " 之间");
}

}  // namespace
}  // namespace zel::test
