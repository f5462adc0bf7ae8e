// A column of lifts pasted from another program: split into values, with a
// heading block before the data dropped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lobrix {

struct PastedLifts {
  enum class Status { Ok, NotANumber, NotALift, NoValues, TooMany };
  Status status = Status::Ok;
  std::vector<std::string> values;  // trimmed, as pasted
  double smallest = 1000;
  double largest = 0;
  std::string badText;  // the first piece that is no number, or no lift a cam can have
};

// Splits at any line end (CR LF, LF or CR); a last value without a line end
// counts. Blank pieces are skipped, but a blank piece met before 5 values
// drops what was collected: that was a heading, not data. Every value must
// be a number as a whole: a stray word is refused, never read as 0; so is a
// number beyond any lift a cam can have (in either unit).
PastedLifts ParsePastedLifts(std::string_view text);

// The whole text is one number: sign, digits with an optional point, an
// optional exponent.
bool IsNumberText(std::string_view text);

}  // namespace lobrix
