// The small lobe graph of the main screen: one curve per lobe and the
// horizontal scale in 90-degree divisions.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "shell/app_context.h"

namespace lobrix {

struct GraphPoint {
  double x = 0, y = 0;
  bool gap = false;  // a blank reading: the line breaks before this point
};
struct GraphCurve {
  int lobe = 0;
  bool current = false;
  bool intake = false;
  std::vector<GraphPoint> points;
};
struct GraphScale {
  double minX = 0, maxX = 180;
  double maxY = 0.1;
  std::vector<std::pair<double, std::string>> labels;  // division labels along x
};
// The Preferences' "Main Screen Graph Lines".
enum class LineWeight { Thin = 0, Thick = 1, Thicker = 2 };

struct LobeGraph {
  std::vector<GraphCurve> curves;  // others first, the current lobe last
  GraphScale scale;
  LineWeight lines = LineWeight::Thin;
};

// How the scale makes room for the degree-wheel sketch beside the graph: a
// wide window widens it by half, a narrow one doubles it.
enum class WindowWidth { Narrow, Wide };

LobeGraph BuildLobeGraph(const AppContext& ctx, const MainScreenState& screen, WindowWidth width = WindowWidth::Wide);

// Every how many divisions a label is written: each one, unless the widest
// label and a small gap do not fit into one division.
int DivisionLabelStride(double divisionWidth, double widestLabel);

}  // namespace lobrix
