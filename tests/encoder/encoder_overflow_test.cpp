// Values a hand-edited program may hold that their encoding cannot carry: each is refused naming the
// line, the field, the value and the range, never sent wrapped, saturated or with its sign flipped.
#include <gtest/gtest.h>

#include "compile/build_messages.h"
#include "encoder_test_support.h"
#include "settings/catalogues.h"

namespace zel::test {
namespace {

using F = Field;

InstructionRecord Real(int type, std::initializer_list<std::pair<Field, double>> fields, size_t index = 0) {
  InstructionRecord r(type);
  for (const auto& [field, value] : fields) r.SetReal(field, value, index);
  return r;
}

InstructionRecord Line(double x_target, double speed) {
  InstructionRecord r(code::kLine);
  r.SetInt(F::kLineAxisMask, 1);
  r.SetReal(F::kLineTarget, x_target, 0);
  r.SetInt(F::kLineSpeedMode, 1);
  r.SetReal(F::kLineSpeed, speed);
  return r;
}

struct OverflowCase {
  const char* what;
  InstructionRecord record;
  std::string name;   // "" when the line encodes
  std::string value;
  std::string range;
};

// Factors of the rig: X D 1000 T 1000 (Kv 65536), Y D 500, A (3) D 100 T 60000; see encoder_test_support.h.
std::vector<OverflowCase> Cases() {
  InstructionRecord p2p(code::kPointToPoint);
  p2p.SetInt(F::kP2pAxis, 1);
  p2p.SetInt(F::kP2pTargetKind, 1);
  p2p.SetReal(F::kP2pValue, 4294967.296);  // x 500 = 2^31 pulses
  InstructionRecord velocity(code::kVelocity);
  velocity.SetInt(F::kVelSource, 1);
  velocity.SetReal(F::kVelSpeed, -40000);  // x 65536 below -2^31
  InstructionRecord gantry(code::kGantry);
  gantry.SetInt(F::kGantryMaster, 1);
  gantry.SetReal(F::kGantryCoefficient, 0.5);
  gantry.SetReal(F::kGantryCorrection, -0.5);  // -500 pulses would wrap to 0xFE0C
  InstructionRecord gear(code::kElectronicGear);
  gear.SetInt(F::kGearSlave, 1);
  gear.SetReal(F::kGearRatio, 3e9);
  InstructionRecord pwm(code::kPwmOutput);
  pwm.SetInt(F::kPwmDuty, 50);
  pwm.SetReal(F::kPwmFrequency, 32768000);
  InstructionRecord analog(code::kAnalogOutput);
  analog.SetReal(F::kDaVoltage, -12);  // would be held at -4095 counts silently
  return {
      {"a target that fits", Line(2147483.647, 100), "", "", ""},
      {"a target of 2^31 pulses", Line(2147483.648, 100), "目标位置", "2147483.648",
       "-2147483.647 到 2147483.647"},
      {"a target of 9999999999", Line(9999999999.0, 100), "目标位置", "9999999999",
       "-2147483.647 到 2147483.647"},
      {"a speed past 16.16 pulses per ms", Line(1, 32768), "直线插补速度", "32768", "0.001 到 32767.999"},
      {"a negative speed past the field", velocity, "匀速运动的速度", "-40000", "0 到 32767.999"},
      {"a position on the axis of another factor", p2p, "目标位置", "4294967.296", "-4294967.294 到 4294967.294"},
      {"a delay past i32 milliseconds", Real(code::kDelay, {{F::kDelaySeconds, 2147484}}), "延时时间", "2147484",
       "0 到 2147483.647 秒"},
      {"a gantry correction below 0", gantry, "位置偏差修正值", "-0.5", "0 到 65.535"},
      {"a gear ratio past 32.32 bits", gear, "倍率", "3000000000", "-2147483647.999 到 2147483647.999"},
      {"a PWM frequency of 32768000 Hz", pwm, "频率", "32768000", "0 到 32767999.999 Hz"},
      {"an analog output below -10 V", analog, "输出电压", "-12", "-10 到 10 V"},
  };
}

TEST(EncoderOverflowTest, RefusesAValueItsEncodingCannotCarryNamingLineAndField) {
  for (const OverflowCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    EncoderRig rig;
    int result = -1;
    rig.CompileOne({InstructionRecord(code::kEmpty), c.record}, &result);
    if (c.name.empty()) {
      EXPECT_EQ(result, 0);
      continue;
    }
    ASSERT_EQ(result, kMsgValueOutOfRange);
    const SentMessage& m = rig.sink.messages.back();
    EXPECT_EQ(m.code, kMsgValueOutOfRange);
    EXPECT_EQ(m.job.current_index, 1);  // the second line
    EXPECT_EQ(m.job.setting_name, c.name);
    EXPECT_EQ(m.job.setting_value, c.value);
    // The range carries the axis's unit, which the rig's factors leave empty.
    EXPECT_EQ(m.job.setting_range.rfind(c.range, 0), 0u) << m.job.setting_range;
    EXPECT_EQ(BuildMessageText(m.code, &m.job),
              "程序文件\"P\"的第2行" + c.name + "的值" + c.value + "超出范围，应在 " + m.job.setting_range + " 之间。");
  }
}

// A speed the line takes from the settings is scaled on the line's own axis; a slow axis can carry
// it, a fast one cannot.
TEST(EncoderOverflowTest, RefusesASystemSpeedTheLineAxisCannotCarryNamingTheSetting) {
  InstructionRecord line(code::kLine);
  line.SetInt(F::kLineAxisMask, 1 << 4);  // axis 4: D 10, T 1 -> Kv 655360
  EncoderRig rig;
  rig.inputs.scale.SetSystemSpeeds(4000, 200, 1);  // 4000 x 655360 > 2^31
  int result = -1;
  rig.CompileOne({line}, &result);
  ASSERT_EQ(result, kMsgValueOutOfRange);
  EXPECT_EQ(rig.sink.messages.back().job.setting_name, "插补速度1");

  line.SetInt(F::kLineAxisMask, 1 << 3);  // axis 3: Kv 109.2
  EncoderRig slow;
  slow.inputs.scale.SetSystemSpeeds(4000, 200, 1);
  slow.CompileOne({line}, &result);
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace zel::test
