/*
 * Checks the spec table's (menu, item) to flat-index mapping, its blank rules and its bounds. Also
 * checks the limits CamTest and LobeData keep on lobe and point counts. An index outside the count
 * reads and writes a blank scratch slot. The measured copy of a lobe's points exists only once
 * MakeMeasuredCopy has run.
 */
#include <gtest/gtest.h>

#include <utility>

#include "model/cam_test.h"
#include "model/test_facts.h"

namespace lobrix {
namespace {

// The cases fix where each menu starts: menu 2 at 14 and menu 3 at 20, so (3, 14) is 34. A menu
// past the table, or an item past the last menu's one item, gives -1.
TEST(SpecTable, Addressing) {
  struct Case {
    int menu, item, global;
  } cases[] = {{1, 0, 0},   {2, 0, 14},    {3, 14, 34},  {3, 39, 59}, {7, 3, 128},
               {8, 8, 153}, {10, 35, 235}, {11, 9, 249}, {20, 0, 250}};
  for (const auto& c : cases) EXPECT_EQ(SpecTable::Global(c.menu, c.item), c.global) << c.menu << "," << c.item;
  EXPECT_EQ(SpecTable::Global(12, 0), -1);
  EXPECT_EQ(SpecTable::Global(20, 1), -1);
  EXPECT_EQ(SpecTable::Kind(3, 23), SpecKind::List);
  EXPECT_EQ(SpecTable::Kind(6, 5), SpecKind::FreeText);
  EXPECT_EQ(SpecTable::Kind(3, 4), SpecKind::Typed);
}

TEST(SpecTable, BlankAndNumericAccess) {
  SpecTable t;
  EXPECT_TRUE(t.IsBlank(3, 4));
  // "-9999" counts as blank. Number reads the leading number of "1.6 ratio". Flat slot 34 and (3,
  // 14) are the same cell.
  t.SetValue(3, 4, "-9999");
  EXPECT_TRUE(t.IsBlank(3, 4));
  t.SetValue(3, 4, "1.6 ratio");
  EXPECT_FALSE(t.IsBlank(3, 4));
  EXPECT_EQ(t.Number(3, 4), 1.6);
  EXPECT_EQ(t.At(34), "");
  t.SetAt(34, "1.7");
  EXPECT_EQ(t.Value(3, 14), "1.7");
  t.SetAt(999, "ignored");  // outside the table: nothing happens
  EXPECT_EQ(t.At(999), "");
}

TEST(CamTest, LimitsOfTheRecord) {
  CamTest t;
  // Lobe counts are clamped to 1..50 and point counts to 0..421; the clamped value is returned.
  // Lowering the lobe count pulls current lobe 15 back to 1.
  EXPECT_EQ(t.SetLobeCount(60), 50);
  EXPECT_EQ(t.SetLobeCount(0), 1);
  t.SetLobeCount(16);
  t.SetCurrentLobe(15);
  t.SetLobeCount(2);
  EXPECT_EQ(t.currentLobe, 1) << "the current lobe stays inside the lobes in use";
  EXPECT_EQ(t.Lobe(0).SetPointCount(500), 421);
  EXPECT_EQ(t.Lobe(0).SetPointCount(-2), 0);
  EXPECT_EQ(t.Lobe(0).Point(0).degree, "");
  t.lobes[1].name = "Exh 2";
  EXPECT_EQ(KindOfLobe(t.lobes[1]), LobeKind::Exhaust);
  t.lobes[0].name = "Int 1";
  EXPECT_EQ(KindOfLobe(t.lobes[0]), LobeKind::Intake);
  t.SetSpec(3, 4, "1.5");
  t.SetSpec(3, 14, "1.6");
  // The rocker ratio of an intake lobe is read from (3, 4) and that of an exhaust lobe from (3,
  // 14), chosen by the lobe's name.
  EXPECT_EQ(t.Spec(ForKind(kRockerRatio, KindOfLobe(t.lobes[0]))), "1.5");
  EXPECT_EQ(t.Spec(ForKind(kRockerRatio, KindOfLobe(t.lobes[1]))), "1.6");
  EXPECT_FALSE(HasMeasuredCopy(t));
  // Spec (7, 3) set to "-555" is what marks the test as carrying a measured copy.
  t.SetSpec(7, 3, "-555");
  EXPECT_TRUE(HasMeasuredCopy(t));
  EXPECT_STREQ(LobeSummary::Label(11), "Min Flat Dia");
  EXPECT_STREQ(LobeSummary::Label(13), "");
}

// A lobe holds exactly its points: a slot gained by raising the count is
// blank, never a reading dropped earlier.
TEST(CamTest, PointsAreHeldForTheCountOnly) {
  LobeData lobe;
  EXPECT_EQ(lobe.points.size(), 1u);
  lobe.SetPointCount(4);
  for (int i = 1; i <= 4; ++i) lobe.Point(i) = {std::to_string(i), ".1"};
  lobe.SetPointCount(2);
  // Slot 0 plus points 1..count: a count of 2 keeps 3 slots. Raising the count to 5 adds blank
  // slots rather than restoring points 3 and 4.
  EXPECT_EQ(lobe.points.size(), 3u);
  lobe.SetPointCount(5);
  EXPECT_EQ(lobe.Point(2), (LobePoint{"2", ".1"}));
  for (int i = 3; i <= 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lobe.Point(i), LobePoint{});
  }
  EXPECT_FALSE(lobe.HoldsMeasuredCopy());
}

// Outside 1..pointCount nothing is read and nothing written shows up later.
TEST(CamTest, PointsOutsideTheCountAreNeverData) {
  LobeData lobe;
  lobe.SetPointCount(3);
  lobe.Point(1) = {"300", ".010"};
  // Index 0, negatives and anything past the count return a scratch point that is blanked on every
  // call, so the writes vanish and the vector keeps its 4 slots.
  for (int i : {-1, 0, 4, 421, 422, 100000}) {
    SCOPED_TRACE(i);
    lobe.Point(i) = {"999", "9.9"};
    lobe.MeasuredPoint(i).lift = "9.9";
    EXPECT_EQ(lobe.Point(i), LobePoint{}) << "a scratch point is blank on every call";
    EXPECT_EQ(std::as_const(lobe).Point(i), LobePoint{});
  }
  EXPECT_EQ(lobe.points.size(), 4u);
  EXPECT_FALSE(lobe.HoldsMeasuredCopy());
  lobe.SetPointCount(5);
  EXPECT_EQ(lobe.Point(4), LobePoint{});
  EXPECT_EQ(lobe.Point(1), (LobePoint{"300", ".010"}));
}

// Lobes are held as used; lowering the count keeps the lobes past it.
TEST(CamTest, LobesAreHeldAsUsed) {
  CamTest t;
  EXPECT_EQ(t.lobes.size(), 1u);
  // A const read past the held lobes returns blank without growing the vector. SetLobeCount only
  // grows it, so lobe 15 survives the drop to 2.
  EXPECT_EQ(std::as_const(t).Lobe(7).name, "") << "a lobe not held reads blank";
  EXPECT_EQ(t.lobes.size(), 1u);
  t.SetLobeCount(16);
  EXPECT_EQ(t.lobes.size(), 16u);
  t.Lobe(15).name = "Exh 8";
  t.SetLobeCount(2);
  EXPECT_EQ(t.lobes.size(), 16u);
  t.SetLobeCount(16);
  EXPECT_EQ(t.Lobe(15).name, "Exh 8");
  for (int i : {-1, 50, 1000}) {
    SCOPED_TRACE(i);
    t.Lobe(i).name = "Int 1";
    EXPECT_EQ(t.Lobe(i).name, "");
    EXPECT_EQ(std::as_const(t).Lobe(i).name, "");
  }
  EXPECT_EQ(t.lobes.size(), 16u);
}

TEST(CamTest, MeasuredCopyOnlyWhenTheTestCarriesOne) {
  CamTest t;
  t.SetLobeCount(2);
  t.Lobe(1).SetPointCount(2);
  t.Lobe(1).Point(2) = {"104", ".300"};
  // MeasuredPoint before MakeMeasuredCopy returns a scratch blank. The copy is a snapshot of the
  // points at that moment, and it grows with SetPointCount to count + 1 slots.
  EXPECT_EQ(t.Lobe(1).MeasuredPoint(2), LobePoint{});
  t.Lobe(1).MeasuredPoint(2).lift = ".5";  // no copy yet: a write does not start one
  EXPECT_FALSE(t.Lobe(1).HoldsMeasuredCopy());
  t.MakeMeasuredCopy();
  EXPECT_TRUE(HasMeasuredCopy(t));
  t.Lobe(1).Point(2).lift = ".310";  // the follower's lift replaces the reading
  EXPECT_EQ(t.Lobe(1).MeasuredPoint(2), (LobePoint{"104", ".300"}));
  t.Lobe(1).SetPointCount(3);
  EXPECT_EQ(t.Lobe(1).measured.size(), 4u) << "the copy follows the lobe's count";
  EXPECT_EQ(t.Lobe(1).MeasuredPoint(3), LobePoint{});
}

}  // namespace
}  // namespace lobrix
