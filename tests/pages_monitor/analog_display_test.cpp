/*
 * Converts raw analog, PWM duty and PWM frequency words into display texts, and checks the table
 * that shows input (AD), output (DA) and PWM channels from one poll. `AnalogTable::Apply` takes an
 * `AnalogReading` and reports only the cells whose text changed. It leaves output and PWM cells
 * empty when the output reply is shorter than `kAnalogOutputWords`.
 */
#include "core/analog_display.h"

#include <gtest/gtest.h>

namespace zel {
namespace {

TEST(AnalogDisplay, ConversionsOfRawValues) {
  struct Case {
    uint16_t raw;
    const char* volts;
  };
  // Raw words read as signed 16-bit counts at 10 V per 4096: 2048 gives 5.000, 4095 gives 9.9976
  // shown as 9.998, 0xF800 is -2048 giving -5.000, and 0xF001 is -4095 giving -9.998.
  const Case volts[] = {{0, "0.000"}, {2048, "5.000"}, {4095, "9.998"}, {0xF800, "-5.000"}, {0xF001, "-9.998"}};
  for (const Case& c : volts) EXPECT_EQ(AnalogVoltsText(c.raw), c.volts) << c.raw;
  EXPECT_EQ(PwmDutyText(0), "0%");
  EXPECT_EQ(PwmDutyText(32768), "50%");
  EXPECT_EQ(PwmDutyText(0xFFFF), "100%");  // 100 % is sent as 0xFFFF
  EXPECT_EQ(PwmDutyText(655), "1%");       // 0.9995 rounds up
  // Frequency is the raw word times 1000 / 65536: 65536 gives 1000 Hz, 32768 gives 500, and
  // 0x00A00000 (10485760) gives 160000.
  EXPECT_EQ(PwmFrequencyText(0x00010000), "1000.000");  // 1000 Hz is sent as 1000 × 65536 / 1000
  EXPECT_EQ(PwmFrequencyText(32768), "500.000");
  EXPECT_EQ(PwmFrequencyText(0x00A00000), "160000.000");  // the high word counts
}

// One poll reply used by the table tests: input 1 at 409 counts shows 0.999 V, input 2 shows 5 V
// and input 7 full scale. The enable mask and the output words set output 1 and PWM 3 so that each
// output column has a known non-empty cell.
AnalogReading Reading() {
  AnalogReading r;
  r.inputs = {0, 409, 2048, 0, 0, 0, 0, 4095};
  r.input_enable = 0b10000101;  // inputs 0, 2, 7
  r.outputs.assign(kAnalogOutputWords, 0);
  r.outputs[kAnalogOutputValueWord + 1] = 0xF800;   // output 1 at -5 V
  r.outputs[kPwmDutyWord + 3] = 16384;              // PWM 3 at 25 %
  r.outputs[kPwmFrequencyWord + 2 * 3] = 0x0000;    // PWM 3 at 1000 Hz, low word first
  r.outputs[kPwmFrequencyWord + 2 * 3 + 1] = 0x0001;
  r.outputs[kAnalogOutputEnableWord + 1] = 1;
  r.outputs[kPwmEnableWord + 3] = 1;
  return r;
}

// Before any `Apply` the value cells are empty and only the channel labels show; a row past the
// four output channels has empty output and PWM cells.
TEST(AnalogDisplay, TableShowsEachChannelFromItsWord) {
  AnalogTable table;
  EXPECT_EQ(table.Text(5, AnalogColumn::kAdChannel), "5:");
  EXPECT_EQ(table.Text(5, AnalogColumn::kDaChannel), "");  // outputs have rows 0..3 only
  EXPECT_EQ(table.Text(0, AnalogColumn::kAdVoltage), "");  // nothing read yet
  table.Apply(Reading());
  EXPECT_EQ(table.Text(2, AnalogColumn::kAdVoltage), "5.000");
  EXPECT_EQ(table.Text(1, AnalogColumn::kAdVoltage), "0.999");
  EXPECT_EQ(table.Text(7, AnalogColumn::kAdEnable), "使能");
  EXPECT_EQ(table.Text(1, AnalogColumn::kAdEnable), "禁止");
  EXPECT_EQ(table.Text(1, AnalogColumn::kDaVoltage), "-5.000");
  EXPECT_EQ(table.Text(1, AnalogColumn::kDaEnable), "使能");
  EXPECT_EQ(table.Text(0, AnalogColumn::kDaEnable), "禁止");
  EXPECT_EQ(table.Text(3, AnalogColumn::kDuty), "25%");
  EXPECT_EQ(table.Text(3, AnalogColumn::kFrequency), "1000.000");
  EXPECT_EQ(table.Text(3, AnalogColumn::kPwmEnable), "使能");
  EXPECT_EQ(table.Text(5, AnalogColumn::kDuty), "");
}

// `Apply` returns only the cells whose text changed: the first reply fills many cells, an
// identical reply changes none, and moving input 4 from 0 to 2048 reports just its voltage cell.
TEST(AnalogDisplay, OnlyChangedCellsAreReported) {
  AnalogTable table;
  EXPECT_FALSE(table.Apply(Reading()).empty());
  EXPECT_TRUE(table.Apply(Reading()).empty());
  AnalogReading next = Reading();
  next.inputs[4] = 2048;
  const std::vector<AnalogTable::Cell> changed = table.Apply(next);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].row, 4);
  EXPECT_EQ(changed[0].column, AnalogColumn::kAdVoltage);
}

// A 10-word output reply still fills the input cells, but the PWM duty cell stays empty because
// its words are not in the reply.
TEST(AnalogDisplay, ShortOutputReplyLeavesOutputCellsAlone) {
  AnalogTable table;
  AnalogReading r = Reading();
  r.outputs.resize(10);
  table.Apply(r);
  EXPECT_EQ(table.Text(2, AnalogColumn::kAdVoltage), "5.000");
  EXPECT_EQ(table.Text(3, AnalogColumn::kDuty), "");
}

}  // namespace
}  // namespace zel
