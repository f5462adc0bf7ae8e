#include "graphs/page_layout.h"

#include <algorithm>
#include <cstdio>

#include "base/text.h"
#include "base/version.h"

namespace lobrix {

GraphPage LayOutGraphPage(double width, double height, const PagePreferences& prefs, double headerLineHeight) {
  GraphPage p;
  p.width = width;
  p.height = height;
  p.orientation = width <= height ? PageOrientation::Portrait : PageOrientation::Landscape;
  const bool portrait = p.orientation == PageOrientation::Portrait;
  double w = width, h = height;
  if (prefs.printedGraphWidth != 0) w *= 0.65 + 0.05 * prefs.printedGraphWidth;
  if (prefs.dotMatrix) {
    w *= 0.97;
    if (!portrait) {
      w *= 0.98;
      h *= 0.98;
    }
  }
  p.w = w;
  p.h = h;
  p.headerLineHeight = headerLineHeight;
  p.headerColumns = {0.06 * w, 0.37 * w, 0.68 * w};
  p.headerTop = 0.04 * h;
  const double lastRow = p.headerTop + 2 * headerLineHeight;
  p.rule1 = lastRow + headerLineHeight + 0.005 * h;
  p.rule2 = lastRow + headerLineHeight + 0.0075 * h;
  p.ruleLeft = 0.05 * w;
  p.ruleRight = 0.93 * w;

  p.frames[0] = {0.05 * w, 0, 0.88 * w, 0};
  p.frames[1] = {0.0475 * w, 0, 0.885 * w, 0};

  // The pictures: in landscape they fill 98 % by 88 % of the page, 5 % down.
  // Across, the graph takes 3 % to 79 % of that width and the legend 79 % to
  // 98 %, both squeezed into the inner frame with a little room on either
  // side: set at those places as they stand, the legend ran across the
  // frame, the Y labels of the graph (their minus signs) sat on its left
  // line, and the legend covered the right end of the graph with the last X
  // label.
  const double gw = portrait ? w : 0.98 * w;
  const double gh = portrait ? h : 0.88 * h;
  const double down = portrait ? 0 : 0.05 * h;
  const double room = 0.006 * w;
  const double inLeft = p.frames[0].x + room, inRight = p.frames[0].Right() - room;
  const double across = (inRight - inLeft) / (0.95 * gw);
  const double legendLeft = inLeft + 0.76 * gw * across;
  p.graph = {inLeft, down + 0.115 * gh, legendLeft - inLeft, (portrait ? 0.535 : 0.935) * gh};
  p.legend = {legendLeft, down + 0.115 * gh, inRight - legendLeft, (portrait ? 0.52 : 0.92) * gh};
  p.commentsTop = portrait ? (prefs.dotMatrix ? 0.66 : 0.63) * h : p.rule2 + headerLineHeight;
  p.contentBottom = 0.92 * h;
  return p;
}

std::array<std::array<std::string, 3>, 3> PageHeaderTexts(const PageHeaderInputs& in) {
  const std::string term = in.folderTerm.empty() ? "Customer" : in.folderTerm;
  return {{{ProductName(), in.titleLine1, "Test File: " + ToUpperAscii(in.testFileName)},
           {"", in.titleLine2, term + ": " + ToUpperAscii(in.folderName)},
           {"Page: " + std::to_string(in.page), "Date: " + in.date, "Time: " + in.time}}};
}

std::array<double, 12> SummaryColumnLefts(double pageWidth) {
  static constexpr std::array<int, 12> kWidths{400, 600, 600, 600, 600, 700, 600, 600, 500, 600, 950, 800};
  std::array<double, 12> lefts{};
  double x = 0.06 * pageWidth;
  for (size_t i = 0; i < kWidths.size(); ++i) {
    lefts[i] = x;
    x += kWidths[i] * pageWidth / 8400;
  }
  return lefts;
}

std::vector<BlockPlace> PlaceBlocks(const std::vector<double>& heights, double firstTop, double pageTop,
                                    double bottom) {
  std::vector<BlockPlace> out;
  int page = 0;
  double y = firstTop;
  bool pageEmpty = true;
  for (double h : heights) {
    if (y + h > bottom && !pageEmpty) {
      ++page;
      y = pageTop;
      pageEmpty = true;
    }
    BlockPlace b{page, y, h, false};
    if (y + h > bottom) {
      // Even a fresh page cannot hold it: the rest of the block is left off
      // rather than starting page after page.
      b.height = std::max(0.0, bottom - y);
      b.cut = true;
    }
    out.push_back(b);
    y += b.height;
    pageEmpty = false;
  }
  return out;
}

}  // namespace lobrix
