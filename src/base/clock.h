// The Clock port: monotonic time for waits and measurements, and the local
// date and time of day for what the program stamps and shows.
#pragma once

#include <string>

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

// ---- Date and time as the program writes them --------------------------------

// Two digits at least: "07", "12".
std::string TwoDigits(int n);
// The hour on a 12-hour clock (1 to 12) and its "am" or "pm".
int Hour12(int hour);
const char* AmPm(int hour);
// Page headers: "12-13-26" and "6:05 pm".
std::string HeaderDate(int year, int month, int day);
std::string HeaderTime(int hour, int minute);
// With the seconds: "6:05:09 pm".
std::string ClockTimeText(int hour, int minute, int second);

}  // namespace lobrix
