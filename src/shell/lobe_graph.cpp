/*
 * Turns the current test's lobes into the main screen's small graph: each lobe's readings become a
 * curve of degree and lift points, and every curve widens one shared extent. ScaleOf turns that
 * extent into a horizontal range in 90-degree divisions with TDC and BDC labels and a lift
 * ceiling. DivisionLabelStride later thins the labels when they do not fit.
 */
#include "shell/lobe_graph.h"

#include <algorithm>
#include <cmath>

#include "analysis/cam_timing.h"
#include "base/text.h"
#include "model/test_facts.h"

namespace lobrix {

namespace {

// A point number kept in a summary text. A damaged file can hold anything
// there ("1e300"), so the number saturates before it becomes a row.
int SummaryRow(const std::string& text, int fallback) {
  if (!StartsWithNumber(text)) return fallback;
  return NarrowToInt(FloorInt(ParseLeadingNumber(text)));
}

// Electronics lobes plot only the points between the summary's first and
// last point; every other lobe plots all its points.
std::pair<int, int> PlottedRows(const LobeData& lobe, bool electronics) {
  // Both ends are clamped to 1 and pointCount; when first ends up above last the curve has no
  // points.
  int first = 1, last = lobe.pointCount;
  if (electronics) {
    first = std::max(1, SummaryRow(lobe.summary[LobeSummary::FirstPoint], 1));
    last = std::min(lobe.pointCount, SummaryRow(lobe.summary[LobeSummary::LastPoint], lobe.pointCount));
  }
  return {first, last};
}

struct Extent {
  double minX = 1e300, maxX = -1e300, maxY = 0;
};

// A blank degree or lift skips that point and marks a break before the next drawn point. Blanks
// before the first drawn point make no break, because the gap is only set when points already
// exist.
GraphCurve CurveOf(const CamTest& test, int lobeIndex, Extent& extent) {
  const LobeData& lobe = test.Lobe(lobeIndex);
  const bool camDegrees = HoldsCamDegrees(test);
  GraphCurve c;
  c.lobe = lobeIndex;
  c.current = lobeIndex == test.currentLobe;
  c.intake = IsIntakeName(lobe.name);
  auto [first, last] = PlottedRows(lobe, IsElectronicsTest(test));
  // A lobe read from a cam file starts where the file's timing puts it.
  const double offset =
      IsFromCamFile(test) ? CamFileStartOffset(test, c.intake ? LobeKind::Intake : LobeKind::Exhaust) : 0;
  bool gap = false;
  for (int i = first; i <= last; ++i) {
    const LobePoint& p = lobe.Point(i);
    if (Trim(p.degree).empty() || Trim(p.lift).empty()) {
      gap = true;
      continue;
    }
    double x = ParseLeadingNumber(p.degree);
    // Readings held in cam degrees are doubled before the cam-file offset is added.
    if (camDegrees) x *= 2;
    x += offset;
    double y = ParseLeadingNumber(p.lift);
    c.points.push_back({x, y, gap && !c.points.empty()});
    gap = false;
    extent.minX = std::min(extent.minX, x);
    extent.maxX = std::max(extent.maxX, x);
    extent.maxY = std::max(extent.maxY, y);
  }
  return c;
}

std::string DivisionLabel(double x) {
  // Exact comparisons: only division positions that are multiples of 90 land on these values, and
  // 0, 360 and 720 all read TDC.
  if (x == 0 || x == 360 || x == 720) return "TDC";
  if (x == 180 || x == 540) return "BDC";
  return ShortNumber(x);
}

GraphScale ScaleOf(const Extent& extent, bool showWheel, WindowWidth width, double unit) {
  GraphScale s;
  double minX = extent.minX, maxX = extent.maxX;
  // No lobe had any point, so the extent is still at its initial values; the scale falls back to 0
  // to 360.
  if (minX > maxX) {
    minX = 0;
    maxX = 360;
  }
  // An extent of 35 to 290 rounds outward to 0 to 360, which makes 4 divisions.
  s.minX = std::floor(minX / 90) * 90;
  s.maxX = std::ceil(maxX / 90) * 90;
  long long divisions = RoundHalfEven((s.maxX - s.minX) / 90);
  // At least two divisions and at most 50: points between 10 and 80 give 0 to 90, which this
  // widens to 0 to 180.
  if (divisions < 2) s.maxX = s.minX + 180;
  if (divisions > 50) s.maxX = s.minX + 50 * 90;
  if (showWheel) {
    double range = s.maxX - s.minX;
    // Room for the wheel sketch: 0 to 360 becomes 0 to 540 in a wide window (360 × 1.5 = 540) and
    // 0 to 720 in a narrow one.
    s.maxX = s.minX + (width == WindowWidth::Wide ? std::ceil(range * 1.5 / 90) * 90 : range * 2);
  }
  // Ten percent headroom above the highest lift; with no positive lift the ceiling is 0.1 times
  // the unit.
  s.maxY = extent.maxY > 0 ? extent.maxY * 1.1 : 0.1 * unit;
  long long n = RoundHalfEven((s.maxX - s.minX) / 90);
  for (long long k = 0; k <= n; ++k) {
    double x = s.minX + 90.0 * static_cast<double>(k);
    s.labels.emplace_back(x, DivisionLabel(x));
  }
  return s;
}

}  // namespace

LobeGraph BuildLobeGraph(const AppContext& ctx, const MainScreenState& screen, WindowWidth width) {
  const CamTest& test = ctx.test;
  LobeGraph g;
  Extent extent;
  // The current lobe is skipped here and added last, so it is the final curve in the list. Every
  // curve widens the same extent, so the scale covers all lobes.
  for (int i = 0; i < test.lobeCount; ++i)
    if (i != test.currentLobe) g.curves.push_back(CurveOf(test, i, extent));
  g.curves.push_back(CurveOf(test, test.currentLobe, extent));
  g.scale = ScaleOf(extent, screen.showWheel, width, ctx.prefs.U());
  // Preference item 1 gives Thick, 2 gives Thicker, and any other value gives Thin.
  switch (ctx.prefs.Item(Preferences::MainGraphLines)) {
    case 1: g.lines = LineWeight::Thick; break;
    case 2: g.lines = LineWeight::Thicker; break;
    default: g.lines = LineWeight::Thin; break;
  }
  return g;
}

// A division 20 wide with a widest label of 40 needs 46, so ceil(46 / 20) = 3 and every third
// division gets a label.
int DivisionLabelStride(double divisionWidth, double widestLabel) {
  const double needed = widestLabel + 6;
  // A zero, negative or NaN width fails this test and gives 1, which keeps the division below from
  // going wrong.
  if (!(divisionWidth > 0)) return 1;
  if (divisionWidth >= needed) return 1;
  return NarrowToInt(FloorInt(std::ceil(needed / divisionWidth)));
}

}  // namespace lobrix
