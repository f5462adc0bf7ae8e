/*
 * Computes the legend panel's texts and geometry: line sizes from how many lines the legend holds,
 * the readout column from the window size, the cursor's crank-angle description, the series
 * multiplier and its readout, the top-down placement of titles and sets, and hit tests on that
 * placement. LayOutLegend takes its spacing from LegendSizeFor, and HitLegendSet reads the
 * baselines and spacing that LayOutLegend produced.
 */
#include "graphs/legend.h"

#include <cmath>

#include "base/text.h"

namespace lobrix {

LegendSize LegendSizeFor(int groups, int sets, PrintStyle style) {
  // Each group counts as three lines besides its sets; 10 groups of 4 sets give 70, so {76, 13}.
  const int l = 3 * groups + sets;
  LegendSize s = l >= 61   ? LegendSize{76, 13}
                 : l >= 49 ? LegendSize{81, 18}
                 : l >= 37 ? LegendSize{81, 22}
                           : LegendSize{85, 25};
  // Only the font shrinks, the spacing stays: 85 * 0.75 = 63.75 rounds to 64.
  if (style == PrintStyle::BlackAndWhite) s.fontSize = NarrowToInt(RoundHalfEven(s.fontSize * 0.75));
  return s;
}

int ReadoutColumn(int h, int w) {
  // Larger windows get a further-left column; either dimension past a threshold is enough, so
  // 12000 by 10000 twips gives 115.
  if (h > 17000 || w > 21000) return 60;
  if (h > 14000 || w > 18500) return 80;
  if (h > 11000 || w > 14000) return 115;
  return 140;
}

std::string DegreeDescription(double crankDegrees) {
  double v = crankDegrees;
  // Brings the angle into one cycle for inputs up to 1440: 450 becomes 90, which falls in the BBDC
  // branch as 180 - 90 = 90.
  for (int i = 0; i < 3 && v > 360; ++i) v -= 360;
  std::string number, word;
  if (v == 0 || v == 360) {
    word = "TDC";
  } else if (v == 180) {
    word = "BDC";
  } else if (v < 90) {
    number = FormatPattern(v, "###");
    word = "ATDC";
  } else if (v < 180) {
    number = FormatPattern(180 - v, "###");
    word = "BBDC";
  } else if (v < 270) {
    number = FormatPattern(v - 180, "###");
    word = "ABDC";
  } else {
    number = FormatPattern(360 - v, "###");
    word = "BTDC";
  }
  return "   " + FormatPattern(crankDegrees, "####0") + " (" + number + " " + word + ")";
}

double DisplayMultiplier(const std::string& name) {
  // The " x 1000" form has its number after the x.
  size_t at = name.find(" x ");
  if (at != std::string::npos && StartsWithNumber(std::string_view(name).substr(at + 3)))
    return ParseLeadingNumber(std::string_view(name).substr(at + 3));
  // MakeOutput writes its scale before the "x": "in/dg 500 x".
  if (name.size() >= 2 && name.compare(name.size() - 2, 2, " x") == 0) {
    // For "Int Cam Vel,in/dg 500 x" the search starts at the '0' before " x", finds the blank
    // before 500, and the slice is "500".
    size_t start = name.find_last_of(' ', name.size() - 3);
    if (start != std::string::npos) {
      std::string_view n = std::string_view(name).substr(start + 1, name.size() - 3 - start);
      if (StartsWithNumber(n)) return ParseLeadingNumber(n);
    }
  }
  return 0;
}

std::string ReadoutText(std::optional<double> value, double m, const std::string& yFormat) {
  if (!value) return {};
  std::string format = yFormat;
  double v = *value;
  // The value is shown divided by the multiplier; larger multipliers pick more decimals, and the
  // column follows English (".00000") or metric (".000") units.
  if (m > 0) {
    v /= m;
    const int column = yFormat == ".00000" ? 0 : yFormat == ".000" ? 1 : 2;
    static const char* const kFormats[4][3] = {{".000000000", ".0000000", ".00000"},
                                               {".0000000", ".00000", ".000"},
                                               {".000", "#####.0", "####0"},
                                               {"#####.0", "####0", "####000"}};
    const int row = m > 100 ? 0 : m > 1 ? 1 : m > 0.001 ? 2 : 3;
    format = kFormats[row][column];
  }
  // Rounded in the chosen format, then written in the legend's own.
  if (!format.empty() && format[0] == '.') format = "####" + format;
  const double rounded = ParseLeadingNumber(FormatPattern(v, format));
  std::string text = FormatPattern(rounded, "####.000####");
  return "   " + text;
}

LegendLayout LayOutLegend(const std::vector<LegendGroupInput>& groups, PrintStyle style) {
  LegendLayout out;
  int sets = 0;
  for (const auto& g : groups) sets += static_cast<int>(g.sets.size());
  out.size = LegendSizeFor(static_cast<int>(groups.size()), sets, style);
  const double spacing = out.size.lineSpacing;
  double y = 935;
  int setIndex = 0;
  for (size_t gi = 0; gi < groups.size(); ++gi) {
    const auto& g = groups[gi];
    y -= 0.4 * spacing;
    LegendBox box;
    box.group = static_cast<int>(gi);
    box.top = y;
    // The box runs 0.4 spacing below the last set's baseline, which is where the next group's
    // title baseline lands.
    box.bottom = y - (static_cast<double>(g.sets.size()) + 0.8) * spacing;
    box.selected = g.selected;
    out.boxes.push_back(box);
    out.lines.push_back({LegendLine::Kind::GroupTitle, box.group, -1, y, " " + g.title + " ", {}});
    y -= 0.4 * spacing;
    for (size_t s = 0; s < g.sets.size(); ++s) {
      y -= spacing;
      // Set numbers run across all groups, not per group.
      LegendLine line{LegendLine::Kind::Set, box.group, setIndex++, y, g.sets[s], {}};
      if (s < g.readouts.size()) line.readout = g.readouts[s];
      out.lines.push_back(line);
    }
  }
  return out;
}

std::optional<int> HitLegendSet(const LegendLayout& layout, double y) {
  const double half = layout.size.lineSpacing / 2.0;
  for (const auto& line : layout.lines) {
    if (line.kind != LegendLine::Kind::Set) continue;
    // The hit line of a set sits half a spacing above its baseline.
    if (std::fabs(y - (line.baseline + half)) <= half) return line.set;
  }
  return std::nullopt;
}

LegendStripAction HitLegendStrip(double x, double y) {
  if (y <= 950) return LegendStripAction::None;
  if (x <= 50) return LegendStripAction::CursorLeft;
  if (x <= 100) return LegendStripAction::CursorRight;
  // X of exactly 150 or more does nothing.
  if (x < 150) return LegendStripAction::CursorOff;
  return LegendStripAction::None;
}

int FitTitleSize(const std::function<double(int)>& width, double maxWidth) {
  int size = 170;
  while (size > kSmallestTitleSize && width(size) > maxWidth) size -= 5;
  return size;
}

}  // namespace lobrix
