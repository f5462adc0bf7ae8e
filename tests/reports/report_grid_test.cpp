/*
 * Tests for report grids built from cam tests, and for comparison grids built from several tests
 * side by side. A fixture loads example tests from the installed data and passes them to
 * BuildTestReport. Scripted dialogs let each test read back the messages that were shown. The
 * first group checks how per-cylinder tables are planned, stacked, trimmed and hidden by row. The
 * second group checks comparison grids: how a test's rows are shifted into line with the first
 * test, how difference text is written, and how BuildResults handles history rows. It also checks
 * that BuildResults puts the analysis state back as it was, including when loading a test throws.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "base/scripted_dialogs.h"
#include "base/text.h"
#include "files/test_file.h"
#include "model/spec_ids.h"
#include "reports/report_grid.h"
#include "reports/results_report.h"

namespace lobrix {
namespace {

// Example tests live under the installed data tree, so every test that loads from here depends on
// LOBRIX_INSTALL_DATA naming that tree.
const std::string kExamples = std::string(LOBRIX_INSTALL_DATA) + "/camdata/EXAMPLES/";

// Holds together the dialogs, preferences, analysis state and program folder that ReadTest and
// BuildTestReport both take, so a test only sets up what it changes.
struct ReportFixture {
  ScriptedDialogs dialogs;
  Preferences prefs;
  AnalysisState state;
  ProgramFolder folder{LOBRIX_INSTALL_DATA};

  std::optional<CamTest> Load(const std::string& path) {
    CamTest t;
    // Any result of ReadTest other than Ok becomes an empty optional. Callers dereference the
    // result straight away, so they rely on the example file being present.
    if (!ReadTest(t, ReadMode::Named, path, folder, prefs, dialogs).Ok()) return std::nullopt;
    return t;
  }
  // The eight-cylinder example cut down to its first four cylinders.
  CamTest FourCylinders() {
    CamTest t = *Load(kExamples + "SBC-V8");
    // The cylinder spec holds a list index rather than a count, so "3" selects four cylinders, the
    // same as in the layout menu fixture. Eight lobes gives two per cylinder for those four.
    t.SetSpec(kLayoutCylinders, "3");
    t.lobeCount = 8;
    return t;
  }
  TestReport Report(CamTest& test, const ReportRequest& request) {
    // The fixture's own state and dialogs go into the report, so anything the report writes to
    // them can be read back from the fixture afterwards.
    return BuildTestReport({test, prefs, state, dialogs}, request);
  }
};

// Turns a row-major literal into a grid. SetCell takes the column before the row, hence the
// swapped indexes. Rows may differ in length.
ReportGrid GridOf(const std::vector<std::vector<std::string>>& rows) {
  ReportGrid g;
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) g.SetCell(static_cast<int>(c), static_cast<int>(r), rows[r][c]);
  return g;
}

TEST(ReportGrid, FourCylindersStackedWithCaptionsAndBlankRows) {
  ReportFixture f;
  CamTest test = f.FourCylinders();
  TestReport r = f.Report(test, {"Int & Exh Duration Report", CylinderChoice::All, "", std::nullopt});
  const ReportGrid& g = r.grid;
  // Sixteen checking heights below each heading; one blank row between.
  std::vector<int> headings;
  // Tables are found by a caption starting with "Cyl " in column 0, which also gives the cylinder
  // number.
  for (int row = 0; row < g.RowCount(); ++row)
    if (g.Cell(0, row).rfind("Cyl ", 0) == 0) headings.push_back(row);
  ASSERT_EQ(headings.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const int at = headings[static_cast<size_t>(k)];
    EXPECT_EQ(g.Cell(0, at), "Cyl " + std::to_string(k + 1));
    EXPECT_EQ(g.Cell(1, at), "Int Open BTDC");
    EXPECT_EQ(g.Cell(6, at), "Exh Dur");
    if (k > 0) {
      // Every table after the first is preceded by one row that is blank in every column.
      for (int c = 0; c < g.columns; ++c) EXPECT_EQ(g.Cell(c, at - 1), "") << "column " << c;
      EXPECT_NE(g.Cell(0, at - 2), "");  // the table above ends right before the blank row
    }
  }
  // 18 rows apart means 1 caption row, 16 checking heights and 1 blank row.
  EXPECT_EQ(headings[1] - headings[0], 18);
  // The last table's caption plus 16 rows ends at headings[3]+16, so a row count of headings[3]+17
  // shows that no blank row trails the last table.
  EXPECT_EQ(g.RowCount(), headings[3] + 17);
  // The strip reports the first cylinder's lobes.
  EXPECT_EQ(r.summary.cells[0].rfind("Report of:  Cyl  1, ", 0), 0u) << r.summary.cells[0];
}

TEST(ReportGrid, TablesPlannedPerCylinderOrPerLobe) {
  ReportFixture f;
  CamTest v8 = *f.Load(kExamples + "SBC-V8");
  struct Case {
    const char* label;
    ReportRequest request;
    std::vector<int> lobes;
    std::vector<std::string> captions;
  };
  // Listed cylinders keep the typed order. Cylinder 9 is dropped because the V8 has only eight
  // cylinders, and cylinders 3 and 2 plan lobes 4 and 2. Lobe 5 of the command line belongs to
  // cylinder 3. Compare Lobes plans a single table at lobe 0.
  const Case cases[] = {
      {"first cylinder", {"Int & Exh Cam Data", CylinderChoice::First, "", std::nullopt}, {0}, {"Cyl 1"}},
      {"listed, one missing",
       {"Int Cam Data", CylinderChoice::Listed, "3, 9, 2", std::nullopt},
       {4, 2},
       {"Cyl 3", "Cyl 2"}},
      {"one lobe of the command line", {"Exh Cam Data", CylinderChoice::All, "", 5}, {5}, {"Cyl 3"}},
      {"lobe comparison: one table", {"Compare Lobes", CylinderChoice::All, "", std::nullopt}, {0}, {"Cyl 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<int> lobes;
    std::vector<std::string> captions;
    for (const auto& p : PlanReportTables(v8, c.request)) {
      lobes.push_back(p.lobe);
      captions.push_back(p.caption);
    }
    EXPECT_EQ(lobes, c.lobes);
    EXPECT_EQ(captions, c.captions);
  }
}

TEST(ReportGrid, TableCutsTrailingBlankRowsAndWritesWheelReadings) {
  OutputSeries s;
  s.titles = {"Int Crank Degrees", "Int Cam Lift, inches"};
  s.columnCount = 2;
  // The series declares four rows but fills only two, so the two unfilled rows are the trailing
  // blanks that TableOf cuts.
  s.rowCount = 4;
  s.SetCell(0, 0, "350");
  s.SetCell(1, 0, ".4000");
  s.SetCell(0, 1, "TDC");
  s.SetCell(1, 1, ".4100");
  ReportGrid plain = TableOf(s, "Cyl 1", std::nullopt);
  // The result is one caption row plus the two filled rows. Column 0 of the caption row holds the
  // caption in place of its own title.
  ASSERT_EQ(plain.RowCount(), 3);
  EXPECT_EQ(plain.Cell(0, 0), "Cyl 1");
  EXPECT_EQ(plain.Cell(1, 0), "Int Cam Lift, inches");
  EXPECT_EQ(plain.Cell(0, 1), "350");
  // With a wheel argument, crank degree 350 is written as "10 BTDC", which is 10 degrees short of
  // 360. "TDC" is not checked here.
  ReportGrid wheel = TableOf(s, "Cyl 1", 1);
  EXPECT_EQ(wheel.Cell(0, 1), "10 BTDC");
  EXPECT_EQ(wheel.Cell(1, 1), ".4000");
}

TEST(ReportGrid, EventReportRowsBlankAfterTheLabelAreNotShown) {
  const ReportGrid g = GridOf({{"Cyl 1", "Int Dur"}, {".050", "220.1"}, {".600", ""}, {"", ""}});
  EXPECT_TRUE(RowShown(g, 0, "Int Duration Report"));
  EXPECT_TRUE(RowShown(g, 1, "Int Duration Report"));
  // In a duration report, a row whose cells after the label are all blank is hidden. A data report
  // shows the same row anyway.
  EXPECT_FALSE(RowShown(g, 2, "Int Duration Report"));
  EXPECT_FALSE(RowShown(g, 3, "Compare Lobes"));
  EXPECT_TRUE(RowShown(g, 2, "Int Cam Data"));
}

// ---- Several tests -------------------------------------------------------------

TEST(Comparison, DataAndDifferenceOfTestsStartingTwoRowsApart) {
  const ReportGrid first = GridOf({{"Cyl 1", "Lift", "Vel"},
                                   {"0", ".0100", "1.5"},
                                   {"2", ".0200", ""},
                                   {"4", ".0300", "2.25"},
                                   {"6", ".0450", "3"}});
  const ReportGrid second =
      GridOf({{"Cyl 1", "Lift", "Vel"}, {"4", ".0325", "2"}, {"6", "", "3.5"}, {"8", ".06", "4"}});
  // The first test's rows are 2 apart and start at 0, while the second's start at 4. The second
  // test is therefore moved down two rows so that its "4" lines up, and its "8" row, past the
  // first test's end, is dropped.
  const ReportGrid g = ComposeComparison({{"A a.qvx", first}, {"B b.qvx", second}}, ReportTests::DataAndDifference);
  ASSERT_EQ(g.columns, 4);
  // The header row has a blank label cell, each test's name, and "Dif.".
  EXPECT_EQ(g.rows[0], (std::vector<std::string>{"", "A a.qvx", "B b.qvx", "Dif."}));
  // Block of "Lift": the report's rows, then a blank row.
  const std::vector<std::vector<std::string>> lift{{"Cyl 1", "Lift", "Lift", ""}, {"0", ".0100", "", ""},
                                                   {"2", ".0200", "", ""},        {"4", ".0300", ".0325", "0.0025"},
                                                   {"6", ".0450", "", ""},        {"", "", "", ""}};
  for (size_t r = 0; r < lift.size(); ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(g.rows[1 + r], lift[r]);
  }
  // Block of "Vel": decimals as the first test's value has, a whole one
  // giving the long pattern.
  EXPECT_EQ(g.rows[7][0], "Cyl 1");
  // Differences are the later test minus the first test: 2 - 2.25 = -0.25 and 3.5 - 3 = 0.5.
  EXPECT_EQ(g.rows[10], (std::vector<std::string>{"4", "2.25", "2", "-0.25"}));
  EXPECT_EQ(g.rows[11], (std::vector<std::string>{"6", "3", "3.5", "0.5"}));
}

// The shift, counted in rows, is the gap between the two start values divided by the first test's
// step. For example, (14 - 10) / 2 = 2 and (6 - 10) / 2 = -2. A first value that is not a number
// gives a shift of 0.
TEST(Comparison, AlignmentShifts) {
  const ReportGrid base = GridOf({{"h"}, {"10"}, {"12"}, {"14"}});
  struct Case {
    const char* label;
    ReportGrid grid;
    int shift;
  };
  const Case cases[] = {
      {"same start", GridOf({{"h"}, {"10"}, {"12"}}), 0},
      {"starts later: moves down", GridOf({{"h"}, {"14"}, {"16"}}), 2},
      {"starts earlier: moves up", GridOf({{"h"}, {"6"}, {"8"}}), -2},
      {"no number: stays", GridOf({{"h"}, {"TDC"}}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(AlignmentShift(RowAxisOf(base), RowAxisOf(c.grid)), c.shift);
  }
  // A first test of one row has no step: nothing moves.
  EXPECT_EQ(AlignmentShift(RowAxisOf(GridOf({{"h"}, {"10"}})), RowAxisOf(GridOf({{"h"}, {"20"}}))), 0);
  // An earlier test's rows above the top are dropped, the rest line up.
  const ReportGrid g =
      ComposeComparison({{"A", GridOf({{"h", "v"}, {"10", "1"}, {"12", "2"}})},
                         {"B", GridOf({{"h", "v"}, {"6", "7"}, {"8", "8"}, {"10", "9"}, {"12", "10"}})}},
                        ReportTests::DataOnly);
  EXPECT_EQ(g.rows[2], (std::vector<std::string>{"10", "1", "9"}));
  EXPECT_EQ(g.rows[3], (std::vector<std::string>{"12", "2", "10"}));
}

TEST(Comparison, DifferenceDecimalsFollowTheFirstTest) {
  struct Case {
    const char* value;
    const char* base;
    const char* expected;
  };
  // The decimals of the result follow the base. ".4500" has four, so ".0012" becomes "0.0012", and
  // "108.0" gives "2.5". A whole base still gives one decimal ("2.0") but keeps the decimals the
  // value carries ("2.25"). A blank or non-numeric side gives blank text. A trailing "*" is
  // ignored: -3.5 - -4.0 = 0.5.
  const Case cases[] = {
      {".4512", ".4500", "0.0012"},
      {"110.5", "108.0", "2.5"},
      {"12", "10", "2.0"},
      {"12.25", "10", "2.25"},
      {"", "10", ""},
      {"12", "", ""},
      {"TDC", "10", ""},
      {"-3.5*", "-4.0", "0.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " - " + c.base);
    EXPECT_EQ(DifferenceText(c.value, c.base), c.expected);
  }
}

TEST(Comparison, MarkedTestsMissingOnesToldAndStateRestored) {
  ReportFixture f;
  CamTest hand = *f.Load(kExamples + "SBC-HAND");
  f.state.currentOutputName = "Int Cam Data";
  f.state.choices.reportRowStep = 3;
  // The unmarked row for the current test's own path still supplies the first column. Marked rows
  // are added after it. The unmarked V8 row is left out, and the marked row whose file is absent
  // triggers a message instead of a column.
  std::vector<ReportHistoryRow> history{{hand.testPath, "hand", false},
                                        {kExamples + "SBC-HAND", "again", true},
                                        {"/nowhere/GONE.QVX", "gone", true},
                                        {kExamples + "SBC-V8", "unmarked", false}};
  std::map<std::string, std::vector<std::string>> written;
  // Records each file the report writes, keyed by name. Returning an empty string is what this
  // stub gives for every write.
  auto write = [&](const std::string& name, const std::vector<std::string>& lines) {
    written[name] = lines;
    return std::string();
  };
  ResultsRequest request{
      {"Int Cam Data", CylinderChoice::First, "", std::nullopt}, ReportTests::DataAndDifference, "hand"};
  f.dialogs.Clear();
  ResultsReport r = BuildResults(
      hand, history, request, f.prefs, f.state, f.dialogs, [&](const std::string& p) { return f.Load(p); }, write);
  ASSERT_FALSE(r.Empty());
  ASSERT_FALSE(f.dialogs.Messages().empty());
  EXPECT_EQ(f.dialogs.Messages().back(), "This test was not found for reporting:\r\r    /nowhere/GONE.QVX");
  EXPECT_EQ(written.size(), 2u);
  // One file is written per composed test, numbered from 0.
  EXPECT_TRUE(written.count("compreport0.txt") && written.count("compreport1.txt"));
  EXPECT_EQ(r.grid.Cell(1, 0), "hand SBC-HAND");
  EXPECT_EQ(r.grid.Cell(2, 0), "again SBC-HAND");
  EXPECT_EQ(r.grid.Cell(3, 0), "Dif.");
  // The same test twice: every difference is zero.
  for (int row = 2; row < r.grid.RowCount(); ++row) {
    const std::string& d = r.grid.Cell(3, row);
    if (!d.empty()) {
      EXPECT_EQ(ParseLeadingNumber(d), 0) << "row " << row;
    }
  }
  // The choices and the output name are as they were.
  EXPECT_FALSE(f.state.choices.comparisonOn);
  EXPECT_EQ(f.state.currentOutputName, "Int Cam Data");
  EXPECT_EQ(f.state.choices.reportRowStep, 3);
}

TEST(Comparison, StateRestoredWhenATestCannotBeComposed) {
  ReportFixture f;
  CamTest hand = *f.Load(kExamples + "SBC-HAND");
  f.state.currentOutputName = "Int Cam Data";
  std::vector<ReportHistoryRow> history{{hand.testPath, "hand", false}, {kExamples + "SBC-HAND", "again", true}};
  // A loader that throws stands in for a test that cannot be read. The exception leaves
  // BuildResults, and the state must still come back as it was.
  auto failing = [](const std::string&) -> std::optional<CamTest> { throw std::runtime_error("disk gone"); };
  ResultsRequest request{
      {"Int & Exh Cam Data", CylinderChoice::First, "", std::nullopt}, ReportTests::DataOnly, "hand"};
  EXPECT_THROW(BuildResults(hand, history, request, f.prefs, f.state, f.dialogs, failing, nullptr), std::runtime_error);
  // The comparison and the rewritten name did not stay behind.
  EXPECT_FALSE(f.state.choices.comparisonOn);
  EXPECT_EQ(f.state.currentOutputName, "Int Cam Data");
}

TEST(Comparison, RuleRewritesIntAndExhDataAndRefusesCompareTypes) {
  ReportFixture f;
  CamTest hand = *f.Load(kExamples + "SBC-HAND");
  std::vector<ReportHistoryRow> history{{hand.testPath, "hand", false}, {kExamples + "SBC-HAND", "again", true}};
  auto load = [&](const std::string& p) { return f.Load(p); };
  f.dialogs.Clear();
  ResultsReport data = BuildResults(
      hand, history, {{"Int & Exh Cam Data", CylinderChoice::First, "", std::nullopt}, ReportTests::DataOnly, "hand"},
      f.prefs, f.state, f.dialogs, load, nullptr);
  // "Int & Exh Cam Data" is narrowed to "Int Cam Data" for a comparison, with one message for the
  // whole report rather than one per test.
  EXPECT_EQ(data.typeUsed, "Int Cam Data");
  EXPECT_EQ(data.testsUsed, ReportTests::DataOnly);
  ASSERT_EQ(f.dialogs.Messages().size(), 1u);  // once, not once per test
  f.dialogs.Clear();
  ResultsReport compare = BuildResults(
      hand, history, {{"Compare Lobes", CylinderChoice::First, "", std::nullopt}, ReportTests::DataOnly, "hand"},
      f.prefs, f.state, f.dialogs, load, nullptr);
  // Compare Lobes cannot be compared across tests, so BuildResults falls back to a single-test
  // report, tells the user once, and gives a grid whose column 1 is headed "Lobe Lift".
  EXPECT_EQ(compare.testsUsed, ReportTests::Single);
  EXPECT_EQ(f.dialogs.Messages().size(), 1u);
  EXPECT_EQ(compare.grid.Cell(1, 0), "Lobe Lift");
}

}  // namespace
}  // namespace lobrix
