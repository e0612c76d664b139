#pragma once
// How long the window thread was kept from its events: a 1 ms timer on the window thread notes the
// longest time between two of its ticks; the stall is that gap less the timer's own interval.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace zel::test {

class StallProbe {
 public:
  StallProbe() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kIntervalMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const qint64 now = clock_.nsecsElapsed();
      longest_ = std::max(longest_, now - last_);
      last_ = now;
    });
  }
  void Start() {
    longest_ = 0;
    clock_.start();
    last_ = clock_.nsecsElapsed();
    timer_.start();
  }
  // The longest stall since Start, in milliseconds.
  double StopMs() {
    timer_.stop();
    return std::max(0.0, double(longest_) / 1e6 - kIntervalMs);
  }

 private:
  static constexpr int kIntervalMs = 1;
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 longest_ = 0;
};

}  // namespace zel::test
