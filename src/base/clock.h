// The Clock port: monotonic time for waits and measurements, and the local
// date and time of day for what the program stamps and shows.
#pragma once

namespace lobrix {

struct DateTime {
  int year = 2000, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds on a clock that never jumps.
  virtual double MonotonicSeconds() = 0;
  virtual DateTime Now() = 0;
};

class SystemClock : public Clock {
 public:
  double MonotonicSeconds() override;
  DateTime Now() override;
};

// A clock for tests: time moves only when the test says so.
class FakeClock : public Clock {
 public:
  double MonotonicSeconds() override { return monotonic; }
  DateTime Now() override { return now; }
  void Advance(double seconds) { monotonic += seconds; }

  double monotonic = 1000.0;
  DateTime now{2026, 12, 12, 14, 2, 0};
};

}  // namespace lobrix
