#pragma once
// The scope of the main monitor page: the axis positions and the feed rate of the last 60 seconds,
// taken from the values the page's polling reads anyway (no exchange of its own), with a pause that
// freezes what is shown and an export of the shown samples as CSV text. Where samples are missing (the
// scope paused, a poll failed, the page hidden) the plots break: no line is drawn across a gap.
#include <deque>
#include <string>
#include <vector>

namespace zel {

struct ScopeSample {
  double seconds = 0;              // since the scope started
  std::vector<double> positions;   // one per axis
  double feed_rate = -1;           // -1 while not known
  bool after_gap = false;          // samples are missing before this one: no line joins them
};

// Samples [begin, end) with no gap between them: one line of a plot.
struct ScopeStretch {
  size_t begin = 0;
  size_t end = 0;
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
  void SetPaused(bool paused) {
    paused_ = paused;
    if (paused) gap_ = true;
  }
  // Samples are missing from here on (a failed poll, the page hidden): the next one starts a new line.
  void MarkGap() { gap_ = true; }
  // The runs of samples between gaps, oldest first.
  std::vector<ScopeStretch> Stretches() const;
  bool Paused() const { return paused_; }
  void Clear() { samples_.clear(); }

  // "时间(s)", one column per axis name, "进给倍率"; one line per sample, CR LF line ends. A feed
  // rate not yet known is an empty field.
  std::string Csv(const std::vector<std::string>& axis_names) const;

 private:
  std::deque<ScopeSample> samples_;
  bool paused_ = false;
  bool gap_ = false;
};

}  // namespace zel
