/*
 * Checks how CylinderOffsets turns a test's layout specs into cam angle offsets for each cylinder.
 * A cylinder's base offset is minus its 0-based place in the firing order times 360 divided by the
 * cylinder count. Off-spacing cylinders and numbered bore groups then shift the intake and exhaust
 * offsets. A firing order that misses a cylinder gives an error and no offsets. EnsureFiringOrder
 * fills a blank firing order, and SplitCylinderList parses the number lists these specs use.
 */
#include "setup/cylinder_offsets.h"

#include <gtest/gtest.h>

#include "base/scripted_dialogs.h"
#include "model/spec_ids.h"

namespace lobrix {
namespace {

// The cylinder spec holds the count minus one, so 8 cylinders are stored as "7".
CamTest Engine(int cylinders, const std::string& firingOrder) {
  CamTest t;
  t.SetSpec(kLayoutCylinders, std::to_string(cylinders - 1));
  t.SetSpec(kLayoutArrangement, "3");
  t.SetSpec(kFiringOrder, firingOrder);
  return t;
}

// The offsets are kept in cylinder order, cylinder 1 at index 0; at() throws if the cylinder has
// no entry.
const CylinderOffset& Of(const OffsetResult& r, int cylinder) {
  return r.offsets.at(static_cast<size_t>(cylinder - 1));
}

TEST(CylinderOffsets, EvenFiringV8) {
  OffsetResult r = CylinderOffsets(Engine(8, "1-8-4-3-6-5-7-2"));
  ASSERT_TRUE(r.Ok()) << r.error;
  ASSERT_EQ(r.offsets.size(), 8u);
  // 360 / 8 = 45 degrees a place. Cylinder 8 is second in the order, so its offset is -45;
  // cylinder 2 is eighth, so its offset is -7 × 45 = -315.
  const double expected[] = {0, -315, -135, -90, -225, -180, -270, -45};  // cylinders 1 to 8
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Of(r, k).cylinder, k);
    EXPECT_DOUBLE_EQ(Of(r, k).intake, expected[k - 1]);
    EXPECT_DOUBLE_EQ(Of(r, k).exhaust, expected[k - 1]);
  }
}

TEST(CylinderOffsets, OffSpacingCylindersFireEarlier) {
  CamTest t = Engine(6, "1-6-5-4-3-2");
  // With six cylinders each place is 60 degrees, and each listed cylinder's offset is raised by
  // the angle. Cylinder 2, sixth in the order, goes from -300 to -285.
  t.SetSpec(kOffSpacing, "1");
  t.SetSpec(kOffSpacingCylinders, "6-4-2");
  t.SetSpec(kOffSpacingAngle, "15");
  OffsetResult r = CylinderOffsets(t);
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_DOUBLE_EQ(Of(r, 6).intake, -45);   // place 2: 60 less 15
  EXPECT_DOUBLE_EQ(Of(r, 5).intake, -120);  // not in the list
  EXPECT_DOUBLE_EQ(Of(r, 2).exhaust, -285);
  // Switched off, the list is ignored.
  t.SetSpec(kOffSpacing, "0");
  EXPECT_DOUBLE_EQ(Of(CylinderOffsets(t), 6).intake, -60);
}

TEST(CylinderOffsets, BoreGroupMatchesWholeCylinderNumbersOnly) {
  CamTest t = Engine(12, "1-7-5-11-3-9-6-12-2-8-4-10");
  // Each group's angle is subtracted from its cylinders' offsets. Cylinder 1 goes 0 - 10 = -10 on
  // intake only. Cylinder 12, eighth of twelve at 30 degrees a place, goes -210 - (-20) = -190 on
  // both cams.
  t.SetSpec(kBoreGroups, "2");
  t.SetSpec(BoreGroupAngle(1), "10");
  t.SetSpec(BoreGroupCylinders(1), "1");
  t.SetSpec(BoreGroupAppliesTo(1), "1");  // intake only
  t.SetSpec(BoreGroupAngle(2), "-20");
  t.SetSpec(BoreGroupCylinders(2), "2, 12");
  t.SetSpec(BoreGroupAppliesTo(2), "0");  // both
  OffsetResult r = CylinderOffsets(t);
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_DOUBLE_EQ(Of(r, 1).intake, -10);
  EXPECT_DOUBLE_EQ(Of(r, 1).exhaust, 0);
  EXPECT_DOUBLE_EQ(Of(r, 11).intake, -90);  // place 4, 30 degrees a place: "1" does not match 11
  EXPECT_DOUBLE_EQ(Of(r, 12).intake, -(210 - 20));
  EXPECT_DOUBLE_EQ(Of(r, 12).exhaust, -(210 - 20));
  EXPECT_DOUBLE_EQ(Of(r, 2).exhaust, -(240 - 20));
  // A third group beyond the count is not applied.
  t.SetSpec(BoreGroupAngle(3), "99");
  t.SetSpec(BoreGroupCylinders(3), "5");
  EXPECT_DOUBLE_EQ(Of(CylinderOffsets(t), 5).intake, -60);
}

TEST(CylinderOffsets, FiringOrderMissingACylinderIsRefused) {
  struct Case {
    const char* order;
    const char* error;
  };
  // The error names the lowest cylinder that is missing. Text with no numbers, or just "-",
  // reports cylinder 1, and "11" does not count as cylinder 1.
  const Case cases[] = {
      {"1-8-4-3-6-5-7",
       "Firing Order is missing Cyl # 2.  You must fix this problem before the program can accept these inputs."},
      {"abc",
       "Firing Order is missing Cyl # 1.  You must fix this problem before the program can accept these inputs."},
      {"-", "Firing Order is missing Cyl # 1.  You must fix this problem before the program can accept these inputs."},
      {"11-8-4-3-6-5-7-2",
       "Firing Order is missing Cyl # 1.  You must fix this problem before the program can accept these inputs."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.order);
    OffsetResult r = CylinderOffsets(Engine(8, c.order));
    EXPECT_EQ(r.error, c.error);
    EXPECT_TRUE(r.offsets.empty());
  }
}

TEST(CylinderOffsets, BlankFiringOrderBecomesTheSmallBlockOrder) {
  // This firing order is treated as blank. The first call fills in the small-block order, marks
  // the test changed and shows one message. The second call finds an order already set, returns
  // false and shows nothing.
  CamTest t = Engine(8, "-9999");
  ScriptedDialogs dialogs;
  EXPECT_TRUE(EnsureFiringOrder(t, dialogs));
  EXPECT_EQ(t.Spec(kFiringOrder), "1-8-4-3-6-5-7-2");
  EXPECT_TRUE(t.changed);
  EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"No Firing Order entered, Small Block Chevy will be used: "
                                                         "1-8-4-3-6-5-7-2\r\rChange or set the Cam Layout Specs in "
                                                         "Test Options."});
  EXPECT_FALSE(EnsureFiringOrder(t, dialogs));
  EXPECT_EQ(dialogs.Messages().size(), 1u);
}

TEST(CylinderOffsets, ListsSplitAtTheirDelimiters) {
  EXPECT_EQ(SplitCylinderList("1-8-4"), (std::vector<int>{1, 8, 4}));
  // Any character that is not a digit separates numbers and is dropped, so "x" and the space in "3
  // 5" both split.
  EXPECT_EQ(SplitCylinderList(" 1, 11 ,x,3 5"), (std::vector<int>{1, 11, 3, 5}));
  EXPECT_TRUE(SplitCylinderList("").empty());
}

}  // namespace
}  // namespace lobrix
