#pragma once
// The scope of the main monitor page: the axis positions and the feed rate of the last 60 seconds,
// taken from the values the page's polling reads anyway (no exchange of its own), with a pause that
// freezes what is shown and an export of the shown samples as CSV text.
#include <deque>
#include <string>
#include <vector>

namespace zel {

struct ScopeSample {
  double seconds = 0;              // since the scope started
  std::vector<double> positions;   // one per axis
  double feed_rate = -1;           // -1 while not known
};

class ScopeHistory {
 public:
  static constexpr double kWindowSeconds = 60.0;
  // A fast link polls far more often than a plot can show; closer samples are left out.
  static constexpr double kMinSpacingSeconds = 0.05;

  // A poll cycle's positions at `seconds`; samples older than the window fall out. Ignored while
  // paused, and within kMinSpacingSeconds of the last sample.
  void Add(double seconds, const std::vector<double>& positions, double feed_rate);
  const std::deque<ScopeSample>& Samples() const { return samples_; }
  void SetPaused(bool paused) { paused_ = paused; }
  bool Paused() const { return paused_; }
  void Clear() { samples_.clear(); }

  // "时间(s)", one column per axis name, "进给倍率"; one line per sample, CR LF line ends. A feed
  // rate not yet known is an empty field.
  std::string Csv(const std::vector<std::string>& axis_names) const;

 private:
  std::deque<ScopeSample> samples_;
  bool paused_ = false;
};

}  // namespace zel
