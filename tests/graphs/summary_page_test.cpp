#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "graphs/page_layout.h"
#include "graphs/summary_block.h"

namespace lobrix {
namespace {

SummaryInputs SmallBlockInputs() {
  SummaryInputs in;
  in.testTime = "10:15";
  in.testDate = "03-14-26";
  in.hydraulic = false;
  in.intakeRocker = "1.5";
  in.exhaustRocker = "1.6";
  in.intakeLash = ".016";
  in.exhaustLash = ".018";
  in.intake = KindValues{106, 224, 6, 38, 28.5, 0.3, 1.5};
  in.exhaust = KindValues{114, 230, 48, 2, 29.25, 0.31, 1.6};
  return in;
}

TEST(SummaryBlock, CellsOfAGraph) {
  SummaryBlock b = BuildSummaryBlock(SmallBlockInputs());
  EXPECT_EQ(b.cells[0], "Graph of:  Valve Data     Test Time: 10:15  03-14-26    Events Rated at .05'' Tappet Lift");
  EXPECT_EQ(b.cells[1], "\rInt:\rExh:");
  EXPECT_EQ(b.cells[2], "CLine\r106.0\r114.0");
  EXPECT_EQ(b.cells[3], "Dur\r224.0\r230.0");
  EXPECT_EQ(b.cells[6], "Lb Area\r28.50\r29.25");
  EXPECT_EQ(b.cells[7], "Lb Lift\r.300\r.310");
  EXPECT_EQ(b.cells[8], "Vlv Lift\r.450\r.496");
  EXPECT_EQ(b.cells[9], "RAR\r1.5\r1.6");
  EXPECT_EQ(b.cells[10], "Lash\r.016\r.018");
  EXPECT_EQ(b.cells[11], "LbSep/Adv\r110.0\r4.0  Advance");
  EXPECT_EQ(b.cells[12], "Overlap\r8.0\r ");
  EXPECT_EQ(b.Line(11, 2), "4.0  Advance");
}

TEST(SummaryBlock, ReportHeadingHydraulicLashAndMissingKind) {
  SummaryInputs in = SmallBlockInputs();
  in.use = SummaryUse::Report;
  in.firstCylinder = 3;
  in.shown = LiftShown::Cam;
  in.metric = true;
  in.hydraulic = true;
  in.exhaust.reset();
  SummaryBlock b = BuildSummaryBlock(in);
  EXPECT_EQ(b.cells[0],
            "Report of:  Cyl  3, Cam Data     Test Time: 10:15  03-14-26    Events Rated at 1 mm Tappet Lift");
  EXPECT_EQ(b.cells[10], "Lash\rHyd\rHyd");
  EXPECT_EQ(b.cells[2], "CLine\r106.0\r");
  EXPECT_EQ(b.cells[11], "LbSep/Adv\r\r  ");  // no separation without both centerlines
  EXPECT_EQ(b.cells[12], "Overlap\r\r ");
  in.intake->centerline = 110;
  in.exhaust = KindValues{110, 230, 48, 2, 29, 0.31, 1.6};
  EXPECT_EQ(BuildSummaryBlock(in).cells[11], "LbSep/Adv\r110.0\r.0  Straight Up");
  EXPECT_EQ(LiftShownFor("Int & Exh Cam Lift"), LiftShown::Cam);
  EXPECT_EQ(LiftShownFor("Int & Exh Valve Lift"), LiftShown::Valve);
}

TEST(PageLayout, PortraitRectangles) {
  GraphPage p = LayOutGraphPage(8400, 10800, {}, 200);
  EXPECT_EQ(p.orientation, PageOrientation::Portrait);
  // Heights and tops as the page gives them; across, the graph and then the
  // legend (a quarter of the graph's width) fill the inner frame from 5 %
  // to 93 % of the width, less 0.6 % on either side.
  EXPECT_DOUBLE_EQ(p.graph.y, 1242);
  EXPECT_DOUBLE_EQ(p.graph.h, 0.535 * 10800);
  EXPECT_DOUBLE_EQ(p.legend.y, 1242);
  EXPECT_DOUBLE_EQ(p.legend.h, 0.52 * 10800);
  EXPECT_DOUBLE_EQ(p.graph.x, 420 + 50.4);
  EXPECT_DOUBLE_EQ(p.graph.Right(), p.legend.x);
  EXPECT_DOUBLE_EQ(p.legend.Right(), 7812 - 50.4);
  EXPECT_DOUBLE_EQ(p.legend.w / p.graph.w, 0.25);
  EXPECT_DOUBLE_EQ(p.commentsTop, 0.63 * 10800);
  EXPECT_DOUBLE_EQ(p.contentBottom, 0.92 * 10800);
  EXPECT_EQ(p.headerColumns, (std::array<double, 3>{504, 3108, 5712}));
  EXPECT_DOUBLE_EQ(p.headerTop, 432);
  // Preference item 8 narrows the page, item 11 moves the comments down.
  GraphPage narrow = LayOutGraphPage(8400, 10800, {2, true}, 200);
  EXPECT_DOUBLE_EQ(narrow.w, 8400 * 0.75 * 0.97);
  EXPECT_DOUBLE_EQ(narrow.commentsTop, 0.66 * 10800);
}

TEST(PageLayout, LandscapePicturesAreScaledAndMovedDown) {
  GraphPage p = LayOutGraphPage(10800, 8400, {}, 200);
  EXPECT_EQ(p.orientation, PageOrientation::Landscape);
  EXPECT_DOUBLE_EQ(p.graph.x, (0.05 + 0.006) * 10800);
  EXPECT_DOUBLE_EQ(p.legend.Right(), (0.93 - 0.006) * 10800);
  EXPECT_DOUBLE_EQ(p.graph.y, 0.05 * 8400 + 0.115 * 0.88 * 8400);
  EXPECT_DOUBLE_EQ(p.graph.h, 0.935 * 0.88 * 8400);
  EXPECT_LT(p.graph.Bottom(), 8400);
}

// Both pictures stand inside the inner frame, side by side: the legend
// never covers the right end of the graph (its last X label), and neither
// touches a frame line; on every page shape and with either preference.
TEST(PageLayout, PicturesStayInsideTheFramesWithoutOverlapping) {
  for (const auto& [width, height] : {std::pair{8400.0, 10800.0}, std::pair{10800.0, 8400.0}})
    for (const PagePreferences& prefs : {PagePreferences{}, PagePreferences{2, true}, PagePreferences{12, false}}) {
      SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + " width pref " +
                   std::to_string(prefs.printedGraphWidth));
      const GraphPage p = LayOutGraphPage(width, height, prefs, 200);
      EXPECT_GT(p.graph.x, p.frames[0].x);
      EXPECT_LE(p.graph.Right(), p.legend.x);
      EXPECT_LT(p.legend.Right(), p.frames[0].Right());
      EXPECT_GT(p.graph.w, 3 * p.legend.w);
      EXPECT_GT(p.graph.y, p.rule2);
    }
}

TEST(PageLayout, SummaryColumnsAndHeader) {
  std::array<double, 12> lefts = SummaryColumnLefts(8400);
  EXPECT_DOUBLE_EQ(lefts[0], 504);
  EXPECT_DOUBLE_EQ(lefts[1], 904);    // cell 1 is 400 wide
  EXPECT_DOUBLE_EQ(lefts[6], 4004);   // after 400, four of 600 and 700
  EXPECT_DOUBLE_EQ(lefts[11], 7254);  // after 600, 600, 500, 600 and 950
  auto h = PageHeaderTexts({"Shop", "Line 2", "cam1.qvx", "", "smith", 2, "03-14-26", "3:07 pm"});
  EXPECT_EQ(h[0][2], "Test File: CAM1.QVX");
  EXPECT_EQ(h[1][2], "Customer: SMITH");
  EXPECT_EQ(h[2][0], "Page: 2");
  EXPECT_EQ(HeaderDate(2026, 3, 14), "03-14-26");
  EXPECT_EQ(HeaderTime(15, 7), "3:07 pm");
  EXPECT_EQ(HeaderTime(0, 5), "12:05 am");
}

TEST(PageLayout, BlocksStartNewPagesAndATallBlockIsCut) {
  std::vector<BlockPlace> p = PlaceBlocks({300, 300, 300}, 6800, 900, 9936);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].page, 0);
  EXPECT_EQ(p[2].page, 0);
  p = PlaceBlocks({2000, 2000}, 6800, 900, 9936);
  EXPECT_EQ(p[1].page, 1);
  EXPECT_DOUBLE_EQ(p[1].top, 900);
  // Taller than any page: placed once on a fresh page and cut, not moved on
  // page after page.
  p = PlaceBlocks({100, 50000, 100}, 6800, 900, 9936);
  EXPECT_EQ(p[1].page, 1);
  EXPECT_TRUE(p[1].cut);
  EXPECT_DOUBLE_EQ(p[1].height, 9936 - 900);
  EXPECT_EQ(p[2].page, 2);
}

}  // namespace
}  // namespace lobrix
