// The bytes of written cam files: golden files of the Cam Dr file (with its
// companions) and of the Comp Cams file of both kinds, and the rules that
// move and drop table rows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/text.h"
#include "base/text_file.h"
#include "interchange/cam_dr.h"
#include "interchange/comp_cams.h"
#include "support/golden.h"

namespace lobrix {
namespace {

using testing::MatchesGolden;

// A lift column as MakeOutput writes it ("#.0000"), a lobe of `peak` over
// the rows from `first` to `last`.
std::vector<std::string> Column(int rows, int first, int last, double peak) {
  std::vector<std::string> cells;
  for (int r = 0; r < rows; ++r) {
    double x = (r - (first + last) / 2.0) / ((last - first) / 2.0);
    double v = std::fabs(x) < 1 ? peak * (1 - x * x) * (1 - x * x) : 0;
    cells.push_back(FormatPattern(v, "#.0000"));
  }
  return cells;
}

// Intake centerline 466 and events 348 / 584, exhaust centerline 246 and
// events 124 / 368 (wheel degrees).
CamFileContent Example() {
  CamFileContent c;
  c.testTime = "10:42:07";
  c.testDate = "12-12-2026";
  c.comments = "Street cam, second grind\r\nchecked twice\r\n";
  c.today = {2026, 3, 7};
  CamFileKind& in = c.kinds[0];
  in.present = true;
  in.results.centerline = 466;
  in.results.startDeg = 200;
  in.results.openIndex = 74;
  in.results.closeIndex = 192;
  in.results.area = 120.5;
  in.results.maxLift = .3;
  in.rockerRatioText = "1.5";
  in.lashText = ".012";
  in.rockerRatio = 1.5;
  in.lash = .012;
  in.lifts = Column(300, 40, 226, .3);
  CamFileKind& ex = c.kinds[1];
  ex.present = true;
  ex.results.centerline = 246;
  ex.results.startDeg = 0;
  ex.results.openIndex = 62;
  ex.results.closeIndex = 184;
  ex.results.area = 118.25;
  ex.results.maxLift = .31;
  ex.rockerRatioText = "1.6";
  ex.lashText = ".014";
  ex.rockerRatio = 1.6;
  ex.lash = .014;
  ex.lifts = Column(320, 30, 216, .31);
  return c;
}

TEST(CamDrWriter, ExampleMatchesGoldenFiles) {
  const CamFileContent c = Example();
  const std::string bytes = FormatCamDrFile(c);
  EXPECT_TRUE(MatchesGolden("interchange", "camdr_example", bytes));
  EXPECT_TRUE(MatchesGolden("interchange", "camdr_example_des", FormatDesFile(c)));
  EXPECT_TRUE(MatchesGolden("interchange", "camdr_example_msu", FormatMsuFile()));

  const std::vector<std::string> lines = SplitLines(bytes);
  ASSERT_EQ(lines.size(), 377u);
  EXPECT_EQ(lines[0], "1.006,106.0,114.0");
  EXPECT_EQ(lines[1], " 220 ");  // twice the lobe separation
  EXPECT_EQ(lines[2], " 20 ");   // overlap 368 - 348
  EXPECT_EQ(lines[3], " 12 ");   // intake opens 360 - 348
  EXPECT_EQ(lines[4], " 44 ");   // intake closes 584 - 540
  EXPECT_EQ(lines[6], " .3 ");
  EXPECT_EQ(lines[7], " .438 ");  // valve lift 1.5 x .3 - .012
  EXPECT_EQ(lines[9], " 56 ");    // exhaust opens 180 - 124
  EXPECT_EQ(lines[15], " 180 ");  // (360 - 0) / 2
  EXPECT_EQ(lines[376], std::string(1, '\x04'));
  EXPECT_EQ(bytes.substr(bytes.size() - 3), "\x04\r\n");
}

// The lift column `column` (0 intake, 1 exhaust) of the 360 rows.
std::vector<std::string> CamDrColumn(const std::string& bytes, int column) {
  const std::vector<std::string> lines = SplitLines(bytes);
  std::vector<std::string> cells;
  for (size_t r = 16; r < 376 && r < lines.size(); ++r) {
    const size_t comma = lines[r].find(',');
    cells.push_back(column == 0 ? lines[r].substr(0, comma) : lines[r].substr(comma + 1));
  }
  return cells;
}

double SumOf(const std::vector<std::string>& cells) {
  double sum = 0;
  for (const auto& c : cells) sum += ParseLeadingNumber(c);
  return sum;
}

// Row of the highest lift.
int PeakRow(const std::vector<std::string>& cells) {
  int best = 0;
  for (size_t r = 0; r < cells.size(); ++r)
    if (ParseLeadingNumber(cells[r]) > ParseLeadingNumber(cells[static_cast<size_t>(best)])) best = static_cast<int>(r);
  return best;
}

TEST(CamDrWriter, IntakeRowsPastTheTurnWrapToItsTop) {
  // The intake series starts 200 wheel degrees after the exhaust series:
  // its table row 0 goes on row 100, and its rows past row 359 belong at
  // the top of the turn, where the lobe is on its base circle.
  CamFileContent c = Example();
  c.kinds[0].lifts = Column(300, 40, 290, .3);  // closing ramp on table rows 260 to 289
  ASSERT_EQ(CamDrIntakeShift(c), 100);
  const std::vector<std::string> intake = CamDrColumn(FormatCamDrFile(c), 0);
  ASSERT_EQ(intake.size(), 360u);
  for (int k = 0; k < 300; ++k) ASSERT_EQ(intake[static_cast<size_t>((100 + k) % 360)], c.kinds[0].LiftText(k)) << k;
  EXPECT_NE(intake[5], ".0000");
  EXPECT_NEAR(SumOf(intake), SumOf(c.kinds[0].lifts), 1e-9);  // nothing of the lobe is lost
}

TEST(CamDrWriter, IntakeStartingBeforeTheExhaustWrapsToTheBottom) {
  CamFileContent c = Example();
  c.kinds[0].results.startDeg = -100;  // shift -50
  const std::vector<std::string> intake = CamDrColumn(FormatCamDrFile(c), 0);
  EXPECT_EQ(intake[0], c.kinds[0].LiftText(50));
  EXPECT_EQ(intake[310], c.kinds[0].LiftText(0));
  EXPECT_NEAR(SumOf(intake), SumOf(c.kinds[0].lifts), 1e-9);
}

TEST(CamDrWriter, ShiftFollowsTheRowsOfAnOddStart) {
  // Rows lie on the even degrees at or below the series start: 203 and 0
  // put the intake's rows at 202, 204, ..., 101 rows down the exhaust's.
  CamFileContent c = Example();
  c.kinds[0].results.startDeg = 203;
  EXPECT_EQ(CamDrIntakeShift(c), 101);
}

TEST(CamDrWriter, RowOffsetMovesBothColumnsAlike) {
  // A recorded test starts its rows some way into the table: both columns
  // move up together, so the lobe separation read from the rows is the
  // one line 2 states, and line 16 still names the row of TDC.
  CamFileContent c = Example();
  c.rowOffset = 30;
  const std::string bytes = FormatCamDrFile(c);
  const std::vector<std::string> lines = SplitLines(bytes);
  const std::vector<std::string> intake = CamDrColumn(bytes, 0);
  const std::vector<std::string> exhaust = CamDrColumn(bytes, 1);
  EXPECT_EQ(intake[100 + 133 - 30], c.kinds[0].lifts[133]);
  EXPECT_EQ(exhaust[123 - 30], c.kinds[1].lifts[123]);
  EXPECT_EQ(2 * (PeakRow(intake) - PeakRow(exhaust)), std::stoi(lines[1]));
  EXPECT_EQ(lines[15], " 150 ");  // (360 - 0) / 2 - 30
  EXPECT_NEAR(SumOf(intake), SumOf(c.kinds[0].lifts), 1e-9);
  EXPECT_NEAR(SumOf(exhaust), SumOf(c.kinds[1].lifts), 1e-9);
}

TEST(CamDrWriter, OneKindOnlyWritesTheOtherColumnAsZeros) {
  CamFileContent c = Example();
  c.kinds[0] = CamFileKind{};
  const std::vector<std::string> lines = SplitLines(FormatCamDrFile(c));
  for (int r = 0; r < 360; ++r) ASSERT_EQ(lines[static_cast<size_t>(16 + r)].substr(0, 6), ".0000,") << r;
}

TEST(CompCamsWriter, BothKindsMatchGoldenFiles) {
  CamFileContent c = Example();
  EXPECT_TRUE(MatchesGolden("interchange", "compcams_intake", FormatCompCamsFile(c, LobeKind::Intake)));
  c.hydraulic = true;
  c.metric = true;
  const std::string exhaust = FormatCompCamsFile(c, LobeKind::Exhaust);
  EXPECT_TRUE(MatchesGolden("interchange", "compcams_exhaust_hydraulic_mm", exhaust));
  const std::vector<std::string> lines = SplitLines(exhaust);
  ASSERT_EQ(lines.size(), 402u);
  EXPECT_EQ(lines[0], "Exhaust Lobe");
  EXPECT_EQ(lines[4], "Rated at : 1 mm");
  EXPECT_EQ(lines[5], "CLine    : 114.0");  // 360 - C
  EXPECT_EQ(lines[7], "Open     : 56.0");   // 180 - P(a)
  EXPECT_EQ(lines[12], "Lash     : Hyd");
  EXPECT_EQ(lines[42].substr(0, 15), "1             .");
  // Rows past the table's 320 rows are zeros.
  EXPECT_EQ(lines[42 + 330], "331           .0000");
}

TEST(CompCamsWriter, RowOffsetWrapsTheFirstTableRowsToTheEnd) {
  CamFileContent c = Example();
  c.kinds[0].lifts = Column(361, 2, 120, .3);
  c.rowOffset = 40;
  const std::vector<std::string> lines = SplitLines(FormatCompCamsFile(c, LobeKind::Intake));
  EXPECT_EQ(lines[42].substr(14), c.kinds[0].LiftText(40));
  EXPECT_EQ(lines[42 + 330].substr(14), c.kinds[0].LiftText(10));  // row 331: table row 370 is row 10 of the turn
  double sum = 0;
  for (size_t r = 42; r < lines.size(); ++r) sum += ParseLeadingNumber(lines[r].substr(14));
  EXPECT_NEAR(sum, SumOf(c.kinds[0].lifts), 1e-9);
}

}  // namespace
}  // namespace lobrix
