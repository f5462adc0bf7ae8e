/*
 * Works out printer-independent layout measures for a printed report as plain numbers and strings.
 * These are the font family, the column left edges and their step, heading and comment line
 * breaks, a one- or two-column comment placement, and the header's column shares. Each function is
 * self-contained; the caller measures text widths and feeds them back in, as with `widthOfXx` for
 * WrapCharacters and the `width` callback for PlaceWrapped. WrapCharacters gives the line length
 * that WrapText takes, and WrapText's lines are what PlaceWrapped lays out.
 */
#include "reports/print_layout.h"

#include <algorithm>
#include <cmath>

#include "analysis/output_traits.h"
#include "base/text.h"

namespace lobrix {

std::string ChoosePrinterFont(int preference, const std::vector<std::string>& installed,
                              const std::string& defaultSans) {
  static const char* const kPreferred[] = {"Arial", "MS Sans Serif", "Univers", "Times New Roman"};
  static const char* const kFallbacks[] = {"Arial", "MS Sans Serif", "Times New Roman"};
  // Matches by prefix in either case, and the first match in `installed` order wins, so "arial
  // narrow" would satisfy "Arial" if it is listed first.
  auto find = [&](const std::string& prefix) -> const std::string* {
    const std::string want = ToUpperAscii(prefix);
    for (const auto& family : installed)
      if (ToUpperAscii(family).rfind(want, 0) == 0) return &family;
    return nullptr;
  };
  // A preference outside 0 to 3 skips straight to the fallbacks; Univers is only ever chosen when
  // it is preferred.
  if (preference >= 0 && preference < 4)
    if (const std::string* f = find(kPreferred[preference])) return *f;
  for (const char* name : kFallbacks)
    if (const std::string* f = find(name)) return *f;
  return defaultSans;
}

// The step shrinks as the column count grows, so wider tables still fit the page.
double ColumnStepShare(int columns) {
  if (columns <= 9) return 0.095;
  if (columns <= 11) return 0.085;
  if (columns == 12) return 0.075;
  return 0.06;
}

std::vector<double> ColumnLeftShares(int columns, double margin, const std::string& type,
                                     const std::vector<bool>& narrow) {
  std::vector<double> lefts;
  const double s = ColumnStepShare(columns);
  const bool pairTable = TraitsOf(type).IsPairTable();
  // With 9 columns this is RoundHalfEven(4.5) = 4, so column 4 of a pair table sits 0.005 further
  // right.
  const int firstExhaust = static_cast<int>(RoundHalfEven(columns / 2.0));
  for (int c = 0; c < columns; ++c) {
    double x = margin + c * s;
    if (pairTable && c == firstExhaust) x += 0.005;
    // A column after a narrow spacer, where `narrow[c - 1]` is set, is pulled left by 0.4 of a
    // step; entries beyond `narrow` count as not narrow.
    if (c > 0 && static_cast<size_t>(c - 1) < narrow.size() && narrow[static_cast<size_t>(c - 1)]) x -= 0.4 * s;
    lefts.push_back(x);
  }
  return lefts;
}

std::vector<std::string> HeadingLines(const std::string& heading) {
  std::vector<std::string> lines;
  std::string rest = Trim(heading);
  while (!rest.empty()) {
    const size_t first = rest.find(' ');
    if (first == std::string::npos) break;
    const size_t position = first + 1;  // counted from 1
    // Short headings stay whole: "In Deg" has its first blank at position 3 and only 6 characters,
    // so it is one line.
    if (position < 4 && rest.size() < 8) break;
    size_t at = first;
    // A first word of at most 3 letters in a longer heading is kept with the next word: "Max Lift
    // Area" breaks after "Lift" into "Max Lift" and "Area".
    if (position < 5 && rest.size() > 8) {
      const size_t second = rest.find(' ', first + 1);
      if (second != std::string::npos) at = second;
    }
    lines.push_back(Trim(rest.substr(0, at)));
    rest = Trim(rest.substr(at + 1));
  }
  // A blank heading still gives one empty line, so callers always get at least one line.
  if (!rest.empty() || lines.empty()) lines.push_back(rest);
  return lines;
}

int WrapCharacters(double pageWidth, double widthOfXx, int printedGraphWidth) {
  if (widthOfXx <= 0) return 1;
  // Worked example: page 1000, "Xx" width 20 gives 92 characters; with a printed graph width of 3
  // the factor 0.8 gives 73.6, floored to 73.
  double chars = 2 * 0.92 * pageWidth / widthOfXx;
  if (printedGraphWidth != 0) chars *= 0.65 + 0.05 * printedGraphWidth;
  return std::max(1, NarrowToInt(FloorInt(chars)));
}

std::vector<std::string> WrapText(const std::string& text, int charsPerLine) {
  std::vector<std::string> lines;
  const size_t limit = static_cast<size_t>(std::max(1, charsPerLine));
  // Line ends break first.
  std::vector<std::string> paragraphs{""};
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      // A "\r\n" pair opens an empty paragraph between the two, which is then dropped as blank.
      paragraphs.emplace_back();
      continue;
    }
    paragraphs.back() += c;
  }
  for (std::string p : paragraphs) {
    size_t lead = 0;
    while (lead < p.size() && static_cast<unsigned char>(p[lead]) < 32) ++lead;
    p = p.substr(lead);
    while (p.size() > limit) {
      // This is the last blank at or before the limit; with none, or only one at the very start,
      // the line is cut hard at `limit` characters.
      size_t cut = p.rfind(' ', limit);
      if (cut == std::string::npos || cut == 0) cut = limit;
      std::string line = TrimRight(p.substr(0, cut));
      if (!Trim(line).empty()) lines.push_back(line);
      p = TrimLeft(p.substr(cut));
    }
    if (!Trim(p).empty()) lines.push_back(TrimRight(p));
  }
  return lines;
}

WrappedPlacement PlaceWrapped(const std::vector<std::string>& lines, double pageWidth,
                              const std::function<double(const std::string&)>& width) {
  WrappedPlacement w;
  const int n = static_cast<int>(lines.size());
  // `firstHalf` equals the line count whenever the result is a single column.
  w.firstHalf = n;
  if (n < 2) return w;
  // The first column takes the larger half: 5 lines give floor(3.4) = 3 and 4 lines give
  // floor(2.9) = 2.
  const int half = std::min(n, NarrowToInt(FloorInt(n / 2.0 + 0.9)));
  for (const auto& line : lines)
    if (width(line) >= 0.45 * pageWidth) return w;
  w.twoColumns = true;
  w.firstHalf = half;
  return w;
}

HeaderColumns ReportHeaderColumns(const std::string& testFileName, double margin) {
  HeaderColumns h;
  h.testText = "Test: " + testFileName;
  const size_t n = h.testText.size();
  // The thresholds measure the whole "Test: " text, so a name of 35 to 40 characters lands here
  // uncut, and only names over 40 characters are shortened.
  if (n > 40) {
    h.share = {margin, 0.47, 0.76};
    if (testFileName.size() > 40) h.testText = "Test: " + testFileName.substr(0, 40) + "...";
  } else if (n > 33) {
    h.share = {margin, 0.43, 0.75};
  } else if (n > 23) {
    h.share = {margin, 0.40, 0.74};
  } else {
    h.share = {margin, 0.35, 0.72};
  }
  return h;
}

}  // namespace lobrix
