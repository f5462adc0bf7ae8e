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

TEST(CamDrWriter, IntakeColumnSharesTheExhaustAxis) {
  // The intake series starts 200 wheel degrees after the exhaust series:
  // its table row 0 goes on row 100, and what falls past row 359 is dropped.
  const CamFileContent c = Example();
  ASSERT_EQ(CamDrIntakeShift(c), 100);
  const std::vector<std::string> lines = SplitLines(FormatCamDrFile(c));
  auto intakeOf = [&](int row) {
    return lines[static_cast<size_t>(16 + row)].substr(0, lines[static_cast<size_t>(16 + row)].find(','));
  };
  EXPECT_EQ(intakeOf(99), ".0000");
  EXPECT_EQ(intakeOf(100 + 133), c.kinds[0].lifts[133]);
  EXPECT_EQ(intakeOf(359), c.kinds[0].LiftText(259));
}

TEST(CamDrWriter, IntakeStartingBeforeTheExhaustDropsItsFirstRows) {
  CamFileContent c = Example();
  c.kinds[0].results.startDeg = -100;  // shift -50
  const std::vector<std::string> lines = SplitLines(FormatCamDrFile(c));
  EXPECT_EQ(lines[16].substr(0, lines[16].find(',')), c.kinds[0].LiftText(50));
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

TEST(CompCamsWriter, RowOffsetMovesTheRowsIntoTheTable) {
  CamFileContent c = Example();
  c.rowOffset = 40;
  const std::vector<std::string> lines = SplitLines(FormatCompCamsFile(c, LobeKind::Intake));
  EXPECT_EQ(lines[42].substr(14), c.kinds[0].LiftText(40));
  EXPECT_EQ(lines[42 + 300].substr(14), ".0000");  // row 341 reads past the table
}

}  // namespace
}  // namespace lobrix
