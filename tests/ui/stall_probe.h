#pragma once
// How long the window thread was kept from its events: a 1 ms timer on the window thread notes the
// longest time between two of its ticks; the stall is that gap less the timer's own interval.
#include <QApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <string>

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

// Times every event the window thread handles: the longest one is the window's own work, which a
// busy machine lengthens only when it takes the processor away in the middle of it. The processor
// time the thread itself spent in that event tells the two apart.
class TimedApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    if (depth_++ > 0) {
      const bool handled = QApplication::notify(receiver, event);
      --depth_;
      return handled;
    }
    QElapsedTimer clock;
    clock.start();
    const qint64 cpu_start = ThreadCpuNs();
    const QEvent::Type type = event->type();
    const char* name = receiver->metaObject()->className();
    const bool handled = QApplication::notify(receiver, event);
    if (clock.nsecsElapsed() > longest_ns_) {
      longest_ns_ = clock.nsecsElapsed();
      longest_cpu_ns_ = ThreadCpuNs() - cpu_start;
      longest_what_ = std::string(name) + " event " + std::to_string(int(type));
    }
    --depth_;
    return handled;
  }
  // The longest event since the last call, in milliseconds, what it was and the processor time the
  // window thread spent in it.
  double TakeLongestEventMs(std::string* what = nullptr, double* cpu_ms = nullptr) {
    const double ms = double(longest_ns_) / 1e6;
    if (what) *what = longest_what_;
    if (cpu_ms) *cpu_ms = double(longest_cpu_ns_) / 1e6;
    longest_ns_ = longest_cpu_ns_ = 0;
    return ms;
  }

 private:
  static qint64 ThreadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
  }

  int depth_ = 0;
  qint64 longest_ns_ = 0;
  qint64 longest_cpu_ns_ = 0;
  std::string longest_what_;
};

}  // namespace zel::test
