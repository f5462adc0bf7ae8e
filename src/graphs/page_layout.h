// The printed graph page: header rows, the graph and legend pictures, the
// comment area and the summary columns, in printer units of any size. The
// cam card and reports place their summary blocks with the same columns.
#pragma once

#include "base/clock.h"
#include "base/page_orientation.h"

#include <array>
#include <string>
#include <vector>

namespace lobrix {

struct PageRect {
  double x = 0, y = 0, w = 0, h = 0;
  double Right() const { return x + w; }
  double Bottom() const { return y + h; }
  bool operator==(const PageRect&) const = default;
};


struct PagePreferences {
  int printedGraphWidth = 0;  // preference item 8: 0 full width, v: 0.65 + 0.05 v
  bool dotMatrix = false;     // preference item 11
};

struct GraphPage {
  PageOrientation orientation = PageOrientation::Portrait;
  double width = 0, height = 0;  // the page as given
  double w = 0, h = 0;           // after the preferences
  std::array<double, 3> headerColumns{};
  double headerTop = 0;  // first header row
  double headerLineHeight = 0;
  double rule1 = 0, rule2 = 0;  // the two rules under the header
  double ruleLeft = 0, ruleRight = 0;
  PageRect graph;
  PageRect legend;
  // Where comments and summaries start on the first page (portrait), or on
  // the following pages (landscape: the top under the header rules).
  double commentsTop = 0;
  double contentBottom = 0;          // a block ending below this starts a new page
  std::array<PageRect, 2> frames{};  // outer and inner frame columns (x and w only)
};

// Lays out a page of `width` x `height` units; `headerLineHeight` is the
// height of one header row in the header font.
GraphPage LayOutGraphPage(double width, double height, const PagePreferences& prefs, double headerLineHeight);

// The nine header texts, row by row.
struct PageHeaderInputs {
  std::string titleLine1, titleLine2;
  std::string testFileName;
  std::string folderTerm;  // "Customer" when blank
  std::string folderName;
  int page = 1;
  std::string date;  // "mm-dd-yy"
  std::string time;  // "h:mm am/pm"
};
std::array<std::array<std::string, 3>, 3> PageHeaderTexts(const PageHeaderInputs& in);

// Date and time as the page header writes them: HeaderDate and HeaderTime
// of base/clock.h.

// Left edges of summary cells 1 to 12 (index 0 is cell 1).
std::array<double, 12> SummaryColumnLefts(double pageWidth);

// Places blocks of the given heights one under another from `firstTop`,
// starting a page (at `pageTop`) before a block that would end below
// `bottom`. A block taller than a whole page is cut to the page.
struct BlockPlace {
  int page = 0;
  double top = 0;
  double height = 0;  // after a cut
  bool cut = false;
};
std::vector<BlockPlace> PlaceBlocks(const std::vector<double>& heights, double firstTop, double pageTop, double bottom);

}  // namespace lobrix
