#pragma once
// The ports page (CMonitor_IO) without its window: one row per input, an empty row, one row per
// output, each with its name and whether the port is connected. A set input bit is a high, open
// input; a set output bit is an output switched on, connected.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/link_session.h"

namespace zel {

class NameTables;

struct PortPollResult {
  bool outputs_ok = false;
  std::array<uint16_t, 3> outputs{};
  bool inputs_ok = false;
  std::array<uint16_t, 2> inputs{};
};
// On the link worker: ReadOutputs, then ReadInputs.
void ReadPortPoll(LinkSession& session, PortPollResult& result);

class PortMonitor {
 public:
  PortMonitor(const NameTables& names, int inputs, int outputs);

  int Rows() const { return inputs_ + 1 + outputs_; }
  bool IsSpacer(int row) const { return row == inputs_; }
  std::string Label(int row) const;
  // The row's port is connected; nothing before the first read (and for the spacer).
  std::optional<bool> Connected(int row) const { return connected_[size_t(row)]; }

  // The page is shown: every row is written by the next read.
  void Shown();
  // A read: the rows whose state changed.
  std::vector<int> Apply(const PortPollResult& result);

 private:
  const NameTables& names_;
  int inputs_;
  int outputs_;
  std::vector<std::optional<bool>> connected_;
};

}  // namespace zel
