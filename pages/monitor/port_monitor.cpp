/*
 * Maps two polled bit words of outputs and inputs onto port rows: inputs first, then one spacer
 * row, then outputs. Apply reports only the rows whose connected state changed, and Shown forgets
 * every row so the next read reports them all.
 */
#include "pages/monitor/port_monitor.h"

#include "core/name_tables.h"
#include "link/commands.h"

namespace zel {

void ReadPortPoll(LinkSession& s, PortPollResult& r) {
  r.outputs_ok = ReadOutputs(s, r.outputs);
  r.inputs_ok = ReadInputs(s, r.inputs);
}

PortMonitor::PortMonitor(const NameTables& names, int inputs, int outputs)
    : names_(names), inputs_(inputs), outputs_(outputs), connected_(size_t(inputs + 1 + outputs)) {}

std::string PortMonitor::Label(int row) const {
  if (row < inputs_) return names_.InputName(row);
  if (row == inputs_) return std::string();
  // Output rows start one past the spacer: with 24 inputs, row 25 is output 0.
  return names_.OutputName(row - inputs_ - 1);
}

void PortMonitor::Shown() {
  for (auto& c : connected_) c.reset();
}

std::vector<int> PortMonitor::Apply(const PortPollResult& r) {
  std::vector<int> changed;
  auto put = [&](int row, bool connected) {
    std::optional<bool>& shown = connected_[size_t(row)];
    if (shown == connected) return;
    shown = connected;
    changed.push_back(row);
  };
  if (r.inputs_ok)
    for (int i = 0; i < inputs_; ++i) put(i, ((r.inputs[size_t(i / 16)] >> (i % 16)) & 1) == 0);
  if (r.outputs_ok)
    for (int o = 0; o < outputs_; ++o) put(inputs_ + 1 + o, ((r.outputs[size_t(o / 16)] >> (o % 16)) & 1) != 0);
  return changed;
}

}  // namespace zel
