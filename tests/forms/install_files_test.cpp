// The delivered installation data: every list file and menu definition file
// the input screens read must be there, complete and in the program's form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/scripted_dialogs.h"
#include "base/text.h"
#include "base/text_file.h"
#include "forms/install_data.h"

namespace lobrix {
namespace {

const ProgramFolder kInstall{LOBRIX_INSTALL_DATA};

// Every line of the file ends with CR LF.
void ExpectCrLf(const std::string& relative) {
  auto bytes = ReadFileBytes(kInstall.Path(relative));
  ASSERT_TRUE(bytes) << relative;
  ASSERT_FALSE(bytes->empty()) << relative;
  EXPECT_EQ(bytes->substr(bytes->size() - 2), "\r\n") << relative;
  for (size_t i = 0; i < bytes->size(); ++i) {
    if ((*bytes)[i] == '\n') {
      EXPECT_TRUE(i > 0 && (*bytes)[i - 1] == '\r') << relative << " byte " << i;
    }
    if ((*bytes)[i] == '\r') {
      EXPECT_TRUE(i + 1 < bytes->size() && (*bytes)[i + 1] == '\n') << relative << " byte " << i;
    }
  }
}

TEST(InstallFiles, EveryListFileReadsWithItsEntries) {
  struct Case {
    int menu, item, count;
  };
  const Case cases[] = {
      {1, 1, 4},   {1, 2, 9},   {1, 3, 36},  {1, 4, 3},  {1, 5, 2},   {1, 6, 2},  {1, 9, 2},  {1, 10, 2}, {1, 11, 0},
      {3, 0, 15},  {3, 1, 10},  {3, 2, 9},   {3, 3, 16}, {3, 13, 21}, {3, 23, 3}, {3, 24, 2}, {3, 25, 2}, {3, 26, 2},
      {3, 27, 2},  {3, 28, 3},  {3, 35, 6},  {3, 38, 1}, {3, 39, 2},  {4, 1, 4},  {4, 2, 9},  {4, 3, 36}, {4, 4, 3},
      {4, 5, 2},   {4, 6, 2},   {4, 9, 2},   {4, 10, 2}, {4, 11, 0},  {5, 6, 20}, {5, 7, 2},  {7, 1, 17}, {10, 1, 6},
      {10, 15, 2}, {10, 21, 6}, {10, 35, 2}, {8, 0, 16}, {8, 1, 4},   {8, 2, 3},  {8, 3, 3},  {8, 5, 2},  {8, 9, 2},
      {8, 10, 2},  {8, 11, 2},  {9, 0, 4},   {9, 3, 3},  {9, 6, 3},   {9, 9, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ListFilePath(c.menu, c.item));
    ScriptedDialogs dialogs;
    ListEntries l = ReadListFile(kInstall, c.menu, c.item, dialogs);
    EXPECT_EQ(static_cast<int>(l.entries.size()), c.count);
    EXPECT_EQ(l.lastIndex, c.count - 1);
    EXPECT_TRUE(dialogs.Messages().empty());
    for (const auto& e : l.entries) EXPECT_FALSE(Trim(e).empty());
    ExpectCrLf(ListFilePath(c.menu, c.item));
  }
}

std::vector<std::string> Entries(int menu, int item) {
  ScriptedDialogs dialogs;
  return ReadListFile(kInstall, menu, item, dialogs).entries;
}

// The list indexes whose meaning the program relies on.
TEST(InstallFiles, ListsHoldTheMeaningsTheProgramUses) {
  // Degree steps: numbers in the fixed order, "User Entered" last in the setup list.
  const std::vector<std::string> steps = {"2", "4", "5", "6", "8", "10", "12", "15", "20"};
  EXPECT_EQ(Entries(1, 2), steps);
  auto setupSteps = Entries(3, 1);
  ASSERT_EQ(setupSteps.size(), 10u);
  EXPECT_EQ(std::vector<std::string>(setupSteps.begin(), setupSteps.begin() + 9), steps);
  EXPECT_EQ(setupSteps[9], "User Entered");

  // Estimated duration: entry i stands for 150 + 10 i degrees.
  auto durations = Entries(1, 3);
  for (size_t i = 0; i < durations.size(); ++i)
    EXPECT_EQ(ParseLeadingNumber(durations[i]), 150.0 + 10.0 * static_cast<double>(i));

  // The wheel types are the same list in both screens.
  EXPECT_EQ(Entries(1, 4), Entries(3, 23));

  // Type of cam data: 0 by hand, 14 electronics, cam-file types by name.
  auto types = Entries(3, 0);
  ASSERT_EQ(types.size(), 15u);
  EXPECT_EQ(types[0], "Measured by Hand");
  EXPECT_NE(types[4].find("Cam Dr"), std::string::npos);
  EXPECT_NE(types[5].find("Cam Pro Plus"), std::string::npos);
  EXPECT_NE(types[12].find("Andrews"), std::string::npos);
  EXPECT_NE(types[14].find("Electronics"), std::string::npos);

  // Lifter types: below 4 hydraulic; the follower default looks for "ROLL".
  auto lifters = Entries(3, 2);
  ASSERT_EQ(lifters.size(), 9u);
  for (size_t i = 0; i < lifters.size(); ++i) {
    std::string upper = ToUpperAscii(lifters[i]);
    EXPECT_EQ(upper.find("HYDRAULIC") != std::string::npos, i < 4) << lifters[i];
  }
  EXPECT_EQ(ToUpperAscii(lifters[1]).find("ROLL"), std::string::npos);
  EXPECT_NE(ToUpperAscii(lifters[3]).find("ROLL"), std::string::npos);

  EXPECT_EQ(Entries(3, 28), (std::vector<std::string>{"Standard", "Less than Std", "None"}));
  EXPECT_EQ(Entries(3, 38), std::vector<std::string>{"Custom"});

  // TDC methods: the keywords that fill and check the cam timing value.
  auto tdc = Entries(3, 35);
  ASSERT_EQ(tdc.size(), 6u);
  auto has = [](const std::string& s, const char* word) { return ToUpperAscii(s).find(word) != std::string::npos; };
  EXPECT_TRUE(has(tdc[0], "CENTER"));
  EXPECT_TRUE(has(tdc[1], "TDC") && !has(tdc[1], "CENTER") && !has(tdc[1], "OPEN"));
  EXPECT_TRUE(has(tdc[2], "OPEN") && !has(tdc[2], "CENTER") && !has(tdc[2], "EXH"));
  EXPECT_EQ(tdc[4], "User Finds TDC");
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ToUpperAscii(tdc[i]).rfind("USER", 0) == 0, i >= 4) << tdc[i];

  // Com port entry n - 1 is port n; box type 1 is the Cam Pro Plus.
  auto ports = Entries(5, 6);
  for (size_t i = 0; i < ports.size(); ++i) EXPECT_EQ(ports[i], "COM " + std::to_string(i + 1));
  EXPECT_EQ(Entries(5, 7)[1], "Cam Pro Plus");
  EXPECT_EQ(Entries(7, 1)[0], "All");
  EXPECT_EQ(Entries(7, 1)[16], "16");

  // Cam layout: cylinders and lobes per cylinder are the index plus one;
  // bore-angle groups count from 0 and apply to both, intake or exhaust.
  EXPECT_EQ(Entries(8, 0).front(), "1");
  EXPECT_EQ(Entries(8, 0).back(), "16");
  EXPECT_EQ(Entries(8, 2), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_NE(Entries(8, 1)[1].find("Intake"), std::string::npos);
  EXPECT_NE(Entries(8, 1)[2].find("Exhaust"), std::string::npos);
  EXPECT_EQ(Entries(8, 5), (std::vector<std::string>{"No", "Yes"}));
  EXPECT_EQ(Entries(9, 0), (std::vector<std::string>{"0", "1", "2", "3"}));
  for (int item : {3, 6, 9}) EXPECT_EQ(Entries(9, item), (std::vector<std::string>{"Both", "Intake", "Exhaust"}));

  // Find-TDC steps: entry 1 means done.
  for (int item : {6, 9, 10}) EXPECT_NE(ToUpperAscii(Entries(1, item)[1]).find("DONE"), std::string::npos);
}

TEST(InstallFiles, EveryMenuDefinitionReadsForItsControls) {
  struct Case {
    int screen;
    bool metric;
    int controls;
  };
  // Test/Cam Setup shows items 0 to 28 and 35 to 38; the wheel screen 13
  // specs in both modes; tester specs items 0 to 7; the follower details
  // items 0 to 15, 20 to 35 and the "match" box.
  const Case cases[] = {{3, false, 33}, {3, true, 33}, {4, false, 13}, {42, false, 13}, {5, false, 8}, {10, false, 33}};
  for (const auto& c : cases) {
    const std::string relative = MenuDefinitionPath(c.screen, c.metric);
    SCOPED_TRACE(relative);
    std::vector<MenuItemDef> items(c.controls);
    EXPECT_EQ(ReadMenuDefinition(kInstall, c.screen, c.metric, items), c.controls);
    ExpectCrLf(relative);

    // The raw limit texts: a max written with ".001" must still mark a
    // whole-number item once read as a 32-bit float, and no other may.
    auto bytes = ReadFileBytes(kInstall.Path(relative));
    ASSERT_TRUE(bytes);
    FieldReader raw(*bytes);
    for (int i = 0; i < c.controls; ++i) {
      const auto& item = items[i];
      SCOPED_TRACE(item.name);
      EXPECT_FALSE(item.name.empty());
      EXPECT_FALSE(item.help.empty());
      EXPECT_LE(item.min, item.max);
      raw.ReadLine();
      raw.ReadLine();
      auto maxText = raw.ReadField();
      raw.ReadField();
      ASSERT_TRUE(maxText);
      EXPECT_EQ(IsWholeNumberItem(item.max), maxText->find(".001") != std::string::npos) << *maxText;
    }
    // Nothing is left over after the last control.
    EXPECT_TRUE(raw.AtEnd());
  }
}

TEST(InstallFiles, MetricSetupDiffersOnlyInLengthLimits) {
  std::vector<MenuItemDef> inch(33), metric(33);
  ASSERT_EQ(ReadMenuDefinition(kInstall, 3, false, inch), 33);
  ASSERT_EQ(ReadMenuDefinition(kInstall, 3, true, metric), 33);
  for (int i = 0; i < 33; ++i) EXPECT_EQ(inch[i].name, metric[i].name);
  // Lash: .04 inch and 3 mm, as the setup window sets them.
  EXPECT_FLOAT_EQ(inch[5].max, 0.04f);
  EXPECT_FLOAT_EQ(metric[5].max, 3.0f);
  // Lobe lift limits scale with the unit; degree limits do not.
  EXPECT_GT(metric[10].max, 20 * inch[10].max);
  EXPECT_EQ(metric[6].max, inch[6].max);
}

}  // namespace
}  // namespace lobrix
