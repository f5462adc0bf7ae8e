/*
 * Validates a month-day-year date text and normalises it to mm/dd/yy. CheckDate finds two
 * separators, parses each part with PartNumber, checks month and day against DaysIn, then checks
 * the year by its digit count. The first failing step sets its message and returns with valid
 * still false.
 */
#include "files/check_date.h"

#include <cctype>

#include "base/clock.h"
#include "base/text.h"

namespace lobrix {

namespace {

constexpr const char* kSeparatorMessage =
    "Enter test dates as the number of the month followed by a ' / ' (not backslash ' \\ '), then day followed by a "
    "' / ' and then last 2 digits of the year.  For example, July 4, 2002 would be:\r      07/04/02\r\rThis program "
    "is Y2K compliant and knows that 02 is a later year than 99.";
constexpr const char* kMonthDayMessage =
    "Month numbers must be from 01 to 12.  Days must be from 01 to 31 (01-30 for months 04, 06, 09 and 11 or 01-29 "
    "for month 02).";
constexpr const char* kYearMessage = "Years must be from 00 to 99 (or 1970 to 2100 if you entered 4 digits).";

// A date part as a whole number; huge or odd parts saturate and fail the
// range checks.
int PartNumber(std::string_view part) { return NarrowToInt(FloorInt(ParseLeadingNumber(part))); }

int DaysIn(int month) {
  if (month == 2) return 29;
  if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
  return 31;
}

int DigitCount(std::string_view text) {
  int n = 0;
  for (char c : Trim(text))
    if (std::isdigit(static_cast<unsigned char>(c))) ++n;
  return n;
}


}  // namespace

DateCheck CheckDate(std::string_view date, DateMode mode) {
  DateCheck check;
  // Legacy dates split on '-', so a legacy date written with '/' fails at the separator check.
  const char separator = mode == DateMode::Legacy ? '-' : '/';
  const size_t first = date.find(separator);
  const size_t second = first == std::string_view::npos ? first : date.find(separator, first + 1);
  if (second == std::string_view::npos) {
    check.message = kSeparatorMessage;
    return check;
  }
  const std::string_view monthPart = date.substr(0, first);
  const std::string_view dayPart = date.substr(first + 1, second - first - 1);
  const std::string_view yearPart = date.substr(second + 1);
  const int month = PartNumber(monthPart);
  const int day = PartNumber(dayPart);
  // February always allows 29 days, leap year or not. A year part shorter than two characters, as
  // in "3/4/5", gets the month-day message rather than the year message.
  if (month < 1 || month > 12 || day < 1 || day > DaysIn(month) || yearPart.size() < 2) {
    check.message = kMonthDayMessage;
    return check;
  }
  const int year = PartNumber(yearPart);
  // Only digits are counted, so "1995" is held to 1970 to 2100 while "095" is held to 0 to 99 and
  // passes.
  const bool fourDigits = DigitCount(yearPart) == 4;
  if (fourDigits ? (year < 1970 || year > 2100) : (year < 0 || year > 99)) {
    check.message = kYearMessage;
    return check;
  }
  check.valid = true;
  check.text = TwoDigits(month) + "/" + TwoDigits(day) + "/" + TwoDigits(year);
  return check;
}

}  // namespace lobrix
