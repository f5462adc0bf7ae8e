// The graph of frmGraphx as data: the tests graphed, their curve groups and
// data sets of 360 points, the timing shifts, the cursor and the view
// settings. Built from the current test and the tests marked in the history
// through MakeOutput in graph mode; drawn by the renderer of the front end.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/lobe_analysis.h"
#include "base/dialogs.h"
#include "graphs/legend.h"
#include "graphs/scales.h"
#include "graphs/summary_block.h"
#include "model/cam_test.h"
#include "setup/cylinder_offsets.h"

namespace lobrix {

inline constexpr int kGraphPoints = 360;
inline constexpr int kMaxGraphTests = 8;
inline constexpr int kMaxGraphCylinders = 40;


// What the graph-type screen chose.
struct GraphChoice {
  std::string graphType = "Int & Exh Cam Lift";
  std::array<int, 4> include{0, 1, 1, 1};  // lift, velocity, acceleration, jerk: 0 = graphed
  std::array<int, 3> scale{};              // velocity, acceleration, jerk display scale
  std::array<int, 3> options{};            // smoothing, derivative smoothing, spare
  CylinderChoice cylinders = CylinderChoice::First;
  std::string cylinderList;  // for Listed
  int lobeLetter = 0;        // 0 every lobe, n: names ending in 'A' + n - 1
};

enum class TestMode { Single, Multiple };

// One row of the test history as the graph reads it.
struct GraphHistoryRow {
  std::string testPath;
  std::string graphTitle;
  bool marked = false;
};

// Reads a further test for the graph; nullopt when it cannot be read.
using GraphTestLoader = std::function<std::optional<CamTest>(const std::string& path)>;

struct PlotSet {
  std::string name;     // series name from MakeOutput, blank when the lobe gave fewer
  std::string altName;  // the user's replacement
  std::array<double, kGraphPoints> x{};
  std::array<double, kGraphPoints> y{};
  std::array<bool, kGraphPoints> plotted{};  // false: a repeat of the last plotted point
  int pattern = 0;                           // (set - 1) mod 5 counted from 1
  bool hidden = false;                       // blinking
  bool IsIntake() const { return name.find("Int") != std::string::npos; }
};

struct CurveGroup {
  std::string label;  // "<graph title> #<cylinder>"
  std::string comment;
  SummaryBlock summary;
  std::string altTitle;
  int test = 0;                   // index into Graph::testFiles
  std::array<double, 2> baseX{};  // first plotted X of its intake and exhaust curves
};

struct Graph {
  std::string title;
  std::string altTitle;
  std::string xCaption = "Crank Deg";
  std::vector<std::string> testFiles;  // of the graphed tests, in slot order
  std::vector<CurveGroup> groups;
  std::vector<PlotSet> sets;  // set k of group g at g * setsPerGroup + k
  int setsPerGroup = 1;
  int secondTestGroup = -1;  // first group of the second test
  DataExtremes extremes;

  const PlotSet& Set(int group, int k) const { return sets[static_cast<size_t>(group * setsPerGroup + k)]; }
};

// Per group whole-degree offsets of its intake and exhaust curves
// (positive = advanced), sized to the groups of the graph.
struct TimingShifts {
  std::vector<std::array<int, 2>> offsets;
  int selected = -1;
  bool adjusted = false;
  int Offset(int group, LobeKind kind) const;
  void Fit(size_t groups) { offsets.resize(std::max(offsets.size(), groups)); }
  void Reset() { std::fill(offsets.begin(), offsets.end(), std::array<int, 2>{}); }
  // Add Test and History Log: the groups after the first start over.
  void ResetAllButFirst();
};

struct GraphBuildRequest {
  GraphChoice choice;
  TestMode mode = TestMode::Multiple;
  std::string currentTitle;  // graph title of the current test (history row 0)
  int firstCylinder = 1;     // first entry of the main screen's cylinder list
};

struct GraphBuildResult {
  Graph graph;
  std::vector<int> unmarked;  // history rows whose marks were cleared
  bool nothingToGraph = false;
  bool noDataSet = false;
};

// Builds the graph: slot 0 is `current` (a copy is graphed), then the
// marked history rows up to 8 tests in all; marks past the eighth test and
// of tests that cannot be read are cleared (their rows are returned).
// Messages go to `dialogs`. `shifts` are applied when adjusted timing is on.
GraphBuildResult BuildGraph(const CamTest& current, const std::vector<GraphHistoryRow>& history,
                            const GraphBuildRequest& request, const Preferences& prefs, AnalysisState& state,
                            Dialogs& dialogs, const GraphTestLoader& load, const TimingShifts& shifts);

enum class ShiftKinds { Intake, Exhaust, Both };
// One press of a shift button: `degrees` advance (negative retard) on the
// selected group (group 0 when none is selected yet).
void ShiftTiming(Graph& graph, TimingShifts& shifts, ShiftKinds kinds, int degrees);

// The legend's readout of a set in adjusted timing: "   12 adv".
std::string ShiftReadout(int offset);

// ---- The view ------------------------------------------------------------

enum class LineStyle { Thin, Thick };
enum class GridStyle { Standard, Fine, None };
enum class ScalingMode { FullView, Zoomed };

struct DisplaySettings {
  int background = 0;  // 0 black, 7 grey, 15 white
  LineStyle lines = LineStyle::Thin;
  int thickWidth = 2;  // 2, 4 or 6
  GridStyle grid = GridStyle::Standard;
  DeadCenterLabels deadCenters = DeadCenterLabels::Off;
  int Foreground() const { return background == 0 ? 15 : 0; }
};

struct GraphView {
  DisplaySettings display;
  ScalingMode scaling = ScalingMode::FullView;
  SavedScales saved;
  AxisScale x{0, 810, 9};
  AxisScale y{0, 1, 10};
  bool metric = false;
  bool useNewTitles = false;
  bool cursorOn = false;
  double cursorX = 0;
  std::string YFormat() const { return metric ? ".000" : ".00000"; }
};

// Redraws the scales: full view from the data extremes, a pan or zoom step
// from the axes shown, else the saved scales. Returns why the axes were
// kept, if they were (PanBelowZero asks for a beep).
ScaleRefusal Rescale(const Graph& graph, GraphView& view, const std::optional<ScaleStep>& step = std::nullopt);

// ---- The cursor ----------------------------------------------------------

// The first plotted point inside both axes; nullopt when none shows.
std::optional<double> FirstVisiblePoint(const Graph& graph, const GraphView& view);

enum class CursorMove { Left, Right };
enum class CursorSpeed { Normal, Fast };
// The next plotted point beside the cursor; nullopt (beep) when none.
std::optional<double> MoveCursor(const Graph& graph, const GraphView& view, CursorMove move, CursorSpeed speed);

// The Y of set `set` at crank angle `x`, interpolated; nullopt outside it.
std::optional<double> ValueAt(const PlotSet& set, double x);

// The X of the plotted point nearest to (x, y) within the tolerances (a
// click on a data point).
std::optional<double> PointNear(const Graph& graph, double x, double y, double dx, double dy);

// ---- Legend, title and texts --------------------------------------------

std::string GroupTitle(const Graph& graph, int group, bool useNewTitles);
std::string SetLegend(const Graph& graph, int set, bool useNewTitles);
std::string GraphTitle(const Graph& graph, bool useNewTitles);

// A legend text without its display multiplier, to leave room for the
// readout: "Int Cam Vel,in/dg 500 x" -> "Int Cam Vel,in/dg".
std::string ShortLegend(const std::string& name);

LegendLayout LegendFor(const Graph& graph, const GraphView& view, const TimingShifts& shifts, PrintStyle style);

// "Cam Summaries" and "Cam Comments": the lines of "AnalyzeCam.txt".
std::vector<std::string> CamSummaryLines(const Graph& graph, bool useNewTitles);
std::vector<std::string> CamCommentLines(const Graph& graph, bool useNewTitles);

// `Analyze`: the comparison of the first two tests. Messages go to
// `dialogs`; returns the lines of "AnalyzeCam.txt", nothing when there is
// no group at all.
std::optional<std::vector<std::string>> AnalyzeLines(const Graph& graph, bool useNewTitles, Dialogs& dialogs);

}  // namespace lobrix
