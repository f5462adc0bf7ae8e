/*
 * Checks the pieces of printed reports: the printer font choice, column positions and heading
 * breaks, text wrapping, page header columns, worksheet rows, print options kept in the
 * configuration, and the composition of report and worksheet pages. The page tests use
 * FixedMetrics, so every position follows from text lengths alone and can be compared exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "files/config_file.h"
#include "model/spec_ids.h"
#include "reports/print_layout.h"
#include "reports/print_options.h"
#include "reports/report_pages.h"

namespace lobrix {
namespace {

TEST(PrinterFont, PreferredByPrefixThenFallbacksThenDefault) {
  const std::vector<std::string> installed{"DejaVu Sans", "arial narrow", "Times New Roman PS", "MS Sans Serif 8"};
  struct Case {
    const char* label;
    int preference;
    std::vector<std::string> installed;
    const char* expected;
  };
  // Preferences 0 to 3 name Arial, MS Sans Serif, Univers and Times, matched by case-insensitive
  // prefix. A missing choice falls back to Arial, then Times, then the given default. Univers is
  // taken only when it is the preference.
  const Case cases[] = {
      {"Arial by prefix, any case", 0, installed, "arial narrow"},
      {"MS Sans Serif", 1, installed, "MS Sans Serif 8"},
      {"Univers missing: Arial", 2, installed, "arial narrow"},
      {"Times", 3, installed, "Times New Roman PS"},
      {"only Times left", 0, {"DejaVu Sans", "Times New Roman"}, "Times New Roman"},
      {"Univers only when preferred", 1, {"Univers Condensed"}, "DejaVu Sans"},
      {"none: default sans", 0, {"Noto Serif"}, "DejaVu Sans"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ChoosePrinterFont(c.preference, c.installed, "DejaVu Sans"), c.expected);
  }
  EXPECT_EQ(ChoosePrinterFont(2, {"univers 55"}, "x"), "univers 55");
}

TEST(ReportColumns, StepByColumnCount) {
  struct Case {
    int columns;
    double step;
  };
  // The column step shrinks as columns are added: 0.095 of the width up to 9 columns, 0.085 for 10
  // and 11, 0.075 for 12, and 0.06 from 13 on.
  for (const Case& c : {Case{4, 0.095}, Case{9, 0.095}, Case{10, 0.085}, Case{11, 0.085}, Case{12, 0.075},
                        Case{13, 0.06}, Case{25, 0.06}}) {
    SCOPED_TRACE(c.columns);
    EXPECT_DOUBLE_EQ(ColumnStepShare(c.columns), c.step);
  }
}

TEST(ReportColumns, ExhaustColumnNudgedAndSpacerPulledBack) {
  // Seven columns of an "Int & Exh" table: the first exhaust column is
  // 7 / 2 = 3.5, to even: 4.
  const std::vector<double> pair = ColumnLeftShares(7, 0.06, "Int & Exh Cam Data", {});
  ASSERT_EQ(pair.size(), 7u);
  // Columns step by 0.095 from the left margin. In an "Int & Exh" table the first exhaust column
  // and those after it gain 0.005, while "Compare Int & Exh" gets no nudge.
  EXPECT_NEAR(pair[3], 0.06 + 3 * 0.095, 1e-12);
  EXPECT_NEAR(pair[4], 0.06 + 4 * 0.095 + 0.005, 1e-12);
  const std::vector<double> compare = ColumnLeftShares(7, 0.06, "Compare Int & Exh", {});
  EXPECT_NEAR(compare[4], 0.06 + 4 * 0.095, 1e-12);
  // Nine columns: 4.5 to even is 4.
  EXPECT_NEAR(ColumnLeftShares(9, 0.03, "Int & Exh Cam Data", {})[4], 0.03 + 4 * 0.095 + 0.005, 1e-12);
  // A true flag at index 1 pulls column 2 back by 0.4 of a step, and column 3 keeps its normal
  // place.
  const std::vector<double> spacer = ColumnLeftShares(4, 0.06, "Int Cam Data", {false, true, false, false});
  EXPECT_NEAR(spacer[2], 0.06 + 2 * 0.095 - 0.4 * 0.095, 1e-12);
  EXPECT_NEAR(spacer[3], 0.06 + 3 * 0.095, 1e-12);
}

TEST(ReportColumns, HeadingLines) {
  struct Case {
    const char* heading;
    std::vector<std::string> lines;
  };
  // Headings break at blanks into at most three lines, and a short heading stays whole. When the
  // first blank comes early, the first line may take two words, as "Int Open" and "Int Crank"
  // show.
  const Case cases[] = {
      {"Lo Area", {"Lo Area"}},  // blank before 4, shorter than 8
      {"Int Dur", {"Int", "Dur"}},
      {"Int Open BTDC", {"Int Open", "BTDC"}},  // first blank before 5: the second
      {"Lift", {"Lift"}},
      {"Center Line", {"Center", "Line"}},
      {"Int Cam Lift, inches", {"Int Cam", "Lift,", "inches"}},
      {"Int Crank Degrees", {"Int Crank", "Degrees"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    EXPECT_EQ(HeadingLines(c.heading), c.lines);
  }
}

TEST(WrappedText, BreaksAndColumns) {
  // The characters per line follow from the width and font size, so 1000 at size 20 gives 92.
  // Setting 2 takes three quarters of that, 69.
  EXPECT_EQ(WrapCharacters(1000, 20, 0), 92);
  EXPECT_EQ(WrapCharacters(1000, 20, 2), 69);  // x 0.75
  // Leading control characters are dropped, and a run of CR ends a line without adding an empty
  // one. Words are packed up to the width, and a word longer than the width is cut into pieces of
  // that width.
  EXPECT_EQ(WrapText("\x01\x02one two three four\r\rfive", 9),
            (std::vector<std::string>{"one two", "three", "four", "five"}));
  EXPECT_EQ(WrapText("abcdefghijkl", 5), (std::vector<std::string>{"abcde", "fghij", "kl"}));
  auto width = [](const std::string& s) { return 10.0 * static_cast<double>(s.size()); };
  const std::vector<std::string> five{"a", "b", "c", "d", "e"};
  WrappedPlacement two = PlaceWrapped(five, 1000, width);
  EXPECT_TRUE(two.twoColumns);
  EXPECT_EQ(two.firstHalf, 3);  // Int(5 / 2 + 0.9)
  // A single 450-unit item keeps the list in one column.
  WrappedPlacement one = PlaceWrapped({"a", std::string(45, 'x')}, 1000, width);
  EXPECT_FALSE(one.twoColumns);
}

TEST(PageHeader, ColumnsFollowTheTestTextAndLongNamesAreCut) {
  struct Case {
    std::string name;
    double second, third;
  };
  // Longer test names push the second and third header columns right, from 0.35 and 0.72 at 17
  // characters to 0.47 and 0.76 at 35.
  for (const Case& c : {Case{std::string(17, 'a'), 0.35, 0.72}, Case{std::string(18, 'a'), 0.40, 0.74},
                        Case{std::string(28, 'a'), 0.43, 0.75}, Case{std::string(35, 'a'), 0.47, 0.76}}) {
    SCOPED_TRACE(c.name.size());
    HeaderColumns h = ReportHeaderColumns(c.name, 0.06);
    EXPECT_DOUBLE_EQ(h.share[1], c.second);
    EXPECT_DOUBLE_EQ(h.share[2], c.third);
    EXPECT_EQ(h.testText, "Test: " + c.name);
  }
  // A 44-character name keeps its first 40 characters and gains "...".
  const std::string longName = std::string(40, 'b') + "TAIL";
  EXPECT_EQ(ReportHeaderColumns(longName, 0.03).testText, "Test: " + std::string(40, 'b') + "...");
  PrintHeader header{"SBC-HAND", "Line one", "Line two", "", "demo", "03-07-26", "2:05 pm"};
  // The third header row holds the customer in upper case and the page number. The second row
  // joins the print date and time with one blank.
  const auto rows = ReportHeaderTexts(header, 3);
  EXPECT_EQ(rows[0][2], "This Report Printed:");
  EXPECT_EQ(rows[1][2], "03-07-26 2:05 pm");
  EXPECT_EQ(rows[2][0], "Customer: DEMO");
  EXPECT_EQ(rows[2][2], "Page: 3");
}

TEST(Worksheet, RowsAndStartsForEachCam) {
  struct Case {
    const char* label;
    WorksheetCam cam;
    double step;
    int rows;
    double intake, exhaust;
  };
  // Each cam has its own span and starting crank degrees. The row count is the number of whole
  // steps in the span plus one, so Perf's 400 at step 4 gives 101 rows and Stock's 300 at step 7
  // gives 42 + 1 = 43.
  const Case cases[] = {
      {"Perf at 4", WorksheetCam::Perf, 4, 101, 60, 260},
      {"Stock at 2", WorksheetCam::Stock, 2, 151, 110, 310},
      {"Race at 5", WorksheetCam::Race, 5, 101, 10, 210},
      // 300 / 7 is not whole: the note and the table count alike.
      {"Stock at 7", WorksheetCam::Stock, 7, 43, 112, 308},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const int span = WorksheetSpan(c.cam);
    const auto rows = WorksheetRows(span, c.step);
    ASSERT_EQ(static_cast<int>(rows.size()), c.rows);
    EXPECT_EQ(WorksheetRowCount(span, c.step), c.rows);
    EXPECT_DOUBLE_EQ(rows.front().intake, c.intake);
    EXPECT_DOUBLE_EQ(rows.front().exhaust, c.exhaust);
    EXPECT_DOUBLE_EQ(rows.back().intake - rows.front().intake, c.step * (c.rows - 1));
    EXPECT_EQ(WorksheetRowsNote(span, c.step),
              "This combination will print " + std::to_string(c.rows) + " rows in the worksheet.");
  }
  CamTest quadrants;
  // Wheel type 1 gives quadrant labels, so intake crank 60 reads "60 ATDC" and exhaust crank 260
  // reads "80 ABDC", each followed by a blank to fill in.
  quadrants.SetSpec(kWheelType, "1");
  const auto table = WorksheetTable(quadrants, 400, 4);
  EXPECT_EQ(table[0], (std::vector<std::string>{"60 ATDC", "_______", "80 ABDC", "_________________"}));
  EXPECT_EQ(WorksheetBasisNote("0-360", 4),
            "Worksheet will be based on current test, using a '0-360' Degree Wheel at 4 degree increments.  (To "
            "change this, return to the Main Screen and change settings in Test Setup.)");
}

// Writes the configuration out as CR LF lines and parses them into a fresh one, so only what
// survives a save and reload is checked.
Configuration ParseAndReadBack(const Configuration& config) {
  std::string text;
  for (const auto& line : ConfigurationLines(config)) text += line + "\r\n";
  Configuration back;
  ParseConfiguration(text, back);
  return back;
}

// An empty configuration defaults to the Perf worksheet. After the round trip only the options set
// here may be true, and the step 2.5 must keep its fraction.
TEST(PrintOptions, KeptInTheConfigurationAndPerfByDefault) {
  Configuration config;
  EXPECT_EQ(PrintOptionsOf(config).worksheetCam, WorksheetCam::Perf);
  PrintOptions o;
  o.testComments = true;
  o.largerFonts = true;
  o.askWorksheetComment = true;
  o.worksheetCam = WorksheetCam::Stock;
  o.worksheetStep = 2.5;
  StorePrintOptions(o, config);
  const PrintOptions back = PrintOptionsOf(ParseAndReadBack(config));
  EXPECT_TRUE(back.testComments && back.largerFonts && back.askWorksheetComment);
  EXPECT_FALSE(back.testConditions || back.camNumberOperator || back.requestComment || back.largerSpacing);
  EXPECT_EQ(back.worksheetCam, WorksheetCam::Stock);
  EXPECT_DOUBLE_EQ(back.worksheetStep, 2.5);
}

// ---- Pages -------------------------------------------------------------------

TextMetrics FixedMetrics() {
  // Each character is 0.5 x size wide and a line is 1.2 x size high, with the third member left
  // null.
  return {[](const std::string& s, double size) { return 0.5 * size * static_cast<double>(s.size()); },
          [](double size) { return 1.2 * size; }, nullptr};
}

std::vector<std::string> TextsOf(const PrintedPage& page) {
  std::vector<std::string> texts;
  for (const auto& t : page.texts) texts.push_back(t.text);
  return texts;
}

TEST(ReportPages, NewPageBeforeTheBottomWithTheHeaderOnEach) {
  ReportPrint in;
  in.header = {"SBC-HAND", "", "", "", "demo", "01-02-26", "9:00 am"};
  in.type = "Int Cam Data";
  in.options.camNumberOperator = true;
  in.camNumber = "CR-1";
  in.operatorName = "Sam";
  in.grid.SetCell(0, 0, "Cyl 1");
  in.grid.SetCell(1, 0, "Int Cam Lift, inches");
  // 120 rows overflow one page. Requiring every text above 0.9 of the page height, and every row
  // once and in order, shows that rows move to a new page instead of running past the bottom.
  for (int r = 1; r <= 120; ++r) {
    in.grid.SetCell(0, r, std::to_string(2 * r));
    in.grid.SetCell(1, r, ".1000");
  }
  const std::vector<PrintedPage> pages = ComposeReportPages(in, FixedMetrics());
  ASSERT_GE(pages.size(), 2u);
  for (size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE(p);
    const auto texts = TextsOf(pages[p]);
    EXPECT_EQ(texts[0], "Lobrix v3.2");
    // Every page repeats the title and shows its own page number.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Page:" + std::string(" ") + std::to_string(p + 1)), texts.end());
    for (const auto& t : pages[p].texts) EXPECT_LE(t.y, 0.9 * in.pageHeight);
  }
  const auto first = TextsOf(pages[0]);
  EXPECT_NE(std::find(first.begin(), first.end(), "Cam #: CR-1"), first.end());
  EXPECT_NE(std::find(first.begin(), first.end(), "Int Cam"), first.end());  // heading broken into lines
  // Every row printed once, in order.
  std::vector<std::string> labels;
  for (const auto& page : pages)
    for (const auto& t : page.texts)
      if (std::abs(t.x - 0.03 * in.pageWidth) < 1e-9 && !t.bold && t.text != ".1000") labels.push_back(t.text);
  std::vector<std::string> expected{"Cam #: CR-1"};
  for (int r = 1; r <= 120; ++r) expected.push_back(std::to_string(2 * r));
  std::vector<std::string> got;
  for (const auto& l : labels)
    if (l != "Customer: DEMO" && l.rfind("Test: ", 0) != 0) got.push_back(l);
  EXPECT_EQ(got, expected);
}

TEST(ReportPages, WorksheetHeaderCommentAndEveryRow) {
  WorksheetPrint in;
  in.header = {"SBC-HAND", "", "", "", "demo", "01-02-26", "9:00 am"};
  in.worksheetComment = "bench 2";
  CamTest test;
  // A default test with span 400 and step 4 gives 101 rows, so the short blank "_______" appears
  // once per row.
  in.rows = WorksheetTable(test, 400, 4);
  in.options.testConditions = true;
  in.conditions = GroupConditions({{"Degree Steps", "4"}, {"Intake Rocker Ratio", "1.5"}});
  const std::vector<PrintedPage> pages = ComposeWorksheetPages(in, FixedMetrics());
  std::vector<std::string> all;
  for (const auto& page : pages) {
    const auto texts = TextsOf(page);
    // Every worksheet page has the blank-worksheet test line as its third text.
    EXPECT_EQ(texts[2], "Test: Blank Worksheet");
    all.insert(all.end(), texts.begin(), texts.end());
  }
  auto count = [&](const std::string& t) { return std::count(all.begin(), all.end(), t); };
  EXPECT_EQ(count("Worksheet Comment:  bench 2"), 1);
  EXPECT_EQ(count("_______"), 101);
  EXPECT_EQ(count("Intake Tappet Lift"), 1);
  // The first row: intake at 60, exhaust at 260 crank degrees.
  const std::vector<std::string> firstRow{"60", "_______", "260", "_________________"};
  EXPECT_NE(std::search(all.begin(), all.end(), firstRow.begin(), firstRow.end()), all.end());
  // The conditions come last, with blanks to fill in.
  EXPECT_EQ(all.back(), "__________");
  // The conditions are grouped under one heading, printed once.
  EXPECT_EQ(count("Int/Exh Specs"), 1);
  EXPECT_EQ(count("Intake Rocker Ratio"), 1);
}

}  // namespace
}  // namespace lobrix
