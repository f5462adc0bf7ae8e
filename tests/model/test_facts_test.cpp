/*
 * Checks the helpers that read facts from a CamTest's spec text and from lobe names: the data type
 * and the flags derived from it, the degree step, the wheel and lifter types, the lobe kind,
 * number and cylinder, and the parsing of the cam layout string. Each table-driven test sets one
 * spec through SetSpec and compares every derived query against one expected row. A row therefore
 * fixes how a single input text is classified by all the queries at once.
 */
#include "model/test_facts.h"

#include <gtest/gtest.h>

#include "model/lobe_naming.h"

namespace lobrix {
namespace {

// Each row pins all five flags for one text, so a new data type must be placed by every query.
// Non-whole text is rounded, so "13.6" reads as 14 (Electronics). -9999, 15 and 1e300 fall outside
// the known values and read Unknown.
TEST(TestFacts, DataTypeIsDecodedOnceForEveryValue) {
  struct Case {
    const char* text;
    DataType type;
    bool hand, electronics, specs, camFile, camDegrees;
  };
  const Case cases[] = {
      {"0", DataType::Hand, true, false, false, false, false},
      {"", DataType::Hand, true, false, false, false, false},  // blank text reads 0
      {"2", DataType::SpecsAt040, false, false, true, false, false},
      {"4", DataType::CamDr, false, false, false, true, true},
      {"13", DataType::AndrewsExhaust, false, false, false, true, true},
      {"14", DataType::Electronics, false, true, false, false, true},
      {"13.6", DataType::Electronics, false, true, false, false, true},  // a list index rounds
      {"-9999", DataType::Unknown, false, false, false, false, false},
      {"15", DataType::Unknown, false, false, false, false, false},
      {"1e300", DataType::Unknown, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    // The trace names the spec cell (3, 0) and the text under test, so a failure shows which row
    // broke.
    SCOPED_TRACE(std::string("(3, 0) = \"") + c.text + "\"");
    CamTest t;
    t.SetSpec(kDataType, c.text);
    EXPECT_EQ(DataTypeOf(t), c.type);
    EXPECT_EQ(IsHandTest(t), c.hand);
    EXPECT_EQ(IsElectronicsTest(t), c.electronics);
    EXPECT_EQ(IsFromCamSpecs(t), c.specs);
    EXPECT_EQ(IsFromCamFile(t), c.camFile);
    EXPECT_EQ(HoldsCamDegrees(t), c.camDegrees);
  }
}

TEST(TestFacts, StepWheelAndLifter) {
  struct Case {
    const char* step;
    double degrees;
    bool userEntered;
  };
  // Steps 0, 3 and 8 give 2, 6 and 20 degrees. Step 9 marks a user-entered step and gives 0
  // degrees, and so do the out-of-range -1 and 1e99.
  const Case steps[] = {{"0", 2, false}, {"3", 6, false}, {"8", 20, false},
                        {"9", 0, true},  {"-1", 0, false}, {"1e99", 0, false}};
  for (const auto& c : steps) {
    SCOPED_TRACE(std::string("step ") + c.step);
    CamTest t;
    t.SetSpec(kDegreeStep, c.step);
    EXPECT_EQ(DegreeStepOf(t), c.degrees);
    EXPECT_EQ(IsUserEntered(t), c.userEntered);
  }
  CamTest t;
  // Wheel text 7 lies outside 0 to 2 and falls back to Degrees360, the same as "0".
  for (auto [text, wheel] : {std::pair{"0", WheelType::Degrees360}, {"1", WheelType::Quadrants},
                             {"2", WheelType::BothWays}, {"7", WheelType::Degrees360}}) {
    t.SetSpec(kWheelType, text);
    EXPECT_EQ(WheelTypeOf(t), wheel) << "wheel " << text;
  }
  // Lifter type 4 counts as solid and type 3 does not.
  t.SetSpec(kLifterType, "3");
  EXPECT_FALSE(IsSolidLifter(t));
  t.SetSpec(kLifterType, "4");
  EXPECT_TRUE(IsSolidLifter(t));
}

TEST(TestFacts, LobeIdentityFromItsName) {
  struct Case {
    const char* name;
    LobeKind kind;
    const char* number;
    int cylinder;
  };
  // The first word picks the kind, and the text after it, with any '#' dropped, is the lobe
  // number. The cylinder comes from the number's leading digits, so "4B" gives 4 and "I" gives 0.
  // "1e99" clamps to the largest int, and a blank name counts as Exhaust.
  const Case cases[] = {
      {"Intake #3", LobeKind::Intake, "3", 3}, {"Exhaust #1", LobeKind::Exhaust, "1", 1},
      {"I 4B", LobeKind::Intake, "4B", 4},     {"Ex 12", LobeKind::Exhaust, "12", 12},
      {"", LobeKind::Exhaust, "", 0},          {"Exh I", LobeKind::Exhaust, "I", 0},
      {"In #1e99", LobeKind::Intake, "1e99", 2147483647},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("name \"") + c.name + "\"");
    EXPECT_EQ(KindOfName(c.name), c.kind);
    EXPECT_EQ(LobeNumberText(c.name), c.number);
    EXPECT_EQ(CylinderOfName(c.name), c.cylinder);
  }
}

TEST(CamLayout, EntriesAreParsedOnceAndDamagedLobesLeftOut) {
  // The ten '-' pieces shrink to seven entries because the blank piece, "x9" and "I1e99" are
  // dropped. Lowercase letters are accepted as their kinds, and "e4b" keeps the label "4B".
  std::vector<LayoutEntry> e = ParseLayout(" f-j-i1-E1- -x9-G-I1e99-e4b-J");
  ASSERT_EQ(e.size(), 7u);
  EXPECT_EQ(e[0].kind, LayoutEntry::Kind::Front);
  EXPECT_EQ(e[2].kind, LayoutEntry::Kind::Intake);
  EXPECT_EQ(e[2].cylinder, 1);
  EXPECT_EQ(e[3].kind, LayoutEntry::Kind::Exhaust);
  EXPECT_EQ(e[4].kind, LayoutEntry::Kind::Gap);
  EXPECT_EQ(e[5].label, "4B");
  EXPECT_TRUE(e[5].hasCylinder);
  EXPECT_EQ(e[5].cylinder, 4);
  EXPECT_EQ(e[6].kind, LayoutEntry::Kind::Journal);

  CamTest t;
  // The damaged "I1e99" is skipped, and the cylinders of I3, E3, I1 and E1 come back once each, in
  // ascending order.
  t.SetSpec(kLayoutText, "I1e99-I3-E3-I1-E1");
  EXPECT_EQ(LayoutCylinderNumbers(t), (std::vector<int>{1, 3}));
}

}  // namespace
}  // namespace lobrix
