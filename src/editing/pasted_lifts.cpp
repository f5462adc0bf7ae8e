/*
 * Reads a pasted column of lift texts into trimmed values and checks them. The text is split into
 * lines, and a blank line resets the list while it is still short. After that, each value must be
 * a number as a whole and a plausible lift, and the checks record the smallest and largest value
 * seen.
 */
#include "editing/pasted_lifts.h"

#include <algorithm>
#include <cctype>

#include "base/text.h"
#include "model/cam_test.h"
#include "model/unit_conversion.h"

namespace lobrix {

namespace {

// A heading block is dropped when the data has not begun yet.
constexpr size_t kHeadingLimit = 5;

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// A CR LF pair ends one line, not two, and a trailing line end adds no empty piece; "1\r\n\r\n2"
// gives "1", "" and "2".
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    pieces.emplace_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) pieces.emplace_back(text.substr(start));
  return pieces;
}

}  // namespace

bool IsNumberText(std::string_view t) {
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  size_t digits = 0;
  while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  }
  // "." and "-" are refused, while ".5" and "5." are accepted.
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t exponent = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++exponent;
    if (exponent == 0) return false;
  }
  return i == t.size();
}

PastedLifts ParsePastedLifts(std::string_view text) {
  PastedLifts r;
  for (const std::string& piece : SplitLines(text)) {
    std::string value = Trim(piece);
    if (value.empty()) {
      // For example, three heading lines followed by a blank line are dropped, while a blank line
      // after five values is only skipped.
      if (r.values.size() < kHeadingLimit) r.values.clear();
      continue;
    }
    r.values.push_back(std::move(value));
  }
  for (const std::string& v : r.values) {
    if (!IsNumberText(v)) {
      r.status = PastedLifts::Status::NotANumber;
      r.badText = v;
      return r;
    }
    double x = ParseLeadingNumber(v);
    if (!PlausibleLiftInEitherUnit(x)) {
      r.status = PastedLifts::Status::NotALift;
      r.badText = v;
      return r;
    }
    r.smallest = std::min(r.smallest, x);
    r.largest = std::max(r.largest, x);
  }
  // Only a list whose values all passed the checks reaches the empty and count tests.
  if (r.values.empty())
    r.status = PastedLifts::Status::NoValues;
  else if (r.values.size() > static_cast<size_t>(kMaxPoints))
    r.status = PastedLifts::Status::TooMany;
  return r;
}

}  // namespace lobrix
