/*
 * Reads the system clocks and writes dates and times the way the program shows them. The steady
 * clock gives seconds for waits and measurements, and the local calendar time fills a DateTime.
 * The helpers turn its fields into zero-padded text on a 12-hour clock.
 */
#include "base/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace lobrix {

double SystemClock::MonotonicSeconds() {
  using namespace std::chrono;
  // The steady clock's epoch is unspecified, so only the difference between two readings means
  // anything.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

DateTime SystemClock::Now() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm counts years from 1900 and months from 0, so both are shifted to calendar numbers.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string TwoDigits(int n) {
  const std::string s = std::to_string(n);
  return s.size() < 2 ? "0" + s : s;
}

// Hours 0 and 12 both show as 12, so 0 gives "12 am" and 13 gives "1 pm".
int Hour12(int hour) { return hour % 12 == 0 ? 12 : hour % 12; }

const char* AmPm(int hour) { return hour % 24 < 12 ? "am" : "pm"; }

std::string HeaderDate(int year, int month, int day) {
  char buf[16];
  // Each field is taken modulo 100 so it fits two digits: 2026 prints as "26" and day 7 as "07".
  std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", month % 100, day % 100, year % 100);
  return buf;
}

std::string HeaderTime(int hour, int minute) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d:%02d %s", Hour12(hour), minute % 60, AmPm(hour));
  return buf;
}

std::string ClockTimeText(int hour, int minute, int second) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%d:%02d:%02d %s", Hour12(hour), minute % 60, second % 60, AmPm(hour));
  return buf;
}

}  // namespace lobrix
