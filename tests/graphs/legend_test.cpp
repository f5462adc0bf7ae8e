/*
 * Checks the legend helpers with fixed inputs and exact expected results: legend size for a count
 * of groups and sets, readout column, dead-center degree text, display multipliers and readout
 * text, laid-out legend lines with their hit tests, and title fitting. Tables feed each helper row
 * by row, with SCOPED_TRACE naming the failing row.
 */
#include <gtest/gtest.h>

#include "graphs/graph_model.h"
#include "graphs/legend.h"

namespace lobrix {
namespace {

// Each commented L equals 3 × groups + sets, for example 7 × 3 + 40 = 61. The rows come in pairs
// on either side of a step: L 61 gives {76, 13}, 60 and 49 give {81, 18}, 48 and 37 give {81, 22},
// and 36 or less gives {85, 25}.
TEST(Legend, SizeByGroupsAndSets) {
  struct Row {
    int groups, sets;
    LegendSize size;
  } rows[] = {
      {20, 60, {76, 13}},  // 20 groups of 3 sets
      {7, 40, {76, 13}},   // L = 61
      {6, 42, {81, 18}},   // L = 60
      {1, 46, {81, 18}},   // L = 49
      {16, 0, {81, 22}},   // L = 48
      {1, 34, {81, 22}},   // L = 37
      {12, 0, {85, 25}},   // L = 36
      {1, 2, {85, 25}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.groups << " groups, " << r.sets << " sets");
    EXPECT_EQ(LegendSizeFor(r.groups, r.sets), r.size);
  }
  // Black-and-white printing changes the font size of the largest legend, which is 85 on screen.
  EXPECT_EQ(LegendSizeFor(1, 2, PrintStyle::BlackAndWhite).fontSize, 64);
  // Four pairs of inputs pin down the readout column the legend reserves.
  EXPECT_EQ(ReadoutColumn(7230, 9615), 140);
  EXPECT_EQ(ReadoutColumn(12000, 9615), 115);
  EXPECT_EQ(ReadoutColumn(9000, 19000), 80);
  EXPECT_EQ(ReadoutColumn(18000, 9000), 60);
}

TEST(Legend, DegreeDescription) {
  // The text keeps the given degree and adds its place from a dead center, with the cycle wrapping
  // at 720. For example, 1090 is 370 in the cycle, which is 10 after TDC, and 200 is 20 after BDC.
  const std::pair<double, const char*> rows[] = {
      {450, "   450 (90 BBDC)"}, {720, "   720 ( TDC)"},    {180, "   180 ( BDC)"}, {30, "   30 (30 ATDC)"},
      {200, "   200 (20 ABDC)"}, {300, "   300 (60 BTDC)"}, {0, "   0 ( TDC)"},     {1090, "   1090 (10 ATDC)"},
  };
  for (const auto& [deg, text] : rows) {
    SCOPED_TRACE(deg);
    EXPECT_EQ(DegreeDescription(deg), text);
  }
}

TEST(Legend, ReadoutByDisplayMultiplier) {
  EXPECT_EQ(DisplayMultiplier("Int Cam Vel,in/dg 500 x"), 500);
  EXPECT_EQ(DisplayMultiplier("Int Cam Vel x 1000"), 1000);
  EXPECT_EQ(DisplayMultiplier("Int Cam Lift,inches"), 0);
  EXPECT_EQ(ShortLegend("Int Cam Vel,in/dg 500 x"), "Int Cam Vel,in/dg");
  EXPECT_EQ(ShortLegend("Int Cam Vel x 1000"), "Int Cam Vel");
  EXPECT_EQ(ShortLegend("Int Cam Lift,inches"), "Int Cam Lift,inches");
  // With no multiplier the value is printed in the Y-label format. A multiplier of 10 divides
  // first (5.123456789 / 10) and shows two more places.
  EXPECT_EQ(ReadoutText(0.41234567, 0, ".00000"), "   .41235");
  // Rounded in the format the multiplier and the Y labels call for.
  EXPECT_EQ(ReadoutText(5.123456789, 10, ".00000"), "   .5123457");
  EXPECT_EQ(ReadoutText(5.123456789, 10, ".000"), "   .51235");
  EXPECT_EQ(ReadoutText(5.123456789, 0.5, ".000"), "   10.200");
  // A missing value gives no readout at all.
  EXPECT_EQ(ReadoutText(std::nullopt, 0, ".00000"), "");
}

TEST(Legend, LinesRunDownFromTheTopAndAreHitWithinHalfASpacing) {
  // Only the first group is selected, so only its box reports selected.
  std::vector<LegendGroupInput> groups(2);
  groups[0] = {"sbc-v8 #1", {"Int Cam Lift,inches", "Exh Cam Lift,inches"}, {}, true};
  groups[1] = {"sbc-v8 #2", {"Int Cam Lift,inches", "Exh Cam Lift,inches"}, {}, false};
  LegendLayout l = LayOutLegend(groups, PrintStyle::Screen);
  ASSERT_EQ(l.lines.size(), 6u);
  EXPECT_EQ(l.lines[0].text, " sbc-v8 #1 ");
  EXPECT_DOUBLE_EQ(l.lines[0].baseline, 925);
  EXPECT_DOUBLE_EQ(l.lines[1].baseline, 890);
  EXPECT_DOUBLE_EQ(l.lines[2].baseline, 865);
  // The group title sits 35 above the first set line, and set lines are 25 apart.
  EXPECT_DOUBLE_EQ(l.lines[4].baseline, 820);  // 865 - 10 - 10 - 25
  EXPECT_TRUE(l.boxes[0].selected);
  EXPECT_DOUBLE_EQ(l.boxes[0].bottom, 925 - 2.8 * 25);
  // Heights between set baselines map to the nearest set index, and a height far below the last
  // set maps to none.
  EXPECT_EQ(HitLegendSet(l, 900), 0);
  EXPECT_EQ(HitLegendSet(l, 880), 1);
  EXPECT_EQ(HitLegendSet(l, 830), 2);
  EXPECT_EQ(HitLegendSet(l, 700), std::nullopt);
  // The strip at the top takes clicks at height 960: x 40 moves the cursor left, 90 moves it right
  // and 120 turns it off. At 940 the same x does nothing.
  EXPECT_EQ(HitLegendStrip(40, 960), LegendStripAction::CursorLeft);
  EXPECT_EQ(HitLegendStrip(90, 960), LegendStripAction::CursorRight);
  EXPECT_EQ(HitLegendStrip(120, 960), LegendStripAction::CursorOff);
  EXPECT_EQ(HitLegendStrip(120, 940), LegendStripAction::None);
}

TEST(Legend, TitleShrinksToFitButNotBelowTheSmallestSize) {
  // The text width grows linearly with point size, so with 6 per point the sizes 170, 165 and 160
  // give 1020, 990 and 960.
  auto width = [](double perPoint) { return [perPoint](int size) { return size * perPoint; }; };
  EXPECT_EQ(FitTitleSize(width(6), 980), 160);  // 1020 and 990 are too wide
  EXPECT_EQ(FitTitleSize(width(1), 980), 170);
  EXPECT_EQ(FitTitleSize(width(1000), 980), kSmallestTitleSize);  // never fits: stops
}

}  // namespace
}  // namespace lobrix
