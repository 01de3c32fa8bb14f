#pragma once
// How long the GUI thread was kept from its events: the worst lateness of a 16 ms timer
// between start() and stop(), in milliseconds.
#include <algorithm>

#include <QElapsedTimer>
#include <QTimer>

namespace lumo::bench {

class GuiLateness {
 public:
  GuiLateness() {
    tick_.setTimerType(Qt::PreciseTimer);
    tick_.setInterval(kIntervalMs);
    QObject::connect(&tick_, &QTimer::timeout, [this] {
      worstMs_ = std::max(worstMs_, double(since_.nsecsElapsed()) * 1e-6 - kIntervalMs);
      since_.restart();
    });
  }
  void start() {
    tick_.start();
    since_.start();
  }
  void stop() { tick_.stop(); }
  double worstMs() const { return std::max(worstMs_, 0.0); }

 private:
  static constexpr int kIntervalMs = 16;
  QTimer tick_;
  QElapsedTimer since_;
  double worstMs_ = 0;
};

}  // namespace lumo::bench
