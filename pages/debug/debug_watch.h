#pragma once
// The variables popup of the debug page (CPopup_DGvar) without its window: the watched variables,
// read on the link worker a group of eight at a time, one group per poll of the page.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/link_session.h"

namespace zel {

struct SystemSettings;

struct WatchedVariable {
  int id = 0;
  std::string label;         // "%d(%s):" with the alias, "%d " without one
  std::string value = "0";
  bool ticked = false;
};

class VariableWatch {
 public:
  static constexpr size_t kGroupSize = 8;
  static constexpr int kFirstFloatId = 512;

  explicit VariableWatch(const SystemSettings& settings) : settings_(settings) {}

  // "增加" with the chosen id: false when the id is listed already.
  bool Add(int id);
  // "删除": every ticked row goes.
  void RemoveTicked();
  void SetTicked(size_t row, bool ticked);
  // A click on the tick column's header: ticks every row, or clears every tick when all were ticked.
  void HeaderClicked();
  const std::vector<WatchedVariable>& Rows() const { return rows_; }
  // The id field after a row was selected.
  std::string IdField(size_t row) const;

  // "设置": false with the notice when the id field names no variable (0..1023 in digits), else
  // the id and the value (sent as i32 below 512, as f32 from 512).
  bool PressSet(const std::string& id_field, const std::string& value_field, uint16_t& id, double& value,
                std::string& notice) const;

  // The ids of the group the next refresh reads; the group counter moves on, back to the first group
  // after the last.
  std::vector<int> NextGroup();
  // What the link worker read for those ids (nothing for a failed read); rows of ids no longer listed
  // are skipped. True when a value text changed.
  bool Apply(const std::vector<int>& ids, const std::vector<std::optional<double>>& values);
  static std::string ValueText(int id, double value);  // "%d" for integer ids, "%0.03lf" for float ids

 private:
  const SystemSettings& settings_;
  std::vector<WatchedVariable> rows_;
  size_t group_ = 0;
};

// On the link worker: ReadVariable for each id.
std::vector<std::optional<double>> ReadVariableGroup(LinkSession& session, const std::vector<int>& ids);

}  // namespace zel
