#pragma once
// The global-variable page (CMonitor_Gvar) without its window: 128 rows of eight id/value column
// pairs, pair k holding variable 128·k + row (pairs 0..3 the integers 0..511, 4..7 the floats
// 512..1023). The page reads the 1024 variables in four phases of eight 32-variable blocks, one phase
// per timer tick.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/link_session.h"

namespace zel {

struct SystemSettings;

constexpr int kVariableRows = 128;
constexpr int kVariablePairs = 8;
constexpr int kVariablePhases = 4;
constexpr int kBlocksPerPhase = 8;
constexpr int kVariablesPerBlock = 32;

struct VariablePhaseResult {
  int phase = 0;  // 0..3
  // Raw bits of each block of the phase; none for a failed read.
  std::array<std::optional<std::vector<uint32_t>>, kBlocksPerPhase> blocks;
};
// On the link worker: ReadVariableBlock for blocks 8·phase .. 8·phase + 7.
void ReadVariablePhase(LinkSession& session, int phase, VariablePhaseResult& result);

class VariableMonitor {
 public:
  static constexpr int kHighestId = 1023;

  explicit VariableMonitor(const SystemSettings& settings);

  // Variable of a table cell: column 2k or 2k + 1 is pair k.
  static int IdOfCell(int row, int column) { return kVariableRows * (column / 2) + row; }
  // "%d:" or "%d(%s):" with the variable's name.
  std::string IdText(int id) const;
  const std::string& ValueText(int id) const { return values_[size_t(id)]; }

  void Shown();
  // The phase the next tick reads; the counter moves on, back to the first after the fourth.
  int NextPhase();
  // A phase read: the ids whose value text changed (blocks that failed change nothing).
  std::vector<int> Apply(const VariablePhaseResult& result);

  // A click on a cell: its id goes into the id field.
  std::string IdField(int row, int column) const { return std::to_string(IdOfCell(row, column)); }
  // "设置": false with the refusal when the id field names no variable (an empty or mistyped id is no
  // variable either, rather than variable 0) or the value is not one the variable holds (a whole
  // number below 512); else the id and the value to write (as i32 below 512, as f32 from 512).
  bool PressSet(const std::string& id_field, const std::string& value_field, uint16_t& id, double& value,
                std::string& refusal) const;

 private:
  const SystemSettings& settings_;
  std::vector<std::string> values_;
  int phase_ = 0;
};

}  // namespace zel
