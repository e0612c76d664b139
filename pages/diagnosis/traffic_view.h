#pragma once
// The serial traffic view without its window: the session's exchange records as lines, newest last,
// filtered by command, and written to a text file.
#include <cstdint>
#include <string>
#include <vector>

#include "link/traffic_log.h"

namespace zel {

class TrafficPresenter {
 public:
  static constexpr size_t kShownLimit = 2000;  // lines kept in the view

  // The records after the last one taken; returns the lines that pass the filter.
  std::vector<std::string> Take(const TrafficLog& log);
  // "" shows every command; otherwise the command's name (as in the lines).
  void SetFilter(const std::string& command);
  const std::string& Filter() const { return filter_; }
  // The command names seen so far, sorted (the filter's choices).
  const std::vector<std::string>& Commands() const { return commands_; }
  // The lines shown now (filtered, at most kShownLimit).
  const std::vector<std::string>& Lines() const { return shown_; }
  void Clear();
  // Writes every kept record that passes the filter, one line each; false when the file fails.
  bool Export(const std::string& path) const;

 private:
  bool Passes(const TrafficRecord& record) const;
  void Rebuild();

  uint64_t taken_ = 0;
  std::string filter_;
  std::vector<TrafficRecord> records_;  // at most the log's capacity
  std::vector<std::string> commands_;
  std::vector<std::string> shown_;
};

}  // namespace zel
