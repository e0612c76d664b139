#pragma once
// The analog channels as the analog page and the debug and diagnosis popups show them: the raw
// readings, their display texts, and one table of cells of which only the changed ones are
// rewritten. Rows 0..7 are the analog inputs, rows 0..3 also the analog outputs and PWM channels.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zel {

// Words of the analog-output reply: output values, PWM duties, PWM frequencies (u32 as two words,
// low word first), output enables, PWM enables.
constexpr size_t kAnalogOutputValueWord = 0;
constexpr size_t kPwmDutyWord = 4;
constexpr size_t kPwmFrequencyWord = 8;
constexpr size_t kAnalogOutputEnableWord = 16;
constexpr size_t kPwmEnableWord = 20;
constexpr size_t kAnalogOutputWords = 24;

constexpr int kAnalogInputRows = 8;
constexpr int kAnalogOutputRows = 4;

// Volts of a 12-bit raw value. Output values are sent as signed raw values (down to -4095), so a
// raw word is read back signed: 0xF801 is -5 V, not 155 V.
double AnalogVolts(uint16_t raw);
std::string AnalogVoltsText(uint16_t raw);        // "%0.03lf"
std::string PwmDutyText(uint16_t raw);            // raw × 100 / 65536 rounded, "%d%%"
std::string PwmFrequencyText(uint32_t raw);       // raw × 1000 / 65536, "%0.03lf"
std::string AnalogEnableText(bool enabled);       // "使能" / "禁止"

struct AnalogReading {
  std::vector<uint16_t> inputs;   // 12-bit raw per analog input
  uint16_t input_enable = 0;      // bit i: input i enabled
  std::vector<uint16_t> outputs;  // the analog-output reply's words
};

enum class AnalogColumn {
  kAdChannel, kAdEnable, kAdVoltage, kDaChannel, kDaEnable, kDaVoltage, kPwmChannel, kPwmEnable, kDuty, kFrequency,
};
constexpr int kAnalogColumns = 10;
// "AD通道", "AD使能", "输入电压", "DA通道", "DA使能", "输出电压", "PWM通道", "PWM使能", "占空比", "频率".
const char* AnalogColumnTitle(AnalogColumn column);

class AnalogTable {
 public:
  struct Cell {
    int row;
    AnalogColumn column;
  };

  AnalogTable();
  // The shown text of a cell; channel cells "%d:", value cells "" until read.
  const std::string& Text(int row, AnalogColumn column) const;
  // A complete reading (all three reads succeeded): the cells whose text changed.
  std::vector<Cell> Apply(const AnalogReading& reading);

 private:
  std::vector<std::string> cells_;  // row-major, kAnalogInputRows × kAnalogColumns
};

}  // namespace zel
