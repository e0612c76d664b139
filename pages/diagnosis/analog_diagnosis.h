#pragma once
// The analog diagnosis page (CHandADDA) without its window: inputs polled, four analog outputs and
// four PWM channels set from fields, ticks and lists, and the input-enable word put back on leaving.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pages/diagnosis/diagnosis_common.h"

namespace zel {

class LinkSession;

// One command of the analog page.
struct AnalogCommand {
  enum Kind { kEnableOutput, kSetOutput, kEnablePwm, kSetPwm } kind;
  int channel = 0;
  uint16_t enable = 0;
  uint16_t level = 0;
  uint16_t raw = 0;       // analog output value (two's complement of the signed counts)
  uint16_t duty = 0;
  uint32_t frequency = 0;
};
bool SendAnalogCommand(LinkSession& session, const AnalogCommand& command);

class AnalogPresenter {
 public:
  static constexpr int kChannels = 4;
  static constexpr char kNoAnalogNote[] = "注意：连接的控制器没有模拟量功能，此界面中的各项功能无效。";
  static constexpr uint16_t kInputEnableRegister = 0x266;
  static constexpr double kPwmFrequencyMax = 32768000.0;  // the largest the frequency word carries

  // What showing the page reads.
  struct ShowRead {
    bool enable_ok = false;
    uint16_t input_enable = 0;
    bool outputs_ok = false;
    std::vector<uint16_t> outputs;  // 24 words
  };
  // ReadAnalogInputEnable, AnalogTestMode, ReadAnalogOutputs.
  static void ReadOnShow(LinkSession& session, ShowRead& read);

  AnalogPresenter(bool has_analog, int inputs) : has_analog_(has_analog), inputs_(inputs), grid_(inputs, 2) {}
  bool HasAnalog() const { return has_analog_; }
  int Inputs() const { return inputs_; }

  // Input rows: raw value and volts ("%0.03lf").
  std::vector<GridCell> ApplyInputs(const std::vector<uint16_t>& raw);
  const std::string& InputText(int row, int column) const { return grid_.Text(row, column); }

  struct Channel {
    std::string volts = "0.000";
    std::string duty = "0";
    std::string frequency = "0";
    bool output_enabled = false;
    bool pwm_enabled = false;
    int level = 0;  // 0 low active, 1 high active
  };
  // Fills the channels from the read; keeps the input-enable word only when its read succeeded.
  void Show(const ShowRead& read);
  const Channel& ChannelAt(int n) const { return channels_[size_t(n)]; }
  // The word to write back to 0x266 when the page is left: only what the read on showing gave, so a
  // failed read never disables every input.
  std::optional<uint16_t> RestoreOnHide() const { return saved_enable_; }
  void Hidden() { saved_enable_.reset(); }

  // Each change gives the commands to send (none without analog functions) and may rewrite its
  // field (read ChannelAt afterwards).
  std::vector<AnalogCommand> OutputTick(int n, bool on);
  std::vector<AnalogCommand> VoltsEdited(int n, const std::string& text);
  std::vector<AnalogCommand> VoltsStep(int n, bool up);
  std::vector<AnalogCommand> PwmTick(int n, bool on);
  std::vector<AnalogCommand> DutyEdited(int n, const std::string& text);
  std::vector<AnalogCommand> DutyStep(int n, bool up);
  std::vector<AnalogCommand> FrequencyEdited(int n, const std::string& text);
  std::vector<AnalogCommand> LevelChosen(int n, int level);

 private:
  bool Valid(int n) const { return has_analog_ && n >= 0 && n < kChannels; }
  std::vector<AnalogCommand> SetOutputOf(int n) const;
  std::vector<AnalogCommand> SetPwmOf(int n) const;

  bool has_analog_;
  int inputs_;
  TextGrid grid_;
  std::array<Channel, kChannels> channels_{};
  std::optional<uint16_t> saved_enable_;
};

}  // namespace zel
