#include "model/lobe_naming.h"

#include <gtest/gtest.h>

#include "model/spec_ids.h"

namespace lobrix {
namespace {

// A layout of `cylinders` with the arrangement and lobes per cylinder given.
void SetLayout(CamTest& t, int cylinders, int arrangement, int intakes = 1, int exhausts = 1) {
  t.SetSpec(kLayoutCylinders, std::to_string(cylinders - 1));
  t.SetSpec(kLayoutArrangement, std::to_string(arrangement));
  t.SetSpec(kIntakesPerCylinder, std::to_string(intakes - 1));
  t.SetSpec(kExhaustsPerCylinder, std::to_string(exhausts - 1));
  t.SetSpec(kCylindersToTest, "0");
}

TEST(LobeNaming, PrefixFollowsTheNumberOfLobes) {
  struct Case {
    const char* label;
    int cylinders, arrangement, intakes;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"2 cylinders, 4 lobes", 2, 3, 1, {"Int #1", "Exh #1", "Int #2", "Exh #2"}},
      {"6 cylinders, 12 lobes",
       6,
       3,
       1,
       {"In 1", "Ex 1", "In 2", "Ex 2", "In 3", "Ex 3", "In 4", "Ex 4", "In 5", "Ex 5", "In 6", "Ex 6"}},
      {"8 cylinders, 16 lobes",
       8,
       3,
       1,
       {"I 1", "E 1", "I 2", "E 2", "I 3", "E 3", "I 4", "E 4", "I 5", "E 5", "I 6", "E 6", "I 7", "E 7", "I 8",
        "E 8"}},
      {"intake cam of a twin-cam four",
       4,
       1,
       2,
       {"Int #1A", "Int #1B", "Int #2A", "Int #2B", "Int #3A", "Int #3B", "Int #4A", "Int #4B"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    CamTest t;
    SetLayout(t, c.cylinders, c.arrangement, c.intakes);
    EXPECT_EQ(LayoutLobeNames(t), c.names);
  }
}

TEST(LobeNaming, ElectronicTestTakesCylinderNumbersFromTheLayoutText) {
  CamTest t;
  SetLayout(t, 2, 3);
  t.SetSpec(kDataType, "14");
  t.SetSpec(kLayoutText, "F-J-E5-I5-J-I2-E2-J");
  EXPECT_EQ(LayoutLobeNames(t), (std::vector<std::string>{"Int #2", "Exh #2", "Int #5", "Exh #5"}));
  // Testing only the first cylinder names that cylinder's lobes only.
  t.SetSpec(kCylindersToTest, "1");
  EXPECT_EQ(LayoutLobeNames(t), (std::vector<std::string>{"Int #2", "Exh #2"}));
}

// The names follow the setup at once: a V8 test whose design became the
// intake cam of a twin-cam four has eight intake lobes named from it, not
// its old tabs' "I 1, E 1" names that would turn half of them into exhausts.
TEST(LobeNaming, NameTestLobesFollowsAChangedLayout) {
  CamTest t;
  t.SetSpec(kDataType, "14");
  SetLayout(t, 8, 3);
  t.SetSpec(kLayoutText, "F-I1-E1-I2-E2-I3-E3-I4-E4-I5-E5-I6-E6-I7-E7-I8-E8");
  NameTestLobes(t);
  ASSERT_EQ(t.lobeCount, 16);
  EXPECT_EQ(t.Lobe(1).name, "E 1");

  SetLayout(t, 4, 1, 2);
  t.SetSpec(kLayoutText, "F-I1A-I1B-J-I2A-I2B-J-I3A-I3B-J-I4A-I4B");
  NameTestLobes(t);
  ASSERT_EQ(t.lobeCount, 8);
  std::vector<std::string> names;
  for (int i = 0; i < t.lobeCount; ++i) names.push_back(t.Lobe(i).name);
  EXPECT_EQ(names, (std::vector<std::string>{"Int #1A", "Int #1B", "Int #2A", "Int #2B", "Int #3A", "Int #3B",
                                             "Int #4A", "Int #4B"}));
}

TEST(LobeNaming, NameTestLobesOfAHandTestNamesItsTwoTabs) {
  CamTest t;
  t.SetSpec(kDataType, "0");
  t.SetSpec(kHandCylinder, "2");
  t.SetLobeCount(5);
  t.Lobe(0).name = "I 1";
  NameTestLobes(t);
  EXPECT_EQ(t.lobeCount, 2);
  EXPECT_EQ(t.Lobe(0).name, "Intake #3");
  EXPECT_EQ(t.Lobe(1).name, "Exhaust #3");
}

}  // namespace
}  // namespace lobrix
