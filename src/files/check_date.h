// The test date check: a month-day-year text with a two-digit (or a
// four-digit, 1970 to 2100) year, written back as mm/dd/yy.
#pragma once

#include <string>
#include <string_view>

namespace lobrix {

enum class DateMode {
  Typed,   // typed by the user: "/" separates, every fault has its message
  Legacy,  // the date of a headerless legacy test file: "-" separates
};

struct DateCheck {
  bool valid = false;
  std::string text;     // the normalised date when valid ("03/04/95")
  std::string message;  // why it is not valid; the caller shows it for typed dates
};

DateCheck CheckDate(std::string_view date, DateMode mode);

}  // namespace lobrix
