// The 13-cell summary block of one lobe pair of a test: a caption, then
// twelve cells of three lines (heading, intake value, exhaust value) with
// the centerlines, durations, events, areas, lifts, rocker ratios, lash,
// lobe separation with the advance, and the overlap. Graphs, reports and the
// cam card print it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "analysis/lobe_analysis.h"
#include "model/cam_test.h"

namespace lobrix {

inline constexpr int kSummaryCells = 13;

struct SummaryBlock {
  // Cell 0 one line; cells 1 to 12 three lines joined by "\r".
  std::array<std::string, kSummaryCells> cells;
  // Line r (0 = heading, 1 = intake, 2 = exhaust) of cell c; empty outside.
  std::string Line(int cell, int line) const;
};

// The measured (or typed) values of one lobe kind; absent when the test
// has no such lobe or its values are blanked.
struct KindValues {
  double centerline = 0;  // intake ATDC, exhaust BTDC
  double duration = 0;
  double open = 0;   // intake BTDC, exhaust BBDC
  double close = 0;  // intake ABDC, exhaust ATDC
  double area = 0;
  double lobeLift = 0;
  double rockerRatio = 0;
};

enum class SummaryUse { Graph, Report };
enum class LiftShown { Cam, Valve };

struct SummaryInputs {
  SummaryUse use = SummaryUse::Graph;
  int firstCylinder = 1;  // reports only
  LiftShown shown = LiftShown::Valve;
  std::string testTime;
  std::string testDate;
  bool metric = false;
  bool hydraulic = true;
  std::string intakeRocker, exhaustRocker;  // as set up
  std::string intakeLash, exhaustLash;      // as set up
  std::optional<KindValues> intake;
  std::optional<KindValues> exhaust;
};

SummaryBlock BuildSummaryBlock(const SummaryInputs& in);

// Graph types whose blocks are titled "Cam " rather than "Valve ".
LiftShown LiftShownFor(const std::string& graphType);

// The inputs for the lobe pair of `intakeLobe` and `exhaustLobe` (-1 when
// the test has none of that kind) of the test in `ctx`: the stored lobe
// summaries for electronics data, else the results of the analysis made
// now (which writes the lobe summaries too).
SummaryInputs SummaryInputsOf(const AnalysisContext& ctx, int intakeLobe, int exhaustLobe);

}  // namespace lobrix
