/*
 * Keeps its own copy of the traffic log's records and turns them into display lines with one
 * command-name filter. Take pulls in records newer than the last number seen; Rebuild and Export
 * filter the kept copy again.
 */
#include "pages/diagnosis/traffic_view.h"

#include <algorithm>

#include "platform/file.h"

namespace zel {

bool TrafficPresenter::Passes(const TrafficRecord& record) const {
  return filter_.empty() || TrafficCommandName(record.request) == filter_;
}

// Every record is kept, whether or not it passes, so a later filter change can show it. A new
// command name goes into its sorted place in commands_ unless it is already there.
std::vector<std::string> TrafficPresenter::Take(const TrafficLog& log) {
  std::vector<std::string> added;
  for (TrafficRecord& record : log.Since(taken_)) {
    taken_ = record.number;
    const std::string name = TrafficCommandName(record.request);
    auto at = std::lower_bound(commands_.begin(), commands_.end(), name);
    if (at == commands_.end() || *at != name) commands_.insert(at, name);
    if (Passes(record)) {
      added.push_back(TrafficLine(record));
      shown_.push_back(added.back());
    }
    records_.push_back(std::move(record));
  }
  // Both trims drop from the front and keep the newest, e.g. 2050 shown lines lose their first 50.
  if (records_.size() > log.Capacity()) records_.erase(records_.begin(), records_.end() - long(log.Capacity()));
  if (shown_.size() > kShownLimit) shown_.erase(shown_.begin(), shown_.end() - long(kShownLimit));
  return added;
}

void TrafficPresenter::Rebuild() {
  shown_.clear();
  for (const TrafficRecord& record : records_)
    if (Passes(record)) shown_.push_back(TrafficLine(record));
  if (shown_.size() > kShownLimit) shown_.erase(shown_.begin(), shown_.end() - long(kShownLimit));
}

void TrafficPresenter::SetFilter(const std::string& command) {
  filter_ = command;
  Rebuild();
}

// taken_ and commands_ stay, so records already taken are not fetched again and the filter keeps
// its choices.
void TrafficPresenter::Clear() {
  records_.clear();
  shown_.clear();
}

bool TrafficPresenter::Export(const std::string& path) const {
  std::string text;
  for (const TrafficRecord& record : records_)
    if (Passes(record)) text += TrafficLine(record) + "\n";
  return WriteFileAtomic(path, text);
}

}  // namespace zel
