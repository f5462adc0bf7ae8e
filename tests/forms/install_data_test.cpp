/*
 * Exercises the installation readers on files written into a fresh temporary folder with COMBO and
 * TEXT subfolders. It covers list files, recent-entry files, help pages, menu definition files and
 * the typed-value check. Write fails the test if the atomic write reports an error.
 * ScriptedDialogs collects every message, so a test can assert that nothing was reported or
 * exactly what was.
 */
#include <gtest/gtest.h>
#include <filesystem>

#include "base/scripted_dialogs.h"
#include "base/text_file.h"
#include "forms/install_data.h"
#include "support/temp_dir.h"

namespace lobrix {
namespace {

class InstallData : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.Path("COMBO"));
    std::filesystem::create_directories(dir.Path("TEXT"));
  }
  void Write(const std::string& rel, const std::string& bytes) { ASSERT_EQ(WriteFileAtomic(dir.Path(rel), bytes), ""); }
  TempDir dir;
  ProgramFolder folder{dir.Root()};
  ScriptedDialogs dialogs;
};

TEST_F(InstallData, ListFileRules) {
  std::string fifty;
  // Fifty entries are written but only 41 are kept, indices 0 to 40, so the reader caps a list
  // there.
  for (int i = 0; i < 50; ++i) fifty += "Entry " + std::to_string(i) + "\r\n";
  Write("COMBO/CMB3-23", fifty);
  ListEntries l = ReadListFile(folder, 3, 23, dialogs);
  EXPECT_EQ(l.entries.size(), 41u);
  EXPECT_EQ(l.lastIndex, 40);
  EXPECT_EQ(l.entries[40], "Entry 40");

  // The "-9999" line ends the list, and anything after it is ignored, so lastIndex is 1.
  Write("COMBO/CMB3-1", "2\r\n4\r\n-9999\r\nignored\r\n");
  l = ReadListFile(folder, 3, 1, dialogs);
  EXPECT_EQ(l.entries, (std::vector<std::string>{"2", "4"}));
  EXPECT_EQ(l.lastIndex, 1);

  // Without the end marker the last line is lost.
  Write("COMBO/cmb3-2", "Hydraulic\nSolid\nRoller");
  l = ReadListFile(folder, 3, 2, dialogs);
  EXPECT_EQ(l.entries, (std::vector<std::string>{"Hydraulic", "Solid"}));
  // None of the three reads above reported anything.
  EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(InstallData, MissingListFileIsReported) {
  // A missing file gives no entries, lastIndex -1 and one message naming the menu and spec.
  ListEntries l = ReadListFile(folder, 3, 23, dialogs);
  EXPECT_TRUE(l.entries.empty());
  EXPECT_EQ(l.lastIndex, -1);
  EXPECT_EQ(dialogs.Messages(),
            std::vector<std::string>{"Combo Data for Menu # 3, Spec # 23 is not readable.  You may need to reinstall "
                                     "this program."});
}

TEST_F(InstallData, RecentEntries) {
  // A missing file is created holding one blank line.
  EXPECT_EQ(FillRecentList(folder, "operator", "Bob"), std::vector<std::string>{"Bob"});
  EXPECT_EQ(ReadFileBytes(dir.Path("operator.qvx")), " \r\n");

  Write("operator.qvx", "ABC\r\nXyz\r\n\r\n");
  // Storing "Abc" replaces "ABC", matched regardless of case, and drops the blank line.
  ASSERT_EQ(StoreRecentEntry(folder, "operator", "Abc"), "");
  EXPECT_EQ(ReadFileBytes(dir.Path("operator.qvx")), "Abc\r\nXyz\r\n");
  // The typed "xyz" leads, and the stored "Xyz", equal ignoring case, is not repeated.
  EXPECT_EQ(FillRecentList(folder, "operator", "xyz"), (std::vector<std::string>{"xyz", "Abc"}));

  // Duplicates already in the file are folded when it is rewritten.
  Write("Grinds.qvx", "H-280\r\nh-280\r\nR-300\r\n");
  // Storing blank text adds nothing, but the rewrite still folds the case-only duplicates.
  ASSERT_EQ(StoreRecentEntry(folder, "Grinds", "  "), "");
  EXPECT_EQ(ReadFileBytes(dir.Path("Grinds.qvx")), "H-280\r\nR-300\r\n");
}

TEST_F(InstallData, HelpTextFlowsParagraphs) {
  // The text before the first comma becomes the title and the rest starts the text. The expected
  // result shows wrapped lines joined with spaces and the blank line turned into \r\r before "
  // next".
  Write("TEXT/page.txt", "Degree Wheel, First words\r\nflow on\r\n  indented line\r\n \r\nnext\r\n");
  auto h = ReadHelpText(folder, "page.txt");
  ASSERT_TRUE(h);
  EXPECT_EQ(h->title, "Degree Wheel");
  EXPECT_EQ(h->text, "First words flow on  indented line\r\r next");
  // A missing page gives an empty result instead of an error.
  EXPECT_FALSE(ReadHelpText(folder, "none.txt"));
}

TEST_F(InstallData, MenuDefinitionAndMetricVariant) {
  // Each item is a name line, a help line, then a max and a min field. A comma or a line break
  // separates the two fields, as in "3,0" and ".1" then "0".
  Write("TEXT/help3.txt", "Rocker Ratio\r\nIntake rocker ratio\r\n3,0\r\nLash\r\nValve lash\r\n.1\r\n0\r\n");
  Write("TEXT/help3-M.txt", "Rocker Ratio\r\nmm\r\n3,0\r\n");
  std::vector<MenuItemDef> items(3);
  items[2].name = "kept";
  // Only two items are in the file, so items[2] keeps its earlier name and the count is 2.
  EXPECT_EQ(ReadMenuDefinition(folder, 3, false, items), 2);
  EXPECT_EQ(items[0].name, "Rocker Ratio");
  EXPECT_EQ(items[0].help, "Intake rocker ratio");
  EXPECT_EQ(items[0].max, 3.0f);
  EXPECT_EQ(items[1].max, 0.1f);
  EXPECT_EQ(items[2].name, "kept");
  // The metric file replaces only the one item it holds.
  EXPECT_EQ(ReadMenuDefinition(folder, 3, true, items), 1);
  EXPECT_EQ(items[0].help, "mm");
  // A missing definition file reads no items.
  EXPECT_EQ(ReadMenuDefinition(folder, 9, false, items), 0);
}

// A max of 100.001 marks a whole-number item, so 12.6 rounds to "13". Out-of-range input returns
// the fallback text "7" with a warning. In the warning, non-negative limits get a leading space
// and lose their leading zero, and 100.001 is shown as "100".
TEST(LeaveCheck, Cases) {
  struct Case {
    const char* typed;
    float min, max;
    bool accepted;
    const char* text;
    const char* warning;
  } cases[] = {
      {"12.6", 0, 100.001f, true, "13", ""},
      {"100", 0, 100, true, "100", ""},
      {"0", 0, 100, true, "0", ""},
      {"1.50", 0, 100, true, "1.5", ""},
      {"abc", 0, 100, true, "0", ""},
      {"", 0, 100, true, "", ""},
      {"100.01", 0, 100, false, "7", "Lift = 100.01.  Value must be between  0 and  100 ."},
      {"150.4", 0, 100.001f, false, "7", "Lift = 150.4.  Value must be between  0 and  100 ."},
      {"-1", -.5f, 2.5f, false, "7", "Lift = -1.  Value must be between -.5 and  2.5 ."},
      {".25", 0, 1, true, ".25", ""},
  };
  for (const auto& c : cases) {
    LeaveCheckResult r = CheckTypedItem("Lift", c.typed, c.min, c.max, "7");
    EXPECT_EQ(r.accepted, c.accepted) << c.typed;
    EXPECT_EQ(r.text, c.text) << c.typed;
    EXPECT_EQ(r.warning, c.warning) << c.typed;
  }
  // 100.001f still counts as a whole-number marker, but 100.01f does not.
  EXPECT_TRUE(IsWholeNumberItem(100.001f));
  EXPECT_FALSE(IsWholeNumberItem(100.01f));
}

}  // namespace
}  // namespace lobrix
