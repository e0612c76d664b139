/*
 * Turns raw analog replies into display texts and keeps the last text of every cell. Apply can
 * then report only the cells whose text changed. The constructor writes the fixed channel labels,
 * while Apply rewrites the enable, voltage, duty and frequency cells. Output cells are written
 * only when the output reply is complete.
 */
#include "core/analog_display.h"

#include <cmath>
#include <cstdio>

#include "platform/translation.h"

namespace zel {
namespace {

// The order follows AnalogColumn, because titles are looked up by the enum's integer value.
constexpr const char* kColumnTitles[kAnalogColumns] = {
    "AD通道", "AD使能", "输入电压", "DA通道", "DA使能", "输出电压", "PWM通道", "PWM使能", "占空比", "频率",
};

std::string Printf(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Row-major: row 2, column kAdVoltage (2) is cell 22.
size_t Index(int row, AnalogColumn column) { return size_t(row) * kAnalogColumns + size_t(column); }

}  // namespace

// The word is read as signed, and 4096 raw is 10 V; 0xF801 is -2047, giving about -4.998 V.
double AnalogVolts(uint16_t raw) { return int16_t(raw) * 10.0 / 4096.0; }
std::string AnalogVoltsText(uint16_t raw) { return Printf("%0.03lf", AnalogVolts(raw)); }
// Example: raw 32768 gives "50%".
std::string PwmDutyText(uint16_t raw) { return std::to_string(std::lround(raw * 100.0 / 65536.0)) + "%"; }
// Example: raw 65536 gives "1000.000".
std::string PwmFrequencyText(uint32_t raw) { return Printf("%0.03lf", raw * 1000.0 / 65536.0); }
std::string AnalogEnableText(bool enabled) { return Tr(enabled ? "使能" : "禁止"); }

const char* AnalogColumnTitle(AnalogColumn column) { return Tr(kColumnTitles[int(column)]); }

// Value cells start empty. DA and PWM channel labels exist only for the first kAnalogOutputRows
// rows.
AnalogTable::AnalogTable() : cells_(size_t(kAnalogInputRows) * kAnalogColumns) {
  for (int row = 0; row < kAnalogInputRows; ++row) {
    const std::string channel = std::to_string(row) + ":";
    cells_[Index(row, AnalogColumn::kAdChannel)] = channel;
    if (row < kAnalogOutputRows) {
      cells_[Index(row, AnalogColumn::kDaChannel)] = channel;
      cells_[Index(row, AnalogColumn::kPwmChannel)] = channel;
    }
  }
}

const std::string& AnalogTable::Text(int row, AnalogColumn column) const { return cells_[Index(row, column)]; }

std::vector<AnalogTable::Cell> AnalogTable::Apply(const AnalogReading& reading) {
  std::vector<Cell> changed;
  auto put = [&](int row, AnalogColumn column, std::string text) {
    std::string& cell = cells_[Index(row, column)];
    // A cell whose text is unchanged is neither rewritten nor reported.
    if (cell == text) return;
    cell = std::move(text);
    changed.push_back({row, column});
  };
  for (int row = 0; row < kAnalogInputRows; ++row) {
    // Bit `row` of input_enable gives that input's enable state.
    put(row, AnalogColumn::kAdEnable, AnalogEnableText(((reading.input_enable >> row) & 1) != 0));
    // If `inputs` is shorter than eight, the remaining voltage cells keep their previous text.
    if (size_t(row) < reading.inputs.size()) put(row, AnalogColumn::kAdVoltage, AnalogVoltsText(reading.inputs[size_t(row)]));
  }
  const std::vector<uint16_t>& out = reading.outputs;
  // Inputs are still applied before this return, so their changes are reported even when the
  // output reply is short.
  if (out.size() < kAnalogOutputWords) return changed;  // a short reply shows no output cells
  for (int row = 0; row < kAnalogOutputRows; ++row) {
    const size_t r = size_t(row);
    put(row, AnalogColumn::kDaEnable, AnalogEnableText(out[kAnalogOutputEnableWord + r] != 0));
    put(row, AnalogColumn::kDaVoltage, AnalogVoltsText(out[kAnalogOutputValueWord + r]));
    put(row, AnalogColumn::kPwmEnable, AnalogEnableText(out[kPwmEnableWord + r] != 0));
    put(row, AnalogColumn::kDuty, PwmDutyText(out[kPwmDutyWord + r]));
    // The low word comes first: words 0x0000 then 0x0001 give 65536, shown as "1000.000".
    const uint32_t frequency = uint32_t(out[kPwmFrequencyWord + 2 * r]) | uint32_t(out[kPwmFrequencyWord + 2 * r + 1]) << 16;
    put(row, AnalogColumn::kFrequency, PwmFrequencyText(frequency));
  }
  return changed;
}

}  // namespace zel
