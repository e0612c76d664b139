/*
 * Keeps a 60-second sliding window of sampled positions and feed rates, split into gap-free
 * stretches for plotting, and renders it as CSV. Add drops samples while paused or closer than the
 * minimum spacing and trims old ones. A pending gap flag marks the next stored sample as starting
 * a new line.
 */
#include "pages/monitor/scope_history.h"

#include <cstdio>

#include "platform/translation.h"

namespace zel {
namespace {

// The format is translated through Tr before the value is formatted.
std::string Number(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, Tr(format), value);
  return text;
}

// A name with a comma, a quote or a line break is quoted, its quotes doubled.
std::string CsvField(const std::string& text) {
  // Plain names are returned unchanged. For example, a"b,c becomes "a""b,c".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

void ScopeHistory::Add(double seconds, const std::vector<double>& positions, double feed_rate) {
  if (paused_) return;
  // Spacing is measured from the last kept sample, so at 0.02 s polling roughly every third sample
  // is kept.
  if (!samples_.empty() && seconds < samples_.back().seconds + kMinSpacingSeconds) return;
  // The first sample after a Clear or window trim never counts as after a gap, because no earlier
  // point exists to break from.
  samples_.push_back({seconds, positions, feed_rate, gap_ && !samples_.empty()});
  gap_ = false;
  while (!samples_.empty() && samples_.front().seconds < seconds - kWindowSeconds) samples_.pop_front();
}

std::vector<ScopeStretch> ScopeHistory::Stretches() const {
  std::vector<ScopeStretch> stretches;
  for (size_t i = 0; i < samples_.size(); ++i) {
    // A stretch opens at the first sample and at each sample marked after a gap; every sample
    // extends the current stretch's end.
    if (stretches.empty() || samples_[i].after_gap) stretches.push_back({i, i});
    stretches.back().end = i + 1;
  }
  return stretches;
}

std::string ScopeHistory::Csv(const std::vector<std::string>& axis_names) const {
  std::string csv = "时间(s)";
  for (const std::string& name : axis_names) csv += "," + CsvField(name);
  csv += ",进给倍率\r\n";
  for (const ScopeSample& s : samples_) {
    csv += Number("%0.03lf", s.seconds);
    for (size_t axis = 0; axis < axis_names.size(); ++axis)
      csv += "," + (axis < s.positions.size() ? Number("%0.03lf", s.positions[axis]) : std::string());
    // A negative feed rate, meaning not yet known, becomes an empty field rather than -1.00.
    csv += "," + (s.feed_rate < 0 ? std::string() : Number("%0.2lf", s.feed_rate));
    csv += "\r\n";
  }
  return csv;
}

}  // namespace zel
