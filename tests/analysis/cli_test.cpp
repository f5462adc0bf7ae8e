// lobrix-cli summary and report on the delivered examples and on a test
// written from code.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "analysis_fixture.h"
#include "base/text.h"
#include "base/text_file.h"
#include "files/test_file.h"
#include "support/cli_run.h"

namespace lobrix::testing {

namespace {

// Splits each line on whitespace, so the column checks ignore alignment. A name with a space, such
// as I 1, fills two cells, which is why the lobe name is checked as cells 1 and 2.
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

// Built from the LOBRIX_INSTALL_DATA macro, so these tests read the example files from the
// installed data folder.
const std::string kExamples = std::string(LOBRIX_INSTALL_DATA) + "/camdata/EXAMPLES/";

}  // namespace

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
  EXPECT_EQ(r.out.find("\r\n") != std::string::npos, true);  // RFC 4180 line ends
  EXPECT_EQ(lines[1].rfind("Intake #1,", 0), 0u);
  EXPECT_EQ(lines[2].rfind("Exhaust #1,", 0), 0u);
  // Intake and exhaust share one lobe separation and advance.
  auto field = [](const std::string& line, int k) {
    size_t pos = 0;
    for (int i = 0; i < k; ++i) pos = line.find(',', pos) + 1;
    return ParseLeadingNumber(line.substr(pos));
  };
  EXPECT_DOUBLE_EQ(field(lines[1], 3), field(lines[2], 3));
  EXPECT_NEAR(field(lines[1], 3), 112, 1.5);    // lobe separation
  EXPECT_NEAR(field(lines[1], 1), 0.29, 0.02);  // lobe lift
  double dur = field(lines[1], 5);
  // Duration spans the open reading before TDC, 180 degrees and the close reading after BDC, so
  // open plus close must equal the duration less 180.
  EXPECT_NEAR(field(lines[1], 6) + field(lines[1], 7), dur - 180, 0.02);
}

TEST(CliSummary, SeveralFilesGetAFileColumn) {
  TempDir home;
  CliRun r = RunCli(home, {"summary", kExamples + "SBC-HAND", kExamples + "SBC-V8"});
  ASSERT_EQ(r.status, 0);
  auto rows = Columns(r.out);
  // One header, two rows for the first file and sixteen for the second, so rows 3 and 18 are the
  // first and last lobes of the second file.
  ASSERT_EQ(rows.size(), 1u + 2 + 16);
  EXPECT_EQ(rows[0][0], "File");
  EXPECT_EQ(rows[0][1], "Lobe");
  EXPECT_EQ(rows[3][1], "I");  // "I 1": names of a 16-lobe layout
  EXPECT_EQ(rows[3][2], "1");
  EXPECT_EQ(rows[18][1], "E");
  EXPECT_EQ(rows[18][2], "8");

  // A file that cannot be read ends with status 2; a summary with no file at all is a usage error
  // with status 1.
  CliRun bad = RunCli(home, {"summary", home.Path("missing.qvx")});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(RunCli(home, {"summary"}).status, 1);
}

TEST(CliSummary, JsonAndCsvQuoting) {
  TempDir home;
  AnalysisFixture f;
  CamTest& t = f.ctx.test;
  t.SetSpec(3, 0, "0");
  // Intake peaks at wheel degree 335 + 135 = 470 and exhaust at 111 + 135 = 246. The centerline
  // rules checked in CamTiming turn these into 110 and 114, the values the JSON must hold.
  f.Fill(0, 320, 4, 76, CosLobe(0.42, 335, 270));
  f.Fill(1, 96, 4, 76, CosLobe(0.42, 111, 270));
  std::string path = home.Path("comma.qvx");
  ASSERT_TRUE(WriteTest(f.ctx, WriteTarget::SaveAs, path).ok);

  CliRun json = RunCli(home, {"summary", path, "--json"});
  ASSERT_EQ(json.status, 0);
  EXPECT_NE(json.out.find("\"titles\""), std::string::npos);
  EXPECT_NE(json.out.find("\"110.00\""), std::string::npos);
  EXPECT_NE(json.out.find("\"114.00\""), std::string::npos);

  // The second path contains a comma to exercise quoting but does not exist. The status is
  // therefore 2, while the first file's rows still print under the File column.
  CliRun csv = RunCli(home, {"summary", path, home.Path("other, with comma.qvx"), "--csv"});
  EXPECT_EQ(csv.status, 2);  // the second file is missing; the first still prints
  EXPECT_EQ(csv.out.rfind("File,Lobe,", 0), 0u);
}

TEST(CliReport, DurationAndCamDataReports) {
  TempDir home;
  CliRun r = RunCli(home, {"report", kExamples + "SBC-HAND", "--output", "Int & Exh Duration Report"});
  ASSERT_EQ(r.status, 0);
  auto rows = Columns(r.out);
  ASSERT_EQ(rows.size(), 17u);
  EXPECT_EQ(rows[0][0], "Lift");
  EXPECT_EQ(rows[7][0], ".050");
  EXPECT_EQ(rows[7].size(), 7u);

  // Headings that contain commas are quoted for CSV. With rowStep=3, consecutive rows come out 10
  // crank degrees apart, starting at 300.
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
  // Each multi-word heading splits into one cell per word under Columns.
  EXPECT_EQ(Columns(area.out)[0], (std::vector<std::string>{"Lift", "Int", "Dur", "Int", "High", "Lobe", "Area", "Int",
                                                            "Low", "Lobe", "Area"}));

  // A missing --output, an unknown choice and lobe 7 on a two-lobe file are each usage errors with
  // status 1.
  EXPECT_EQ(RunCli(home, {"report", kExamples + "SBC-HAND"}).status, 1);
  EXPECT_EQ(RunCli(home, {"report", kExamples + "SBC-HAND", "--output", "Int Cam Data", "--choice", "bogus=1"}).status,
            1);
  EXPECT_EQ(RunCli(home, {"report", kExamples + "SBC-HAND", "--output", "Int Cam Data", "--lobe", "7"}).status, 1);
}

}  // namespace lobrix::testing
