/*
 * Holds the register diagnosis page's state: the register map entries sorted by name, the chosen
 * entry with its name, address and width fields, the axis, and the message lines. Read and Write
 * build a Request through Checked, which gives a line instead of an exchange when the link is down
 * or the address is zero. Checked sends nothing and shows nothing when no entry is chosen. Run
 * performs a request on a LinkSession and returns the line to add. The command box text is stored
 * in GBK and handed to the page as UTF-8.
 */
#include "pages/diagnosis/register_diagnosis.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/checked_value.h"
#include "core/instruction_record.h"
#include "link/commands.h"
#include "link/register_map.h"
#include "link/register_script.h"
#include "platform/file.h"
#include "platform/text.h"

namespace zel {

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string AxisPositionText(int32_t pulses) { return std::to_string(pulses) + " "; }

RegisterPresenter::RegisterPresenter(int axes, std::string command_file)
    : axes_(axes), command_file_(std::move(command_file)) {
  // The loop runs to kRegisterCount inclusive, so the terminating map entry joins the list.
  for (int i = 0; i <= kRegisterCount; ++i) entries_.push_back(i);
  // Names compare case-insensitively first; a case tie is broken case-sensitively, and stable_sort
  // keeps map order for identical names.
  std::stable_sort(entries_.begin(), entries_.end(), [](int a, int b) {
    const std::string la = Lower(RegisterAt(a).name), lb = Lower(RegisterAt(b).name);
    return la != lb ? la < lb : std::string(RegisterAt(a).name) < RegisterAt(b).name;
  });
  // Choosing row 0 at start fills the fields from the first listed entry.
  Choose(0);  // the empty entry sorts first
}

std::string RegisterPresenter::EntryName(int row) const {
  // A row outside the list gives "" rather than failing.
  return row >= 0 && size_t(row) < entries_.size() ? RegisterAt(entries_[size_t(row)]).name : "";
}

void RegisterPresenter::Choose(int row) {
  // An invalid row leaves the previous choice and fields as they were.
  if (row < 0 || size_t(row) >= entries_.size()) return;
  chosen_ = entries_[size_t(row)];
  const RegisterEntry& entry = RegisterAt(chosen_);
  name_field_ = entry.name;
  char address[16];
  // The address field shows at least three hex digits, e.g. 0x15C.
  std::snprintf(address, sizeof address, "0x%03X", unsigned(entry.address));
  address_field_ = address;
  // Choosing replaces any width set earlier by SetWidth with the entry's own length code.
  width_ = entry.length_code;
}

void RegisterPresenter::Type(const std::string& text) {
  const std::string wanted = Lower(text);
  for (size_t row = 0; row < entries_.size(); ++row) {
    const std::string name = Lower(RegisterAt(entries_[row]).name);
    // Empty names are skipped, so "" picks the first non-empty name and never the terminating
    // entry.
    if (!name.empty() && name.compare(0, wanted.size(), wanted) == 0) {
      Choose(int(row));
      return;
    }
  }
  // Only chosen_ is cleared; the fields keep the last match, but Checked will send nothing.
  chosen_ = -1;
}

RegisterPresenter::Request RegisterPresenter::Checked(bool connected) const {
  Request request;
  if (!connected) {
    request.line = kNotConnected;
    return request;
  }
  // Both a cleared choice and the terminating entry return a request with send false and no line.
  if (chosen_ < 0 || chosen_ == kRegisterCount) return request;  // nothing chosen: nothing happens
  const RegisterEntry& entry = RegisterAt(chosen_);
  if (entry.address == 0) {
    request.line = kZeroAddress;
    return request;
  }
  request.send = true;
  request.global = entry.IsGlobal();
  request.address = entry.address;
  // A width of 0 means no choice, so the entry's own length code is used.
  request.length_code = uint8_t(width_ > 0 ? width_ : entry.length_code);
  request.axis = uint8_t(axis_);
  return request;
}

RegisterPresenter::Request RegisterPresenter::Read(bool connected) const {
  Request request = Checked(connected);
  if (!request.send) return request;
  // Global registers are addressed by length code then axis; per-axis ones by 5 then length code.
  request.a = request.global ? request.length_code : 5;
  request.b = request.global ? request.axis : request.length_code;
  return request;
}

RegisterPresenter::Request RegisterPresenter::Write(bool connected, const std::string& value) const {
  Request request = Checked(connected);
  if (!request.send) return request;
  request.write = true;
  // errno is cleared so an out-of-range value from strtoll can be told apart; base 0 takes "0x1F"
  // as 31 and "010" as 8.
  errno = 0;
  char* end = nullptr;
  const long long typed = std::strtoll(value.c_str(), &end, 0);
  // The text must be used up entirely; "12 " or "" are refused.
  const bool whole = !value.empty() && errno == 0 && end && *end == '\0';
  if (!whole) {
    request.send = false;
    request.line = kBadNumberText;
    return request;
  }
  // 16- and 32-bit registers take the value as a 32-bit integer, signed or as a bit pattern ("0x80000000");
  // what 32 bits cannot hold would reach the register cut short. A 48-bit register takes all of it,
  // sign included, so a negative value stays negative.
  const ValueRange range = request.length_code >= 3 ? ValueRange{-140737488355328.0, 140737488355327.0, true, ""}
                                                    : ValueRange{-2147483648.0, 4294967295.0, true, ""};
  if (!InRange(double(typed), range)) {
    request.send = false;
    request.line = ValueRefusal(kValueName, range);
    return request;
  }
  // Below length code 3 only the low 32 bits are kept, read as signed: 4294967295 becomes −1, the
  // same bit pattern.
  request.value = request.length_code >= 3 ? int64_t(typed) : int64_t(int32_t(uint32_t(uint64_t(typed))));
  return request;
}

std::string RegisterPresenter::Run(LinkSession& session, const Request& request, const std::string& name) {
  if (request.write) {
    if (!WriteRegister(session, request.address, request.length_code, request.axis, request.value))
      return FailureText(session);
    return "写参数成功！";
  }
  std::vector<uint16_t> words;
  const int length = request.length_code;
  if (!ReadRegister(session, request.address, request.a, request.b, words))
    return FailureText(session);
  if (request.global) {
    // A global reply shorter than the register's length counts as a failure.
    if (words.size() < size_t(length)) return FailureText(session);
    return name + " = " + RegisterValueText(words.data(), length);
  }
  std::string line;
  // Each axis takes `length` words in turn until the reply or kAxisCountMax runs out; length 2
  // with 7 words gives three axes, and the line ends with ", ".
  for (size_t axis = 0; (axis + 1) * size_t(length) <= words.size() && axis < size_t(kAxisCountMax); ++axis)
    line += name + "[" + kAxisLetters[axis] + "] = " + RegisterValueText(words.data() + axis * size_t(length), length) +
            ", ";
  return line;
}

std::string RegisterPresenter::LoadCommands() const {
  std::string gbk;
  // A file that cannot be read gives an empty box rather than an error.
  if (ReadFileText(command_file_, gbk) != ReadResult::kOk) return "";
  return FromGbk(gbk);
}

bool RegisterPresenter::SaveCommands(const std::string& text) const {
  return WriteFileAtomic(command_file_, ToGbk(text));
}

}  // namespace zel
