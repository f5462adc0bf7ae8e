// lobrix-cli summary and report on the delivered examples and on a test
// written from code.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis_fixture.h"
#include "base/text.h"
#include "base/text_file.h"
#include "files/test_file.h"
#include "support/cli_run.h"

namespace lobrix::testing {

namespace {

// Each output line becomes one row of whitespace-separated cells, so a heading such as "Int Lobe
// Area" fills three cells and a blank line still counts as an empty row, keeping row indices equal
// to line indices.
std::vector<std::vector<std::string>> Columns(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::istringstream ls(line);
    std::string cell;
    while (ls >> cell) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

// LOBRIX_INSTALL_DATA comes from the build; the delivered example tests are read straight from the
// installation data.
const std::string kExamples = std::string(LOBRIX_INSTALL_DATA) + "/camdata/EXAMPLES/";

}  // namespace

// The CSV summary of the hand example holds a heading line and one line for each of its two lobes.
TEST(CliSummary, HandExampleReadsAsItsCam) {
  TempDir home;
  CliRun r = RunCli(home, {"summary", kExamples + "SBC-HAND", "--csv"});
  ASSERT_EQ(r.status, 0);
  std::vector<std::string> lines;
  for (const auto& l : SplitLines(r.out)) lines.push_back(l);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0],
            "Lobe,Lobe Lift,Center Line,Lobe Sep.,Advance,Duration,Open,Close,Lobe Area,Open Accel,Nose Accel,"
            "Close Accel,Runout,Min Flat Dia");
  // Lines must end in CR LF, as RFC 4180 asks, even though SplitLines hides that from the checks
  // above.
  EXPECT_EQ(r.out.find("\r\n") != std::string::npos, true);  // RFC 4180 line ends
  EXPECT_EQ(lines[1].rfind("Intake #1,", 0), 0u);
  EXPECT_EQ(lines[2].rfind("Exhaust #1,", 0), 0u);
  // Intake and exhaust share one lobe separation and advance.
  auto field = [](const std::string& line, int k) {
    // field(line, k) skips k commas and parses the number that starts the next cell: k = 1 is Lobe
    // Lift, 3 Lobe Sep., 5 Duration, 6 Open, 7 Close.
    size_t pos = 0;
    for (int i = 0; i < k; ++i) pos = line.find(',', pos) + 1;
    return ParseLeadingNumber(line.substr(pos));
  };
  EXPECT_DOUBLE_EQ(field(lines[1], 3), field(lines[2], 3));
  EXPECT_NEAR(field(lines[1], 3), 112, 1.5);    // lobe separation
  EXPECT_NEAR(field(lines[1], 1), 0.29, 0.02);  // lobe lift
  double dur = field(lines[1], 5);
  // Open and close are read from their own centres, so a 220 degree lobe opening at 20 and closing
  // at 20 gives 20 + 20 = 220 - 180.
  EXPECT_NEAR(field(lines[1], 6) + field(lines[1], 7), dur - 180, 0.02);
}

// With two or more files a File column comes first, and there is one row for each lobe of each
// file.
TEST(CliSummary, SeveralFilesGetAFileColumn) {
  TempDir home;
  CliRun r = RunCli(home, {"summary", kExamples + "SBC-HAND", kExamples + "SBC-V8"});
  ASSERT_EQ(r.status, 0);
  auto rows = Columns(r.out);
  // One heading row, plus 2 rows for SBC-HAND, plus 16 for SBC-V8.
  ASSERT_EQ(rows.size(), 1u + 2 + 16);
  EXPECT_EQ(rows[0][0], "File");
  EXPECT_EQ(rows[0][1], "Lobe");
  // Row 3 is the first lobe of SBC-V8; its name "I 1" splits into two cells, so cell 1 is "I" and
  // cell 2 is "1". Row 18, the last, is "E 8".
  EXPECT_EQ(rows[3][1], "I");  // "I 1": names of a 16-lobe layout
  EXPECT_EQ(rows[3][2], "1");
  EXPECT_EQ(rows[18][1], "E");
  EXPECT_EQ(rows[18][2], "8");

  // A file that cannot be read ends with status 2; no file at all is a usage error with status 1.
  CliRun bad = RunCli(home, {"summary", home.Path("missing.qvx")});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(RunCli(home, {"summary"}).status, 1);
}

// The test is written to disk from code, so the summary reads a file that no example supplies.
TEST(CliSummary, JsonAndCsvQuoting) {
  TempDir home;
  AnalysisFixture f;
  CamTest& t = f.ctx.test;
  t.SetSpec(3, 0, "0");
  f.Fill(0, 320, 4, 76, CosLobe(0.42, 335, 270));
  f.Fill(1, 96, 4, 76, CosLobe(0.42, 111, 270));
  std::string path = home.Path("comma.qvx");
  ASSERT_TRUE(WriteTest(f.ctx, WriteTarget::SaveAs, path).ok);

  CliRun json = RunCli(home, {"summary", path, "--json"});
  ASSERT_EQ(json.status, 0);
  EXPECT_NE(json.out.find("\"titles\""), std::string::npos);
  EXPECT_NE(json.out.find("\"110.00\""), std::string::npos);
  EXPECT_NE(json.out.find("\"114.00\""), std::string::npos);

  // The second name holds a comma, so the File cell must be quoted; it is also missing, which
  // gives status 2 while the first file's rows are still printed.
  CliRun csv = RunCli(home, {"summary", path, home.Path("other, with comma.qvx"), "--csv"});
  EXPECT_EQ(csv.status, 2);  // the second file is missing; the first still prints
  EXPECT_EQ(csv.out.rfind("File,Lobe,", 0), 0u);
}

// The duration report prints 17 rows; row 7 is the .050 lift line with seven cells.
TEST(CliReport, DurationAndCamDataReports) {
  TempDir home;
  CliRun r = RunCli(home, {"report", kExamples + "SBC-HAND", "--output", "Int & Exh Duration Report"});
  ASSERT_EQ(r.status, 0);
  auto rows = Columns(r.out);
  ASSERT_EQ(rows.size(), 17u);
  EXPECT_EQ(rows[0][0], "Lift");
  EXPECT_EQ(rows[7][0], ".050");
  EXPECT_EQ(rows[7].size(), 7u);

  // The choices go in as name=value pairs; headings that hold a comma come back quoted, and the
  // rows start at crank degree 300 and then 310.
  CliRun d = RunCli(home, {"report", kExamples + "SBC-HAND", "--output", "Int & Exh Cam Data", "--choice", "rowStep=3",
                           "--choice", "jerk=1", "--csv"});
  ASSERT_EQ(d.status, 0);
  auto lines = SplitLines(d.out);
  EXPECT_EQ(lines[0],
            "Int  Crank Degrees,\"Int Cam Lift, inches\",\"Int Cam Vel, in/dg x 1000\",\"Int Cam Acc, in/dg^2 x 1000\","
            "Exh  Crank Degrees,\"Exh Cam Lift, inches\",\"Exh Cam Vel, in/dg x 1000\","
            "\"Exh Cam Acc, in/dg^2 x 1000\"");
  EXPECT_EQ(lines[1].rfind("300,", 0), 0u);
  EXPECT_EQ(lines[2].rfind("310,", 0), 0u);

  CliRun area = RunCli(home, {"report", kExamples + "SBC-HAND", "--output", "Int Lobe Area"});
  ASSERT_EQ(area.status, 0);
  EXPECT_EQ(Columns(area.out)[0], (std::vector<std::string>{"Lift", "Int", "Dur", "Int", "High", "Lobe", "Area", "Int",
                                                            "Low", "Lobe", "Area"}));

  // A report without --output, an unknown choice, or a lobe the test lacks is each a usage error
  // with status 1.
  EXPECT_EQ(RunCli(home, {"report", kExamples + "SBC-HAND"}).status, 1);
  EXPECT_EQ(RunCli(home, {"report", kExamples + "SBC-HAND", "--output", "Int Cam Data", "--choice", "bogus=1"}).status,
            1);
  EXPECT_EQ(RunCli(home, {"report", kExamples + "SBC-HAND", "--output", "Int Cam Data", "--lobe", "7"}).status, 1);
}

// Files may repeat; the rows follow the argument order, 2 for each SBC-HAND and 16 for each
// SBC-V8, 39 rows with the heading.
TEST(CliSummary, ManyFilesPrintInArgumentOrder) {
  TempDir home;
  std::vector<std::string> args = {"summary"};
  const char* names[] = {"SBC-HAND", "SBC-V8", "SBC-HAND", "SBC-V8", "SBC-HAND"};
  for (const char* n : names) args.push_back(kExamples + n);
  CliRun r = RunCli(home, args);
  ASSERT_EQ(r.status, 0) << r.err;
  auto rows = Columns(r.out);
  ASSERT_EQ(rows.size(), 1u + 2 + 16 + 2 + 16 + 2);
  size_t row = 1;
  for (const char* n : names) {
    size_t lobes = std::string(n) == "SBC-HAND" ? 2 : 16;
    // The File column holds each path exactly as it was given on the command line.
    for (size_t k = 0; k < lobes; ++k, ++row) EXPECT_EQ(rows[row][0], kExamples + n) << "row " << row;
  }
}

TEST(CliErrors, BadInputEndsWithItsMessageAndAStatus) {
  TempDir home;
  AnalysisFixture f;
  f.ctx.test.SetSpec(3, 0, "0");
  f.Fill(0, 320, 4, 76, CosLobe(0.42, 335, 270));
  f.Fill(1, 96, 4, 76, CosLobe(0.42, 111, 270));
  // A blank lift inside the lobe must stop its analysis, so the run ends with status 3 rather than
  // printing a row.
  f.ctx.test.Lobe(0).Point(30).lift = "";  // a blank lift in the middle of the intake lobe
  std::string blank = home.Path("blank.qvx");
  ASSERT_TRUE(WriteTest(f.ctx, WriteTarget::SaveAs, blank).ok);
  const std::string hand = kExamples + "SBC-HAND";

  // Each case gives the arguments, the status to expect and a piece of text that standard error
  // must contain.
  struct Case {
    const char* label;
    std::vector<std::string> args;
    int status;
    std::string message;  // a line standard error must hold
  };
  const Case cases[] = {
      {"blank lift, summary", {"summary", blank}, 3, "One or more Lift Entries are blank for the Intake Lobe."},
      {"blank lift, summary names the lobe", {"summary", blank}, 3, "lobe Intake #1 could not be analysed"},
      {"blank lift, report", {"report", blank, "--output", "Int Cam Data"}, 3, "the lobe could not be analysed"},
      {"unknown report", {"report", hand, "--output", "Lobe Thing"}, 1, "no report is called \"Lobe Thing\""},
      {"huge smoothing",
       {"report", hand, "--output", "Int Cam Data", "--choice", "derivativeSmoothing=1e9"},
       1,
       "choice \"derivativeSmoothing=1e9\" must be a whole number from 0 to 10"},
      {"negative smoothing",
       {"report", hand, "--output", "Int Cam Data", "--choice", "derivativeSmoothing=-2"},
       1,
       "must be a whole number from 0 to 10"},
      {"fractional row step", {"report", hand, "--output", "Int Cam Data", "--choice", "rowStep=2.5"}, 1,
       "choice \"rowStep=2.5\" must be a whole number from 0 to 5"},
      {"text value", {"report", hand, "--output", "Int Cam Data", "--choice", "jerk=yes"}, 1,
       "must be a whole number from 0 to 1"},
      {"unknown choice", {"report", hand, "--output", "Int Cam Data", "--choice", "bogus=1"}, 1,
       "unknown choice \"bogus\""},
      {"huge lobe", {"report", hand, "--output", "Int Cam Data", "--lobe", "1e300"}, 1, "the test has lobes 0 to 1"},
  };
  // Only a part of standard error is matched, so a case may check the lobe's name and another the
  // reason for the same run.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    CliRun r = RunCli(home, c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // The largest derivative smoothing the menu offers is taken.
  EXPECT_EQ(RunCli(home, {"report", hand, "--output", "Int Cam Data", "--choice", "derivativeSmoothing=10"}).status,
            0);
}

}  // namespace lobrix::testing
