// Text conventions: values are held as text, numbers are parsed from the
// leading numeric part and written with fixed digit patterns. Everything here
// ignores the process locale ("." is always the decimal point).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lobrix {

// The leading-number rule: blanks are skipped, then an optional sign, digits,
// a point, digits and an optional exponent are read; whatever follows is
// ignored. Text that does not begin with a number reads 0.
//   "12.5abc" -> 12.5, "abc" -> 0, " .25" -> 0.25, "-.407" -> -0.407
double ParseLeadingNumber(std::string_view text);

// True when the text begins (after blanks) with something that parses as a
// number, i.e. ParseLeadingNumber did not fall back to 0 for want of digits.
bool StartsWithNumber(std::string_view text);

// Rounds to `decimals` places, half away from zero, on the decimal value: the
// number is first rounded to 15 significant digits so 2.675 gives 2.68.
double RoundDecimal(double value, int decimals);

// Formats with a digit pattern such as "####.000", "##.000##", "###0.#",
// "#.0000" or "###": '#' is an optional digit, '0' a required one. A value
// below 1 under '#' has no leading zero (".050"); the point stays when no
// decimal follows it ("12."). A value that rounds to zero under a pattern
// without any required digit gives an empty text.
std::string FormatPattern(double value, std::string_view pattern);

// The shortest decimal form of a value with at most `significant` digits,
// without exponent for ordinary magnitudes and without a leading zero before
// the point (0.5 -> ".5", -0.5 -> "-.5", 3 -> "3"). 15 digits for doubles,
// 7 for values held as 32-bit floats.
std::string ShortNumber(double value, int significant = 15);

// A number as concatenated into a message: one leading blank when not
// negative (" 3", "-2.5", " .5").
std::string MessageNumber(double value, int significant = 15);

// A number written to a file by itself: as in messages, plus one trailing
// blank (" 3 ", "-2.5 ").
std::string FileNumber(double value, int significant = 15);

// A whole count in the file style (" 3 ").
std::string FileCount(long long value);

// Half to even rounding, as every CInt-like conversion does.
long long RoundHalfEven(double value);

// Floor, as every Int-like truncation does.
long long FloorInt(double value);

// A whole number narrowed to int, saturating at the ends of its range. Every
// number read from a file or typed that becomes an int goes through this
// (after RoundHalfEven or FloorInt, which already saturate and read NaN as 0).
int NarrowToInt(long long value);

// Blanks (spaces and tabs) removed at both ends / at the left / at the right.
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);

// Case-insensitive comparison of ASCII texts.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
std::string ToUpperAscii(std::string_view text);

bool StartsWith(std::string_view text, std::string_view prefix);

}  // namespace lobrix
