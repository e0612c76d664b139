#pragma once
// The register diagnosis page (CHandZelReg) without its window: a register chosen by name from the
// register map, read and written with the chosen width and axis, the message list, and the command
// box whose text is kept in "\data\d13.dat" (GBK).
#include <cstdint>
#include <string>
#include <vector>

#include "pages/diagnosis/diagnosis_common.h"

namespace zel {

class LinkSession;

inline constexpr int kRegisterPollMs = 40;

class RegisterPresenter {
 public:
  static constexpr char kNotConnected[] = "设备没有连接。";
  static constexpr char kZeroAddress[] = "参数地址不能为0！";
  static constexpr char kCommandHint[] = "wr reg data axis\r\nrd reg";

  // `axes` sizes the axis list; `command_file` is the installation's "\data\d13.dat".
  RegisterPresenter(int axes, std::string command_file);

  // The list: map indices sorted by name, the terminating entry (empty name) first.
  const std::vector<int>& Entries() const { return entries_; }
  std::string EntryName(int row) const;
  void Choose(int row);
  // The first listed name that begins with `text` (case ignored) is chosen; when none does the
  // fields stay and no entry counts as chosen.
  void Type(const std::string& text);
  int Chosen() const { return chosen_; }  // map index, −1 for none
  const std::string& NameField() const { return name_field_; }
  const std::string& AddressField() const { return address_field_; }
  int Width() const { return width_; }  // length code 1..3, 0 for no choice
  void SetWidth(int length_code) { width_ = length_code; }
  int Axes() const { return axes_; }
  void SetAxis(int axis) { axis_ = axis; }
  int Axis() const { return axis_; }

  // What a read or write button does: a line to add at once, or an exchange to run.
  struct Request {
    std::string line;  // shown at once; no exchange when `send` is false
    bool send = false;
    bool write = false;
    bool global = false;
    uint16_t address = 0;
    uint8_t a = 0, b = 0;  // read addressing
    uint8_t length_code = 0;
    uint8_t axis = 0;
    int64_t value = 0;  // write; length code 3 keeps the sign in all 64 bits
  };
  Request Read(bool connected) const;
  static constexpr char kValueName[] = "参数值";
  // A whole number the register's width holds; otherwise nothing is sent and `line` says the range.
  Request Write(bool connected, const std::string& value) const;
  // Runs a request on the session; the line to add (the value read, or the failure).
  static std::string Run(LinkSession& session, const Request& request, const std::string& name);

  // The message list.
  const std::vector<std::string>& Lines() const { return lines_; }
  void AddLine(const std::string& line) { lines_.push_back(line); }
  void ClearLines() { lines_.clear(); }

  // The command box's text, UTF-8; the file is GBK. Empty when the file cannot be read.
  std::string LoadCommands() const;
  bool SaveCommands(const std::string& text) const;

 private:
  Request Checked(bool connected) const;

  int axes_;
  std::string command_file_;
  std::vector<int> entries_;
  int chosen_ = -1;
  std::string name_field_;
  std::string address_field_;
  int width_ = 0;
  int axis_ = 0;
  std::vector<std::string> lines_;
};

// The positions table of the page: "%ld " per axis.
std::string AxisPositionText(int32_t pulses);

}  // namespace zel
