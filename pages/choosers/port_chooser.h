#pragma once
// The port chooser (CPopup_Select): inputs, outputs, or inputs and axis signal ports of the model in
// use, by their names; returns the chosen port's code.
#include <string>

#include "pages/choosers/chooser_list.h"

namespace zel {

class NameTables;
struct ControllerCounts;

enum class PortChooserMode {
  kInputs = 0,              // general inputs 0..n-1 (code k)
  kOutputs = 1,             // outputs 0..m-1 (code k)
  kInputsAndAxisPorts = 2,  // the inputs, then axis signal ports 0..5a-1 (code 32 + k)
};

// Axis signal ports each axis has, and the code of axis port 0.
constexpr int kAxisPortsPerAxis = 5;
constexpr int kFirstAxisPortCode = 32;
// The entry field holds at most this many characters.
constexpr int kMaxPortChoiceChars = 62;

class PortChooser : public ListChooser {
 public:
  // A port whose code has no name entry has no row.
  PortChooser(PortChooserMode mode, const ControllerCounts& counts, const NameTables& names);


  ChooserOutcome Confirm();
  // The chosen port's code; -1 before.
  int Code() const { return code_; }

 private:
  int code_ = -1;
};

}  // namespace zel
