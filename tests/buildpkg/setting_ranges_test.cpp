// The ranges of the factory settings: per kind of value, what a field takes and refuses with its one
// line, bounds computed by hand from the encodings (i32 pulses after the distance factor, 16.16
// pulses per millisecond, the pulse width in 16-bit ticks of 15.26 ns).
#include "compile/setting_ranges.h"

#include <gtest/gtest.h>

#include "settings/factory_settings.h"

namespace zel {
namespace {

TEST(SettingRanges, EachKindTakesGoodTextAndRefusesTheRestWithItsLine) {
  FactorySettings fs;  // 1000 pulses per cm, seconds
  fs.usua.axis[2].distF = 1e6;  // Z: 1000 times finer, so positions overflow 1000 times sooner
  fs.usua.axis[2].unit = "mm";
  struct Case {
    FactoryValue value;
    int axis;
    const char* text;
    ValueCheck expected;
  } cases[] = {
      // Pulse width: 1 tick = 0.01526 µs up to 65535 ticks = 1000.064 µs.
      {FactoryValue::kStepTime, 0, "2.5", ValueCheck::kOk},
      {FactoryValue::kStepTime, 0, "abc", ValueCheck::kNotANumber},
      {FactoryValue::kStepTime, 0, "", ValueCheck::kEmpty},
      {FactoryValue::kStepTime, 0, "-5", ValueCheck::kOutOfRange},
      {FactoryValue::kStepTime, 0, "0", ValueCheck::kOutOfRange},
      {FactoryValue::kStepTime, 0, "1000.064", ValueCheck::kOk},
      {FactoryValue::kStepTime, 0, "1000.065", ValueCheck::kOutOfRange},
      // Positions: (2^31 - 1) / 1000 = 2147483.647 cm on X, / 1e6 = 2147.483 mm on Z.
      {FactoryValue::kWorkPos, 0, "-2147483.647", ValueCheck::kOk},
      {FactoryValue::kWorkPos, 0, "9999999999", ValueCheck::kOutOfRange},
      {FactoryValue::kWorkPos, 2, "2147.483", ValueCheck::kOk},
      {FactoryValue::kWorkPos, 2, "2147.484", ValueCheck::kOutOfRange},  // overflow after scaling
      {FactoryValue::kWorkPos, 2, "12x", ValueCheck::kNotANumber},
      // Speeds: kv = 1000 * 65536 / 1000 = 65536 per cm/s; at least 0.001, at most 32767.999.
      {FactoryValue::kVel1, 0, "100", ValueCheck::kOk},
      {FactoryValue::kVel1, 0, "0", ValueCheck::kOutOfRange},
      {FactoryValue::kVel1, 0, "32767.999", ValueCheck::kOk},
      {FactoryValue::kVel1, 0, "32768", ValueCheck::kOutOfRange},
      // Accelerations: ka = 65.536, one step is 1 / 65.536 = 0.0153 -> 0.016.
      {FactoryValue::kAccel, 0, "0.015", ValueCheck::kOutOfRange},
      {FactoryValue::kAccel, 0, "0.016", ValueCheck::kOk},
      {FactoryValue::kDecel, 0, "", ValueCheck::kEmpty},
      // Backlash move speeds may be 0 (unused while the compensation is off), never below.
      {FactoryValue::kFixAcc, 0, "0", ValueCheck::kOk},
      {FactoryValue::kFixAcc, 0, "-1", ValueCheck::kOutOfRange},
      // Smoothing: a 16-bit register, whole numbers 0..32767.
      {FactoryValue::kSmooth, 0, "32767", ValueCheck::kOk},
      {FactoryValue::kSmooth, 0, "2.5", ValueCheck::kNotInteger},
      {FactoryValue::kSmooth, 0, "40000", ValueCheck::kOutOfRange},
  };
  for (const Case& c : cases) {
    double value = 0;
    EXPECT_EQ(CheckValueText(c.text, FactoryValueRange(fs, c.value, c.axis), value), c.expected)
        << FactoryValueKey(c.value, c.axis) << " " << c.text;
  }
  const struct {
    FactoryValue value;
    int axis;
    const char* refusal;
  } lines[] = {
      {FactoryValue::kStepTime, 0, "脉冲宽度应在 0.016 到 1000.064 µs 之间"},
      {FactoryValue::kWorkPos, 2, "定点应在 -2147.483 到 2147.483 mm 之间"},
      {FactoryValue::kVel1, 0, "速度1应在 0.001 到 32767.999 cm/秒 之间"},
      {FactoryValue::kAccel, 0, "加速度应在 0.016 到 32767999.984 cm/秒² 之间"},
      {FactoryValue::kSmooth, 0, "平滑因子应为 0 到 32767 之间的整数"},
  };
  for (const auto& l : lines)
    EXPECT_EQ(ValueRefusal(FactoryValueName(l.value), FactoryValueRange(fs, l.value, l.axis)), l.refusal);
}

TEST(SettingRanges, TheBuildCheckFindsTheFirstValueOutsideWithItsKey) {
  FactoryValueFinding finding;
  EXPECT_TRUE(CheckFactoryValues(FactorySettings(), 16, finding)) << finding.key;  // the defaults are sound

  struct Case {
    void (*edit)(FactorySettings&);
    int axes;
    const char* key;
    const char* name;
  } cases[] = {
      {[](FactorySettings& fs) { fs.motor.axis[0].steptime = -5; }, 4, "a0_steptime", "X轴 脉冲宽度"},
      {[](FactorySettings& fs) { fs.usua.axis[1].distF = 0; }, 4, "a1_distF", "Y轴 位移因子"},
      {[](FactorySettings& fs) { fs.vel.interAccel = 0; }, 4, "InterAccel", "插补加速度"},
      {[](FactorySettings& fs) { fs.workpos.pos[3].a[15] = 9999999999; }, 4, "pos3_a15", "定点4 M轴"},
      {[](FactorySettings& fs) { fs.coord.coord[2].a[1] = -1e12; }, 4, "coord2_a1", "坐标系2 Y轴"},
      {[](FactorySettings& fs) { fs.vel.axis[5].decel = 0; }, 6, "a5_decel", "C轴 减速度"},
      {[](FactorySettings& fs) { fs.term.slaveAddr[1] = -5; }, 4, "SlaveAddr1", "设备号"},
      {[](FactorySettings& fs) { fs.term.slaveAddr[0] = 300; }, 4, "SlaveAddr0", "设备号"},
      {[](FactorySettings& fs) { fs.recoup.recoupH[7] = 9999999999; }, 4, "recoupH7", "刀具长度补偿"},
  };
  for (const Case& c : cases) {
    FactorySettings fs;
    c.edit(fs);
    ASSERT_FALSE(CheckFactoryValues(fs, c.axes, finding)) << c.key;
    EXPECT_EQ(finding.key, c.key);
    EXPECT_EQ(finding.name, c.name);
  }
  // An axis beyond the controller's count is never sent.
  FactorySettings fs;
  fs.vel.axis[5].decel = 0;
  EXPECT_TRUE(CheckFactoryValues(fs, 4, finding));
}

}  // namespace
}  // namespace zel
