// The legend panel beside the graph (coordinates 0-1000 across and up), the
// cursor readouts written into it, the crank-angle description of the
// cursor, and the title fitted to the graph's width.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lobrix {

struct LegendSize {
  int fontSize = 85;
  int lineSpacing = 25;
  bool operator==(const LegendSize&) const = default;
};

enum class PrintStyle { Screen, Colour, BlackAndWhite };

// Font size and line spacing for `groups` groups of `sets` sets in all;
// black-and-white printing writes at 75 % of the size.
LegendSize LegendSizeFor(int groups, int sets, PrintStyle style = PrintStyle::Screen);

// X of the readout column for a window of the given size in twips.
int ReadoutColumn(int windowHeightTwips, int windowWidthTwips);

// "   450 (90 BBDC)", "   720 ( TDC)": the cursor's crank angle after three
// blanks, in the X label format, with where it lies in the cycle.
std::string DegreeDescription(double crankDegrees);

// The display multiplier of a series name ("... x 1000" or "... 500 x"); 0
// when it has none.
double DisplayMultiplier(const std::string& seriesName);

// The cursor readout of a set: three blanks and the value; `yFormat` is the
// Y label format (".00000" or ".000"). No value gives an empty text.
std::string ReadoutText(std::optional<double> value, double multiplier, const std::string& yFormat);

// One line of the legend panel.
struct LegendLine {
  enum class Kind { GroupTitle, Set };
  Kind kind = Kind::Set;
  int group = 0;
  int set = -1;         // 0-based set, for Set lines
  double baseline = 0;  // panel Y of the text
  std::string text;
  std::string readout;  // cursor readout or shift, after the readout column
};

struct LegendBox {
  int group = 0;
  double top = 0, bottom = 0;
  bool selected = false;
};

struct LegendLayout {
  LegendSize size;
  std::vector<LegendLine> lines;
  std::vector<LegendBox> boxes;
};

struct LegendGroupInput {
  std::string title;              // already chosen: replacement or lower-cased label
  std::vector<std::string> sets;  // legend texts
  std::vector<std::string> readouts;
  bool selected = false;
};

// Lays out the lines top-down from Y = 935.
LegendLayout LayOutLegend(const std::vector<LegendGroupInput>& groups, PrintStyle style);

// The set line within half a spacing of `y`; nullopt when none.
std::optional<int> HitLegendSet(const LegendLayout& layout, double y);

// A click in the legend's top strip while the cursor is on.
enum class LegendStripAction { None, CursorLeft, CursorRight, CursorOff };
LegendStripAction HitLegendStrip(double x, double y);

// Font size of the title: from 170 down by 5 until `width(size)` is at most
// `maxWidth`, never below `kSmallestTitleSize`.
inline constexpr int kSmallestTitleSize = 20;
int FitTitleSize(const std::function<double(int size)>& width, double maxWidth);

}  // namespace lobrix
