/*
 * Builds and inspects graphs two ways: from the installed example tests through BuildGraph, and
 * from synthetic 1 - cos lobes made by CosGraph. GraphFixture bundles the preferences, analysis
 * state, dialogs and timing shifts that BuildGraph needs, and hands it a loader that reads marked
 * history rows through ReadTest. The tests then drive timing shifts and the legend readouts,
 * rescaling and cursor moves, the AnalyzeLines comparison of the first two tests, and the summary
 * table text.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/scripted_dialogs.h"
#include "files/test_file.h"
#include "graphs/graph_model.h"

namespace lobrix {
namespace {

const std::string kExamples = std::string(LOBRIX_INSTALL_DATA) + "/camdata/EXAMPLES/";

struct GraphFixture {
  ScriptedDialogs dialogs;
  Preferences prefs;
  AnalysisState state;
  ProgramFolder folder{LOBRIX_INSTALL_DATA};
  TimingShifts shifts;

  // A failed read yields no test; any message from the file library stays in dialogs.
  std::optional<CamTest> Load(const std::string& path) {
    CamTest t;
    ReadResult r = ReadTest(t, ReadMode::Named, path, folder, prefs, dialogs);
    if (!r.Ok()) return std::nullopt;
    return t;
  }
  GraphTestLoader Loader() {
    // The loader captures this fixture, so the fixture must outlive any graph build that uses it.
    return [this](const std::string& p) { return Load(p); };
  }
  GraphBuildResult Build(const CamTest& current, const std::vector<GraphHistoryRow>& history,
                         const GraphChoice& choice) {
    GraphBuildRequest request;
    request.choice = choice;
    request.currentTitle = "current";
    return BuildGraph(current, history, request, prefs, state, dialogs, Loader(), shifts);
  }
};

GraphChoice LiftAndVelocity(CylinderChoice cylinders) {
  GraphChoice c;
  c.graphType = "Int & Exh Cam Lift";
  c.include = {0, 0, 1, 1};
  c.cylinders = cylinders;
  return c;
}

TEST(BuildGraph, CurrentTestAndMarkedRowsByCylinder) {
  GraphFixture f;
  CamTest v8 = *f.Load(kExamples + "SBC-V8");
  // Row 0 is the current test, unmarked. Marked rows are loaded, one of them from a missing path.
  // Row 3 is not marked, so it is skipped.
  std::vector<GraphHistoryRow> history{{v8.testPath, "v8", false},
                                       {kExamples + "SBC-HAND", "hand", true},
                                       {"/nowhere/GONE.QVX", "gone", true},
                                       {kExamples + "SBC-HAND", "not marked", false}};
  GraphBuildResult r = f.Build(v8, history, LiftAndVelocity(CylinderChoice::All));
  // The file library says why it could not read the file, then the graph
  // which test it leaves out.
  ASSERT_EQ(f.dialogs.Messages().size(), 2u);
  EXPECT_EQ(f.dialogs.Messages()[1], "This test was not found for graphing:\r\r    /nowhere/GONE.QVX");
  // Only row 2, the one that failed to load, is reported back.
  EXPECT_EQ(r.unmarked, (std::vector<int>{2}));
  const Graph& g = r.graph;
  EXPECT_EQ(g.title, " Lobrix v3.2,   Int & Exh Cam Lift");
  EXPECT_EQ(g.setsPerGroup, 4);    // lift and velocity of both kinds
  // With all cylinders, each of the eight V8 cylinders is its own group; the hand test adds one. 9
  // groups of 4 sets give the 36 sets checked below.
  ASSERT_EQ(g.groups.size(), 9u);  // eight cylinders, then the hand test's one
  EXPECT_EQ(g.secondTestGroup, 8);
  EXPECT_EQ(g.groups[0].label, "v8 #1");
  EXPECT_EQ(g.groups[7].label, "v8 #8");
  EXPECT_EQ(g.groups[8].label, "hand #1");
  EXPECT_EQ(g.testFiles.size(), 2u);
  EXPECT_EQ(g.sets.size(), 36u);
  EXPECT_EQ(g.Set(0, 0).name.substr(0, 12), "Int Cam Lift");
  EXPECT_EQ(g.Set(0, 2).name.substr(0, 12), "Exh Cam Lift");
  EXPECT_EQ(g.sets[6].pattern, 1);
  EXPECT_EQ(g.groups[8].summary.Line(2, 0), "CLine");
  EXPECT_EQ(g.groups[8].summary.Line(2, 1), "107.6");
  // The extremes cover the lifts, and only them and the velocities.
  EXPECT_GT(g.extremes.yMax, 0.29);
  EXPECT_LT(g.extremes.yMin, 0);
}

TEST(BuildGraph, EightTestsAtMostAndNothingToGraph) {
  GraphFixture f;
  CamTest hand = *f.Load(kExamples + "SBC-HAND");
  std::vector<GraphHistoryRow> history{{hand.testPath, "cur", false}};
  // Twelve marked copies plus the current test, but only eight tests are graphed: the current one
  // and h1 to h7. The remaining rows, 8 to 12, come back unmarked.
  for (int i = 1; i <= 12; ++i) history.push_back({kExamples + "SBC-HAND", "h" + std::to_string(i), true});
  GraphBuildResult r = f.Build(hand, history, LiftAndVelocity(CylinderChoice::First));
  EXPECT_EQ(r.graph.testFiles.size(), 8u);
  EXPECT_EQ(r.unmarked, (std::vector<int>{8, 9, 10, 11, 12}));
  EXPECT_EQ(r.graph.groups.back().label, "h7 #1");

  GraphFixture empty;
  // With no test and no history the build stops with nothingToGraph and one explanatory message.
  GraphBuildResult none = empty.Build(CamTest{}, {}, LiftAndVelocity(CylinderChoice::First));
  EXPECT_TRUE(none.nothingToGraph);
  EXPECT_EQ(empty.dialogs.Messages(),
            (std::vector<std::string>{"No tests picked to graph.  Click on 'History Log' or 'Add Test' at the top of "
                                      "the Graph Screen, then pick a test or tests to graph.\r\rAny data you see "
                                      "graphed here is meaningless."}));
}

// A graph of `tests` tests of one group each, lift curves of a 1 - cos lobe
// opening at `open + shift of the test`.
Graph CosGraph(const std::vector<double>& shifts) {
  Graph g;
  // Two sets per group, intake then exhaust lift, and the second test starts at group 1.
  g.setsPerGroup = 2;
  for (size_t t = 0; t < shifts.size(); ++t) {
    g.testFiles.push_back("T" + std::to_string(t));
    CurveGroup group;
    group.label = "test" + std::to_string(t) + " #1";
    group.test = static_cast<int>(t);
    if (t == 1) g.secondTestGroup = 1;
    g.groups.push_back(group);
    for (const char* name : {"Int Cam Lift,inches", "Exh Cam Lift,inches"}) {
      PlotSet s;
      s.name = name;
      for (int i = 0; i < kGraphPoints; ++i) {
        // Points lie every 2 degrees starting at 0.
        const double x = 2.0 * i;
        const double d = x - 200 - shifts[t];
        // Lift is 0.15 * (1 - cos(2 pi d / 240)) inside a 240-degree lobe and zero elsewhere. For
        // shift 0 it peaks at 0.3 when d is 120, which is x = 320.
        const double y = d > 0 && d < 240 ? 0.15 * (1 - std::cos(2 * 3.14159265358979 * d / 240)) : 0;
        s.x[static_cast<size_t>(i)] = x;
        s.y[static_cast<size_t>(i)] = y;
        s.plotted[static_cast<size_t>(i)] = true;
        // The extremes grow over every point of every set, including the zero-lift points.
        g.extremes.Add(x, y);
      }
      g.sets.push_back(s);
    }
  }
  return g;
}

TEST(TimingShift, ThreeFastPressesAdvanceTheIntakeTwelveDegrees) {
  Graph g = CosGraph({0, 0});
  TimingShifts shifts;
  // Each press moves the selected group's intake by 4 degrees, so three presses give 12.
  for (int i = 0; i < 3; ++i) ShiftTiming(g, shifts, ShiftKinds::Intake, 4);
  EXPECT_TRUE(shifts.adjusted);
  EXPECT_EQ(shifts.selected, 0);
  EXPECT_EQ(shifts.Offset(0, LobeKind::Intake), 12);
  EXPECT_EQ(shifts.Offset(0, LobeKind::Exhaust), 0);
  // Advancing moves points to lower x: point 100 sits at 200 and now reads 188, while the exhaust
  // stays at 200.
  EXPECT_DOUBLE_EQ(g.sets[0].x[100], 188);
  EXPECT_DOUBLE_EQ(g.sets[1].x[100], 200);
  GraphView view;
  LegendLayout legend = LegendFor(g, view, shifts, PrintStyle::Screen);
  EXPECT_EQ(legend.lines[1].readout, "   12 adv");
  EXPECT_EQ(legend.lines[2].readout, "   0 adv");
  EXPECT_TRUE(legend.boxes[0].selected);

  // A legend click selects group 1 (past any fixed table of ten groups the
  // offsets grow with the graph).
  Graph many = CosGraph(std::vector<double>(12, 0));
  TimingShifts s2;
  s2.selected = 11;
  // Both lobes move by -1, and the readout shows a negative offset as retard.
  ShiftTiming(many, s2, ShiftKinds::Both, -1);
  EXPECT_EQ(s2.Offset(11, LobeKind::Exhaust), -1);
  EXPECT_EQ(ShiftReadout(-1), "   1 ret");
}

TEST(Cursor, FirstVisiblePointMovesAndReadouts) {
  Graph g = CosGraph({0});
  GraphView view;
  // Rescale fits the x axis to 0 to 720 in 8 divisions.
  Rescale(g, view);
  EXPECT_EQ(view.x, (AxisScale{0, 720, 8}));
  std::optional<double> first = FirstVisiblePoint(g, view);
  ASSERT_TRUE(first);
  EXPECT_DOUBLE_EQ(*first, 202);  // lift 0 lies on the axis minimum: not inside
  view.cursorOn = true;
  view.cursorX = 300;
  // A normal step to the right moves one point, from 300 to 302.
  EXPECT_EQ(MoveCursor(g, view, CursorMove::Right, CursorSpeed::Normal), 302);
  EXPECT_EQ(MoveCursor(g, view, CursorMove::Left, CursorSpeed::Fast), 228);  // 72 degrees, then the next point
  // Between points ValueAt interpolates linearly: at 321 it is the mean of the values at 320 and
  // 322.
  EXPECT_NEAR(*ValueAt(g.sets[0], 321), 0.5 * (*ValueAt(g.sets[0], 320) + *ValueAt(g.sets[0], 322)), 1e-12);
  view.cursorX = 718;
  // No point lies to the right of 718, so the move gives nothing.
  EXPECT_EQ(MoveCursor(g, view, CursorMove::Right, CursorSpeed::Normal), std::nullopt);
  // Zoomed into a corner without points: nothing to put the cursor on.
  view.x = {730, 800, 7};
  EXPECT_EQ(FirstVisiblePoint(g, view), std::nullopt);
}

TEST(Analyze, IdenticalTestsMatchExactly) {
  ScriptedDialogs dialogs;
  Graph g = CosGraph({0, 0});
  // The result lists the two test files, then the two group labels, then the comparison lines.
  // Entry 8 is the first comparison result.
  auto lines = AnalyzeLines(g, false, dialogs);
  ASSERT_TRUE(lines);
  ASSERT_GE(lines->size(), 10u);
  EXPECT_EQ((*lines)[0], "Comparing Graph Data:");
  EXPECT_EQ((*lines)[1], "Baseline:   T0");
  EXPECT_EQ((*lines)[2], "Comparison: T1");
  EXPECT_EQ((*lines)[4], "Baseline:   test0 #1");
  EXPECT_EQ((*lines)[5], "Comparison: test1 #1");
  // The result name is padded to 46 columns before the difference.
  EXPECT_EQ((*lines)[8].substr(0, 46), "Exact Match                                   ");
  EXPECT_TRUE(dialogs.Messages().empty());
}

// Two different cams are never laid on each other by their base circles.
TEST(Analyze, TwoDifferentCamsDoNotMatchOnTheirBaseCircles) {
  GraphFixture f;
  CamTest v8 = *f.Load(kExamples + "SBC-V8");
  std::vector<GraphHistoryRow> history{{v8.testPath, "v8", false}, {kExamples + "SBC-HAND", "hand", true}};
  GraphChoice lift;
  lift.graphType = "Int & Exh Cam Lift";
  lift.include = {0, 1, 1, 1};
  GraphBuildResult r = f.Build(v8, history, lift);
  auto lines = AnalyzeLines(r.graph, false, f.dialogs);
  ASSERT_TRUE(lines);
  int differences = 0;
  for (const std::string& line : *lines) {
    // Every result line must be a Max Difference rather than an Exact Match, with its shift under
    // 30 degrees, and at least two such lines must appear.
    if (line.rfind("Exact Match", 0) == 0 || line.rfind("Max Difference", 0) == 0) {
      ++differences;
      EXPECT_EQ(line.rfind("Max Difference", 0), 0u) << line;
      // The lobes lie near each other: the shift is a few degrees, not a turn.
      const size_t at = line.find("  at ");
      ASSERT_NE(at, std::string::npos);
      EXPECT_LT(std::stod(line.substr(at + 5)), 30) << line;
    }
  }
  EXPECT_GE(differences, 2);
}

TEST(Analyze, AShiftedTestIsFoundAdvancedOrRetarded) {
  ScriptedDialogs dialogs;
  // The second test's lobe opens 8 degrees later; sliding it back matches exactly and reports 8
  // degrees of advance. A shift of -6 reports 6 of retard.
  auto lines = *AnalyzeLines(CosGraph({0, 8}), false, dialogs);
  // Laid on each other the curves match; the distance is the shift.
  EXPECT_EQ(lines[8], "Exact Match                                   .00000  at 8. deg Advance");
  lines = *AnalyzeLines(CosGraph({0, -6}), false, dialogs);
  EXPECT_EQ(lines[8], "Exact Match                                   .00000  at 6. deg Retard");

  Graph none;
  // An empty graph has nothing to compare, so AnalyzeLines returns nothing and says why.
  EXPECT_EQ(AnalyzeLines(none, false, dialogs), std::nullopt);
  EXPECT_EQ(dialogs.Messages().back(), "No other cam is graphed to find difference.");
}

TEST(CamSummaries, TitleLineAndPaddedCells) {
  Graph g = CosGraph({0});
  // A summary cell holds \r-separated lines; each becomes a row of the table.
  g.groups[0].summary.cells[2] = "CLine\r106.0\r114.0";
  g.groups[0].altTitle = "mine";
  // The alternate title replaces the group label in the heading line.
  auto lines = CamSummaryLines(g, true);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[2], "-----  mine  -----");
  // Cells are padded to 10 columns, so the third cell's text starts at column 10 after an empty
  // first column.
  EXPECT_EQ(lines[3].substr(0, 20), "          CLine     ");
  EXPECT_EQ(lines[4].substr(10, 10), "106.0     ");
  EXPECT_EQ(lines[6], " ");
}

}  // namespace
}  // namespace lobrix
