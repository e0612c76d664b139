#pragma once
// The inputs, outputs, axes and errors diagnosis pages without their windows: what each poll reads,
// which cells changed, and the commands the buttons send.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pages/diagnosis/diagnosis_common.h"

namespace zel {

class LinkSession;

// ---- Inputs (CHandIn) ----------------------------------------------------------------------------
// Cells hold "1" (high, open) or "0" (low, connected): row 0 inputs 0..31 by column; rows 1.. the
// axes with the columns positive limit, negative limit, home switch, alarm, in position.
class InputsPresenter {
 public:
  static constexpr int kInputs = 32;
  static constexpr std::array<int, 5> kAxisStatusBits = {0, 1, 2, 4, 5};
  static constexpr char kHighLegend[] = "表示输入端口输入的是高电平，即断开";
  static constexpr char kLowLegend[] = "表示输入端口输入的是低电平，即连通";

  struct Poll {
    std::array<uint16_t, 2> inputs{};
    std::vector<uint16_t> status;
  };
  // ReadInputs and ReadAxisStatus; false when either failed.
  static bool Read(LinkSession& session, Poll& poll);

  explicit InputsPresenter(int axes) : axes_(axes), grid_(1 + axes, kInputs) {}
  int Axes() const { return axes_; }
  // The cells whose state changed.
  std::vector<GridCell> Apply(const Poll& poll);
  bool InputHigh(int input) const { return grid_.Text(0, input) == "1"; }
  bool AxisFlag(int axis, int column) const { return grid_.Text(1 + axis, column) == "1"; }

 private:
  int axes_;
  TextGrid grid_;
};

// ---- Outputs (CHandOut) --------------------------------------------------------------------------
enum class OutputMode { kLatch, kMomentary };

// One output switch the page sends.
struct OutputSwitch {
  int output = -1;  // -1: nothing to send
  uint16_t state = 0;
};

class OutputsPresenter {
 public:
  static constexpr int kOutputs = 48;

  // `momentary` is the workspace's choice, kept for the next page of this kind.
  OutputsPresenter(int outputs, bool& momentary);
  int Outputs() const { return outputs_; }
  // The outputs whose state changed.
  std::vector<int> Apply(const std::array<uint16_t, 3>& words);
  bool On(int output) const { return on_[size_t(output)]; }

  // True when choosing the mode must send OutputHoldMode.
  OutputMode Mode() const { return momentary_ ? OutputMode::kMomentary : OutputMode::kLatch; }
  bool ChooseMode(OutputMode mode);

  // Latch: a click toggles the output. Momentary: nothing (press and release switch it).
  OutputSwitch Click(int output) const;
  // Momentary: pressing switches the output on and holds it.
  OutputSwitch Press(int output);
  // Momentary: the held output off, wherever the release happened; also on focus loss, hide and
  // close, so a lost release never leaves an output on.
  OutputSwitch Release();
  int Held() const { return held_; }

 private:
  int outputs_;
  bool& momentary_;
  std::vector<bool> on_;
  bool known_ = false;
  int held_ = -1;
};

// ---- Axes (CHandAxis) ----------------------------------------------------------------------------
// Rows 0..N−1 the axes with command, feedback and logic pulses ("%ld"); row N "手轮" with the
// hand-wheel counter in the feedback column.
class AxesPresenter {
 public:
  static constexpr uint16_t kHandwheelRegister = 0x15C;  // encs

  struct Poll {
    std::vector<int32_t> counters;  // 3·N: command, feedback, logic
    std::vector<uint16_t> handwheel;  // the register's items
  };
  static bool Read(LinkSession& session, Poll& poll);

  explicit AxesPresenter(int axes) : axes_(axes), grid_(axes + 1, 3) {}
  int Axes() const { return axes_; }
  std::vector<GridCell> Apply(const Poll& poll);
  const std::string& Text(int row, int column) const { return grid_.Text(row, column); }

 private:
  int axes_;
  TextGrid grid_;
};

// ---- Errors (CHandErr) ---------------------------------------------------------------------------
class ErrorsPresenter {
 public:
  static constexpr uint16_t kEnableRegister = 0x226;  // ena
  struct ErrorColumn {
    const char* name;
    int bit;  // -1: the drive-enable register
  };
  // "ACCLIM" … "GERLIM" from the error word, then "ENA".
  static const std::array<ErrorColumn, 11>& AxisColumns();
  // "Flash", "Coord id", "zel CMD", "Thread Mem", "Recoup id", "Pos id" with their codes.
  struct SystemColumn {
    const char* name;
    int32_t code;
  };
  static const std::array<SystemColumn, 6>& SystemColumns();
  static const std::vector<const char*>& Meanings();

  struct Poll {
    std::vector<uint16_t> errors;
    std::vector<uint16_t> enable;
    int32_t system = 0;
    bool errors_ok = false, enable_ok = false, system_ok = false;
    int corrections = 0;  // the link's total failures
  };
  // Each read on its own: a failed one leaves its part unchanged.
  static void Read(LinkSession& session, Poll& poll);

  explicit ErrorsPresenter(int axes) : axes_(axes), grid_(axes, 11) {}
  int Axes() const { return axes_; }
  // Axis cells ("1" error, "0" none) that changed.
  std::vector<GridCell> Apply(const Poll& poll);
  bool Error(int axis, int column) const { return grid_.Text(axis, column) == "1"; }
  // The system cell marked by the code (−1: none), the code as "0x%08X", the corrections count.
  int MarkedSystemColumn() const { return marked_; }
  const std::string& CodeText() const { return code_text_; }
  std::string CorrectionsText() const { return std::to_string(corrections_); }

 private:
  int axes_;
  TextGrid grid_;
  int marked_ = -1;
  std::string code_text_;
  int corrections_ = 0;
};

}  // namespace zel
