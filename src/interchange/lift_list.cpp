/*
 * Parses a degree-and-lift text list into one lift per cam degree. Each trimmed line is either a
 * word line, whose words can set the unit and the crank flag, or a row of numbers; words after the
 * first row reject the text. The rows are checked for whole, evenly stepped degrees. The unit is
 * stated or guessed, and each lift column is linearly resampled at every cam degree from the first
 * row and scaled to the wanted unit.
 */
#include "interchange/lift_list.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "base/text.h"
#include "base/text_file.h"
#include "model/unit_conversion.h"

namespace lobrix {

namespace {

constexpr double kInchPeakLimit = 2.5;
constexpr int kMinimumRows = 8;

struct Row {
  long long line = 0;  // from 1
  double degree = 0;
  std::vector<double> lifts;
};

// Any run of commas, semicolons, tabs or blanks is one separator, so empty fields vanish: "0,,0.1"
// gives two tokens.
std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> tokens;
  std::string current;
  for (char c : line) {
    if (c == ',' || c == ';' || c == '\t' || c == ' ') {
      if (!current.empty()) tokens.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) tokens.push_back(current);
  return tokens;
}

// A whole token that is a number: "0.25" yes, "12mm" or "Lift" no.
std::optional<double> WholeNumber(const std::string& token) {
  if (!StartsWithNumber(token)) return std::nullopt;
  const std::string t = Trim(token);
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  // After a leading sign, only digits, points, exponent letters and signs may follow, so "12mm"
  // fails on its m.
  for (; i < t.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(t[i])) && t[i] != '.' && t[i] != 'e' && t[i] != 'E' && t[i] != '-' &&
        t[i] != '+')
      return std::nullopt;
  return ParseLeadingNumber(t);
}

struct Header {
  std::optional<LiftUnit> unit;
  bool crank = false;
};

void ReadHeaderWords(const std::string& line, Header& header) {
  const std::string lower = ToUpperAscii(line);
  // MM is looked for first, so a line naming both units reads as millimetres; a later header line
  // can change the unit again.
  if (lower.find("MM") != std::string::npos)
    header.unit = LiftUnit::Millimetres;
  else if (lower.find("INCH") != std::string::npos || lower.find("(IN)") != std::string::npos ||
           lower.find("[IN]") != std::string::npos || lower.find('"') != std::string::npos)
    header.unit = LiftUnit::Inches;
  if (lower.find("CRANK") != std::string::npos) header.crank = true;
}

// Lift at fractional cam degree x of evenly spaced samples; the base circle
// (the lowest lift) outside them.
double Sample(const std::vector<double>& x, const std::vector<double>& y, double at, double base) {
  // At x.back() upper_bound returns the end, so the last lift is used. Otherwise the lift is
  // interpolated: with x 0, 2, 4 and at 3, it lands halfway between the second and third lifts.
  if (at < x.front() || at > x.back()) return base;
  auto it = std::upper_bound(x.begin(), x.end(), at);
  size_t hi = static_cast<size_t>(it - x.begin());
  if (hi >= x.size()) return y.back();
  size_t lo = hi - 1;
  const double t = (at - x[lo]) / (x[hi] - x[lo]);
  return y[lo] + t * (y[hi] - y[lo]);
}

}  // namespace

std::optional<LiftList> ParseLiftList(std::string_view bytes, LiftUnit wanted) {
  Header header;
  std::vector<Row> rows;
  long long lineNumber = 0;
  for (const std::string& raw : SplitLines(bytes)) {
    ++lineNumber;
    const std::string line = Trim(raw);
    if (line.empty()) continue;
    if (line[0] == '#' || StartsWith(line, "//")) {
      ReadHeaderWords(line, header);
      continue;
    }
    const std::vector<std::string> tokens = Tokens(line);
    std::vector<double> numbers;
    for (const auto& t : tokens) {
      auto n = WholeNumber(t);
      if (!n) break;
      numbers.push_back(*n);
    }
    if (numbers.size() != tokens.size()) {
      // Words belong to a header above the numbers, never among them.
      if (!rows.empty()) return std::nullopt;
      ReadHeaderWords(line, header);
      continue;
    }
    // A row is a degree and one or two lifts; more columns make the text something else.
    if (numbers.size() < 2 || numbers.size() > 3) return std::nullopt;
    if (!rows.empty() && numbers.size() != rows.front().lifts.size() + 1) return std::nullopt;
    rows.push_back({lineNumber, numbers[0], std::vector<double>(numbers.begin() + 1, numbers.end())});
  }
  // Eight rows also guarantee that rows[1] exists for the step.
  if (rows.size() < static_cast<size_t>(kMinimumRows)) return std::nullopt;

  const double step = rows[1].degree - rows[0].degree;
  // The step must be whole and at least 1, and every degree whole and evenly spaced, so the
  // degrees rise.
  if (step < 1 || step != std::floor(step)) return std::nullopt;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].degree != std::floor(rows[i].degree)) return std::nullopt;
    if (i > 0 && rows[i].degree - rows[i - 1].degree != step) return std::nullopt;
  }

  LiftList list;
  list.lobes = static_cast<int>(rows.front().lifts.size());
  const double span = rows.back().degree - rows.front().degree;
  // A span over 360 means crank degrees even without a header. Crank lists may span up to 720, cam
  // lists up to 360.
  list.crankDegrees = header.crank || span > kCurveValues;
  if (!std::isfinite(span) || (list.crankDegrees && span > 2 * kCurveValues)) return std::nullopt;
  // Within one turn of the crank, the step is a whole number of degrees.
  list.stepDeg = static_cast<int>(step);

  // The unit is guessed from readings a cam can have in either unit only.
  std::optional<double> low;
  std::optional<double> high;
  for (const auto& r : rows)
    for (double v : r.lifts) {
      if (!PlausibleLiftInEitherUnit(v)) continue;
      low = std::min(low.value_or(v), v);
      high = std::max(high.value_or(v), v);
    }
  if (header.unit) {
    list.unit = *header.unit;
    list.unitSource = UnitSource::Stated;
  } else {
    // With no header, the spread of the plausible readings decides: readings from 0 to 10.5 spread
    // over 2.5, so millimetres. No plausible reading means inches, and unitSource stays Guessed.
    list.unit = low && *high - *low > kInchPeakLimit ? LiftUnit::Millimetres : LiftUnit::Inches;
  }
  // Only the first implausible lift is noted, and the list is still built.
  for (const auto& r : rows)
    for (double v : r.lifts)
      if (list.damagedLine == 0 && !PlausibleLift(v, list.unit)) list.damagedLine = r.line;
  const double factor = list.unit == wanted ? 1.0 : (wanted == LiftUnit::Millimetres ? kInchToMm : 1 / kInchToMm);

  std::vector<double> x;
  // Crank degrees are halved to cam degrees before sampling.
  for (const auto& r : rows) x.push_back(list.crankDegrees ? r.degree / 2 : r.degree);
  for (int column = 0; column < list.lobes; ++column) {
    std::vector<double> y;
    double base = rows.front().lifts[static_cast<size_t>(column)];
    for (const auto& r : rows) {
      y.push_back(r.lifts[static_cast<size_t>(column)]);
      base = std::min(base, y.back());
    }
    // Each cam degree is counted from the first row; degrees past the last row get the column's
    // lowest lift.
    LiftCurve& curve = list.curves[static_cast<size_t>(column)];
    for (size_t d = 0; d < curve.size(); ++d)
      curve[d] = factor * Sample(x, y, x.front() + static_cast<double>(d), base);
  }
  return list;
}

}  // namespace lobrix
