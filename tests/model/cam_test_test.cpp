#include <gtest/gtest.h>

#include "model/cam_test.h"
#include "model/test_facts.h"

namespace lobrix {
namespace {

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
  EXPECT_EQ(t.Spec(ForKind(kRockerRatio, KindOfLobe(t.lobes[0]))), "1.5");
  EXPECT_EQ(t.Spec(ForKind(kRockerRatio, KindOfLobe(t.lobes[1]))), "1.6");
  EXPECT_FALSE(HasMeasuredCopy(t));
  t.SetSpec(7, 3, "-555");
  EXPECT_TRUE(HasMeasuredCopy(t));
  EXPECT_STREQ(LobeSummary::Label(11), "Min Flat Dia");
  EXPECT_STREQ(LobeSummary::Label(13), "");
}

}  // namespace
}  // namespace lobrix
